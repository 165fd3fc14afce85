// The hover fade of a title-bar item in a layered window of its own.
#include "skins/forms/win32/TitleItemAnimation.h"

#include <algorithm>

#include "skins/core/win32/SkinGraphics.h"
#include "skins/forms/win32/AnimationFrames.h"
#include "skins/forms/win32/LayeredWindows.h"
#include "skins/forms/win32/TitleBarItem.h"
#include "skins/forms/win32/TitleBarPixels.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

namespace {

// The picture without a painter: plain yellow, so that a missing painter shows.
constexpr TColor kUnpaintedItem = TColor(0x0000FFFF);

}  // namespace

// Runs a fade as a small state machine on a timer. SetTargetState picks the direction and shows
// the first frame, then each Tick shows the layer at an alpha worked out from Step and moves Step
// up or down. ShowLayer makes the picture and the layered window when they are missing, so
// dropping them is enough to have them rebuilt. HostWnd, Item and StepTotal are public state that
// has to be set before a fade starts.
TK_IMPLEMENT_CLASS(TskItemAnimation, TTimer)

TskItemAnimation::TskItemAnimation(TComponent* owner) : TTimer(owner) {
  SetEnabled(false);
  SetInterval(kAnimationFrameDelay);
  SetOnTimer(TNotifyEvent(this, &TskItemAnimation::Tick));
}

TskItemAnimation::~TskItemAnimation() {
  SetEnabled(false);
  // Clears the item's pointer only while it still points here, so an animation that has replaced
  // this one stays attached.
  if (Item && Item->Animation == this) Item->Animation = nullptr;
}

// Ten steps give 255 / 10 = 25, so the ninth reaches only 225; the end of the fade in therefore
// shows 255 outright. A StepTotal of 0 or less gives full alpha at once.
int TskItemAnimation::AlphaStep() const { return StepTotal > 0 ? std::max(255 / StepTotal, 0) : 255; }

void TskItemAnimation::DropPicture() {
  LayerForm.reset();
  Image.reset();
}

void TskItemAnimation::SetTargetState(int state, bool fadeIn) {
  if (state == TargetState) return;
  TargetState = state;
  if (state != 0) {
    if (state == 2) DropPicture();
    Step = 1;
    FadingIn = fadeIn;
    ShowLayer(std::min(AlphaStep(), 255));
    Step = 2;
  } else {
    FadingIn = false;
    // With StepTotal 10 a finished fade in leaves Step at 10: this makes it 9, and the ticks then
    // show 225, 200 and so on down to 25.
    --Step;
    ShowLayer(255);
  }
  // A finished fade in leaves StepTotal at -1, so it has to be set again before a fade out can
  // tick.
  SetEnabled(StepTotal > 1);
}

void TskItemAnimation::Tick(TObject*) {
  if (!Enabled()) return;
  if (FadingIn) {
    if (Step >= StepTotal) {
      // Once faded in the layer stays whole, the picture it replaced goes, and the timer only watches
      // for the mouse leaving (which may start the fade out).
      if (StepTotal != -1) {
        // Step stays above -1, so later ticks come straight back to this branch and skip the
        // block.
        StepTotal = -1;
        ShowLayer(255);
        OldLayerForm.reset();
      }
      CheckMouseLeave();
      return;
    }
    ShowLayer(std::max(std::min(AlphaStep() * Step, 255), 0));
    ++Step;
    return;
  }
  if (Step <= 0) {
    // Idle matches no real state, so the next request passes the equality test in SetTargetState.
    TargetState = -1;
    SetEnabled(false);
    DropPicture();
    return;
  }
  ShowLayer(std::max(std::min(AlphaStep() * Step, 255), 0));
  --Step;
}

void TskItemAnimation::CheckMouseLeave() {
  if (!Item) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT host{};
  GetWindowRect(Item->HostForm && Item->HostForm->HandleAllocated() ? Item->HostForm->Handle() : HostWnd,
                &host);
  // Bounds count from the window's top left corner, frame included: with the host at 100, 50 a
  // cursor at 130, 60 is tested as 30, 10.
  if (PtInRect(Item->Bounds, Point(cursor.x - host.left, cursor.y - host.top))) return;
  // Stopped before the message, since SendMessageW returns only after the host has handled it, and
  // a fade out started there must keep its timer.
  SetEnabled(false);
  SendMessageW(HostWnd, WM_MOUSELEAVE, 0, 0);
}

TRect TskItemAnimation::GetItemScreenRect() const {
  RECT host{};
  HWND wnd = Item->HostForm && Item->HostForm->HandleAllocated() ? Item->HostForm->Handle() : HostWnd;
  GetWindowRect(wnd, &host);
  TRect r = Item->Bounds;
  OffsetRect(r, host.left, host.top);
  return r;
}

void TskItemAnimation::PrepareImage() {
  if (TargetState == 0 && Image) return;
  const TRect r = GetItemScreenRect();
  Image = CreateBmp32(std::max(RectWidth(r), 1), std::max(RectHeight(r), 1));
  if (Item->PaintProc) {
    Item->PaintProc(Item, TRect{0, 0, Image->Width(), Image->Height()}, 1, Image.get());
  } else {
    FillRect32(Image.get(), TRect{0, 0, Image->Width(), Image->Height()}, kUnpaintedItem);
  }
}

void TskItemAnimation::CreateLayerForm() {
  const bool topmost = Item->HostForm && Item->HostForm->FormStyle() == fsStayOnTop;
  LayerForm = Own(MakeAnimationWindow(RECT{0, 0, 1, 1}, topmost));
  // Mouse input passes through the layer to the window below.
  AddWindowExStyle(LayerForm->Handle(), WS_EX_TRANSPARENT);
}

void TskItemAnimation::ShowLayer(int alpha) {
  if (!Item) return;
  if (!Image) PrepareImage();
  if (!LayerForm) CreateLayerForm();
  TRect r = GetItemScreenRect();
  // An item resized since its picture was made gets the picture centred: 40 wide against 30 shifts
  // it by 5.
  if (RectWidth(r) != Image->Width()) OffsetRect(r, (RectWidth(r) - Image->Width()) / 2, 0);
  HWND layer = LayerForm->Handle();
  // Directly above the host: after the window that precedes it.
  const bool hostTopmost = (GetWindowLongPtrW(HostWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  HWND before = GetWindow(HostWnd, GW_HWNDPREV);
  // Nothing to reorder when the layer already sits directly above the host.
  if (before != layer) {
    HWND after = hostTopmost ? HWND_TOPMOST : before ? before : HWND_TOP;
    SetWindowPos(layer, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  AddWindowExStyle(layer, WS_EX_LAYERED | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT);
  const POINT at{r.Left, r.Top};
  UpdateLayeredFromBitmap(layer, Image.get(), BYTE(alpha), &at);
  ShowWindow(layer, SW_SHOWNOACTIVATE);
}

}  // namespace tk
