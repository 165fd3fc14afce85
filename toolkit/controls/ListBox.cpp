// TCustomListBox over the system's "LISTBOX" class, and its items.
#include "toolkit/controls/ListBox.h"

#include "toolkit/controls/OwnerDrawnItem.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {
// Wraps the system list box, whose window holds the items; the string list reaches them through
// the messages in this table. Properties that are window styles are stored in fields and take
// effect by making the window again. Around that, SaveWindowState copies texts, objects, scroll
// position and selection into memory, and InitializeWindow puts them into the new window. Owner
// drawing runs from CNDrawItem through PaintOwnerDrawnItem to DrawItem, and on to the event
// handler or the default text.
const TItemMessages kListBoxMessages = {LB_GETCOUNT,     LB_GETTEXT,        LB_GETTEXTLEN,   LB_GETITEMDATA,
                                        LB_SETITEMDATA,  LB_ADDSTRING,      LB_INSERTSTRING, LB_DELETESTRING,
                                        LB_RESETCONTENT, LB_FINDSTRINGEXACT};
}  // namespace

// ---- TListBoxStrings

TK_IMPLEMENT_CLASS(TListBoxStrings, TWindowStrings)

TListBoxStrings::TListBoxStrings(TCustomListBox* listBox) : TWindowStrings(listBox, kListBoxMessages) {}

// ---- TCustomListBox

TK_IMPLEMENT_CLASS(TCustomListBox, TWinControl)
TK_IMPLEMENT_CLASS(TListBox, TCustomListBox)
TK_PROPERTIES(TCustomListBox, TK_PROPERTY(BorderStyle, BorderStyle, SetBorderStyle, TK_DEFAULT(bsSingle)),
              TK_PROPERTY(Columns, Columns, SetColumns, TK_DEFAULT(0)),
              TK_PROPERTY(IntegralHeight, IntegralHeight, SetIntegralHeight, TK_DEFAULT(false)),
              TK_PROPERTY(ItemHeight, ItemHeight, SetItemHeight), TK_READONLY_PROPERTY(Items, Items),
              TK_PROPERTY(MultiSelect, MultiSelect, SetMultiSelect, TK_DEFAULT(false)),
              TK_PROPERTY(Sorted, Sorted, SetSorted, TK_DEFAULT(false)),
              TK_PROPERTY(Style, Style, SetStyle, TK_DEFAULT(lbStandard)),
              TK_PROPERTY(OnDrawItem, OnDrawItem, OnDrawItem),
              TK_PROPERTY(OnMeasureItem, OnMeasureItem, OnMeasureItem))
TK_MESSAGES(TCustomListBox, TK_MESSAGE(CN_COMMAND, CNCommand), TK_MESSAGE(CN_DRAWITEM, CNDrawItem),
            TK_MESSAGE(CN_MEASUREITEM, CNMeasureItem))

TCustomListBox::TCustomListBox(TComponent* owner)
    : TWinControl(owner),
      FItems(std::make_unique<TListBoxStrings>(this)),
      FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
  // Assigned, not added to: the style flags set by the base class are replaced.
  FControlStyle = {csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"LISTBOX");
  // Indexed by FStyle, so the order must follow TListBoxStyle. lbVirtual gets no owner-draw flag,
  // and lbVirtualOwnerDraw draws like lbOwnerDrawFixed.
  static constexpr DWORD kStyles[] = {0, LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE, 0, LBS_OWNERDRAWFIXED};
  params.Style |= LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL | kStyles[FStyle];
  if (FSorted) params.Style |= LBS_SORT;
  if (FMultiSelect) params.Style |= LBS_EXTENDEDSEL;
  // Without this style the system shrinks the window to a whole number of rows, and the height set
  // would not hold.
  if (!FIntegralHeight) params.Style |= LBS_NOINTEGRALHEIGHT;
  if (FColumns > 0) params.Style |= LBS_MULTICOLUMN | WS_HSCROLL;
  if (FBorderStyle == bsSingle) {
    if (NewStyleControls && Ctl3D())
      params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      params.Style |= WS_BORDER;
  }
  // Without these class styles a change of size does not repaint the whole list.
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomListBox::InitializeWindow() {
  if (FStyle != lbStandard) SendMessageW(FHandle, LB_SETITEMHEIGHT, 0, FItemHeight);
  // Integer division: a width of 121 with 3 columns gives 40 pixels each.
  if (FColumns > 0) SendMessageW(FHandle, LB_SETCOLUMNWIDTH, static_cast<WPARAM>(Width() / FColumns), 0);
  if (FSaveItems) {
    // The saved list is moved out first, so FSaveItems is already empty while the items go in and
    // a later window does not get them twice.
    std::unique_ptr<TStringList> saved = std::move(FSaveItems);
    for (int i = 0; i < saved->Count(); ++i) FItems->AddObject(saved->Strings(i), saved->Objects(i));
    // Scroll position and selection are indexes into the items, so they can be restored only after
    // the items are back.
    SetTopIndex(FSaveTopIndex);
    if (FMultiSelect)
      for (int i : FSaveSelected) SetSelected(i, true);
    SetItemIndex(FSaveIndex);
    FSaveSelected.clear();
  }
}

