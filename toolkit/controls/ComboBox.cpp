// TCustomComboBox over the system's "COMBOBOX" class, its items and its child windows.
#include "toolkit/controls/ComboBox.h"

#include <algorithm>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/MessageGate.h"
#include "toolkit/controls/OwnerDrawnItem.h"
#include "toolkit/controls/WindowOwners.h"
#include "toolkit/platform/win32/Interop.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

// The combo box of each edit and list window a combo box has subclassed.
TWindowOwners& ComboChildren() {
  // Never destroyed: windows may still go while the program's static objects are destroyed.
  static auto& children = *new TWindowOwners;
  return children;
}

using platform::win32::WideParam;

// The time after which typing in a drop-down list starts a new search.
constexpr DWORD kSearchPause = 500;

bool StartsWithIgnoringCase(const WideString& text, const WideString& prefix) {
  if (prefix.size() > text.size()) return false;
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, reinterpret_cast<LPCWSTR>(text.c_str()),
                        static_cast<int>(prefix.size()), reinterpret_cast<LPCWSTR>(prefix.c_str()),
                        static_cast<int>(prefix.size())) == CSTR_EQUAL;
}

}  // namespace

// Answers from the registry SubclassChild fills, so a child counts from its subclassing until
// RestoreChild or its WM_NCDESTROY removes the entry.
bool IsComboChild(HWND wnd) { return ComboChildren().Get(wnd) != nullptr; }

// The one window procedure shared by the edit and the list of each combo box. It finds the owner
// by window handle, picks the child's saved procedure and lets ComboWndProc decide whether that
// procedure sees the message.
LRESULT CALLBACK ComboChildProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* combo = static_cast<TCustomComboBox*>(ComboChildren().Get(wnd));
  if (!combo) return DefWindowProcW(wnd, msg, wParam, lParam);
  const WNDPROC proc = wnd == combo->FEditHandle ? combo->FDefEditProc : combo->FDefListProc;
  // SubclassChild registers the child before it has the old procedure to save, so a message
  // arriving between the two steps finds an owner but no procedure.
  if (!proc) return DefWindowProcW(wnd, msg, wParam, lParam);
  // The list and the edit are the program's windows as much as the combo box.
  const TMessageGate gate(wnd, msg, wParam, lParam);
  // A message the gate turns away reaches neither ComboWndProc nor the child's own procedure.
  if (!gate.Admitted()) return 0;
  TMessage message{msg, wParam, lParam, 0};
  GuardedCall(combo, [&] { combo->ComboWndProc(message, wnd, proc); });
  // A child the combo box did not restore (it went with its window) leaves no entry behind.
  if (msg == WM_NCDESTROY) ComboChildren().Remove(wnd);
  return message.Result;
}

// ---- TComboBoxStrings

namespace {
// Matched by position to the fields of TItemMessages, so the order here must follow that type.
// These messages let the shared string list code work on a combo box.
const TItemMessages kComboBoxMessages = {CB_GETCOUNT,     CB_GETLBTEXT,      CB_GETLBTEXTLEN, CB_GETITEMDATA,
                                         CB_SETITEMDATA,  CB_ADDSTRING,      CB_INSERTSTRING, CB_DELETESTRING,
                                         CB_RESETCONTENT, CB_FINDSTRINGEXACT};
}  // namespace

TK_IMPLEMENT_CLASS(TComboBoxStrings, TWindowStrings)

TComboBoxStrings::TComboBoxStrings(TCustomComboBox* comboBox) : TWindowStrings(comboBox, kComboBoxMessages) {}

// The cast holds because the constructor takes nothing but a TCustomComboBox as the control.
TCustomComboBox* TComboBoxStrings::ComboBox() const { return static_cast<TCustomComboBox*>(Control()); }

void TComboBoxStrings::Clear() {
  TCustomComboBox* combo = ComboBox();
  // Resetting a combo box's content also empties its edit part, so the text is read before the
  // list is cleared and put back afterwards.
  const WideString text = combo->Text();
  TWindowStrings::Clear();
  combo->SetText(text);
  combo->Update();
}

// ---- TCustomComboBox

