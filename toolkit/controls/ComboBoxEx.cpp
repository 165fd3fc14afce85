// The extended combo box, its items and its action link.
#include "toolkit/controls/ComboBoxEx.h"

#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// ---- items

TK_IMPLEMENT_CLASS(TComboExItem, TCollectionItem)
TK_PROPERTIES(TComboExItem, TK_PROPERTY(Caption, Caption, SetCaption),
              TK_PROPERTY(ImageIndex, ImageIndex, SetImageIndex, TK_DEFAULT(-1)))
TK_IMPLEMENT_CLASS(TComboExItems, TCollection)

void TComboExItem::SetCaption(const AnsiString& value) {
  // Setting the same caption again sends no update to the window.
  if (value == FCaption) return;
  FCaption = value;
  // The argument false reports a change inside one item, so the list does not have to be laid out
  // again.
  Changed(false);
}

void TComboExItem::SetImageIndex(int value) {
  if (value == FImageIndex) return;
  FImageIndex = value;
  Changed(false);
}

void TComboExItem::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TComboExItem*>(source)) {
    // The fields are copied directly, so the window is updated once and not once for each setter.
    FCaption = other->FCaption;
    FImageIndex = other->FImageIndex;
    Changed(false);
    return;
  }
  // Sources of other types are left to the base class.
  TCollectionItem::Assign(source);
}

TComboExItems::TComboExItems(TCustomComboBoxEx* owner)
    : TCollection(&TComboExItem::ClassInfo), FOwner(owner) {}

TComboExItem* TComboExItems::AddItem(const AnsiString& caption, int imageIndex) {
  // Groups the insertion and both property changes into one update. The guard ends it even if a
  // step throws, as an update left open would hold back later ones.
  BeginUpdate();
  ScopeGuard end([&] { EndUpdate(); });
  TComboExItem* item = Add();
  item->SetCaption(caption);
  item->SetImageIndex(imageIndex);
  return item;
}

TPersistent* TComboExItems::GetOwner() { return FOwner; }

// Called by the collection after a change; a null item stands for the list as a whole and passes
// through the cast unchanged.
void TComboExItems::Update(TCollectionItem* item) {
  FOwner->UpdateWindowItems(static_cast<TComboExItem*>(item));
}

// ---- TCustomComboBoxEx

TK_IMPLEMENT_CLASS(TCustomComboBoxEx, TWinControl)
TK_IMPLEMENT_CLASS(TComboBoxEx, TCustomComboBoxEx)
TK_IMPLEMENT_CLASS(TComboBoxExActionLink, TWinControlActionLink)
TK_PROPERTIES(TCustomComboBoxEx, TK_PROPERTY(Images, Images, SetImages),
              TK_READONLY_PROPERTY(ItemsEx, ItemsEx),
              TK_PROPERTY(Style, Style, SetStyle, TK_DEFAULT(csExDropDown)))

TCustomComboBoxEx::TCustomComboBoxEx(TComponent* owner)
    : TWinControl(owner),
      FItemsEx(std::make_unique<TComboExItems>(this)),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
  // The collection already holds a pointer to this control, but the window does not exist yet, so
  // UpdateWindowItems returns without doing anything.
  FItemsEx->SetPropName("ItemsEx");
  FImageChangeLink->OnChange = TNotifyEvent(this, &TCustomComboBoxEx::ImageListChange);
  FControlStyle.Exclude(csAcceptsControls);
  SetBounds(0, 0, 145, 22);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomComboBoxEx::~TCustomComboBoxEx() {
  // The image list is borrowed and outlives the control, so it must drop the link before the link
  // is freed with this object.
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
}