void TCustomListBox::SaveWindowState() {
  const int count = FItems->Count();
  // An empty list saves nothing, and with FSaveItems null InitializeWindow skips the whole
  // restoring step.
  if (count == 0) return;
  FSaveItems = std::make_unique<TStringList>();
  for (int i = 0; i < count; ++i) FSaveItems->AddObject(FItems->Strings(i), FItems->Objects(i));
  FSaveIndex = ItemIndex();
  FSaveTopIndex = TopIndex();
  FSaveSelected.clear();
  if (FMultiSelect)
    for (int i = 0; i < count; ++i)
      if (Selected(i)) FSaveSelected.push_back(i);
}

int TCustomListBox::ItemIndex() {
  // A multiple-selection list has no single current selection, so the item with the focus
  // rectangle stands for it.
  const UINT message = FMultiSelect ? LB_GETCARETINDEX : LB_GETCURSEL;
  const LRESULT index = SendMessageW(Handle(), message, 0, 0);
  return index == LB_ERR ? -1 : static_cast<int>(index);
}

void TCustomListBox::SetItemIndex(int value) {
  if (ItemIndex() == value) return;
  // With multiple selection this moves the focus rectangle and leaves the selected items as they
  // are. In a single-selection list, -1 clears the selection.
  if (FMultiSelect)
    SendMessageW(Handle(), LB_SETCARETINDEX, static_cast<WPARAM>(value), FALSE);
  else
    SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(value), 0);
}

void TCustomListBox::SetMultiSelect(bool value) {
  if (value == FMultiSelect) return;
  FMultiSelect = value;
  RecreateWnd();
}

bool TCustomListBox::Selected(int index) {
  const LRESULT result = SendMessageW(Handle(), LB_GETSEL, static_cast<WPARAM>(index), 0);
  // LB_ERR is itself non-zero, so it must be caught before the test below would read it as
  // selected.
  if (result == LB_ERR) throw EListError(SListIndexError, {index});
  return result != 0;
}

void TCustomListBox::SetSelected(int index, bool value) {
  if (FMultiSelect) {
    // LB_SETSEL takes the state first and the index second; an index of -1 applies the state to
    // all items.
    if (SendMessageW(Handle(), LB_SETSEL, value, index) == LB_ERR) throw EListError(SListIndexError, {index});
  } else if (value) {
    SetItemIndex(index);
  } else if (ItemIndex() == index) {
    // Deselecting an item that is not the current one changes nothing in a single-selection list.
    SetItemIndex(-1);
  }
}

int TCustomListBox::SelCount() {
  // LB_GETSELCOUNT fails on a single-selection list, so the count is derived from the index.
  if (!FMultiSelect) return ItemIndex() >= 0 ? 1 : 0;
  return static_cast<int>(SendMessageW(Handle(), LB_GETSELCOUNT, 0, 0));
}

void TCustomListBox::SetSorted(bool value) {
  if (value == FSorted) return;
  FSorted = value;
  RecreateWnd();
}