TK_IMPLEMENT_CLASS(TCustomComboBox, TWinControl)
TK_IMPLEMENT_CLASS(TComboBox, TCustomComboBox)
TK_PROPERTIES(TCustomComboBox, TK_PROPERTY(AutoCloseUp, AutoCloseUp, SetAutoCloseUp, TK_DEFAULT(false)),
              TK_PROPERTY(AutoComplete, AutoComplete, SetAutoComplete, TK_DEFAULT(true)),
              TK_PROPERTY(AutoDropDown, AutoDropDown, SetAutoDropDown, TK_DEFAULT(false)),
              TK_PROPERTY(CharCase, CharCase, SetCharCase, TK_DEFAULT(ecNormal)),
              TK_PROPERTY(DropDownCount, DropDownCount, SetDropDownCount, TK_DEFAULT(8)),
              TK_PROPERTY(ItemHeight, ItemHeight, SetItemHeight),
              TK_PROPERTY(MaxLength, MaxLength, SetMaxLength, TK_DEFAULT(0)),
              TK_PROPERTY(Sorted, Sorted, SetSorted, TK_DEFAULT(false)),
              TK_PROPERTY(Style, Style, SetStyle, TK_DEFAULT(csDropDown)),
              TK_PROPERTY(OnChange, OnChange, OnChange), TK_PROPERTY(OnCloseUp, OnCloseUp, OnCloseUp),
              TK_PROPERTY(OnDrawItem, OnDrawItem, OnDrawItem),
              TK_PROPERTY(OnDropDown, OnDropDown, OnDropDown),
              TK_PROPERTY(OnMeasureItem, OnMeasureItem, OnMeasureItem),
              TK_PROPERTY(OnSelect, OnSelect, OnSelect))
// Items come after Style and Sorted, and ItemIndex after Items, so that a definition reads them in an
// order that works.
TK_PROPERTIES(TComboBox, TK_READONLY_PROPERTY(Items, Items),
              TK_PROPERTY(ItemIndex, ItemIndex, SetItemIndex, TK_DEFAULT(-1)),
              TK_PROPERTY(Text, Text, SetText))
TK_MESSAGES(TCustomComboBox, TK_MESSAGE(CN_COMMAND, CNCommand), TK_MESSAGE(CN_DRAWITEM, CNDrawItem),
            TK_MESSAGE(CN_MEASUREITEM, CNMeasureItem), TK_MESSAGE(WM_WINDOWPOSCHANGING, WMWindowPosChanging),
            TK_MESSAGE(WM_WINDOWPOSCHANGED, WMWindowPosChanged))

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
  // Assigning the set replaces whatever style flags the base constructor left, so a flag wanted
  // from there has to be listed here.
  FControlStyle = {csCaptureMouse, csDoubleClicks, csFixedHeight};
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

// The window goes in ~TWinControl, which no longer reaches this class's DestroyWindowHandle: the children
// are handed back to their own procedures here, or a message to the list (a window of its own under some
// systems) would find the freed combo box.
TCustomComboBox::~TCustomComboBox() { RestoreChildren(); }

// The list is made here and not in the constructor, because a virtual call from the constructor
// would reach this class's CreateItems and not a descendant's. The combo box owns the result.
TStrings* TCustomComboBox::Items() {
  if (!FItems) FItems.reset(CreateItems());
  return FItems.get();
}

void TCustomComboBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"COMBOBOX");
  // Indexed by FStyle, so the entries must keep the order of TComboBoxStyle. Both owner-drawn
  // styles are drop-down lists without an edit part.
  static constexpr DWORD kStyles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST,
                                      CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                      CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
  // CBS_HASSTRINGS makes the window store the item strings even when the program draws them; the
  // item list, the typing search and the default DrawItem read them back from there.
  params.Style |= kStyles[FStyle] | WS_VSCROLL | CBS_HASSTRINGS | CBS_AUTOHSCROLL;
  if (FSorted) params.Style |= CBS_SORT;
  if (FCharCase == ecUpperCase) params.Style |= CBS_UPPERCASE;
  if (FCharCase == ecLowerCase) params.Style |= CBS_LOWERCASE;
  // The height given to the window is the height of the open list.
  if (FStyle != csSimple) params.Height = FHeight + FDropDownCount * std::max(FItemHeight, 16);
}

