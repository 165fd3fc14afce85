// The animations' layered-window steps: what UpdateLayeredWindow and SetLayeredWindowAttributes are handed
// (recorded), and the cover window made with the real calls.
#include "skins/forms/win32/LayeredWindows.h"

#include <gtest/gtest.h>

#include <vector>

#include "skins/forms/tests/win32/SkinnedForms.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

// One UpdateLayeredWindow call as RecordLayered saw it. The structures are copied out of the
// caller's pointers, so a test can read them after the call has returned. `positioned` keeps a
// null position, which leaves the window in place, apart from a real position of 0, 0.
struct TLayeredCall {
  HWND wnd;
  bool positioned;
  POINT position;
  SIZE size;
  BLENDFUNCTION blend;
  DWORD flags;
};
std::vector<TLayeredCall> layeredCalls;

BOOL WINAPI RecordLayered(HWND wnd, HDC, POINT* position, SIZE* size, HDC, POINT*, COLORREF,
                          BLENDFUNCTION* blend, DWORD flags) {
  // Only the position may be null here; size and blend are read through their pointers unchecked.
  layeredCalls.push_back({wnd, position != nullptr, position ? *position : POINT{}, *size, *blend, flags});
  return TRUE;
}

struct TAlphaCall {
  HWND wnd;
  BYTE alpha;
  DWORD flags;
};
std::vector<TAlphaCall> alphaCalls;

BOOL WINAPI RecordAlpha(HWND wnd, COLORREF, BYTE alpha, DWORD flags) {
  alphaCalls.push_back({wnd, alpha, flags});
  return TRUE;
}

class LayeredWindows : public testing::Test, public formtests::CompositionOnAndOff {
 protected:
  // The recorded calls are globals that outlive a fixture, so they are emptied here for the counts
  // to start at zero.
  void SetUp() override {
    layeredCalls.clear();
    alphaCalls.clear();
    form_ = Own(Create<TForm>(nullptr, CreateNew));
    form_->SetBounds(50, 70, 300, 200);
    form_->Show();
  }
  // Puts the recorders in place of the system calls and keeps the bindings they replace. Call it
  // once at most in a test: a second call would save the recorders themselves as the bindings to
  // restore.
  void Record() {
    savedLayered_ = SetUpdateLayeredWindowBinding(&RecordLayered);
    savedAlpha_ = SetLayeredWindowBinding(&RecordAlpha);
    recording_ = true;
  }
  void TearDown() override {
    // Without this check a test that never called Record would install the null defaults, and a
    // null UpdateLayeredWindow binding stands for a system without layered windows.
    if (recording_) {
      SetUpdateLayeredWindowBinding(savedLayered_);
      SetLayeredWindowBinding(savedAlpha_);
    }
    form_.reset();
  }
  LONG_PTR ExStyle() const { return GetWindowLongPtrW(form_->Handle(), GWL_EXSTYLE); }

  TOwned<TForm> form_;
  TUpdateLayeredWindow savedLayered_ = nullptr;
  TSetLayeredWindowAttributes savedAlpha_ = nullptr;
  bool recording_ = false;
};

