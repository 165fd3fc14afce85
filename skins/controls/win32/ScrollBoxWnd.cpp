// The scroll-box handler: its window procedure and its painting.
#include "skins/controls/win32/ScrollBoxWnd.h"

#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/ScrollBarPainting.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/ControlTreePainting.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinDrawing.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

// Serves a window whose owner accepts child controls, drawing its face out of a cached bitmap.
// WndProc sends skin commands and ordinary messages to two helpers, and a false from either hands
// the message to TskScrollWnd. Messages that alter the look mostly just set BackgroundChanged; a
// later paint then has PaintBoxFace render the cache and clear the flag. The client area is copied
// from the inside of that cache and the frame from its outer strips, so both must come from one
// rendering.
TK_IMPLEMENT_CLASS(TskScrollBoxWnd, TskScrollWnd)

namespace {

// The frame the face keeps around the client area.
constexpr int kBoxFrameWidth = 2;

}  // namespace

// Also false without skin data or an owner, so code past this test in WndProc uses both unchecked.
bool TskScrollBoxWnd::AcceptsChildren() const {
  const TControl* owner = SkinData ? SkinData->OwnerControl : nullptr;
  return owner && owner->ControlStyle().Contains(csAcceptsControls);
}

void TskScrollBoxWnd::TellChildren(int Command) {
  // LParam names the manager because scroll handlers compare it with their own before acting on a
  // refresh or a removal.
  TMessage message{SkinCommandMessage, SkinCommandParam(TSkinCommand(Command)),
                   LPARAM(SkinData->GetSkinManager()), 0};
  BroadcastSkinCommand(SkinData->OwnerControl, HandledWnd, message);
}

// Skin commands are tried before the skinned test, so the box answers them while unskinned too.
// Ordinary messages reach HandleBoxMessage only while it is skinned.
void TskScrollBoxWnd::WndProc(TMessage& Message) {
  if (!AcceptsChildren()) {
    TskScrollWnd::WndProc(Message);
  } else if (Message.Msg == SkinCommandMessage) {
    if (!HandleBoxCommand(Message)) TskScrollWnd::WndProc(Message);
  } else if (!SkinData->IsSkinned(false) || !HandleBoxMessage(Message)) {
    TskScrollWnd::WndProc(Message);
  }
  // Whatever answered the move, the frame and the bars are drawn at the new place.
  if (Message.Msg == WM_WINDOWPOSCHANGING && IsWindow(HandledWnd)) SendMessageW(HandledWnd, WM_NCPAINT, 0, 0);
}

bool TskScrollBoxWnd::HandleBoxCommand(TMessage& Message) {
  switch (HIWORD(Message.WParam)) {
    case CmdSetNewSkin:
    case CmdRefresh:
      // The box handles the command before its children hear of it, so on a refresh its own
      // background is already marked stale.
      TskScrollWnd::WndProc(Message);
      BroadcastSkinCommand(SkinData->OwnerControl, HandledWnd, Message);
      return true;
    case CmdRemoveSkin: {
      // The section and the opaque flag are cleared before the base handler passes the command on.
      SkinData->SectionIndex = -1;
      TControlStyle style = SkinData->OwnerControl->ControlStyle();
      style.Exclude(csOpaque);
      SkinData->OwnerControl->SetControlStyle(style);
      TskScrollWnd::WndProc(Message);
      return true;
    }
    case CmdIsHandled:
      Message.Result = 1;
      return true;
    case CmdBorderToCache:
      // The box paints its frame from its own face; a border drawn into the cache would be painted over.
      Message.Result = 0;
      return true;
    case CmdGetApplication:
      Message.Result = reinterpret_cast<LRESULT>(Application);
      return true;
  }
  return false;
}

