// The drag of a control: a hidden window holds the mouse capture while the drag lasts.
#include "toolkit/controls/DragObject.h"

#include <cstdlib>
#include <memory>

#include "toolkit/controls/Control.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/controls/WinControl.h"

namespace tk {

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

  void Begin(TControl* control, bool immediate, int threshold) {
    if (FSource) Finish(false);
    FSource = control;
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
    FSource = nullptr;
    const bool started = FStarted;
    FStarted = false;
    if (GetCapture() == FWindow) ReleaseCapture();
    std::unique_ptr<TDragObject> object = std::move(FObject);
    if (!started) return;
    POINT p;
    GetCursorPos(&p);
    TControl* target = FTarget;
    FTarget = nullptr;
    TPoint local{};
    if (target) {
      local = target->ScreenToClient({p.x, p.y});
      bool accept = false;
      target->DoDragOver(source, local.X, local.Y, dsDragLeave, accept);
      if (drop && FAccepted) target->DragDrop(source, local.X, local.Y);
    }
    TObject* dropTarget = drop && FAccepted ? target : nullptr;
    if (!dropTarget) local = {};
    source->DoEndDrag(dropTarget, local.X, local.Y);
  }

  TControl* Source() const { return FSource; }

  void ControlDestroyed(TControl* control) {
    if (control == FTarget) FTarget = nullptr;
    if (control == FSource) {
      FSource = nullptr;
      FStarted = false;
      FObject.reset();
      if (GetCapture() == FWindow) ReleaseCapture();
    }
  }

 private:
  void Start() {
    FStarted = true;
    FSource->DoStartDrag();
    FObject = std::make_unique<TDragObject>();
    FObject->SetControl(FSource);
    Move();
  }

  void Move() {
    POINT p;
    GetCursorPos(&p);
    TControl* target = FindDragTarget({p.x, p.y}, false);
    if (target != FTarget) {
      if (FTarget) {
        const TPoint local = FTarget->ScreenToClient({p.x, p.y});
        bool ignored = false;
        FTarget->DoDragOver(FSource, local.X, local.Y, dsDragLeave, ignored);
      }
      FTarget = target;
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
        if (FSource && reinterpret_cast<HWND>(message.LParam) != FWindow) Finish(false);
        return;
      default:
        break;
    }
    message.Result = DefWindowProcW(FWindow, message.Msg, message.WParam, message.LParam);
  }

  TControl* FSource = nullptr;  // borrowed
  TControl* FTarget = nullptr;  // borrowed
  std::unique_ptr<TDragObject> FObject;
  bool FStarted = false;
  bool FAccepted = false;
  int FThreshold = 4;
  TPoint FStart;
  HWND FWindow = nullptr;
};

namespace DragManager {
void Begin(TControl* control, bool immediate, int threshold) {
  TDragTracker::Instance().Begin(control, immediate, threshold);
}
void End(bool drop) { TDragTracker::Instance().Finish(drop); }
TControl* Source() { return TDragTracker::Instance().Source(); }
void ControlDestroyed(TControl* control) { TDragTracker::Instance().ControlDestroyed(control); }
}  // namespace DragManager

}  // namespace tk
