// TsTitleBar: a component that adds a row of items (buttons, drop-down menu buttons, tabs, spacers,
// information fields) to its form's skinned title. It holds and measures the items and places them in the
// area the form's provider gives it; the provider paints them and hands them the mouse. The provider links
// the first title bar on its form.
//   auto* bar = new TsTitleBar(form);           // forms only
//   auto* item = static_cast<TskTitleBarItem*>(bar->Items()->Add());
//   item->SetCaption(u"Help");
#pragma once

#include "skins/forms/win32/TitleBarItem.h"
#include "toolkit/classes/Component.h"

namespace tk {

class TBitmap;
class TChangeLink;
class TCustomImageList;
class TCustomForm;

extern const char* const STitleBarFormsOnly;  // "TsTitleBar component may be used with forms only!"

class TskTitleItems : public TCollection {
  TK_CLASS(TskTitleItems)

  explicit TskTitleItems(TsTitleBar* owner);

  TskTitleBarItem* GetItem(int index) const { return Items(index); }
  TskTitleBarItem* Items(int index) const { return static_cast<TskTitleBarItem*>(TCollection::Items(index)); }
  TPersistent* GetOwner() override;

  TsTitleBar* Owner = nullptr;  // borrowed
};

class TsTitleBar : public TComponent {
  TK_CLASS(TsTitleBar)
  TK_PUBLISHED_PROPERTIES

  // EAbort (STitleBarFormsOnly) when `owner` is not a form.
  explicit TsTitleBar(TComponent* owner);
  ~TsTitleBar() override;
  void AfterConstruction() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

  // Borrowed.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  TskTitleItems* Items() const { return FItems.get(); }
  void SetItems(TskTitleItems* value) { FItems->Assign(value); }
  // Around an item's content on every side when it is sized automatically.
  int ItemsMargin() const { return FItemsMargin; }
  void SetItemsMargin(int value) { FItemsMargin = value; }
  int ItemsSpacing() const { return FItemsSpacing; }
  void SetItemsSpacing(int value) { FItemsSpacing = value; }
  // The provider writes the form's caption between the items too.
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);

  // Places the visible items in ItemsArea, after the provider has set it.
  void ArrangeItems();
  // Asks the form to paint its title again (background changed); nothing while it loads.
  void RepaintTitle();
  // Every visible item through its PaintProc into `bmp`, the pressed tabs last, over the others.
  void PaintItems(TBitmap* bmp);
  // The item with element index `index`, nil when out of range.
  TskTitleBarItem* ItemAt(int index) const;

  TCustomForm* HostForm = nullptr;  // borrowed: the owner
  // The plate behind bsMenu items without a section: three 17-pixel frames (normal, hot, pressed).
  TOwned<TBitmap> MenuGlyph;
  TOwned<TChangeLink> ImagesLink;
  int AlignWidths[4] = {};  // the visible items' widths summed by TskItemAlign
  // Written by the provider before ArrangeItems: the title between the icon and the buttons, its centre
  // line, and its right end before the buttons were taken off.
  TRect ItemsArea{};
  int AreaCenterY = 0;
  int CaptionRight = 0;

 private:
  void ImagesChanged(TObject* sender);
  // Every AutoSize item measured again.
  void MeasureItems();
  void PlaceItem(TskTitleBarItem* item, int& cursor);
  bool FormLoading() const;

  TCustomImageList* FImages = nullptr;  // borrowed: the images the items show, heard of when they go
  TOwned<TskTitleItems> FItems;
  int FItemsMargin = 3;
  int FItemsSpacing = 0;
  bool FShowCaption = false;
};

}  // namespace tk
