// TskThreadedTimer: the skins' timer component, whose ticks come from a window-message timer it owns,
// with a guard against ticks re-entered from a message loop in the handler, and a form for subclasses
// (the form animations) that tick in an overridden Tick instead of an OnTimer handler.
//   auto* timer = new TskThreadedTimer(owner);     // enabled, 1000 ms, ticks once OnTimer is set
//   timer->SetOnTimer(TNotifyEvent(this, &TMyForm::Step));
//   TskMoveTimer(owner, /*useTick=*/true)           // a subclass's: disabled until its creator starts it
#pragma once

#include "toolkit/classes/Component.h"
#include "toolkit/classes/Thread.h"

namespace tk {

class TTimer;

class TskThreadedTimer : public TComponent {
  TK_CLASS(TskThreadedTimer)
  TK_PUBLISHED_PROPERTIES

  // Enabled, every 1000 ms, with its owned timer; while the application terminates no timer is made and
  // the component stays disabled with interval 0.
  explicit TskThreadedTimer(TComponent* owner);
  // Disabled; with `useTick` the ticks go to Tick.
  TskThreadedTimer(TComponent* owner, bool useTick);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  // 0 stops the timer.
  Cardinal Interval() const { return FInterval; }
  void SetInterval(Cardinal value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  // Always re-arms the timer, so the next tick comes one full interval later.
  void SetOnTimer(const TNotifyEvent& value);
  // Kept and stored only: the ticks come on the main thread whatever it says.
  TThreadPriority ThreadPriority() const { return FThreadPriority; }
  void SetThreadPriority(TThreadPriority value);

  // The owned window-message timer; nullptr when none was made.
  TTimer* Timer() const { return FTimer; }
  // The owner given to the subclasses' constructor.
  TComponent* OwnerLink() const { return FOwnerLink; }

 protected:
  // The subclasses' tick; nothing here.
  virtual void Tick() {}
  virtual void FireTimer();

  // Set by subclasses while their Tick runs.
  bool FInTick = false;

 private:
  void CreateOwnedTimer();
  void UpdateTimer();
  void HandleTimer(TObject* sender);
  void TickEvent(TObject* sender);

  bool FEnabled = false;
  Cardinal FInterval = 0;
  TNotifyEvent FOnTimer;
  TTimer* FTimer = nullptr;  // borrowed: one of this component's components, freed with it
  TThreadPriority FThreadPriority = tpNormal;
  bool FBusy = false;                // a tick is being delivered
  TComponent* FOwnerLink = nullptr;  // borrowed: the owner
};

}  // namespace tk
