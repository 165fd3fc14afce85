// Skinned text on canvases, by the colour each path leaves the canvas font in and by where text lands
// (Wine's fonts differ from Windows' in their pixels): section colours, the disabled mixes, the unskinned
// look, the contour's reach, clipping, the glow around a control's text and a hot web button's underline.
#include "skins/core/win32/SkinnedText.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "skins/core/SkinColors.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "tests/support/Table.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"

namespace tk {
namespace {

constexpr Cardinal kWhite = 0xFFFFFFu;
constexpr UINT kFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
constexpr TColor kCanvasColor = 0x00C0C0;

TOwned<TBitmap> WhiteBitmap(int w = 120, int h = 60) {
  auto bmp = CreateBmp32(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) WritePixel32(bmp.get(), x, y, 0xFF000000u | kWhite);
  return bmp;
}

// The bounds of the pixels whose colour is no longer white; empty when none.
TRect Painted(TBitmap* bmp) {
  GdiFlush();
  TRect r{bmp->Width(), bmp->Height(), 0, 0};
  for (int y = 0; y < bmp->Height(); ++y)
    for (int x = 0; x < bmp->Width(); ++x)
      if ((ReadPixel32(bmp, x, y) & 0xFFFFFFu) != kWhite)
        r = TRect{std::min<Longint>(r.Left, x), std::min<Longint>(r.Top, y),
                  std::max<Longint>(r.Right, x + 1), std::max<Longint>(r.Bottom, y + 1)};
  return r.Left < r.Right ? r : TRect();
}

TRect Inflated(const TRect& r, int by) { return TRect{r.Left - by, r.Top - by, r.Right + by, r.Bottom + by}; }

// A manager whose model holds a text section (normal, hot) and the skin's global section, and a
// control's skin data over the text section with a white 120 x 60 cache.
struct SkinnedText : ::testing::Test {
  static constexpr int kText = 0;
  TOwned<TsSkinManager> Manager = Own(Create<TsSkinManager>(nullptr));
  TOwned<TsCommonData> Data = Own(new TsCommonData(nullptr, /*createCacheBmp=*/true));

