// The Unicode memo and its lines, label, push button, check box, radio button and group box.
#include "unicode_controls/win32/UniStdCtrls.h"

#include <algorithm>
#include <limits>

#include "toolkit/platform/win32/Interop.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "unicode_controls/UniSystem.h"

namespace tk {

namespace {

// Gives the Unicode controls their windows and presents a memo's text as a list of lines.
// TUniMemoStrings keeps no text of its own: it reads and edits through the memo, so line numbers
// shift as lines come and go. Line edits share one path: EM_LINEINDEX turns a line number into a
// character position, EM_SETSEL selects a range there and EM_REPLACESEL writes over it, which also
// moves the user's selection. Whole texts go through GetWideControlText and SetWideControlText
// instead. The other controls add little more than their property and message tables and, the
// label aside, a CreateUnicodeHandle call.
constexpr WideChar kLineBreak[] = u"\r\n";
// EM_GETLINE takes the buffer size in the buffer's first word: longer lines cannot be read.
constexpr LRESULT kMaxLineLength = std::numeric_limits<WORD>::max();

using platform::win32::WideParam;

const TUnitRegistration kUniStdCtrlsUnit(
    {TUnitId::UniControls,
     [] {
       // Only the classes meant for use are listed, not their TUniCustom bases. The second list
       // must name the same classes, or one added here would stay registered.
       for (TClass c : {&TUniMemo::ClassInfo, &TUniLabel::ClassInfo, &TUniButton::ClassInfo,
                        &TUniCheckBox::ClassInfo, &TUniRadioButton::ClassInfo, &TUniGroupBox::ClassInfo})
         RegisterClass(c);
     },
     [] {
       for (TClass c : {&TUniMemo::ClassInfo, &TUniLabel::ClassInfo, &TUniButton::ClassInfo,
                        &TUniCheckBox::ClassInfo, &TUniRadioButton::ClassInfo, &TUniGroupBox::ClassInfo})
         UnregisterClass(c);
     }});

}  // namespace

// ---- TUniMemoStrings

TK_IMPLEMENT_CLASS(TUniMemoStrings, TUniStrings)

HWND TUniMemoStrings::Window() const { return FMemo->Handle(); }

int TUniMemoStrings::GetCount() const {
  HWND wnd = Window();
  // An edit window reports at least one line, even when empty. So an empty memo goes from 1 to 0,
  // and "a\r\n" from 2 to 1; "a\r\n\r\n" goes from 3 to 2, as just one empty line is dropped.
  LRESULT count = SendMessageW(wnd, EM_GETLINECOUNT, 0, 0);
  // The empty line after a final line break is no line of the list.
  if (count > 0 && SendMessageW(wnd, EM_LINELENGTH, SendMessageW(wnd, EM_LINEINDEX, count - 1, 0), 0) == 0)
    --count;
  return static_cast<int>(count);
}

WideString TUniMemoStrings::Get(int index) const {
  HWND wnd = Window();
  // A negative index must not reach EM_LINEINDEX, which takes -1 as the line holding the caret. A
  // line past the end also gives -1, and both then read as an empty text.
  const LRESULT start = index < 0 ? -1 : SendMessageW(wnd, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
  // EM_LINELENGTH wants a character position inside the line, not the line's number, hence the
  // start found above. The length leaves out the line break.
  const LRESULT length = start < 0 ? 0 : SendMessageW(wnd, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
  if (length > kMaxLineLength) throw EOutOfResources(SLineTooLong);
  if (length <= 0) return {};
  std::u16string buffer(static_cast<size_t>(length), u'\0');
  // The size goes in as the message is sent and is overwritten by the text. At least one unit is
  // there to hold it, since a length of 0 has returned already.
  buffer[0] = static_cast<char16_t>(length);
  const LRESULT copied =
      SendMessageW(wnd, EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  // EM_GETLINE writes no closing NUL, so its result alone says how much of the buffer is text.
  buffer.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
  return buffer;
}

void TUniMemoStrings::Put(int index, const WideString& s) {
  HWND wnd = Window();
  const LRESULT start = index < 0 ? -1 : SendMessageW(wnd, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
  // A line that does not exist is passed over silently here, while Delete reports it as an error.
  if (start < 0) return;
  const LRESULT length = SendMessageW(wnd, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
  // The range stops before the line break, so the break survives and the following lines keep
  // their numbers, unless the new text brings breaks itself.
  SendMessageW(wnd, EM_SETSEL, static_cast<WPARAM>(start), start + length);
  SendMessageW(wnd, EM_REPLACESEL, 0, WideParam(s));
}

void TUniMemoStrings::Insert(int index, const WideString& s) {
  if (index < 0) return;
  HWND wnd = Window();
  // This finds the line now at the index, which the new one pushes down. With "a\r\nb", index 1
  // gives position 3 and index 2 gives -1, the append case.
  LRESULT start = SendMessageW(wnd, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
  WideString line;
  if (start >= 0) {
    line = s + kLineBreak;
  } else {
    // After the last line: a line break goes first.
    start = SendMessageW(wnd, EM_LINEINDEX, static_cast<WPARAM>(index - 1), 0);
    if (start < 0) return;
    const LRESULT length = SendMessageW(wnd, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    if (length == 0) return;
    start += length;
    line = kLineBreak + s;
  }
  // An empty selection makes EM_REPLACESEL insert without removing anything.
  SendMessageW(wnd, EM_SETSEL, static_cast<WPARAM>(start), start);
  SendMessageW(wnd, EM_REPLACESEL, 0, WideParam(line));
}

void TUniMemoStrings::Delete(int index) {
  HWND wnd = Window();
  const LRESULT start = index < 0 ? -1 : SendMessageW(wnd, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
  if (start < 0) Error(SListIndexError, index);
  // Reaching to the start of the next line takes the line's own break along with it.
  LRESULT end = SendMessageW(wnd, EM_LINEINDEX, static_cast<WPARAM>(index + 1), 0);
  if (end < 0) end = start + SendMessageW(wnd, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
  SendMessageW(wnd, EM_SETSEL, static_cast<WPARAM>(start), end);
  SendMessageW(wnd, EM_REPLACESEL, 0, WideParam(WideString()));
}

void TUniMemoStrings::Clear() { FMemo->Clear(); }

WideString TUniMemoStrings::GetTextStr() const { return GetWideControlText(FMemo); }

void TUniMemoStrings::SetTextStr(const WideString& text) {
  // The breaks are converted before comparing, so a text that differs from the memo's only in its
  // style of line breaks can still count as equal.
  const WideString converted = ConvertLineBreaks(text, FLineBreakStyle);
  if (converted == GetWideControlText(FMemo)) return;
  FMemo->HandleNeeded();
  SetWideControlText(FMemo, converted);
}

void TUniMemoStrings::SetUpdateState(bool updating) {
  // Window() would create the window just to switch its drawing off, so the state is left alone
  // until there is one.
  if (!FMemo->HandleAllocated()) return;
  SendMessageW(FMemo->Handle(), WM_SETREDRAW, !updating, 0);
  // WM_SETREDRAW only allows drawing again; what changed in the meantime shows after a repaint.
  if (!updating) FMemo->Refresh();
}

// ---- TUniCustomMemo

TK_IMPLEMENT_CLASS(TUniCustomMemo, TCustomMemo)
TK_IMPLEMENT_CLASS(TUniMemo, TUniCustomMemo)
TK_PROPERTIES(TUniCustomMemo, TK_READONLY_PROPERTY(Lines, Lines),
              TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
TK_MESSAGES(TUniCustomMemo, TK_MESSAGE(CM_HINTSHOW, CMHintShow))

TUniCustomMemo::TUniCustomMemo(TComponent* owner)
    : TCustomMemo(owner), FLines(std::make_unique<TUniMemoStrings>(this)) {}

TUniCustomMemo::~TUniCustomMemo() = default;

// The list object stays the same, so a pointer taken from Lines() remains good after an
// assignment.
void TUniCustomMemo::SetLines(TUniStrings* value) { FLines->Assign(value); }

void TUniCustomMemo::CreateWindowHandle(const TCreateParams& params) {
  CreateUnicodeHandle(this, params, L"EDIT");
}

// The window counts UTF-16 units on every system this toolkit runs on: the toolkit's values are wide.
int TUniCustomMemo::GetWideSelStart() { return SelStart(); }
void TUniCustomMemo::SetWideSelStart(int value) { SetSelStart(value); }
int TUniCustomMemo::GetWideSelLength() { return SelLength(); }
void TUniCustomMemo::SetWideSelLength(int value) { SetSelLength(value); }

WideString TUniCustomMemo::WideSelText() {
  const WideString text = GetWideControlText(this);
  // substr throws when the start lies past the end, hence the clamp; a length that runs over is
  // cut by substr itself. With 5 units, start 3 and length 10 give the last 2. A negative length
  // would turn into a huge size_t, so it becomes 0.
  const int start = std::clamp(GetWideSelStart(), 0, static_cast<int>(text.size()));
  return text.substr(static_cast<size_t>(start), static_cast<size_t>(std::max(GetWideSelLength(), 0)));
}

// ---- label

TK_IMPLEMENT_CLASS(TUniCustomLabel, TCustomLabel)
TK_IMPLEMENT_CLASS(TUniLabel, TUniCustomLabel)
TK_PROPERTIES(TUniCustomLabel, TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
TK_MESSAGES(TUniCustomLabel, TK_MESSAGE(CM_HINTSHOW, CMHintShow))

// ---- buttons

TK_IMPLEMENT_CLASS(TUniButton, TButton)
TK_PROPERTIES(TUniButton, TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
TK_MESSAGES(TUniButton, TK_MESSAGE(CM_HINTSHOW, CMHintShow))

void TUniButton::CreateWindowHandle(const TCreateParams& params) {
  // The push button, check box and radio button all use the system's BUTTON class; the window
  // style, not the class name, tells them apart.
  CreateUnicodeHandle(this, params, L"BUTTON");
}

TK_IMPLEMENT_CLASS(TUniCustomCheckBox, TCustomCheckBox)
TK_IMPLEMENT_CLASS(TUniCheckBox, TUniCustomCheckBox)
TK_PROPERTIES(TUniCustomCheckBox, TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
TK_MESSAGES(TUniCustomCheckBox, TK_MESSAGE(CM_HINTSHOW, CMHintShow))

void TUniCustomCheckBox::CreateWindowHandle(const TCreateParams& params) {
  CreateUnicodeHandle(this, params, L"BUTTON");
}

TK_IMPLEMENT_CLASS(TUniRadioButton, TRadioButton)
TK_PROPERTIES(TUniRadioButton, TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
TK_MESSAGES(TUniRadioButton, TK_MESSAGE(CM_HINTSHOW, CMHintShow))

void TUniRadioButton::CreateWindowHandle(const TCreateParams& params) {
  CreateUnicodeHandle(this, params, L"BUTTON");
}

// ---- group box

TK_IMPLEMENT_CLASS(TUniCustomGroupBox, TCustomGroupBox)
TK_IMPLEMENT_CLASS(TUniGroupBox, TUniCustomGroupBox)
TK_PROPERTIES(TUniCustomGroupBox, TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
TK_MESSAGES(TUniCustomGroupBox, TK_MESSAGE(CM_HINTSHOW, CMHintShow))

void TUniCustomGroupBox::CreateWindowHandle(const TCreateParams& params) {
  CreateUnicodeHandle(this, params, nullptr);
}

}  // namespace tk
