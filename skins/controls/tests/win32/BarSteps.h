// What a user does to a window's vertical scroll bar, step by step (the first paint, an arrow step, a
// page, a thumb drag, the wheel, a resize smaller and larger), and the check made after each: the bar's
// last arrow and its track show the skin's colours, where the system's bar would show its own grey, and
// no pixel of it is black.
//   for (const TBarStep& step : kBarSteps) { step.take(wnd); ExpectTheSkinsBar(wnd); }
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "skins/controls/win32/ScrollBarRects.h"
#include "skins/core/tests/win32/TestSkinPixels.h"
#include "tools/samples/MouseInput.h"
#include "tools/samples/PrintedPixels.h"

namespace tk::skintests {

struct TBarStep {
  const char* name;
  std::function<void(HWND)> take;
};

inline const TBarStep kBarSteps[] = {
    {"first paint", [](HWND) {}},
    {"arrow", [](HWND wnd) { SendMessageW(wnd, WM_VSCROLL, SB_LINEDOWN, 0); }},
    {"page", [](HWND wnd) { SendMessageW(wnd, WM_VSCROLL, SB_PAGEDOWN, 0); }},
    {"thumb",
     [](HWND wnd) {
       SendMessageW(wnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 12), 0);
       SendMessageW(wnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 12), 0);
       SendMessageW(wnd, WM_VSCROLL, SB_ENDSCROLL, 0);
     }},
    {"wheel",
     [](HWND wnd) {
       RECT r{};
       GetWindowRect(wnd, &r);
       SendMessageW(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(r.left + 20, r.top + 20));
     }},
    {"resize", [](HWND wnd) { SetWindowPos(wnd, nullptr, 0, 0, 190, 170, SWP_NOMOVE | SWP_NOZORDER); }},
    {"grow", [](HWND wnd) { SetWindowPos(wnd, nullptr, 0, 0, 240, 210, SWP_NOMOVE | SWP_NOZORDER); }},
};

// After the window painted what the step left: its vertical bar as the screen shows it is the skin's.
inline void ExpectTheSkinsBar(HWND wnd) {
  UpdateWindow(wnd);
  PumpMessagesFor(40);
  const TRect bar = GetVertBarRect(wnd);
  ASSERT_GT(RectHeight(bar), 40) << "a vertical bar";
  EXPECT_EQ(ScreenPixel(TPoint{bar.Left + 1, bar.Bottom - 2}), SectionPixel("SCROLLBTNBOTTOM", 0))
      << "the skin's arrow";
  const int arrow = RectWidth(bar);
  EXPECT_EQ(ScreenPixel(TPoint{(bar.Left + bar.Right) / 2, bar.Bottom - arrow - 3}),
            SectionPixel("SCROLLBAR2V", 0))
      << "the skin's track";
  const TPixels shown = ScreenArea(bar);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 0u), 0) << "black pixels in the bar";
}

}  // namespace tk::skintests
