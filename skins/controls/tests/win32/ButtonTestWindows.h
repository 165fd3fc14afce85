// What the button-family handlers' tests share: a fixture with the generated test skin active over a
// host form, foreign windows and handlers made on it (freed before the windows), a parent whose
// background is a bitmap, and a handler's face as it must be painted.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "skins/controls/tests/win32/TestHandlerWindows.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/tests/win32/TestWindowClass.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/graphics/Bitmap.h"
#include "tools/samples/PrintedPixels.h"

namespace tk::skintests {

// A parent whose background is a bitmap: it answers the background question with a gradient no
// fuchsia pixel is part of.
struct TBitmapParent {
  static TBitmap* Picture() {
    static TOwned<TBitmap> picture = [] {
      TOwned<TBitmap> bmp = CreateBmp32(300, 200);
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) bmp->Canvas()->SetPixel(x, y, RGB(x % 251, (y * 3) % 251, 90));
      return bmp;
    }();
    return picture.get();
  }
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == SkinCommandMessage && HIWORD(wParam) == CmdGetBackground && lParam) {
      auto& info = *reinterpret_cast<TsBackgroundInfo*>(lParam);
      info.Kind = TsBackgroundKind::Bitmap;
      info.Bitmap = Picture();
      info.OffsetX = info.OffsetY = 0;
      return 1;
    }
    return DefWindowProcW(wnd, msg, wParam, lParam);
  }
  static HWND Make(HWND host) {
    static const ATOM atom = RegisterTestClass(L"ButtonHandlersBitmapParent", &Proc);
    EXPECT_NE(atom, 0);
    return CreateWindowExW(0, L"ButtonHandlersBitmapParent", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, host,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  }
};

// The handler's face rendered as a button handler must render it in `state`, without caption.
inline TPixels ItemIn(TskMainWnd* handler, int state) {
  UpdateWndGeometry(handler);
  const int w = handler->WindowSize.X, h = handler->WindowSize.Y;
  TOwned<TBitmap> bmp = CreateBmp32(w, h);
  TsBackgroundCache behind;
  handler->SkinData->GetWndParentBackgroundCache(handler->HandledWnd, behind);
  FillRectSolid(bmp->Canvas()->Handle(), Rect(0, 0, w, h), behind.Color);
  if (behind.Bitmap)
    BitBlt(bmp->Canvas()->Handle(), 0, 0, w, h, behind.Bitmap->Canvas()->Handle(),
           handler->PosInParent.X + behind.X, handler->PosInParent.Y + behind.Y, SRCCOPY);
  PaintSkinDataItem(handler->SkinData, behind, true, bmp.get(), handler->PosInParent, Rect(0, 0, w, h),
                    state);
  return PixelsOf(bmp.get(), 0, 0, w, h);
}

// The generated skin active under a manager of its own, over a 400 x 300 host form (not shown).
class TButtonHandlersTest : public SkinnedTest {
 protected:
  void SetUp() override {
    SkinManagerServices() = {};
    SkinnedTest::SetUp();
    if (!SkinApplied()) return;
    form_ = MakeHostForm();
    form_->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override {
    handlers_.clear();
    for (HWND wnd : foreign_)
      if (IsWindow(wnd)) DestroyWindow(wnd);
    SkinnedTest::TearDown();
  }

  HWND Foreign(const wchar_t* cls, const wchar_t* text, DWORD style, HWND parent = nullptr, int w = 90,
               int h = 25) {
    HWND wnd =
        CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 20, 30, w, h,
                        parent ? parent : form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    foreign_.push_back(wnd);
    return wnd;
  }
  // Attaches a handler of class `T` to `wnd`; it is detached and freed before the windows go.
  template <class T>
  T* Handle(HWND wnd, TsCommonData* data, const char* section) {
    T* handler = Create<T>(wnd, data, nullptr, AnsiString(section), false);
    handlers_.push_back(std::shared_ptr<void>(nullptr, [wnd, handler](void*) {
      TskMainWnd* h = handler;
      if (IsWindow(wnd)) DetachWndHandler(wnd, true, false, h);
    }));
    return handler;
  }

  std::vector<HWND> foreign_;
  std::vector<std::shared_ptr<void>> handlers_;
};

}  // namespace tk::skintests
