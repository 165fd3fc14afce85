// TCustomMemo and its lines.
#include "toolkit/controls/Memo.h"

#include <limits>

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

const char* const SLineTooLong = "Line too long";
const char* const SInsertLineError = "Unable to insert a line";

namespace {
constexpr WideChar kLineBreak[] = u"\r\n";
// EM_GETLINE takes the buffer size in the buffer's first word: longer lines cannot be read.
constexpr LRESULT kMaxLineLength = std::numeric_limits<WORD>::max();
}  // namespace

// ---- TMemoStrings

TK_IMPLEMENT_CLASS(TMemoStrings, TStrings)

HWND TMemoStrings::Window() const { return FMemo->Handle(); }

int TMemoStrings::GetCount() const {
  HWND wnd = Window();
  // The control counts lines as displayed, so a wrapped paragraph counts once per row. Empty text
  // still reports 1, which the check below turns into 0; "a", CR LF reports 2 and gives 1.
  LRESULT count = SendMessageW(wnd, EM_GETLINECOUNT, 0, 0);
  // The empty line after a final line break is no line of the list.
  if (count > 0 && SendMessageW(wnd, EM_LINELENGTH, SendMessageW(wnd, EM_LINEINDEX, count - 1, 0), 0) == 0)
    --count;
  return static_cast<int>(count);
}

