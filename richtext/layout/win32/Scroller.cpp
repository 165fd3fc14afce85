// The scroller: scroll model and bars, scrolling of pixels and hosted controls, keys and wheel, palette,
// themed border and in-place editors.
#include "richtext/layout/win32/Scroller.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "richtext/layout/LayoutMath.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/win32/ThemeBinding.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Turns scroll-bar messages, keys and the wheel into changes of one horizontal pixel position and
// one vertical unit position, then moves the pixels and child controls by the difference.
// SetScrollRange sets ranges and pages and pulls the positions inside them; SetHScrollPos and
// SetVScrollPos move within them and end in a notification. Keys are sent as the bars' own
// messages, while the wheel sets the vertical position directly. Window creation resets the step
// and positions, opens the theme and sets ranges, in that order. The in-place editor is found
// through the recorded document, so that document must stay recorded until its editor is gone.
TRPScrollBarFunctions RPScrollBarFunctions;

TK_IMPLEMENT_CLASS(TRPScroller, TCustomControl)
TK_MESSAGES(TRPScroller, TK_MESSAGE(WM_HSCROLL, WMHScroll), TK_MESSAGE(WM_VSCROLL, WMVScroll),
            TK_MESSAGE(WM_GETDLGCODE, WMGetDlgCode), TK_MESSAGE(WM_SETFOCUS, WMSetFocusScroller),
            TK_MESSAGE(WM_QUERYNEWPALETTE, WMPaletteMessage), TK_MESSAGE(WM_PALETTECHANGED, WMPaletteMessage),
            TK_MESSAGE(WM_THEMECHANGED, WMThemeChanged), TK_MESSAGE(WM_NCPAINT, WMNCPaintScroller),
            TK_MESSAGE(CM_CTL3DCHANGED, CMCtl3DChangedScroller))

namespace {

// Six even steps of 51 per channel, which gives 6 * 6 * 6 = 216 colours in CreateLogPalette.
constexpr int kPaletteLevels[6] = {0, 51, 102, 153, 204, 255};

// The position kept within [0, max]; a max below 0 (a document smaller than the view) gives 0.
int ClampPos(int64_t pos, int64_t max) { return Clamp32(std::max<int64_t>(0, std::min(pos, max))); }

// Fills cbSize, which the system requires, and raises a negative page to 0, since nPage is
// unsigned and would otherwise read as a huge page.
SCROLLINFO ScrollInfo(UINT mask, int min = 0, int max = 0, int page = 0, int pos = 0) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = mask;
  info.nMin = min;
  info.nMax = max;
  info.nPage = static_cast<UINT>(std::max(page, 0));
  info.nPos = pos;
  return info;
}

// A memory DC made from nullptr is compatible with the screen, so its capabilities answer for the
// display without needing a window.
bool ScreenIsPaletted() {
  HDC dc = CreateCompatibleDC(nullptr);
  ScopeGuard release([&] { DeleteDC(dc); });
  return (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
}

}  // namespace

// Goes through the form's active control rather than SetFocus; without a parent form nothing
// happens.
void FocusViaParentForm(TWinControl* control) {
  if (!control->CanFocus()) return;
  if (TCustomForm* form = control->GetParentForm()) form->SetActiveControl(control);
}

TRPScroller::TRPScroller(TComponent* owner) : TCustomControl(owner) {}

// Only the palette is released here; the theme handle is closed in DestroyWnd, while the window
// still exists.
TRPScroller::~TRPScroller() { FreePalette(); }

// ---- the scroll model

void TRPScroller::HideScrollBar(int bar) {
  // Reads the bar first and returns if it already has the hiding range, which spares a needless
  // frame update. A page of 2 over the range 0..1 covers everything, so the system removes the
  // bar.
  SCROLLINFO info = ScrollInfo(SIF_RANGE | SIF_PAGE);
  RPScrollBarFunctions.GetScrollInfo(Handle(), bar, &info);
  if (info.nMin == 0 && info.nMax == 1 && info.nPage == 2) return;
  info = ScrollInfo(SIF_RANGE | SIF_PAGE, 0, 1, 2);
  RPScrollBarFunctions.SetScrollInfo(Handle(), bar, &info, TRUE);
}

