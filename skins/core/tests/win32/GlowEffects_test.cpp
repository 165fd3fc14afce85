// Glow windows over a real form with the generated skin loaded and a glow section added: their numbers,
// what hiding ignores, the layered window's picture as handed to UpdateLayeredWindow (recorded: a virtual
// display shows no per-pixel alpha), the window's style, place and transparency to clicks, the cut of a
// partly hidden control, and a skinned control's hover showing and hiding its glow.
#include "skins/core/win32/GlowEffects.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "skins/core/tests/win32/SkinMessages.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinConstants.h"
#include "skins/core/win32/SkinControlMessages.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using testsupport::ForEachRow;

constexpr int kGlowMargin = 3, kGlowBorder = 4;

// What the glow code handed to UpdateLayeredWindow last, with a copy of the picture (top row first).
struct TLayeredCall {
  int count = 0;
  HWND wnd = nullptr;
  bool newPosition = false;
  SIZE size{};
  POINT source{-1, -1};
  BLENDFUNCTION blend{};
  DWORD flags = 0;
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t Pixel(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
TLayeredCall layeredCall;

BOOL WINAPI RecordGlowLayering(HWND wnd, HDC, POINT* position, SIZE* size, HDC source, POINT* sourcePosition,
                               COLORREF, BLENDFUNCTION* blend, DWORD flags) {
  TLayeredCall call;
  call.count = layeredCall.count + 1;
  call.wnd = wnd;
  call.newPosition = position != nullptr;
  call.size = *size;
  call.source = *sourcePosition;
  call.blend = *blend;
  call.flags = flags;
  DIBSECTION dib{};
  GdiFlush();
  const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(source, OBJ_BITMAP));
  if (GetObjectW(bitmap, sizeof dib, &dib) == sizeof dib && dib.dsBm.bmBitsPixel == 32) {
    call.width = dib.dsBm.bmWidth;
    call.height = dib.dsBm.bmHeight;
    const bool bottomUp = dib.dsBmih.biHeight > 0;
    const auto* bits = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
    for (int y = 0; y < call.height; ++y) {
      const int row = bottomUp ? call.height - 1 - y : y;
      call.pixels.insert(call.pixels.end(), bits + size_t(row) * size_t(call.width),
                         bits + size_t(row + 1) * size_t(call.width));
    }
  }
  layeredCall = call;
  return TRUE;
}

// A panel that runs the skin link as every skinned control does.
class TGlowingPanel : public TPanel {
 public:
  explicit TGlowingPanel(TComponent* owner) : TPanel(owner), SkinData(Own(new TsCommonData(this, true))) {}

  void WndProc(TMessage& message) override {
    if (!HandleSkinControlMessage(message, SkinData.get())) TPanel::WndProc(message);
  }

  TOwned<TsCommonData> SkinData;
};

// The windows of this thread, visible or not.
std::vector<HWND> ThreadWindows() {
  std::vector<HWND> windows;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND wnd, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(wnd);
        return TRUE;
      },
      LPARAM(&windows));
  return windows;
}

// A shown form under a manager that loaded the generated skin with two sections added: GLOWING, whose
// GLOW0 is the button's border mask with 4-pixel borders, and NOGLOW, which glows without a glow mask.
// The skin is applied in preview mode, so the fixture makes its manager its own way.
class Glow : public skintests::SkinnedTest {
 protected:
  void SetUp() override {
    REQUIRE_TEST_SKINS();
    savedBindings_ = SkinBindings();
    SkinManagerServices() = {};
    RegisterGlowEffects();
    SkinBindings().MessageBoxIndirectW = &skintests::RecordMessageBox;
    savedLayering_ = SetUpdateLayeredWindowBinding(&RecordGlowLayering);
    layeredCall = {};
    manager_ = skintests::MakeInactiveTestSkinManager();
    SkinEditorPreviewFlag = true;
    manager_->SetSkinName(u"TestSkin");
    manager_->SetActive(true);
    ASSERT_TRUE(manager_->CommonSkinData().Active);
    const int border = manager_->Model().GetMaskIndex("BUTTON", "BORDERSMASK");
    ASSERT_GE(border, 0);
    const TRect r = manager_->Model().Mask(border).SrcRect;
    TOwned<TStringList> sections(Create<TStringList>());
    for (const std::string& line :
         {std::string("[GLOWING]"), std::string("GLOW=2"), "GLOWMARGIN=" + std::to_string(kGlowMargin),
          "GLOW0=#(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
              "," + std::to_string(r.Bottom) + ") (3,1," + std::to_string(kGlowBorder) + ")",
          std::string("[NOGLOW]"), std::string("GLOW=1"), std::string("GLOWMARGIN=1")})
      sections->Add(AnsiString(line));
    manager_->SetCommonSections(sections.get());
    ASSERT_GE(manager_->Model().GetMaskIndex("GLOWING", "GLOW0"), 0);

    form_.reset(Create<TForm>(nullptr, CreateNew));
    form_->SetBounds(40, 40, 300, 240);
    form_->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    FreeAllGlowEffects(true);
    SkinnedTest::TearDown();
    SetUpdateLayeredWindowBinding(savedLayering_);
    SkinBindings() = savedBindings_;
    SkinEditorPreviewFlag = false;
  }

