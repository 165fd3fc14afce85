// Text and paragraph styles and the style sheet: defaults, placeholders, equality and closeness.
#include <gtest/gtest.h>

#include "richtext/model/RPStyle.h"
#include "richtext/model/tests/StreamText.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Strings.h"

namespace tk {
namespace {

TEST(TextStyles, NewStyleDefaults) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  // Add gives a style with the class defaults; nothing is taken over from the styles the sheet
  // already holds.
  TFontInfo* s = sheet->TextStyles()->Add();
  EXPECT_EQ(s->FontName, "Arial");
  EXPECT_EQ(s->Size, 10);
  EXPECT_EQ(s->Color, clWindowText);
  EXPECT_EQ(s->BackColor, clNone);
  EXPECT_FALSE(s->Jump);
  EXPECT_EQ(s->JumpCursor, 101);
  EXPECT_EQ(s->Charset, 1);
  EXPECT_EQ(s->CharScale, 100);
  EXPECT_EQ(s->NextStyleNo, -1);
  EXPECT_EQ(s->StyleName, "Font Style");
}

TEST(StyleSheet, DefaultStyles) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  const char* text[] = {"Normal text", "Heading", "Subheading", "Keywords", "Jump 1", "Jump 2"};
  // Styles are addressed by number, so the test fixes the order of the names as well as their
  // count. The ASSERT keeps the loop from comparing styles that are not there.
  ASSERT_EQ(sheet->TextStyles()->Count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sheet->TextStyles()->GetItem(i)->StyleName, text[i]);
  EXPECT_TRUE(sheet->TextStyles()->GetItem(4)->Jump);
  EXPECT_EQ(sheet->TextStyles()->GetItem(1)->Color, clBlue);
  ASSERT_EQ(sheet->ParaStyles()->Count(), 2);
  EXPECT_EQ(sheet->ParaStyles()->GetItem(0)->StyleName, "Paragraph Style");
  EXPECT_EQ(sheet->ParaStyles()->GetItem(1)->StyleName, "Centered");
  EXPECT_EQ(sheet->ParaStyles()->GetItem(1)->Alignment, rpaCenter);
}

// A form definition names its style sheet by class: the class is known once the units have started.
TEST(StyleSheet, AFormDefinitionReadsItsStyleSheet) {
  auto owner = Own(Create<TComponent>(nullptr));
  // The outer object is read into the existing owner, while the inner one has to be created from
  // its class name. The new sheet then belongs to owner, which also frees it.
  test::ComponentFromText(
      "object Owner: TComponent\n  object RPStyle1: TRPStyle\n    SpacesInTab = 4\n  end\nend\n",
      owner.get());
  ASSERT_EQ(owner->ComponentCount(), 1);
  // The cast gives null if the reader created some other class, and the ASSERT below stops before
  // the pointer is used.
  auto* sheet = dynamic_cast<TRPStyle*>(owner->Components(0));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->Name(), "RPStyle1");
  EXPECT_EQ(sheet->SpacesInTab, 4);
}

TEST(Placeholders, OutOfRangeNeverRaises) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  // The size is changed before the first bad index is asked for, so that the 14 found in the
  // placeholder can only come from style 0.
  sheet->TextStyles()->GetItem(0)->Size = 14;
  TFontInfo* bad = sheet->TextStyles()->GetItem(-1);
  // An index below zero and one just past the end give the same placeholder object, so a change
  // made through one is seen through the other.
  EXPECT_EQ(bad, sheet->TextStyles()->GetItem(sheet->TextStyles()->Count()));
  EXPECT_EQ(bad->Color, clWhite);
  EXPECT_EQ(bad->BackColor, clRed);
  EXPECT_EQ(bad->Size, 14);  // a copy of style 0
  TParaInfo* badPara = sheet->ParaStyles()->GetItem(99);
  // The paragraph placeholder is marked by a red single border and small spacings, so that text
  // with a bad paragraph number stands out.
  EXPECT_EQ(badPara->Border.Color, clRed);
  EXPECT_EQ(badPara->Border.Style, rpbSingle);
  EXPECT_EQ(badPara->Border.Width, 2);
  EXPECT_EQ(badPara->SpaceBefore, 1);
  EXPECT_EQ(badPara->LeftIndent, 1);
  EXPECT_EQ(badPara->Border.BorderOffsets.Left, 1);
}

