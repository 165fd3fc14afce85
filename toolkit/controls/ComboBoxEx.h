// TCustomComboBoxEx and TComboBoxEx: the system's extended combo box ("ComboBoxEx32"), whose items
// show an image of an image list beside their captions; the items are kept by the control (a new window
// shows them again). TComboBoxExActionLink is its action link.
#pragma once

#include <memory>

#include "toolkit/controls/ActionLink.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Collection.h"

namespace tk {

class TCustomComboBoxEx;

TK_ENUM(TComboBoxExStyle, csExDropDown, csExDropDownList)

class TComboExItem : public TCollectionItem {
  TK_CLASS(TComboExItem)
  TK_PUBLISHED_PROPERTIES

  explicit TComboExItem(TCollection* collection) : TCollectionItem(collection) {}

  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& value);
  // The image shown beside the caption; -1 for none.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  void Assign(TPersistent* source) override;

 private:
  AnsiString FCaption;
  int FImageIndex = -1;
};

// In definitions: "ItemsEx = <item Caption = 'Name' ImageIndex = 0 end ...>".
class TComboExItems : public TCollection {
  TK_CLASS(TComboExItems)

  explicit TComboExItems(TCustomComboBoxEx* owner);
  TComboExItem* Add() { return static_cast<TComboExItem*>(TCollection::Add()); }
  // A new item at the end with `caption` and `imageIndex`.
  TComboExItem* AddItem(const AnsiString& caption, int imageIndex);
  TComboExItem* Items(int index) const { return static_cast<TComboExItem*>(TCollection::Items(index)); }
  TPersistent* GetOwner() override;

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TCustomComboBoxEx* FOwner;  // borrowed: it owns the collection
};

class TCustomComboBoxEx : public TWinControl {
  TK_CLASS(TCustomComboBoxEx)
  TK_PUBLISHED_PROPERTIES

  explicit TCustomComboBoxEx(TComponent* owner);
  ~TCustomComboBoxEx() override;

  TComboExItems* ItemsEx() const { return FItemsEx.get(); }
  void SetItemsEx(TComboExItems* value) { FItemsEx->Assign(value); }
  // Borrowed image list (it must outlive the control).
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  TComboBoxExStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxExStyle value);
  // -1 for none.
  int ItemIndex();
  void SetItemIndex(int value);

 protected:
  friend class TComboExItems;
  void CreateParams(TCreateParams& params) override;
  void InitializeWindow() override;
  void SaveWindowState() override;
  TActionLinkClass GetActionLinkClass() override;
  // The window's items become the collection's (all of them when `item` is nil).
  void UpdateWindowItems(TComboExItem* item);
  void UpdateImages();
  void ImageListChange(TObject* sender);

 private:
  void SetWindowItem(int index, bool insert);

  std::unique_ptr<TComboExItems> FItemsEx;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  TCustomImageList* FImages = nullptr;
  TComboBoxExStyle FStyle = csExDropDown;
  int FItemIndex = -1;  // kept while there is no window
};

class TComboBoxEx : public TCustomComboBoxEx {
  TK_CLASS(TComboBoxEx)

  explicit TComboBoxEx(TComponent* owner) : TCustomComboBoxEx(owner) {}
};

// The extended combo box's link: the action's texts reach the control as any windowed control's do.
class TComboBoxExActionLink : public TWinControlActionLink {
  TK_CLASS(TComboBoxExActionLink)

  // `client` is a TCustomComboBoxEx.
  explicit TComboBoxExActionLink(TObject* client) : TWinControlActionLink(As<TCustomComboBoxEx>(client)) {}
};

}  // namespace tk
