// The track-bar handler over real "msctls_trackbar32" windows with the generated test skin, whose
// "TRACKBAR" section has a channel, a slider glyph and horizontal ticks (no vertical ones: those fall back
// to 3-D frames). Pixels are read from what the handler paints into a DIB handed over with WM_PAINT.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>

#include "skins/controls/tests/win32/ButtonTestWindows.h"
#include "skins/controls/win32/TrackBarWnd.h"
#include "skins/core/win32/MaskItemCopies.h"
#include "tests/support/Table.h"
#include "toolkit/graphics/Color.h"

// The track bar's messages, after the system's base declarations.
#include <commctrl.h>

namespace tk {
namespace {

using testsupport::ForEachRow;

constexpr LONG_PTR kTop = 0x4, kBoth = 0x8, kNoTicks = 0x10, kVert = 0x2, kAutoTicks = 0x1, kFixed = 0x40;

bool NearColour(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

class TrackBarHandler : public skintests::TButtonHandlersTest {
 protected:
  void SetUp() override {
    TButtonHandlersTest::SetUp();
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
  }
  // A track bar over 0..4 with a tick at each value, its handler attached.
  TskTrackWnd* MakeBar(LONG_PTR style, int w, int h, int thumb = 0, bool autoTicks = true) {
    wnd_ = Foreign(TRACKBAR_CLASSW, L"", DWORD(style | (autoTicks ? kAutoTicks : 0) | (thumb ? kFixed : 0)),
                   nullptr, w, h);
    SendMessageW(wnd_, TBM_SETRANGE, FALSE, MAKELPARAM(0, 4));
    SendMessageW(wnd_, TBM_SETTICFREQ, 1, 0);
    if (thumb) {
      SendMessageW(wnd_, TBM_SETTHUMBLENGTH, thumb, 0);
      // The control places its thumb anew when it is sized.
      SetWindowPos(wnd_, nullptr, 0, 0, w, h + 1, SWP_NOMOVE | SWP_NOZORDER);
      SetWindowPos(wnd_, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
    }
    return Handle<TskTrackWnd>(wnd_, nullptr, "TRACKBAR");
  }
  // What the handler paints for a WM_PAINT that hands over a DC.
  TOwned<TBitmap> Painted(int w, int h) {
    TOwned<TBitmap> bmp = CreateBmp32(w, h);
    PatBlt(bmp->Canvas()->Handle(), 0, 0, w, h, BLACKNESS);
    SendMessageW(wnd_, WM_PAINT, WPARAM(bmp->Canvas()->Handle()), 0);
    GdiFlush();
    return bmp;
  }
  const TsMaskData& Mask(const char* item) {
    return manager_->Model().Mask(manager_->Model().GetMaskIndex("TRACKBAR", item));
  }
  // The colour of `item`'s state image `state` at (x, y) of it.
  std::uint32_t MaskColour(const char* item, int state, int x, int y) {
    const TsMaskData& mask = Mask(item);
    return ReadPixel32(MaskSourceBitmap(mask), mask.SrcRect.Left + state * MaskStateWidth(mask) + x,
                       mask.SrcRect.Top + y) &
           0xFFFFFF;
  }
  TRect Thumb() {
    RECT r{};
    SendMessageW(wnd_, TBM_GETTHUMBRECT, 0, LPARAM(&r));
    return TRect{r.left, r.top, r.right, r.bottom};
  }

  HWND wnd_ = nullptr;
};

TEST(TrackTickPoints, SpreadsTheTicksEvenlyAndNeedsTwoForASpacing) {
  const TRect channel{8, 20, 208, 24}, thumb{50, 10, 61, 33};
  struct Row {
    const char* name;
    int count;
    bool vertical;
    LONG_PTR style;
    double step;
    std::set<int> across;  // the rows (columns for a vertical bar) the ticks stand on
    int points;
  };
  // Between channel and ticks: half the thumb's overhang and 2 more, (23 - 4) / 2 + 2 = 11.
  const Row rows[] = {
      {"five below", 5, false, 0, 47.25, {35}, 5},
      {"five above", 5, false, kTop, 47.25, {5}, 5},
      {"five on both sides", 5, false, kBoth, 47.25, {5, 35}, 10},
      {"one tick: no spacing", 1, false, 0, 0, {35}, 1},
      {"none", 0, false, kBoth, 0, {}, 0},
  };
  ForEachRow(rows, [&](const Row& r) {
    const TTrackTicks ticks = TrackTickPoints(channel, thumb, r.count, r.vertical, r.style, 4);
    EXPECT_DOUBLE_EQ(ticks.Step, r.step);
    ASSERT_EQ(int(ticks.Points.size()), r.points);
    std::set<int> across;
    for (const TPoint& p : ticks.Points) across.insert(p.Y);
    EXPECT_EQ(across, r.across);
    if (r.points) {
      EXPECT_EQ(ticks.Points.front().X, 8 + 11 / 2) << "the first under the thumb's centre";
    }
    if (r.count == 5) {
      EXPECT_EQ(ticks.Points.back().X, 8 + 5 + 189) << "the last rounded to the nearest pixel";
    }
  });
  const TTrackTicks placed = TrackTickPoints(channel, thumb, 4, false, 0, 4, {40, 90});
  ASSERT_EQ(placed.Points.size(), 4u);
  EXPECT_EQ(placed.Points[1].X, 40) << "where the control put it";
  EXPECT_EQ(placed.Points[3].X, 208 - 5) << "the last at the thumb's reach";
  const TTrackTicks vertical =
      TrackTickPoints(TRect{20, 8, 24, 208}, TRect{10, 50, 33, 61}, 3, true, kTop, 4);
  ASSERT_EQ(vertical.Points.size(), 3u);
  EXPECT_EQ(vertical.Points[1], (TPoint{20 - 11 - 4, 8 + 5 + 95}));
}

// The control reports a vertical bar's channel as if the bar lay on its side; the handler turns it to
// the bar, whether the system turned it already or not.
TEST_F(TrackBarHandler, AVerticalBarsChannelRunsDownTheBar) {
  TskTrackWnd* handler = MakeBar(kVert, 40, 200);
  RECT reported{};
  SendMessageW(wnd_, TBM_GETCHANNELRECT, 0, LPARAM(&reported));
  RecordProperty("ReportedChannel", std::to_string(reported.left) + "," + std::to_string(reported.top) + "," +
                                        std::to_string(reported.right) + "," +
                                        std::to_string(reported.bottom));
  const TRect channel = handler->ChannelRect();
  EXPECT_GT(RectHeight(channel), RectWidth(channel));
  const TRect thumb = Thumb();
  EXPECT_LT(channel.Left, thumb.Right);
  EXPECT_GT(channel.Right, thumb.Left) << "the channel runs under the thumb";
}

// Ticks stand where TrackTickPoints places them for the control's own channel and thumb: the skin's tick
// tick image of the bar's direction.
TEST_F(TrackBarHandler, TicksStandOnTheSidesTheStyleNames) {
  struct Row {
    const char* name;
    LONG_PTR style;
    int rows;
  };
  const Row rows[] = {
      {"below", 0, 1},
      {"above", kTop, 1},
      {"both sides", kBoth, 2},
      {"no ticks", kNoTicks, 0},
      {"vertical, both sides", kVert | kBoth, 2},
  };
  ForEachRow(rows, [&](const Row& r) {
    const bool vertical = r.style & kVert;
    const int w = vertical ? 60 : 200, h = vertical ? 200 : 60;
    TskTrackWnd* handler = MakeBar(r.style, w, h);
    TOwned<TBitmap> painted = Painted(w, h);
    TRect channel = handler->ChannelRect();
    if (!vertical) {
      const int mh = MaskStateHeight(Mask("SLIDERCHANNEL"));
      channel.Top += (RectHeight(channel) - mh + 1) / 2;
      channel.Bottom = channel.Top + mh - 1;
    }
    const int count = r.style & kNoTicks ? 0 : int(SendMessageW(wnd_, TBM_GETNUMTICS, 0, 0));
    const TTrackTicks ticks =
        TrackTickPoints(channel, Thumb(), count, vertical, r.style, handler->TickLength);
    EXPECT_EQ(int(ticks.Points.size()), r.rows * count);
    if (r.rows) {
      EXPECT_DOUBLE_EQ(handler->TickStep, ticks.Step);
    }
    const std::uint32_t tick = MaskColour("TICKHORZ", 0, 1, 3), tickVert = MaskColour("TICKVERT", 0, 3, 1);
    for (const TPoint& p : ticks.Points) {
      SCOPED_TRACE(std::to_string(p.X) + ", " + std::to_string(p.Y));
      if (vertical) {
        // The vertical tick's image within a few pixels of its point.
        bool found = false;
        for (int dy = -3; dy <= 3; ++dy)
          for (int dx = -3; dx <= 3; ++dx)
            found = found || (ReadPixel32(painted.get(), p.X + dx, p.Y + dy) & 0xFFFFFF) == tickVert;
        EXPECT_TRUE(found);
      } else {
        EXPECT_EQ(ReadPixel32(painted.get(), p.X - 2, p.Y + 3) & 0xFFFFFF, tick);
      }
    }
    int tickPixels = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) tickPixels += (ReadPixel32(painted.get(), x, y) & 0xFFFFFF) == tick;
    if (!r.rows) {
      EXPECT_EQ(tickPixels, 0) << "no tick anywhere";
    }
  });
}

// Ticks set one by one stand where the control puts them, which even spacing would miss.
TEST_F(TrackBarHandler, TicksSetOneByOneStandWhereTheControlPutsThem) {
  TskTrackWnd* handler = MakeBar(0, 200, 60, 0, /*autoTicks=*/false);
  SendMessageW(wnd_, TBM_SETRANGE, FALSE, MAKELPARAM(0, 10));
  SendMessageW(wnd_, TBM_SETTIC, 0, 1);
  SendMessageW(wnd_, TBM_SETTIC, 0, 3);
  ASSERT_EQ(SendMessageW(wnd_, TBM_GETNUMTICS, 0, 0), 4);
  TOwned<TBitmap> painted = Painted(200, 60);
  TRect channel = handler->ChannelRect();
  const int mh = MaskStateHeight(Mask("SLIDERCHANNEL"));
  channel.Top += (RectHeight(channel) - mh + 1) / 2;
  channel.Bottom = channel.Top + mh - 1;
  const int y = TrackTickPoints(channel, Thumb(), 1, false, 0, handler->TickLength).Points[0].Y + 3;
  const std::uint32_t tick = MaskColour("TICKHORZ", 0, 1, 3);
  for (int i = 0; i < 2; ++i) {
    const int x = int(SendMessageW(wnd_, TBM_GETTICPOS, WPARAM(i), 0));
    EXPECT_EQ(ReadPixel32(painted.get(), x - 2, y) & 0xFFFFFF, tick) << "tick " << i + 1 << " at " << x;
  }
}

// A thumb as tall as the skin's slider was drawn for shows the glyph as it is, centred; any other is
// fitted to the thumb by resampling, and ticks above the bar turn it upside down. The glyph's upper half
// is made green here, so that its way up shows.
TEST_F(TrackBarHandler, TheThumbShowsTheSliderGlyphAsItIsOrFittedAndTurned) {
  const TsMaskData& slider = Mask("SLIDERMASK");
  const int gw = MaskStateWidth(slider), gh = MaskStateHeight(slider);
  TBitmap* master = MaskSourceBitmap(slider);
  for (int y = 1; y < gh / 2; ++y)
    for (int x = 1; x < gw - 1; ++x)
      master->Canvas()->SetPixel(slider.SrcRect.Left + x, slider.SrcRect.Top + y, clLime);
  const std::uint32_t lower = MaskColour("SLIDERMASK", 0, gw / 2, gh - 3), green = 0x00FF00;
  struct Row {
    const char* name;
    LONG_PTR style;
    int thumb;
    bool fitted, turned;
  };
  const Row rows[] = {
      {"23 pixels", 0, 23, false, false},
      {"30 pixels", 0, 30, true, false},
      {"30 pixels, ticks on top", kTop, 30, true, true},
      {"23 pixels, ticks on top", kTop, 23, true, true},
  };
  ForEachRow(rows, [&](const Row& r) {
    MakeBar(r.style, 200, 60, r.thumb);
    const TRect thumb = Thumb();
    ASSERT_EQ(RectHeight(thumb), r.thumb);
    TOwned<TBitmap> painted = Painted(200, 60);
    const int cx = (thumb.Left + thumb.Right) / 2;
    const auto at = [&](int y) { return ReadPixel32(painted.get(), cx, y) & 0xFFFFFF; };
    if (!r.fitted) {
      const int top = thumb.Top + (r.thumb - gh) / 2;
      EXPECT_EQ(at(top + 2), green) << "the glyph's top row, where it is drawn";
      EXPECT_EQ(at(top + gh - 3), lower);
      EXPECT_NE(at(top - 1), green) << "above the glyph";
      EXPECT_NE(at(top - 1), lower);
      return;
    }
    // Fitted, the glyph covers the thumb from top to bottom, its halves swapped when turned.
    const std::uint32_t upper = r.turned ? lower : green, under = r.turned ? green : lower;
    EXPECT_TRUE(NearColour(at(thumb.Top + 3), upper, 8)) << std::hex << at(thumb.Top + 3);
    EXPECT_TRUE(NearColour(at(thumb.Bottom - 4), under, 8)) << std::hex << at(thumb.Bottom - 4);
  });
}

// While the left button is down on the bar, its face and thumb show their pressed looks; the channel
// shows the skin's channel image, narrowed to the image's height and centred on the control's channel.
TEST_F(TrackBarHandler, APressedBarShowsItsPressedLook) {
  for (const bool pressed : {false, true}) {
    SCOPED_TRACE(pressed ? "pressed" : "released");
    TskTrackWnd* handler = MakeBar(0, 200, 60);
    const TRect thumb = Thumb();
    const int cx = (thumb.Left + thumb.Right) / 2, cy = (thumb.Top + thumb.Bottom) / 2;
    if (pressed) SendMessageW(wnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx, cy));
    EXPECT_EQ(handler->MousePressed, pressed);
    TOwned<TBitmap> painted = Painted(200, 60);
    const int state = pressed ? 1 : 0;
    EXPECT_EQ(ReadPixel32(painted.get(), 1, 1) & 0xFFFFFF, skintests::ItemIn(handler, state)[1 * 200 + 1]);
    EXPECT_TRUE(
        NearColour(ReadPixel32(painted.get(), cx, cy) & 0xFFFFFF, MaskColour("SLIDERMASK", state, 5, 8), 8));
    // The channel image's top edge, along the narrowed channel's first row.
    const TRect channel = handler->ChannelRect();
    const int top = channel.Top + (RectHeight(channel) - MaskStateHeight(Mask("SLIDERCHANNEL")) + 1) / 2;
    EXPECT_EQ(ReadPixel32(painted.get(), channel.Right - 20, top) & 0xFFFFFF,
              MaskColour("SLIDERCHANNEL", 0, 10, 0));
    if (pressed) SendMessageW(wnd_, WM_LBUTTONUP, 0, MAKELPARAM(cx, cy));
    EXPECT_FALSE(handler->MousePressed);
  }
}

}  // namespace
}  // namespace tk
