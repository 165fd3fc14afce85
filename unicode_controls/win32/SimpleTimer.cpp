// TSimpleTimer and the shared window of TSimpleTimerHandler that turns timer messages into OnTimer calls.
#include "unicode_controls/win32/SimpleTimer.h"

#include <utility>

#include "toolkit/controls/Window.h"

namespace tk {

TK_IMPLEMENT_CLASS(TSimpleTimer, TObject)
TK_IMPLEMENT_CLASS(TSimpleTimerHandler, TObject)

namespace {
TSimpleTimerHandler* handler = nullptr;
}  // namespace

TSimpleTimerHandler* SimpleTimerHandler() { return handler; }

// ---- TSimpleTimerHandler

TSimpleTimerHandler::TSimpleTimerHandler() = default;

TSimpleTimerHandler::~TSimpleTimerHandler() { DeallocateHWnd(FHandle); }

HWND TSimpleTimerHandler::Handle() {
  // Each window costs the window system a round trip or more; most timers are made stopped.
  if (!FHandle) FHandle = AllocateHWnd(TWndMethod(this, &TSimpleTimerHandler::WndProc));
  return FHandle;
}

Cardinal TSimpleTimerHandler::AddTimer(TSimpleTimer* timer) {
  if (!handler) handler = new TSimpleTimerHandler;
  // Ids stay small and never 0; the counter skips the ids of live timers when it wraps.
  Cardinal id = handler->FLastId;
  do {
    id = id % 0x7FFF + 1;
  } while (handler->FTimers.count(id));
  handler->FLastId = id;
  handler->FTimers.emplace(id, timer);
  return id;
}

void TSimpleTimerHandler::RemoveTimer(Cardinal id) {
  if (!handler) return;
  handler->FTimers.erase(id);
  if (!handler->FTimers.empty()) return;
  if (handler->FDispatching) {
    handler->FReleasePending = true;
    return;
  }
  delete std::exchange(handler, nullptr);
}

void TSimpleTimerHandler::WndProc(TMessage& message) {
  if (message.Msg != WM_TIMER) {
    message.Result = DefWindowProcW(FHandle, message.Msg, message.WParam, message.LParam);
    return;
  }
  auto found = FTimers.find(static_cast<Cardinal>(message.WParam));
  if (found == FTimers.end()) return;  // the timer was freed after the system queued this message
  FDispatching = true;
  GuardedCall(found->second, [&] { found->second->Fire(); });
  FDispatching = false;
  if (FReleasePending && handler == this) delete std::exchange(handler, nullptr);
}

// ---- TSimpleTimer

TSimpleTimer::TSimpleTimer() : TSimpleTimer(1000, TNotifyEvent()) {}

TSimpleTimer::TSimpleTimer(Cardinal interval, const TNotifyEvent& onTimer)
    : FInterval(interval), FOnTimer(onTimer) {
  FId = TSimpleTimerHandler::AddTimer(this);
}

TSimpleTimer::~TSimpleTimer() {
  if (FEnabled) StopTimer(true);
  TSimpleTimerHandler::RemoveTimer(FId);
}

void TSimpleTimer::SetEnabled(bool value) {
  if (value)
    StartTimer();
  else
    StopTimer(true);
}

void TSimpleTimer::SetInterval(Cardinal value) {
  if (value == FInterval) return;
  FInterval = value;
  if (!FEnabled) return;
  if (value != 0)
    StartTimer();
  else
    StopTimer(false);
}

void TSimpleTimer::SetOnTimer(const TNotifyEvent& value) {
  FOnTimer = value;
  if (!value && FEnabled) StopTimer(false);
}

bool TSimpleTimer::StartTimer() {
  if (FInterval == 0) return false;
  if (FEnabled) StopTimer(true);
  if (!SetTimer(handler->Handle(), FId, FInterval, nullptr)) return false;
  FEnabled = true;
  ++handler->FActiveCount;
  return true;
}

bool TSimpleTimer::StopTimer(bool clearEnabled) {
  if (clearEnabled) FEnabled = false;
  // Without a window no timer of ours ever ran (and a null window would name the thread's timers).
  if (!handler->FHandle || !KillTimer(handler->FHandle, FId)) return false;
  if (handler->FActiveCount > 0) --handler->FActiveCount;
  return true;
}

void TSimpleTimer::Fire() {
  if (FOneShot) StopTimer(true);
  if (FOnTimer) FOnTimer(this);
}

}  // namespace tk
