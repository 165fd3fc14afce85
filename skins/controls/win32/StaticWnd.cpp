// The static-text handler and the link handler built on it.
#include "skins/controls/win32/StaticWnd.h"

#include "skins/controls/win32/ButtonRules.h"
#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/WindowText.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "toolkit/controls/Application.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

// Paints static texts and links through the skin while one is active and the window is not left to
// the system. Both classes share PaintWindow, which builds the picture in the cache and lets the
// virtual PaintContent add the text. They differ in the moment: the static draws on WM_PAINT and
// answers WM_ERASEBKGND without drawing, while the link draws on WM_ERASEBKGND and turns WM_PAINT
// into an erase. CaptionText is what gets drawn, so it is read again once the original procedure
// has taken a WM_SETTEXT.
TK_IMPLEMENT_CLASS(TskStaticWnd, TskMainWnd)
TK_IMPLEMENT_CLASS(TskLinkWnd, TskStaticWnd)

namespace {
// DT_WORDBREAK, DT_EXPANDTABS and DT_NOCLIP.
constexpr UINT kStaticTextFlags = 0x150;
constexpr UINT kRepaintNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
}  // namespace

bool TskStaticWnd::LeftToSystem() const {
  return (GetWindowLongPtrW(HandledWnd, GWL_STYLE) & WS_TABSTOP) ||
         (GetWindowLongPtrW(HandledWnd, GWL_EXSTYLE) & WS_EX_STATICEDGE);
}

void TskStaticWnd::RepaintAfter(TMessage& Message, bool setText) {
  // With redraw off, the original procedure cannot put its own unskinned text on the screen while
  // it stores the new one. Switching redraw on again repaints nothing by itself, hence the
  // RedrawWindow at the end.
  if (setText) SendMessageW(HandledWnd, WM_SETREDRAW, 0, 0);
  SkinData->BackgroundChanged = true;
  Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
  if (setText) {
    CaptionText = ReadWindowText(HandledWnd);
    SkinData->BackgroundChanged = true;
    SendMessageW(HandledWnd, WM_SETREDRAW, 1, 0);
  }
  RedrawWindow(HandledWnd, nullptr, nullptr, kRepaintNow);
}

void TskStaticWnd::WndProc(TMessage& Message) {
  if (LeftToSystem() || !HandlerSkinActive(this)) {
    TskMainWnd::WndProc(Message);
    return;
  }
  const bool visible = IsWindowVisible(HandledWnd);
  switch (Message.Msg) {
    case WM_MOVE:
    case WM_ENABLE:
    case WM_SETTEXT:
      // A hidden window must not reach RepaintAfter: WM_SETREDRAW with 1 gives a window the
      // visible style and would make it appear.
      if (!visible) break;
      RepaintAfter(Message, Message.Msg == WM_SETTEXT);
      return;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      BeginPaint(HandledWnd, &ps);
      if (visible) PaintWindow(Message);
      EndPaint(HandledWnd, &ps);
      Message.Result = 0;
      return;
    }
    case WM_ERASEBKGND:
      if (!visible) break;
      // Claims the erase without drawing, since PaintWindow covers the whole window; a system
      // erase in between would flicker.
      Message.Result = 1;
      return;
    case WM_NCPAINT:
      return;
    case WM_PRINT:
      PaintWindow(Message);
      return;
  }
  TskMainWnd::WndProc(Message);
}

void TskStaticWnd::PaintWindow(TMessage& Message) {
  const TsBackgroundCache behind = PrepareHandlerCache(this);
  const THandlerPaintDC dc(HandledWnd, Message.WParam);
  SkinData->BackgroundChanged = true;
  // The face over what lies behind: a static without a section of its own shows its parent.
  TBitmap* cache = SkinData->CacheBitmap.get();
  const TRect whole = Rect(0, 0, WindowSize.X, WindowSize.Y);
  FillFromParent(cache->Canvas()->Handle(), this, behind, whole);
  PaintSkinDataItem(SkinData, behind, true, cache, PosInParent, whole, 0);
  SkinData->BackgroundChanged = false;
  // The cache is copied once the content is in it, so the window goes from the old picture to the
  // new in one step.
  if (PaintContent())
    BitBlt(dc.Handle(), 0, 0, WindowSize.X, WindowSize.Y, cache->Canvas()->Handle(), 0, 0, SRCCOPY);
}

