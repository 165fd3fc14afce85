// The five ways another thread or process delivers a message to a window, for the message gate's tests.
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace gatetest {

// ThreadPost posts to the thread of the window, as PostThreadMessage does: a message with no window.
enum class TWay { Send, Timeout, Notify, Callback, Post, ThreadPost };

struct TWayRow {
  const char* name;
  TWay way;
};
inline constexpr TWayRow kWays[] = {{"SendMessage", TWay::Send},
                                    {"SendMessageTimeout", TWay::Timeout},
                                    {"SendNotifyMessage", TWay::Notify},
                                    {"SendMessageCallback", TWay::Callback},
                                    {"PostMessage", TWay::Post}};

inline void CALLBACK IgnoreAnswer(HWND, UINT, ULONG_PTR, LRESULT) {}

// A full queue takes the post once its thread has emptied it a little. A message the system posts for
// nobody (one whose parameter it would have to copy) is refused at once, and tried once.
template <class TPost>
void PostUntilTaken(TPost post) {
  for (int tries = 0; tries < 1000 && !post() && GetLastError() == ERROR_NOT_ENOUGH_QUOTA; ++tries) Sleep(2);
}

// Delivers the message `way`; a send waits for the answer, the others do not.
inline void Deliver(TWay way, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR answer = 0;
  switch (way) {
    case TWay::Send:
      SendMessageW(wnd, msg, wParam, lParam);
      break;
    case TWay::Timeout:
      SendMessageTimeoutW(wnd, msg, wParam, lParam, SMTO_NORMAL, 5000, &answer);
      break;
    case TWay::Notify:
      SendNotifyMessageW(wnd, msg, wParam, lParam);
      break;
    case TWay::Callback:
      SendMessageCallbackW(wnd, msg, wParam, lParam, IgnoreAnswer, 0);
      break;
    case TWay::Post:
      PostUntilTaken([&] { return PostMessageW(wnd, msg, wParam, lParam); });
      break;
    case TWay::ThreadPost: {
      const DWORD thread = GetWindowThreadProcessId(wnd, nullptr);
      PostUntilTaken([&] { return PostThreadMessageW(thread, msg, wParam, lParam); });
      break;
    }
  }
}

}  // namespace gatetest
