// TskTitleBarItem: one item of a title bar (a button, a drop-down menu button, a tab, a spacer or an
// information field) with its look, its place in the title and its paint state. The title bar lays the
// items out; the form's skin provider paints them and hands them the mouse.
//   auto* tab = static_cast<TskTitleBarItem*>(bar->Items()->Add());
//   tab->SetStyle(bsTab);
//   tab->SetCaption(u"Sources");                // the form's title is painted again
#pragma once

#include <memory>

#include "toolkit/classes/PropInfo.h"
#include "toolkit/controls/ControlTypes.h"
#include "toolkit/rtl/Collection.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;
class TForm;
class THintWindow;
class TPopupMenu;
class TskFontData;
class TskItemAnimation;
class TskTitleBarItem;
class TsTitleBar;

// Which run of the title an item joins.
TK_ENUM(TskItemAlign, tbaLeft, tbaRight, tbaCenter, tbaCenterInSpace)
// What an item is.
TK_ENUM(TskBtnStyle, bsButton, bsMenu, bsTab, bsSpacing, bsInfo)

// Paints `item` into `bmp` at `r`; `stateFlag` 1 asks for the item's current state.
using TskItemPaintProc = TMethodPtr<void(TskTitleBarItem* item, const TRect& r, int stateFlag, TBitmap* bmp)>;

// What the form's provider resolved for the item's look in the current skin.
struct TskItemSkinInfo {
  int SkinIndex = -1;    // the item's section; -1 none
  int BorderIndex = -1;  // that section's "BORDERSMASK"
};

class TskTitleBarItem : public TCollectionItem {
  TK_CLASS(TskTitleBarItem)
  TK_PUBLISHED_PROPERTIES

  explicit TskTitleBarItem(TCollection* collection);
  ~TskTitleBarItem() override;

  // ---- published, each change telling the form to paint its title again (TitleBarItem.cpp)
  TskItemAlign Align() const { return FAlign; }
  void SetAlign(TskItemAlign value);
  // Measured from the content (CalcSize) in place of Width and Height.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  const WideString& Caption() const { return FCaption; }
  void SetCaption(const WideString& value);
  // Borrowed: a bsButton or bsMenu item opens it under itself.
  TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* value);
  // A tab that is Down, or a button held down.
  bool Down() const { return FDown; }
  void SetDown(bool value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  TskFontData* FontData() const { return FFontData.get(); }
  void SetFontData(TskFontData* value);
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* value);
  // Tabs of one group release each other.
  int Group() const { return FGroup; }
  void SetGroup(int value);
  int Height() const { return FHeight; }
  void SetHeight(int value);
  const WideString& Hint() const { return FHint; }
  void SetHint(const WideString& value) { FHint = value; }
  // The four image indexes: 0 disabled, 1 normal, 2 hot, 3 pressed (iiDisabled...).
  int GetImageIndex(int index) const { return FImageIndex[index]; }
  void SetImageIndex(int index, int value);
  int ImageIndex() const { return FImageIndex[iiNormal]; }
  const AnsiString& Name() const { return FName; }
  void SetName(const AnsiString& value) { FName = value; }
  // The glyph holds this many pictures side by side.
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value) { FShowHint = value; }
  // A section of the skin in place of the style's own; empty for that.
  const AnsiString& SkinSection() const { return FSkinSection; }
  void SetSkinSection(const AnsiString& value);
  // Between the image and the caption.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int value);
  TskBtnStyle Style() const { return FStyle; }
  void SetStyle(TskBtnStyle value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  int Width() const { return FWidth; }
  void SetWidth(int value);

  TNotifyEvent OnClick, OnMouseEnter, OnMouseLeave;
  TMouseEvent OnMouseDown, OnMouseUp;

  // ---- the bar, the form, the state (TitleBarItem.cpp)
  // The bar that holds the item and the form that shows it; nil outside a bar.
  TsTitleBar* TitleBar() const;
  TForm* TitleForm() const;

  // Copies the item's settings to another item (AssignTo); anything else cannot take them.
  void AssignTo(TPersistent* dest) override;
  // Tells the form to paint its title again, measuring the item first with `recalc`; values alone while
  // the form loads.
  void Changed(bool recalc);
  // 2 while the menu shows or the item is Down, else State.
  int GetState() const;
  void SetState(int value);
  void NotifySectionChange();

  // ---- size (TitleBarItemSize.cpp)
  // The content's size into ContentWidth and ContentHeight and, unless `keepSize`, into Width and Height
  // (at least 16 each way, the bar's ItemsMargin around the content). Visible items only; a bsSpacing item
  // keeps its size.
  void CalcSize(bool keepSize);
  // EffectiveFont made again from the caption font and the FontData's choices.
  void UpdateFont();

  // ---- the mouse and the hint (TitleBarItemMouse.cpp)
  // The provider hands the left button on the item to these.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void DoClick();
  // A hint beside the cursor while the item is hot; nothing without ShowHint and Hint, or when one shows.
  void ShowItemHint();
  void HideItemHint();

  // ---- the hover fade (TitleBarItemAnimation.cpp)
  // Fades the item's new state in a layer of its own over the title (`stepTotal` steps of 12 ms), shown on
  // `hostForm`'s frame.
  void StartAnimation(int stepTotal, bool show, TForm* hostForm);

  // ---- state shared with the bar, the provider and the fade
  enum : int { iiDisabled = 0, iiNormal = 1, iiHot = 2, iiPressed = 3 };

  int State = 0;  // 0 normal, 1 hot, 2 pressed
  bool Pressed = false;
  bool MenuShown = false;
  int ContentWidth = 0, ContentHeight = 0;
  TRect Bounds{};  // in the title, in window-image coordinates
  TOwned<THintWindow> HintWindow;
  // Borrowed: a component of the form, which the item ends early (Free) when it goes or its menu shows;
  // it clears this when it goes.
  TskItemAnimation* Animation = nullptr;
  TForm* HostForm = nullptr;  // borrowed: shows the item while it animates
  std::unique_ptr<TskItemSkinInfo> SkinInfo;
  TskItemPaintProc PaintProc;
  TNotifyEvent OnSectionChange;

 protected:
  AnsiString GetDisplayName() override { return FName; }

 private:
  void GlyphChanged(TObject*) {}
  // The form's window, made when the form has none yet; nil outside a bar.
  HWND FormWindow() const;
  // A value changed: stored, then Changed.
  template <class T>
  void Store(T& field, const T& value, bool recalc);

  TskItemAlign FAlign = tbaLeft;
  bool FAutoSize = true;
  WideString FCaption;
  TPopupMenu* FDropdownMenu = nullptr;  // borrowed: heard of when it goes
  bool FDown = false;
  bool FEnabled = true;
  TOwned<TskFontData> FFontData;
  TOwned<TBitmap> FGlyph;
  int FGroup = 0;
  int FHeight = 18;
  WideString FHint;
  int FImageIndex[4] = {-1, -1, -1, -1};
  AnsiString FName;
  int FNumGlyphs = 1;
  bool FShowHint = false;
  AnsiString FSkinSection;
  int FSpacing = 4;
  TskBtnStyle FStyle = bsButton;
  bool FVisible = true;
  int FWidth = 22;
};

}  // namespace tk
