// A handled window's face in its cache, with the generated test skin active: the section's colour over the
// whole window, the border-colour face, the disabled edit's text written inside its border and its face
// faded, the paints that must wait, and the base handler painting it on CmdBorderToCache.
#include "skins/controls/win32/WindowFace.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "skins/controls/tests/win32/TestHandlerWindows.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/SkinColors.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/tests/win32/TestWindowClass.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "tests/support/Table.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "tools/samples/PrintedPixels.h"

namespace tk::windowface {
namespace {

using skintests::TTestWindow;
using skintests::TWindowKind;
using testsupport::ForEachRow;

// The generator's one-state section without border or gradient, and its skin's border colour.
constexpr TColor kOneStateColor = 0x102030;
constexpr TColor kSkinBorderColor = 0x808080;
constexpr TColor kParentColor = 0x00405060;

Cardinal PixelOf(TColor color) { return SwapRB(Cardinal(ColorToRGB(color))) & 0xFFFFFF; }

// What the test parent answers the background query with: a colour, or that it is updating.
bool parentUpdating = false;
LRESULT CALLBACK ParentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == SkinCommandMessage && HIWORD(wParam) == CmdGetBackground) {
    auto* info = reinterpret_cast<TsBackgroundInfo*>(lParam);
    info->Color = kParentColor;
    info->Kind = parentUpdating ? TsBackgroundKind::NotReady : TsBackgroundKind::Color;
    return 1;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

class WindowFace : public skintests::SkinnedTest {
 protected:
  void SetUp() override {
    static const bool registered = skintests::RegisterTestClass(L"SkinFaceTestParent", &ParentProc) != 0;
    ASSERT_TRUE(registered);
    parentUpdating = false;
    SkinManagerServices() = {};
    SkinnedTest::SetUp();
    if (!SkinApplied()) return;
    oneState_ = manager_->Model().GetSectionIndex("ONESTATE");
    ASSERT_GE(oneState_, 0);
    ASSERT_EQ(manager_->Model().Section(oneState_).Props[0].Color, kOneStateColor);
    ASSERT_EQ(TColor(manager_->CommonSkinData().BorderColor), kSkinBorderColor);
    parent_ = CreateWindowExW(0, L"SkinFaceTestParent", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    child_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 5, 7, 40, 20, parent_, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    data_ = skintests::MakeSkinData(nullptr, manager_.get(), "ONESTATE");
    ASSERT_EQ(data_->SectionIndex, oneState_);
  }
  void TearDown() override {
    data_.reset();
    if (parent_) DestroyWindow(parent_);
    SkinnedTest::TearDown();
  }

  // How many pixels of the cache differ from `pixel` (alpha left out).
  static int PixelsOtherThan(TBitmap* bmp, Cardinal pixel) {
    int other = 0;
    for (int y = 0; y < bmp->Height(); ++y)
      for (int x = 0; x < bmp->Width(); ++x) other += (ReadPixel32(bmp, x, y) & 0xFFFFFF) != pixel;
    return other;
  }

  int oneState_ = -1;
  HWND parent_ = nullptr, child_ = nullptr;
  std::unique_ptr<TsCommonData> data_;
};

TEST_F(WindowFace, TheSectionCoversTheWholeWindowAndTheFlagIsCleared) {
  struct Case {
    const char* name;
    bool focused;  // a section of one state and no border has no hot look to show
  };
  const Case cases[] = {{"normal", false}, {"focused", true}};
  ForEachRow(cases, [&](const Case& c) {
    data_->HasFocus = c.focused;
    data_->BackgroundChanged = true;
    PaintWindowToCache(data_.get(), child_, /*borderOnly=*/false);
    EXPECT_FALSE(data_->BackgroundChanged);
    TBitmap* cache = data_->CacheBitmap.get();
    ASSERT_EQ(cache->Width(), 40);
    ASSERT_EQ(cache->Height(), 20);
    EXPECT_EQ(PixelsOtherThan(cache, PixelOf(kOneStateColor)), 0);
  });
}

TEST_F(WindowFace, BorderOnlyFramesTheWindowColourInTheSkinsBorderColour) {
  PaintWindowToCache(data_.get(), child_, /*borderOnly=*/true);
  EXPECT_FALSE(data_->BackgroundChanged);
  TBitmap* cache = data_->CacheBitmap.get();
  for (const TPoint p : {TPoint{0, 0}, TPoint{39, 19}, TPoint{20, 0}, TPoint{0, 10}})
    EXPECT_EQ(ReadPixel32(cache, p.X, p.Y) & 0xFFFFFF, PixelOf(kSkinBorderColor)) << p.X << "," << p.Y;
  EXPECT_EQ(ReadPixel32(cache, 1, 1) & 0xFFFFFF, PixelOf(clWindow));
  EXPECT_EQ(ReadPixel32(cache, 20, 10) & 0xFFFFFF, PixelOf(clWindow));
}

// Paints that cannot be done yet leave the flag set for the next paint, and the section unpainted.
TEST_F(WindowFace, APaintThatMustWaitKeepsTheFlag) {
  struct Case {
    const char* name;
    bool parentUpdating, topLevel, flagSet;
    bool updatingAfter;
  };
  const Case cases[] = {
      {"the parent is updating", true, false, true, true},
      {"a window without parent", false, true, true, false},
      {"the background did not change", false, false, false, false},
  };
  ForEachRow(cases, [&](const Case& c) {
    parentUpdating = c.parentUpdating;
    HWND wnd = c.topLevel ? parent_ : child_;
    data_->CacheBitmap = CreateBmp32(40, 20);
    FillRectSolid(data_->CacheBitmap->Canvas()->Handle(), TRect{0, 0, 40, 20}, clBlack);
    data_->BackgroundChanged = c.flagSet;
    data_->IsUpdating = false;
    PaintWindowToCache(data_.get(), wnd, /*borderOnly=*/false);
    EXPECT_EQ(data_->BackgroundChanged, c.flagSet);
    EXPECT_EQ(data_->IsUpdating, c.updatingAfter);
    TBitmap* cache = data_->CacheBitmap.get();
    EXPECT_EQ(PixelsOtherThan(cache, PixelOf(kOneStateColor)), cache->Width() * cache->Height());
  });
}

// A disabled edit's text is written by the skin inside the edit's border, in one line, clipped there:
// where the face with the text differs from the face without it lies inside that rectangle, from its
// left edge (its right one when read right to left) and, for a text too long and too tall for it, to
// its right and bottom edges. The password character stands for every character; an enabled edit's
// text is the edit's own to write.
TEST_F(WindowFace, ADisabledEditsTextIsWrittenInsideItsBorder) {
  TOwned<TForm> form = skintests::MakeHostForm();
  enum class TAlign { None, Left, Right };
  struct Case {
    const char* name;
    TBorderStyle border;
    TBevelKind bevelKind;
    bool rightToLeft;
    WideChar password;
    WideString text, shown;
    bool enabled;
    TAlign align;
    TRect place;  // the edit is 120 x 24
  };
  const WideString tooLong = u"WgWgWgWgWgWgWgWgWgWgWgWg";
  const Case cases[] = {
      {"single border, 3D", bsSingle, bkNone, false, 0, tooLong, tooLong, false, TAlign::Left,
       TRect{3, 3, 117, 22}},
      {"single border with two bevels", bsSingle, bkFlat, false, 0, tooLong, tooLong, false, TAlign::Left,
       TRect{5, 5, 115, 20}},
      {"no border", bsNone, bkFlat, false, 0, tooLong, tooLong, false, TAlign::Left, TRect{0, 0, 120, 24}},
      {"right to left", bsSingle, bkNone, true, 0, u"Wg", u"Wg", false, TAlign::Right, TRect{3, 3, 116, 22}},
      {"a password", bsSingle, bkNone, false, u'*', u"abcd", u"****", false, TAlign::Left,
       TRect{3, 3, 117, 22}},
      {"an enabled edit", bsSingle, bkNone, false, 0, u"abc", u"abc", true, TAlign::None, TRect{}},
  };
  ForEachRow(cases, [&](const Case& c) {
    TTestWindow w(form.get(), TWindowKind::ToolkitEdit);
    TEdit* edit = w.Edit();
    edit->SetCtl3D(true);
    edit->SetBorderStyle(c.border);
    edit->SetBevelInner(bvLowered);
    edit->SetBevelOuter(bvRaised);
    edit->SetBevelKind(c.bevelKind);
    edit->SetBiDiMode(c.rightToLeft ? bdRightToLeft : bdLeftToRight);
    edit->Font()->SetHeight(-20);  // the descender of "g" reaches below the bottom of the place
    edit->SetAutoSize(false);      // else the height follows the font
    edit->SetBounds(10, 10, 120, 24);
    edit->SetEnabled(c.enabled);
    w.SkinData()->SetSkinSection("ONESTATE");
    const auto face = [&](WideChar password, const WideString& text) {
      edit->SetPasswordChar(password);
      edit->SetText(text);
      w.SkinData()->BackgroundChanged = true;
      // The border and reading changes may have made the edit's window anew.
      PaintWindowToCache(w.SkinData(), edit->Handle(), /*borderOnly=*/false);
      TBitmap* cache = w.SkinData()->CacheBitmap.get();
      return skintests::PixelsOf(cache, 0, 0, cache->Width(), cache->Height());
    };
    const skintests::TPixels written = face(c.password, c.text);
    EXPECT_EQ(written, face(0, c.shown)) << "the text shown";
    const TRect area = skintests::DifferingArea(written, face(0, u""), 120);
    if (c.align == TAlign::None) {
      EXPECT_TRUE(IsRectEmpty(area)) << "no text written";
      return;
    }
    ASSERT_FALSE(IsRectEmpty(area)) << "the text is written";
    TRect within;
    IntersectRect(within, area, c.place);
    EXPECT_EQ(within, area) << "nothing written outside the place";
    EXPECT_LE(area.Top - c.place.Top, 8) << "from the top of the place";
    if (c.align == TAlign::Right) {
      EXPECT_LE(c.place.Right - area.Right, 3) << "up to its right edge";
      EXPECT_GT(area.Left - c.place.Left, 40) << "a short text stands right";
      return;
    }
    EXPECT_LE(area.Left - c.place.Left, 2) << "from its left edge";
    if (c.text == tooLong) {
      EXPECT_LE(c.place.Right - area.Right, 3) << "cut at its right edge";
      EXPECT_LE(c.place.Bottom - area.Bottom, 1) << "cut at its bottom edge";
    }
  });
}

// A disabled control's face is faded half way towards the colour behind it; an enabled one keeps the
// section's colour.
TEST_F(WindowFace, ADisabledControlsFaceFadesTowardsItsParent) {
  TOwned<TForm> form = skintests::MakeHostForm();
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    TTestWindow w(form.get(), TWindowKind::ToolkitEdit);
    w.Edit()->SetEnabled(enabled);
    w.SkinData()->SetSkinSection("ONESTATE");
    w.SkinData()->BackgroundChanged = true;
    PaintWindowToCache(w.SkinData(), w.Wnd(), /*borderOnly=*/false);
    const Cardinal face = PixelOf(kOneStateColor), behind = PixelOf(GetControlBgColor(form.get()));
    const Cardinal got = ReadPixel32(w.SkinData()->CacheBitmap.get(), 60, 12);
    for (int channel = 0; channel < 3; ++channel) {
      const int own = ChannelOf(face, channel), back = ChannelOf(behind, channel);
      const int expected = enabled ? own : (own + back) / 2;
      EXPECT_LE(std::abs(int(ChannelOf(got, channel)) - expected), 1) << "channel " << channel;
    }
  }
}

// The base handler paints the face when asked for its border in the cache, and passes the command on.
TEST_F(WindowFace, TheBaseHandlerPaintsTheFaceOnCmdBorderToCache) {
  TOwned<TForm> form = skintests::MakeHostForm();
  TTestWindow w(form.get(), TWindowKind::ToolkitEdit);
  w.SkinData()->SetSkinSection("ONESTATE");
  w.RecordUnder();
  TskMainWnd* handler = Create<TskMainWnd>(w.Wnd(), w.SkinData(), nullptr, AnsiString("ONESTATE"), false);
  ScopeGuard freeHandler([&] { DetachWndHandler(w.Wnd(), true, false, handler); });
  w.SkinData()->BackgroundChanged = true;
  w.ClearSeen();
  SendMessageW(w.Wnd(), SkinCommandMessage, SkinCommandParam(CmdBorderToCache), 0);
  EXPECT_FALSE(w.SkinData()->BackgroundChanged);
  TBitmap* cache = w.SkinData()->CacheBitmap.get();
  EXPECT_EQ(PixelsOtherThan(cache, PixelOf(kOneStateColor)), 0);
  EXPECT_EQ(w.SeenUnder(SkinCommandMessage).size(), 1u) << "passed on";
}

}  // namespace
}  // namespace tk::windowface