void TRPScroller::SetScrollRange(int docWidth, int docHeight, bool updateHorizontal, bool keepDisabled) {
  // Showing or hiding a bar changes the client size, and the resize can lead back here; the flag
  // stops that recursion. It stays set until the function returns, so a call made from an OnResize
  // handler is ignored too.
  if (FUpdatingRange || !HandleAllocated()) return;
  FUpdatingRange = true;
  ScopeGuard done([&] { FUpdatingRange = false; });
  HWND wnd = Handle();
  if (updateHorizontal) {
    const int clientWidth = ClientWidth();
    FDocumentWidth = docWidth;
    FHScrollPage = clientWidth;
    FHScrollMax = Clamp32(int64_t{docWidth} - 1);
    // The last position still fills the view: a document 1000 pixels wide in a client of 300 gives
    // a maximum of 999 and a position of at most 999 - 300 + 1 = 700.
    FHScrollPos = ClampPos(FHScrollPos, int64_t{FHScrollMax} - clientWidth + 1);
    if (FHScrollVisible) {
      SCROLLINFO info = ScrollInfo(SIF_ALL, 0, FHScrollMax, clientWidth, FHScrollPos);
      RPScrollBarFunctions.SetScrollInfo(wnd, SB_HORZ, &info, TRUE);
    } else {
      HideScrollBar(SB_HORZ);
    }
  }
  FDocumentHeight = docHeight;
  // The client height is read only after the horizontal bar has been set, because that bar's
  // coming or going changes it. The division drops a partly visible unit: 205 pixels at a step of
  // 10 make a page of 20.
  FVScrollPage = ClientHeight() / FVSmallStep;
  FVScrollMax = Clamp32(int64_t{docHeight} - 1);
  // With 50 units and a page of 20 the position is at most 30. A document shorter than the page
  // gives a negative limit, which ClampPos turns into 0.
  FVScrollPos = ClampPos(FVScrollPos, int64_t{docHeight} - FVScrollPage);
  if (FVScrollVisible) {
    UINT mask = SIF_ALL;
    // With SIF_DISABLENOSCROLL the system greys out an unneeded bar instead of removing it, so the
    // client width doesn't jump as the document grows and shrinks.
    if (keepDisabled && FKeepVScrollBar) mask |= SIF_DISABLENOSCROLL;
    SCROLLINFO info = ScrollInfo(mask, 0, FVScrollMax, FVScrollPage, FVScrollPos);
    RPScrollBarFunctions.SetScrollInfo(wnd, SB_VERT, &info, TRUE);
  } else {
    HideScrollBar(SB_VERT);
  }
  if (OnResize) OnResize(this);
}

