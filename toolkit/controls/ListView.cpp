// The list view, its columns, its items and its action link.
#include "toolkit/controls/ListView.h"

#include <algorithm>

#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// ---- columns

TK_IMPLEMENT_CLASS(TListColumn, TCollectionItem)
TK_PROPERTIES(TListColumn, TK_PROPERTY(Alignment, Alignment, SetAlignment, TK_DEFAULT(taLeftJustify)),
              TK_PROPERTY(Caption, Caption, SetCaption), TK_PROPERTY(Width, Width, SetWidth, TK_DEFAULT(50)))
TK_IMPLEMENT_CLASS(TListColumns, TCollection)

void TListColumn::SetCaption(const AnsiString& value) {
  if (value == FCaption) return;
  FCaption = value;
  Changed(false);
}

// A column change is passed on through the collection, which ends in the header being rebuilt, so
// an equal value leaves early to spare that work.
void TListColumn::SetWidth(int value) {
  if (value == FWidth) return;
  FWidth = value;
  Changed(false);
}

void TListColumn::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Changed(false);
}

// Copies the fields directly and not through the setters, so the collection is told once after all
// three are in place. A source that is no TListColumn goes to the base class.
void TListColumn::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TListColumn*>(source)) {
    FCaption = other->FCaption;
    FWidth = other->FWidth;
    FAlignment = other->FAlignment;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(source);
}

TListColumns::TListColumns(TCustomListView* owner) : TCollection(&TListColumn::ClassInfo), FOwner(owner) {}

TPersistent* TListColumns::GetOwner() { return FOwner; }

// The changed column is ignored: whichever one it is, the view deletes and reinserts its whole
// header.
void TListColumns::Update(TCollectionItem*) { FOwner->UpdateColumns(); }

// ---- items

TK_IMPLEMENT_CLASS(TListItem, TPersistent)
TK_IMPLEMENT_CLASS(TListItems, TPersistent)

TListItem::TListItem(TListItems* owner) : FOwner(owner), FSubItems(std::make_unique<TStringList>()) {
  // An edit made straight on the sub-item list, such as SubItems()->Add, reaches the window
  // through this handler. Without it the row would keep its old texts.
  FSubItems->OnChange = TNotifyEvent(this, &TListItem::SubItemsChanged);
}

// Unhooked before the members are destroyed, so the string list cannot call back into a
// half-destroyed item.
TListItem::~TListItem() { FSubItems->OnChange = nullptr; }

TCustomListView* TListItem::ListView() const { return FOwner->Owner(); }

// Found by a linear search on each call, since items do not store their position. The setters use
// it for every changed value, so filling a long list costs more per item as it grows.
int TListItem::Index() const { return FOwner->IndexOf(this); }

void TListItem::SetCaption(const AnsiString& value) {
  if (value == FCaption) return;
  FCaption = value;
  // The field is set first because UpdateWindowItem reads the caption back from the item. An item
  // that is not in the list has index -1, which UpdateWindowItem passes over.
  ListView()->UpdateWindowItem(Index());
  ListView()->Change(this, ctText);
}

void TListItem::SetImageIndex(int value) {
  if (value == FImageIndex) return;
  FImageIndex = value;
  ListView()->UpdateWindowItem(Index());
  ListView()->Change(this, ctImage);
}

// Sub-item edits are reported as ctText, the same as a caption change, so a handler cannot tell
// the two apart by the change alone.
void TListItem::SubItemsChanged(TObject*) {
  ListView()->UpdateWindowItem(Index());
  ListView()->Change(this, ctText);
}

// While a window exists it is the authority on selection, since the user changes it there.
// FSelected answers only when there is no window.
bool TListItem::Selected() const {
  TCustomListView* view = ListView();
  if (!view->HandleAllocated()) return FSelected;
  return SendMessageW(view->Handle(), LVM_GETITEMSTATE, static_cast<WPARAM>(Index()), LVIS_SELECTED) != 0;
}

void TListItem::SetSelected(bool value) {
  // Stored even without a window, so that InitializeWindow can apply it once one is created.
  FSelected = value;
  TCustomListView* view = ListView();
  if (!view->HandleAllocated()) return;
  LVITEMW item{};
  // The mask names the bits to be changed. Selecting sets both selection and focus, while
  // deselecting clears selection only and leaves the focus where it is.
  item.stateMask = LVIS_SELECTED | (value ? LVIS_FOCUSED : 0);
  item.state = value ? LVIS_SELECTED | LVIS_FOCUSED : 0;
  SendMessageW(view->Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(Index()),
               reinterpret_cast<LPARAM>(&item));
}