bool TskScrollBoxWnd::HandleBoxMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE:
    case CM_TEXTCHANGED:
      // Only marked here: false lets the base handler go on, and the next paint renders the face.
      SkinData->BackgroundChanged = true;
      return false;
    case WM_SETTEXT:
      // Turning WM_SETREDRAW back on makes a hidden window visible, so a hidden box takes the
      // plain route.
      if (!IsWindowVisible(HandledWnd)) return false;
      SendMessageW(HandledWnd, WM_SETREDRAW, 0, 0);
      TskScrollWnd::WndProc(Message);
      SendMessageW(HandledWnd, WM_SETREDRAW, 1, 0);
      SkinData->BackgroundChanged = true;
      SendMessageW(HandledWnd, WM_PAINT, 0, 0);
      return true;
    case WM_PAINT:
      // The painting happens on the WM_ERASEBKGND that BeginPaint sends.
      PaintByErasing(HandledWnd, true);
      Message.Result = 0;
      return true;
    case WM_ERASEBKGND:
      PaintBoxBackground(reinterpret_cast<HDC>(Message.WParam));
      Message.Result = 1;
      return true;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
      // With any transparency the face shows what lies behind it, so a move alone makes the cache
      // stale. At zero the cache is kept.
      if (const TsGenState* normal = SkinData->SectionState(0); normal && normal->Transparency != 0)
        SkinData->BackgroundChanged = true;
      return false;
    case WM_NCPAINT:
      // IgnoreStyleChange is set while NCCalcSize has the bar styles taken off for a moment; the
      // base handler takes a frame paint that comes then.
      if (!IsWindowVisible(HandledWnd) || IgnoreStyleChange) return false;
      PaintNonClientBox(Message);
      return true;
    case WM_UPDATEUISTATE:
      Message.Result = 1;
      return true;
    case WM_PARENTNOTIFY:
      // This message also reports mouse clicks in children; those go to the base handler.
      if (LOWORD(Message.WParam) != WM_CREATE && LOWORD(Message.WParam) != WM_DESTROY) return false;
      TskScrollWnd::WndProc(Message);
      if (LOWORD(Message.WParam) == WM_CREATE) RequestSkinHandler(SkinData->OwnerControl);
      return true;
    case WM_PRINT:
      PrintBox(Message);
      return true;
    case CM_SHOWINGCHANGED:
      if (SkinData->OwnerControl->Visible()) {
        RequestSkinHandler(SkinData->OwnerControl);
        // The order matters: an unskinned scroll handler looks up its indexes on CmdSetNewSkin,
        // and acts on CmdRefresh only once it is skinned.
        TellChildren(CmdSetNewSkin);
        TellChildren(CmdRefresh);
      }
      return false;
  }
  return false;
}

void TskScrollBoxWnd::PaintNonClientBox(TMessage& Message) {
  // Set ahead of the early returns, as the caller reports the message handled whichever way this
  // ends.
  Message.Result = 0;
  if (AnimationRunning()) return;
  UpdateWndGeometry(this);
  SkinData->IsUpdating = SkinData->CheckUpdating();
  if (SkinData->IsUpdating) return;
  HDC dc = GetWindowDC(HandledWnd);
  RECT clip{};
  // An empty clip box means nothing would show, so the work is skipped; the print target is
  // painted regardless.
  if (dc == SkinData->PrintTarget || GetClipBox(dc, &clip) != NULLREGION) {
    if (SkinData->BackgroundChanged) {
      if (!SkinLookApplied) ApplySkinLook();
      PaintBoxFace();
    }
    const int saved = SaveDC(dc);
    PaintScrollBars(HandledWnd, dc, NoThumbOverride);
    // Copied from the same window coordinates in the cache, so the strips meet the interior that
    // PaintBoxBackground takes from (2, 2).
    CopyBorderStrips(dc, 0, 0, WindowSize.X, WindowSize.Y, SkinData->CacheBitmap->Canvas()->Handle(), 0, 0,
                     kBoxFrameWidth);
    RestoreDC(dc, saved);
  }
  ReleaseDC(HandledWnd, dc);
}

