// The background queries against a real window that answers the skin command or paints itself, and
// against toolkit controls that do not answer; the painters' caches made of the answers; graphic children
// left out of a clipping region.
#include "skins/core/win32/BackgroundInfo.h"

#include <gtest/gtest.h>

#include "skins/core/SkinColors.h"
#include "skins/core/SkinSwitches.h"
#include "skins/core/tests/win32/TestWindowClass.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinDrawing.h"
#include "toolkit/controls/Bevel.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

// A window that answers CmdGetBackground with a bitmap when asked to, and otherwise paints itself:
// WM_ERASEBKGND red everywhere, WM_PAINT blue left of x = 52, both into the DC in wParam.
struct Answerer {
  bool Answers = false;
  TBitmap* Cache = nullptr;
  bool SeenPaintNow = false;
  int Questions = 0;
};
Answerer* current = nullptr;

LRESULT CALLBACK AnswererProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == SkinCommandMessage && HIWORD(wParam) == CmdGetBackground) {
    auto* info = reinterpret_cast<TsBackgroundInfo*>(lParam);
    ++current->Questions;
    current->SeenPaintNow = info->PaintNow;
    if (!current->Answers) return 0;
    info->Kind = TsBackgroundKind::Bitmap;
    info->Bitmap = current->Cache;
    info->OffsetX = 7;
    info->OffsetY = 9;
    return 1;
  }
  if ((msg == WM_ERASEBKGND || msg == WM_PAINT) && wParam) {
    FillRectSolid(HDC(wParam), msg == WM_ERASEBKGND ? TRect{0, 0, 100, 100} : TRect{0, 0, 52, 100},
                  msg == WM_ERASEBKGND ? clRed : clBlue);
    return 1;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

class BackgroundQuery : public ::testing::Test {
 protected:
  void SetUp() override {
    current = &FAnswerer;
    static const ATOM cls = skintests::RegisterTestClass(L"SkinBackgroundAnswerer", &AnswererProc);
    ASSERT_NE(cls, 0);
    FWnd = CreateWindowExW(0, L"SkinBackgroundAnswerer", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(FWnd, nullptr);
  }
  void TearDown() override {
    DestroyWindow(FWnd);
    current = nullptr;
  }

  Answerer FAnswerer;
  HWND FWnd = nullptr;
};

TEST_F(BackgroundQuery, AnAnswerIsKeptAndBecomesAReadyCache) {
  auto cache = CreateBmp32(4, 4);
  FAnswerer.Answers = true;
  FAnswerer.Cache = cache.get();
  TsBackgroundInfo info;
  info.PaintNow = true;  // what the record came with does not reach the window; the argument does
  EXPECT_TRUE(GetWndBackgroundInfo(info, FWnd, false));
  EXPECT_FALSE(FAnswerer.SeenPaintNow);
  EXPECT_EQ(info.Kind, TsBackgroundKind::Bitmap);
  const TsBackgroundCache behind = BackgroundInfoToCache(info);
  EXPECT_TRUE(behind.Ready);
  EXPECT_EQ(behind.Bitmap, cache.get());
  EXPECT_EQ(behind.X, 7);
  EXPECT_EQ(behind.Y, 9);
  EXPECT_EQ(behind.Color, clFuchsia);
}

TEST_F(BackgroundQuery, UnansweredWithoutPaintingGivesTheGlobalColour) {
  TsBackgroundInfo info;
  EXPECT_FALSE(GetWndBackgroundInfo(info, FWnd, true));
  EXPECT_TRUE(FAnswerer.SeenPaintNow);
  EXPECT_EQ(info.Kind, TsBackgroundKind::Color);
  EXPECT_EQ(info.Color, clBtnFace);
  info.OffsetX = 3;
  const TsBackgroundCache behind = BackgroundInfoToCache(info);
  EXPECT_FALSE(behind.Ready);
  EXPECT_EQ(behind.Bitmap, nullptr);
  EXPECT_EQ(behind.X, 3);
  EXPECT_EQ(behind.Color, ColorToRGB(clBtnFace));
}

// The window paints the asker's area, (2, 2)-(6, 6) lying at x + 48 in the window, into the asker's DC:
// its erase shows at x 4 and 5 and its paint (window x < 52) at x 2 and 3; nothing outside the area.
TEST_F(BackgroundQuery, UnansweredWithPaintingHasTheWindowPaintTheAreaOnly) {
  auto target = CreateBmp32(8, 8);
  HDC dc = target->Canvas()->Handle();
  FillRectSolid(dc, TRect{0, 0, 8, 8}, clWhite);
  TsBackgroundInfo info;
  info.PaintNow = true;
  info.DC = dc;
  info.Area = TRect{2, 2, 6, 6};
  info.OffsetX = 48;
  EXPECT_FALSE(GetWndBackgroundInfo(info, FWnd, false));
  EXPECT_EQ(info.Kind, TsBackgroundKind::Unanswered);
  const struct {
    int X, Y;
    Cardinal Rgb;
  } expected[] = {{2, 2, 0x0000FF}, {3, 5, 0x0000FF}, {4, 2, 0xFF0000}, {5, 5, 0xFF0000},
                  {1, 3, 0xFFFFFF}, {6, 3, 0xFFFFFF}, {3, 1, 0xFFFFFF}, {3, 6, 0xFFFFFF}};
  for (const auto& e : expected)
    EXPECT_EQ(ReadPixel32(target.get(), e.X, e.Y) & 0xFFFFFF, e.Rgb) << e.X << "," << e.Y;
  POINT origin{1, 1};
  GetViewportOrgEx(dc, &origin);
  EXPECT_EQ(origin.x, 0);  // the DC as it was
}

TEST(ControlBackground, AnUnansweringControlGivesItsColourAndFillsTheArea) {
  TBevel bevel(nullptr);
  bevel.SetColor(clBtnShadow);
  auto target = CreateBmp32(6, 6);
  HDC dc = target->Canvas()->Handle();
  FillRectSolid(dc, TRect{0, 0, 6, 6}, clWhite);
  TsBackgroundInfo info;
  info.DC = dc;
  info.Area = TRect{1, 1, 3, 3};
  EXPECT_FALSE(GetControlBackgroundInfo(info, &bevel, true));
  EXPECT_EQ(info.Kind, TsBackgroundKind::Color);
  EXPECT_EQ(info.Color, ColorToRGB(clBtnShadow));
  EXPECT_EQ(ReadPixel32(target.get(), 1, 1) & 0xFFFFFF, 0xFFFFFFu);  // no bitmap in the record: no fill
  info.Bitmap = target.get();
  info.PaintNow = false;  // the first question left the record asking to paint
  GetControlBackgroundInfo(info, &bevel, true);
  EXPECT_EQ(ReadPixel32(target.get(), 1, 1) & 0xFFFFFF, SwapRB(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(ReadPixel32(target.get(), 3, 3) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(ExcludeGraphicChildren, LeavesVisibleGraphicChildrenOutOfTheClip) {
  TPanel panel(nullptr);
  panel.SetBounds(0, 0, 20, 20);
  auto child = [&](int left) {
    auto* bevel = new TBevel(&panel);
    bevel->SetBounds(left, 2, 2, 2);
    bevel->SetParent(&panel);
    return bevel;
  };
  child(0);
  child(4)->SetVisible(false);
  auto* windowed = new TPanel(&panel);
  windowed->SetBounds(8, 2, 2, 2);
  windowed->SetParent(&panel);

  for (bool apart : {false, true}) {
    GraphicControlsPaintedApart = apart;
    ScopeGuard reset([] { GraphicControlsPaintedApart = false; });
    auto target = CreateBmp32(12, 6);
    HDC dc = target->Canvas()->Handle();
    FillRectSolid(dc, TRect{0, 0, 12, 6}, clWhite);
    const int saved = SaveDC(dc);
    ExcludeGraphicChildren(dc, &panel, 1, 1);
    FillRectSolid(dc, TRect{0, 0, 12, 6}, clBlack);
    RestoreDC(dc, saved);
    const Cardinal visible = ReadPixel32(target.get(), 1 + 1, 2 + 1) & 0xFFFFFF;
    EXPECT_EQ(visible, apart ? 0u : 0xFFFFFFu) << apart;
    EXPECT_EQ(ReadPixel32(target.get(), 4 + 1, 2 + 1) & 0xFFFFFF, 0u) << apart;  // hidden
    EXPECT_EQ(ReadPixel32(target.get(), 8 + 1, 2 + 1) & 0xFFFFFF, 0u) << apart;  // windowed
    EXPECT_EQ(ReadPixel32(target.get(), 0, 0) & 0xFFFFFF, 0u) << apart;
  }
}

}  // namespace
}  // namespace tk
