// TThread: both creation modes, synchronised calls served by the main thread (also re-entrantly and
// through the wake-up hook), cooperative suspension, termination with OnTerminate and self-freeing, and
// exceptions kept at thread level.
#include "toolkit/classes/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {
namespace {

using namespace std::chrono_literals;

// Serves synchronised calls until `done` holds; false when it still does not after ten seconds.
bool ServeUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    CheckSynchronize(20);
  }
  return true;
}

// A thread whose Execute is a function given to it.
class TFnThread : public TThread {
 public:
  TFnThread(bool createSuspended, std::function<void(TFnThread&)> body)
      : TThread(createSuspended), body_(std::move(body)) {}
  using TThread::ReturnValue;
  using TThread::SetReturnValue;
  using TThread::Synchronize;

 protected:
  void Execute() override { body_(*this); }

 private:
  std::function<void(TFnThread&)> body_;
};

// Calls a function from a synchronised call.
struct TCall {
  std::function<void()> fn;
  void Run() { fn(); }
  TThreadMethod Method() { return TThreadMethod(this, &TCall::Run); }
};

class TLateField : public TThread {
 public:
  TLateField() : TThread(false) {
    std::this_thread::sleep_for(50ms);  // a thread that started in the base constructor would run now
    value = 42;
  }
  int value = 0;
  std::atomic<int> seen{-1};

 protected:
  void Execute() override { seen = value; }
};

TEST(Thread, StartAtOnceBeginsAfterTheWholeConstruction) {
  auto* thread = Create<TLateField>();
  EXPECT_FALSE(thread->Suspended());
  thread->WaitFor();
  EXPECT_EQ(thread->seen, 42);
  EXPECT_TRUE(thread->Finished());
  EXPECT_NE(thread->ThreadID(), GetCurrentThreadId());
  EXPECT_THROW(thread->Start(), EThread);
  Free(thread);
}

TEST(Thread, CreatedSuspendedRunsOnStart) {
  std::atomic<bool> ran{false};
  auto thread = Own(Create<TFnThread>(true, [&](TFnThread& t) {
    ran = true;
    t.SetReturnValue(7);
  }));
  EXPECT_TRUE(thread->Suspended());
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(ran);
  thread->Start();
  EXPECT_EQ(thread->WaitFor(), 7);
  EXPECT_TRUE(ran);
  try {
    thread->Start();
    ADD_FAILURE() << "no exception";
  } catch (const EThread& e) {
    EXPECT_EQ(e.Message, "Cannot call Start on a running or suspended thread");
  }
  thread.reset();

  // A thread that never started goes without running Execute.
  ran = false;
  Free(Create<TFnThread>(true, [&](TFnThread&) { ran = true; }));
  EXPECT_FALSE(ran);
}

TEST(Thread, SynchronizeRunsOnTheMainThreadAndRaisesBack) {
  const int kCalls = 1000;
  int calls = 0;  // touched only on the main thread
  bool allOnMain = true;
  TCall count{[&] {
    ++calls;
    allOnMain = allOnMain && IsMainThread();
  }};
  TCall fail{[] { throw EConvertError("converted badly"); }};
  std::string caught;
  auto* thread = Create<TFnThread>(false, [&](TFnThread& t) {
    for (int i = 0; i < kCalls; ++i) t.Synchronize(count.Method());
    try {
      t.Synchronize(fail.Method());
    } catch (const EConvertError& e) {
      caught = e.Message;
    }
  });
  thread->WaitFor();  // serves the calls meanwhile
  EXPECT_EQ(calls, kCalls);
  EXPECT_TRUE(allOnMain);
  EXPECT_EQ(caught, "converted badly");
  EXPECT_EQ(thread->FatalException(), nullptr);
  Free(thread);

  // On the main thread the call is direct.
  TThread::Synchronize(nullptr, count.Method());
  EXPECT_EQ(calls, kCalls + 1);
  EXPECT_FALSE(CheckSynchronize());
}