  void SetUp() override {
    TsGeneralData text;
    text.SectionName = "TEXT";
    text.Props[0].Color = 0xE0E0E0;
    text.Props[0].FontColor = {0x000080, -1, -1, -1, -1};
    text.Props[1].Color = 0xF0F0F0;
    text.Props[1].FontColor = {0x008000, 0x800000, 0x800000, 0x800000, 0x800000};
    TsGeneralData global;
    global.SectionName = "GLOBALINFO";
    global.Color = 0x00FF00;
    Manager->Model().SetGeneralData({text, global});
    Data->SetSkinManager(Manager.get());
    Data->SetSkinSection("TEXT");
    Data->SectionIndex = kText;
    Data->CacheBitmap = WhiteBitmap();
  }
  TsGenState& State(bool hot) { return Manager->Model().Section(kText).Props[hot ? 1 : 0]; }
  TCanvas* Cache() { return Data->CacheBitmap->Canvas(); }
};

TEST_F(SkinnedText, SectionTextTakesTheStatesColoursOrTheDisabledMix) {
  struct TRow {
    const char* name;
    int section;
    bool enabled, hot;
    TColor expected;
  };
  const TRow rows[] = {
      {"normal", kText, true, false, 0x000080},
      {"hot", kText, true, true, 0x008000},
      {"disabled: font colour mixed 40 % with the section's colour", kText, false, false,
       MixColors(0x000080, 0xE0E0E0, 0.4)},
      {"disabled and hot: still the normal state's mix", kText, false, true,
       MixColors(0x000080, 0xE0E0E0, 0.4)},
      {"no such section: the canvas font's colour", 7, true, true, kCanvasColor},
  };
  testsupport::ForEachRow(rows, [&](const TRow& row) {
    auto bmp = WhiteBitmap();
    bmp->Canvas()->Font()->SetColor(kCanvasColor);
    const TRect r{10, 5, 100, 40};
    DrawSectionText(bmp->Canvas(), u"Wg", row.enabled, r, kFormat, row.section, row.hot, Manager.get());
    EXPECT_EQ(bmp->Canvas()->Font()->Color(), row.expected);
    const TRect painted = Painted(bmp.get());
    ASSERT_FALSE(IsRectEmpty(painted));
    // The hot state's contour reaches one pixel beyond the rectangle's text on each side.
    const TRect limit = row.enabled && row.hot && row.section == kText ? Inflated(r, 1) : r;
    EXPECT_GE(painted.Left, limit.Left);
    EXPECT_GE(painted.Top, limit.Top);
    EXPECT_LE(painted.Right, limit.Right);
    EXPECT_LE(painted.Bottom, limit.Bottom);
  });
  // The contour widens the text by one pixel where it has a colour; no text draws nothing.
  auto plain = WhiteBitmap(), ringed = WhiteBitmap(), empty = WhiteBitmap();
  const TRect r{10, 5, 100, 40};
  WriteSectionText(plain->Canvas(), u"Wg", true, r, kFormat, kText, /*hot=*/false, Manager.get());
  WriteSectionText(ringed->Canvas(), u"Wg", true, r, kFormat, kText, /*hot=*/true, Manager.get());
  WriteSectionText(empty->Canvas(), u"", true, r, kFormat, kText, /*hot=*/true, Manager.get());
  EXPECT_EQ(Painted(ringed.get()), Inflated(Painted(plain.get()), 1));
  EXPECT_TRUE(IsRectEmpty(Painted(empty.get())));
}

TEST_F(SkinnedText, SkinDataTextFollowsTheSectionTheHueAndTheSkinsGlobalColour) {
  struct TRow {
    const char* name;
    bool enabled, hot, customFont;
    int hue;
    TColor expected;
  };
  const TColor disabledMix = MixColors(0x000080, 0x00FF00, 0.4);
  const TRow rows[] = {
      {"normal", true, false, false, 0, 0x000080},
      {"hot", true, true, false, 0, 0x008000},
      {"disabled: mixed 40 % with the skin's global colour", false, false, false, 0, disabledMix},
      {"disabled through the control's hue", false, false, false, 120, ChangeColorHue(120, disabledMix)},
      {"enabled through the control's hue", true, false, false, 120, ChangeColorHue(120, 0x000080)},
      {"a control's own font keeps the canvas colour", true, false, true, 0, kCanvasColor},
      {"disabled with its own font: the system's embossed look", false, false, true, 0, clBtnShadow},
  };
  testsupport::ForEachRow(rows, [&](const TRow& row) {
    SetUp();
    Data->SetCustomFont(row.customFont);
    Data->ControlHueOffset = row.hue;
    Cache()->Font()->SetColor(kCanvasColor);
    const TRect r{10, 5, 100, 40};
    DrawSkinDataText(Cache(), u"Wg", row.enabled, row.hot, Data.get(), kFormat, r);
    EXPECT_EQ(Cache()->Font()->Color(), row.expected);
    const TRect painted = Painted(Data->CacheBitmap.get());
    ASSERT_FALSE(IsRectEmpty(painted));
    // Clipped to the rectangle, the hot contour and the embossed highlight included.
    EXPECT_GE(painted.Left, r.Left);
    EXPECT_GE(painted.Top, r.Top);
    EXPECT_LE(painted.Right, r.Right);
    EXPECT_LE(painted.Bottom, r.Bottom);
  });
}

TEST_F(SkinnedText, SkinDataTextIsClippedAndGlowsIntoTheCache) {
  // A long text in a short rectangle stays inside it, though drawn with DT_NOCLIP.
  const TRect narrow{10, 5, 40, 40};
  WriteSkinDataText(Cache(), u"WWWWWWWWWWWWWWWW", true, false, Data.get(), kFormat, narrow);
  const TRect clipped = Painted(Data->CacheBitmap.get());
  ASSERT_FALSE(IsRectEmpty(clipped));
  EXPECT_LE(clipped.Right, narrow.Right);
  // A state with a glow lays it into the cache around the text, inside the rectangle as the text keeps
  // to it: a glow reaching 4 pixels and its size beyond would cover much of a small control.
  const TRect r{30, 15, 90, 45};
  TRect plain{};
  for (Byte glow : {Byte(0), Byte(3)}) {
    SCOPED_TRACE(int(glow));
    SetUp();
    State(false).GlowSize = glow;
    State(false).GlowColor = 0x0000FF;
    WriteSkinDataText(Cache(), u"Wg", true, false, Data.get(), kFormat, r);
    const TRect painted = Painted(Data->CacheBitmap.get());
    ASSERT_FALSE(IsRectEmpty(painted));
    const bool beyond =
        painted.Left < r.Left || painted.Top < r.Top || painted.Right > r.Right || painted.Bottom > r.Bottom;
    EXPECT_FALSE(beyond);
    if (!glow) plain = painted;
    if (glow) {
      EXPECT_GT(RectWidth(painted) * RectHeight(painted), RectWidth(plain) * RectHeight(plain));
    }
  }
}

TEST_F(SkinnedText, AHotWebButtonsTextIsUnderlined) {
  Manager->Model().ConstIndexes.WebButton = kText;
  for (bool hot : {false, true}) {
    SCOPED_TRACE(hot ? "hot" : "normal");
    SetUp();
    Manager->Model().ConstIndexes.WebButton = kText;
    Cache()->Font()->SetStyle({});
    WriteSkinDataText(Cache(), u"Wg", true, hot, Data.get(), kFormat, TRect{10, 5, 100, 40});
    EXPECT_EQ(Cache()->Font()->Style().Contains(fsUnderline), hot);
  }
}

}  // namespace
}  // namespace tk
