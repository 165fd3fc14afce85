// The Unicode page control, tab sheet, track bar and status bar.
#include "unicode_controls/win32/UniComCtrls.h"

#include <string_view>

#include "toolkit/controls/Action.h"
#include "toolkit/controls/MessageGate.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "unicode_controls/UniSystem.h"
#include "unicode_controls/WideCodecs.h"
#include "unicode_controls/WideStreamProps.h"
#include "unicode_controls/win32/UniControlHelpers.h"
#include "unicode_controls/win32/UniExtCtrls.h"

namespace tk {

// Gives the toolkit's common controls wide text by stepping in at two points: when a window is
// created, and when a message carrying text reaches the window procedure. There the text is
// exchanged for the wide one in a copy of the message, and the toolkit's handler then runs on that
// copy. The page control takes a tab's text from its sheet; the status bar takes a part's text
// from its panels or its simple text. Panels and simple text keep a wide string beside the
// toolkit's 8-bit one, and both reading and writing go through the sync helpers.
TK_IMPLEMENT_CLASS(TUniTabSheet, TTabSheet)
TK_IMPLEMENT_CLASS(TUniPageControl, TPageControl)
TK_IMPLEMENT_CLASS(TUniTrackBar, TTrackBar)
TK_IMPLEMENT_CLASS(TUniStatusPanel, TStatusPanel)
TK_IMPLEMENT_CLASS(TUniStatusPanels, TStatusPanels)
TK_IMPLEMENT_CLASS(TUniCustomStatusBar, TCustomStatusBar)
TK_IMPLEMENT_CLASS(TUniStatusBar, TUniCustomStatusBar)
TK_PROPERTIES(TUniTabSheet, TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
TK_PROPERTIES(TUniPageControl, TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
TK_PROPERTIES(TUniTrackBar, TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
TK_PROPERTIES(TUniStatusPanel, TK_PROPERTY(Text, Text, SetText))
TK_PROPERTIES(TUniStatusBar, TK_READONLY_PROPERTY(Panels, Panels),
              TK_PROPERTY(SimpleText, SimpleText, SetSimpleText),
              TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))
TK_MESSAGES(TUniTabSheet, TK_MESSAGE(CM_HINTSHOW, CMHintShow))
TK_MESSAGES(TUniPageControl, TK_MESSAGE(CM_HINTSHOW, CMHintShow))
TK_MESSAGES(TUniTrackBar, TK_MESSAGE(CM_HINTSHOW, CMHintShow))
TK_MESSAGES(TUniCustomStatusBar, TK_MESSAGE(CM_HINTSHOW, CMHintShow))

namespace {

constexpr UINT kSetUnicodeFormat = 0x2005;  // CCM_SETUNICODEFORMAT

// A text SB_SETTEXTW gives one of our status bars, which reads it (the control itself and our handler).
bool IsStatusBarText(HWND window, WPARAM wParam) {
  // With SBT_OWNERDRAW the parameter is a value of the program's own rather than a string, so it
  // must not be read as text.
  return !(wParam & SBT_OWNERDRAW) && dynamic_cast<TCustomStatusBar*>(FindControl(window)) != nullptr;
}

const TUnitRegistration kUniComCtrlsUnit({TUnitId::UniControls,
                                          [] {
                                            RegisterClass(&TUniTabSheet::ClassInfo);
                                            RegisterClass(&TUniPageControl::ClassInfo);
                                            RegisterClass(&TUniTrackBar::ClassInfo);
                                            RegisterClass(&TUniStatusBar::ClassInfo);
                                            // The page control reads the item record they point at.
                                            RegisterPointerMessage(TCM_SETITEMW);
                                            RegisterPointerMessage(TCM_INSERTITEMW);
                                            // The status bar reads the text SB_SETTEXTW points at.
                                            RegisterPointerMessage(SB_SETTEXTW, &IsStatusBarText);
                                          },
                                          [] {
                                            UnregisterClass(&TUniStatusBar::ClassInfo);
                                            UnregisterClass(&TUniTrackBar::ClassInfo);
                                            UnregisterClass(&TUniPageControl::ClassInfo);
                                            UnregisterClass(&TUniTabSheet::ClassInfo);
                                          }});

// A string of nothing but tabs counts in full, and an empty one gives 0.
size_t LeadingTabs(std::u16string_view s) {
  const size_t first = s.find_first_not_of(u'\t');
  return first == std::u16string_view::npos ? s.size() : first;
}

// `text` with as many leading tabs as `pattern` has (the toolkit aligns a part's text by them).
WideString WithLeadingTabsOf(std::u16string_view pattern, const WideString& text) {
  // The text's own leading tabs are dropped first, so they never add up: a pattern "\t\tx" and a
  // text "\tabc" give "\t\tabc", and a pattern without tabs gives "abc".
  return WideString(LeadingTabs(pattern), u'\t') + text.substr(LeadingTabs(text));
}

}  // namespace

void CreateUnicodeHandle_ComCtl(TWinControl* control, const TCreateParams& params, const wchar_t* className) {
  Assert(className && *className,
         "UNI Internal Error: Only call CreateUnicodeHandle_ComCtl for Common Controls.", "UniComCtrls",
         __LINE__);
  // The format message needs an existing window, so creation comes first.
  CreateUnicodeHandle(control, params, className);
  if (UnicodePlatform) SendMessageW(control->Handle(), kSetUnicodeFormat, 1, 0);
}

// ---- TUniTabSheet

void TUniTabSheet::CreateWindowHandle(const TCreateParams& params) {
  // A sheet has no system class to build on, so it passes nullptr. CreateUnicodeHandle_ComCtl
  // would assert on that.
  CreateUnicodeHandle(this, params, nullptr);
}

// ---- TUniPageControl

void TUniPageControl::CreateWindowHandle(const TCreateParams& params) {
  CreateUnicodeHandle_ComCtl(this, params, L"SysTabControl32");
}

void TUniPageControl::WndProc(TMessage& message) {
  if (message.Msg == TCM_SETITEMW && message.LParam) {
    // The caller's record is const and stays as it is; the changes go into this copy.
    TCITEMW item = *reinterpret_cast<const TCITEMW*>(message.LParam);
    const int index = static_cast<int>(message.WParam);
    TControl* sheet = nullptr;
    // A record with TCIF_PARAM brings the sheet itself, which may not be in the tab list yet, so
    // it is preferred. Otherwise the sheet is looked up by index, which is checked because it
    // comes straight from the message.
    if (item.mask & TCIF_PARAM)
      sheet = dynamic_cast<TControl*>(reinterpret_cast<TObject*>(item.lParam));
    else if ((item.mask & TCIF_TEXT) && index >= 0 && index < Tabs()->Count())
      sheet = dynamic_cast<TControl*>(Tabs()->Objects(index));
    // Declared outside the branch because the record points into this string until the inherited
    // handler has returned.
    WideString text;
    if (sheet) {
      text = GetWideControlText(sheet);
      // The text flag is set even if the caller gave only the sheet, so attaching a sheet also
      // sets the tab's text.
      item.mask |= TCIF_TEXT;
      if (UseRightToLeftReading()) item.mask |= TCIF_RTLREADING;
      item.pszText = reinterpret_cast<LPWSTR>(text.data());
    } else {
      // Without a sheet there is no wide text to show, so the text is left out and the tab keeps
      // the one it has.
      item.mask &= ~TCIF_TEXT;
    }
    TMessage changed{message.Msg, message.WParam, reinterpret_cast<LPARAM>(&item), 0};
    TPageControl::WndProc(changed);
    // The caller's message keeps its own parameters; only the result is carried back.
    message.Result = changed.Result;
    return;
  }
  if (message.Msg == TCM_INSERTITEMW && message.LParam) {
    // The text comes with the sheet, which the toolkit sets next.
    TCITEMW item = *reinterpret_cast<const TCITEMW*>(message.LParam);
    item.mask &= ~TCIF_TEXT;
    TMessage changed{message.Msg, message.WParam, reinterpret_cast<LPARAM>(&item), 0};
    TPageControl::WndProc(changed);
    message.Result = changed.Result;
    return;
  }
  TPageControl::WndProc(message);
}

TTabSheet* TUniPageControl::CreateDockSheet() { return new TUniTabSheet(this); }

// ---- TUniTrackBar

void TUniTrackBar::CreateWindowHandle(const TCreateParams& params) {
  CreateUnicodeHandle_ComCtl(this, params, L"msctls_trackbar32");
}

// ---- TUniStatusPanel

WideString TUniStatusPanel::Text() { return GetSyncedWideString(FWideText, TStatusPanel::Text()); }

void TUniStatusPanel::SetText(const WideString& value) {
  // The 8-bit setter is named with its class because this class's SetText hides it.
  SetSyncedWideString(value, FWideText, TStatusPanel::Text(),
                      [this](const AnsiString& s) { TStatusPanel::SetText(s); });
}

void TUniStatusPanel::Assign(TPersistent* source) {
  // The toolkit's assignment comes first, so the wide text is written last. A source that is a
  // plain TStatusPanel gives only its 8-bit text.
  TStatusPanel::Assign(source);
  if (auto* from = dynamic_cast<TUniStatusPanel*>(source)) SetText(from->Text());
}

void TUniStatusPanel::DefineProperties(TFiler* filer) {
  TStatusPanel::DefineProperties(filer);
  DefineWideStreamProperties(filer, this);
}

// ---- TUniCustomStatusBar

std::unique_ptr<TStatusPanels> TUniCustomStatusBar::CreatePanels() {
  return std::make_unique<TUniStatusPanels>(this, GetPanelClass());
}

void TUniCustomStatusBar::CreateWindowHandle(const TCreateParams& params) {
  CreateUnicodeHandle_ComCtl(this, params, L"msctls_statusbar32");
}

WideString TUniCustomStatusBar::SimpleText() {
  const AnsiString& current = TCustomStatusBar::SimpleText();
  // The stored wide text takes over the 8-bit text's leading tabs before the helper sees the pair.
  // With "\tabc" as the 8-bit text and "abc" stored, both become "\tabc", so a change of alignment
  // alone makes no difference between them.
  FWideSimpleText = WithLeadingTabsOf(Widen(current), FWideSimpleText);
  return GetSyncedWideString(FWideSimpleText, current);
}

void TUniCustomStatusBar::SetSimpleText(const WideString& value) {
  SetSyncedWideString(value, FWideSimpleText, TCustomStatusBar::SimpleText(),
                      [this](const AnsiString& s) { TCustomStatusBar::SetSimpleText(s); });
}

bool TUniCustomStatusBar::ExecuteAction(TBasicAction* action) {
  // An action of another class gives nil here and is left to the toolkit, as is every action while
  // AutoHint is off or the form is being designed.
  auto* hintAction = dynamic_cast<TUniHintAction*>(action);
  if (AutoHint() && !ComponentState().Contains(csDesigning) && hintAction) {
    // OnHint took it; the status bar's own handling would ask OnHint a second time.
    if (DoHint()) return TWinControl::ExecuteAction(action);
    const WideString hint = hintAction->Hint();
    if (!SimplePanel() && Panels()->Count() > 0)
      Panels()->Items(0)->SetText(hint);
    else
      SetSimpleText(hint);
    return true;
  }
  return TCustomStatusBar::ExecuteAction(action);
}

void TUniCustomStatusBar::WndProc(TMessage& message) {
  if (UnicodePlatform && message.Msg == SB_SETTEXTW && !(message.WParam & SBT_OWNERDRAW)) {
    // The low byte is the part's number; the bits above it are drawing flags and stay in the
    // message's WParam.
    const int part = static_cast<int>(message.WParam & 0xFF);
    // A string_view must not be built from a null pointer, so a missing text is read as an empty
    // one.
    const std::u16string_view given =
        message.LParam ? std::u16string_view(reinterpret_cast<const char16_t*>(message.LParam)) : u"";
    // Part 255 is the bar's simple text. With panels, a part beyond the last one is blanked; only
    // a bar without panels keeps the text it was given.
    WideString text;
    if (part == 255)
      text = SimpleText();
    else if (Panels()->Count() > 0)
      text = part < Panels()->Count() ? Panels()->Items(part)->Text() : WideString();
    else
      text = WideString(given);
    // The given text's tabs carry the alignment, which the panel's own text lacks: given "\t\t?"
    // and a panel text "abc", the part receives "\t\tabc".
    text = WithLeadingTabsOf(given, text);
    TMessage changed{message.Msg, message.WParam, reinterpret_cast<LPARAM>(text.c_str()), 0};
    TCustomStatusBar::WndProc(changed);
    message.Result = changed.Result;
    return;
  }
  if (UnicodePlatform && message.Msg == WM_GETTEXTLENGTH) {
    // The size leaves out the closing NUL, as this message expects, but counts leading tabs.
    message.Result = static_cast<LRESULT>(SimpleText().size());
    return;
  }
  TCustomStatusBar::WndProc(message);
}

}  // namespace tk
