// Synchronisation: re-entry of the critical section, the reader-writer lock with writer re-entry and
// parallel readers, events with timeouts and signals across threads, interlocked exchanges.
#include "toolkit/rtl/SyncObjs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tk {
namespace {

// Generous bounds for waits that must succeed; they only limit how long a broken lock hangs the test.
constexpr Cardinal kLong = 10000;
// How long a test waits to see that something does not happen.
constexpr Cardinal kShort = 100;

bool TryEnterOnOtherThread(TCriticalSection& cs) {
  bool entered = false;
  std::thread other([&] {
    entered = cs.TryEnter();
    if (entered) cs.Leave();
  });
  other.join();
  return entered;
}

TEST(SyncObjs, CriticalSectionIsReentrant) {
  TCriticalSection cs;
  cs.Enter();
  cs.Acquire();
  EXPECT_TRUE(cs.TryEnter());
  EXPECT_FALSE(TryEnterOnOtherThread(cs));
  cs.Leave();
  cs.Release();
  EXPECT_FALSE(TryEnterOnOtherThread(cs)) << "one Enter is still held";
  cs.Leave();
  EXPECT_TRUE(TryEnterOnOtherThread(cs));
}

TEST(SyncObjs, LockGuardHoldsForItsScope) {
  TCriticalSection cs;
  {
    TLockGuard guard(cs);
    EXPECT_FALSE(TryEnterOnOtherThread(cs));
  }
  EXPECT_TRUE(TryEnterOnOtherThread(cs));
}

// Runs `body` on a thread that signals `done` when `body` returns.
class Worker {
 public:
  template <class Body>
  explicit Worker(Body body)
      : thread_([this, body] {
          body();
          done.SetEvent();
        }) {}
  ~Worker() { thread_.join(); }
  TSimpleEvent done;

 private:
  std::thread thread_;
};

TEST(SyncObjs, WriterReentersAndReadsWhileOthersWait) {
  TMultiReadExclusiveWriteSynchronizer lock;
  EXPECT_TRUE(lock.BeginWrite());
  EXPECT_TRUE(lock.BeginWrite());
  lock.BeginRead();
  lock.EndRead();
  lock.EndWrite();
  {
    Worker reader([&] {
      lock.BeginRead();
      lock.EndRead();
    });
    EXPECT_EQ(reader.done.WaitFor(kShort), wrTimeout) << "a reader got in while the writer held the lock";
    lock.EndWrite();
    EXPECT_EQ(reader.done.WaitFor(kLong), wrSignaled);
  }
}

TEST(SyncObjs, ReadersHoldTheLockTogether) {
  TMultiReadExclusiveWriteSynchronizer lock;
  TSimpleEvent firstIn, secondIn;
  std::atomic<bool> bothInside{true};
  auto reader = [&](TSimpleEvent& mine, TSimpleEvent& other) {
    lock.BeginRead();
    mine.SetEvent();
    // Each waits inside its read lock for the other to be inside too.
    if (other.WaitFor(kLong) != wrSignaled) bothInside = false;
    lock.EndRead();
  };
  std::thread a(reader, std::ref(firstIn), std::ref(secondIn));
  std::thread b(reader, std::ref(secondIn), std::ref(firstIn));
  a.join();
  b.join();
  EXPECT_TRUE(bothInside);
}

TEST(SyncObjs, WriterWaitsForReadersAndKeepsNewReadersOut) {
  TMultiReadExclusiveWriteSynchronizer lock;
  lock.BeginRead();
  Worker writer([&] {
    lock.BeginWrite();
    lock.EndWrite();
  });
  EXPECT_EQ(writer.done.WaitFor(kShort), wrTimeout) << "the writer got in beside a reader";
  lock.BeginRead();  // a nested read of the same thread must not wait for the waiting writer
  lock.EndRead();
  lock.EndRead();
  EXPECT_EQ(writer.done.WaitFor(kLong), wrSignaled);
}

TEST(SyncObjs, ReaderMayBecomeWriter) {
  TMultiReadExclusiveWriteSynchronizer lock;
  lock.BeginRead();
  EXPECT_TRUE(lock.BeginWrite()) << "nobody else wrote in between";
  lock.EndWrite();
  lock.EndRead();
  // The lock is free again.
  Worker writer([&] {
    lock.BeginWrite();
    lock.EndWrite();
  });
  EXPECT_EQ(writer.done.WaitFor(kLong), wrSignaled);
}

TEST(SyncObjs, GlobalNameSpaceWriteLockNests) {
  TWriteLock outer(GlobalNameSpace());
  TWriteLock inner(GlobalNameSpace());
  TReadLock read(GlobalNameSpace());
}

TEST(SyncObjs, AutoResetEventReleasesOneWaitAndResets) {
  TEvent event(false, false);
  EXPECT_EQ(event.WaitFor(0), wrTimeout);
  event.SetEvent();
  EXPECT_EQ(event.WaitFor(0), wrSignaled);
  EXPECT_EQ(event.WaitFor(0), wrTimeout);
  TEvent initiallySet(false, true);
  EXPECT_EQ(initiallySet.WaitFor(0), wrSignaled);
  EXPECT_EQ(initiallySet.WaitFor(kShort), wrTimeout);
}

TEST(SyncObjs, ManualResetEventStaysSignalledUntilReset) {
  TSimpleEvent event;
  EXPECT_EQ(event.WaitFor(0), wrTimeout);
  event.SetEvent();
  EXPECT_EQ(event.WaitFor(0), wrSignaled);
  EXPECT_EQ(event.WaitFor(platform::Infinite), wrSignaled);
  event.ResetEvent();
  EXPECT_EQ(event.WaitFor(kShort), wrTimeout);
}

TEST(SyncObjs, SignalWakesAWaitOnAnotherThread) {
  TEvent go(false, false);
  TWaitResult result = wrError;
  std::thread waiter([&] { result = go.WaitFor(platform::Infinite); });
  go.SetEvent();
  waiter.join();
  EXPECT_EQ(result, wrSignaled);
}

TEST(SyncObjs, InterlockedOperationsReturnThePreviousValue) {
  std::atomic<Longint> flag{0};
  EXPECT_EQ(InterlockedExchange(flag, 1), 0);
  EXPECT_EQ(InterlockedExchange(flag, 2), 1);
  EXPECT_EQ(flag.load(), 2);

  int first = 1, second = 2;
  std::atomic<int*> published{nullptr};
  EXPECT_EQ(InterlockedCompareExchangePointer(published, &first, static_cast<int*>(nullptr)), nullptr);
  // Published once: a second publisher sees the first value and changes nothing.
  EXPECT_EQ(InterlockedCompareExchangePointer(published, &second, static_cast<int*>(nullptr)), &first);
  EXPECT_EQ(published.load(), &first);
}

}  // namespace
}  // namespace tk
