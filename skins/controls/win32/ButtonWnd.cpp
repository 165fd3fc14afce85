// The push-button handlers: the messages that change the button's look, and its rendering.
#include "skins/controls/win32/ButtonWnd.h"

#include "skins/controls/win32/ButtonRules.h"
#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Draws a push button from a cached picture. Messages that change its look pass through WndProc,
// which marks SkinData->BackgroundChanged and asks for a redraw; painting then goes through
// PaintButton to RenderToCache. Rendering reads the button's state once and holds it in
// FRenderState while background, caption and glyph are drawn in turn. Hover follows the manager's
// hot control: enter and leave commands set and clear MouseInside, show or hide the glow and
// redraw.
TK_IMPLEMENT_CLASS(TskBtnWnd, TskMainWnd)
TK_IMPLEMENT_CLASS(TskBitBtnWnd, TskBtnWnd)

namespace {

bool CursorInside(const TRect& r) {
  POINT p{};
  GetCursorPos(&p);
  return PtInRect(r, TPoint{p.x, p.y});
}

void SetHot(HWND wnd) {
  if (auto setHot = SkinManagerServices().SetHotControl) setHot(DefaultManager, wnd);
}

bool IsHotControl(HWND wnd) { return DefaultManager && DefaultManager->HotControl == wnd; }

// The glow of `data` hidden, and every glow window freed with it: a pressed button or one the mouse left
// leaves no glow behind anywhere.
void HideAllGlows(TsCommonData* data) {
  data->HideGlow();
  if (auto freeAll = SkinManagerServices().FreeAllGlowEffects) freeAll(/*freeWindows=*/false);
}

}  // namespace

bool TskBtnWnd::Pushed() const { return SendMessageW(HandledWnd, BM_GETSTATE, 0, 0) & BST_PUSHED; }

int TskBtnWnd::ButtonState() {
  // A value of 0 or more is the state held by RenderToCache for the length of one rendering;
  // outside it the field is -1 and the window is asked afresh.
  if (FRenderState >= 0) return FRenderState;
  TPushButtonFacts facts;
  facts.Pushed = Pushed();
  facts.Enabled = IsWindowEnabled(HandledWnd);
  facts.Hot = GetFocus() == HandledWnd || IsHotControl(HandledWnd);
  facts.Default = IsDefaultPushButton(GetWindowLongPtrW(HandledWnd, GWL_STYLE), SkinData->OwnerControl);
  return PushButtonState(facts);
}

void TskBtnWnd::Redraw(UINT flags) { RedrawWindow(HandledWnd, nullptr, nullptr, flags); }

// Redrawing is off while the base class handles the message, so the button's own drawing does not
// flash over the skinned face. Turning it on again paints nothing by itself, so callers follow
// with Redraw().
void TskBtnWnd::PassOnQuietly(TMessage& Message) {
  SendMessageW(HandledWnd, WM_SETREDRAW, 0, 0);
  TskMainWnd::WndProc(Message);
  SendMessageW(HandledWnd, WM_SETREDRAW, 1, 0);
}

