// The painter's timing and life: the exact waits it makes for frame delays, speeds and loop counts
// (through a recording clock), and that stopping or destroying the picture ends a waiting painter at once.
#include "codecs/gif/GIFPainter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/tests/GIFTestSupport.h"

using namespace tk;
using namespace gif_test;

namespace {

// Records what the painter asks of its clock: "yield", "wait N" (N milliseconds) and "wait forever".
// Time moves on by exactly each wait, so no time is spent between frames. After `blockAfter` waits every
// wait blocks until the painter is woken.
struct TRecord {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::string> log;
  int waits = 0;
  int blockAfter = 1000;
  bool blocked = false;
};

class TRecordingClock : public TGIFPainterClock {
 public:
  explicit TRecordingClock(TRecord& r) : FR(r) {}
  Cardinal Now() override { return FNow; }
  bool Wait(Cardinal ms) override {
    std::unique_lock<std::mutex> lock(FR.lock);
    FR.log.push_back(ms == Infinite ? "wait forever" : "wait " + std::to_string(ms));
    if (ms == Infinite || ++FR.waits > FR.blockAfter) {
      FR.blocked = true;
      FR.changed.notify_all();
      FR.changed.wait(lock, [&] { return FWoken; });
      FWoken = false;
      FR.blocked = false;
      return true;
    }
    FNow += ms;
    return false;
  }
  void Wake() override {
    std::lock_guard<std::mutex> lock(FR.lock);
    FWoken = true;
    FR.changed.notify_all();
  }
  void Sleep(Cardinal ms) override {
    std::lock_guard<std::mutex> lock(FR.lock);
    FR.log.push_back("sleep " + std::to_string(ms));
    FNow += ms;
  }
  void YieldNow() override {
    std::lock_guard<std::mutex> lock(FR.lock);
    FR.log.push_back("yield");
  }

 private:
  TRecord& FR;
  Cardinal FNow = 1000;
  bool FWoken = false;
};

class TCountingSink : public TGIFPaintSink {
 public:
  explicit TCountingSink(std::vector<int>& painted) : FPainted(painted) {}
  void PaintFrame(TGIFPainter* painter) override { FPainted.push_back(painter->ActiveFrame); }

 private:
  std::vector<int>& FPainted;
};

// Frames of 1 x 1 with the given delays; a loop extension with `loops` before frame `loopFrame` (none
// for -1).
Bytes Animation(std::initializer_list<int> delays, int loops = 0, int loopFrame = -1) {
  TBytes t = Header(1, 1, 1);
  int i = 0;
  for (int delay : delays) {
    if (i++ == loopFrame) {
      t << 0x21 << 0xFF << 11 << "NETSCAPE2.0" << 3 << 1;
      t.Word(loops) << 0;
    }
    t << 0x21 << 0xF9 << 4 << 0 << (delay & 0xFF) << (delay >> 8) << 0 << 0;
    t.Add(Descriptor(0, 0, 1, 1).b).Add(CodeStream(2, {{4, 3}, {1, 3}, {5, 3}}));
  }
  t << 0x3B;
  return t.b;
}

struct TPainterRun {
  TRecord record;
  std::vector<int> painted;
  TGIFPictureCore picture;

  TPainterRun(const Bytes& gif, Word options, Longint speed = 100) {
    LoadBytes(picture, gif);
    picture.SpeedPercent = speed;
    picture.ClockFactory = [this] { return std::make_unique<TRecordingClock>(record); };
    TGIFPainter* painter = picture.StartPainter(nullptr, std::make_unique<TCountingSink>(painted), options);
    if (painter) painter->Launch();
  }
  bool Listed() {
    TThreadListLock list(picture.PainterList);
    return list->Count() > 0;
  }
  // Serves the painter until it has left the picture, or until it blocks in a wait.
  void Serve() {
    while (Listed()) {
      CheckSynchronize(5);
      std::lock_guard<std::mutex> lock(record.lock);
      if (record.blocked) return;
    }
  }
};

constexpr Word kThreaded = poThreaded | poAnimate | poLoop;

}  // namespace