// The edit and list windows exist once the system has made the combo box, so they are looked up
// after the inherited call. If the lookup fails, both handles stay null and the children keep
// their own procedures.
void TCustomComboBox::CreateWnd() {
  TWinControl::CreateWnd();
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  if (GetComboBoxInfo(FHandle, &info)) {
    // For a drop-down list the system can report the combo box itself as the item window.
    // Subclassing that as an edit would send the control's own messages through ComboChildProc.
    if (info.hwndItem && info.hwndItem != FHandle) {
      FEditHandle = info.hwndItem;
      SubclassChild(FEditHandle, FDefEditProc);
    }
    if (info.hwndList) {
      FListHandle = info.hwndList;
      SubclassChild(FListHandle, FDefListProc);
    }
  }
}

void TCustomComboBox::SubclassChild(HWND child, WNDPROC& saved) {
  // The owner is entered first: once the procedure is replaced, ComboChildProc may be called at
  // once and looks the window up.
  ComboChildren().Set(child, this);
  saved = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboChildProc)));
}

// Undoes SubclassChild and may be called repeatedly: a null child returns at once. A window that
// is already gone has no procedure to restore, but its entry is still removed, since the system
// may give the same handle to another window later.
void TCustomComboBox::RestoreChild(HWND child, WNDPROC& saved) {
  if (!child) return;
  if (saved && IsWindow(child)) SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
  ComboChildren().Remove(child);
  saved = nullptr;
}

void TCustomComboBox::RestoreChildren() {
  RestoreChild(FEditHandle, FDefEditProc);
  RestoreChild(FListHandle, FDefListProc);
  // Cleared handles make a second call, such as the destructor's after DestroyWindowHandle, do
  // nothing.
  FEditHandle = FListHandle = nullptr;
}

void TCustomComboBox::DestroyWindowHandle() {
  // Must come before the inherited call, while the children still exist and can get their
  // procedures back.
  RestoreChildren();
  TWinControl::DestroyWindowHandle();
}