void TRPScroller::ScrollContents(int dx, int dy) {
  // Moving pixels would drag a window-fixed background along, so here only the controls move and
  // the whole client area is repainted.
  if (FFullRedraw) {
    MoveControls(dx, dy);
    Refresh();
    return;
  }
  // No SW_SCROLLCHILDREN is passed, so child windows stay put and MoveControls places them. Only
  // the uncovered strip is invalidated, and Update paints it at once so that fast scrolling leaves
  // no gaps.
  ScrollWindowEx(Handle(), dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
  MoveControls(dx, dy);
  Update();
}

void TRPScroller::SetVScrollPos(int pos, bool redraw) {
  if (!HandleAllocated()) return;
  const int old = FVScrollPos;
  if (FVScrollVisible) {
    RPScrollBarFunctions.SetScrollPos(Handle(), SB_VERT, pos, TRUE);
    // The position is read back because the bar limits it to its range and page; callers may
    // therefore pass values beyond either end.
    FVScrollPos = RPScrollBarFunctions.GetScrollPos(Handle(), SB_VERT);
  } else {
    // A hidden bar holds the dummy range set by HideScrollBar and can't clamp, so the same limit
    // is computed from the model.
    FVScrollPos = ClampPos(pos, int64_t{FVScrollMax} - FVScrollPage + 1);
  }
  // Positive when the contents move down (scrolling up).
  const int dy = Clamp32((int64_t{old} - FVScrollPos) * FVSmallStep);
  // From unit 5 to unit 8 at a step of 10, dy is (5 - 8) * 10 = -30: the contents go up 30 pixels.
  // At either end dy is 0 and nothing moves, but the notification still fires.
  if (dy != 0) {
    if (redraw)
      ScrollContents(0, dy);
    else
      MoveControls(0, dy);
  }
  DoVScrolled();
}

void TRPScroller::SetHScrollPos(int pos) {
  if (!HandleAllocated()) return;
  const int old = FHScrollPos;
  if (FHScrollVisible) {
    RPScrollBarFunctions.SetScrollPos(Handle(), SB_HORZ, pos, TRUE);
    FHScrollPos = RPScrollBarFunctions.GetScrollPos(Handle(), SB_HORZ);
  } else {
    // As for the vertical position, the hidden bar can't clamp. The unit here is the pixel, so the
    // difference needs no multiplying by the step.
    FHScrollPos = ClampPos(pos, int64_t{FHScrollMax} - FHScrollPage + 1);
  }
  const int dx = Clamp32(int64_t{old} - FHScrollPos);
  if (dx != 0) ScrollContents(dx, 0);
  DoHScrolled();
}

void TRPScroller::MoveControls(int dx, int dy) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* control = Controls(i);
    // The Tag is updated before the bounds are set, since it carries the true top from one scroll
    // to the next. Accumulating in the Tag keeps the position exact even where the top given to
    // the window is a clamped one.
    control->SetTag(Clamp32(int64_t{control->Tag()} + dy));
    control->SetBounds(Clamp32(int64_t{control->Left()} + dx), ClampedControlTop(control), control->Width(),
                       control->Height());
  }
}

// Every page and wheel computation divides by the step: a step below 1 would divide by zero.
void TRPScroller::SetVSmallStep(int value) { FVSmallStep = std::max(value, 1); }

void TRPScroller::DoVScrolled() {
  if (OnVScrolled) OnVScrolled(this);
}

void TRPScroller::DoHScrolled() {
  if (OnHScrolled) OnHScrolled(this);
}

// Changes the model only; bars and controls are left alone, so a range update has to follow, as it
// does in CreateWnd.
void TRPScroller::ResetScrollPositions() { FHScrollPos = FVScrollPos = 0; }

void TRPScroller::UpdateScrollBarsToClient() {
  // Reports a document exactly as large as the view, which leaves nothing to scroll until a real
  // size is given.
  SetScrollRange(ClientWidth(), ClientHeight() / FVSmallStep, true, true);
}

// ---- properties

void TRPScroller::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  // The border is a window style chosen in CreateParams, so the window must be made anew.
  // CreateWnd then puts the scroll positions and the vertical step back to their defaults.
  RecreateWnd();
}

void TRPScroller::SetBiDiMode(TRPBiDiMode value) {
  if (value == FBiDiMode) return;
  FBiDiMode = value;
  RecreateWnd();
}

void TRPScroller::SetVScrollVisible(bool value) {
  const bool shown = value && !FVScrollVisible;
  FVScrollVisible = value;
  if (!HandleAllocated()) return;
  if (ComponentState().Contains(csLoading)) {
    SetScrollRange(FDocumentWidth, FDocumentHeight, true, true);
    return;
  }
  // The first pass applies the plain range. Only when the bar has just been switched on and is to
  // be kept does a second pass add the disabled state, after which the bar is shown explicitly.
  SetScrollRange(FDocumentWidth, FDocumentHeight, true, false);
  if (shown && FKeepVScrollBar) {
    SetScrollRange(FDocumentWidth, FDocumentHeight, true, true);
    RPScrollBarFunctions.ShowScrollBar(Handle(), SB_VERT, TRUE);
  }
}

void TRPScroller::SetHScrollVisible(bool value) {
  FHScrollVisible = value;
  SetScrollRange(FDocumentWidth, FDocumentHeight, true, true);
}

