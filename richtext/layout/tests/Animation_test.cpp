// Animation without sleeping: animators with their own frame delays advanced by hand through the list's
// timer, which records the intervals it is started with.
#include "richtext/layout/Animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/layout/tests/FakeViewerHost.h"
#include "richtext/model/tests/RPTestData.h"

namespace tk {
namespace {

class TFakeTimer : public TRPAnimationTimer {
 public:
  std::vector<Longint> Starts;  // the intervals, in order; -1 for a stop
  void Start(Longint interval) override { Starts.push_back(interval); }
  void Stop() override { Starts.push_back(-1); }
};

// Frames with their own delays, as an animated picture's; each frame change is logged.
class TFakeAnimator : public TRPAnimator {
 public:
  TFakeAnimator(std::string name, std::vector<Longint> delays, std::vector<std::string>* log = nullptr)
      : TRPAnimator(nullptr, nullptr), Name(std::move(name)), Delays(std::move(delays)), Log(log) {}
  std::string Name;
  std::vector<Longint> Delays;
  std::vector<std::string>* Log;
  int GetFrameCount() override { return static_cast<int>(Delays.size()); }
  void Reset() override {
    FrameIndex = 0;
    TimeLeft = Delays[0];
  }
  void NextFrame() override {
    IncFrame();
    TimeLeft = Delays[static_cast<size_t>(FrameIndex)];
    if (Log) Log->push_back(Name + std::to_string(FrameIndex));
  }
  void Draw(Longint, Longint, TCanvas*, bool) override {}
  int ViewChanges = 0;
  void ViewChanged() override { ++ViewChanges; }
};

// A viewer's document allows animation while its control offers a timer (AnimationMode not disabled), and
// a change of the view reaches every animator of its list.
TEST(Animation, TheViewerAllowsAnimationAndPassesViewChangesOn) {
  struct TTimedHost : test::TFakeHost {
    TFakeTimer Timer;
    bool Animates = true;
    TRPAnimationTimer* GetAnimationTimer() override { return Animates ? &Timer : nullptr; }
  };
  TOwned<TRPStyle> style(Create<TRPStyle>(nullptr));
  TTimedHost host;
  host.Style = style.get();
  auto doc = Own(Create<test::TFixedViewerData>(&host));
  EXPECT_TRUE(doc->AllowAnimation());
  auto a = Own(Create<TFakeAnimator>("a", std::vector<Longint>{50}));
  auto b = Own(Create<TFakeAnimator>("b", std::vector<Longint>{80}));
  TRPAnimator* pa = a.get();
  TRPAnimator* pb = b.get();
  doc->InsertAnimator(pa);
  doc->InsertAnimator(pb);
  doc->NotifyAnimatorsViewChanged();
  EXPECT_EQ(a->ViewChanges, 1);
  EXPECT_EQ(b->ViewChanges, 1);
  host.Animates = false;
  EXPECT_FALSE(doc->AllowAnimation());
  // A document no viewer shows never animates.
  test::TFakeHost plain;
  plain.Style = style.get();
  auto still = Own(Create<test::TFixedViewerData>(&plain));
  EXPECT_FALSE(still->AllowAnimation());
  still->NotifyAnimatorsViewChanged();  // no list: nothing to tell
}

TEST(Animation, FramesFollowTheirDelays) {
  TFakeTimer timer;
  TRPAnimatorList list(&timer);
  std::vector<std::string> log;
  auto a = Own(Create<TFakeAnimator>("a", std::vector<Longint>{100, 100, 100}, &log));
  auto b = Own(Create<TFakeAnimator>("b", std::vector<Longint>{30, 70}, &log));
  TRPAnimator* pa = a.get();
  TRPAnimator* pb = b.get();
  list.Add(pa);
  list.Add(pb);
  EXPECT_TRUE(list.Active);
  for (int i = 0; i < 5; ++i) list.Tick();
  // t=30 b1; t=100 a1 b0; t=130 b1; t=200 a2 b0; t=230 b1.
  EXPECT_EQ(log, (std::vector<std::string>{"b1", "a1", "b0", "b1", "a2", "b0", "b1"}));
  EXPECT_EQ(timer.Starts, (std::vector<Longint>{100, 30, 70, 30, 70, 30, 70}));
  // The last frame is followed by the first: t=300 a0 b0.
  list.Tick();
  EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), (std::vector<std::string>{"a0", "b0"}));
}

// An animator that goes (its item deleted) leaves the list; the last one stops the timer.
TEST(Animation, DestroyedAnimatorsLeaveAndStopTheTimer) {
  TFakeTimer timer;
  TRPAnimatorList list(&timer);
  auto a = Own(Create<TFakeAnimator>("a", std::vector<Longint>{50, 50}));
  auto b = Own(Create<TFakeAnimator>("b", std::vector<Longint>{80, 80}));
  TRPAnimator* pa = a.get();
  TRPAnimator* pb = b.get();
  list.Add(pa);
  list.Add(pb);
  a.reset();
  EXPECT_EQ(list.Count(), 1);
  b.reset();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.Active);
  EXPECT_EQ(timer.Starts, (std::vector<Longint>{50, -1}));
  // Clearing leaves the animators with their owners.
  auto c = Own(Create<TFakeAnimator>("c", std::vector<Longint>{10}));
  TRPAnimator* pc = c.get();
  list.Add(pc);
  list.Clear();
  EXPECT_EQ(c->List, nullptr);
  EXPECT_FALSE(list.Active);
}

// The list holds at most 300 animators: the next is freed and its item keeps none.
TEST(Animation, FullListRefusesAnimators) {
  test::TDocFixture f;
  TRPAnimatorList list(nullptr);
  std::vector<TOwned<TRPGraphicItemInfo>> items;
  for (int i = 0; i <= TRPAnimatorList::MaxAnimators; ++i) {
    items.emplace_back(Create<TRPGraphicItemInfo>(f.Doc.get()));
    auto* a = Create<TFakeAnimator>("x", std::vector<Longint>{10});
    a->Item = items.back().get();
    items.back()->Animator.reset(a);
    TRPAnimator* p = a;
    list.Add(p);
    EXPECT_EQ(p == nullptr, i == TRPAnimatorList::MaxAnimators) << i;
  }
  EXPECT_EQ(list.Count(), TRPAnimatorList::MaxAnimators);
  EXPECT_EQ(items.back()->Animator, nullptr);
  // Switching animation off frees them all and the items keep none.
  list.FreeAll();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(items.front()->Animator, nullptr);
}

// Intervals from documents: 0 is no animation, huge ones do not overflow.
TEST(Animation, BitmapAnimatorDelays) {
  test::TDocFixture f;
  TRPGraphicItemInfo item(f.Doc.get());
  TRPBitmapAnimator a(nullptr, &item);
  struct Case {
    Longint interval, delay;
  } cases[] = {{10, 100}, {0, 0}, {-5, 0}, {2147483647, 2147483640}};
  for (const Case& c : cases) {
    item.Interval = c.interval;
    a.Reset();
    EXPECT_EQ(a.TimeLeft, c.delay) << c.interval;
  }
  EXPECT_EQ(a.GetFrameCount(), 0);  // no picture
}

}  // namespace
}  // namespace tk