// The item is destroyed inside this call, so neither it nor a pointer to it may be used
// afterwards.
void TListItem::Delete() { FOwner->Delete(Index()); }

TListItems::~TListItems() = default;

TListItem* TListItems::Item(int index) const {
  // Valid indexes run from 0 to Count() - 1; with three items, 3 and -1 both raise EListError.
  if (index < 0 || index >= Count()) throw EListError(SListIndexError, {index});
  return FItems[static_cast<size_t>(index)].get();
}

int TListItems::IndexOf(const TListItem* item) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == item) return static_cast<int>(i);
  return -1;
}

TListItem* TListItems::Insert(int index) {
  // Unlike Item, this accepts index == Count(), which appends; Add relies on that.
  if (index < 0 || index > Count()) throw EListError(SListIndexError, {index});
  // The item must be in FItems before the window is told, because InsertWindowItem fetches it from
  // there by index.
  FItems.insert(FItems.begin() + index, std::make_unique<TListItem>(this));
  FOwner->InsertWindowItem(index);
  return FItems[static_cast<size_t>(index)].get();
}

void TListItems::Delete(int index) {
  // Called for its range check alone: a bad index, including the -1 of an item not in the list,
  // raises before the window or the vector is touched.
  Item(index);
  // The row goes before the item. Until then both sides have the same indexes, so a notification
  // sent during the removal still finds its item, and the row's lParam never points to a freed
  // one.
  FOwner->DeleteWindowItem(index);
  FItems.erase(FItems.begin() + index);
}

void TListItems::Clear() {
  // The window is emptied first for the same reason as in Delete: its rows hold pointers to the
  // items freed next.
  if (FOwner->HandleAllocated()) SendMessageW(FOwner->Handle(), LVM_DELETEALLITEMS, 0, 0);
  FItems.clear();
}

void TListItems::BeginUpdate() {
  // Calls nest through the view's FUpdating counter. Only the step from 0 to 1 turns painting off,
  // and only the step back to 0 turns it on, so each BeginUpdate needs its EndUpdate.
  if (FOwner->FUpdating++ == 0 && FOwner->HandleAllocated())
    SendMessageW(FOwner->Handle(), WM_SETREDRAW, FALSE, 0);
}

void TListItems::EndUpdate() {
  if (--FOwner->FUpdating == 0 && FOwner->HandleAllocated()) {
    SendMessageW(FOwner->Handle(), WM_SETREDRAW, TRUE, 0);
    // Painting was suppressed in between, so the whole control is invalidated to show what changed
    // meanwhile.
    FOwner->Invalidate();
  }
}

bool TListItems::Equals(const TListItems* other) const {
  // Checked first, as the loop below indexes both vectors with the same i. Data and selection take
  // no part in the comparison.
  if (other->Count() != Count()) return false;
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TListItem& a = *FItems[i];
    const TListItem& b = *other->FItems[i];
    if (a.FCaption != b.FCaption || a.FImageIndex != b.FImageIndex || !a.FSubItems->Equals(b.FSubItems.get()))
      return false;
  }
  return true;
}

void TListItems::DefineProperties(TFiler* filer) {
  // Without an ancestor, only a non-empty list is worth writing. With one, the data is written
  // when it differs: if the ancestor has two items and this list none, an empty list is written,
  // and reading it clears the inherited items.
  bool hasData = Count() > 0;
  if (TPersistent* ancestor = filer->Ancestor(); Is<TListItems>(ancestor))
    hasData = !Equals(static_cast<TListItems*>(ancestor));
  filer->DefineProperty("Data", TReaderProc(this, &TListItems::ReadData),
                        TWriterProc(this, &TListItems::WriteData), hasData);
}

void TListItems::ReadData(TReader* reader) {
  BeginUpdate();
  // The guard turns painting on again even when the reader raises halfway through the data.
  ScopeGuard end([&] { EndUpdate(); });
  // What is read replaces the present items and is not added to them.
  Clear();
  reader->ReadListBegin();
  // One list is reused for all items, hence the Clear before each item's sub-items are gathered.
  TStringList subItems;
  while (!reader->EndOfList()) {
    reader->ReadListBegin();
    // The item joins the list, and the window if there is one, while still blank; the setters
    // below then fill its row.
    TListItem* item = Add();
    item->SetCaption(reader->ReadString());
    item->SetImageIndex(reader->ReadInteger());
    subItems.Clear();
    while (!reader->EndOfList()) subItems.Add(reader->ReadString());
    if (subItems.Count() > 0) item->SubItems()->Assign(&subItems);
    reader->ReadListEnd();
  }
  reader->ReadListEnd();
}

