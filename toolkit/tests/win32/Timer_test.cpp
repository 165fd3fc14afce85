// TTimer: firing through its hidden "TPUtilWindow" window, the conditions that keep it quiet, timer
// messages left over from a stopped or freed timer, descendants and exceptions from OnTimer.
#include "toolkit/controls/Timer.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/Table.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using namespace controlstest;
using TimerPtr = TOwned<TTimer>;

// Creates timers without an owner, each freed by the smart pointer that holds it, and runs them
// against a live message queue. Ticks arrive as window messages, so nothing fires until a test
// pumps. Some tests wait for a number of ticks, others pump for a fixed time and expect none. For
// messages that arrive late, a WM_TIMER is taken off the queue and dispatched by hand once the
// timer has been stopped or freed.
TimerPtr NewTimer() { return TimerPtr(Create<TTimer>(nullptr)); }

TEST(Timer, FiresRepeatedlyWithItselfAsSender) {
  auto timer = NewTimer();
  TEventCounter ticks;
  timer->SetInterval(10);
  timer->SetOnTimer(TNotifyEvent(&ticks, &TEventCounter::Notify));
  EXPECT_TRUE(PumpUntil([&] { return ticks.Count >= 3; }));
  EXPECT_EQ(ticks.LastSender, timer.get());
}

TEST(Timer, ItsWindowIsAHiddenTopLevelUtilityWindow) {
  auto timer = NewTimer();
  // The handle is kept in a local because the timer is gone by the time the last check asks
  // whether its window still exists.
  HWND wnd = timer->Handle();
  ASSERT_TRUE(IsWindow(wnd));
  EXPECT_EQ(ClassNameOf(wnd), L"TPUtilWindow");
  EXPECT_FALSE(IsWindowVisible(wnd));
  EXPECT_EQ(GetParent(wnd), nullptr);
  EXPECT_EQ(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CHILD, 0);
  timer.reset();
  EXPECT_FALSE(IsWindow(wnd));
}

TEST(Timer, StaysQuietWithoutEverythingItNeeds) {
  struct Row {
    const char* name;
    bool enabled;
    Cardinal interval;
    bool handler;
  };
  // Each row leaves out one of the three conditions and meets the other two.
  const Row rows[] = {
      {"disabled", false, 10, true},
      {"interval 0", true, 0, true},
      {"no OnTimer", true, 10, false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    auto timer = NewTimer();
    TEventCounter ticks;
    timer->SetEnabled(r.enabled);
    timer->SetInterval(r.interval);
    if (r.handler) timer->SetOnTimer(TNotifyEvent(&ticks, &TEventCounter::Notify));
    // 150 ms is fifteen intervals of the 10 ms rows, time enough for a tick that should not come.
    Pump(150);
    EXPECT_EQ(ticks.Count, 0);
  });
}

TEST(Timer, ResumesWhenTheMissingPieceArrives) {
  auto timer = NewTimer();
  TEventCounter ticks;
  timer->SetInterval(0);
  timer->SetOnTimer(TNotifyEvent(&ticks, &TEventCounter::Notify));
  Pump(50);
  EXPECT_EQ(ticks.Count, 0);
  // Setting the interval is enough to start the timer: it was enabled all along and already had
  // its handler.
  timer->SetInterval(10);
  EXPECT_TRUE(PumpUntil([&] { return ticks.Count >= 1; }));
}

// Takes the next WM_TIMER of `wnd` off the queue without dispatching anything, so that it can be
// delivered later by hand.
bool TakeTimerMessage(HWND wnd, MSG& msg) {
  // Tries for up to 5000 ms in steps of 10 and then returns false. The wait ends early when a
  // timer message is due, so the real time can be shorter than the count.
  for (int waited = 0; waited < 5000; waited += 10) {
    if (PeekMessageW(&msg, wnd, WM_TIMER, WM_TIMER, PM_REMOVE)) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_TIMER);
  }
  return false;
}

TEST(Timer, ATimerMessageOfAStoppedTimerIsIgnored) {
  auto timer = NewTimer();
  TEventCounter ticks;
  timer->SetInterval(5);
  timer->SetOnTimer(TNotifyEvent(&ticks, &TEventCounter::Notify));
  MSG late{};
  ASSERT_TRUE(TakeTimerMessage(timer->Handle(), late));
  timer->SetEnabled(false);
  // The message was created while the timer ran, so stopping the timer could not take it back. The
  // window still exists and receives it, and the timer itself has to ignore it.
  DispatchMessageW(&late);
  EXPECT_EQ(ticks.Count, 0);

  // Started again, the old run's message still counts for nothing; the new run's do.
  timer->SetEnabled(true);
  // Nothing is pumped between the restart and the check, so a tick counted here could only come
  // from the old message.
  DispatchMessageW(&late);
  EXPECT_EQ(ticks.Count, 0);
  EXPECT_TRUE(PumpUntil([&] { return ticks.Count >= 1; }));
}

TEST(Timer, ATimerMessageOfAFreedTimerGoesNowhere) {
  auto timer = NewTimer();
  TEventCounter ticks;
  timer->SetInterval(5);
  timer->SetOnTimer(TNotifyEvent(&ticks, &TEventCounter::Notify));
  MSG late{};
  ASSERT_TRUE(TakeTimerMessage(timer->Handle(), late));
  // Freeing the timer destroys its window, so the message dispatched next carries a handle that no
  // longer exists.
  timer.reset();
  DispatchMessageW(&late);
  EXPECT_EQ(ticks.Count, 0);
}

// An animation timer of the kind skins make: it overrides Timer and counts its own frames.
class TFrameTimer : public TTimer {
 public:
  using TTimer::TTimer;
  int Frames = 0;

 protected:
  // The inherited Timer calls OnTimer, so an override that left it out would silence the handler.
  // Counting first keeps Frames from falling behind the handler's count.
  void Timer() override {
    ++Frames;
    TTimer::Timer();
  }
};

TEST(Timer, ADescendantSeesEveryTick) {
  TOwned<TFrameTimer> timer(Create<TFrameTimer>(nullptr));
  TEventCounter ticks;
  timer->SetInterval(10);
  timer->SetOnTimer(TNotifyEvent(&ticks, &TEventCounter::Notify));
  ASSERT_TRUE(PumpUntil([&] { return ticks.Count >= 2; }));
  EXPECT_GE(timer->Frames, ticks.Count);
}

void FailingHandler(TObject*) { throw EConvertError("tick failed"); }

TEST(Timer, AnExceptionFromOnTimerGoesToTheApplicationAndTheTimerGoesOn) {
  // Declared before the timer, the recorder is destroyed after it and so outlives every tick.
  TExceptionRecorder errors;
  auto timer = NewTimer();
  timer->SetInterval(10);
  timer->SetOnTimer(TNotifyEvent(&FailingHandler));
  // The second error is what matters: it shows that the first exception did not stop the timer.
  ASSERT_TRUE(PumpUntil([&] { return errors.Count >= 2; }));
  EXPECT_EQ(errors.LastSender, timer.get());
  EXPECT_EQ(errors.LastMessage, "tick failed");
}

TEST(Timer, PublishesItsProperties) {
  auto timer = NewTimer();
  // A new timer is enabled with an interval of 1000 ms, so assigning OnTimer is all it takes to
  // get ticks.
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 1000u);
  for (const char* name : {"Enabled", "Interval", "OnTimer"})
    EXPECT_NE(GetPropInfo(timer.get(), name), nullptr) << name;
}

}  // namespace
}  // namespace tk