bool TskStaticWnd::PaintContent() {
  // No text is still a success: the face has to reach the window.
  if (CaptionText.empty()) return true;
  const LONG_PTR style = GetWindowLongPtrW(HandledWnd, GWL_STYLE);
  // With SS_CENTERIMAGE 0x150 becomes 0x164: word break goes out, single line and vertical
  // centring come in, as DT_VCENTER works on single lines alone.
  UINT flags = kStaticTextFlags;
  if (style & SS_NOPREFIX) flags |= DT_NOPREFIX;
  // One line centred between top and bottom, as the system writes it.
  if (style & SS_CENTERIMAGE) flags = (flags & ~UINT(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
  // The text stands where the static's own style puts it, as the system writes it: the cache is the
  // screen's picture, where a mirrored layout has a static's start at its right.
  const LONG_PTR kind = style & SS_TYPEMASK;
  // The comparison below swaps the sides in a mirrored layout: SS_RIGHT there gives true != true
  // and the text stands left, while a plain left static gives false != true and stands right.
  const bool toEnd = kind == SS_RIGHT || (GetWindowLongPtrW(HandledWnd, GWL_EXSTYLE) & WS_EX_RIGHT);
  if (kind == SS_CENTER)
    flags |= DT_CENTER;
  else if (toEnd != MirroredLayout(HandledWnd))
    flags |= DT_RIGHT;
  if (Application && Application->BiDiMode() == bdRightToLeft) flags |= DT_RTLREADING;
  WriteCaption(this, Rect(0, 0, WindowSize.X, WindowSize.Y), flags, 0, CaptionText,
               IsWindowEnabled(HandledWnd));
  return true;
}

void TskLinkWnd::WndProc(TMessage& Message) {
  if (LeftToSystem() || !HandlerSkinActive(this)) {
    TskStaticWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_MOVE:
    case WM_SETTEXT:
      // The link draws on erase, so the text is taken without switching its redraw off.
      Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
      if (Message.Msg == WM_SETTEXT) CaptionText = ReadWindowText(HandledWnd);
      SkinData->BackgroundChanged = true;
      RedrawWindow(HandledWnd, nullptr, nullptr, kRepaintNow);
      return;
    case WM_PAINT:
      PaintByErasing(HandledWnd, false);
      Message.Result = 0;
      return;
    case WM_ERASEBKGND:
      if (!IsWindowVisible(HandledWnd)) break;
      // WM_ERASEBKGND carries its DC in WParam, just where PaintWindow looks for one.
      PaintWindow(Message);
      Message.Result = 1;
      return;
  }
  TskStaticWnd::WndProc(Message);
}

bool TskLinkWnd::PaintContent() {
  TFont* font = SkinData->CacheBitmap->Canvas()->Font();
  TFontStyles style = font->Style();
  style.Include(fsUnderline);
  font->SetStyle(style);
  const bool mirrored = MirroredLayout(HandledWnd);
  // Four pixels more at the end of the text keep a line that barely fills the window from
  // wrapping: at a width of 80 it may run from 0 to 84, or mirrored from -4 to 80, where the
  // right-aligned text still starts at 80.
  const TRect r =
      mirrored ? Rect(-4, 0, WindowSize.X, WindowSize.Y) : Rect(0, 0, WindowSize.X + 4, WindowSize.Y);
  WriteCaption(this, r, kStaticTextFlags | (mirrored ? DT_RIGHT : 0), 0, LinkDisplayText(CaptionText),
               IsWindowEnabled(HandledWnd));
  return true;
}

}  // namespace tk