// Fills a new window from the fields and from what SaveWindowState kept. The order matters: limits
// and item height first, then the items, then the index that refers to them, and the text last.
void TCustomComboBox::InitializeWindow() {
  if (FMaxLength > 0) SendMessageW(FHandle, CB_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
  if (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable)
    SendMessageW(FHandle, CB_SETITEMHEIGHT, 0, FItemHeight);
  const WideString text = StoredText();
  if (FSaveItems) {
    // Moving the list out leaves FSaveItems empty, so the next window does not add the same items
    // again, and the copy is freed at the end of this block.
    std::unique_ptr<TStringList> saved = std::move(FSaveItems);
    for (int i = 0; i < saved->Count(); ++i) Items()->AddObject(saved->Strings(i), saved->Objects(i));
    SendMessageW(FHandle, CB_SETCURSEL, static_cast<WPARAM>(FSaveIndex), 0);
  }
  // Setting the selection above replaces the edit text with the chosen item, so the text is
  // written after it. Text that matches no item survives this way. The drop-down list styles have
  // no free text to restore.
  if (FStyle == csDropDown || FStyle == csSimple) SendMessageW(FHandle, WM_SETTEXT, 0, WideParam(text));
}

// Copies the strings, their objects and the index out of the window, since the item list reads
// from the window and would lose them with it. InitializeWindow puts them back.
void TCustomComboBox::SaveWindowState() {
  const int count = Items()->Count();
  FSaveIndex = ItemIndex();
  if (count == 0) return;
  FSaveItems = std::make_unique<TStringList>();
  for (int i = 0; i < count; ++i) FSaveItems->AddObject(Items()->Strings(i), Items()->Objects(i));
}

int TCustomComboBox::ItemIndex() {
  const LRESULT index = SendMessageW(Handle(), CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so setting the index from code raises neither Click nor
// Select; callers that want them, such as KeyPress, call them. A value of -1 clears the selection.
void TCustomComboBox::SetItemIndex(int value) {
  if (ItemIndex() == value) return;
  SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(value), 0);
}

void TCustomComboBox::Clear() {
  // The text goes first because clearing the items deliberately puts the current text back; in the
  // other order the old text would be restored and then removed.
  SetText(WideString());
  Items()->Clear();
}

void TCustomComboBox::SetStyle(TComboBoxStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  // The system fixes the kind of combo box when the window is created, so a new style needs a new
  // window. SaveWindowState and InitializeWindow carry the contents across.
  RecreateWnd();
}

bool TCustomComboBox::DroppedDown() { return SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; }

void TCustomComboBox::SetDroppedDown(bool value) {
  SendMessageW(Handle(), CB_SHOWDROPDOWN, value, 0);
  // The list covers the edit part only as far as it was drawn; the rest shows again.
  if (!value) InvalidateRect(FHandle, nullptr, TRUE);
}

// For the styles the system draws, the window knows the real height, which depends on its font.
// The owner-drawn styles, and a control without a window, use the stored value.
int TCustomComboBox::ItemHeight() {
  if (FHandle && (FStyle == csDropDown || FStyle == csSimple || FStyle == csDropDownList))
    return static_cast<int>(SendMessageW(FHandle, CB_GETITEMHEIGHT, 0, 0));
  return FItemHeight;
}

void TCustomComboBox::SetItemHeight(int value) {
  // Zero and negative heights are ignored, which keeps the heights computed in CreateParams and
  // AdjustDropDown meaningful.
  if (value <= 0 || value == FItemHeight) return;
  FItemHeight = value;
  RecreateWnd();
}

void TCustomComboBox::SetMaxLength(int value) {
  if (value == FMaxLength) return;
  // Negative values become 0, which stands for no limit: CB_LIMITTEXT with 0 sets the system's
  // largest length, and InitializeWindow sends nothing for it.
  FMaxLength = std::max(value, 0);
  if (FHandle) SendMessageW(FHandle, CB_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
}

void TCustomComboBox::SetSorted(bool value) {
  if (value == FSorted) return;
  FSorted = value;
  // CBS_SORT is read at creation, and the items are added again to the new window, which then
  // places them in its own order.
  RecreateWnd();
}

void TCustomComboBox::SetCharCase(TEditCharCase value) {
  if (value == FCharCase) return;
  FCharCase = value;
  RecreateWnd();
}

int TCustomComboBox::SelStart() {
  DWORD start = 0;
  SendMessageW(Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), 0);
  return static_cast<int>(start);
}

void TCustomComboBox::SetSelStart(int value) {
  // Equal start and end give an empty selection, so this moves the caret and drops what was
  // selected. Both positions travel as 16-bit halves of one parameter.
  SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(value, value));
}

int TCustomComboBox::SelLength() {
  DWORD start = 0, end = 0;
  SendMessageW(Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(end - start);
}

void TCustomComboBox::SetSelLength(int value) {
  // The start is kept and the end moves: with a start of 2, a length of 3 selects positions 2 up
  // to 5.
  const int start = SelStart();
  SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(start, start + value));
}

WideString TCustomComboBox::SelText() {
  const int start = SelStart(), length = SelLength();
  const WideString text = Text();
  // The selection and the text are read by separate messages, so the start is checked against the
  // text; substr would throw for a start beyond its end. A length running past the end is cut by
  // substr.
  if (start < 0 || static_cast<size_t>(start) > text.size()) return {};
  return text.substr(static_cast<size_t>(start), static_cast<size_t>(std::max(length, 0)));
}

void TCustomComboBox::SetSelText(const WideString& value) {
  if (FStyle == csDropDownList || FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable) return;
  // FEditHandle is filled in CreateWnd, so the window has to exist before it is tested.
  HandleNeeded();
  if (FEditHandle) SendMessageW(FEditHandle, EM_REPLACESEL, 0, WideParam(value));
}

// The high word 0xFFFF is read as -1, which means up to the end of the text.
void TCustomComboBox::SelectAll() { SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF)); }

bool TCustomComboBox::Focused() {
  HWND focus = GetFocus();
  // The keyboard focus normally sits in a child window, so the combo box counts as focused when
  // its edit or list has it.
  return focus && (focus == FHandle || focus == FEditHandle || focus == FListHandle);
}

// ---- child windows