  // A glow of `section` around the screen rectangle `r` over the form, seen whole.
  int ShowAround(const TRect& r, const char* section = "GLOWING") {
    return ShowGlowEffect(r, r, section, manager_.get(), form_->Handle(), 0, kGlowMargin, "GLOW");
  }
  TRect FormRect(int left, int top, int width, int height) {
    const TPoint origin = form_->ClientToScreen(TPoint{0, 0});
    return Bounds(origin.X + left, origin.Y + top, width, height);
  }
  HWND WindowOf(int glowId) {
    TskGlowEffect* glow = GlowEffect(glowId);
    return glow && glow->GlowWindow ? glow->GlowWindow->Handle() : nullptr;
  }

  TSkinBindings savedBindings_;
  TUpdateLayeredWindow savedLayering_ = nullptr;
};

TEST_F(Glow, NumbersCountUpAndTheListEmptiesOnceNoGlowIsShown) {
  const TRect r = FormRect(20, 20, 60, 30);
  const int first = ShowAround(r);
  ASSERT_GE(first, 0);
  int second = ShowAround(r);
  EXPECT_EQ(second, first + 1);
  int hidden = first;
  HideGlowEffect(hidden);
  EXPECT_EQ(hidden, -1);
  EXPECT_EQ(GlowEffect(first), nullptr);
  // The freed slot is not given again.
  int third = ShowAround(r);
  EXPECT_EQ(third, first + 2);
  EXPECT_EQ(GlowListSize(), 3);

  struct TRow {
    const char* name;
    int number;
  };
  const TRow ignored[] = {{"minus one", -1},
                          {"beyond the list", third + 1},
                          {"already hidden", first},
                          {"far beyond", 1 << 30},
                          {"below every number", -7}};
  ForEachRow(ignored, [&](const TRow& row) {
    int number = row.number;
    HideGlowEffect(number);
    EXPECT_EQ(number, row.number);
    EXPECT_NE(GlowEffect(second), nullptr);
    EXPECT_NE(GlowEffect(third), nullptr);
    EXPECT_EQ(GlowListSize(), 3);
  });

  HideGlowEffect(second);
  EXPECT_EQ(GlowListSize(), 3);
  HideGlowEffect(third);
  EXPECT_EQ(second, -1);
  EXPECT_EQ(third, -1);
  EXPECT_EQ(GlowListSize(), 0);
  // Numbering goes on: a number still held somewhere never names a later glow.
  int next = ShowAround(r);
  EXPECT_EQ(next, first + 3);
  EXPECT_EQ(GlowListSize(), 1);
  int stale = first + 2;
  HideGlowEffect(stale);
  EXPECT_EQ(stale, first + 2);
  EXPECT_NE(GlowEffect(next), nullptr);
}

TEST_F(Glow, WithoutAGlowMaskOrLayeredWindowsThereIsNoGlow) {
  const TRect r = FormRect(20, 20, 60, 30);
  const size_t windows = ThreadWindows().size();
  EXPECT_EQ(ShowAround(r, "NOGLOW"), -1);
  EXPECT_EQ(ShowAround(r, "NOSUCHSECTION"), -1);
  EXPECT_EQ(ShowGlowEffect(r, r, "GLOWING", manager_.get(), form_->Handle(), 0, 1, "HOTGLOW"), -1);
  SetUpdateLayeredWindowBinding(nullptr);
  EXPECT_EQ(ShowAround(r), -1);
  EXPECT_EQ(GlowListSize(), 0);
  EXPECT_EQ(ThreadWindows().size(), windows);
  EXPECT_EQ(layeredCall.count, 0);
}

