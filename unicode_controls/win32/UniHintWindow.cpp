// TUniCustomHintWindow and the wide text of a prepared hint record.
#include "unicode_controls/win32/UniHintWindow.h"

#include "toolkit/classes/BasicAction.h"
#include "toolkit/controls/ActionLink.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/controls/ShortCuts.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/WideConvert.h"
#include "unicode_controls/UniExceptions.h"
#include "unicode_controls/UniSystem.h"
#include "unicode_controls/win32/UniControlHelpers.h"
#include "unicode_controls/win32/WideCalls.h"

namespace tk {

namespace {

// Shows hints in wide text although the toolkit hands over an 8-bit string and an untyped pointer.
// The pointer marks a prepared hint when it leads to a record that points at itself and names this
// window class. For such a hint, measuring and activation both rebuild the wide text from the
// control, so size and content agree; other hints take the toolkit's path.
constexpr UINT kHintFormat = DT_LEFT | DT_NOPREFIX | DT_WORDBREAK;

// The record PrepareWideHintInfo marked: its HintData points at itself.
const THintInfo* PreparedInfo(void* data) {
  if (!UnicodePlatform || !data) return nullptr;
  const auto* info = static_cast<const THintInfo*>(data);
  if (info->HintData != data || !info->HintWindowClass ||
      !info->HintWindowClass->InheritsFrom(&TUniCustomHintWindow::ClassInfo))
    return nullptr;
  return info;
}

}  // namespace

WideString WideHintTextOf(const AnsiString& hint, void* data) {
  const WideString widened = AnsiToWide(hint);
  const THintInfo* info = PreparedInfo(data);
  if (!info || widened.empty() || !info->HintControl) return widened;
  const WideString shortHint = WideShortHint(GetWideHintFromParents(info->HintControl));
  if (hint == WideToAnsi(shortHint)) return shortHint;
  // The toolkit appended the action's shortcut to the 8-bit hint: the same for the wide one.
  TBasicAction* action = info->HintControl->Action();
  // The 8-bit hint is rebuilt with the shortcut to see whether it matches. For a short hint "Save"
  // and keys "Ctrl+S" the result is "Save (Ctrl+S)".
  if (action && Application && Application->HintShortCuts()) {
    const auto shortCut = static_cast<TShortCut>(ActionOrdProp(action, "ShortCut", scNone));
    if (shortCut != scNone) {
      const AnsiString keys = ShortCutToText(shortCut);
      if (hint == Format(SHintWithShortCut, {WideToAnsi(shortHint), keys}))
        return WideFormatText(u"%s (%s)", {shortHint, AnsiToWide(keys)});
    }
  }
  // Text that matches neither form did not come from the control's hint as it stands, so it is
  // kept and merely widened.
  return widened;
}

TK_IMPLEMENT_CLASS(TUniCustomHintWindow, THintWindow)

void TUniCustomHintWindow::CreateWindowHandle(const TCreateParams& params) {
  CreateUnicodeHandle(this, params, nullptr);
}

void TUniCustomHintWindow::ActivateHintData(TRect rect, const AnsiString& hint, void* data) {
  if (!PreparedInfo(data)) {
    THintWindow::ActivateHintData(rect, hint, data);
    return;
  }
  const WideString text = WideHintTextOf(hint, data);
  THintWindow::ActivateHintData(rect, hint, data);
  // Set after the base call, so that it replaces the 8-bit text passed there.
  SetHintText(text);
}

TRect TUniCustomHintWindow::CalcHintRect(int maxWidth, const AnsiString& hint, void* data) {
  if (!PreparedInfo(data)) return THintWindow::CalcHintRect(maxWidth, hint, data);
  const WideString text = WideHintTextOf(hint, data);
  // DT_CALCRECT draws nothing: it wraps the text within maxWidth and sets the rectangle to the
  // space used. A text 100 wide and 13 high gives 106 by 15 with the margins added below.
  RECT r{0, 0, maxWidth, 0};
  HDC dc = GetDC(nullptr);
  HFONT font = Screen ? Screen->HintFont()->Handle() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HGDIOBJ old = SelectObject(dc, font);
  WideDrawText(dc, text.c_str(), -1, &r, static_cast<UINT>(DrawTextBiDiModeFlags(kHintFormat | DT_CALCRECT)));
  // The old font goes back before the screen DC is released. The hint font is not deleted, as it
  // belongs to Screen or is a stock object.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {0, 0, r.right + 6, r.bottom + 2};
}

}  // namespace tk