TEST(Thread, CheckSynchronizeIsReentrant) {
  std::atomic<bool> innerDone{false};
  std::atomic<bool> insideOuter{false};
  bool innerRanInsideOuter = false;
  TCall inner{[&] {
    innerRanInsideOuter = insideOuter;
    innerDone = true;
  }};
  TCall outer{[&] {
    insideOuter = true;
    ServeUntil([&] { return innerDone.load(); });  // a served call waiting for another thread's call
    insideOuter = false;
  }};
  auto* first = Create<TFnThread>(false, [&](TFnThread& t) { t.Synchronize(outer.Method()); });
  auto* second = Create<TFnThread>(false, [&](TFnThread& t) {
    while (!insideOuter) std::this_thread::yield();
    t.Synchronize(inner.Method());
  });
  first->WaitFor();
  second->WaitFor();
  EXPECT_TRUE(innerDone);
  EXPECT_TRUE(innerRanInsideOuter);
  Free(first);
  Free(second);

  std::string message;
  std::thread([&] {
    try {
      CheckSynchronize();
    } catch (const EThread& e) {
      message = e.Message;
    }
  }).join();
  EXPECT_EQ(message.rfind("CheckSynchronize called from thread $", 0), 0u) << message;
  EXPECT_NE(message.find(", which is NOT the main thread"), std::string::npos) << message;
}

TEST(Thread, WakeHookHearsEveryQueuedCall) {
  std::mutex lock;
  std::condition_variable woken;
  int wakeups = 0;
  TObject* sender = nullptr;
  struct THook {
    std::function<void(TObject*)> fn;
    void Call(TObject* s) { fn(s); }
  } hook{[&](TObject* s) {
    std::lock_guard<std::mutex> guard(lock);
    ++wakeups;
    sender = s;
    woken.notify_all();
  }};
  const TNotifyEvent previous = SetWakeMainThread(TNotifyEvent(&hook, &THook::Call));
  TCall nothing{[] {}};
  auto* thread = Create<TFnThread>(false, [&](TFnThread& t) {
    t.Synchronize(nothing.Method());
    t.Synchronize(nothing.Method());
  });
  for (int served = 0; served < 2;) {
    {
      std::unique_lock<std::mutex> guard(lock);
      ASSERT_TRUE(woken.wait_for(guard, 10s, [&] { return wakeups > served; }));
    }
    if (CheckSynchronize()) ++served;
  }
  thread->WaitFor();
  SetWakeMainThread(previous);
  EXPECT_EQ(wakeups, 2);
  EXPECT_EQ(sender, thread);
  Free(thread);
}

// Logs the steps of a thread's end with the thread each ran on.
class TLoggedThread : public TThread {
 public:
  struct Step {
    std::string what;
    bool onMain;
  };
  TLoggedThread(std::vector<Step>& log, std::mutex& lock, std::atomic<bool>& gone)
      : TThread(true), log_(log), lock_(lock), gone_(gone) {}
  ~TLoggedThread() override {
    Add("destroyed");
    gone_ = true;
  }
  void Add(const std::string& what) {
    std::lock_guard<std::mutex> guard(lock_);
    log_.push_back({what, IsMainThread()});
  }
  void Ended(TObject* sender) {
    Add(static_cast<TThread*>(sender)->Terminated() ? "OnTerminate, terminated" : "OnTerminate");
  }

 protected:
  void Execute() override {
    Add("Execute");
    throw EConvertError("failed in Execute");
  }
  // The descendant's completion step comes before the toolkit's.
  void DoTerminate() override {
    Terminate();
    Add("DoTerminate");
    TThread::DoTerminate();
  }

 private:
  std::vector<Step>& log_;
  std::mutex& lock_;
  std::atomic<bool>& gone_;
};

TEST(Thread, EndsWithOnTerminateOnTheMainThreadThenFreesItself) {
  std::vector<TLoggedThread::Step> log;
  std::mutex lock;
  std::atomic<bool> gone{false};
  auto* thread = Create<TLoggedThread>(log, lock, gone);
  thread->SetFreeOnTerminate(true);
  thread->OnTerminate = TNotifyEvent(thread, &TLoggedThread::Ended);
  thread->Resume();
  // The exception in Execute ends nothing but the thread; OnTerminate is served here.
  ASSERT_TRUE(ServeUntil([&] { return gone.load(); }));
  std::lock_guard<std::mutex> guard(lock);
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].what, "Execute");
  EXPECT_FALSE(log[0].onMain);
  EXPECT_EQ(log[1].what, "DoTerminate");
  EXPECT_EQ(log[2].what, "OnTerminate, terminated");
  EXPECT_TRUE(log[2].onMain);
  EXPECT_EQ(log[3].what, "destroyed");
  EXPECT_FALSE(log[3].onMain);
}