void TRPScroller::SetDoInPaletteMode(TRPPaletteAction value) {
  if (value == FDoInPaletteMode) return;
  FDoInPaletteMode = value;
  UpdatePaletteInfo();
}

void TRPScroller::SetUseXPThemes(bool value) {
  if (value == FUseXPThemes) return;
  FUseXPThemes = value;
  // Without a window there is nothing to redraw; OpenTheme reads the flag when the window is
  // created.
  if (HandleAllocated()) ThemeChanged();
}

// With wheelStep 2, three lines give 2 units, one line gives 2 / 3 rounded to 1, and five lines
// give 10 / 3 rounded to 3. With wheelStep 1 and one line the result is 0, so the notch moves
// nothing.
int TRPScroller::WheelScrollUnits(int wheelStep, int lines, int pageUnits) {
  if (lines < 0) return pageUnits;
  // Thirds are never exactly halfway, so rounding to nearest has no ties to break.
  return Clamp32(std::llround(static_cast<double>(int64_t{wheelStep} * lines) / 3.0));
}

// ---- window

void TRPScroller::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (FBorderStyle == bsSingle) {
    if (NewStyleControls && Ctl3D())
      params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      params.Style |= WS_BORDER;
  }
  if (FBiDiMode == rpbdRightToLeft) params.ExStyle |= WS_EX_LEFTSCROLLBAR;
  params.Style |= WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN;
  // Each window creation drops the keep setting, so whoever wants the disabled bar must set it
  // again afterwards.
  FKeepVScrollBar = false;
}

void TRPScroller::CreateWnd() {
  TCustomControl::CreateWnd();
  // Must come before UpdateScrollBarsToClient, which divides by the step. It is assigned without
  // the clamp of SetVSmallStep, so an override of GetDefaultVSmallStep has to return at least 1.
  FVSmallStep = GetDefaultVSmallStep();
  ResetScrollPositions();
  if (RPScrollBarFunctions.InitWindow && !SysLocale().MiddleEast) RPScrollBarFunctions.InitWindow(Handle());
  OpenTheme();
  UpdateScrollBarsToClient();
}

void TRPScroller::DestroyWnd() {
  // The theme was opened for this window handle, so it is closed before the window goes.
  CloseTheme();
  TCustomControl::DestroyWnd();
}

// ---- keys and wheel

void TRPScroller::KeyDown(Word& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  // A zero key is consumed, perhaps by a handler that freed the control.
  if (key == 0 || !FKeyboardScroll) return;
  // Sending the bars' own messages lets keys share the limits and steps of WMHScroll and
  // WMVScroll. The zero LPARAM marks them as coming from the window's own bar.
  auto send = [&](UINT msg, WPARAM code) { SendMessageW(Handle(), msg, code, 0); };
  switch (key) {
    case VK_PRIOR:
      send(WM_VSCROLL, SB_PAGEUP);
      break;
    case VK_NEXT:
      send(WM_VSCROLL, SB_PAGEDOWN);
      break;
    case VK_END:
      send(WM_VSCROLL, SB_BOTTOM);
      break;
    case VK_HOME:
      send(WM_VSCROLL, SB_TOP);
      break;
    case VK_UP:
      send(WM_VSCROLL, SB_LINEUP);
      break;
    case VK_DOWN:
      send(WM_VSCROLL, SB_LINEDOWN);
      break;
    case VK_LEFT:
      send(WM_HSCROLL, SB_LINELEFT);
      break;
    case VK_RIGHT:
      send(WM_HSCROLL, SB_LINERIGHT);
      break;
  }
}

namespace {
int SystemWheelLines() {
  UINT lines = 0;
  if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) return 3;
  // WHEEL_PAGESCROLL (all bits set) reads as -1: scroll by pages.
  return static_cast<int>(lines);
}
}  // namespace

bool TRPScroller::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
  TCustomControl::DoMouseWheelDown(shift, mousePos);
  const int step = WheelScrollUnits(FWheelStep, SystemWheelLines(), ClientHeight() / FVSmallStep);
  SetVScrollPos(Clamp32(int64_t{FVScrollPos} + step), true);
  // The result depends only on the wheel step, not on whether the view moved, so a notch at the
  // end of the document still counts as handled.
  return FWheelStep != 0;
}