TEST(TextStyles, EqualityIgnoresHoverOfNonLinks) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TFontInfo* a = sheet->TextStyles()->Add();
  TFontInfo* b = sheet->TextStyles()->Add();
  b->HoverColor = clRed;
  // The hover colours differ, red against none, but neither style is a jump, so the difference
  // does not count.
  EXPECT_TRUE(a->IsSimpleEqual(b, false));
  // As jumps, the same two styles are unequal, since the hover colour now matters.
  a->Jump = b->Jump = true;
  EXPECT_FALSE(a->IsSimpleEqual(b, false));
  // The hover colour is put back first, so that the next comparison depends on the face name
  // alone.
  b->HoverColor = clNone;
  b->FontName = "ARIAL";  // face names compare without case
  EXPECT_TRUE(a->IsSimpleEqual(b, false));
  b->NextStyleNo = 3;
  EXPECT_FALSE(a->IsSimpleEqual(b, false));
  // The second argument leaves NextStyleNo out of the comparison, the one property in which the
  // two still differ.
  EXPECT_TRUE(a->IsSimpleEqual(b, true));
}

TEST(TextStyles, FindEqualStyleTriesBaseFirst) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TFontInfos& styles = *sheet->TextStyles();
  // The probe belongs to no collection; it only carries the values to look for.
  TFontInfo probe(nullptr);
  probe.Size = 10;
  probe.Color = clRed;
  // The mask names the properties that are compared. The probe's red colour is not among them, so
  // style 3 matches by its size of 10 and is returned as the base.
  EXPECT_EQ(styles.FindEqualStyle(3, &probe, {rpfiSize}), 3);
  probe.Size = 20;
  // Neither the base nor another style of the sheet has size 20 yet, and -1 reports that.
  EXPECT_EQ(styles.FindEqualStyle(3, &probe, {rpfiSize}), -1);
  styles.GetItem(5)->Size = 20;
  // Base 0 does not match, so the search goes on through the collection and finds style 5.
  EXPECT_EQ(styles.FindEqualStyle(0, &probe, {rpfiSize}), 5);
}

TEST(TextStyles, SimilarityOfEqualStylesIsTheMaximum) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TFontInfo* a = sheet->TextStyles()->GetItem(0);
  TFontInfo* b = sheet->TextStyles()->GetItem(1);
  // Comparing a style with itself gives full marks for each property; the terms below add up to
  // 615300.
  const Longint self = a->SimilarityValue(a);
  // 10000 + 1000 + 300 + 1000 (sizes, shift, scale, spacing) + 3000 + 80000 (colours) + 20000 (direction,
  // face) + 6 * 50000 + 50000 (styles) + 2 * 50000 (options) + 50000 (charset).
  EXPECT_EQ(self, 12300 + 83000 + 20000 + 350000 + 100000 + 50000);
  EXPECT_LT(a->SimilarityValue(b), self);
}

TEST(StyleCollections, AssignToStringListGivesTheNames) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TStringList names;
  // The old entry shows that Assign replaces the list: six names are expected afterwards, not
  // seven.
  names.Add("old");
  names.Assign(sheet->TextStyles());
  ASSERT_EQ(names.Count(), 6);
  EXPECT_EQ(names.Strings(0), "Normal text");
  EXPECT_EQ(names.Strings(5), "Jump 2");
  names.Assign(sheet->ParaStyles());
  ASSERT_EQ(names.Count(), 2);
  EXPECT_EQ(names.Strings(1), "Centered");
  TStringList other;
  // The conversion works in one direction only. Neither a style collection nor a single style can
  // be filled from a string list, and both raise instead of ignoring the call.
  EXPECT_ANY_THROW(sheet->TextStyles()->Assign(&other));
  EXPECT_ANY_THROW(sheet->TextStyles()->GetItem(0)->Assign(&other));
}