// A margin trims the glow inward; one below 0 stands for none, however far below: -4000 made an image of
// 8102 x 8032 pixels at every hover.
TEST_F(Glow, ANegativeMarginGlowsAsNone) {
  const TRect r = FormRect(30, 40, 80, 50);
  for (const int margin : {0, -1, -4000, INT_MIN}) {
    SCOPED_TRACE(margin);
    layeredCall = {};
    int glow = ShowGlowEffect(r, r, "GLOWING", manager_.get(), form_->Handle(), 0, margin, "GLOW");
    ASSERT_GE(glow, 0);
    ASSERT_EQ(layeredCall.count, 1);
    EXPECT_EQ(layeredCall.size.cx, 80 + 2 * kGlowBorder);
    EXPECT_EQ(layeredCall.size.cy, 50 + 2 * kGlowBorder);
    HideGlowEffect(glow);
  }
}

TEST_F(Glow, TheWindowIsLayeredWithTheMaskAroundTheControlAndLetsClicksThrough) {
  const TRect r = FormRect(30, 40, 80, 50);
  int glow = ShowAround(r);
  ASSERT_GE(glow, 0);
  const HWND wnd = WindowOf(glow);
  ASSERT_NE(wnd, nullptr);
  const int width = 80 + 2 * kGlowBorder - 2 * kGlowMargin, height = 50 + 2 * kGlowBorder - 2 * kGlowMargin;

  // The picture handed over: the window's size, the glow image, the shared blend record.
  ASSERT_EQ(layeredCall.count, 1);
  EXPECT_EQ(layeredCall.wnd, wnd);
  EXPECT_FALSE(layeredCall.newPosition);
  EXPECT_EQ(layeredCall.size.cx, width);
  EXPECT_EQ(layeredCall.size.cy, height);
  EXPECT_EQ(layeredCall.source.x, 0);
  EXPECT_EQ(layeredCall.source.y, 0);
  EXPECT_EQ(layeredCall.blend.BlendOp, AC_SRC_OVER);
  EXPECT_EQ(layeredCall.blend.SourceConstantAlpha, 255);
  EXPECT_EQ(layeredCall.blend.AlphaFormat, AC_SRC_ALPHA);
  EXPECT_EQ(layeredCall.flags, DWORD(ULW_ALPHA));
  ASSERT_EQ(layeredCall.width, width);
  ASSERT_EQ(layeredCall.height, height);
  // The image: state 0 of the glow mask over transparent black, whose centre the mask leaves clear.
  TOwned<TBitmap> expected = CreateBmp32(width, height);
  for (int y = 0; y < height; ++y) std::memset(expected->ScanLine(y), 0, size_t(width) * 4);
  DrawSkinMask(expected.get(), TRect{0, 0, width, height}, EmptyBackgroundCache,
               manager_->Model().Mask(manager_->Model().GetMaskIndex("GLOWING", "GLOW0")), 0, false);
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) differing += layeredCall.Pixel(x, y) != ReadPixel32(expected.get(), x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_NE(layeredCall.Pixel(1, height / 2) & 0xFFFFFF, 0u);
  EXPECT_EQ(layeredCall.Pixel(width / 2, height / 2), 0u);

  // The window: never skinned, never active, around the control and over the form, clicks falling through.
  TskGlowEffect* effect = GlowEffect(glow);
  EXPECT_EQ(effect->GlowWindow->Tag(), -98);
  EXPECT_EQ(effect->GlowBitmap, nullptr);
  EXPECT_EQ(GetWindowLongPtrW(wnd, GWL_EXSTYLE) & 0x080800A0, 0x080800A0);
  EXPECT_TRUE(IsWindowVisible(wnd));
  EXPECT_NE(GetActiveWindow(), wnd);
  EXPECT_NE(GetForegroundWindow(), wnd);
  RECT placed;
  GetWindowRect(wnd, &placed);
  EXPECT_EQ(placed.left, r.Left + kGlowMargin - kGlowBorder);
  EXPECT_EQ(placed.top, r.Top + kGlowMargin - kGlowBorder);
  EXPECT_EQ(placed.right - placed.left, width);
  EXPECT_EQ(placed.bottom - placed.top, height);
  EXPECT_EQ(GetWindow(wnd, GW_HWNDNEXT), form_->Handle());
  EXPECT_EQ(SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(placed.left + 1, placed.top + 1)), HTTRANSPARENT);
  const POINT onGlow{placed.left + 1, placed.top + height / 2};
  EXPECT_EQ(GetAncestor(WindowFromPoint(onGlow), GA_ROOT), form_->Handle());

  // Hiding lets the window go once its queued messages are handled.
  HideGlowEffect(glow);
  Application->ProcessMessages();
  EXPECT_FALSE(IsWindow(wnd));
}