bool TRPScroller::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
  TCustomControl::DoMouseWheelUp(shift, mousePos);
  const int step = WheelScrollUnits(FWheelStep, SystemWheelLines(), ClientHeight() / FVSmallStep);
  SetVScrollPos(Clamp32(int64_t{FVScrollPos} - step), true);
  return FWheelStep != 0;
}

// ---- messages

void TRPScroller::WMHScroll(TMessage& message) {
  // A child scroll bar's notification, not the window's own bar.
  if (message.LParam != 0) return Inherited(&ClassInfo, message);
  // Widened to 64 bits so that adding a step or page can't overflow before Clamp32 cuts the
  // result.
  const int64_t pos = FHScrollPos;
  switch (LOWORD(message.WParam)) {
    case SB_LINELEFT:
      // A horizontal line step is converted to pixels with the vertical unit: a step of 10 and a
      // line step of 1 move 10 pixels.
      SetHScrollPos(Clamp32(pos - int64_t{FVSmallStep} * FLineStep));
      break;
    case SB_LINERIGHT:
      SetHScrollPos(Clamp32(pos + int64_t{FVSmallStep} * FLineStep));
      break;
    case SB_PAGELEFT:
      SetHScrollPos(Clamp32(pos - ClientWidth()));
      break;
    case SB_PAGERIGHT:
      SetHScrollPos(Clamp32(pos + ClientWidth()));
      break;
    case SB_THUMBTRACK:
      // Without tracking, the view waits for SB_THUMBPOSITION, sent when the thumb is released.
      if (FTracking) SetHScrollPos(HIWORD(message.WParam));
      break;
    case SB_THUMBPOSITION:
      SetHScrollPos(HIWORD(message.WParam));
      break;
    case SB_LEFT:
      SetHScrollPos(0);
      break;
    case SB_RIGHT:
      // Deliberately past the last valid position; SetHScrollPos brings it back to the end of the
      // range.
      SetHScrollPos(FDocumentWidth);
      break;
  }
}

void TRPScroller::WMVScroll(TMessage& message) {
  if (message.LParam != 0) return Inherited(&ClassInfo, message);
  const int64_t pos = FVScrollPos;
  switch (LOWORD(message.WParam)) {
    case SB_LINEUP:
      SetVScrollPos(Clamp32(pos - FLineStep), true);
      break;
    case SB_LINEDOWN:
      SetVScrollPos(Clamp32(pos + FLineStep), true);
      break;
    case SB_PAGEUP:
      SetVScrollPos(Clamp32(pos - ClientHeight() / FVSmallStep), true);
      break;
    case SB_PAGEDOWN:
      SetVScrollPos(Clamp32(pos + ClientHeight() / FVSmallStep), true);
      break;
    case SB_THUMBTRACK:
      if (FTracking) SetVScrollPos(HIWORD(message.WParam), true);
      break;
    case SB_THUMBPOSITION:
      SetVScrollPos(HIWORD(message.WParam), true);
      break;
    case SB_TOP:
      SetVScrollPos(0, true);
      break;
    case SB_BOTTOM:
      SetVScrollPos(FDocumentHeight, true);
      break;
  }
}

// Asks the dialog manager to leave the arrow keys to this control instead of moving the focus with
// them.
void TRPScroller::WMGetDlgCode(TMessage& message) { message.Result = DLGC_WANTARROWS; }

// Looks at this control and its parents up to the top, so an editor nested in a scroller that is
// being destroyed also counts.
bool TRPScroller::InDestroyingScroller() {
  for (TControl* c = this; c; c = c->Parent())
    if (Is<TRPScroller>(c) && c->ComponentState().Contains(csDestroying)) return true;
  return false;
}