TEST_P(LayeredWindows, APictureIsShownWithItsAlphaAtTheGivenPlace) {
  Record();
  TBitmap picture;
  picture.SetPixelFormat(pf32bit);
  picture.SetSize(40, 30);
  const POINT at{11, 22};
  struct Row {
    const char* name;
    TBitmap* bitmap;
    const POINT* position;
    SIZE size;
  };
  const Row rows[] = {
      {"a picture, placed", &picture, &at, {40, 30}},
      {"no picture: an empty one of the window's size, left in place", nullptr, nullptr, {300, 200}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Emptied for each row, so that the one call found below is this row's own.
    layeredCalls.clear();
    UpdateLayeredFromBitmap(form_->Handle(), row.bitmap, 99, row.position);
    EXPECT_TRUE(ExStyle() & WS_EX_LAYERED);
    ASSERT_EQ(layeredCalls.size(), 1u);
    const TLayeredCall& call = layeredCalls[0];
    EXPECT_EQ(call.wnd, form_->Handle());
    EXPECT_EQ(call.positioned, row.position != nullptr);
    if (row.position) {
      EXPECT_EQ(call.position.x, 11);
    }
    EXPECT_EQ(call.size.cx, row.size.cx);
    EXPECT_EQ(call.size.cy, row.size.cy);
    EXPECT_EQ(call.blend.BlendOp, AC_SRC_OVER);
    // The constant alpha multiplies each pixel's own: at 99 an opaque pixel shows at 99/255, about
    // 39%, and one of alpha 128 at about 50/255.
    EXPECT_EQ(call.blend.SourceConstantAlpha, 99);
    EXPECT_EQ(call.blend.AlphaFormat, AC_SRC_ALPHA);
    EXPECT_EQ(call.flags, DWORD(ULW_ALPHA));
  }
}

TEST_P(LayeredWindows, AFormsAlphaIsSetOnlyWhereLayeredWindowsExist) {
  Record();
  HWND wnd = form_->Handle();
  // The result tells whether this call added the layered style, not whether the alpha was set: the
  // second call returns false and is still recorded with its 40.
  EXPECT_TRUE(SetFormAlpha(wnd, true, 0)) << "made layered by this call";
  EXPECT_FALSE(SetFormAlpha(wnd, true, 40)) << "layered already";
  ASSERT_EQ(alphaCalls.size(), 2u);
  EXPECT_EQ(alphaCalls[1].alpha, 40);
  EXPECT_EQ(alphaCalls[1].flags, DWORD(LWA_ALPHA));

  // A system without layered windows: the styles are taken back and nothing is handed over.
  SetUpdateLayeredWindowBinding(nullptr);
  // The alpha recorder is still installed, so a count that stays at 2 shows that the null
  // UpdateLayeredWindow binding alone stops the call. TearDown puts the saved binding back.
  EXPECT_FALSE(SetFormAlpha(wnd, true, 70));
  EXPECT_EQ(alphaCalls.size(), 2u);
  EXPECT_FALSE(ExStyle() & WS_EX_LAYERED);
  EXPECT_FALSE(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_VISIBLE);
}

// Record is not called here, so the cover is made with the bindings as they stand.
TEST_P(LayeredWindows, TheCoverWindowLiesOverTheFormWithoutTakingTheFocus) {
  HWND wnd = form_->Handle();
  SetForegroundWindow(wnd);
  RECT formRect{};
  GetWindowRect(wnd, &formRect);
  // The test owns the cover, which is freed at the end of the body, before TearDown frees the form
  // it lies over.
  TOwned<TForm> cover = Own(MakeCoverWindow(wnd));
  HWND coverWnd = cover->Handle();
  RECT coverRect{};
  GetWindowRect(coverWnd, &coverRect);
  EXPECT_EQ(coverRect.left, formRect.left);
  EXPECT_EQ(coverRect.top, formRect.top);
  EXPECT_EQ(coverRect.right - coverRect.left, formRect.right - formRect.left);
  EXPECT_EQ(coverRect.bottom - coverRect.top, formRect.bottom - formRect.top);
  const LONG_PTR ex = GetWindowLongPtrW(coverWnd, GWL_EXSTYLE);
  for (LONG_PTR bit : {LONG_PTR(WS_EX_LAYERED), LONG_PTR(WS_EX_TOPMOST), LONG_PTR(WS_EX_NOACTIVATE),
                       LONG_PTR(WS_EX_TOOLWINDOW)})
    EXPECT_TRUE(ex & bit) << std::hex << bit;
  EXPECT_TRUE(IsWindowVisible(coverWnd));
  EXPECT_EQ(cover->Tag(), -98);
  EXPECT_NE(GetForegroundWindow(), coverWnd);
}

// testing::Bool runs each test of the fixture twice, with false and with true.
INSTANTIATE_TEST_SUITE_P(Composition, LayeredWindows, testing::Bool(), formtests::CompositionName);

}  // namespace
}  // namespace tk
