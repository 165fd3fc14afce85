// The skin text: inherited values, skin-wide values, image values and the manager's extra sections, as
// tables of small skins.
#include "skins/core/SkinText.h"

#include <gtest/gtest.h>

#include "skins/core/SkinLoadError.h"
#include "skins/core/SkinLoading.h"
#include "skins/core/tests/CollidingNames.h"
#include "tests/support/Table.h"
#include "toolkit/platform/SystemColors.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

namespace {

// As a signed 32-bit number this is -2147483633, the decimal form in which the skin texts below
// write the same system colour.
constexpr Longint clBtnFaceValue = static_cast<Longint>(0x8000000F);

// Gives the first section of that name and throws when there is none, so a lookup that fails ends
// the test instead of comparing a made-up section. The reference points into t.Sections, so the
// text must outlive it.
const TsGeneralData& SectionOf(const TSkinText& t, std::string_view name) {
  for (const TsGeneralData& d : t.Sections)
    if (d.SectionName == name) return d;
  throw Exception("no section");
}

// Gives nullptr for a missing item, as several tests check that a value made no image. Names
// compare exactly, so a key written "legacy" in a skin is asked for as "LEGACY", the form in which
// it is kept.
const TSkinImageValue* ItemOf(const TSkinText& t, std::string_view section, std::string_view item) {
  for (const TSkinImageValue& i : t.Items)
    if (i.SectionName == section && i.ItemName == item) return &i;
  return nullptr;
}

// The first text is the skin's own. The second holds the manager's extra sections and stays empty
// unless a test is about them.
TSkinText Read(std::string_view options, std::string_view common = "") {
  return ReadSkinText(options, common, 4);
}

}  // namespace

