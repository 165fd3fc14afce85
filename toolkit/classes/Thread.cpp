// TThread and the queue of synchronised calls that the main thread serves.
#include "toolkit/classes/Thread.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>

#include "toolkit/platform/System.h"
#include "toolkit/platform/Threads.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {

namespace {

const char* const SThreadCreateError = "Thread creation error: %s";
const char* const SThreadError = "Thread Error: %s (%d)";
const char* const SThreadStartError = "Cannot call Start on a running or suspended thread";
const char* const SThreadWaitForItself = "A thread cannot wait for itself";
const char* const SCheckSynchronizeError =
    "CheckSynchronize called from thread $%x, which is NOT the main thread";
const char* const SUnknownThreadException = "Unknown exception in thread %d";

// Win32's priority level for each TThreadPriority.
constexpr int kPriorityLevels[] = {-15, -2, -1, 0, 1, 2, 15};

// A call waiting for the main thread; it lives on the stack of the thread that waits for it.
struct TSyncRequest {
  TThreadMethod Method;
  std::exception_ptr Error;
  bool Done = false;
};

struct TSyncState {
  std::mutex Lock;
  std::condition_variable Arrived;    // a request was queued, or a thread finished
  std::condition_variable Completed;  // a request was served
  std::deque<TSyncRequest*> Queue;
  std::uint64_t Signals = 0;  // counts what Arrived announces
  TNotifyEvent WakeHook;
};

// Never destroyed: a self-freeing worker may still synchronise while the program's statics go.
TSyncState& Sync() {
  static TSyncState* state = new TSyncState;
  return *state;
}

void Signal(TSyncState& sync) {
  ++sync.Signals;
  sync.Arrived.notify_all();
}

void ServeWakeup() {
  try {
    CheckSynchronize(0);
  } catch (...) {
    // Runs on the main thread, where CheckSynchronize raises nothing.
  }
}

// The hidden wake-up window belongs to the main thread, so only the main thread makes it.
void PrepareMainThreadWakeup() {
  if (IsMainThread()) platform::InstallMainThreadWakeup(&ServeWakeup);
}

// Runs one served call; what it raises goes to the thread that waits for it.
void Serve(TSyncState& sync, std::unique_lock<std::mutex>& lock) {
  TSyncRequest* request = sync.Queue.front();
  sync.Queue.pop_front();
  lock.unlock();
  try {
    request->Method();
  } catch (...) {
    request->Error = std::current_exception();
  }
  lock.lock();
  request->Done = true;  // the waiting thread may free the request from here on
  sync.Completed.notify_all();
}

// Runs `body` and keeps the first exception it raises as the thread's fatal exception.
template <class Body>
void RunGuarded(std::unique_ptr<Exception>& fatal, Cardinal threadId, Body body) {
  try {
    body();
  } catch (const Exception& e) {
    if (!fatal) fatal = e.Clone();
  } catch (const std::exception& e) {
    if (!fatal) fatal = std::make_unique<Exception>(e.what());
  } catch (...) {
    if (!fatal)
      fatal = std::make_unique<Exception>(SUnknownThreadException, std::initializer_list<TVarRec>{threadId});
  }
}

}  // namespace

TK_IMPLEMENT_CLASS(TThread, TObject)

TThread::TThread(bool createSuspended) : FCreateSuspended(createSuspended), FSuspended(createSuspended) {
  PrepareMainThreadWakeup();
  FHandle = platform::BeginThread(&ThreadProc, this, FThreadID);
  if (!FHandle) throw EThread(SThreadCreateError, {platform::SysErrorMessage(platform::GetLastError())});
}

// The thread is stopped here, while the whole object still exists, when tk::Free destroys it; the
// destructor does the same for an object deleted directly.
TThread::~TThread() {
  if (!FHandle) return;
  if (IsCurrentThread()) {  // a FreeOnTerminate thread deleting itself
    platform::DetachThread(FHandle);
    return;
  }
  BeforeDestruction();
  platform::JoinThread(FHandle);
}

void TThread::AfterConstruction() {
  if (FCreateSuspended) return;
  std::lock_guard<std::mutex> lock(FStateLock);
  FStarted = true;
  FStateChanged.notify_all();
}

void TThread::BeforeDestruction() {
  if (!FHandle || IsCurrentThread() || FFinished) return;
  {
    std::lock_guard<std::mutex> lock(FStateLock);
    if (!FStarted) {
      FAbandoned = true;
      FStateChanged.notify_all();
      return;
    }
  }
  Terminate();
  Resume();
  WaitFor();
}

bool TThread::WaitForStart() {
  std::unique_lock<std::mutex> lock(FStateLock);
  FStateChanged.wait(lock, [this] { return FAbandoned || (FStarted && !FSuspended); });
  return !FAbandoned;
}