TEST_F(Glow, APartlyHiddenControlCutsItsGlowAtTheHiddenSides) {
  constexpr int w = 80, h = 50;
  const int border = kGlowBorder - kGlowMargin;  // how far the glow stands out of the control
  struct TRow {
    const char* name;
    TRect visible;  // in the control's coordinates
    TRect window;   // the glow window's, relative to the control's top-left corner
  };
  const TRow rows[] = {
      {"seen whole", {0, 0, w, h}, {-border, -border, w + border, h + border}},
      {"left part hidden", {10, 0, w, h}, {10, -border, w + border, h + border}},
      {"top part hidden", {0, 12, w, h}, {-border, 12, w + border, h + border}},
      {"right part hidden", {0, 0, 60, h}, {-border, -border, 60, h + border}},
      {"bottom part hidden", {0, 0, w, 30}, {-border, -border, w + border, 30}},
      {"hidden on every side", {10, 12, 60, 30}, {10, 12, 60, 30}},
  };
  ForEachRow(rows, [&](const TRow& row) {
    const TRect r = FormRect(30, 40, w, h);
    TRect visible = row.visible;
    OffsetRect(visible, r.Left, r.Top);
    int glow = ShowGlowEffect(r, visible, "GLOWING", manager_.get(), form_->Handle(), 0, kGlowMargin, "GLOW");
    ASSERT_GE(glow, 0);
    ScopeGuard hide([&] { HideGlowEffect(glow); });
    RECT placed;
    GetWindowRect(WindowOf(glow), &placed);
    EXPECT_EQ(placed.left - r.Left, row.window.Left);
    EXPECT_EQ(placed.top - r.Top, row.window.Top);
    EXPECT_EQ(placed.right - r.Left, row.window.Right);
    EXPECT_EQ(placed.bottom - r.Top, row.window.Bottom);
    EXPECT_EQ(layeredCall.size.cx, placed.right - placed.left);
    EXPECT_EQ(layeredCall.size.cy, placed.bottom - placed.top);
    // The picture is cut with the window: a cut side starts inside the mask's clear centre, a whole side
    // with its border.
    ASSERT_GE(layeredCall.width, layeredCall.size.cx);
    ASSERT_GE(layeredCall.height, layeredCall.size.cy);
    const int middle = layeredCall.size.cy / 2;
    EXPECT_EQ(layeredCall.Pixel(0, middle) == 0, row.visible.Left != 0);
    EXPECT_EQ(layeredCall.Pixel(layeredCall.size.cx - 1, middle) == 0, row.visible.Right != w);
  });
}

TEST_F(Glow, HoveringASkinnedControlShowsItsGlowAndLeavingHidesIt) {
  auto* panel = new TGlowingPanel(form_.get());
  panel->SetParent(form_.get());
  panel->SetBounds(30, 40, 80, 50);
  panel->SkinData->SetSkinSection("GLOWING");
  panel->SkinData->ApplySkin();
  Application->ProcessMessages();
  ASSERT_TRUE(panel->SkinData->IsSkinned());

  panel->Perform(CM_MOUSEENTER, 0, 0);
  const int glow = panel->SkinData->GlowHandle;
  ASSERT_GE(glow, 0);
  const HWND wnd = WindowOf(glow);
  ASSERT_NE(wnd, nullptr);
  RECT placed;
  GetWindowRect(wnd, &placed);
  const TPoint origin = panel->ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(placed.left, origin.X + kGlowMargin - kGlowBorder);
  EXPECT_EQ(placed.top, origin.Y + kGlowMargin - kGlowBorder);
  EXPECT_EQ(layeredCall.wnd, wnd);
  // A second enter keeps the one glow.
  panel->Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_EQ(panel->SkinData->GlowHandle, glow);

  panel->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(panel->SkinData->GlowHandle, -1);
  EXPECT_EQ(GlowListSize(), 0);
  Application->ProcessMessages();
  EXPECT_FALSE(IsWindow(wnd));

  // A skin applied again frees every glow at once; the control that held one glows again on its next visit.
  panel->Perform(CM_MOUSEENTER, 0, 0);
  const HWND before = WindowOf(panel->SkinData->GlowHandle);
  ASSERT_NE(before, nullptr);
  manager_->UpdateSkin(false);
  EXPECT_FALSE(IsWindow(before));
  EXPECT_EQ(GlowListSize(), 0);
  panel->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(panel->SkinData->GlowHandle, -1);
  panel->Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_NE(WindowOf(panel->SkinData->GlowHandle), nullptr);
  panel->Perform(CM_MOUSELEAVE, 0, 0);
}

}  // namespace
}  // namespace tk