void TCustomListBox::SetStyle(TListBoxStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  RecreateWnd();
}

int TCustomListBox::ItemHeight() {
  // A standard list gets its row height from the system, so the window is asked. Without a window,
  // or in the other styles, the stored height counts.
  if (FHandle && FStyle == lbStandard) return static_cast<int>(SendMessageW(FHandle, LB_GETITEMHEIGHT, 0, 0));
  return FItemHeight;
}

void TCustomListBox::SetItemHeight(int value) {
  if (value <= 0 || value == FItemHeight) return;
  FItemHeight = value;
  RecreateWnd();
}

int TCustomListBox::TopIndex() { return static_cast<int>(SendMessageW(Handle(), LB_GETTOPINDEX, 0, 0)); }

void TCustomListBox::SetTopIndex(int value) {
  if (TopIndex() != value) SendMessageW(Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(value), 0);
}

void TCustomListBox::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  RecreateWnd();
}

void TCustomListBox::SetIntegralHeight(bool value) {
  if (value == FIntegralHeight) return;
  FIntegralHeight = value;
  RecreateWnd();
}

void TCustomListBox::SetColumns(int value) {
  if (value == FColumns || value < 0) return;
  FColumns = value;
  RecreateWnd();
}

int TCustomListBox::ItemAtPos(const TPoint& pos, bool existing) {
  const int count = FItems->Count();
  // Items above the top index are scrolled out of view, so the search starts there and stops at
  // the first row beginning below the client area.
  for (int i = TopIndex(); i < count; ++i) {
    const TRect r = ItemRect(i);
    if (r.Top > ClientHeight()) break;
    if (PtInRect(r, pos)) return i;
  }
  return existing ? -1 : count;
}

TRect TCustomListBox::ItemRect(int index) {
  RECT r{};
  const int count = FItems->Count();
  // Index 0 takes this branch even in an empty list, so the branch below does not ask for item -1.
  // An index beyond the count leaves the rectangle all zero.
  if (index == 0 || index < count) {
    SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  } else if (index == count) {
    // Just below the last item.
    SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(index - 1), reinterpret_cast<LPARAM>(&r));
    // A last row from 32 to 48 gives 48 to 64, the place of the next item.
    OffsetRect(&r, 0, r.bottom - r.top);
  }
  return {r.left, r.top, r.right, r.bottom};
}

void TCustomListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  // A handler replaces the default drawing entirely, the background fill included.
  if (OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  FCanvas->FillRect(rect);
  // The system may ask for item -1, to show the focus in an empty list; then just the background
  // is painted.
  if (index >= 0 && index < FItems->Count())
    FCanvas->TextOut(rect.Left + 2, rect.Top, AnsiToWide(FItems->Strings(index)));
}

void TCustomListBox::MeasureItem(int index, int& height) {
  // `height` arrives holding the default, which stands when there is no handler or the handler
  // leaves it alone.
  if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TCustomListBox::CNCommand(TMessage& message) {
  switch (HIWORD(message.WParam)) {
    // The list box does not send this when the selection is changed by message, so SetItemIndex
    // and SetSelected cause neither Changed nor Click.
    case LBN_SELCHANGE:
      Changed();
      Click();
      break;
    case LBN_DBLCLK:
      DblClick();
      break;
    default:
      break;
  }
}

void TCustomListBox::CNDrawItem(TMessage& message) {
  // The lambda calls the virtual DrawItem, so a descendant's override takes part.
  PaintOwnerDrawnItem(
      *FCanvas, *reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam), Font(), Color(),
      [this](int index, const TRect& rect, TOwnerDrawState state) { DrawItem(index, rect, state); });
  message.Result = TRUE;
}

void TCustomListBox::CNMeasureItem(TMessage& message) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
  int height = FItemHeight;
  // A fixed style has one height for all rows, FItemHeight; the variable style asks for each item
  // separately.
  if (FStyle == lbOwnerDrawVariable) MeasureItem(static_cast<int>(item->itemID), height);
  item->itemHeight = static_cast<UINT>(height);
  message.Result = TRUE;
}

}  // namespace tk
