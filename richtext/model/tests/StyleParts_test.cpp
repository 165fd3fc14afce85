// Side-wise copying of offset and visibility rectangles, the order of tab stops, the two stored halves of a
// paragraph property set, a style's hover colour, palettes and progress asked of the root, and the style
// sheet's class registered for reading forms.
#include <gtest/gtest.h>

#include "richtext/model/ParaParts.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/ScreenAndDevice.h"
#include "richtext/model/TabItemInfo.h"
#include "richtext/model/tests/RPTestData.h"

namespace tk {
namespace {

using test::TDocFixture;

// The four flags choose the sides in the order left, top, right, bottom, and a side whose flag is
// off keeps what it had. With left and bottom set, a target of all nines becomes 1, 9, 9, 4.
TEST(StyleParts, RectanglesCopyTheFlaggedSides) {
  TRPRect source;
  source.Left = 1, source.Top = 2, source.Right = 3, source.Bottom = 4;
  struct Case {
    const char* Name;
    bool L, T, R, B;
    TRect Expected;  // left, top, right, bottom
  };
  const Case cases[] = {
      {"all sides", true, true, true, true, {1, 2, 3, 4}},
      {"none", false, false, false, false, {9, 9, 9, 9}},
      {"left and bottom", true, false, false, true, {1, 9, 9, 4}},
      {"top and right", false, true, true, false, {9, 2, 3, 9}},
  };
  for (const Case& c : cases) {
    TRPRect r;
    // No side of the source holds 9, so a 9 in the result proves that side was left alone.
    r.SetAll(9);
    EXPECT_EQ(r.AssignValidProperties(source, c.L, c.T, c.R, c.B), &r) << c.Name;
    TRect plain{};
    r.AssignToRect(plain);
    EXPECT_EQ(plain, c.Expected) << c.Name;

    TRPBooleanRect b(true);
    TRPBooleanRect off(false);
    EXPECT_EQ(b.AssignValidProperties(off, c.L, c.T, c.R, c.B), &b) << c.Name;
    // The target starts all true and the source is all false, so a copied side turns false and a
    // skipped one stays true: the expected value is the flag negated.
    EXPECT_TRUE(b.IsEqualToValues(!c.L, !c.T, !c.R, !c.B)) << c.Name;
  }
}

TEST(StyleParts, EnlargingRaisesEachSideToTheRectangles) {
  TRPRect floor;
  floor.Left = 5, floor.Top = 0, floor.Right = 10, floor.Bottom = -3;
  TRect r{2, 4, 20, -7};
  // Each side takes the larger of the two values: left 2 rises to 5 and bottom -7 to -3, while top
  // 4 and right 20 already exceed 0 and 10.
  floor.EnlargeRect(r);
  EXPECT_EQ(r, (TRect{5, 4, 20, -3}));
  // A scaled drawing rectangle is in device pixels already.
  TRPScreenAndDevice res{96, 96, 600, 600, 0, 0};
  TRect device{10, 20, 30, 40};
  // The resolutions differ, 96 against 600, so any scaling would show in these numbers.
  ScaleRect(device, res);
  EXPECT_EQ(device, (TRect{10, 20, 30, 40}));
}

TEST(StyleParts, TabStopsSortByTheDifferenceOfTheirPositions) {
  TRPTabInfos tabs(nullptr);
  // Each tab joins the collection before it gets its position, so the sorted order read below
  // cannot come from the order of adding.
  for (Longint p : {300, 100, 200}) tabs.Add()->SetPosition(p);
  EXPECT_EQ(tabs.GetItem(0)->Position(), 100);
  EXPECT_EQ(tabs.GetItem(1)->Position(), 200);
  EXPECT_EQ(tabs.GetItem(2)->Position(), 300);
  // The result is the first position minus the second, not just a sign: 300 - 100 = 200, and 100 -
  // 200 = -100 below.
  EXPECT_EQ(TRPTabInfos::CompareTabPositions(tabs.GetItem(2), tabs.GetItem(0)), 200);
  EXPECT_EQ(TRPTabInfos::CompareTabPositions(tabs.GetItem(0), tabs.GetItem(1)), -100);
}

TEST(StyleParts, APropertySetSplitsIntoItsTwoStoredHalves) {
  // Half1 takes bits 0 to 26 of the set and Half2 counts again from 0. So 0x4000001 is bits 0 and
  // 26, and 0x81 is bits 0 and 7 of the second half.
  struct Case {
    const char* Name;
    TRPParaInfoProperties Set;
    Cardinal Half1;
    Word Half2;
  };
  const Case cases[] = {
      {"empty", {}, 0, 0},
      {"first indent and the last of the first half", {rppiFirstIndent, rppiBorder_Vis_Bottom}, 0x4000001, 0},
      {"no-wrap and BiDi mode: bits 0 and 7 of the second", {rppiNoWrap, rppiBiDiMode}, 0, 0x81},
      {"both halves", {rppiAlignment, rppiTabs}, 0x20, 0x40},
      {"the custom property is in neither half", {rppiCustom}, 0, 0},
  };
  for (const Case& c : cases) {
    const TRPParaInfoProperties1 a(c.Set);
    const TRPParaInfoProperties2 b(c.Set);
    EXPECT_EQ(a.Bits, c.Half1) << c.Name;
    EXPECT_EQ(b.Bits, c.Half2) << c.Name;
    // Joining restores the set except for rppiCustom, which neither half can carry, so it is taken
    // out of the expected value.
    EXPECT_EQ(JoinParaInfoProperties(a, b), c.Set - TRPParaInfoProperties{rppiCustom}) << c.Name;
  }
  TDocFixture f;
  TParaInfo* para = f.Style->ParaStyles()->GetItem(0);
  para->ModifiedProperties = {rppiLeftIndent, rppiKeepWithNext};
  // The halves are computed from ModifiedProperties: the left indent is bit 1 of the first,
  // keep-with-next bit 5 of the second.
  EXPECT_EQ(para->ModifiedProperties1().Bits, 0x2u);
  EXPECT_EQ(para->ModifiedProperties2().Bits, 0x20u);
}

TEST(StyleParts, AStylesHoverColourFallsBackToTheSheets) {
  TDocFixture f;
  TRPStyle& s = *f.Style;
  s.HoverColor = clRed;
  TFontInfo* font = s.TextStyles()->GetItem(0);
  // clNone in the style means it has no hover colour of its own, so the sheet's red is used until
  // the style gets blue.
  font->HoverColor = clNone;
  EXPECT_EQ(s.GetStyleHoverColor(0), clRed);
  font->HoverColor = clBlue;
  EXPECT_EQ(s.GetStyleHoverColor(0), clBlue);
  // A number outside the sheet takes the placeholder style, which raises nothing.
  s.HoverColor = clNone;
  EXPECT_EQ(s.GetStyleHoverColor(99), s.TextStyles()->GetItem(99)->HoverColor);
  font->HoverColor = clNone;
  // A hover background equal to the normal one changes nothing on screen, and with no hover colour
  // in style or sheet the style does not react.
  font->HoverBackColor = font->BackColor;
  EXPECT_FALSE(s.IsStyleHoverSensitive(0));
}

// Counts how often the document hands it the palette settings.
class TPaletteItem : public TRPTabItemInfo {
 public:
  using TRPTabItemInfo::TRPTabItemInfo;
  int Updates = 0;
  // Only counts; the inherited handling is not called.
  void UpdatePaletteInfo(int, bool) override { ++Updates; }
};

TEST(StyleParts, ItemsTakeThePaletteSettingsAgainAndARootWithoutControlHasNoPaletteOrProgress) {
  TDocFixture f;
  auto* a = Create<TPaletteItem>(f.Doc.get());
  auto* b = Create<TPaletteItem>(f.Doc.get());
  a->StyleNo = b->StyleNo = rpsnTab;
  f.Doc->AddItem("", a);
  f.Doc->AddItem("", b);
  EXPECT_EQ(a->Updates, 1);  // when added
  f.Doc->UpdateItemsPaletteInfo();
  EXPECT_EQ(a->Updates, 2);
  EXPECT_EQ(b->Updates, 2);
  // Without a control behind the root both palette queries answer null, so callers must be ready
  // for that.
  EXPECT_EQ(f.Doc->GetRPPalette(), nullptr);
  EXPECT_EQ(f.Doc->GetRPLogPalette(), nullptr);
  EXPECT_FALSE(f.Doc->HasProgressHandler());
  f.Doc->DoProgress(rploLoading, rpstgRunning, 50);  // nothing to fire, nothing raised
}

TEST(StyleParts, TheStyleSheetClassIsRegisteredForReadingForms) {
  // Comparing addresses shows that the name leads to this very class record and not to another
  // class of the same name.
  EXPECT_EQ(GetClass("TRPStyle"), &TRPStyle::ClassInfo);
}

}  // namespace
}  // namespace tk
