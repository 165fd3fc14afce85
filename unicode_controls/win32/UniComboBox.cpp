// TUniComboBox, its wide items, completion and type-ahead.
#include "unicode_controls/win32/UniComboBox.h"

#include <algorithm>

#include "toolkit/controls/Memo.h"
#include "toolkit/platform/win32/Interop.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "unicode_controls/WideCompare.h"

namespace tk {

namespace {

using platform::win32::WideParam;

// Keeps the items in the combo box window itself: the string list turns its calls into messages to
// that window, SaveWindowState copies the items out, and InitializeWindow puts them back into a
// new window. Typed characters take one of two ways. Those for the edit part pass through
// ComboWndProc to AutoCompleteChar, while the list styles search from KeyPress with a filter that
// grows key by key. Both end in AutoSelectText, which finds an item through FindPrefix, selects
// it, completes the edit text where there is one, and raises Click and Select if something
// changed.
const TUnitRegistration kUniComboBoxUnit({TUnitId::UniControls,
                                          [] { RegisterClass(&TUniComboBox::ClassInfo); },
                                          [] { UnregisterClass(&TUniComboBox::ClassInfo); }});

}  // namespace

// ---- TUniComboBoxStrings

TK_IMPLEMENT_CLASS(TUniComboBoxStrings, TUniStrings)

LRESULT TUniComboBoxStrings::Send(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return SendMessageW(FComboBox->Handle(), msg, wParam, lParam);
}

int TUniComboBoxStrings::GetCount() const { return static_cast<int>(Send(CB_GETCOUNT, 0, 0)); }

WideString TUniComboBoxStrings::Get(int index) const {
  const LRESULT length = Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  // An index out of range gives an empty string here, whereas GetObject reports an error.
  if (length == CB_ERR) return {};
  // The length reported leaves out the closing NUL, which the box writes too, hence the extra
  // character.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  if (Send(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data())) == CB_ERR)
    return {};
  text.resize(std::char_traits<char16_t>::length(text.c_str()));  // the text ends at its first NUL
  return text;
}

TObject* TUniComboBoxStrings::GetObject(int index) const {
  const LRESULT data = Send(CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  // CB_ERR is -1, which may also be a value stored with the item, so the index decides whether
  // this is an error.
  if (data == CB_ERR && (index < 0 || index >= GetCount())) Error(SListIndexError, index);
  return FObjects.In(FComboBox->Handle()).Accept(data);
}

void TUniComboBoxStrings::PutObject(int index, TObject* obj) {
  // The old value has to be read before it is overwritten, as FObjects is told afterwards which
  // value left.
  const LRESULT old = Send(CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  // The box itself refuses an index out of range, which saves asking it for its count per entry.
  if (Send(CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(obj)) == CB_ERR)
    Error(SListIndexError, index);
  FObjects.In(FComboBox->Handle()).Removed(old);
  FObjects.Placed(obj);
}

int TUniComboBoxStrings::Add(const WideString& s) {
  const LRESULT result = Send(CB_ADDSTRING, 0, WideParam(s));
  // Any negative result is a failure: CB_ERR is -1 and CB_ERRSPACE is -2. In a sorted box the
  // result is the place the item was sorted to, not necessarily the end.
  if (result < 0) throw EOutOfResources(SInsertLineError);
  return static_cast<int>(result);
}

void TUniComboBoxStrings::Insert(int index, const WideString& s) {
  if (Send(CB_INSERTSTRING, static_cast<WPARAM>(index), WideParam(s)) < 0)
    throw EOutOfResources(SInsertLineError);
}

void TUniComboBoxStrings::Delete(int index) {
  // The item's data disappears with the item, so it is read first; FObjects hears of it only once
  // the deletion has succeeded.
  const LRESULT data = Send(CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  if (Send(CB_DELETESTRING, static_cast<WPARAM>(index), 0) == CB_ERR) Error(SListIndexError, index);
  FObjects.In(FComboBox->Handle()).Removed(data);
}

void TUniComboBoxStrings::Clear() {
  // Resetting the box also empties its edit part, so the text is kept here and put back
  // afterwards.
  const WideString text = GetWideControlText(FComboBox);
  Send(CB_RESETCONTENT, 0, 0);
  FObjects.Clear();
  SetWideControlText(FComboBox, text);
  FComboBox->Update();
}

int TUniComboBoxStrings::IndexOf(const WideString& s) const {
  // Starting at -1 searches the whole list. The whole string must match, but case is ignored.
  const LRESULT found = Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), WideParam(s));
  return found == CB_ERR ? -1 : static_cast<int>(found);
}

void TUniComboBoxStrings::SetUpdateState(bool updating) {
  Send(WM_SETREDRAW, !updating, 0);
  // Changes made while redrawing was off have not been shown, so the box is repainted once at the
  // end.
  if (!updating) FComboBox->Refresh();
}

// ---- TUniCustomComboBox

TK_IMPLEMENT_CLASS(TUniCustomComboBox, TCustomComboBox)
TK_IMPLEMENT_CLASS(TUniComboBox, TUniCustomComboBox)
TK_PROPERTIES(TUniCustomComboBox, TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
// Items after Style and Sorted, ItemIndex after Items, so that a definition reads them in an order that
// works.
TK_PROPERTIES(TUniComboBox, TK_READONLY_PROPERTY(Items, Items),
              TK_PROPERTY(ItemIndex, ItemIndex, SetItemIndex, TK_DEFAULT(-1)),
              TK_PROPERTY(Text, Text, SetText))
TK_MESSAGES(TUniCustomComboBox, TK_MESSAGE(CM_HINTSHOW, CMHintShow), TK_MESSAGE(CN_COMMAND, CNCommand))

TUniCustomComboBox::TUniCustomComboBox(TComponent* owner)
    : TCustomComboBox(owner), FItems(std::make_unique<TUniComboBoxStrings>(this)) {}

TUniCustomComboBox::~TUniCustomComboBox() = default;

void TUniCustomComboBox::SetItems(TUniStrings* value) { FItems->Assign(value); }

void TUniCustomComboBox::AddWideItem(const WideString& item, TObject* object) {
  FItems->AddObject(item, object);
}

void TUniCustomComboBox::CopySelection(TControl* destination) {
  const int index = ItemIndex();
  if (index < 0) return;
  AddWideListItem(destination, FItems->Strings(index), FItems->Objects(index));
}

bool TUniCustomComboBox::IsListStyle() const {
  // These styles have no edit part to type in. KeyPress searches only for them; the others
  // complete their text through ComboWndProc.
  return Style() == csDropDownList || Style() == csOwnerDrawFixed || Style() == csOwnerDrawVariable;
}

WideString TUniCustomComboBox::WideSelText() {
  if (Style() == csDropDownList) return {};
  const WideString text = GetWideControlText(this);
  // substr throws when the start lies beyond the end, so it is clamped: start 5 in "abc" becomes 3
  // and gives an empty string. A length that is too long is cut by substr itself.
  const int start = std::clamp(SelStart(), 0, static_cast<int>(text.size()));
  return text.substr(static_cast<size_t>(start), static_cast<size_t>(std::max(SelLength(), 0)));
}

void TUniCustomComboBox::CreateWindowHandle(const TCreateParams& params) {
  CreateUnicodeHandle(this, params, L"COMBOBOX");
}

void TUniCustomComboBox::SaveWindowState() {
  // The toolkit's own saving keeps 8-bit items: the wide ones are kept here instead.
  FSavedItemIndex = ItemIndex();
  // With no items FSavedItems stays nil, which InitializeWindow takes as nothing to put back.
  if (FItems->Count() == 0) return;
  FSavedItems = std::make_unique<TUniStringList>();
  FSavedItems->AddStrings(FItems.get());
}

void TUniCustomComboBox::InitializeWindow() {
  TCustomComboBox::InitializeWindow();
  if (!FSavedItems) return;
  // Moving the list out leaves the field nil, so the items are restored once, and the copy is
  // freed on return.
  const std::unique_ptr<TUniStringList> saved = std::move(FSavedItems);
  FItems->Assign(saved.get());
  const int count = FItems->Count();
  if (FSavedItemIndex >= 0 && FSavedItemIndex < count)
    SendMessageW(FHandle, CB_SETCURSEL, static_cast<WPARAM>(FSavedItemIndex), 0);
  // Selecting put the item's text into the edit part: the text it had goes back.
  if (Style() == csDropDown || Style() == csSimple)
    SendMessageW(FHandle, WM_SETTEXT, 0, WideParam(StoredText()));
}

int TUniCustomComboBox::FindPrefix(int start, const WideString& text) {
  // Compared here rather than by CB_FINDSTRING: some systems' lists ignore case only for ASCII letters.
  const int count = FItems->Count();
  if (count == 0) return -1;
  // The search begins after `start` and tries `start` itself last: with 4 items and start 2 the
  // order is 3, 0, 1, 2. A start outside the list, such as -1, begins at item 0.
  const int first = start < 0 || start >= count ? 0 : start + 1;
  for (int n = 0; n < count; ++n) {
    const int i = (first + n) % count;
    const WideString item = FItems->Strings(i);
    // The length test keeps a shorter item from matching. An empty `text` matches the first item
    // tried.
    if (item.size() >= text.size() &&
        WideLocaleCompare(std::u16string_view(item).substr(0, text.size()), text, true) == 0)
      return i;
  }
  return -1;
}

int TUniCustomComboBox::FindUniquePrefix(const WideString& text) {
  const int first = FindPrefix(-1, text);
  // Searching on from the match wraps round to it again only when no other item matches.
  return first >= 0 && FindPrefix(first, text) == first ? first : -1;
}

bool TUniCustomComboBox::AutoSelectText(const WideString& text, bool keepTypedPrefix, bool unique) {
  const int index = unique ? FindUniquePrefix(text) : FindPrefix(-1, text);
  if (index < 0) return false;
  const WideString item = FItems->Strings(index);
  // This must be worked out before the selection and the text are altered below.
  const bool changed = Style() == csDropDown ? GetWideControlText(this) != item : index != ItemIndex();
  // The list closes only when the text is already a whole item, not just the beginning of one.
  if (AutoCloseUp() && FItems->IndexOf(text) >= 0) SetDroppedDown(false);
  SetItemIndex(index);
  if (Style() == csDropDown || Style() == csSimple) {
    // Keeping the prefix preserves the case as typed: "ap" with the item "Apple" becomes "apple".
    // The selection then starts at 2 with length 3, so the next character typed replaces the
    // completed part.
    const WideString completed =
        keepTypedPrefix ? text + item.substr(std::min(text.size(), item.size())) : item;
    SetWideControlText(this, completed);
    SetSelStart(static_cast<int>(text.size()));
    SetSelLength(static_cast<int>(completed.size() - std::min(text.size(), completed.size())));
  }
  // The events come last, so handlers find the new item and text in place.
  if (changed) {
    Click();
    Select();
  }
  return true;
}

void TUniCustomComboBox::AutoCompleteChar(TMessage& message) {
  if (!AutoComplete()) return;
  WideChar ch = WideCharOfCharMessage(message);
  // The guard writes `ch` back into the message on every way out below. A `ch` set to 0 tells
  // ComboWndProc that the character has been used up.
  ScopeGuard rebuild([&] { PrepareCharMessage(message, ch); });
  switch (ch) {
    case VK_BACK:
    case VK_ESCAPE:
      return;
    case VK_TAB:
      if (AutoDropDown() && DroppedDown()) SetDroppedDown(false);
      return;
    default:
      break;
  }
  if (AutoDropDown() && !DroppedDown()) {
    // Dropping the list down selects text in the edit part: what the user had stays.
    const WideString text = GetWideControlText(this);
    const int start = SelStart(), length = SelLength();
    SetDroppedDown(true);
    SetWideControlText(this, text);
    SetSelStart(start);
    SetSelLength(length);
  }
  const WideString text = GetWideControlText(this);
  const int start = std::clamp(SelStart(), 0, static_cast<int>(text.size()));
  // Completion happens only when nothing unselected follows the caret. In "apple" with "ple"
  // selected, 2 + 3 reaches 5 and typing "p" looks for "app"; with the caret at 2 and no
  // selection, the character is simply inserted.
  if (start + SelLength() >= static_cast<int>(text.size()) &&
      AutoSelectText(text.substr(0, static_cast<size_t>(start)) + ch, true, false))
    ch = 0;
}

void TUniCustomComboBox::ComboWndProc(TMessage& message, HWND child, WNDPROC childProc) {
  if (message.Msg == WM_CHAR && child == ListHandle()) {
    // A character the combo box left over and passed on to its list: its key events have run already.
    message.Result = CallWindowProcW(childProc, child, message.Msg, message.WParam, message.LParam);
    return;
  }
  if (message.Msg != WM_CHAR || child != EditHandle()) {
    TCustomComboBox::ComboWndProc(message, child, childProc);
    return;
  }
  if (DoKeyPress(message)) return;
  // Completion works on a copy, because the edit part must receive the original message if no item
  // matched.
  TMessage completion = message;
  AutoCompleteChar(completion);
  if (WideCharOfCharMessage(completion) == 0) return;
  const auto key = static_cast<WideChar>(message.WParam);
  // With the list open, Enter and Escape only close it and do not reach the edit part.
  if ((key == VK_RETURN || key == VK_ESCAPE) && DroppedDown()) {
    SetDroppedDown(false);
    return;
  }
  message.Result = CallWindowProcW(childProc, child, message.Msg, message.WParam, message.LParam);
}

void TUniCustomComboBox::KeyPress(WideChar& key) {
  // The toolkit's own search of the list compares 8-bit items: the wide type-ahead replaces it.
  TWinControl::KeyPress(key);
  if (key == 0 || !AutoComplete() || !IsListStyle()) return;
  switch (key) {
    case VK_BACK:
      // Backspace only shortens the filter; the selection stays until the next character starts a
      // search.
      if (!FTypeAheadFilter.empty()) FTypeAheadFilter.pop_back();
      return;
    case VK_TAB:
      if (AutoDropDown() && DroppedDown()) SetDroppedDown(false);
      return;
    case VK_ESCAPE:
      return;
    default:
      break;
  }
  if (AutoDropDown() && !DroppedDown()) SetDroppedDown(true);
  const DWORD now = GetTickCount();
  // For example, a last key at 0xFFFFFFF0 and one now at 0x10 are 0x20, or 32, milliseconds apart.
  if (now - FLastTypeAheadTime >= TypeAheadPause) FTypeAheadFilter.clear();  // unsigned: wraps correctly
  FLastTypeAheadTime = now;
  // The filter grows only on a match: after "ap", an "x" that fits no item leaves the filter at
  // "ap" and the key unconsumed.
  if (AutoSelectText(FTypeAheadFilter + key, true, false)) {
    FTypeAheadFilter += key;
    key = 0;
  }
}

void TUniCustomComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  // The background is filled even for an index outside the list, such as -1 with nothing selected,
  // so that no old text remains.
  Canvas()->FillRect(rect);
  if (index >= 0 && index < FItems->Count())
    Canvas()->TextOut(rect.Left + 2, rect.Top, FItems->Strings(index));
}

void TUniCustomComboBox::CNCommand(TMessage& message) {
  if (HIWORD(message.WParam) != CBN_SELCHANGE) {
    Inherited(&ClassInfo, message);
    return;
  }
  // The wide text goes into the edit part before the events, so that handlers reading it see the
  // item just chosen.
  const int index = ItemIndex();
  if (index >= 0 && (Style() == csDropDown || Style() == csSimple))
    SetWideControlText(this, FItems->Strings(index));
  Click();
  Select();
  if (AutoCloseUp() && DroppedDown()) SetDroppedDown(false);
}

}  // namespace tk