// The order caption, image index, sub-items must match ReadData. No sub-item count is written, as
// the end of the inner list marks where they stop.
void TListItems::WriteData(TWriter* writer) {
  writer->WriteListBegin();
  for (const auto& item : FItems) {
    writer->WriteListBegin();
    writer->WriteString(item->FCaption);
    writer->WriteInteger(item->FImageIndex);
    for (int i = 0; i < item->FSubItems->Count(); ++i) writer->WriteString(item->FSubItems->Strings(i));
    writer->WriteListEnd();
  }
  writer->WriteListEnd();
}

// ---- TCustomListView

TK_IMPLEMENT_CLASS(TCustomListView, TWinControl)
TK_IMPLEMENT_CLASS(TListView, TCustomListView)
TK_IMPLEMENT_CLASS(TListViewActionLink, TWinControlActionLink)
TK_PROPERTIES(TCustomListView, TK_READONLY_PROPERTY(Columns, Columns),
              TK_PROPERTY(GridLines, GridLines, SetGridLines, TK_DEFAULT(false)),
              TK_PROPERTY(HideSelection, HideSelection, SetHideSelection, TK_DEFAULT(true)),
              TK_READONLY_PROPERTY(Items, Items), TK_PROPERTY(LargeImages, LargeImages, SetLargeImages),
              TK_PROPERTY(MultiSelect, MultiSelect, SetMultiSelect, TK_DEFAULT(false)),
              TK_PROPERTY(ReadOnly, ReadOnly, SetReadOnly, TK_DEFAULT(false)),
              TK_PROPERTY(RowSelect, RowSelect, SetRowSelect, TK_DEFAULT(false)),
              TK_PROPERTY(SmallImages, SmallImages, SetSmallImages),
              TK_PROPERTY(ViewStyle, ViewStyle, SetViewStyle, TK_DEFAULT(vsIcon)),
              TK_PROPERTY(OnChange, OnChange, OnChange),
              TK_PROPERTY(OnSelectItem, OnSelectItem, OnSelectItem))
TK_MESSAGES(TCustomListView, TK_MESSAGE(CN_NOTIFY, CNNotify))

TCustomListView::TCustomListView(TComponent* owner)
    : TWinControl(owner),
      FItems(std::make_unique<TListItems>(this)),
      FColumns(std::make_unique<TListColumns>(this)),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
  FColumns->SetPropName("Columns");
  // One change link serves both image lists, so a change in either leads to the same handler.
  FImageChangeLink->OnChange = TNotifyEvent(this, &TCustomListView::ImageListChange);
  FControlStyle.Exclude(csAcceptsControls);
  SetBounds(0, 0, 250, 150);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomListView::~TCustomListView() {
  for (TCustomImageList* list : {FSmallImages, FLargeImages})
    if (list) list->UnRegisterChanges(FImageChangeLink.get());
  // The items go before the window's notifications could reach them.
  FItems.reset();
}

void TCustomListView::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"SysListView32");
  // Indexed by TViewStyle, so the order must follow vsIcon, vsSmallIcon, vsList, vsReport;
  // vsReport is 3 and picks LVS_REPORT.
  static constexpr DWORD kStyles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
  // With LVS_SHAREIMAGELISTS the window does not destroy the image lists when it goes. They are
  // borrowed and must survive a recreated window.
  params.Style |= kStyles[FViewStyle] | LVS_SHAREIMAGELISTS;
  if (!FMultiSelect) params.Style |= LVS_SINGLESEL;
  if (FReadOnly) params.Style &= ~static_cast<DWORD>(LVS_EDITLABELS);
  if (!FHideSelection) params.Style |= LVS_SHOWSELALWAYS;
  params.ExStyle |= WS_EX_CLIENTEDGE;
  // Without these class styles a resize does not repaint the entire window, which lessens flicker.
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// Brings a new window up to date from the fields kept here: extended styles, images, columns, then
// items. Together with SaveWindowState it carries the contents and selection over a recreated
// window.
void TCustomListView::InitializeWindow() {
  DWORD ex = 0;
  if (FRowSelect) ex |= LVS_EX_FULLROWSELECT;
  if (FGridLines) ex |= LVS_EX_GRIDLINES;
  // The mask names both styles, so one that is off is cleared as well as one that is on being set.
  SendMessageW(FHandle, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES, ex);
  UpdateImageLists();
  UpdateColumns();
  for (int i = 0; i < FItems->Count(); ++i) {
    InsertWindowItem(i);
    if (FItems->Item(i)->FSelected) FItems->Item(i)->SetSelected(true);
  }
}

