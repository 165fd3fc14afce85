// The user's mouse for the skin tests and the skins sample's checks: input synthesized into the system's
// input queue (so that hit-testing, capture and the system's own notes of the pointer leaving a window all
// take place), the messages it brings delivered as a program's loop would, and the screen's pixels read back.
//   ClickAt(arrow);                  // pressed and let go there
//   MoveMouseTo(TPoint{5, 900});      // away
//   PumpMessagesFor(400);
//   if (ScreenPixel(arrow) == ...)
#pragma once

#include <cstdint>

#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk::skintests {

// Delivers the messages that come in `ms` milliseconds.
inline void PumpMessagesFor(int ms) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  } while (GetTickCount() - start < DWORD(ms));
}

inline void SendMouse(DWORD flags, TPoint p = TPoint{}) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    input.mi.dx = MulDiv(p.X, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(p.Y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
  PumpMessagesFor(60);
}

// The pointer moved to screen point `p`.
inline void MoveMouseTo(TPoint p) { SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, p); }

// The left button pressed and let go at screen point `p`.
inline void ClickAt(TPoint p) {
  MoveMouseTo(p);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  SendMouse(MOUSEEVENTF_LEFTUP);
}

// What the screen shows at `p`, as a 32-bit pixel reads (blue low, no alpha).
inline std::uint32_t ScreenPixel(TPoint p) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, p.X, p.Y);
  ReleaseDC(nullptr, screen);
  return std::uint32_t(GetRValue(c)) << 16 | std::uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

}  // namespace tk::skintests