TEST(GIFPainter, WaitSequences) {
  struct Case {
    const char* name;
    Bytes gif;
    Word options;
    Longint speed;
    std::vector<std::string> waits;
    std::vector<int> painted;
  };
  const Case cases[] = {
      // The first frame waits for nothing; delay 1 is raised to 3 units, delay 0 falls back to 10.
      {"delays", Animation({1, 0, 7}), kThreaded, 100, {"yield", "wait 36", "wait 120"}, {0, 1, 2}},
      {"double speed", Animation({1, 0, 7}), kThreaded, 200, {"yield", "wait 18", "wait 60"}, {0, 1, 2}},
      {"no waits at a negative speed", Animation({50, 50}), kThreaded, -1, {"yield"}, {0, 1}},
      {"a long delay stays long in a thread",
       Animation({5000, 5}),
       kThreaded,
       100,
       {"yield", "wait 60000"},
       {0, 1}},
      // Loop count 2 on frame 0: the frames play twice.
      {"loop count",
       Animation({4, 5}, 2, 0),
       kThreaded,
       100,
       {"yield", "wait 48", "wait 60", "wait 48"},
       {0, 1, 0, 1}},
      // On frame 1: the second pass starts there.
      {"loop start",
       Animation({4, 5, 6}, 2, 1),
       kThreaded,
       100,
       {"yield", "wait 48", "wait 60", "wait 72", "wait 60"},
       {0, 1, 2, 1, 2}},
      {"without poLoop once",
       Animation({4, 5}, 3, 0),
       poThreaded | poAnimate,
       100,
       {"yield", "wait 48"},
       {0, 1}},
      {"without poAnimate one frame", Animation({4, 5}), kThreaded & ~poAnimate, 100, {"yield"}, {0}},
      // Without a thread: the first frame waits a unit, sleeps come in slices of at most 100 ms, and
      // long delays are cut to 1000 units.
      {"inline", Animation({2000, 9}), poAnimate | poLoop, 100, {}, {0, 1}},
  };
  for (const Case& c : cases) {
    TPainterRun run(c.gif, c.options, c.speed);
    run.Serve();
    EXPECT_FALSE(run.Listed()) << c.name;
    if (std::string(c.name) == "inline") {
      // 12 ms, then 2000 units cut to 1000: 12000 ms in slices.
      int total = 0;
      for (const std::string& s : run.record.log) total += std::stoi(s.substr(6));
      EXPECT_EQ(total, 12 + 12000) << c.name;
      EXPECT_EQ(run.record.log.front(), "sleep 12") << c.name;
    } else {
      EXPECT_EQ(run.record.log, c.waits) << c.name;
    }
    EXPECT_EQ(run.painted, c.painted) << c.name;
  }
}

TEST(GIFPainter, EndlessLoopsRunUntilStopped) {
  // Loop count 0 in a thread, and any count with poLoopForever, play on until stopped.
  for (Word options : {kThreaded, Word(kThreaded | poLoopForever)}) {
    TPainterRun run(options & poLoopForever ? Animation({4, 5}, 1, 0) : Animation({4, 5}, 0, 0), options);
    run.record.blockAfter = 7;
    run.Serve();
    ASSERT_TRUE(run.Listed());
    run.picture.StopAllPainters();
    EXPECT_FALSE(run.Listed());
    EXPECT_GE(run.painted.size(), 8u);
  }
  // Without a thread, loop count 0 plays once.
  TPainterRun once(Animation({4, 5}, 0, 0), poAnimate | poLoop);
  EXPECT_EQ(once.painted, (std::vector<int>{0, 1}));
}

TEST(GIFPainter, SpeedZeroPausesUntilTheWaitIsCut) {
  TPainterRun run(Animation({4, 5}), kThreaded, 0);
  run.Serve();
  ASSERT_TRUE(run.Listed());
  EXPECT_EQ(run.record.log, (std::vector<std::string>{"yield", "wait forever"}));
  run.picture.StopAllPainters();
  EXPECT_FALSE(run.Listed());
}

TEST(GIFPainter, OnePictureFrameNeverStartsAThread) {
  TPainterRun run(Animation({4}), kThreaded);
  EXPECT_FALSE(run.Listed());
  EXPECT_EQ(run.painted, std::vector<int>{0});
}

TEST(GIFPainter, StoppingALongWaitWithTheSystemClockReturnsAtOnce) {
  // A 10-second delay after the first frame: stopping, and destroying the picture in an endless pause,
  // end the painter without waiting it out.
  for (Longint speed : {100, 0}) {
    std::vector<int> painted;
    auto picture = std::make_unique<TGIFPictureCore>();
    LoadBytes(*picture, Animation({834, 834}));
    picture->SpeedPercent = speed;
    TGIFPainter* painter =
        picture->StartPainter(&picture->OwnPainter, std::make_unique<TCountingSink>(painted), kThreaded);
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(picture->OwnPainter, painter);
    painter->Launch();
    while (painted.empty()) CheckSynchronize(5);
    const auto start = std::chrono::steady_clock::now();
    if (speed == 100)
      picture->StopAllPainters();
    else
      picture.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << speed;
    if (picture) {
      EXPECT_EQ(picture->OwnPainter, nullptr);
    }
  }
}
