// TCustomListView and TListView: the system's list view ("SysListView32") showing items kept by the
// control (so a new window shows them again), with columns for the report style, image lists and
// selection events; and its action link.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/controls/ActionLink.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Collection.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

class TCustomListView;
class TListItems;

TK_ENUM(TViewStyle, vsIcon, vsSmallIcon, vsList, vsReport)
TK_ENUM(TItemChange, ctText, ctImage, ctState)

class TListColumn : public TCollectionItem {
  TK_CLASS(TListColumn)
  TK_PUBLISHED_PROPERTIES

  explicit TListColumn(TCollection* collection) : TCollectionItem(collection) {}

  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& value);
  int Width() const { return FWidth; }
  void SetWidth(int value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  void Assign(TPersistent* source) override;

 private:
  AnsiString FCaption;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
};

class TListColumns : public TCollection {
  TK_CLASS(TListColumns)

  explicit TListColumns(TCustomListView* owner);
  TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
  TListColumn* Items(int index) const { return static_cast<TListColumn*>(TCollection::Items(index)); }
  TPersistent* GetOwner() override;

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TCustomListView* FOwner;  // borrowed
};

// One item: its caption, image and sub-items (the report style's further columns).
class TListItem : public TPersistent {
  TK_CLASS(TListItem)

  explicit TListItem(TListItems* owner);
  ~TListItem() override;

  TListItems* Owner() const { return FOwner; }
  TCustomListView* ListView() const;
  int Index() const;
  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  TStrings* SubItems() const { return FSubItems.get(); }
  void* Data() const { return FData; }
  void SetData(void* value) { FData = value; }
  bool Selected() const;
  void SetSelected(bool value);
  // Takes the item out of its list and frees it.
  void Delete();

 private:
  friend class TListItems;
  friend class TCustomListView;
  void SubItemsChanged(TObject* sender);

  TListItems* FOwner;  // borrowed: the list owns its items
  AnsiString FCaption;
  int FImageIndex = -1;
  std::unique_ptr<TStringList> FSubItems;
  void* FData = nullptr;
  bool FSelected = false;  // kept while there is no window
};

// In definitions the items are the defined property "Data": a list with a list per item of its caption,
// image index and sub-items ("Items.Data = (('Name' 0 'Size') ...)").
class TListItems : public TPersistent {
  TK_CLASS(TListItems)

  explicit TListItems(TCustomListView* owner) : FOwner(owner) {}
  ~TListItems() override;

  TCustomListView* Owner() const { return FOwner; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TListItem* Item(int index) const;
  TListItem* operator[](int index) const { return Item(index); }
  TListItem* Add() { return Insert(Count()); }
  TListItem* Insert(int index);
  void Delete(int index);
  void Clear();
  int IndexOf(const TListItem* item) const;
  void BeginUpdate();
  void EndUpdate();
  // The same captions, images and sub-items in the same order.
  bool Equals(const TListItems* other) const;
  void DefineProperties(TFiler* filer) override;

 private:
  friend class TListItem;
  friend class TCustomListView;
  void ReadData(TReader* reader);
  void WriteData(TWriter* writer);

  TCustomListView* FOwner;  // borrowed: the list view owns its items
  std::vector<std::unique_ptr<TListItem>> FItems;
};

using TLVChangeEvent = TMethodPtr<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVSelectItemEvent = TMethodPtr<void(TObject* Sender, TListItem* Item, bool Selected)>;

class TCustomListView : public TWinControl {
  TK_CLASS(TCustomListView)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TCustomListView(TComponent* owner);
  ~TCustomListView() override;

  TListItems* Items() const { return FItems.get(); }
  TListColumns* Columns() const { return FColumns.get(); }
  void SetColumns(TListColumns* value) { FColumns->Assign(value); }
  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle value);
  // Borrowed image lists (they must outlive the control).
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* value);
  TCustomImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* value);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool value);
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool value);
  bool GridLines() const { return FGridLines; }
  void SetGridLines(bool value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value);
  // The first selected item; nil for none.
  TListItem* Selected();
  void SetSelected(TListItem* value);
  // The selected item's index; -1 for none.
  int ItemIndex();
  void SetItemIndex(int value);
  int SelCount();

  TLVChangeEvent OnChange;
  TLVSelectItemEvent OnSelectItem;

 protected:
  friend class TListItem;
  friend class TListItems;
  friend class TListColumns;
  void CreateParams(TCreateParams& params) override;
  void InitializeWindow() override;
  void SaveWindowState() override;
  TActionLinkClass GetActionLinkClass() override;
  void UpdateColumns();
  void InsertWindowItem(int index);
  void UpdateWindowItem(int index);
  void DeleteWindowItem(int index);
  void UpdateImageLists();
  void ImageListChange(TObject* sender);
  virtual void Change(TListItem* item, TItemChange change);
  virtual void DoSelectItem(TListItem* item, bool selected);
  void CNNotify(TMessage& message);

 private:
  std::unique_ptr<TListItems> FItems;
  std::unique_ptr<TListColumns> FColumns;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  TCustomImageList* FSmallImages = nullptr;
  TCustomImageList* FLargeImages = nullptr;
  TViewStyle FViewStyle = vsIcon;
  bool FMultiSelect = false;
  bool FRowSelect = false;
  bool FGridLines = false;
  bool FReadOnly = false;
  bool FHideSelection = true;
  int FUpdating = 0;
};

class TListView : public TCustomListView {
  TK_CLASS(TListView)

  explicit TListView(TComponent* owner) : TCustomListView(owner) {}
};

// The list view's link: the action's texts reach the control as any windowed control's do.
class TListViewActionLink : public TWinControlActionLink {
  TK_CLASS(TListViewActionLink)

  // `client` is a TCustomListView.
  explicit TListViewActionLink(TObject* client) : TWinControlActionLink(As<TCustomListView>(client)) {}
};

}  // namespace tk
