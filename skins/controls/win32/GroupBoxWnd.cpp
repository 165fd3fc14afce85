// The group-box handler: its messages and its rendering.
#include "skins/controls/win32/GroupBoxWnd.h"

#include "skins/controls/win32/ButtonRules.h"
#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/SystemFonts.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/ControlTreePainting.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

// Draws a group box through a cache bitmap: the parent's background, the skin's frame and the
// caption are rendered there and then copied to the window around its children. Outside dialog
// mode WM_PAINT does this work; in dialog mode the non-client paint draws only the frame and the
// dialog fills the inside. Rendering, clipping and the caption-height answer all rest on the same
// caption rectangle, which needs the cache and its font ready before the text is measured. After a
// paint the direct children are told that their parent has changed.
TK_IMPLEMENT_CLASS(TskGroupBoxWnd, TskMainWnd)

namespace {

BOOL CALLBACK TellParentUpdated(HWND child, LPARAM parent) {
  // EnumChildWindows also visits grandchildren and deeper windows; the parent test keeps only
  // direct children.
  if (GetParent(child) == reinterpret_cast<HWND>(parent) && IsWindowVisible(child))
    SendSkinCommand(child, CmdParentUpdated, 0);
  // TRUE keeps the enumeration going, also after a child that was skipped.
  return TRUE;
}

}  // namespace

TRect TskGroupBoxWnd::CaptionRect() {
  // An empty rectangle makes the caption band 0 high, so the frame starts at the window's top
  // edge.
  if (CaptionText.empty()) return TRect{};
  // The caption height can be asked for before the first paint, when there is no cache to measure
  // in. With a cache, selecting the font is enough and the bitmap's content stays.
  if (SkinData->CacheBitmap)
    SelectWindowFont(this);
  else
    PrepareHandlerCache(this);
  // A width of 0 does not cut the text: for a single line DT_CALCRECT widens the rectangle to fit.
  const TSize text = MeasureCaption(this, 0, DT_CENTER | DT_SINGLELINE);
  // The cache is the screen's picture: a mirrored layout has the caption at the right.
  return GroupBoxCaptionRect(
      WindowSize.X, text,
      (GetWindowLongPtrW(HandledWnd, GWL_EXSTYLE) & WS_EX_RTLREADING) || MirroredLayout(HandledWnd), true);
}

