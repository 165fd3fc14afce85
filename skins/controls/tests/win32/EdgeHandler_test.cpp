// The edged static's handler over a real "STATIC" icon window with a static edge, on a shown form: the
// window on the screen keeps the icon the static painted and takes the skin's frame in place of the edge.
#include <gtest/gtest.h>

#include <cstdint>

#include "skins/controls/tests/win32/ButtonTestWindows.h"
#include "skins/controls/win32/EdgeWnd.h"
#include "toolkit/controls/Application.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using skintests::OnScreen;
using skintests::TPixels;

// Compares two identical icon statics on the screen, one left to the system and one with the
// skin's handler. The outer two pixels of the skinned one must match the handler's cache, and the
// rest must match the untouched twin. The icon is made in memory, so its red can be counted
// exactly, and both windows are held at kSize square because the pixel indexes depend on it.
constexpr int kSize = 40;

class EdgeHandler : public skintests::TButtonHandlersTest {
 protected:
  void SetUp() override {
    TButtonHandlersTest::SetUp();
    if (!SkinApplied()) return;
    form_->Show();
    icon_ = RedIcon();
  }
  void TearDown() override {
    // The statics merely borrow the icon, so it is destroyed here, after the base teardown; it is
    // null if SetUp stopped early.
    TButtonHandlersTest::TearDown();
    if (icon_) DestroyIcon(icon_);
  }
  // A 32 x 32 icon, red all over.
  static HICON RedIcon() {
    TOwned<TBitmap> colour = CreateBmp32(32, 32);
    PatBlt(colour->Canvas()->Handle(), 0, 0, 32, 32, BLACKNESS);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 32, 32};
    FillRect(colour->Canvas()->Handle(), &all, red);
    DeleteObject(red);
    HBITMAP mask = CreateBitmap(32, 32, 1, 1, nullptr);
    HDC maskDC = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(maskDC, mask);
    // A bitmap created without bits has undefined contents. Zero mask bits make the icon opaque
    // over its whole area.
    PatBlt(maskDC, 0, 0, 32, 32, BLACKNESS);
    // The mask has to leave the device context before it is used for the icon and deleted.
    SelectObject(maskDC, old);
    DeleteDC(maskDC);
    ICONINFO info{TRUE, 0, 0, mask, colour->ReleaseHandle()};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, and ReleaseHandle gave up the colour one, so both
    // are deleted here.
    DeleteObject(info.hbmColor);
    DeleteObject(mask);
    return icon;
  }
  HWND EdgedStatic(int x) {
    HWND wnd =
        CreateWindowExW(WS_EX_STATICEDGE, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ICON | SS_CENTERIMAGE, x,
                        30, kSize, kSize, form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    foreign_.push_back(wnd);
    SendMessageW(wnd, STM_SETICON, WPARAM(icon_), 0);
    // Setting an icon can resize a static, so the size is put back.
    SetWindowPos(wnd, nullptr, x, 30, kSize, kSize, SWP_NOZORDER);
    return wnd;
  }

  HICON icon_ = nullptr;
};

TEST_F(EdgeHandler, KeepsThePaintedIconAndFramesItInTheSkin) {
  HWND twin = EdgedStatic(20), wnd = EdgedStatic(120);
  auto* handler = Handle<TskEdgeWnd>(wnd, nullptr, "EDIT");
  ASSERT_GE(handler->SkinData->SectionIndex, 0);
  Application->ProcessMessages();
  const TPixels native = OnScreen(twin), skinned = OnScreen(wnd);
  TBitmap* cache = handler->SkinData->CacheBitmap.get();
  ASSERT_EQ(cache->Width(), kSize);
  int frame = 0, inside = 0, red = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const std::uint32_t p = skinned[y * kSize + x];
      // A band two pixels wide: 40 * 40 - 36 * 36 = 304 pixels, the same as 4 * 2 * 38 below.
      const bool inFrame = x < 2 || y < 2 || x >= kSize - 2 || y >= kSize - 2;
      if (inFrame)
        frame += p == (ReadPixel32(cache, x, y) & 0xFFFFFF);
      else
        inside += p == native[y * kSize + x];
      red += p == 0xFF0000;
    }
  EXPECT_EQ(frame, 4 * 2 * (kSize - 2)) << "the frame is the skin's";
  EXPECT_EQ(inside, (kSize - 4) * (kSize - 4)) << "inside, what the static painted";
  // The icon has 32 * 32 = 1024 red pixels; requiring more than 960 leaves a little slack.
  EXPECT_GT(red, 32 * 30) << "the icon shows";
  EXPECT_NE(skinned[0], native[0]) << "the system's edge is gone";
}

}  // namespace
}  // namespace tk