void TRPScroller::WMSetFocusScroller(TMessage& message) {
  Inherited(&ClassInfo, message);
  if (InDestroyingScroller()) return;
  // Focus given to the outer control belongs to the cell being edited, so it is handed on. This is
  // skipped during destruction, when the editor may be going away.
  if (TWinControl* editor = GetInplaceEditor()) editor->SetFocus();
}

void TRPScroller::WMPaletteMessage(TMessage& message) {
  Inherited(&ClassInfo, message);
  Invalidate();
}

void TRPScroller::ThemeChanged() {
  CloseTheme();
  OpenTheme();
  // SWP_FRAMECHANGED makes the system measure the frame again; the zero position and size are
  // ignored because of the other flags.
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE);
}

void TRPScroller::WMThemeChanged(TMessage& message) {
  DefaultHandler(message);
  ThemeChanged();
  message.Result = 1;
}

void TRPScroller::WMNCPaintScroller(TMessage& message) {
  if (!FTheme || FBorderStyle != bsSingle || !RPThemes.DrawThemeBackground)
    return Inherited(&ClassInfo, message);
  // The system draws the scroll bars; the themed border goes over the rest of the frame.
  DefaultHandler(message);
  HWND wnd = Handle();
  RECT window, client;
  GetWindowRect(wnd, &window);
  ::GetClientRect(wnd, &client);
  // Maps both corners of the client rectangle to the screen; subtracting the window's origin then
  // gives the coordinates GetWindowDC uses. A window at x = 100 whose client starts at 102 gets
  // client.left = 2.
  MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -window.left, -window.top);
  OffsetRect(&window, -window.left, -window.top);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(wnd, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(wnd, GWL_EXSTYLE));
  // The rectangle grows over the bars that are present, on the side where the vertical one sits,
  // so that excluding it protects client area and bars and leaves just the border to paint.
  if (style & WS_VSCROLL) {
    if (exStyle & WS_EX_LEFTSCROLLBAR)
      client.left -= GetSystemMetrics(SM_CXVSCROLL);
    else
      client.right += GetSystemMetrics(SM_CXVSCROLL);
  }
  if (style & WS_HSCROLL) client.bottom += GetSystemMetrics(SM_CYHSCROLL);
  HDC dc = GetWindowDC(wnd);
  ScopeGuard release([&] { ReleaseDC(wnd, dc); });
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  RPThemes.DrawThemeBackground(FTheme, dc, 0, 0, &window, nullptr);
  message.Result = 0;
}

void TRPScroller::CMCtl3DChangedScroller(TMessage& message) {
  // CreateParams picks between the sunken edge and the plain border from Ctl3D, so a visible
  // border needs a new window.
  if (NewStyleControls && FBorderStyle == bsSingle) RecreateWnd();
  Inherited(&ClassInfo, message);
}

// ---- themes and palette

void TRPScroller::OpenTheme() {
  // A null theme is the normal state when themes are switched off or their functions are absent;
  // WMNCPaintScroller then leaves the frame to the inherited painting.
  FTheme = nullptr;
  if (!FUseXPThemes || !RPThemes.OpenThemeData || !RPThemes.IsThemeActive || !RPThemes.IsAppThemed) return;
  if (RPThemes.IsThemeActive() && RPThemes.IsAppThemed()) FTheme = RPThemes.OpenThemeData(Handle(), L"Edit");
}

void TRPScroller::CloseTheme() {
  if (FTheme && RPThemes.CloseThemeData) RPThemes.CloseThemeData(FTheme);
  FTheme = nullptr;
}