void TCustomListView::SaveWindowState() {
  // Selected() asks the window, so this has to run while the handle still exists. Later the answer
  // would come from FSelected itself.
  for (int i = 0; i < FItems->Count(); ++i) FItems->Item(i)->FSelected = FItems->Item(i)->Selected();
}

TActionLinkClass TCustomListView::GetActionLinkClass() { return &TListViewActionLink::ClassInfo; }

void TCustomListView::UpdateColumns() {
  if (!FHandle) return;
  // Deletes column 0 until the message fails, which it does once no column is left.
  while (SendMessageW(FHandle, LVM_DELETECOLUMN, 0, 0)) {
  }
  // Indexed by the TAlignment value, so the table must keep that enumeration's order.
  static constexpr int kFormats[] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER};
  for (int i = 0; i < FColumns->Count(); ++i) {
    TListColumn* column = FColumns->Items(i);
    // A named variable, because info.pszText points into it and it has to live until the message
    // returns.
    WideString caption = AnsiToWide(column->Caption());
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    info.fmt = kFormats[column->Alignment()];
    info.cx = column->Width();
    info.pszText = reinterpret_cast<LPWSTR>(caption.data());
    info.iSubItem = i;
    SendMessageW(FHandle, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
  }
}

void TCustomListView::InsertWindowItem(int index) {
  if (!FHandle) return;
  TListItem* item = FItems->Item(index);
  WideString caption = AnsiToWide(item->Caption());
  LVITEMW info{};
  info.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  info.iItem = index;
  info.pszText = reinterpret_cast<LPWSTR>(caption.data());
  info.iImage = item->ImageIndex();
  info.lParam = reinterpret_cast<LPARAM>(item);
  SendMessageW(FHandle, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&info));
  // An insert cannot carry sub-item texts, so they follow through the update.
  UpdateWindowItem(index);
}

void TCustomListView::UpdateWindowItem(int index) {
  // Does nothing without a window, as InitializeWindow sends the row later from the stored values.
  if (!FHandle || index < 0) return;
  TListItem* item = FItems->Item(index);
  WideString caption = AnsiToWide(item->Caption());
  LVITEMW info{};
  info.mask = LVIF_TEXT | LVIF_IMAGE;
  info.iItem = index;
  info.pszText = reinterpret_cast<LPWSTR>(caption.data());
  info.iImage = item->ImageIndex();
  SendMessageW(FHandle, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&info));
  for (int i = 0; i < item->SubItems()->Count(); ++i) {
    WideString text = AnsiToWide(item->SubItems()->Strings(i));
    LVITEMW sub{};
    // Sub-item 0 is the caption itself, so SubItems()->Strings(0) goes to sub-item 1, the second
    // column.
    sub.iSubItem = i + 1;
    sub.pszText = reinterpret_cast<LPWSTR>(text.data());
    SendMessageW(FHandle, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&sub));
  }
}

void TCustomListView::DeleteWindowItem(int index) {
  if (FHandle) SendMessageW(FHandle, LVM_DELETEITEM, static_cast<WPARAM>(index), 0);
}

void TCustomListView::UpdateImageLists() {
  if (!FHandle) return;
  // Sent on assignment and again on each change notice, so the window has the list's current
  // handle. A null handle takes the images away.
  SendMessageW(FHandle, LVM_SETIMAGELIST, LVSIL_SMALL,
               reinterpret_cast<LPARAM>(FSmallImages ? FSmallImages->Handle() : nullptr));
  SendMessageW(FHandle, LVM_SETIMAGELIST, LVSIL_NORMAL,
               reinterpret_cast<LPARAM>(FLargeImages ? FLargeImages->Handle() : nullptr));
}

void TCustomListView::ImageListChange(TObject*) { UpdateImageLists(); }

void TCustomListView::SetSmallImages(TCustomImageList* value) {
  if (value == FSmallImages) return;
  // If the same list also serves as the large one, it stays registered, since its changes still
  // matter there.
  if (FSmallImages && FSmallImages != FLargeImages) FSmallImages->UnRegisterChanges(FImageChangeLink.get());
  FSmallImages = value;
  if (value) value->RegisterChanges(FImageChangeLink.get());
  UpdateImageLists();
}

