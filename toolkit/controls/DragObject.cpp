// The drag of a control: a hidden window holds the mouse capture while the drag lasts.
#include "toolkit/controls/DragObject.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "toolkit/controls/Control.h"
#include "toolkit/controls/ControlRef.h"
#include "toolkit/controls/DockDrag.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Follows the program's one mouse drag in a single tracker object. Begin records the source and
// gives the mouse capture to a hidden window, whose messages start the drag once the mouse has
// gone far enough, move it, and finish or cancel it. A plain drag asks the control under the mouse
// and keeps the answer in FAccepted for the drop; a dock drag hands its steps to TDockDrag.
// Handlers run in between and may free controls, so ControlDestroyed clears the borrowed pointers.
TK_IMPLEMENT_CLASS(TDragObject, TObject)

TCursor TDragObject::GetDragCursor(bool accepted, int, int) {
  if (!accepted) return crNoDrop;
  return FControl ? FControl->DragCursor() : crDrag;
}

// The state of the one drag; its window's method follows the mouse.
class TDragTracker : public TObject {
 public:
  static TDragTracker& Instance() {
    static TDragTracker tracker;
    return tracker;
  }

  void Begin(TControl* control, bool immediate, int threshold, bool dock) {
    // A drag still under way is cancelled first, while its own state is intact.
    if (FSource) Finish(false);
    FSource = control;
    FDocking = dock;
    FThreshold = threshold >= 0 ? threshold : GetSystemMetrics(SM_CXDRAG);
    POINT p;
    GetCursorPos(&p);
    FStart = {p.x, p.y};
    FStarted = false;
    if (!FWindow) FWindow = AllocateHWnd(TWndMethod(this, &TDragTracker::WndProc));
    SetCapture(FWindow);
    if (immediate) Start();
  }

  void Finish(bool drop) {
    if (!FSource) return;
    TControl* source = FSource;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED to FWindow at
    // once, and with a source still set that would enter Finish again.
    FSource = nullptr;
    const bool started = FStarted;
    FStarted = false;
    if (GetCapture() == FWindow) ReleaseCapture();
    // Held in locals from here on, so that a control destroyed by a handler below does not free
    // the object whose method is running.
    std::unique_ptr<TDragObject> object = std::move(FObject);
    std::unique_ptr<TDockDrag> dock = std::move(FDock);
    StopWatchingKeys();
    // A button released before the threshold was reached is a plain click, and no drag event is
    // fired.
    if (!started) return;
    if (dock) {
      dock->Finish(drop);
      return;
    }
    if (!source) return;
    POINT p;
    GetCursorPos(&p);
    TControl* target = FTarget;
    FTarget = nullptr;
    TPoint local{};
    if (target) {
      local = target->ScreenToClient({p.x, p.y});
      bool accept = false;
      // The target is told the drag leaves even when a drop follows. Its answer here is ignored;
      // the one from the last move, in FAccepted, decides.
      target->DoDragOver(source, local.X, local.Y, dsDragLeave, accept);
      if (drop && FAccepted) target->DragDrop(source, local.X, local.Y);
    }
    // The source learns of a cancelled or refused drag by a nil target and the position 0, 0.
    TObject* dropTarget = drop && FAccepted ? target : nullptr;
    if (!dropTarget) local = {};
    source->DoEndDrag(dropTarget, local.X, local.Y);
  }

  TControl* Source() const { return FSource; }

  void ControlDestroyed(TControl* control) {
    if (control == FTarget) FTarget = nullptr;
    if (control != FSource) return;
    // As in Finish, the source is cleared before the capture goes, so that the message this causes
    // finds no drag to end.
    FSource = nullptr;
    FStarted = false;
    FObject.reset();
    // A dock step running now (a handler of it frees the client) sees the client go and returns; the
    // step's caller frees the dock then.
    if (!FDockRunning) FDock.reset();
    StopWatchingKeys();
    if (GetCapture() == FWindow) ReleaseCapture();
  }

 private:
  void Start() {
    FStarted = true;
    if (FDocking) {
      {
        TemporaryChange<bool> running(FDockRunning, true);
        FDock = std::make_unique<TDockDrag>(FSource, FStart);
      }
      // The dock may have ended while it was being made; it is freed here, after its constructor
      // has returned, and no keys are watched.
      if (FDock->Ended()) {
        FDock.reset();
        return;
      }
      WatchKeys();
      Move();
      return;
    }
    FSource->DoStartDrag();
    // The start handler may have ended the drag or freed the control; both clear FSource.
    if (!FSource) return;
    FObject = std::make_unique<TDragObject>();
    FObject->SetControl(FSource);
    Move();
  }

