// The spin handler: its messages, the states of its two halves and their rendering.
#include "skins/controls/win32/SpinWnd.h"

#include <commctrl.h>

#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Runs an up-down control's messages and paints its two halves. Button messages set MousePressed
// and mouse moves may change the manager's hot control, but which half is hot or pressed is worked
// out from the cursor at each paint. PaintSpin refreshes the geometry, then the arrow states, then
// renders into the skin data's cache and copies that to the window; each step relies on the one
// before. Without an active skin the messages go straight to the base handler.
TK_IMPLEMENT_CLASS(TskSpinWnd, TskMainWnd)

bool TskSpinWnd::IsVertical() { return !(GetWindowLongPtrW(HandledWnd, GWL_STYLE) & UDS_HORZ); }

// The first half takes the odd pixel: at a height of 21 it covers rows 0 to 10 and the second rows
// 10 to 20, sharing row 10. LeftOffset counts in the vertical layout alone.
TRect TskSpinWnd::FirstPartRect() {
  const int w = WindowSize.X, h = WindowSize.Y;
  return IsVertical() ? Rect(LeftOffset, 0, w, h - h / 2) : Rect(0, 0, w - w / 2, h);
}

TRect TskSpinWnd::SecondPartRect() {
  const int w = WindowSize.X, h = WindowSize.Y;
  return IsVertical() ? Rect(LeftOffset, h / 2, w, h) : Rect(w / 2, 0, w, h);
}

void TskSpinWnd::Redraw() { RedrawWindow(HandledWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

void TskSpinWnd::WndProc(TMessage& Message) {
  if (!HandlerSkinActive(this)) {
    TskMainWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_PAINT:
      PaintSpin(Message);
      return;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      Message.Result = 0;
      return;
    // Set before the base handler runs, so a paint during its work already sees the new state; the
    // redraw for it follows after that call.
    case WM_LBUTTONDOWN:
      MousePressed = 1;
      break;
    case WM_LBUTTONUP:
      MousePressed = 0;
      break;
    case WM_MOUSELEAVE:
      InvalidateRect(HandledWnd, nullptr, FALSE);
      break;
    default:
      if (Message.Msg == SkinCommandMessage && HIWORD(Message.WParam) == CmdMouseLeave)
        RedrawWindow(HandledWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
      break;
  }
  TskMainWnd::WndProc(Message);
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
      TrackHot();
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      Redraw();
      break;
    case WM_LBUTTONDBLCLK:
      // The system answers a double click without a press of its own: the pressed look shows once.
      MousePressed = 1;
      // RDW_UPDATENOW has the window painted before Redraw returns, so the paint still reads
      // MousePressed as 1 and the reset below cannot overtake it.
      Redraw();
      MousePressed = 0;
      break;
  }
}

void TskSpinWnd::TrackHot() {
  TsSkinManager* manager = DefaultManager;
  auto setHot = SkinManagerServices().SetHotControl;
  if (!manager || manager->ComponentState().Contains(csDesigning) || !IsWindowEnabled(HandledWnd)) return;
  RECT r{};
  GetWindowRect(HandledWnd, &r);
  POINT cursor{};
  GetCursorPos(&cursor);
  // A move can arrive with the cursor outside, as when the mouse is captured during a press; the
  // window then gives up being hot.
  if (PtInRect(&r, cursor)) {
    // The mouse moves from one half to the other without leaving the hot window.
    if (manager->HotControl == HandledWnd)
      Redraw();
    else if (setHot)
      setHot(manager, HandledWnd);
  } else if (manager->HotControl == HandledWnd && setHot) {
    setHot(manager, nullptr);
  }
}

// Needs WindowRect in screen coordinates and up to date, as it is compared with the cursor. The
// half under the mouse gets MousePressed + 1, so 1 is hot and 2 pressed; the other half stays 0,
// and both do when the cursor is outside.
void TskSpinWnd::UpdateArrowStates() {
  FirstArrowState = SecondArrowState = 0;
  POINT cursor{};
  GetCursorPos(&cursor);
  if (!PtInRect(WindowRect, TPoint{cursor.x, cursor.y})) return;
  const bool inFirst = IsVertical() ? cursor.y < WindowRect.Bottom - WindowSize.Y / 2
                                    : cursor.x < WindowRect.Right - WindowSize.X / 2;
  (inFirst ? FirstArrowState : SecondArrowState) = MousePressed + 1;
}

void TskSpinWnd::PaintSpin(TMessage& Message) {
  UpdateWndGeometry(this);
  UpdateArrowStates();
  PAINTSTRUCT ps{};
  const bool painting = Message.Msg == WM_PAINT;
  if (painting) BeginPaint(HandledWnd, &ps);
  // Ends the paint on the early return below too. BeginPaint has validated the window by then, so
  // a skin data that is updating does not bring WM_PAINT back in a loop.
  ScopeGuard done([&] {
    if (painting) EndPaint(HandledWnd, &ps);
  });
  Message.Result = 0;
  SkinData->IsUpdating = SkinData->CheckUpdating();
  if (SkinData->IsUpdating) return;
  // A DC handed over in WParam belongs to the sender and is not released here. The window's own DC
  // is used rather than the one from BeginPaint, so the copy is not clipped to the update region.
  HDC dc = Message.WParam ? reinterpret_cast<HDC>(Message.WParam) : GetDC(HandledWnd);
  SkinData->BackgroundChanged = true;
  RenderToCache();
  const int left = IsVertical() ? LeftOffset : 0;
  BitBlt(dc, left, 0, WindowSize.X - left, WindowSize.Y, SkinData->CacheBitmap->Canvas()->Handle(), left, 0,
         SRCCOPY);
  if (!Message.WParam) ReleaseDC(HandledWnd, dc);
}

void TskSpinWnd::RenderToCache() {
  // A skin without the spin's own section draws it as a button.
  if (SkinData->SectionIndex < 0) SkinData->SetSkinSection("BUTTON");
  const TsBackgroundCache behind = PrepareHandlerCache(this);
  TBitmap* cache = SkinData->CacheBitmap.get();
  FillFromParent(cache->Canvas()->Handle(), this, behind, Rect(0, 0, WindowSize.X, WindowSize.Y));
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TsConstIndexes* indexes = manager ? &manager->Model().ConstIndexes : nullptr;
  const bool vertical = IsVertical();
  const struct {
    TRect Part;
    int State;
    int Glyph;
  } parts[] = {
      {FirstPartRect(), FirstArrowState, indexes ? (vertical ? indexes->ArrowTop : indexes->ArrowLeft) : -1},
      {SecondPartRect(), SecondArrowState,
       indexes ? (vertical ? indexes->ArrowBottom : indexes->ArrowRight) : -1},
  };
  for (const auto& p : parts) {
    if (IsRectEmpty(p.Part)) continue;
    PaintSkinDataItem(SkinData, behind, true, cache, PosInParent, p.Part, p.State);
    const TsMaskData* glyph = manager ? manager->Model().MaskOrNil(p.Glyph) : nullptr;
    if (!glyph) continue;
    // Centres the glyph in its half: a part from 2 to 17 is 15 wide, and a glyph 7 wide starts at
    // 2 + (15 - 7) / 2 = 6.
    const TPoint at{p.Part.Left + (RectWidth(p.Part) - MaskStateWidth(*glyph)) / 2,
                    p.Part.Top + (RectHeight(p.Part) - MaskStateHeight(*glyph)) / 2};
    DrawMaskGlyph(cache, at, p.State, behind, *glyph, 1);
  }
  SkinData->BackgroundChanged = false;
}

}  // namespace tk