TEST(ParaStyles, Defaults) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TParaInfo* p = sheet->ParaStyles()->GetItem(0);
  EXPECT_EQ(p->LineSpacing, 100);
  EXPECT_EQ(p->Alignment, rpaLeft);
  EXPECT_EQ(p->Border.Style, rpbNone);
  EXPECT_EQ(p->Background.Color, clNone);
  EXPECT_EQ(p->Tabs.Count(), 0);
  EXPECT_EQ(p->NextParaNo, -1);
  EXPECT_EQ(p->DefStyleNo, -1);
  EXPECT_FALSE(p->ExtraLineSpacing());
  // What counts as extra spacing depends on the type: with the default type 100 is none, while
  // with rplsSpaceBetween 0 is none and 1 already counts.
  p->LineSpacingType = rplsSpaceBetween;
  p->LineSpacing = 0;
  EXPECT_FALSE(p->ExtraLineSpacing());
  p->LineSpacing = 1;
  EXPECT_TRUE(p->ExtraLineSpacing());
  EXPECT_EQ(sheet->ParaStyles()->FindEqualStyle(1, p, {}), 1);  // an empty mask ignores everything
}

TEST(Borders, TotalWidthAndScores) {
  TRPBorder a, b;
  a.Color = clRed;
  // A border without a style takes no room, whatever its colour.
  EXPECT_EQ(a.GetTotalWidth(), 0);
  EXPECT_EQ(a.SimilarityValue(b), 80000);  // no side shown in either
  a.Style = rpbTriple;
  a.Width = 2;
  EXPECT_EQ(a.GetTotalWidth(), 8);
}

TEST(Tabs, KeptSortedByPosition) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TRPTabInfos& tabs = sheet->ParaStyles()->GetItem(0)->Tabs;
  tabs.Add()->SetPosition(100);
  TRPTabInfo* second = tabs.Add();
  second->SetPosition(200);
  // Moving a tab that is already in the list sorts it again: 200 becomes 50, so this tab goes from
  // index 1 to index 0. Hold the pointer across such a change, as an index may then mean another
  // tab.
  second->SetPosition(50);
  EXPECT_EQ(tabs.GetItem(0), second);
  EXPECT_EQ(tabs.GetItem(1)->Position(), 100);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

TEST(ParaStyles, AssignSelectedProperties) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TParaInfo* src = sheet->ParaStyles()->GetItem(1);  // centered
  // The indent is set here but left out of the mask below, so the target must keep its 0.
  src->LeftIndent = 30;
  src->Options.Include(rppaoNoWrap);
  src->Border.Color = clRed;
  src->DefStyleNo = 4;
  TParaInfo* dst = sheet->ParaStyles()->Add();
  // The mask works at a finer grain than the fields: rppiNoWrap stands for one flag inside Options
  // and rppiBorder_Color for one field of Border. rppiDefStyleNo is listed, yet the target keeps
  // -1 and does not take the 4.
  dst->AssignSelectedProperties(src, {rppiAlignment, rppiNoWrap, rppiBorder_Color, rppiDefStyleNo});
  EXPECT_EQ(dst->Alignment, rpaCenter);
  EXPECT_TRUE(dst->Options.Contains(rppaoNoWrap));
  EXPECT_EQ(dst->Border.Color, clRed);
  EXPECT_EQ(dst->LeftIndent, 0);
  EXPECT_EQ(dst->DefStyleNo, -1);  // references are not copied
}

}  // namespace
}  // namespace tk