TEST(Thread, FatalExceptionIsKept) {
  auto* thread = Create<TFnThread>(false, [](TFnThread&) { throw EConvertError("bad value"); });
  thread->WaitFor();
  ASSERT_NE(thread->FatalException(), nullptr);
  EXPECT_TRUE(Is<EConvertError>(thread->FatalException()));
  EXPECT_EQ(thread->FatalException()->Message, "bad value");
  Free(thread);

  thread = Create<TFnThread>(false, [](TFnThread&) { throw 42; });
  thread->WaitFor();
  ASSERT_NE(thread->FatalException(), nullptr);
  Free(thread);
}

TEST(Thread, SuspensionIsCooperative) {
  int ticks = 0;
  TFnThread* thread = nullptr;
  TCall tick{[&] {
    if (++ticks == 10) thread->Suspend();  // from the main thread, while the worker waits here
  }};
  thread = Create<TFnThread>(false, [&](TFnThread& t) {
    while (!t.Terminated()) t.Synchronize(tick.Method());
  });
  ASSERT_TRUE(ServeUntil([&] { return ticks >= 10; }));
  EXPECT_TRUE(thread->Suspended());
  // Parked at its next Terminated test: no call comes.
  EXPECT_FALSE(CheckSynchronize(100));
  EXPECT_EQ(ticks, 10);
  thread->Resume();
  EXPECT_FALSE(thread->Suspended());
  ASSERT_TRUE(ServeUntil([&] { return ticks >= 20; }));
  thread->Terminate();
  thread->WaitFor();
  Free(thread);

  // A thread that suspends itself waits right there.
  std::atomic<int> step{0};
  thread = Create<TFnThread>(false, [&](TFnThread& t) {
    step = 1;
    t.Suspend();
    step = 2;
  });
  ASSERT_TRUE(ServeUntil([&] { return thread->Suspended() && step == 1; }));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(step, 1);
  thread->Resume();
  thread->WaitFor();
  EXPECT_EQ(step, 2);
  Free(thread);
}

TEST(Thread, FreeingARunningThreadTerminatesAndWaits) {
  std::atomic<bool> started{false};
  std::atomic<bool> ended{false};
  TCall nothing{[] {}};
  auto* thread = Create<TFnThread>(false, [&](TFnThread& t) {
    started = true;
    while (!t.Terminated()) t.Synchronize(nothing.Method());
    ended = true;
  });
  ASSERT_TRUE(ServeUntil([&] { return started.load(); }));
  Free(thread);  // serves the thread's calls while it waits for it
  EXPECT_TRUE(ended);

  // Also when it is suspended.
  ended = false;
  thread = Create<TFnThread>(false, [&](TFnThread& t) {
    t.Suspend();
    ended = t.Terminated();
  });
  ASSERT_TRUE(ServeUntil([&] { return thread->Suspended(); }));
  Free(thread);
  EXPECT_TRUE(ended);
}

TEST(Thread, PriorityIsKept) {
  auto* thread = Create<TFnThread>(true, [](TFnThread&) {});
  EXPECT_EQ(thread->Priority(), tpNormal);
  thread->SetPriority(tpLowest);
  EXPECT_EQ(thread->Priority(), tpLowest);
  thread->SetPriority(tpIdle);
  EXPECT_EQ(thread->Priority(), tpIdle);
  Free(thread);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// Run only as the child of the test below: leaves one self-freeing worker waiting for the main thread
// in Synchronize and one busy in a loop, and returns.
TEST(ThreadExit, DISABLED_ChildLeavesWorkersRunning) {
  TCall never{[] {}};
  auto* waiting = Create<TFnThread>(true, [&](TFnThread& t) { t.Synchronize(never.Method()); });
  auto* looping = Create<TFnThread>(true, [](TFnThread& t) {
    while (!t.Terminated()) std::this_thread::sleep_for(1ms);
  });
  for (TThread* thread : {static_cast<TThread*>(waiting), static_cast<TThread*>(looping)}) {
    thread->SetFreeOnTerminate(true);
    thread->Resume();
  }
  std::this_thread::sleep_for(50ms);
}

TEST(ThreadExit, ProcessEndsWithoutWaitingForSelfFreeingWorkers) {
#ifdef _WIN32
  const std::string program = ParamStr(0);
#else
  // The toolkit spells host paths with backslashes.
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
#endif
  const std::string command = "\"" + program +
                              "\" --gtest_also_run_disabled_tests "
                              "--gtest_filter=ThreadExit.DISABLED_ChildLeavesWorkersRunning";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
}  // namespace tk