// At the default height of 22 the window is created 22 + 8 * 18 = 166 high.
void TCustomComboBoxEx::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"ComboBoxEx32");
  params.Style |= (FStyle == csExDropDown ? CBS_DROPDOWN : CBS_DROPDOWNLIST) | WS_VSCROLL;
  // The window's height at creation is the dropped list's room; the control then sizes itself to its
  // edit part.
  params.Height = Height() + 8 * 18;
  // These class flags repaint the whole window on each change of size; without them resizing
  // flickers less.
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// The text is read first and written last, because choosing an item replaces what the edit shows.
// The items must be in the window before the index can be set.
void TCustomComboBoxEx::InitializeWindow() {
  const WideString text = StoredText();
  UpdateImages();
  UpdateWindowItems(nullptr);
  SetItemIndex(FItemIndex);
  if (FStyle == csExDropDown) SendMessageW(FHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// A choice made by the user changes the window's index and not FItemIndex, so it is fetched before
// the window goes.
void TCustomComboBoxEx::SaveWindowState() { FItemIndex = ItemIndex(); }

TActionLinkClass TCustomComboBoxEx::GetActionLinkClass() { return &TComboBoxExActionLink::ClassInfo; }

void TCustomComboBoxEx::SetWindowItem(int index, bool insert) {
  TComboExItem* item = FItemsEx->Items(index);
  // Held in a local variable because the message takes a pointer to the text, which has to stay
  // valid until SendMessageW returns.
  WideString caption = AnsiToWide(item->Caption());
  COMBOBOXEXITEMW info{};
  info.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
  info.iItem = index;
  info.pszText = reinterpret_cast<LPWSTR>(caption.data());
  info.iImage = item->ImageIndex();
  info.iSelectedImage = item->ImageIndex();
  SendMessageW(FHandle, insert ? CBEM_INSERTITEMW : CBEM_SETITEMW, 0, reinterpret_cast<LPARAM>(&info));
}

// Without a window there is nothing to do: the collection holds the items, and InitializeWindow
// lays them out later.
void TCustomComboBoxEx::UpdateWindowItems(TComboExItem* item) {
  if (!FHandle) return;
  if (item) {
    SetWindowItem(item->Index(), false);
    return;
  }
  // Added, deleted or moved items: the list is laid again, keeping the chosen item where it still is.
  const int index = ItemIndex();
  SendMessageW(FHandle, CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < FItemsEx->Count(); ++i) SetWindowItem(i, true);
  if (index >= 0 && index < FItemsEx->Count())
    SendMessageW(FHandle, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// A null image list detaches the previous one from the window.
void TCustomComboBoxEx::UpdateImages() {
  if (FHandle)
    SendMessageW(FHandle, CBEM_SETIMAGELIST, 0,
                 reinterpret_cast<LPARAM>(FImages ? FImages->Handle() : nullptr));
}

void TCustomComboBoxEx::ImageListChange(TObject*) { UpdateImages(); }

void TCustomComboBoxEx::SetImages(TCustomImageList* value) {
  if (value == FImages) return;
  // The link leaves the old list before joining the new one; otherwise changes to the old list
  // would still call ImageListChange.
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
  FImages = value;
  if (value) value->RegisterChanges(FImageChangeLink.get());
  UpdateImages();
  Invalidate();
}

void TCustomComboBoxEx::SetStyle(TComboBoxExStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  RecreateWnd();
}

int TCustomComboBoxEx::ItemIndex() {
  // Items may have been removed since the index was stored, so it is checked against the present
  // count.
  if (!FHandle) return FItemIndex < FItemsEx->Count() ? FItemIndex : -1;
  const LRESULT index = SendMessageW(FHandle, CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

void TCustomComboBoxEx::SetItemIndex(int value) {
  // Anything out of range becomes -1, no choice: with three items, 3 is stored as -1. The value is
  // kept in the field even without a window, for InitializeWindow to apply.
  if (value < -1 || value >= FItemsEx->Count()) value = -1;
  FItemIndex = value;
  if (FHandle) SendMessageW(FHandle, CB_SETCURSEL, static_cast<WPARAM>(value), 0);
}

}  // namespace tk