LOGPALETTE* TRPScroller::CreateLogPalette() {
  constexpr int kEntries = 216;
  // The size is a head of two 16-bit fields plus 216 entries of 4 bytes, 868 in all. GPTR gives
  // fixed, zeroed memory: the pointer itself can be passed to GlobalFree, and the peFlags left
  // unset below are 0.
  auto* log = static_cast<LOGPALETTE*>(GlobalAlloc(GPTR, 4 + 4 * kEntries));
  if (!log) throw std::bad_alloc();
  log->palVersion = 0x300;
  log->palNumEntries = kEntries;
  // palPalEntry is declared with one entry; the block holds all 216 after the 4-byte head.
  auto* entries = reinterpret_cast<PALETTEENTRY*>(reinterpret_cast<Byte*>(log) + 4);
  for (int b = 0; b < 6; ++b)
    for (int g = 0; g < 6; ++g)
      for (int r = 0; r < 6; ++r) {
        // Red runs fastest and blue slowest: r = 5, g = 0, b = 1 lands at 36 + 0 + 5 = 41 with the
        // colour (255, 0, 51).
        PALETTEENTRY& e = entries[b * 36 + g * 6 + r];
        e.peRed = static_cast<BYTE>(kPaletteLevels[r]);
        e.peGreen = static_cast<BYTE>(kPaletteLevels[g]);
        e.peBlue = static_cast<BYTE>(kPaletteLevels[b]);
      }
  return log;
}

void TRPScroller::FreePalette() {
  if (FPalette) DeleteObject(FPalette);
  if (FLogPalette) GlobalFree(FLogPalette);
  FPalette = nullptr;
  FLogPalette = nullptr;
}

void TRPScroller::UpdatePaletteInfo() {
  if (ComponentState().Contains(csDesigning) || FDoInPaletteMode == rppaDoNothing || !ScreenIsPaletted()) {
    FreePalette();
    return;
  }
  // An existing palette is kept, since its contents don't depend on which palette action is
  // chosen.
  if (FPalette) return;
  FLogPalette = CreateLogPalette();
  FPalette = CreatePalette(FLogPalette);
}

// ---- in-place editing

TWinControl* TRPScroller::GetInplaceEditor() {
  return FInplaceData ? InplaceEditorOf(FInplaceData) : nullptr;
}

TCustomRPData* TRPScroller::GetActiveInplaceData() {
  return FInplaceData ? FInplaceData->GetContentData() : nullptr;
}

void TRPScroller::DestroyInplaceEditor() {
  TWinControl* editor = GetInplaceEditor();
  // An editor that is itself a scroller may be running one of its own handlers, so it decides
  // through the virtual call when to go; other controls are freed directly.
  if (auto* scroller = dynamic_cast<TRPScroller*>(editor))
    scroller->ReleaseAsInplaceEditor();
  else if (editor)
    Free(editor);
}

void TRPScroller::SetInplaceEditing(TCustomRPData* document, TCustomRPItemInfo* item) {
  if (FInplaceData && FInplaceData != document) {
    // The editor goes first because GetInplaceEditor finds it through FInplaceData, which
    // ClearInplaceEditing resets.
    DestroyInplaceEditor();
    ClearInplaceEditing(FInplaceData);
  }
  FInplaceData = document;
  FInplaceItem = item;
  // MoveControls adds to the Tag, so it has to start from the editor's present top.
  if (TWinControl* editor = GetInplaceEditor()) editor->SetTag(editor->Top());
}

void TRPScroller::AssignInplaceDocument(TCustomRPData* document) {
  FInplaceData = document;
  if (!document) FInplaceItem = nullptr;
}

void TRPScroller::ClearInplaceEditing(TCustomRPData* document) {
  if (!FInplaceData || (document != FInplaceData && document != FInplaceData->GetContentData())) return;
  // The content is deselected while the document is still recorded, and not at all during
  // destruction.
  if (!ComponentState().Contains(csDestroying)) DeselectInplaceContent(FInplaceData->GetContentData());
  FInplaceData = nullptr;
  TCustomRPItemInfo* item = FInplaceItem;
  // Both fields are empty before the item is told, so a call back into this control from
  // MouseLeave finds no editing in progress.
  FInplaceItem = nullptr;
  if (item) item->MouseLeave();
}

bool TRPScroller::IsFocusedInChain() {
  if (Focused()) return true;
  TWinControl* editor = GetInplaceEditor();
  if (!editor) return false;
  // Tables inside cells nest scrollers, so the question is passed inwards until one has the focus
  // or has no editor; any other kind of control ends the chain.
  if (auto* inner = dynamic_cast<TRPScroller*>(editor)) return inner->IsFocusedInChain();
  return editor->Focused();
}

}  // namespace tk
