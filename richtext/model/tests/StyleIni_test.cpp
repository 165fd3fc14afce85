// INI storage of styles: key names, defaults left out, round trips and the legacy and default readings.
#include <gtest/gtest.h>

#include "richtext/model/RPStyle.h"
#include "toolkit/classes/MemIniFile.h"
#include "toolkit/rtl/Owned.h"

namespace tk {
namespace {

// Saves styles to an in-memory INI section, checks single keys as text and loads the section into
// a newly added style, which must then compare equal to the first. Key names come from a pattern
// whose %s takes the property name, so "Style%s" turns Jump into StyleJump, and a load needs the
// pattern used for the save. Other tests write the keys by hand to see what a load makes of
// absent, legacy, unreadable or out-of-range values.
TEST(StyleIni, ParagraphKeysAndRoundTrip) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TParaInfo* p = sheet->ParaStyles()->GetItem(1);
  p->Border.Style = rpbDouble;
  p->Border.Width = 3;
  p->Border.BorderOffsets.Left = 4;
  p->Border.VisibleBorders.Top = false;
  p->Background.Color = clYellow;
  p->Options.Include(rppaoKeepWithNext);
  TRPTabInfo* t1 = p->Tabs.Add();
  t1->SetPosition(120);
  t1->Align = rptaRight;
  t1->Leader = ".";
  // Added second but placed further left, this stop must become number 0: the tabs are kept in
  // order of position, not of insertion.
  p->Tabs.Add()->SetPosition(40);
  TMemIniFile ini("");
  p->SaveToINI(&ini, "S", "%s");
  // Yellow is stored as a decimal number with red in the lowest byte: 255 + 255 * 256 = 65535.
  const struct {
    const char* Key;
    const char* Value;
  } keys[] = {{"BorderWidth", "3"},         {"BorderOffsetsLeft", "4"}, {"BorderVisibleTop", "No"},
              {"BackgroundColor", "65535"}, {"TabTabCount", "2"},       {"TabTabPos0", "40"},
              {"TabTabPos1", "120"},        {"TabTabLeader1", "."},     {"Alignment", "2"},
              {"KeepWithNext", "Yes"},      {"StyleName", "Centered"}};
  for (const auto& k : keys) EXPECT_EQ(ini.ReadString("S", k.Key, "<none>"), k.Value) << k.Key;
  EXPECT_FALSE(ini.ValueExists("S", "SpaceBefore"));  // defaults are not written
  EXPECT_FALSE(ini.ValueExists("S", "TabTabLeader0"));
  TParaInfo* q = sheet->ParaStyles()->Add();
  q->LoadFromINI(&ini, "S", "%s");
  EXPECT_TRUE(q->IsSimpleEqual(p, false));
  EXPECT_EQ(q->Tabs.GetItem(1)->Leader, ".");
}

TEST(StyleIni, TextStyleJumpDefaultsAndLegacyKeys) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TMemIniFile ini("");
  ini.WriteString("A", "Size", "12");
  ini.WriteString("A", "Bold", "yes");  // any case
  ini.WriteString("A", "SingleSymbols", "Yes");
  ini.WriteString("A", "Color", "not a number");
  TFontInfo* s = sheet->TextStyles()->Add();
  s->LoadFromINI(&ini, "A", "%s", true, 55);
  EXPECT_TRUE(s->Jump);  // no "Jump" key: the caller's defaults
  EXPECT_EQ(s->JumpCursor, 55);
  EXPECT_EQ(s->Size, 12);
  EXPECT_TRUE(s->Style.Contains(fsBold));
  // A colour that can't be parsed leaves the default in place.
  EXPECT_EQ(s->Color, clWindowText);
  EXPECT_TRUE(s->Protection.Contains(rpprStyleProtect));
  EXPECT_TRUE(s->Protection.Contains(rpprDoNotAutoSwitch));
  // An explicit key outranks the caller's default. With the jump off, the caller's cursor 55 is
  // not used either, and the cursor goes back to 101.
  ini.WriteString("A", "Jump", "no");
  s->LoadFromINI(&ini, "A", "%s", true, 55);
  EXPECT_FALSE(s->Jump);
  EXPECT_EQ(s->JumpCursor, 101);
  TFontInfo* link = sheet->TextStyles()->GetItem(4);
  link->Unicode = true;
  link->SaveToINI(&ini, "B", "Style%s");
  EXPECT_EQ(ini.ReadString("B", "StyleJump", ""), "Yes");
  EXPECT_EQ(ini.ReadString("B", "StyleUnicode", ""), "Yes");
  TFontInfo* back = sheet->TextStyles()->Add();
  back->LoadFromINI(&ini, "B", "Style%s", false, 0);
  EXPECT_TRUE(back->IsSimpleEqual(link, false));
}

TEST(StyleIni, ValuesLayoutComputesWithAreClamped) {
  TMemIniFile ini("");
  const struct {
    const char* Key;
    const char* Value;
  } damaged[] = {{"Size", "2147483647"},        {"CharScale", "-7"},          {"CharSpacing", "99999"},
                 {"VShift", "-2147483648"},     {"LeftIndent", "2000000000"}, {"SpaceAfter", "-2000000000"},
                 {"LineSpacing", "2147483647"}, {"BorderWidth", "-3"},        {"TabTabCount", "1"},
                 {"TabTabPos0", "-50"}};
  // One section serves both loads below: the text style and the paragraph style each pick out
  // their own keys.
  for (const auto& d : damaged) ini.WriteString("S", d.Key, d.Value);
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TFontInfo* text = sheet->TextStyles()->GetItem(0);
  text->LoadFromINI(&ini, "S", "%s", false, crJump);
  // Out-of-range numbers move to the nearest limit and are not replaced by the default, so -7 for
  // CharScale gives 1.
  EXPECT_EQ(text->Size, 1638);
  EXPECT_EQ(text->CharScale, 1);
  EXPECT_EQ(text->CharSpacing, 1000);
  EXPECT_EQ(text->VShift, -1000);
  TParaInfo* para = sheet->ParaStyles()->GetItem(0);
  para->LoadFromINI(&ini, "S", "%s");
  EXPECT_EQ(para->LeftIndent, 1000000);
  EXPECT_EQ(para->SpaceAfter, -1000000);
  EXPECT_EQ(para->LineSpacing, 1000000);
  EXPECT_EQ(para->Border.Width, 0);
  // The stop itself survives; only its negative position is raised to 0.
  EXPECT_EQ(para->Tabs.GetItem(0)->Position(), 0);
}

}  // namespace
}  // namespace tk
