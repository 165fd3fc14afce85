// THintWindow.
#include "toolkit/controls/HintWindow.h"

#include <algorithm>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Shows hint text in a small topmost popup that takes neither activation nor mouse hits.
// CalcHintRect measures the text, and ActivateHint stores it, enlarges the given rectangle, shows
// the window and has it painted at once. Measuring and painting share the hint font and
// kHintFormat, so lines break alike in both.
THintWindowClass HintWindowClass = &THintWindow::ClassInfo;

namespace {
// DT_NOPREFIX makes an ampersand show as itself instead of underlining the next letter.
constexpr UINT kHintFormat = DT_LEFT | DT_NOPREFIX | DT_WORDBREAK;
}

TK_IMPLEMENT_CLASS(THintWindow, TCustomControl)
TK_MESSAGES(THintWindow, TK_MESSAGE(WM_NCHITTEST, WMNCHitTest), TK_MESSAGE(WM_NCPAINT, WMNCPaint))

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
  SetColor(clInfoBk);
  if (Screen) Canvas()->SetFont(Screen->HintFont());
  Canvas()->Brush()->SetStyle(bsClear);
  SetVisible(false);
}

void THintWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style = WS_POPUP | WS_BORDER;
  params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  // The system keeps the pixels under the hint and can restore them when it goes, sparing the
  // windows below a repaint.
  params.WindowClass.style |= CS_SAVEBITS;
  params.WndParent = Application ? Application->Handle() : nullptr;
}

// Mouse hits fall through to the window of the same thread beneath the hint.
void THintWindow::WMNCHitTest(TMessage& message) { message.Result = HTTRANSPARENT; }

void THintWindow::WMNCPaint(TMessage&) {
  // The window's context, unlike the client's, includes the border, so the edge is drawn from the
  // outer corner.
  HDC dc = GetWindowDC(Handle());
  RECT r{0, 0, Width(), Height()};
  DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_RECT);
  ReleaseDC(Handle(), dc);
}

void THintWindow::Paint() {
  RECT r;
  ::GetClientRect(Handle(), &r);
  InflateRect(&r, -2, -2);
  HDC dc = Canvas()->Handle();
  if (Screen) Canvas()->SetFont(Screen->HintFont());
  TCanvasFontSelection font(Canvas());
  SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Screen ? Screen->HintFont()->Color() : clInfoText)));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(FHintText.c_str()), static_cast<int>(FHintText.size()), &r,
            static_cast<UINT>(DrawTextBiDiModeFlags(kHintFormat)));
}

TRect THintWindow::CalcHintRect(int maxWidth, const AnsiString& hint, void*) {
  const WideString text = AnsiToWide(hint);
  // DT_CALCRECT draws nothing: it wraps the text within maxWidth and sets the bottom to the height
  // needed.
  RECT r{0, 0, maxWidth, 0};
  HDC dc = GetDC(nullptr);
  HFONT font = Screen ? Screen->HintFont()->Handle() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HGDIOBJ old = SelectObject(dc, font);
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &r,
            static_cast<UINT>(DrawTextBiDiModeFlags(kHintFormat | DT_CALCRECT)));
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // Room for the border and the margin around the text.
  return {0, 0, r.right + 6, r.bottom + 2};
}

void THintWindow::ActivateHint(TRect rect, const AnsiString& hint) {
  FHintText = AnsiToWide(hint);
  SetTextValue(FHintText);
  // The text needs two pixels of margin inside the window border.
  rect.Right += 4;
  // Text of 100 by 13 gives 106 by 15 from CalcHintRect and 110 by 19 here. A one-pixel border and
  // Paint's inset of 2 on all sides leave 104 by 13, just high enough.
  rect.Bottom += 4;
  SetBounds(rect.Left, rect.Top, RectWidth(rect), RectHeight(rect));
  SetWindowPos(Handle(), HWND_TOPMOST, rect.Left, rect.Top, RectWidth(rect), RectHeight(rect),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  InvalidateRect(Handle(), nullptr, TRUE);
  // Paints now instead of waiting for the message queue to run empty.
  UpdateWindow(Handle());
}

void THintWindow::SetHintText(const WideString& text) {
  FHintText = text;
  SetTextValue(text);
  if (!HandleAllocated()) return;
  SetWindowTextW(Handle(), reinterpret_cast<LPCWSTR>(text.c_str()));
  InvalidateRect(Handle(), nullptr, TRUE);
}

void THintWindow::ActivateHintData(TRect rect, const AnsiString& hint, void*) { ActivateHint(rect, hint); }

bool THintWindow::IsHintMsg(const MSG& msg) const {
  const UINT m = msg.message;
  // The mouse range starts above WM_MOUSEMOVE, so plain moves over a client area do not count, and
  // it ends before the wheel messages.
  return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || m == CM_ACTIVATE || m == CM_DEACTIVATE ||
         m == CM_APPKEYDOWN || m == CM_APPSYSCOMMAND || m == WM_COMMAND ||
         (m > WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK) || m == WM_NCMOUSEMOVE;
}

void THintWindow::ReleaseHandle() { DestroyHandle(); }

}  // namespace tk
