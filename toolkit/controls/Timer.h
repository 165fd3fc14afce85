// TTimer: a component that fires OnTimer every Interval milliseconds through a hidden window of its own.
#pragma once

#include "toolkit/classes/Component.h"
#include "toolkit/controls/Messages.h"

namespace tk {

extern const char* const SNoTimers;  // "Not enough timers available"

class TTimer : public TComponent {
  TK_CLASS(TTimer)
  TK_PUBLISHED_PROPERTIES

  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  Cardinal Interval() const { return FInterval; }
  void SetInterval(Cardinal value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(const TNotifyEvent& value);

  // The timer's window, of class "TPUtilWindow".
  HWND Handle() const { return FWindowHandle; }

 protected:
  // Fires OnTimer; descendants that animate override it.
  virtual void Timer();

 private:
  // Kills the system timer and, when the timer should run, sets a new one under a fresh id; EOutOfResources
  // when the system has no timer left.
  void UpdateTimer();
  void WndProc(TMessage& message);

  HWND FWindowHandle = nullptr;
  bool FEnabled = true;
  Cardinal FInterval = 1000;
  TNotifyEvent FOnTimer;
  // The id of the running system timer, 0 when none runs. Every start takes a new id, so a WM_TIMER of an
  // earlier run still waiting in the queue (KillTimer leaves those) is recognised and dropped.
  UINT_PTR FTimerId = 0;
  UINT_PTR FLastId = 0;
};

}  // namespace tk