void TCustomComboBox::ComboWndProc(TMessage& message, HWND child, WNDPROC childProc) {
  // A case that returns keeps the message from the child's own procedure and leaves the result at
  // 0; one that breaks passes it on below.
  switch (message.Msg) {
    case WM_SETFOCUS: {
      TCustomForm* form = GetParentForm();
      // The form may refuse the focus change, and then the child does not get to act on having the
      // focus.
      if (form && !form->SetFocusedControl(this)) return;
      break;
    }
    case WM_KILLFOCUS:
      // While the control is in the middle of a focus change, the loss is not reported to the
      // child.
      if (FControlState.Contains(csFocusing)) return;
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (DoKeyDown(message)) return;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (DoKeyUp(message)) return;
      break;
    case WM_CHAR: {
      if (DoKeyPress(message)) return;
      const WideChar key = static_cast<WideChar>(message.WParam);
      // Return and Escape close an open list and are used up by that; with the list closed they go
      // on to the child.
      if ((key == VK_RETURN || key == VK_ESCAPE) && DroppedDown()) {
        SetDroppedDown(false);
        return;
      }
      // Completion comes after DoKeyPress, so a key the event handlers have used up does not
      // complete anything. The list window's characters are excluded.
      if (child == FEditHandle && DoAutoComplete(key)) return;
      break;
    }
    case WM_MOUSEMOVE:
      if (Application) {
        // The hint and the control under the mouse follow the combo box, in its own coordinates.
        POINT p{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
        MapWindowPoints(child, FHandle, &p, 1);
        TMessage moved{message.Msg, message.WParam, PointToLParam({p.x, p.y}), 0};
        Application->HintMouseMessage(this, moved);
        Application->SetMouseControl(this);
      }
      break;
    default:
      break;
  }
  // Uses the fields of the message and not the original parameters, so changes made by the key
  // handlers reach the child. The double-click event follows once the child has handled the click.
  message.Result = CallWindowProcW(childProc, child, message.Msg, message.WParam, message.LParam);
  if (message.Msg == WM_LBUTTONDBLCLK && FControlStyle.Contains(csDoubleClicks)) DblClick();
}

// Runs the inherited key event first, then the item search for the styles without an edit part.
// The other styles complete in DoAutoComplete, which ComboWndProc calls later.
void TCustomComboBox::KeyPress(WideChar& key) {
  TWinControl::KeyPress(key);
  if (key == 0 || !FAutoComplete) return;
  // The drop-down list has no edit part: typed characters search its items.
  if (FStyle == csDropDownList || FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable) {
    if (key < 32) return;
    const DWORD now = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps. After a key at 1000, one at 1400
    // extends the search and one at 1501 starts anew.
    if (now - FLastTime > kSearchPause) FFilter.clear();
    FLastTime = now;
    FFilter += key;
    // Searches from the top for the whole filter, so typing "b" and then "e" looks for "be". The
    // first match ends the search, and if it is already chosen no events are raised.
    for (int i = 0; i < Items()->Count(); ++i) {
      if (!StartsWithIgnoringCase(AnsiToWide(Items()->Strings(i)), FFilter)) continue;
      if (i != ItemIndex()) {
        SetItemIndex(i);
        Click();
        Select();
      }
      break;
    }
    // A zero key marks the character as used, even when no item matched, so the list's own search
    // does not act on it too.
    key = 0;
  }
}

// Works out what the text would be with the key added and looks for the first item starting with
// it. Returning true swallows the character, so the edit does not insert it again; false lets the
// edit handle it.
bool TCustomComboBox::DoAutoComplete(WideChar key) {
  // Control characters such as Backspace are left to the edit; completing after them would bring
  // back what was just deleted.
  if (key < 32) return false;
  if (FAutoDropDown && !DroppedDown()) SetDroppedDown(true);
  if (!FAutoComplete) return false;
  const WideString text = Text();
  const int start = std::clamp(SelStart(), 0, static_cast<int>(text.size()));
  // Text from the selection start onward is dropped, which removes the tail of an earlier
  // completion. With "Apple" shown and "pple" selected, typing "p" gives "Ap", which matches again
  // and selects positions 2 to 5.
  const WideString typed = text.substr(0, static_cast<size_t>(start)) + key;
  for (int i = 0; i < Items()->Count(); ++i) {
    const WideString item = AnsiToWide(Items()->Strings(i));
    if (!StartsWithIgnoringCase(item, typed)) continue;
    // The item replaces the text; the part not typed yet is selected, so typing on replaces it.
    SetItemIndex(i);
    SetText(item);
    SendMessageW(FHandle, CB_SETEDITSEL, 0, MAKELPARAM(typed.size(), item.size()));
    Change();
    return true;
  }
  return false;
}

// ---- notifications

void TCustomComboBox::Change() {
  Changed();
  if (OnChange) OnChange(this);
}

// OnSelect takes the place of the change notification: Change runs when no OnSelect handler is
// set.
void TCustomComboBox::Select() {
  if (OnSelect)
    OnSelect(this);
  else
    Change();
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::AdjustDropDown() {
  // An empty list still gets room for one row, and a long one stops at DropDownCount. With 20
  // items of height 16, a count of 8 and a control height of 21, the window is made 16 * 8 + 21 +
  // 2 = 151 high.
  const int count = std::clamp(Items()->Count(), 1, std::max(FDropDownCount, 1));
  // SetWindowPos sends its position messages before it returns, so the flag covers exactly this
  // resize, and the guard clears it on every way out.
  FDroppingDown = true;
  ScopeGuard reset([&] { FDroppingDown = false; });
  SetWindowPos(FHandle, nullptr, 0, 0, FWidth, ItemHeight() * count + FHeight + 2,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void TCustomComboBox::WMWindowPosChanging(TMessage& message) {
  // The temporary height for the dropped list is no new size for the control, so it goes to the
  // system's default handling, past the inherited handler.
  if (FDroppingDown) {
    message.Result = DefWindowProcW(FHandle, message.Msg, message.WParam, message.LParam);
    return;
  }
  Inherited(&ClassInfo, message);
}

void TCustomComboBox::WMWindowPosChanged(TMessage& message) {
  // Partner of the test in WMWindowPosChanging. The combo box's own window procedure still has to
  // learn the new size to lay out its list.
  if (FDroppingDown) {
    message.Result = CallWindowProcW(DefWndProc(), FHandle, message.Msg, message.WParam, message.LParam);
    return;
  }
  Inherited(&ClassInfo, message);
}

void TCustomComboBox::CNCommand(TMessage& message) {
  switch (HIWORD(message.WParam)) {
    case CBN_DBLCLK:
      DblClick();
      break;
    case CBN_EDITCHANGE:
      Change();
      break;
    case CBN_DROPDOWN:
      // The event comes first because a handler may fill the list at this point, and
      // AdjustDropDown counts the items.
      DropDown();
      AdjustDropDown();
      break;
    case CBN_SELCHANGE: {
      const int index = ItemIndex();
      // When this notification arrives the edit part still shows the old text, so the chosen item
      // is written first and handlers of Click and Select read the new text.
      if (index >= 0 && (FStyle == csDropDown || FStyle == csSimple))
        SetText(AnsiToWide(Items()->Strings(index)));
      Click();
      Select();
      if (FAutoCloseUp && DroppedDown()) SetDroppedDown(false);
      break;
    }
    case CBN_CLOSEUP:
      CloseUp();
      break;
    default:
      break;
  }
}

void TCustomComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  FCanvas->FillRect(rect);
  // The index can be -1 when nothing is chosen; the background is painted then, without text.
  if (index >= 0 && index < Items()->Count())
    FCanvas->TextOut(rect.Left + 2, rect.Top, AnsiToWide(Items()->Strings(index)));
}

void TCustomComboBox::MeasureItem(int index, int& height) {
  if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TCustomComboBox::CNDrawItem(TMessage& message) {
  // The lambda goes through the virtual DrawItem, so descendants and OnDrawItem are both served.
  PaintOwnerDrawnItem(
      *FCanvas, *reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam), Font(), Color(),
      [this](int index, const TRect& rect, TOwnerDrawState state) { DrawItem(index, rect, state); });
  message.Result = TRUE;
}

void TCustomComboBox::CNMeasureItem(TMessage& message) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
  int height = FItemHeight;
  // MeasureItem gets the stored height as its starting value, so an item without a handler keeps
  // it. The fixed style gives every item that height without asking.
  if (FStyle == csOwnerDrawVariable) MeasureItem(static_cast<int>(item->itemID), height);
  item->itemHeight = static_cast<UINT>(height);
  message.Result = TRUE;
}

}  // namespace tk
