// TThread: a worker thread object, and the calls that worker threads have the main thread run.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "toolkit/classes/TypeInfo.h"
#include "toolkit/platform/Handle.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Object.h"

namespace tk {

TK_ENUM(TThreadPriority, tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical)

using TThreadMethod = TMethodPtr<void()>;

// A thread that runs Execute. Descendants are made with tk::Create: a thread created to start at once
// starts in AfterConstruction, when every constructor has finished; one created suspended starts on
// Resume or Start.
//
// Suspension is cooperative (no thread is ever stopped from outside, so none is stopped holding a lock):
// Suspend on the thread itself waits there until Resume; Suspend from another thread marks the thread
// suspended, and it waits at its next Terminated test or Synchronize call.
//
// When Execute ends (also by raising, which the thread keeps in FatalException) the thread runs
// DoTerminate, which calls OnTerminate on the main thread through Synchronize; then it is Finished. A
// FreeOnTerminate thread then deletes itself, on its own thread. Freeing (tk::Free) a thread that has not
// finished terminates it and waits for it while the object is still whole.
class TThread : public TObject {
  TK_CLASS(TThread)

  explicit TThread(bool createSuspended);
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;
  ~TThread() override;

  // Starts a thread created to start at once.
  void AfterConstruction() override;
  // Stops a thread that has not finished (Terminate, Resume, WaitFor) while the object is still whole.
  void BeforeDestruction() override;

  // Lets a thread that was created suspended, or suspended since, run (again).
  void Resume();
  void Suspend();
  // Starts a thread created suspended; raises EThread for one that has been started.
  void Start();
  // Asks Execute to end; it is up to Execute to look at Terminated.
  void Terminate();
  // Waits until the thread has finished and returns ReturnValue. On the main thread the synchronised
  // calls of other threads (this one's OnTerminate among them) are served meanwhile.
  Longint WaitFor();

  // Runs `method` on the main thread while the calling thread waits; on the main thread it is a direct
  // call. What `method` raises is raised again in the caller.
  void Synchronize(TThreadMethod method) { Synchronize(this, method); }
  static void Synchronize(TThread* thread, TThreadMethod method);

  // Read on the thread itself, this is where a suspended thread waits.
  bool Terminated() const;
  bool Suspended() const;
  void SetSuspended(bool value);
  bool Finished() const { return FFinished; }
  bool FreeOnTerminate() const { return FFreeOnTerminate; }
  void SetFreeOnTerminate(bool value) { FFreeOnTerminate = value; }
  TThreadPriority Priority() const { return FPriority; }
  // A level the system refuses raises EThread.
  void SetPriority(TThreadPriority value);
  Cardinal ThreadID() const { return FThreadID; }
  platform::THandle Handle() const { return FHandle; }
  // What Execute (or the completion step) raised, or nil.
  Exception* FatalException() const { return FFatalException.get(); }

  // Called with the thread as sender, on the main thread.
  TNotifyEvent OnTerminate;

 protected:
  virtual void Execute() = 0;
  // The completion step, on the thread after Execute: calls OnTerminate through Synchronize when it is
  // set. Overrides do their own part first, then call this one.
  virtual void DoTerminate();

  Longint ReturnValue() const { return FReturnValue; }
  void SetReturnValue(Longint value) { FReturnValue = value; }

 private:
  static void ThreadProc(void* self);
  // The thread's side of the start gate: false when the object goes before the thread ever started.
  bool WaitForStart();
  void WaitWhileSuspended() const;
  bool IsCurrentThread() const;
  void CallOnTerminate();

  platform::THandle FHandle = 0;
  Cardinal FThreadID = 0;
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  std::atomic<bool> FFreeOnTerminate{false};
  bool FCreateSuspended;
  TThreadPriority FPriority = tpNormal;
  Longint FReturnValue = 0;
  std::unique_ptr<Exception> FFatalException;

  // The start gate and the suspension, both guarded by FStateLock.
  mutable std::mutex FStateLock;
  mutable std::condition_variable FStateChanged;
  bool FStarted = false;         // the gate is open: Execute may begin
  bool FAbandoned = false;       // the object goes before the gate opened
  std::atomic<bool> FSuspended;  // written under FStateLock, read without it on the fast path
};

// Runs the synchronised calls that wait for the main thread, waiting up to `timeout` milliseconds for one
// when none waits; true when any ran. Only the main thread calls it; a call from inside a synchronised
// call serves the others, and a busy-wait loop may call it with 0 between Sleep(0)s. Calls that arrive
// while it runs are left for the next call, so it always returns.
bool CheckSynchronize(int timeout = 0);

// How a thread that has queued a synchronised call wakes the main thread. The application object sets
// its own (its main loop then serves the call); without one the toolkit posts to its own hidden window
// of the main thread on Win32. Returns the hook it replaces.
TNotifyEvent SetWakeMainThread(TNotifyEvent hook);

}  // namespace tk
