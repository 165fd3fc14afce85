// TTimer: the system timer behind the component and its window procedure.
#include "toolkit/controls/Timer.h"

#include "toolkit/controls/Window.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

const char* const SNoTimers = "Not enough timers available";

TK_IMPLEMENT_CLASS(TTimer, TComponent)
TK_PROPERTIES(TTimer, TK_PROPERTY(Enabled, Enabled, SetEnabled, TK_DEFAULT(true)),
              TK_PROPERTY(Interval, Interval, SetInterval, TK_DEFAULT(1000)),
              TK_PROPERTY(OnTimer, OnTimer, SetOnTimer))

namespace {
const TUnitRegistration kTimersUnit({TUnitId::Controls, [] { RegisterClass(&TTimer::ClassInfo); },
                                     [] { UnregisterClass(&TTimer::ClassInfo); }});
}  // namespace

// No system timer starts here although FEnabled begins as true: FOnTimer is still empty, and
// UpdateTimer needs an interval, the enabled flag and a handler together.
TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  FWindowHandle = AllocateHWnd(TWndMethod(this, &TTimer::WndProc));
}

TTimer::~TTimer() {
  FEnabled = false;
  if (FTimerId) KillTimer(FWindowHandle, FTimerId);
  DeallocateHWnd(FWindowHandle);
}

void TTimer::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  UpdateTimer();
}

void TTimer::SetInterval(Cardinal value) {
  if (value == FInterval) return;
  FInterval = value;
  UpdateTimer();
}

// Assigning a first handler can start the timer and clearing it stops the timer, so the handler
// counts as a running condition like Enabled and Interval.
void TTimer::SetOnTimer(const TNotifyEvent& value) {
  if (value == FOnTimer) return;
  FOnTimer = value;
  UpdateTimer();
}

// The old timer is killed even when the component stays enabled, so any change starts the interval
// afresh. FLastId runs 1, 2 and on to 65535, where 65535 % 65535 + 1 gives 1 again.
void TTimer::UpdateTimer() {
  if (FTimerId) KillTimer(FWindowHandle, FTimerId);
  FTimerId = 0;
  if (FInterval == 0 || !FEnabled || !FOnTimer) return;
  // Ids stay small and never 0; a wrapped counter cannot meet a live timer, since only one runs.
  FLastId = FLastId % 0xFFFF + 1;
  // FTimerId is still 0 here, so a failed start leaves no id for WndProc to match or the
  // destructor to kill.
  if (!SetTimer(FWindowHandle, FLastId, FInterval, nullptr)) throw EOutOfResources(SNoTimers);
  FTimerId = FLastId;
}

void TTimer::Timer() {
  if (FOnTimer) FOnTimer(this);
}

void TTimer::WndProc(TMessage& message) {
  if (message.Msg != WM_TIMER) {
    message.Result = DefWindowProcW(FWindowHandle, message.Msg, message.WParam, message.LParam);
    return;
  }
  if (FTimerId != 0 && message.WParam == FTimerId) GuardedCall(this, [this] { Timer(); });
}

}  // namespace tk
