// TSimpleTimer: firing through the shared window, interval 0 and the same interval again, suspension,
// one-shot timers, the shared window's life, and timer messages that outlive their timer.
#include "unicode_controls/win32/SimpleTimer.h"

#include <gtest/gtest.h>

#include <memory>

#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using namespace controlstest;

TNotifyEvent Counting(TEventCounter& ticks) { return TNotifyEvent(&ticks, &TEventCounter::Notify); }

// Takes the next WM_TIMER of `wnd` off the queue without dispatching it, to deliver it later by hand.
bool TakeTimerMessage(HWND wnd, MSG& msg) {
  for (int waited = 0; waited < 5000; waited += 10) {
    if (PeekMessageW(&msg, wnd, WM_TIMER, WM_TIMER, PM_REMOVE)) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_TIMER);
  }
  return false;
}

TEST(SimpleTimer, StartsStoppedAndFiresWithItselfAsSenderOnceEnabled) {
  TEventCounter ticks;
  TSimpleTimer timer;
  EXPECT_EQ(timer.Interval(), 1000u);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(timer.OneShot());
  timer.SetOnTimer(Counting(ticks));
  Pump(50);
  EXPECT_EQ(ticks.Count, 0);

  TSimpleTimer fast(10, Counting(ticks));
  EXPECT_FALSE(fast.Enabled());
  fast.SetEnabled(true);
  EXPECT_TRUE(fast.Enabled());
  EXPECT_EQ(SimpleTimerHandler()->ActiveCount(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return ticks.Count >= 3; }));
  EXPECT_EQ(ticks.LastSender, &fast);
  EXPECT_TRUE(fast.Enabled());
}

TEST(SimpleTimer, IntervalZeroLeavesItStopped) {
  TEventCounter ticks;
  TSimpleTimer timer(0, Counting(ticks));
  EXPECT_FALSE(timer.StartTimer());
  timer.SetEnabled(true);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(SimpleTimerHandler()->ActiveCount(), 0u);
  Pump(50);
  EXPECT_EQ(ticks.Count, 0);
}

TEST(SimpleTimer, TheSameIntervalAgainDoesNotRestartIt) {
  TEventCounter ticks;
  TSimpleTimer timer(400, Counting(ticks));
  const DWORD start = GetTickCount();
  timer.SetEnabled(true);
  Pump(300);
  ASSERT_EQ(ticks.Count, 0);
  timer.SetInterval(400);
  ASSERT_TRUE(PumpUntil([&] { return ticks.Count >= 1; }));
  // A restart would have put the first firing 400 ms after the second write, 700 ms after the start.
  EXPECT_LT(GetTickCount() - start, 650u);
}

TEST(SimpleTimer, IntervalZeroAndAnEmptyHandlerSuspendWithoutStopping) {
  TEventCounter ticks;
  TSimpleTimer timer(10, Counting(ticks));
  timer.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return ticks.Count >= 1; }));

  timer.SetInterval(0);
  EXPECT_TRUE(timer.Enabled());
  Pump(30);  // a firing already queued may still arrive
  int before = ticks.Count;
  Pump(80);
  EXPECT_EQ(ticks.Count, before);
  timer.SetInterval(10);
  ASSERT_TRUE(PumpUntil([&] { return ticks.Count > before; }));

  timer.SetOnTimer(TNotifyEvent());
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(SimpleTimerHandler()->ActiveCount(), 0u);
}

TEST(SimpleTimer, OneShotFiresOnceAndStops) {
  TEventCounter ticks;
  bool enabledInHandler = true;
  TSimpleTimer timer(10, TNotifyEvent());
  struct Probe {
    TEventCounter* ticks;
    bool* enabled;
    void Tick(TObject* sender) {
      ticks->Notify(sender);
      *enabled = static_cast<TSimpleTimer*>(sender)->Enabled();
    }
  } probe{&ticks, &enabledInHandler};
  timer.SetOnTimer(TNotifyEvent(&probe, &Probe::Tick));
  timer.SetOneShot(true);
  timer.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return ticks.Count >= 1; }));
  Pump(100);
  EXPECT_EQ(ticks.Count, 1);
  EXPECT_FALSE(enabledInHandler);  // stopped before its handler runs
  EXPECT_FALSE(timer.Enabled());
}

TEST(SimpleTimer, TheSharedWindowLivesWhileATimerDoes) {
  EXPECT_EQ(SimpleTimerHandler(), nullptr);
  HWND first = nullptr;
  {
    TSimpleTimer a, b;
    ASSERT_NE(SimpleTimerHandler(), nullptr);
    EXPECT_EQ(SimpleTimerHandler()->RefCount(), 2u);
    EXPECT_NE(a.Id(), b.Id());
    first = SimpleTimerHandler()->Handle();
    EXPECT_EQ(ClassNameOf(first), L"TPUtilWindow");
    EXPECT_FALSE(IsWindowVisible(first));
  }
  EXPECT_EQ(SimpleTimerHandler(), nullptr);
  EXPECT_FALSE(IsWindow(first));
  TSimpleTimer again;
  ASSERT_NE(SimpleTimerHandler(), nullptr);
  EXPECT_TRUE(IsWindow(SimpleTimerHandler()->Handle()));
}

TEST(SimpleTimer, ALateTimerMessageOfAFreedTimerIsIgnored) {
  TEventCounter ticks;
  TSimpleTimer keeper;  // keeps the shared window alive
  auto timer = std::make_unique<TSimpleTimer>(5, Counting(ticks));
  timer->SetEnabled(true);
  MSG late{};
  ASSERT_TRUE(TakeTimerMessage(SimpleTimerHandler()->Handle(), late));
  timer.reset();
  // A timer made in the freed one's place gets another id: the old message is not its either.
  TSimpleTimer successor(100000, Counting(ticks));
  EXPECT_NE(successor.Id(), static_cast<Cardinal>(late.wParam));
  DispatchMessageW(&late);
  EXPECT_EQ(ticks.Count, 0);
}

// Frees its own timer from the timer's handler, the last one alive.
struct TSelfFreeing {
  std::unique_ptr<TSimpleTimer> Timer;
  int Count = 0;
  void Tick(TObject*) {
    ++Count;
    Timer.reset();
  }
};

TEST(SimpleTimer, AHandlerMayFreeTheLastTimer) {
  TSelfFreeing owner;
  owner.Timer = std::make_unique<TSimpleTimer>(10, TNotifyEvent(&owner, &TSelfFreeing::Tick));
  owner.Timer->SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return owner.Count >= 1; }));
  EXPECT_EQ(SimpleTimerHandler(), nullptr);
  Pump(50);
  EXPECT_EQ(owner.Count, 1);
}

void FailingHandler(TObject*) { throw EConvertError("tick failed"); }

TEST(SimpleTimer, AnExceptionFromOnTimerGoesToTheApplication) {
  TExceptionRecorder errors;
  TSimpleTimer timer(10, TNotifyEvent(&FailingHandler));
  timer.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return errors.Count >= 2; }));
  EXPECT_EQ(errors.LastSender, &timer);
  EXPECT_EQ(errors.LastMessage, "tick failed");
}

}  // namespace
}  // namespace tk