AnsiString TMemoStrings::Get(int index) const {
  HWND wnd = Window();
  const LRESULT start = SendMessageW(wnd, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
  // The negative test is needed on its own: EM_LINEINDEX takes -1 to mean the caret's line and
  // would return a valid position.
  if (index < 0 || start < 0) Error(SListIndexError, index);
  // EM_LINELENGTH expects a character position and not a line number, hence the start found above.
  const LRESULT length = SendMessageW(wnd, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
  if (length > kMaxLineLength) throw EOutOfResources(SLineTooLong);
  if (length <= 0) return {};
  std::u16string buffer(static_cast<size_t>(std::max<LRESULT>(length, 1)), u'\0');
  // EM_GETLINE reads the buffer's capacity in characters from here, then overwrites it with text.
  // It adds no terminating null, so the copied count sets the final size.
  buffer[0] = static_cast<char16_t>(length);
  const LRESULT copied =
      SendMessageW(wnd, EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  buffer.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
  return WideToAnsi(buffer);
}

void TMemoStrings::Put(int index, const AnsiString& s) {
  HWND wnd = Window();
  const LRESULT start = SendMessageW(wnd, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
  if (index < 0 || start < 0) Error(SListIndexError, index);
  const LRESULT length = SendMessageW(wnd, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
  // Selects the text without its line break, so the lines after it keep their places: start 5 and
  // length 3 select 5 to 8.
  SendMessageW(wnd, EM_SETSEL, static_cast<WPARAM>(start), start + length);
  const WideString text = AnsiToWide(s);
  SendMessageW(wnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TMemoStrings::Insert(int index, const AnsiString& s) {
  // A negative index is ignored here, whereas Get, Put and Delete raise for it.
  if (index < 0) return;
  HWND wnd = Window();
  LRESULT start = SendMessageW(wnd, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
  WideString line;
  if (start >= 0) {
    // The new text takes over the position of the existing line and its break pushes that line
    // down.
    line = AnsiToWide(s) + kLineBreak;
  } else {
    // After the last line: a line break goes first.
    start = SendMessageW(wnd, EM_LINEINDEX, static_cast<WPARAM>(index - 1), 0);
    if (start < 0) Error(SListIndexError, index);
    const LRESULT length = SendMessageW(wnd, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    // An empty last line is not counted by GetCount, so the index lies past the end of the list.
    // With "a", CR LF the count is 1: index 1 inserts at position 3, and index 2 fails here.
    if (length == 0) Error(SListIndexError, index);
    start += length;
    line = kLineBreak + AnsiToWide(s);
  }
  SendMessageW(wnd, EM_SETSEL, static_cast<WPARAM>(start), start);
  SendMessageW(wnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(line.c_str()));
  DWORD caret = 0;
  SendMessageW(wnd, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
  // A complete insertion leaves the caret right behind the text. With start 3 and "b", CR LF it
  // must be at 6; anything else means the control did not take it all, for instance at its text
  // limit.
  if (static_cast<LRESULT>(caret) != start + static_cast<LRESULT>(line.size()))
    throw EOutOfResources(SInsertLineError);
}

void TMemoStrings::Delete(int index) {
  HWND wnd = Window();
  const LRESULT start = SendMessageW(wnd, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
  if (index < 0 || start < 0) Error(SListIndexError, index);
  LRESULT end = SendMessageW(wnd, EM_LINEINDEX, static_cast<WPARAM>(index + 1), 0);
  if (end < 0) end = start + SendMessageW(wnd, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
  SendMessageW(wnd, EM_SETSEL, static_cast<WPARAM>(start), end);
  SendMessageW(wnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u""));
}

void TMemoStrings::Clear() { FMemo->Clear(); }

AnsiString TMemoStrings::GetTextStr() const { return WideToAnsi(FMemo->Text()); }

void TMemoStrings::SetTextStr(const AnsiString& text) {
  // The edit control breaks lines at CR LF only: lone CRs and LFs become CR LF.
  WideString wide;
  const WideString source = AnsiToWide(text);
  for (size_t i = 0; i < source.size(); ++i) {
    const WideChar c = source[i];
    if (c == u'\r' || c == u'\n') {
      wide += kLineBreak;
      // Skips the LF of a pair so that CR LF gives one break. LF CR is no pair and gives two.
      if (c == u'\r' && i + 1 < source.size() && source[i + 1] == u'\n') ++i;
    } else {
      wide += c;
    }
  }
  FMemo->SetText(wide);
}

void TMemoStrings::SetUpdateState(bool updating) {
  if (!FMemo->HandleAllocated()) return;
  // Painting is off during an update, so the control is refreshed at the end to show what changed.
  SendMessageW(FMemo->Handle(), WM_SETREDRAW, !updating, 0);
  if (!updating) FMemo->Refresh();
}

// ---- TCustomMemo

TK_IMPLEMENT_CLASS(TCustomMemo, TCustomEdit)
TK_IMPLEMENT_CLASS(TMemo, TCustomMemo)
TK_PROPERTIES(TCustomMemo, TK_PROPERTY(Alignment, Alignment, SetAlignment, TK_DEFAULT(taLeftJustify)),
              TK_READONLY_PROPERTY(Lines, Lines),
              TK_PROPERTY(ScrollBars, ScrollBars, SetScrollBars, TK_DEFAULT(ssNone)),
              TK_PROPERTY(WantReturns, WantReturns, SetWantReturns, TK_DEFAULT(true)),
              TK_PROPERTY(WantTabs, WantTabs, SetWantTabs, TK_DEFAULT(false)),
              TK_PROPERTY(WordWrap, WordWrap, SetWordWrap, TK_DEFAULT(true)))
TK_MESSAGES(TCustomMemo, TK_MESSAGE(WM_GETDLGCODE, WMGetDlgCode))

TCustomMemo::TCustomMemo(TComponent* owner)
    : TCustomEdit(owner), FLines(std::make_unique<TMemoStrings>(this)) {
  SetBounds(Left(), Top(), 185, 89);
  SetAutoSize(false);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  // Both tables are indexed by enumeration values and must keep the order of TAlignment and
  // TScrollStyle.
  static constexpr DWORD kAlignments[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  static constexpr DWORD kScrollBars[] = {0, WS_HSCROLL, WS_VSCROLL, WS_HSCROLL | WS_VSCROLL};
  // Wrapped lines never scroll sideways.
  if (FWordWrap) params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  params.Style |= ES_MULTILINE | kAlignments[Alignment()] | kScrollBars[FScrollBars];
  if (FWantReturns) params.Style |= ES_WANTRETURN;
}

void TCustomMemo::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  // Alignment, scroll bars and wrapping are all window styles set in CreateParams, so changing one
  // recreates the window.
  RecreateWnd();
}

void TCustomMemo::SetScrollBars(TScrollStyle value) {
  if (value == FScrollBars) return;
  FScrollBars = value;
  RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool value) {
  if (value == FWordWrap) return;
  FWordWrap = value;
  RecreateWnd();
}

TPoint TCustomMemo::CaretPos() {
  DWORD start = 0;
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  const LRESULT line = SendMessageW(Handle(), EM_LINEFROMCHAR, start, 0);
  const LRESULT lineStart = SendMessageW(Handle(), EM_LINEINDEX, static_cast<WPARAM>(line), 0);
  return {static_cast<Longint>(start - lineStart), static_cast<Longint>(line)};
}

void TCustomMemo::KeyPress(WideChar& key) {
  TCustomEdit::KeyPress(key);
  // The inherited handling sees Enter first; zeroing the key afterwards keeps the control from
  // adding a line break.
  if (key == VK_RETURN && !FWantReturns) key = 0;
}

void TCustomMemo::WMGetDlgCode(TMessage& message) {
  // The inherited answer comes first because the flags below are adjusted within its result.
  Inherited(&ClassInfo, message);
  if (FWantTabs)
    message.Result |= DLGC_WANTTAB;
  else
    message.Result &= ~static_cast<LRESULT>(DLGC_WANTTAB);
  // A multiline edit claims all keys, Enter included. Dropping that claim leaves Enter to the
  // dialog handling, in step with KeyPress.
  if (!FWantReturns) message.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
}

}  // namespace tk