void TskScrollBoxWnd::PrintBox(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  // The printed picture is the whole window: the client background goes where the client area lies.
  RECT window{}, client{};
  GetWindowRect(HandledWnd, &window);
  GetClientRect(HandledWnd, &client);
  // Brings the client rectangle into screen coordinates like the window's, so their difference is
  // the offset: a window at 100 with its client at 102 gives 2. RestoreDC undoes the shift, since
  // the frame is painted in window coordinates.
  MapWindowPoints(HandledWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const int saved = SaveDC(dc);
  OffsetViewportOrgEx(dc, client.left - window.left, client.top - window.top, nullptr);
  PaintBoxBackground(dc);
  RestoreDC(dc, saved);
  PaintBoxFrame(dc);
  Message.Result = 0;
}

void TskScrollBoxWnd::PaintBoxBackground(HDC DC) {
  auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl);
  if (!owner || owner->ComponentState().Contains(csDestroying)) return;
  if (TWinControl* parent = owner->Parent(); parent && parent->ControlState().Contains(csCreating)) return;
  // When updating, nothing is painted and BackgroundChanged stays as it was, so a stale cache is
  // still rendered later.
  SkinData->IsUpdating = SkinData->CheckUpdating();
  if (SkinData->IsUpdating) return;
  UpdateWndGeometry(this);
  HDC dc = DC ? DC : GetWindowDC(HandledWnd);
  const int saved = SaveDC(dc);
  if (CacheWantsRender(SkinData, dc, owner->Width(), owner->Height())) PaintBoxFace();
  // A 200 by 100 box leaves 196 by 96. The copy starts at (2, 2) in the cache and lands at (0, 0)
  // in the client area.
  const int w = owner->Width() - 2 * kBoxFrameWidth, h = owner->Height() - 2 * kBoxFrameWidth;
  SkinData->CopyCacheExcludingChildren(owner, Rect(kBoxFrameWidth, kBoxFrameWidth, w, h), 0, 0, true, dc,
                                       Rect(0, 0, w, h));
  // Comes after the background copy, which would otherwise cover these controls.
  PaintGraphicControls(dc, owner, true, TPoint{});
  RepaintChildrenAfterUpdate(owner);
  RestoreDC(dc, saved);
  if (!DC) ReleaseDC(HandledWnd, dc);
}

// The cache is prepared first because its size bounds the painting. The position in the parent
// goes along with the parent's background, and PosInParent stands in when there is no owner.
void TskScrollBoxWnd::PaintBoxFace() {
  SkinData->PrepareCacheBmp();
  TsBackgroundCache behind;
  SkinData->GetParentBackgroundCache(behind);
  TBitmap* cache = SkinData->CacheBitmap.get();
  const TControl* owner = SkinData->OwnerControl;
  const TPoint place = owner ? Point(owner->Left(), owner->Top()) : PosInParent;
  PaintSkinDataItem(SkinData, behind, false, cache, place, Rect(0, 0, cache->Width(), cache->Height()), 0);
  SkinData->BackgroundChanged = false;
}

void TskScrollBoxWnd::PaintBoxFrame(HDC DC) {
  RECT window{};
  GetWindowRect(HandledWnd, &window);
  WindowRect = Rect(window.left, window.top, window.right, window.bottom);
  WindowSize = Point(window.right - window.left, window.bottom - window.top);
  HDC dc = DC ? DC : GetWindowDC(HandledWnd);
  // Rendered whatever BackgroundChanged says, unlike in PaintNonClientBox.
  PaintBoxFace();
  PaintScrollBars(HandledWnd, dc, NoThumbOverride);
  // The frame's width from the top edge: the client's width is short by the vertical bar too, whose
  // strip would be painted over.
  POINT origin{0, 0};
  ClientToScreen(HandledWnd, &origin);
  // A window top of 100 and a client origin of 102 give 2; a client that starts at the top edge
  // gives 0 and no strips.
  const int frame = origin.y - window.top;
  if (frame > 0)
    CopyBorderStrips(dc, 0, 0, WindowSize.X, WindowSize.Y, SkinData->CacheBitmap->Canvas()->Handle(), 0, 0,
                     frame);
  if (!DC) ReleaseDC(HandledWnd, dc);
}

}  // namespace tk
