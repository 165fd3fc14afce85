// The skins' timer with its owned timer's ticks delivered by hand: when the owned timer runs, what a
// repeated value changes, the re-entered tick that is dropped, and the subclasses' Tick; and with the
// system's own ticks, that a freed timer hears none.
#include "skins/core/win32/ThreadedTimer.h"

#include <gtest/gtest.h>

#include "skins/core/PublishedProps.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

struct TTickCounter : TObject {
  int ticks = 0;
  TskThreadedTimer* nested = nullptr;  // delivers another tick from inside the handler
  void Count(TObject*) {
    ++ticks;
    if (nested) Deliver(nested);
  }
  static void Deliver(TskThreadedTimer* timer) { timer->Timer()->OnTimer()(timer->Timer()); }
};

class TCountingTimer : public TskThreadedTimer {
 public:
  using TskThreadedTimer::TskThreadedTimer;
  int ticks = 0;

 protected:
  void Tick() override { ++ticks; }
};

bool OwnedTimerRuns(TskThreadedTimer* timer) { return timer->Timer()->Enabled(); }

TEST(ThreadedTimer, StartsEnabledAndTicksOnceAHandlerIsSet) {
  auto timer = Own(new TskThreadedTimer(nullptr));
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 1000u);
  EXPECT_EQ(timer->ThreadPriority(), tpNormal);
  ASSERT_NE(timer->Timer(), nullptr);
  EXPECT_EQ(timer->Timer()->Interval(), 1000u);
  EXPECT_EQ(timer->Timer()->Owner(), timer.get());
  TTickCounter counter;
  timer->SetOnTimer(TNotifyEvent(&counter, &TTickCounter::Count));
  EXPECT_TRUE(OwnedTimerRuns(timer.get()));
  TTickCounter::Deliver(timer.get());
  EXPECT_EQ(counter.ticks, 1);
  EXPECT_EQ(GetOrdPropByName(timer.get(), "ThreadPriority"), tpNormal);
}

TEST(ThreadedTimer, IntervalZeroStopsAndAnIntervalStartsAgain) {
  auto timer = Own(new TskThreadedTimer(nullptr));
  TTickCounter counter;
  timer->SetOnTimer(TNotifyEvent(&counter, &TTickCounter::Count));
  timer->SetInterval(0);
  EXPECT_FALSE(OwnedTimerRuns(timer.get()));
  TTickCounter::Deliver(timer.get());
  EXPECT_EQ(counter.ticks, 0);  // a tick already queued when it stopped is not delivered
  timer->SetInterval(250);
  EXPECT_TRUE(OwnedTimerRuns(timer.get()));
  EXPECT_EQ(timer->Timer()->Interval(), 250u);
}

TEST(ThreadedTimer, EnabledWithoutAHandlerWaitsForOne) {
  auto timer = Own(new TskThreadedTimer(nullptr));
  timer->SetEnabled(false);
  timer->SetEnabled(true);
  EXPECT_FALSE(OwnedTimerRuns(timer.get()));
  TTickCounter counter;
  timer->SetOnTimer(TNotifyEvent(&counter, &TTickCounter::Count));
  EXPECT_TRUE(OwnedTimerRuns(timer.get()));
}

TEST(ThreadedTimer, RepeatedValuesChangeNothingButTheHandlerRearms) {
  auto timer = Own(new TskThreadedTimer(nullptr));
  TTickCounter counter;
  const TNotifyEvent handler(&counter, &TTickCounter::Count);
  timer->SetOnTimer(handler);
  // Stopped behind the component's back: only a change of the component's values re-arms it.
  timer->Timer()->SetEnabled(false);
  timer->SetEnabled(true);
  timer->SetInterval(1000);
  timer->SetThreadPriority(tpNormal);
  EXPECT_FALSE(OwnedTimerRuns(timer.get()));
  timer->SetOnTimer(handler);
  EXPECT_TRUE(OwnedTimerRuns(timer.get()));
  timer->Timer()->SetEnabled(false);
  timer->SetThreadPriority(tpHigher);
  EXPECT_TRUE(OwnedTimerRuns(timer.get()));
  EXPECT_EQ(timer->ThreadPriority(), tpHigher);
}

TEST(ThreadedTimer, ATickInsideTheHandlerIsDropped) {
  auto timer = Own(new TskThreadedTimer(nullptr));
  TTickCounter counter;
  counter.nested = timer.get();
  timer->SetOnTimer(TNotifyEvent(&counter, &TTickCounter::Count));
  TTickCounter::Deliver(timer.get());
  EXPECT_EQ(counter.ticks, 1);
  counter.nested = nullptr;
  TTickCounter::Deliver(timer.get());
  EXPECT_EQ(counter.ticks, 2);
}

TEST(ThreadedTimer, SubclassTimersStartStoppedAndTickInTick) {
  TComponent owner(nullptr);
  auto* plain = new TCountingTimer(&owner, false);
  EXPECT_FALSE(plain->Enabled());
  EXPECT_FALSE(bool(plain->OnTimer()));
  EXPECT_EQ(plain->OwnerLink(), &owner);
  EXPECT_FALSE(OwnedTimerRuns(plain));

  auto* ticking = new TCountingTimer(&owner, true);
  EXPECT_FALSE(ticking->Enabled());
  EXPECT_TRUE(bool(ticking->OnTimer()));
  EXPECT_FALSE(OwnedTimerRuns(ticking));
  ticking->SetInterval(12);
  ticking->SetEnabled(true);
  EXPECT_TRUE(OwnedTimerRuns(ticking));
  TTickCounter::Deliver(ticking);
  EXPECT_EQ(ticking->ticks, 1);
  EXPECT_EQ(plain->ticks, 0);
}

// A running timer freed between two ticks of the system's timer takes its owned timer along: no tick of
// the system reaches the freed component, freed on its own or with its owner.
TEST(ThreadedTimer, AFreedTimerTicksNoMore) {
  struct Row {
    const char* name;
    bool withOwner;
  };
  const Row rows[] = {{"freed on its own", false}, {"freed with its owner", true}};
  testsupport::ForEachRow(rows, [](const Row& r) {
    TTickCounter counter;
    TOwned<TComponent> owner = Own(new TComponent(nullptr));
    auto* timer = new TskThreadedTimer(r.withOwner ? owner.get() : nullptr);
    TOwned<TskThreadedTimer> alone(r.withOwner ? nullptr : timer);
    timer->SetInterval(10);
    timer->SetOnTimer(TNotifyEvent(&counter, &TTickCounter::Count));
    ASSERT_TRUE(controlstest::PumpUntil([&] { return counter.ticks > 0; })) << "the system's timer ticks";
    alone.reset();
    owner.reset();
    const int ticks = counter.ticks;
    controlstest::Pump(100);
    EXPECT_EQ(counter.ticks, ticks);
  });
}

}  // namespace
}  // namespace tk
