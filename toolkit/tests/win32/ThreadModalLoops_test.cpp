// Synchronised calls served while the main thread sits in modal loops that Windows runs (a message box,
// a popup menu): the toolkit's hidden window hears the wake-ups there.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "toolkit/classes/Thread.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {
namespace {

constexpr int kCalls = 1000;

// A worker that synchronises kCalls times, created suspended so that the modal loop starts it.
class TCallingThread : public TThread {
 public:
  TCallingThread() : TThread(true) {}
  int calls = 0;  // main thread only
  bool allInsideLoop = true;
  bool inLoop = false;

 protected:
  void Execute() override {
    for (int i = 0; i < kCalls; ++i) Synchronize(TThreadMethod(this, &TCallingThread::Count));
  }

 private:
  void Count() {
    ++calls;
    allInsideLoop = allInsideLoop && inLoop && IsMainThread();
  }
};

// The state the timer procedure sees: it runs inside the modal loop.
struct TModalRun {
  TCallingThread* thread;
  std::function<void()> close;
  std::chrono::steady_clock::time_point deadline;
  bool closing = false;
};
TModalRun* gRun = nullptr;

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (!gRun || gRun->closing) return;
  if (!gRun->thread->inLoop) {
    gRun->thread->inLoop = true;
    gRun->thread->Resume();
  }
  if (gRun->thread->calls == kCalls || std::chrono::steady_clock::now() > gRun->deadline) {
    gRun->closing = true;
    gRun->close();
  }
}

// Runs `modal` (which returns when `close` has run) with a worker that synchronises inside it.
void ExpectCallsServedIn(const std::function<void()>& modal, const std::function<void()>& close) {
  auto* thread = Create<TCallingThread>();
  TModalRun run{thread, close, std::chrono::steady_clock::now() + std::chrono::seconds(30)};
  gRun = &run;
  const UINT_PTR timer = tk::SetThreadTimer(10, &Tick);
  modal();
  tk::KillThreadTimer(timer);
  thread->inLoop = false;
  gRun = nullptr;
  EXPECT_EQ(thread->calls, kCalls);
  EXPECT_TRUE(thread->allInsideLoop);
  Free(thread);
}

TEST(ThreadModalLoops, SynchronizeIsServedInsideAMessageBox) {
  ExpectCallsServedIn([] { MessageBoxA(nullptr, "Serving synchronised calls", "TThread test", MB_OK); },
                      [] {
                        if (HWND box = FindWindowA("#32770", "TThread test"))
                          PostMessageA(box, WM_COMMAND, IDOK, 0);
                      });
}

TEST(ThreadModalLoops, SynchronizeIsServedInsideAPopupMenu) {
  HWND owner = CreateWindowExA(0, "STATIC", "TThread menu owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(owner, nullptr);
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 1, "Item");
  SetForegroundWindow(owner);
  ExpectCallsServedIn([&] { TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr); },
                      [] { EndMenu(); });
  DestroyMenu(menu);
  DestroyWindow(owner);
}

}  // namespace
}  // namespace tk