void TCustomListView::SetLargeImages(TCustomImageList* value) {
  if (value == FLargeImages) return;
  if (FLargeImages && FLargeImages != FSmallImages) FLargeImages->UnRegisterChanges(FImageChangeLink.get());
  FLargeImages = value;
  if (value) value->RegisterChanges(FImageChangeLink.get());
  UpdateImageLists();
}

void TCustomListView::SetViewStyle(TViewStyle value) {
  if (value == FViewStyle) return;
  FViewStyle = value;
  // The view style is part of the window style set in CreateParams, so it is applied by creating
  // the window anew.
  RecreateWnd();
}

void TCustomListView::SetMultiSelect(bool value) {
  if (value == FMultiSelect) return;
  FMultiSelect = value;
  RecreateWnd();
}

void TCustomListView::SetRowSelect(bool value) {
  if (value == FRowSelect) return;
  FRowSelect = value;
  // Extended styles can be changed in place, so no new window is needed. The mask limits the
  // change to this one bit and leaves the grid lines alone.
  if (FHandle)
    SendMessageW(FHandle, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                 value ? LVS_EX_FULLROWSELECT : 0);
}

void TCustomListView::SetGridLines(bool value) {
  if (value == FGridLines) return;
  FGridLines = value;
  if (FHandle)
    SendMessageW(FHandle, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, value ? LVS_EX_GRIDLINES : 0);
}

void TCustomListView::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  RecreateWnd();
}

void TCustomListView::SetHideSelection(bool value) {
  if (value == FHideSelection) return;
  FHideSelection = value;
  RecreateWnd();
}

TListItem* TCustomListView::Selected() {
  const int index = ItemIndex();
  return index >= 0 ? FItems->Item(index) : nullptr;
}

void TCustomListView::SetSelected(TListItem* value) {
  // With multi-select on, a given item is added to the selection. Otherwise the others are
  // deselected first, and null deselects every item.
  if (!FMultiSelect || !value)
    for (int i = 0; i < FItems->Count(); ++i)
      if (FItems->Item(i) != value && FItems->Item(i)->Selected()) FItems->Item(i)->SetSelected(false);
  if (value) value->SetSelected(true);
}

int TCustomListView::ItemIndex() {
  if (!FHandle) {
    for (int i = 0; i < FItems->Count(); ++i)
      if (FItems->Item(i)->FSelected) return i;
    return -1;
  }
  // Starting from -1 searches from the first row, and the message returns -1 when nothing is
  // selected, which matches the path without a window.
  return static_cast<int>(SendMessageW(FHandle, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void TCustomListView::SetItemIndex(int value) {
  // An index out of range raises nothing; it clears the selection, so -1 is the way to select
  // none.
  SetSelected(value >= 0 && value < FItems->Count() ? FItems->Item(value) : nullptr);
}

int TCustomListView::SelCount() {
  if (!FHandle) {
    int n = 0;
    for (int i = 0; i < FItems->Count(); ++i) n += FItems->Item(i)->FSelected;
    return n;
  }
  return static_cast<int>(SendMessageW(FHandle, LVM_GETSELECTEDCOUNT, 0, 0));
}

void TCustomListView::Change(TListItem* item, TItemChange change) {
  // Items read from a definition are no changes of the user's.
  if (OnChange && !ComponentState().Contains(csLoading)) OnChange(this, item, change);
}

void TCustomListView::DoSelectItem(TListItem* item, bool selected) {
  if (OnSelectItem) OnSelectItem(this, item, selected);
}

void TCustomListView::CNNotify(TMessage& message) {
  const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
  switch (header->code) {
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(message.LParam);
      // FItems is already null while the destructor frees the items, and an index of -1 stands for
      // no single item. Changes other than state are passed over too.
      if (!FItems || change->iItem < 0 || change->iItem >= FItems->Count() ||
          !(change->uChanged & LVIF_STATE))
        break;
      TListItem* item = FItems->Item(change->iItem);
      const bool was = (change->uOldState & LVIS_SELECTED) != 0,
                 now = (change->uNewState & LVIS_SELECTED) != 0;
      // Updated before the events fire, so FSelected already holds the new state when their
      // handlers run.
      item->FSelected = now;
      Change(item, ctState);
      // A state notice may concern focus alone. Then OnChange still fires, but OnSelectItem waits
      // for the selected bit to flip.
      if (was != now) DoSelectItem(item, now);
      break;
    }
    case NM_CLICK:
      Click();
      break;
    case NM_DBLCLK:
      DblClick();
      break;
    default:
      break;
  }
}

}  // namespace tk