  void Move() {
    POINT p;
    GetCursorPos(&p);
    if (FDock) {
      {
        TemporaryChange<bool> running(FDockRunning, true);
        FDock->Move({p.x, p.y});
      }
      if (FDock->Ended()) FDock.reset();
      if (Screen) ::SetCursor(Screen->Cursors(crDefault));
      return;
    }
    TControl* target = FindDragTarget({p.x, p.y}, false);
    if (target != FTarget) {
      if (FTarget) {
        const TPoint local = FTarget->ScreenToClient({p.x, p.y});
        bool ignored = false;
        FTarget->DoDragOver(FSource, local.X, local.Y, dsDragLeave, ignored);
      }
      FTarget = target;
      // The old target's answer must not count for the new one; over no target it stays false and
      // the cursor shows crNoDrop.
      FAccepted = false;
      if (FTarget) Ask(dsDragEnter, {p.x, p.y});
    } else if (FTarget) {
      Ask(dsDragMove, {p.x, p.y});
    }
    const TCursor cursor = FObject->GetDragCursor(FAccepted, p.x, p.y);
    if (Screen) ::SetCursor(Screen->Cursors(cursor));
  }

  void Ask(TDragState state, TPoint screen) {
    const TPoint local = FTarget->ScreenToClient(screen);
    // A target accepts when it has a handler that says so.
    bool accept = static_cast<bool>(FTarget->OnDragOver);
    FTarget->DoDragOver(FSource, local.X, local.Y, state, accept);
    FAccepted = accept;
  }

  void WndProc(TMessage& message) {
    switch (message.Msg) {
      case WM_MOUSEMOVE:
        if (!FSource) break;
        if (!FStarted) {
          POINT p;
          GetCursorPos(&p);
          // Either axis is enough: with a threshold of 4, going from 100, 100 to 103, 103 does not
          // start the drag, but going to 104, 100 does.
          if (std::abs(p.x - FStart.X) >= FThreshold || std::abs(p.y - FStart.Y) >= FThreshold) Start();
        } else {
          Move();
        }
        return;
      case WM_LBUTTONUP:
        Finish(true);
        return;
      case WM_RBUTTONDOWN:
      case WM_CANCELMODE:
        Finish(false);
        return;
      case WM_CAPTURECHANGED:
        // Another window has taken the mouse, so no button release would arrive here to end the
        // drag.
        if (FSource && reinterpret_cast<HWND>(message.LParam) != FWindow) Finish(false);
        return;
      default:
        break;
    }
    message.Result = DefWindowProcW(FWindow, message.Msg, message.WParam, message.LParam);
  }

  // Escape cancels a dock drag: the keys go to the focused window, not to the window holding the capture.
  void WatchKeys() {
    // The hook covers this thread's keys only, and is set once however often this is called.
    if (!FKeyHook) FKeyHook = SetWindowsHookExW(WH_KEYBOARD, &KeyHook, nullptr, GetCurrentThreadId());
  }
  void StopWatchingKeys() {
    if (FKeyHook) UnhookWindowsHookEx(std::exchange(FKeyHook, nullptr));
  }
  static LRESULT CALLBACK KeyHook(int code, WPARAM key, LPARAM flags) {
    TDragTracker& tracker = Instance();
    // Bit 31 is clear while a key goes down and set when it is released.
    const bool pressed = (flags & 0x80000000) == 0;
    if (code == HC_ACTION && key == VK_ESCAPE && pressed && tracker.FDock) {
      // Posted rather than cancelled on the spot, because Finish removes this very hook. Returning
      // 1 keeps the Escape from the focused window.
      PostMessageW(tracker.FWindow, WM_CANCELMODE, 0, 0);
      return 1;
    }
    return CallNextHookEx(nullptr, code, key, flags);
  }

  TControl* FSource = nullptr;  // borrowed
  TControl* FTarget = nullptr;  // borrowed
  std::unique_ptr<TDockDrag> FDock;
  bool FDocking = false;
  bool FDockRunning = false;  // a step of FDock runs: a handler of it may free its client
  HHOOK FKeyHook = nullptr;
  std::unique_ptr<TDragObject> FObject;
  bool FStarted = false;
  bool FAccepted = false;
  int FThreshold = 4;
  TPoint FStart;
  HWND FWindow = nullptr;
};

namespace DragManager {
void Begin(TControl* control, bool immediate, int threshold) {
  TDragTracker::Instance().Begin(control, immediate, threshold, control->DragKind() == dkDock);
}
void BeginDock(TControl* control, bool immediate, int threshold) {
  TDragTracker::Instance().Begin(control, immediate, threshold, /*dock=*/true);
}
void End(bool drop) { TDragTracker::Instance().Finish(drop); }
TControl* Source() { return TDragTracker::Instance().Source(); }
void ControlDestroyed(TControl* control) {
  TControlRef::ControlDestroyed(control);
  TDragTracker::Instance().ControlDestroyed(control);
}
}  // namespace DragManager

}  // namespace tk
