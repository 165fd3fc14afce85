// Answering the program's message boxes in tests: a box runs its own loop, so a timer of the test's thread
// finds it, notes what it shows and presses a button.
#pragma once

#include <vector>

#include "toolkit/base/Types.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/tests/win32/WindowText.h"

namespace tk {

// What the boxes answered so far showed. One answerer at a time: the timer's callback reaches it
// through the thread's current one.
class TMessageBoxAnswer {
 public:
  // Answers every box of this thread with `button` while it lives.
  explicit TMessageBoxAnswer(int button = IDOK) : FButton(button) {
    Current() = this;
    FTimer = tk::SetThreadTimer(50, &TMessageBoxAnswer::Tick);
  }
  ~TMessageBoxAnswer() {
    tk::KillThreadTimer(FTimer);
    Current() = nullptr;
  }
  TMessageBoxAnswer(const TMessageBoxAnswer&) = delete;
  TMessageBoxAnswer& operator=(const TMessageBoxAnswer&) = delete;

  struct TBox {
    WideString Caption, Text;
    bool Icon = false;
  };
  std::vector<TBox> Boxes;

 private:
  static TMessageBoxAnswer*& Current() {
    static thread_local TMessageBoxAnswer* current = nullptr;
    return current;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    TMessageBoxAnswer* self = Current();
    HWND box = FindWindowW(L"#32770", nullptr);
    if (!self || !box || !IsWindowVisible(box) ||
        GetWindowThreadProcessId(box, nullptr) != GetCurrentThreadId())
      return;
    TBox seen{controlstest::WindowText(box), {}, false};
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child) &&
          SendMessageW(child, STM_GETICON, 0, 0))
        seen.Icon = true;
      if (GetDlgCtrlID(child) == 0xFFFF) seen.Text = controlstest::WindowText(child);  // the box's text
    }
    self->Boxes.push_back(seen);
    // Posted: the box's loop takes it before its next timer message.
    PostMessageW(box, WM_COMMAND, self->FButton, 0);
  }

  int FButton;
  UINT_PTR FTimer = 0;
};

}  // namespace tk
