// The MDI client handler over a real "MDICLIENT" window in a frame window, with the generated test skin
// active and the form provider's part played by the handler's slots.
#include <gtest/gtest.h>

#include "skins/controls/tests/win32/ButtonTestWindows.h"
#include "skins/controls/win32/MdiClientWnd.h"
#include "skins/controls/win32/ScrollHandlers.h"
#include "skins/controls/win32/ScrollTracking.h"
#include "skins/core/tests/win32/TestWindowClass.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

using skintests::PixelsOf;
using skintests::TPixels;
using testsupport::ForEachRow;

constexpr TColor kFormColor = 0x3366CC;
constexpr std::uint32_t kFormPixel = 0xCC6633;  // kFormColor as the pixels read (blue low)
constexpr COLORREF kUntouched = RGB(0, 255, 0);
constexpr std::uint32_t kUntouchedPixel = 0x00FF00;
constexpr UINT kCalcChildScroll = 0x3F;  // the client recomputes its scroll ranges from its children

ATOM RegisterOnce(const wchar_t* name, WNDPROC proc) {
  return skintests::RegisterTestClass(name, proc, nullptr, LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
}

LRESULT CALLBACK MdiChildProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefMDIChildProcW(wnd, msg, wParam, lParam);
}

class MdiClientHandler : public skintests::TButtonHandlersTest {
 protected:
  void SetUp() override {
    skintests::TButtonHandlersTest::SetUp();
    savedMdi_ = MdiProviderServices();
    MdiProviderServices() = {};
    MdiProviderServices().FormColor = [](TsSkinProvider*) { return kFormColor; };
    static const bool registered =
        RegisterOnce(L"MdiHandlerFrame", &DefWindowProcW) && RegisterOnce(L"MdiHandlerChild", &MdiChildProc);
    ASSERT_TRUE(registered);
    frame_ =
        CreateWindowExW(0, L"MdiHandlerFrame", L"frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                        0, 0, 420, 320, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    CLIENTCREATESTRUCT ccs{nullptr, 1000};
    client_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                              WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 380,
                              260, frame_, nullptr, GetModuleHandleW(nullptr), &ccs);
    MDICREATESTRUCTW child{L"MdiHandlerChild", L"child", GetModuleHandleW(nullptr), 10, 10, 160, 110, 0, 0};
    child_ = reinterpret_cast<HWND>(SendMessageW(client_, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&child)));
    ASSERT_NE(child_, nullptr);
    formData_ = std::make_unique<TsCommonData>(nullptr, /*createCacheBmp=*/true);
    formData_->SetSkinSection("FORM");
    // The provider's picture of the form, in the form's colour as well.
    formData_->CacheBitmap = CreateBmp32(420, 320);
    FillRectSolid(formData_->CacheBitmap->Canvas()->Handle(), Rect(0, 0, 420, 320), kFormColor);
    handler_ = Create<TskMDIWnd>(client_, nullptr, nullptr, AnsiString("EDIT"), false);
    handler_->FormSkinData = formData_.get();
  }
  void TearDown() override {
    TskScrollWnd* handler = handler_;
    DetachScrollHandler(client_, /*freeIt=*/true, /*frameChanged=*/false, handler);
    DestroyWindow(frame_);
    formData_.reset();
    MdiProviderServices() = savedMdi_;
    skintests::TButtonHandlersTest::TearDown();
  }
  // The client window's own pixels: its window DC filled with the untouched colour, `msg` sent, and the
  // DC read back.
  TPixels AfterNonClientPaint() {
    RECT r{};
    GetWindowRect(client_, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC dc = GetWindowDC(client_);
    HBRUSH brush = CreateSolidBrush(kUntouched);
    const RECT whole{0, 0, w, h};
    FillRect(dc, &whole, brush);
    DeleteObject(brush);
    EXPECT_EQ(SendMessageW(client_, WM_NCPAINT, 1, 0), 1);
    TOwned<TBitmap> copy = CreateBmp32(w, h);
    BitBlt(copy->Canvas()->Handle(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
    ReleaseDC(client_, dc);
    return PixelsOf(copy.get(), 0, 0, 2, 2);
  }
  TPixels AfterErase(int w, int h) {
    TOwned<TBitmap> bmp = CreateBmp32(w, h);
    FillRectSolid(bmp->Canvas()->Handle(), Rect(0, 0, w, h), TColor(kUntouched));
    EXPECT_EQ(SendMessageW(client_, WM_ERASEBKGND, WPARAM(bmp->Canvas()->Handle()), 0), 1);
    return PixelsOf(bmp.get(), 0, 0, w, h);
  }

  TMdiProviderServices savedMdi_;
  HWND frame_ = nullptr, client_ = nullptr, child_ = nullptr;
  std::unique_ptr<TsCommonData> formData_;
  TskMDIWnd* handler_ = nullptr;
};

// With its active child maximised the client paints nothing of its own, neither its area nor its edge;
// else it shows the form (its picture or its colour) in both.
TEST_F(MdiClientHandler, MaximisedChildLeavesTheClientUnpainted) {
  struct Row {
    const char* name;
    bool maximised;
    std::uint32_t pixel;
  };
  const Row rows[] = {{"a maximised child", true, kUntouchedPixel}, {"a restored child", false, kFormPixel}};
  ForEachRow(rows, [&](const Row& r) {
    SendMessageW(client_, r.maximised ? WM_MDIMAXIMIZE : WM_MDIRESTORE, WPARAM(child_), 0);
    ASSERT_EQ(handler_->ActiveChildMaximized(), r.maximised);
    RECT client{};
    GetClientRect(client_, &client);
    EXPECT_EQ(AfterErase(client.right, client.bottom),
              TPixels(size_t(client.right * client.bottom), r.pixel));
    EXPECT_EQ(AfterNonClientPaint(), TPixels(4, r.pixel));
  });
}

// A thumb drag that ends moves the children by the distance from the bar's position to where the drag
// ended (the client's range is in pixels), and that position becomes the bar's.
TEST_F(MdiClientHandler, ThumbDragEndScrollsTheChildrenToItsPosition) {
  SetWindowPos(child_, nullptr, 10, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(client_, kCalcChildScroll, 0, 0);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(client_, SB_VERT, &info));
  ASSERT_GT(info.nMax - int(info.nPage), info.nPos + 40) << "room to scroll";
  const auto childTop = [&] {
    RECT r{};
    GetWindowRect(child_, &r);
    MapWindowPoints(nullptr, client_, reinterpret_cast<POINT*>(&r), 2);
    return int(r.top);
  };
  const int top = childTop();
  const int target = info.nPos + 40;
  ScrollLastTrackPos = target;
  SendMessageW(client_, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, target), target);
  EXPECT_EQ(childTop(), top) << "a track step moves nothing";
  SendMessageW(client_, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, target), target);
  ResetScrollTracking();
  EXPECT_EQ(childTop(), top - 40);
  EXPECT_EQ(GetScrollPos(client_, SB_VERT), target);
}

}  // namespace
}  // namespace tk