void TskBtnWnd::WndProc(TMessage& Message) {
  if (!HandlerSkinActive(this)) {
    TskMainWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_MOVE: {
      const TsGeneralData* section = SkinData->Section();
      // A see-through button shows what lies behind it, so a move makes its cached picture stale.
      // An opaque one keeps its picture.
      if (section && (section->Transparency > 0 || (section->HotTransparency > 0 && SkinData->IsHot()))) {
        SkinData->BackgroundChanged = true;
        Redraw(RDW_INVALIDATE | RDW_UPDATENOW);
      }
      break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (!IsWindowEnabled(HandledWnd)) break;
      PassOnQuietly(Message);
      SkinData->HasFocus = Message.Msg == WM_SETFOCUS;
      SkinData->BackgroundChanged = true;
      Redraw(RDW_INVALIDATE | RDW_FRAME);
      return;
    case WM_ENABLE:
    case WM_SETTEXT:
    case BM_SETSTATE:
      // Hidden buttons must not reach PassOnQuietly: the default handling of WM_SETREDRAW with 1
      // makes a window visible.
      if (!IsWindowVisible(HandledWnd)) break;
      PassOnQuietly(Message);
      SkinData->BackgroundChanged = true;
      Redraw(RDW_INVALIDATE | RDW_UPDATENOW);
      return;
    case WM_PAINT:
      // A hidden window still paints while it is being printed, as kStatePrinting tells.
      if (!IsWindowVisible(HandledWnd) && !(SkinData->StateFlags & kStatePrinting)) break;
      if (!SkinLookApplied) ApplySkinLook();
      PaintButton(Message);
      return;
    case WM_PRINT:
      PaintButton(Message);
      return;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
    case WM_UPDATEUISTATE:
      // Answered here without the base class, so neither an erased background nor a system-drawn
      // frame appears over the skinned picture.
      Message.Result = 1;
      return;
    case WM_MOUSEHOVER:
      SendSkinCommand(HandledWnd, CmdMouseEnter, 0);
      break;
    case WM_MOUSELEAVE:
      if (IsHotControl(HandledWnd)) SetHot(nullptr);
      break;
    default:
      if (Message.Msg != SkinCommandMessage) break;
      switch (HIWORD(Message.WParam)) {
        case CmdMouseEnter:
          // A second enter, or one for a button that is no longer the hot control, changes nothing
          // here and just goes on to the base class.
          if (SkinData->MouseInside || !IsHotControl(HandledWnd)) break;
          UpdateWndGeometry(this);
          // The pointer may have gone by the time the command is handled; the command is then
          // dropped before any hot state or glow is set. The geometry is brought up to date first
          // because the test compares screen positions.
          if (!CursorInside(WindowRect)) return;
          SkinData->MouseInside = true;
          SkinData->BackgroundChanged = true;
          SkinData->SetUpdating(false);
          Redraw(RDW_INVALIDATE | RDW_UPDATENOW);
          SkinData->ShowGlow(false, HandledWnd);
          break;
        case CmdMouseLeave:
          // Without a matching enter there is no hover look to undo.
          if (!SkinData->MouseInside) break;
          HideAllGlows(SkinData);
          SkinData->MouseInside = false;
          SkinData->SetUpdating(false);
          SkinData->BackgroundChanged = true;
          Redraw(RDW_INVALIDATE | RDW_UPDATENOW);
          break;
      }
      break;
  }
  TskMainWnd::WndProc(Message);
  // While the mouse is captured, as during a press, moves arrive from outside the window too.
  // Checking the position after the base class has run lets the button give up its hot state then.
  if (Message.Msg == WM_MOUSEMOVE && DefaultManager &&
      !DefaultManager->ComponentState().Contains(csDesigning) && IsWindowEnabled(HandledWnd)) {
    UpdateWndGeometry(this);
    if (!CursorInside(WindowRect) && IsHotControl(HandledWnd)) SetHot(nullptr);
  }
}

void TskBtnWnd::PaintButton(TMessage& Message) {
  // While a form animation runs, the button paints only when the animation prints it, and then whatever
  // its updating state: the animation's picture needs it now.
  const bool animating = AnimationRunning();
  PaintFromCache(
      this, Message, !animating || SkinData->PrintTarget,
      [this] {
        SkinData->BackgroundChanged = true;
        RenderToCache();
      },
      /*checkUpdating=*/!animating);
}

void TskBtnWnd::RenderToCache() {
  const TsBackgroundCache behind = PrepareHandlerCache(this);
  const int state = ButtonState();
  // Held after ButtonState() has read the window, so that caption and glyph see the same state as
  // the background even if focus or hover changes meanwhile. The guard puts back -1 on every way
  // out.
  FRenderState = state;
  ScopeGuard rendered([this] { FRenderState = -1; });
  if (state == 2) HideAllGlows(SkinData);
  const TRect whole = Rect(0, 0, WindowSize.X, WindowSize.Y);
  // What shows where the section paints nothing (or where there is no section).
  FillFromParent(SkinData->CacheBitmap->Canvas()->Handle(), this, behind, whole);
  PaintSkinDataItem(SkinData, behind, true, SkinData->CacheBitmap.get(), PosInParent, whole, state);
  PaintCaption();
  PaintGlyph();
  // Fading comes last so that it covers caption and glyph as well; DrawCaptionText counts on this
  // when it writes in enabled colours.
  if (!IsWindowEnabled(HandledWnd)) FadeDisabledCache(this, behind);
  SkinData->BackgroundChanged = false;
}

int TskBtnWnd::GetMaxTextWidth() {
  return ButtonMaxTextWidth(CaptionText.empty(), WindowSize.X, GetGlyphSize().cx);
}

TSize TskBtnWnd::GetCaptionSize() {
  const bool multiLine = GetWindowLongPtrW(HandledWnd, GWL_STYLE) & BS_MULTILINE;
  // The limit is widened by 2 pixels for measuring: a window 100 wide with a glyph of 16 allows
  // 84, so the caption is measured within 86.
  return MeasureCaption(this, GetMaxTextWidth() + 2,
                        DT_NOPREFIX | DT_EXPANDTABS | DT_CENTER | (multiLine ? DT_WORDBREAK : 0));
}

TRect TskBtnWnd::GetCaptionRect() { return ButtonCaptionRect(WindowSize, GetCaptionSize(), Pushed()); }

void TskBtnWnd::DrawCaptionText(const TRect& r, UINT flags) {
  // A disabled button is faded whole once rendered: its text takes the enabled colours.
  WriteCaption(this, r, flags, ButtonState() != 0 ? 1 : 0, CaptionText, /*enabled=*/true);
}

void TskBtnWnd::PaintCaption() {
  TRect r = GetCaptionRect();
  const LONG_PTR style = GetWindowLongPtrW(HandledWnd, GWL_STYLE);
  UINT flags = DT_CENTER | DT_EXPANDTABS;
  if (style & BS_MULTILINE) flags |= DT_WORDBREAK;
  if (GetWindowLongPtrW(HandledWnd, GWL_EXSTYLE) & WS_EX_RTLREADING) flags |= DT_RTLREADING;
  DrawCaptionText(r, flags);
  const TsGeneralData* section = SkinData->Section();
  if (IsWindowEnabled(HandledWnd) && (SendMessageW(HandledWnd, BM_GETSTATE, 0, 0) & BST_FOCUS) &&
      !CaptionText.empty() && section && section->ShowFocus) {
    // The text is already written, so r can be grown by a pixel on each side to keep the focus
    // rectangle clear of it.
    InflateRect(r, 1, 1);
    DrawCacheFocusRect(this, r);
  }
}

}  // namespace tk
