// Synchronisation objects: the re-entrant critical section, the multi-reader exclusive-writer lock (and
// the toolkit's global one), events, their scoped guards, and interlocked exchanges.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "toolkit/base/Types.h"
#include "toolkit/platform/Event.h"
#include "toolkit/rtl/Handles.h"
#include "toolkit/rtl/Object.h"

namespace tk {

// What can be acquired and released. Synchronisation objects are neither copied nor moved: threads hold
// them by address.
class TSynchroObject : public TObject {
  TK_CLASS(TSynchroObject)
  TSynchroObject() = default;
  TSynchroObject(const TSynchroObject&) = delete;
  TSynchroObject& operator=(const TSynchroObject&) = delete;

  virtual void Acquire() = 0;
  virtual void Release() = 0;
};

// A lock that the thread holding it may take again (each Enter needs its Leave), like Win32's critical
// section.
class TCriticalSection : public TSynchroObject {
  TK_CLASS(TCriticalSection)
  void Acquire() override { mutex_.lock(); }
  void Release() override { mutex_.unlock(); }
  void Enter() { Acquire(); }
  void Leave() { Release(); }
  // Takes the lock when it is free or already held by this thread; false otherwise.
  bool TryEnter() { return mutex_.try_lock(); }

 private:
  std::recursive_mutex mutex_;
};
using TRTLCriticalSection = TCriticalSection;

// Holds a synchronisation object for the life of a scope.
class TLockGuard {
 public:
  explicit TLockGuard(TSynchroObject& lock) : lock_(lock) { lock_.Acquire(); }
  ~TLockGuard() { lock_.Release(); }
  TLockGuard(const TLockGuard&) = delete;
  TLockGuard& operator=(const TLockGuard&) = delete;

 private:
  TSynchroObject& lock_;
};

// Any number of readers or one writer. The writer may take the write lock again and may take read locks
// while it writes; a reader may nest reads. Waiting writers go before new readers, so readers cannot
// starve a writer.
class TMultiReadExclusiveWriteSynchronizer : public TObject {
  TK_CLASS(TMultiReadExclusiveWriteSynchronizer)
  TMultiReadExclusiveWriteSynchronizer() = default;
  TMultiReadExclusiveWriteSynchronizer(const TMultiReadExclusiveWriteSynchronizer&) = delete;
  TMultiReadExclusiveWriteSynchronizer& operator=(const TMultiReadExclusiveWriteSynchronizer&) = delete;

  void BeginRead();
  void EndRead();
  // A reader that asks for the write lock gives up its reads while it waits and gets them back with the
  // write lock. Returns false when another writer held the lock in between, so the caller knows that what
  // it read may have changed.
  bool BeginWrite();
  void EndWrite();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  // The read depth of each reading thread. A list, as few threads read at once, that keeps its memory: a
  // read lock taken for each of many requests allocates nothing.
  using TReads = std::vector<std::pair<std::thread::id, int>>;
  TReads::iterator FindReads(std::thread::id thread);
  TReads reads_;
  std::thread::id writer_;
  int writeDepth_ = 0;
  int waitingWriters_ = 0;
  unsigned long long writeCount_ = 0;
};
using TMREWSync = TMultiReadExclusiveWriteSynchronizer;

// The lock taken for writing around the construction of forms, so that their streaming sees a consistent
// set of class and component names.
TMultiReadExclusiveWriteSynchronizer& GlobalNameSpace();

class TReadLock {
 public:
  explicit TReadLock(TMultiReadExclusiveWriteSynchronizer& lock) : lock_(lock) { lock_.BeginRead(); }
  ~TReadLock() { lock_.EndRead(); }
  TReadLock(const TReadLock&) = delete;
  TReadLock& operator=(const TReadLock&) = delete;

 private:
  TMultiReadExclusiveWriteSynchronizer& lock_;
};

class TWriteLock {
 public:
  explicit TWriteLock(TMultiReadExclusiveWriteSynchronizer& lock) : lock_(lock) { lock_.BeginWrite(); }
  ~TWriteLock() { lock_.EndWrite(); }
  TWriteLock(const TWriteLock&) = delete;
  TWriteLock& operator=(const TWriteLock&) = delete;

 private:
  TMultiReadExclusiveWriteSynchronizer& lock_;
};

enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };

// An event object. A manual-reset event stays signalled until ResetEvent and releases every waiter; an
// auto-reset event releases one waiter and resets itself. Creation failure raises EOSError.
class TEvent : public TSynchroObject {
  TK_CLASS(TEvent)
  TEvent(bool manualReset, bool initialState);
  void SetEvent();
  void ResetEvent();
  // Waits at most `timeout` milliseconds (platform::Infinite: no limit).
  TWaitResult WaitFor(Cardinal timeout);
  // Acquire waits without limit; Release signals.
  void Acquire() override { WaitFor(platform::Infinite); }
  void Release() override { SetEvent(); }
  platform::THandle Handle() const { return handle_.Get(); }

 private:
  TKernelHandle handle_;
};

// A manual-reset event, not signalled at first.
class TSimpleEvent : public TEvent {
  TK_CLASS(TSimpleEvent)
  TSimpleEvent() : TEvent(true, false) {}
};

// Interlocked operations over std::atomic; both return the previous value. (Header-only: Windows' headers
// may define these names as macros, which then rename declaration and call alike.)
template <class T>
T InterlockedExchange(std::atomic<T>& target, T value) {
  return target.exchange(value);
}
template <class T>
T* InterlockedCompareExchangePointer(std::atomic<T*>& target, T* exchange, T* comparand) {
  target.compare_exchange_strong(comparand, exchange);
  return comparand;
}

}  // namespace tk