// CHILD names BASE as its parent and leaves out or disables some values, ONESTATE has a single
// state, and HOT has no parent to fall back on. TRANSPARENCY=-1 counts as not given, so CHILD
// climbs to BASE and gets 40.
TEST(SkinText, SectionValuesInheritThroughTheParentChain) {
  const TSkinText t = Read(
      "[BASE]\nTRANSPARENCY=40\nFONTCOLOR=-2147483633\nGRADIENTDATA=1;2\nGRADIENTPERCENT=30\n"
      "TCLEFT=-2147483633\nHOTCOLOR=255\nSHOWFOCUS=TRUE\n"
      "[CHILD]\nPARENTCLASS=BASE\nTRANSPARENCY=-1\nTCLEFT=-2147483633\nCOLOR=-2147483633\nGCOL=-2147483633\n"
      "[ONESTATE]\nSTATES=1\nCOLOR=16\nHOTCOLOR=255\nGRADIENTDATA=x\nGRADIENTPERCENT=50\n"
      "[HOT]\nSTATES=2\nHOTCOLOR=0x1F\nHOTGRADIENTDATA=7\nHOTGRADIENTPERCENT=20\nSHOWFOCUS=?"
      "\nRESERVEDBOOLEAN=1\n");
  // The system colour is resolved here by the platform, since its RGB value depends on the
  // machine. A fixed number would pass on some desktops only.
  const TColor btnFace = platform::ColorToRGB(clBtnFaceValue);
  const TsGeneralData& base = SectionOf(t, "BASE");
  const TsGeneralData& child = SectionOf(t, "CHILD");
  const TsGeneralData& one = SectionOf(t, "ONESTATE");
  const TsGeneralData& hot = SectionOf(t, "HOT");
  // Colours, counts and booleans all convert to Longint, so one table can hold every kind of
  // value, with a boolean as 0 or 1.
  struct Case {
    const char* Name;
    Longint Got, Expected;
  };
  // FONTCOLOR and TCLEFT hold the same system colour and differ only in where CHILD finds it.
  // FONTCOLOR is missing there and arrives from BASE as RGB, while CHILD's own TCLEFT keeps the
  // system number. COLOR and GCOL are resolved even when the section itself gives them. With
  // STATES=1 the hot colour is the normal 16 and not the written 255.
  const Case cases[] = {
      {"-1 inherits", child.Transparency, 40},
      {"a system colour arrives resolved from a parent", child.FontColor[0], static_cast<Longint>(btnFace)},
      {"a system colour in the section itself stays", child.FontColor[1], clBtnFaceValue},
      {"... in its parent too", base.FontColor[1], clBtnFaceValue},
      {"COLOR is always resolved", child.Color, static_cast<Longint>(btnFace)},
      {"GCOL is always resolved", child.GlowColor, static_cast<Longint>(btnFace)},
      {"a missing colour takes its default", base.Color, 0xFFFFFF},
      {"a missing contour colour is none", base.FontColor[2], -1},
      {"an inherited boolean", child.ShowFocus, 1},
      {"\"?\" inherits nothing without a parent", hot.ShowFocus, 0},
      {"\"1\" is true", hot.ReservedBoolean, 1},
      {"an inherited gradient keeps its percent", child.GradientPercent, 30},
      {"STATES=1 copies the normal colour", one.Props[1].Color, 16},
      {"STATES=1 ignores HOTCOLOR", one.Props[1].Color == one.Props[0].Color, 1},
      {"a one-character GRADIENTDATA zeroes the percent", one.Props[0].GradientPercent, 0},
      {"... in the hot state too", hot.Props[1].GradientPercent, 0},
      {"a hexadecimal hot colour", hot.Props[1].Color, 0x1F},
      {"STATES defaults to 3", base.States, 3},
      {"FADINGITERATIONS defaults to 5", base.FadingIterations, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Got, c.Expected) << c.Name;
  EXPECT_EQ(child.ParentClass, "BASE");
  EXPECT_EQ(*base.GradientData, "1;2");
  // HOT has neither GRADIENTDATA nor a parent, and its text is then one blank, not an empty
  // string. That is one character, the length at which the table above expects a percent of 0.
  EXPECT_EQ(*SectionOf(t, "HOT").GradientData, " ");
}

// A climb that finds no value must end in the default, 0 for TRANSPARENCY, instead of going round
// for ever. A loop does no harm when a value comes first: S0 finds the 3 of S1 before S1 leads
// back to S0.
TEST(SkinText, ParentChainsThatLoopOrRunTooDeepStop) {
  struct Case {
    const char* Name;
    std::string Text;
    Longint Transparency;  // of section S0
  };
  std::string longChain, within;
  // The links run from S0 to the section before the last and the last one holds the value, so the
  // text has exactly MaxSections sections and is still accepted.
  const int longest = TSkinIni::MaxSections - 1;
  for (int i = 0; i < longest; ++i)
    longChain += "[S" + std::to_string(i) + "]\nPARENTCLASS=S" + std::to_string(i + 1) + "\n";
  longChain += "[S" + std::to_string(longest) + "]\nTRANSPARENCY=7\n";
  // S0 to S63 each point to the next and S64 holds the 7, so S0 finds its value on the 64th step,
  // the furthest one that is still taken.
  for (int i = 0; i < 64; ++i)
    within += "[S" + std::to_string(i) + "]\nPARENTCLASS=S" + std::to_string(i + 1) + "\n";
  within += "[S64]\nTRANSPARENCY=7\n";
  const Case cases[] = {
      {"its own name", "[S0]\nPARENTCLASS=S0\n", 0},
      {"a 2-step cycle", "[S0]\nPARENTCLASS=S1\n[S1]\nPARENTCLASS=S0\n", 0},
      {"a 3-step cycle", "[S0]\nPARENTCLASS=S1\n[S1]\nPARENTCLASS=S2\n[S2]\nPARENTCLASS=S0\n", 0},
      {"a cycle that ends in a value", "[S0]\nPARENTCLASS=S1\n[S1]\nPARENTCLASS=S0\nTRANSPARENCY=3\n", 3},
      {"a missing parent", "[S0]\nPARENTCLASS=NONE\n", 0},
      {"64 parents up", within, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TSkinText t = Read(c.Text);
    // Sections keep the order of the text and each text starts with S0, so the front one is the
    // section under test.
    EXPECT_EQ(t.Sections.front().Transparency, c.Transparency);
  }
  // One read climbs no further than the limit, on the heap, however long the chain (the generated hostile
  // skins read a chain as long whole).
  const TSkinIni ini(longChain);
  // From S0 the value lies further up than 64 parents, so the caller's default comes back. -5
  // occurs nowhere in the text, so it can't be mistaken for a value that was read.
  EXPECT_EQ(TSkinInheritedValues(ini).ReadInteger(0, "TRANSPARENCY", -5), -5);
  // Starting 64 sections below the last one, the same chain gives its 7, which shows that the
  // limit counts steps from the section asked and not the length of the whole chain.
  EXPECT_EQ(TSkinInheritedValues(ini).ReadInteger(longest - 64, "TRANSPARENCY", -5), 7);
}

// Each row sets a few keys of GLOBALINFO and checks all five values, so a key that disturbs
// another one shows up too.
TEST(SkinText, SkinWideValues) {
  struct Case {
    const char* Name;
    const char* Globals;
    double Version;
    int TitleHeight, MaxHeight, BorderWidth, Shadow1Blur;
  };
  // MAXHEIGHT falls back to the title height after that has its own default: TITLEHEIGHT=22 alone
  // gives 22 and 22, while MAXHEIGHT=40 alone gives 30 and 40. Both number prefixes are read as
  // hexadecimal, 0x10 as 16 and $A as 10. 1e999 is beyond a double's range and counts as 0.
  const Case cases[] = {
      {"defaults", "", 0, 30, 30, 4, -1},
      {"TITLEHEIGHT=0 gives 30", "TITLEHEIGHT=0\n", 0, 30, 30, 4, -1},
      {"MAXHEIGHT missing gives the title height", "TITLEHEIGHT=22\n", 0, 22, 22, 4, -1},
      {"BORDERWIDTH=abc gives 4", "BORDERWIDTH=abc\nMAXHEIGHT=40\n", 0, 30, 40, 4, -1},
      {"hexadecimal numbers", "BORDERWIDTH=0x10\nSHADOW1BLUR=$A\n", 0, 30, 30, 16, 10},
      {"VERSION with a point", "VERSION=7.45\n", 7.45, 30, 30, 4, -1},
      {"VERSION with a comma is no number", "VERSION=7,45\n", 0, 30, 30, 4, -1},
      {"an infinite VERSION counts as 0", "VERSION=1e999\n", 0, 30, 30, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TSkinText t = Read(std::string("[GLOBALINFO]\n") + c.Globals);
    EXPECT_DOUBLE_EQ(t.Values.Version, c.Version);
    EXPECT_EQ(t.Values.TitleHeight, c.TitleHeight);
    EXPECT_EQ(t.Values.MaxHeight, c.MaxHeight);
    EXPECT_EQ(t.Values.BorderWidth, c.BorderWidth);
    EXPECT_EQ(t.Values.Shadow1Blur, c.Shadow1Blur);
  }
  // Unlike BORDERWIDTH=abc, which quietly takes its default, a bad number in this key ends the
  // load.
  EXPECT_THROW(Read("[GLOBALINFO]\nSHADOW1OFFSET=abc\n"), EConvertError);
}

// The first character of a value picks its form: @, ^ and ~ take fixed fields with a rectangle, !
// names an image file, and # is followed by fields in brackets. A value without such a mark counts
// as an image only by its file ending, so TEXT=plain makes no item and back.jpg goes to Pictures.
TEST(SkinText, ImageValues) {
  const TSkinText t = Read(
      "[GLOBALINFO]\nVERSION=8\nMASTERBITMAP=Master.bmp\nBOXCHECKED=@0010,0020,0050,0036,3,1\n"
      "[BUTTON]\nBORDERSMASK=^0000,0000,0090,0060,0000,0000,0000,0000,3,1,1,0\n"
      "SLIDER=^0000,0000,0090,0060,0000,0000,0000,0000,3,1,1,5\n"
      "KEPT=^0000,0000,0090,0060,0002,0003,0004,0005,3,1,1,5\n"
      "PATTERN=~0001,0002,0033,0034,02,1\nHOTPATTERN=~0001,0002,0033,0034,03\n"
      "LOWER=!glyph.png!3!1!0\nTHREE=!GLYPH.PNG!3!1\nNEGATIVE=!A.BMP!1!0!-3\nBIG=!A.BMP!1!0!9!1!2!3!4!6\n"
      "OLD=#(1,2,91,62) (3,1)\nOLDBW=#(0,0,90,60)(0,0,7,2)\nlegacy=frame.bmp\nTEXT=plain\n"
      "BACK=back.jpg\n");
  ASSERT_EQ(t.MasterBitmap, "Master.bmp");
  // The master bitmap's name ends like a file image, but it is held in its own field and must not
  // appear among the items as well.
  EXPECT_EQ(ItemOf(t, "GLOBALINFO", "MASTERBITMAP"), nullptr);
  EXPECT_EQ(ItemOf(t, "BUTTON", "LOWER"), nullptr) << "\".png\" in lower case";
  EXPECT_EQ(ItemOf(t, "BUTTON", "TEXT"), nullptr);
  ASSERT_EQ(t.Pictures.size(), 1u);
  EXPECT_EQ(t.Pictures[0].FileName, "back.jpg");

  struct Case {
    const char* Section;
    const char* Item;
    TRect Rect;
    int StateCount, MaskKind, ImageKind, DrawMode, Left, Top, Right, Bottom;
  };
  // BORDERSMASK gives no margins and a last field of 0, so they are computed: 90 / 3 states / 3 =
  // 10 across and 60 / (MaskKind 1 + 1) / 3 = 10 down. SLIDER's last field 5 becomes all four
  // margins, but KEPT has margins of its own and its 5 changes nothing. The kinds -3 of NEGATIVE
  // and 9 of BIG arrive as 0 and 4.
  const Case cases[] = {
      {"GLOBALINFO", "BOXCHECKED", {10, 20, 50, 36}, 3, 1, 2, 0, 0, 0, 0, 0},
      {"BUTTON", "BORDERSMASK", {0, 0, 90, 60}, 3, 1, 0, 1, 10, 10, 10, 10},
      {"BUTTON", "SLIDER", {0, 0, 90, 60}, 3, 1, 0, 1, 5, 5, 5, 5},
      {"BUTTON", "KEPT", {0, 0, 90, 60}, 3, 1, 0, 1, 2, 3, 4, 5},
      {"BUTTON", "PATTERN", {1, 2, 33, 34}, 1, 1, 1, 2, 0, 0, 0, 0},
      {"BUTTON", "HOTPATTERN", {1, 2, 33, 34}, 1, 0, 1, 3, 0, 0, 0, 0},
      {"BUTTON", "NEGATIVE", {}, 1, 0, 0, 1, 0, 0, 0, 0},
      {"BUTTON", "BIG", {}, 1, 0, 4, 6, 1, 2, 3, 4},
      {"BUTTON", "OLD", {1, 2, 91, 62}, 3, 1, 0, 1, 10, 10, 10, 10},
      {"BUTTON", "OLDBW", {0, 0, 90, 60}, 1, 0, 0, 2, 7, 7, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item);
    const TSkinImageValue* i = ItemOf(t, c.Section, c.Item);
    // The checks below read through the pointer, so a missing item has to stop the test here and
    // not merely be reported.
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->SrcRect, c.Rect);
    EXPECT_EQ(i->StateCount, c.StateCount);
    EXPECT_EQ(i->MaskKind, c.MaskKind);
    EXPECT_EQ(i->ImageKind, c.ImageKind);
    EXPECT_EQ(i->DrawMode, c.DrawMode);
    // The four margins are compared as one array, so a failure prints them together. The casts are
    // needed because the table holds int, which a braced list doesn't narrow to int16_t by itself.
    EXPECT_EQ((std::array{i->BorderLeft, i->BorderTop, i->BorderRight, i->BorderBottom}),
              (std::array<std::int16_t, 4>{
                  static_cast<std::int16_t>(c.Left), static_cast<std::int16_t>(c.Top),
                  static_cast<std::int16_t>(c.Right), static_cast<std::int16_t>(c.Bottom)}));
  }
  // The file forms take their thirds from the image.
  TSkinImageValue three = *ItemOf(t, "BUTTON", "THREE");
  // THREE stops after its mask field, and the draw mode left out is then 1.
  EXPECT_EQ(three.DrawMode, 1);
  // The text gives no size, so the margins can be computed only now: 90 / 3 / 3 = 10 and 60 / 2 /
  // 3 = 10. The call changes a copy and leaves the item in t as it was read.
  SetImageSize(three, 90, 60);
  EXPECT_EQ(three.BorderLeft, 10);
  EXPECT_EQ(three.BorderBottom, 10);
  TSkinImageValue legacy = *ItemOf(t, "BUTTON", "LEGACY");
  EXPECT_EQ(legacy.FileName, "FRAME.BMP");
  // A bare file name has no rectangle either, so the whole image becomes the source. The margins
  // of 5 agree with 45 / 3 / 3 and 30 / 2 / 3, as for three states with a mask.
  SetImageSize(legacy, 45, 30);
  EXPECT_EQ(legacy.SrcRect, (TRect{0, 0, 45, 30}));
  EXPECT_EQ(legacy.BorderLeft, 5);
  EXPECT_EQ(legacy.BorderTop, 5);
}

// The number of states and MaskKind + 1 both divide an image size, so 0 states or a mask kind of
// -1 has to end in a load error before the division. Fields that are no numbers, or are missing,
// end in EConvertError instead.
TEST(SkinText, ZeroDivisorsAndMalformedFieldsEndTheLoad) {
  EXPECT_THROW(Read("[B]\nM=^0000,0000,0090,0060,0000,0000,0000,0000,0,1,1,0\n"), ESkinLoadError);
  EXPECT_THROW(Read("[B]\nM=@00x0,0000,0090,0060,1,1\n"), EConvertError);
  EXPECT_THROW(Read("[B]\nM=~0000\n"), EConvertError);
  EXPECT_THROW(Read("[B]\nM=#(0,0,9,9)(1,1,x)\n"), EConvertError);
  // For the file form the reading itself succeeds, as the size is still unknown, and the zero is
  // met only in SetImageSize. The at(0) makes sure that the item was really read.
  TSkinImageValue noStates = Read("[B]\nM=!A.PNG!0!1!0\n").Items.at(0);
  EXPECT_THROW(SetImageSize(noStates, 90, 60), ESkinLoadError);
  TSkinImageValue noHeight = Read("[B]\nM=!A.PNG!1!-1!0\n").Items.at(0);
  EXPECT_THROW(SetImageSize(noHeight, 90, 60), ESkinLoadError);
}

TEST(SkinText, OldSkinsSetTheStretchBitByAOnePixelCentre) {
  // Each state is 9 / 3 = 3 pixels wide and 6 / 2 = 3 high, and margins of 1 on both sides leave a
  // centre of one pixel. The written draw mode is 0, so the 1 expected for version 7.3 comes from
  // that rule alone, and 7.4 no longer applies it.
  const char* mask = "[B]\nM=^0000,0000,0009,0006,0001,0001,0001,0001,3,1,0,0\n";
  EXPECT_EQ(Read(std::string("[GLOBALINFO]\nVERSION=7.3\n") + mask).Items.at(0).DrawMode, 1);
  EXPECT_EQ(Read(std::string("[GLOBALINFO]\nVERSION=7.4\n") + mask).Items.at(0).DrawMode, 0);
}

TEST(SkinText, CommonSectionsAddWhatTheSkinLacks) {
  // MYBUTTON exists only in the extra sections and has its parent in the skin. Its keys are
  // written in lower case and with blanks round the equals sign, which must be gone before the
  // text is read.
  const TSkinText t =
      Read("[GLOBALINFO]\nMASTERBITMAP=m.bmp\n[BUTTON]\nCOLOR=100\nTRANSPARENCY=20\nGLOW=9\n",
           StripCommonSectionBlanks("; a comment line keeps its blanks\nignored=1\n"
                                    "[BUTTON]\nCOLOR=5\n"
                                    "[MYBUTTON]\nparentclass = button\ncolor=-1\nFONTCOLOR=77\n"
                                    "IMG = #(0,0,30,30)(3,1)\nOLD=Other.BMP\nBACK=big.jpg\n"
                                    "[PLAIN]\n"));
  EXPECT_EQ(SectionOf(t, "BUTTON").Color, 100) << "an existing section is left as the skin has it";
  const TsGeneralData& mine = SectionOf(t, "MYBUTTON");
  // color=-1 falls back to BUTTON, and the 100 shows that this is the skin's BUTTON and not the
  // extra one with 5.
  EXPECT_EQ(mine.Color, 100);
  EXPECT_EQ(mine.Transparency, 20);
  EXPECT_EQ(mine.FontColor[0], 77);
  EXPECT_EQ(mine.Glow, 0) << "GLOW takes no fallback";
  EXPECT_EQ(mine.ParentClass, "BUTTON");
  const TsGeneralData& plain = SectionOf(t, "PLAIN");
  EXPECT_EQ(plain.Color, 0xFFFFFF);
  EXPECT_EQ(plain.States, 3);
  ASSERT_NE(ItemOf(t, "MYBUTTON", "IMG"), nullptr);
  EXPECT_EQ(ItemOf(t, "MYBUTTON", "IMG")->BorderLeft, 3);
  ASSERT_NE(ItemOf(t, "MYBUTTON", "OLD"), nullptr);
  EXPECT_EQ(ItemOf(t, "MYBUTTON", "OLD")->FileName, "OTHER.BMP");
  ASSERT_EQ(t.Pictures.size(), 1u);
  EXPECT_TRUE(t.Pictures[0].FromCommonSections);
  // GLOBALINFO and BUTTON come from the skin, MYBUTTON and PLAIN are added, and the second BUTTON
  // adds no section.
  EXPECT_EQ(t.Sections.size(), 4u);
}

TEST(SkinText, RepeatedSectionsAnswerFromTheFirst) {
  const TSkinText t = Read("[A]\nCOLOR=1\nM=@0000,0000,0010,0010,1,0\n[A]\nCOLOR=2\n");
  ASSERT_EQ(t.Sections.size(), 2u);
  // The second [A] keeps its place in the list, so section indexes still follow the text, but its
  // values are looked up by name and come from the first: 1 and not 2.
  EXPECT_EQ(t.Sections[1].Color, 1);
  EXPECT_EQ(t.Items.size(), 1u);
}

// A few KB of text must not make gigabytes: a long gradient text taken by many sections (their parent's, or
// the first of a repeated name) is held and parsed once for all of them.
TEST(SkinText, ATextTakenByManySectionsIsHeldOnce) {
  // Each section takes two texts of half a MiB, so the 50 sections after the first take 50 MiB,
  // which stays inside the 64 MiB budget tested below.
  const std::string gradient(1 << 19, '1');
  std::string text = "[A]\nGRADIENTDATA=" + gradient + "\nHOTGRADIENTDATA=" + gradient + "\n";
  for (int i = 0; i < 25; ++i) text += "[A]\n[CHILD" + std::to_string(i) + "]\nPARENTCLASS=A\n";
  const TSkinText t = Read(text);
  ASSERT_EQ(t.Sections.size(), 51u);
  const TsGeneralData& first = t.Sections.front();
  EXPECT_EQ(*first.GradientData, gradient);
  for (const TsGeneralData& d : t.Sections) {
    SCOPED_TRACE(d.SectionName);
    // The identity is compared and not the characters, since two separate copies of the same text
    // would compare equal as well.
    EXPECT_EQ(d.GradientData.Identity(), first.GradientData.Identity());
    EXPECT_EQ(d.HotGradientData.Identity(), first.HotGradientData.Identity());
    EXPECT_EQ(d.Props[0].GradientData.Identity(), first.GradientData.Identity());
    EXPECT_EQ(d.Props[1].GradientData.Identity(), first.HotGradientData.Identity());
  }
}

// Past its budgets a text ends the load: more sections than any skin needs (a repeated name counts each
// time), more keys or image items, or more text taken from other sections than any painter should walk.
TEST(SkinText, SectionsKeysItemsAndTakenTextHaveBudgets) {
  const auto repeated = [](const std::string& first, int times) {
    std::string text = first;
    for (int i = 0; i < times; ++i) text += "[a]\n";
    return text;
  };
  // The keys are numbered to be distinct, because a repeated key would make no further item.
  const auto keys = [](int count, const char* value) {
    std::string text = "[a]\n";
    for (int i = 0; i < count; ++i) text += "K" + std::to_string(i) + "=" + value + "\n";
    return text;
  };
  const std::string oneMiB = "[a]\nGRADIENTDATA=" + std::string(1 << 20, '1') + "\n";
  struct Row {
    const char* name;
    std::string text;
    bool fails;
  };
  // Most limits have a row that just fits and one that goes a single step past it, so an
  // off-by-one in either direction fails. The text a section gives itself is not counted as taken:
  // one section with 1 MiB and 64 repeats take exactly 64 MiB and load.
  const Row rows[] = {
      {"a thousand repeats", repeated("", 1000), false},
      {"one more", repeated("", TSkinIni::MaxSections + 1), true},
      {"as many keys as kept", keys(TSkinIni::MaxEntries, "1"), false},
      {"one key more", keys(TSkinIni::MaxEntries + 1, "1"), true},
      {"as many image items as loaded", keys(int(MaxSkinItems), "@0000,0000,0001,0001,1,0"), false},
      {"one item more", keys(int(MaxSkinItems) + 1, "@0000,0000,0001,0001,1,0"), true},
      {"64 MiB taken", repeated(oneMiB, 64), false},
      {"more than 64 MiB taken", repeated(oneMiB, 65), true},
      {"a section name as long as kept", "[" + std::string(TSkinIni::MaxNameLength, 'N') + "]\nK=1\n", false},
      {"a section name longer", "[" + std::string(TSkinIni::MaxNameLength + 1, 'N') + "]\nK=1\n", true},
      {"a key as long as kept", "[a]\n" + std::string(TSkinIni::MaxNameLength, 'K') + "=1\n", false},
      {"a key longer", "[a]\n" + std::string(TSkinIni::MaxNameLength + 1, 'K') + "=1\n", true},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    if (r.fails)
      EXPECT_THROW(Read(r.text), ESkinLoadError);
    else
      EXPECT_NO_THROW(Read(r.text));
  });
}

TEST(SkinText, AByteOrderMarkIsNoPartOfTheFirstSection) {
  // With the mark left in front, the first line would not start with a bracket, and GLOBALINFO
  // would be lost together with its VERSION. The lines end in CR LF, which must not become part of
  // a name or number.
  const TSkinText t = Read("\xEF\xBB\xBF[GLOBALINFO]\r\nVERSION=8.5\r\n[BUTTON]\r\nCOLOR=1\r\n");
  ASSERT_EQ(t.Sections.size(), 2u);
  EXPECT_EQ(t.Sections.front().SectionName, "GLOBALINFO");
  EXPECT_EQ(t.Values.Version, 8.5);
}

TEST(SkinText, ManySectionsLoad) {
  std::string text;
  // S0 is the parent of every section, itself included, so the largest accepted number of sections
  // also meets a loop.
  for (int i = 0; i < TSkinIni::MaxSections; ++i) text += "[S" + std::to_string(i) + "]\nPARENTCLASS=S0\n";
  EXPECT_EQ(Read(text).Sections.size(), size_t(TSkinIni::MaxSections));
}

// A key that comes again in its section is read once, as reads answer from its first line (16 MiB of one
// line made millions of entries, and of an image value a million items); its lines count in the budget.
TEST(SkinText, ARepeatedKeyIsReadOnce) {
  struct Row {
    const char* name;
    const char* line;
    size_t items;
  };
  const Row rows[] = {{"a number", "K=1\n", 0}, {"an image value", "K=@0000,0000,0001,0001,1,0\n", 1}};
  testsupport::ForEachRow(rows, [](const Row& r) {
    std::string text = "[GLOBALINFO]\n[a]\nK=2\n";
    // With K=2 this makes MaxEntries - 1 lines, one below the budget, so the two lines added at
    // the end go one past it.
    for (int i = 2; i < TSkinIni::MaxEntries; ++i) text += r.line;
    const TSkinIni ini(text);
    ASSERT_EQ(ini.Entries(ini.IndexOfSection("a")).size(), 1u);
    EXPECT_EQ(*ini.Find("a", "K"), "2");
    EXPECT_EQ(Read(text).Items.size(), 0u) << "the first line's value is no image";
    // Cutting the text behind the 4 characters of "K=2" and its line end makes the row's own line
    // the first one, and the image value then gives one item however often it is repeated.
    EXPECT_EQ(Read("[a]\n" + text.substr(text.find("K=2\n") + 4)).Items.size(), r.items);
    EXPECT_THROW(Read(text + r.line + r.line), ESkinLoadError);
  });
}

// Names that all share one value of the standard library's hash, made by the test without any seed: every
// map over a skin's names takes the process's keyed hash, so a load compares about as many names as it
// has (the standard hash compared each with all the others before it: 8,193 section names took 10 s).
TEST(SkinText, NamesThatShareOneStandardHashCostLinearWork) {
  const std::vector<std::string> sections = colliding_names::Names("S", 4000);
  const std::vector<std::string> keys = colliding_names::Names("K", 16384);
  const std::hash<std::string_view> standard;
  // The test means something only while the names really collide, so this is checked first.
  for (const std::vector<std::string>* names : {&sections, &keys})
    for (const std::string& name : *names) ASSERT_EQ(standard(name), standard(names->front()));
  std::string text = "[GLOBALINFO]\n[KEYS]\n";
  for (const std::string& key : keys) text += key + "=@0000,0000,0001,0001,1,0\n";
  for (const std::string& section : sections) text += "[" + section + "]\nPARENTCLASS=" + sections[0] + "\n";
  std::string common;
  // The added X gives names that the skin lacks, so each of these sections is added and not
  // skipped.
  for (const std::string& section : sections) common += "[" + section + "X]\nCOLOR=1\n";

  // The counter runs on through the whole process, so only its difference over the load is used.
  const Int64 before = SkinNameComparisons;
  const TSkinText t = Read(text, common);
  // The model is filled in the order of a load: sections, masks, then both index updates, so the
  // maps it builds are counted along with those of the reading.
  TsSkinModel model;
  model.SetGeneralData(t.Sections);
  const TSkinDecodedImage master{nullptr, {}, 1, 1};
  LoadMasks(model, nullptr, t, master, [](const TSkinImageValue&) { return TSkinDecodedImage{}; });
  model.UpdateSectionIndexes();
  model.UpdateCommonIndexes();
  // Taken before the lookups below, so that their comparisons don't count.
  const Int64 compared = SkinNameComparisons - before;

  ASSERT_EQ(model.GeneralData().size(), 2 + 2 * sections.size());
  ASSERT_EQ(model.Masks().size(), keys.size());
  EXPECT_EQ(model.GetMaskIndex("KEYS", keys.back()), Longint(keys.size()) - 1);
  // GLOBALINFO and KEYS hold indexes 0 and 1, so the last of the skin's 4000 sections is at 4001.
  EXPECT_EQ(model.GetSectionIndex(sections.back()), Longint(sections.size()) + 1);
  // This is 16384 + 3 * 4000 = 28384 names, so the limit is 113,536 comparisons, where quadratic
  // work would need about 201 million.
  const Int64 names = Int64(keys.size() + 3 * sections.size());
  EXPECT_LE(compared, 4 * names) << "the standard hash compared about " << names * names / 4;
}

}  // namespace tk