void TskGroupBoxWnd::Invalidate() {
  SkinData->BackgroundChanged = true;
  // RDW_FRAME is needed for dialog mode, where the box is painted on WM_NCPAINT and not on
  // WM_PAINT.
  RedrawWindow(HandledWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void TskGroupBoxWnd::WndProc(TMessage& Message) {
  if (!HandlerSkinActive(this)) {
    TskMainWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Redrawing is off while the original procedure handles the focus change, so what it draws
      // directly does not flash over the skin. Turning it on again repaints nothing by itself,
      // hence the Invalidate.
      SendMessageW(HandledWnd, WM_SETREDRAW, 0, 0);
      TskMainWnd::WndProc(Message);
      SendMessageW(HandledWnd, WM_SETREDRAW, 1, 0);
      Invalidate();
      return;
    case WM_SETTEXT:
      TskMainWnd::WndProc(Message);
      Invalidate();
      return;
    case WM_PAINT:
      if (InDialogMode) break;
      PaintBox(Message);
      return;
    case WM_ERASEBKGND:
      if (InDialogMode) break;
      // Only the library's own erase request (wParam = lParam) paints; the rest is covered by WM_PAINT.
      if (Message.WParam == WPARAM(Message.LParam)) {
        auto dc = reinterpret_cast<HDC>(Message.WParam);
        // Unlike PaintBox, which renders on each paint, this path uses the cache again while it is
        // still current.
        if (SkinData->BackgroundChanged) RenderToCache();
        const TUnmirroredDC unmirrored(dc);
        if (SkinData->HasComplexBackground())
          BitBlt(dc, 0, 0, WindowSize.X, WindowSize.Y, SkinData->CacheBitmap->Canvas()->Handle(), 0, 0,
                 SRCCOPY);
        else
          FillRectSolid(dc, Rect(0, 0, WindowSize.X, WindowSize.Y), GetWindowBgColor(HandledWnd));
      }
      Message.Result = 1;
      return;
    case WM_NCPAINT:
      if (!InDialogMode) break;
      // wParam holds a region here, not a DC. With both parameters zero, PaintBox fetches the
      // window's own DC.
      Message.WParam = 0;
      Message.LParam = 0;
      PaintBox(Message);
      Message.Result = 1;
      return;
    case WM_PARENTNOTIFY:
      TskMainWnd::WndProc(Message);
      if (LOWORD(Message.WParam) == WM_CREATE && SkinData->OwnerControl)
        RequestSkinHandler(SkinData->OwnerControl);
      return;
    case WM_PRINT:
      SkinData->BackgroundChanged = true;
      // The print flags give way to the mark by which PaintBox knows that wParam holds a DC to
      // draw into.
      Message.LParam = 1;
      PaintBox(Message);
      return;
    default:
      if (Message.Msg != SkinCommandMessage) break;
      switch (HIWORD(Message.WParam)) {
        case CmdRemoveSkin:
          if (TControl* owner = SkinData->OwnerControl) {
            TControlStyle style = owner->ControlStyle();
            // Takes csOpaque off the owner, then lets the base handle the command itself.
            style.Exclude(csOpaque);
            owner->SetControlStyle(style);
          }
          break;
        case CmdGetCaptionHeight:
          // The caption's place depends on the window's width, so the geometry is refreshed first.
          // Without a caption the answer is 0.
          UpdateWndGeometry(this);
          Message.Result = RectHeight(CaptionRect());
          return;
        case CmdGetBackground:
        case CmdGetBgColor:
          // Without its section the box shows its parent inside its frame: its children are told that.
          if (SkinData->IsSkinned() || !GetParent(HandledWnd)) break;
          AnswerParentBackground(Message);
          return;
      }
      break;
  }
  TskMainWnd::WndProc(Message);
}

void TskGroupBoxWnd::AnswerParentBackground(TMessage& Message) {
  // The colour is answered through the message result, the full background through the structure
  // in LParam, which is left out when that is null.
  if (HIWORD(Message.WParam) == CmdGetBgColor) {
    Message.Result = LRESULT(GetWindowBgColor(GetParent(HandledWnd)));
    return;
  }
  if (Message.LParam)
    SkinData->FillParentBackgroundInfo(*reinterpret_cast<TsBackgroundInfo*>(Message.LParam), HandledWnd);
  Message.Result = 0;
}

void TskGroupBoxWnd::PaintBox(TMessage& Message) {
  UpdateWndGeometry(this);
  PAINTSTRUCT ps{};
  const bool painting = Message.Msg == WM_PAINT;
  // Called even if the box turns out to be updating and nothing is drawn: without it the update
  // region would stay and WM_PAINT would keep coming.
  if (painting) BeginPaint(HandledWnd, &ps);
  SkinData->IsUpdating = SkinData->CheckUpdating();
  if (!SkinData->IsUpdating) {
    const bool given = Message.WParam && Message.LParam == 1;
    HDC dc = given ? reinterpret_cast<HDC>(Message.WParam) : GetWindowDC(HandledWnd);
    RenderToCache();
    const TRect whole = Rect(0, 0, WindowSize.X, WindowSize.Y);
    if (InDialogMode) {
      // Only the frame: the dialog paints the inside itself.
      const TsMaskData* border = SkinData->BorderMask();
      const int left = border ? border->BorderLeft : 0, right = border ? border->BorderRight : 0;
      const int bottom = border ? border->BorderBottom : 0;
      // Example: a 200 by 100 window with a 16 high caption and borders of 2 excludes (2, 16) to
      // (198, 98), leaving the caption band and three thin edges to paint.
      ExcludeClipRect(dc, left, RectHeight(CaptionRect()), WindowSize.X - right, WindowSize.Y - bottom);
    }
    {
      const TUnmirroredDC unmirrored(dc);
      SkinData->CopyCacheExcludingChildWindows(HandledWnd, whole, 0, 0, false, dc, whole);
    }
    // The unmirrored state has ended by now, so graphic controls are painted in the DC's own
    // layout.
    if (auto* owner = SkinData->OwnerWindowed()) PaintGraphicControls(dc, owner, true, TPoint{});
    if (!given) ReleaseDC(HandledWnd, dc);
    EnumChildWindows(HandledWnd, &TellParentUpdated, reinterpret_cast<LPARAM>(HandledWnd));
  }
  if (painting) EndPaint(HandledWnd, &ps);
  Message.Result = 0;
}

void TskGroupBoxWnd::RenderToCache() {
  const TsBackgroundCache behind = PrepareHandlerCache(this);
  TBitmap* cache = SkinData->CacheBitmap.get();
  HDC dc = cache->Canvas()->Handle();
  // Has to follow PrepareHandlerCache, which sets the size and font this measurement uses.
  const TRect caption = CaptionRect();
  const int band = RectHeight(caption);
  FillFromParent(dc, this, behind, Rect(0, 0, WindowSize.X, band));
  // The frame's top edge runs through the middle of the caption: with a band of 16 it starts at 8,
  // with 15 at 7.
  const TRect frame = Rect(0, band / 2, WindowSize.X, WindowSize.Y);
  // The item is painted over the parent's background; a skin without the section paints nothing over it.
  FillFromParent(dc, this, behind, Rect(0, band, WindowSize.X, WindowSize.Y));
  if (!IsRectEmpty(frame)) PaintSkinDataItem(SkinData, behind, true, cache, PosInParent, frame, 0);
  if (!CaptionText.empty()) {
    // The frame has just been painted across the lower half of the caption. Laying the parent's
    // background over that part again opens a gap in the line for the text.
    FillFromParent(dc, this, behind, caption);
    UINT flags = DT_SINGLELINE | DT_CENTER;
    if (GetWindowLongPtrW(HandledWnd, GWL_EXSTYLE) & WS_EX_RTLREADING) flags |= DT_RTLREADING;
    WriteCaption(this, caption, flags, 0, CaptionText, IsWindowEnabled(HandledWnd));
  }
  SkinData->BackgroundChanged = false;
}

}  // namespace tk
