// Synchronisation objects.
#include "toolkit/rtl/SyncObjs.h"

#include <algorithm>

#include "toolkit/rtl/Exceptions.h"

namespace tk {

// Implements a lock for many readers or one writer, and an event over a platform handle. The lock
// keeps its readers, its writer and the number of waiting writers under one mutex, and blocked
// threads sleep on one condition variable until that state changes. Holds are recorded by thread
// id, so the thread that began a read or write must also end it.
TK_IMPLEMENT_CLASS(TSynchroObject, TObject)
TK_IMPLEMENT_CLASS(TCriticalSection, TSynchroObject)
TK_IMPLEMENT_CLASS(TMultiReadExclusiveWriteSynchronizer, TObject)
TK_IMPLEMENT_CLASS(TEvent, TSynchroObject)
TK_IMPLEMENT_CLASS(TSimpleEvent, TEvent)

// An EndRead or EndWrite without its Begin is ignored: the guards that pair them run in destructors,
// which must not raise.

TMultiReadExclusiveWriteSynchronizer::TReads::iterator TMultiReadExclusiveWriteSynchronizer::FindReads(
    std::thread::id thread) {
  return std::find_if(reads_.begin(), reads_.end(), [&](const auto& r) { return r.first == thread; });
}

void TMultiReadExclusiveWriteSynchronizer::BeginRead() {
  const auto me = std::this_thread::get_id();
  std::unique_lock lock(mutex_);
  // A nested read, or a read by the writer, never waits: waiting would deadlock on this thread's own hold.
  if (const auto it = FindReads(me); it != reads_.end()) {
    ++it->second;
    return;
  }
  if (writer_ == me) {
    reads_.emplace_back(me, 1);
    return;
  }
  changed_.wait(lock, [this] { return writeDepth_ == 0 && waitingWriters_ == 0; });
  reads_.emplace_back(me, 1);
}

void TMultiReadExclusiveWriteSynchronizer::EndRead() {
  const auto me = std::this_thread::get_id();
  std::lock_guard lock(mutex_);
  const auto it = FindReads(me);
  if (it == reads_.end()) return;
  if (--it->second == 0) {
    reads_.erase(it);
    // Writers wait for reads_ to be empty, so only a thread's outermost EndRead can let one in.
    changed_.notify_all();
  }
}

bool TMultiReadExclusiveWriteSynchronizer::BeginWrite() {
  const auto me = std::this_thread::get_id();
  std::unique_lock lock(mutex_);
  if (writer_ == me) {
    ++writeDepth_;
    return true;
  }
  // Taken before this thread's reads are dropped, so that every write granted from here on shows
  // in the count.
  const unsigned long long writesBefore = writeCount_;
  int ownReads = 0;
  if (const auto it = FindReads(me); it != reads_.end()) {
    ownReads = it->second;
    // If two readers both asked to write and kept their reads, reads_ would never empty and both
    // would wait forever.
    reads_.erase(it);
    changed_.notify_all();
  }
  ++waitingWriters_;
  changed_.wait(lock, [this] { return writeDepth_ == 0 && reads_.empty(); });
  --waitingWriters_;
  writer_ = me;
  writeDepth_ = 1;
  ++writeCount_;
  if (ownReads) reads_.emplace_back(me, ownReads);
  // Each outermost grant adds one: from 7, a count of 8 means no other writer came first, while 9
  // means one did.
  return writeCount_ == writesBefore + 1;
}

void TMultiReadExclusiveWriteSynchronizer::EndWrite() {
  const auto me = std::this_thread::get_id();
  std::lock_guard lock(mutex_);
  if (writer_ != me || writeDepth_ == 0) return;
  if (--writeDepth_ == 0) {
    // Reads the writer still holds stay in reads_, so it carries on as a reader and other writers
    // keep waiting.
    writer_ = std::thread::id();
    changed_.notify_all();
  }
}

TMultiReadExclusiveWriteSynchronizer& GlobalNameSpace() {
  // Built on the first call; C++ makes that initialisation happen once even when threads race to
  // it.
  static TMultiReadExclusiveWriteSynchronizer lock;
  return lock;
}

TEvent::TEvent(bool manualReset, bool initialState)
    : handle_(platform::CreateEvent(manualReset, initialState)) {
  if (!handle_) RaiseLastOSError();
}

void TEvent::SetEvent() { platform::SetEvent(handle_.Get()); }
void TEvent::ResetEvent() { platform::ResetEvent(handle_.Get()); }

TWaitResult TEvent::WaitFor(Cardinal timeout) {
  switch (platform::WaitForSingleObject(handle_.Get(), timeout)) {
    case platform::WaitObject0:
      return wrSignaled;
    case platform::WaitTimeout:
      return wrTimeout;
    case platform::WaitAbandoned:
      return wrAbandoned;
    default:
      return wrError;
  }
}

}  // namespace tk