void TThread::ThreadProc(void* self) {
  auto* thread = static_cast<TThread*>(self);
  if (!thread->WaitForStart()) return;
  if (!thread->FTerminated)
    RunGuarded(thread->FFatalException, thread->FThreadID, [thread] { thread->Execute(); });
  const bool freeThread = thread->FFreeOnTerminate;
  RunGuarded(thread->FFatalException, thread->FThreadID, [thread] { thread->DoTerminate(); });
  {
    TSyncState& sync = Sync();
    std::lock_guard<std::mutex> lock(sync.Lock);
    thread->FFinished = true;  // from here on a thread that does not free itself may be deleted
    Signal(sync);
  }
  if (freeThread) Free(thread);
}

bool TThread::IsCurrentThread() const { return GetCurrentThreadId() == FThreadID; }

void TThread::Resume() {
  std::lock_guard<std::mutex> lock(FStateLock);
  FSuspended = false;
  FStarted = true;
  FStateChanged.notify_all();
}

void TThread::Suspend() {
  {
    std::lock_guard<std::mutex> lock(FStateLock);
    FSuspended = true;
  }
  if (IsCurrentThread()) WaitWhileSuspended();
}

void TThread::Start() {
  {
    std::lock_guard<std::mutex> lock(FStateLock);
    if (FStarted) throw EThread(SThreadStartError);
  }
  Resume();
}

void TThread::SetSuspended(bool value) {
  if (value)
    Suspend();
  else
    Resume();
}

bool TThread::Suspended() const { return FSuspended; }

void TThread::WaitWhileSuspended() const {
  if (!FSuspended) return;
  std::unique_lock<std::mutex> lock(FStateLock);
  FStateChanged.wait(lock, [this] { return !FSuspended; });
}

bool TThread::Terminated() const {
  if (IsCurrentThread()) WaitWhileSuspended();
  return FTerminated;
}

void TThread::Terminate() { FTerminated = true; }

void TThread::SetPriority(TThreadPriority value) {
  if (!platform::SetThreadPriority(FHandle, kPriorityLevels[value])) {
    const Cardinal code = platform::GetLastError();
    throw EThread(SThreadError, {platform::SysErrorMessage(code), code});
  }
  FPriority = value;
}

Longint TThread::WaitFor() {
  if (IsCurrentThread()) throw EThread(SThreadWaitForItself);
  TSyncState& sync = Sync();
  std::unique_lock<std::mutex> lock(sync.Lock);
  if (IsMainThread()) {
    // The thread may need the main thread before it can finish: serve its calls meanwhile.
    while (!FFinished) {
      if (!sync.Queue.empty()) {
        Serve(sync, lock);
        continue;
      }
      sync.Arrived.wait(lock, [&] { return FFinished || !sync.Queue.empty(); });
    }
  } else {
    sync.Arrived.wait(lock, [this] { return FFinished.load(); });
  }
  return FReturnValue;
}

void TThread::DoTerminate() {
  if (OnTerminate) Synchronize(TThreadMethod(this, &TThread::CallOnTerminate));
}

void TThread::CallOnTerminate() {
  if (OnTerminate) OnTerminate(this);
}

void TThread::Synchronize(TThread* thread, TThreadMethod method) {
  if (IsMainThread()) {
    method();
    return;
  }
  if (thread && thread->IsCurrentThread()) thread->WaitWhileSuspended();
  TSyncState& sync = Sync();
  TSyncRequest request{method, nullptr};
  TNotifyEvent hook;
  {
    std::lock_guard<std::mutex> lock(sync.Lock);
    sync.Queue.push_back(&request);
    Signal(sync);
    hook = sync.WakeHook;
  }
  if (hook)
    hook(thread);
  else
    platform::PostMainThreadWakeup();
  {
    std::unique_lock<std::mutex> lock(sync.Lock);
    sync.Completed.wait(lock, [&] { return request.Done; });
  }
  if (request.Error) std::rethrow_exception(request.Error);
}

bool CheckSynchronize(int timeout) {
  if (!IsMainThread()) throw EThread(SCheckSynchronizeError, {GetCurrentThreadId()});
  PrepareMainThreadWakeup();
  TSyncState& sync = Sync();
  std::unique_lock<std::mutex> lock(sync.Lock);
  if (sync.Queue.empty() && timeout > 0) {
    const std::uint64_t seen = sync.Signals;
    sync.Arrived.wait_for(lock, std::chrono::milliseconds(timeout),
                          [&] { return !sync.Queue.empty() || sync.Signals != seen; });
  }
  // Only what is queued now: workers that keep synchronising cannot hold the main thread here. A call
  // served from inside a served call takes from the same queue, so nothing waits behind it.
  bool ran = false;
  for (std::size_t budget = sync.Queue.size(); budget > 0 && !sync.Queue.empty(); --budget) {
    Serve(sync, lock);
    ran = true;
  }
  return ran;
}

TNotifyEvent SetWakeMainThread(TNotifyEvent hook) {
  TSyncState& sync = Sync();
  std::lock_guard<std::mutex> lock(sync.Lock);
  std::swap(sync.WakeHook, hook);
  return hook;
}

}  // namespace tk
