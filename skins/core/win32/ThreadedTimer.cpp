// TskThreadedTimer: the skins' timer component.
#include "skins/core/win32/ThreadedTimer.h"

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Passes the ticks of an owned TTimer on to one handler. The timer calls HandleTimer, which drops
// re-entered ticks and goes through the virtual FireTimer to FOnTimer; in the useTick form that
// handler is TickEvent, which calls Tick. The setters store their value and leave it to
// UpdateTimer to stop or restart the timer.
TK_IMPLEMENT_CLASS(TskThreadedTimer, TComponent)
TK_PROPERTIES(TskThreadedTimer, TK_PROPERTY(Enabled, Enabled, SetEnabled, TK_DEFAULT(true)),
              TK_PROPERTY(Interval, Interval, SetInterval, TK_DEFAULT(1000)),
              TK_PROPERTY(OnTimer, OnTimer, SetOnTimer),
              TK_PROPERTY(ThreadPriority, ThreadPriority, SetThreadPriority))

TskThreadedTimer::TskThreadedTimer(TComponent* owner) : TComponent(owner) {
  if (Application && Application->Terminated()) return;
  FEnabled = true;
  FInterval = 1000;
  CreateOwnedTimer();
}

TskThreadedTimer::TskThreadedTimer(TComponent* owner, bool useTick) : TskThreadedTimer(owner) {
  // Disabled before the handler is set, since SetOnTimer would otherwise start the timer at once.
  SetEnabled(false);
  FOwnerLink = owner;
  if (useTick) SetOnTimer(TNotifyEvent(this, &TskThreadedTimer::TickEvent));
}

void TskThreadedTimer::CreateOwnedTimer() {
  FTimer = new TTimer(this);
  FTimer->SetInterval(FInterval);
  FTimer->SetOnTimer(TNotifyEvent(this, &TskThreadedTimer::HandleTimer));
}

void TskThreadedTimer::UpdateTimer() {
  if (!FTimer) return;
  // Stopped first even when it is to run on, so that the interval is counted afresh.
  FTimer->SetEnabled(false);
  if (FInterval != 0 && FEnabled && FOnTimer) FTimer->SetEnabled(true);
}

void TskThreadedTimer::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  UpdateTimer();
}

// A changed priority also restarts the running interval, through UpdateTimer.
void TskThreadedTimer::SetThreadPriority(TThreadPriority value) {
  if (value == FThreadPriority) return;
  FThreadPriority = value;
  UpdateTimer();
}

void TskThreadedTimer::SetInterval(Cardinal value) {
  if (value == FInterval) return;
  FInterval = value;
  if (!FTimer) return;
  FTimer->SetInterval(value);
  UpdateTimer();
}

void TskThreadedTimer::SetOnTimer(const TNotifyEvent& value) {
  FOnTimer = value;
  UpdateTimer();
}

void TskThreadedTimer::HandleTimer(TObject*) {
  if (!FTimer || !FTimer->Enabled() || FBusy) return;
  FBusy = true;
  // Clears the flag even when the handler throws; left set, it would block every later tick.
  ScopeGuard done([this] { FBusy = false; });
  FireTimer();
}

void TskThreadedTimer::FireTimer() {
  if (FOnTimer) FOnTimer(this);
}

void TskThreadedTimer::TickEvent(TObject*) { Tick(); }

}  // namespace tk
