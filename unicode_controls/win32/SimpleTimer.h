// TSimpleTimer: a light timer object (no owner, not streamed) that fires OnTimer on the main thread; all
// simple timers share one hidden window, kept by TSimpleTimerHandler while at least one timer exists.
#pragma once

#include <map>

#include "toolkit/controls/Messages.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TSimpleTimer : public TObject {
  TK_CLASS(TSimpleTimer)

  // Interval 1000 ms, no OnTimer, not enabled.
  TSimpleTimer();
  TSimpleTimer(Cardinal interval, const TNotifyEvent& onTimer);
  ~TSimpleTimer() override;
  TSimpleTimer(const TSimpleTimer&) = delete;
  TSimpleTimer& operator=(const TSimpleTimer&) = delete;

  // The system timer's id on the shared window: a small number, unique among the live timers. The
  // shared window looks the timer up by it, so a timer message that arrives after its timer was freed
  // finds nothing and is dropped.
  Cardinal Id() const { return FId; }

  bool Enabled() const { return FEnabled; }
  // True starts the timer, false stops it.
  void SetEnabled(bool value);
  Cardinal Interval() const { return FInterval; }
  // The same value changes nothing (a running timer is not restarted). On an enabled timer a new non-zero
  // value restarts it and 0 suspends it: Enabled stays true and a later non-zero interval restarts it.
  void SetInterval(Cardinal value);
  // When set, the timer stops itself (Enabled false) just before each firing.
  bool OneShot() const { return FOneShot; }
  void SetOneShot(bool value) { FOneShot = value; }
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  // An empty event suspends an enabled timer, as interval 0 does.
  void SetOnTimer(const TNotifyEvent& value);

  // False, changing nothing, with interval 0 or when the system has no timer left.
  bool StartTimer();
  // Whether a system timer existed and was killed; `clearEnabled` also marks the timer stopped.
  bool StopTimer(bool clearEnabled);

 private:
  friend class TSimpleTimerHandler;
  void Fire();

  Cardinal FId = 0;
  bool FEnabled = false;
  Cardinal FInterval = 1000;
  bool FOneShot = false;
  TNotifyEvent FOnTimer;
};

// The window all simple timers share, with the count of live timers and of running ones.
class TSimpleTimerHandler : public TObject {
  TK_CLASS(TSimpleTimerHandler)

  TSimpleTimerHandler();
  ~TSimpleTimerHandler() override;
  TSimpleTimerHandler(const TSimpleTimerHandler&) = delete;
  TSimpleTimerHandler& operator=(const TSimpleTimerHandler&) = delete;

  // The window, made when first needed: a program whose timers never run makes none.
  HWND Handle();
  Cardinal RefCount() const { return static_cast<Cardinal>(FTimers.size()); }
  Cardinal ActiveCount() const { return FActiveCount; }

 private:
  friend class TSimpleTimer;
  // Registers a new timer and gives it its id; the handler is made for the first.
  static Cardinal AddTimer(TSimpleTimer* timer);
  // Forgets a timer; the handler goes with the last one.
  static void RemoveTimer(Cardinal id);
  void WndProc(TMessage& message);

  HWND FHandle = nullptr;
  Cardinal FActiveCount = 0;
  Cardinal FLastId = 0;
  std::map<Cardinal, TSimpleTimer*> FTimers;  // borrowed: each timer removes itself when it goes
  // Set while a timer fires: its handler may free the last timer, and the window must outlive the call.
  bool FDispatching = false;
  bool FReleasePending = false;
};

// The process's one handler, nil while no timer exists.
TSimpleTimerHandler* SimpleTimerHandler();

}  // namespace tk
