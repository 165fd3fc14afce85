// The RTF reader's records: what property keywords set, the tables a stream declares (fonts, colours,
// style sheet, lists), numbering, fields, and the keyword table itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "richtext/formats/tests/RTFTestReader.h"

using namespace tk;
using tk::test::RTFRecorder;
using tk::test::RTFRun;

namespace {

// Feeds short RTF strings to the reader through RTFRecorder and compares what comes out: runs with
// their character and paragraph properties, the tables left in the reader, and the calls made to
// its handlers. Three case tables each drive one parameterised test; the other tests build their
// own strings. Row properties are read in the onText callback while text is delivered, whereas the
// font, colour, style and list tables are read after Read returns. Colours are 0xBBGGRR: in
// kColors entry 0 is the empty automatic one, entry 1 is 0x0000FF and entry 2 is 0x00FF00.
const char* const kColors = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}";

// One row of the property table. The checks are lambdas taking auto&, stored as a function of
// const RTFRun&, so they can look at the run but not change it.
struct PropertyCase {
  const char* name;
  std::string body;  // between "{\rtf1" + colour table and a text run "x}"
  std::function<void(const RTFRun&)> check;
};

class RTFPropertyWords : public ::testing::TestWithParam<PropertyCase> {};

// The space before x ends the last keyword of the body. The last run is the one checked, because a
// body may hold text of its own, as the y in GroupsRestoreCharacterProperties.
TEST_P(RTFPropertyWords, SetTheseProperties) {
  const PropertyCase& c = GetParam();
  RTFRecorder rec;
  ASSERT_EQ(rec.Read("{\\rtf1" + std::string(kColors) + c.body + " x}"), TRPRTFResult::Ok);
  // back() on an empty vector is undefined, so the test has to stop here when no run came.
  ASSERT_FALSE(rec.runs.empty());
  c.check(rec.runs.back());
}

// Sizes are given in half-points and halves go to the even number: \fs25 is 12.5 and \fs23 is
// 11.5, and both give 12. A colour index outside the table leaves the colour in force, so
// \cf1\cf-1 stays red, while \chcbpat0 and an unknown \highlight give clNone. \highlight6 is red
// by a fixed palette, not by kColors. The last lambda makes each case's name part of the test's
// name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RTFPropertyWords,
    ::testing::Values(
        PropertyCase{"SizeHalvesRoundToEven25", "\\fs25", [](auto& r) { EXPECT_EQ(r.chars.Size, 12); }},
        PropertyCase{"SizeHalvesRoundToEven23", "\\fs23", [](auto& r) { EXPECT_EQ(r.chars.Size, 12); }},
        PropertyCase{"SizeWithoutParameter", "\\fs40\\fs", [](auto& r) { EXPECT_EQ(r.chars.Size, 12); }},
        PropertyCase{"ColourFromTheTable", "\\cf2", [](auto& r) { EXPECT_EQ(r.chars.Color, 0x00FF00); }},
        PropertyCase{"ColourBeyondTheTableIsIgnored", "\\cf5",
                     [](auto& r) { EXPECT_EQ(r.chars.Color, clWindowText); }},
        PropertyCase{"NegativeColourIsIgnored", "\\cf1\\cf-1",
                     [](auto& r) { EXPECT_EQ(r.chars.Color, 0x0000FF); }},
        PropertyCase{"AutoBackColourIsNone", "\\chcbpat1\\chcbpat0",
                     [](auto& r) { EXPECT_EQ(r.chars.BackColor, clNone); }},
        PropertyCase{"FixedHighlight", "\\highlight6",
                     [](auto& r) { EXPECT_EQ(r.chars.BackColor, 0x0000FF); }},
        PropertyCase{"UnknownHighlight", "\\highlight17",
                     [](auto& r) { EXPECT_EQ(r.chars.BackColor, clNone); }},
        PropertyCase{"Styles", "\\b\\i\\ul\\strike\\i0",
                     [](auto& r) { EXPECT_EQ(r.chars.Styles, rtfBold | rtfUnderline | rtfStrikeOut); }},
        PropertyCase{"UlNoneClearsUnderline", "\\ul\\ulnone", [](auto& r) { EXPECT_EQ(r.chars.Styles, 0); }},
        PropertyCase{"Scripts", "\\super\\sub", [](auto& r) { EXPECT_EQ(r.chars.Script, 1); }},
        PropertyCase{"PlainResets", "\\b\\fs40\\cf1\\plain",
                     [](auto& r) {
                       EXPECT_EQ(r.chars.Styles, 0);
                       // \plain goes back to the defaults, 12 points and clWindowText, and so
                       // undoes the \fs40 and \cf1 before it.
                       EXPECT_EQ(r.chars.Size, 12);
                       EXPECT_EQ(r.chars.Color, clWindowText);
                     }},
        PropertyCase{"GroupsRestoreCharacterProperties", "{\\b\\fs40 y}",
                     [](auto& r) {
                       // The run checked comes after the closing brace, so the bold and the 20
                       // points of y must be gone.
                       EXPECT_EQ(r.chars.Styles, 0);
                       EXPECT_EQ(r.chars.Size, 12);
                     }},
        PropertyCase{"Indents", "\\li720\\ri360\\fi-180\\sb120\\sa240\\qc",
                     [](auto& r) {
                       // Indents and spacing stay in twips as written, unlike \fs, which is turned
                       // into points.
                       EXPECT_EQ(r.para.LeftIndent, 720);
                       EXPECT_EQ(r.para.RightIndent, 360);
                       EXPECT_EQ(r.para.FirstIndent, -180);
                       EXPECT_EQ(r.para.SpaceBefore, 120);
                       EXPECT_EQ(r.para.SpaceAfter, 240);
                       EXPECT_EQ(r.para.Alignment, 2);
                     }},
        PropertyCase{"PardResets", "\\li720\\qj\\pard",
                     [](auto& r) {
                       EXPECT_EQ(r.para.LeftIndent, 0);
                       EXPECT_EQ(r.para.Alignment, 0);
                     }},
        PropertyCase{"TabStops", "\\tx720\\tqr\\tx1440",
                     [](auto& r) {
                       // FindTabs can return null, so it is checked before it is dereferenced. A
                       // failed ASSERT here leaves only the lambda.
                       ASSERT_NE(r.para.FindTabs(), nullptr);
                       const TRPRTFTabList& tabs = *r.para.FindTabs();
                       ASSERT_EQ(tabs.size(), 2u);
                       EXPECT_EQ(tabs[0].Position, 720);
                       // \tqr stands before the second \tx and applies to that one alone: the tab
                       // at 720 keeps kind 0 and the one at 1440 gets kind 1.
                       EXPECT_EQ(tabs[0].Kind, 0);
                       EXPECT_EQ(tabs[1].Position, 1440);
                       EXPECT_EQ(tabs[1].Kind, 1);
                     }},
        PropertyCase{"ListTabsAreDropped", "\\tldot\\tx360\\jclisttab\\tx720",
                     [](auto& r) {
                       const TRPRTFTabList& tabs = *r.para.FindTabs();
                       // \jclisttab marks the tab that the next \tx places, so the one at 720 is
                       // left out and only the dotted one at 360 remains.
                       ASSERT_EQ(tabs.size(), 1u);
                       EXPECT_EQ(tabs[0].Position, 360);
                       EXPECT_EQ(tabs[0].Leader, 1);
                     }},
        PropertyCase{"FirstBorderTypeWins",
                     "\\brdrl\\brdrs\\brdrdb\\brdrw15\\brdrcf1\\brdrt\\brdrdot\\brdrl\\brdrth",
                     [](auto& r) {
                       const TRPRTFParaBorder* b = r.para.FindBorder();
                       ASSERT_NE(b, nullptr);
                       // \brdrs gives type 1, and neither the \brdrdb after it nor the \brdrth on
                       // the later return to \brdrl replaces it. The width and colour are still
                       // taken after the ignored \brdrdb.
                       EXPECT_EQ(b->FindSide(0)->Type, 1);
                       EXPECT_EQ(b->FindSide(0)->Width, 15);
                       EXPECT_EQ(b->FindSide(0)->Color, 0x0000FF);
                       EXPECT_EQ(b->FindSide(1)->Type, 5);
                       // A side that no keyword named has no record at all, so callers of FindSide
                       // must expect null.
                       EXPECT_EQ(b->FindSide(2), nullptr);
                       EXPECT_TRUE(b->HasLines());
                     }},
        PropertyCase{"ShadingMixesIntoTheBackground", "\\cbpat1\\cfpat2\\shading5000",
                     [](auto& r) {
                       // Shading is in hundredths of a percent, so 5000 mixes red 0x0000FF and
                       // green 0x00FF00 half and half: each channel is 255 / 2, cut to 127, or
                       // 0x7F.
                       EXPECT_EQ(r.para.Color, 0x007F7F);
                       // The shading is already in Color, and the 0 keeps it from being mixed in a
                       // second time.
                       EXPECT_EQ(r.para.Shading, 0);
                     }},
        PropertyCase{"ShadingOfNoBackgroundStartsFromWhite", "\\cfpat2\\shading10000",
                     [](auto& r) { EXPECT_EQ(r.para.Color, 0x00FF00); }},
        PropertyCase{"HugeShadingIsAMixAllTheSame", "\\cfpat2\\shading2147483647",
                     [](auto& r) { EXPECT_EQ(r.para.Color, 0x00FF00); }},
        PropertyCase{"ListOverrideWithoutTheOverride", "\\ls7\\ilvl2",
                     [](auto& r) {
                       // ListOverride is an index into the override table, and -1 means none. The
                       // level is kept even though \ls7 finds no override.
                       EXPECT_EQ(r.para.ListOverride, -1);
                       EXPECT_EQ(r.para.ListLevel, 2);
                     }},
        PropertyCase{"OldNumberingLevelWithoutSectionLevels", "{\\pn\\pnlvl3\\pndec\\pnb\\pnf0{\\pntxta .}}",
                     [](auto& r) {
                       const TRPRTFMarkerProperties* m = r.para.FindMarker();
                       ASSERT_NE(m, nullptr);
                       EXPECT_EQ(m->Level, 3);
                       EXPECT_EQ(m->ListType, 1);
                       EXPECT_EQ(m->TextAfter, ".");
                       EXPECT_EQ(m->FontIndex, -1);  // no font table: no font
                       // FixedProperties records which properties the numbering set itself. The
                       // font flag is set by \pnf0 even though the index came out as -1, so the
                       // flag does not prove there is a font.
                       EXPECT_EQ(m->FixedProperties, rtfmBold | rtfmFont);
                     }},
        PropertyCase{"OldNumberingStartsFromTheSectionLevel",
                     "{\\*\\pnseclvl2\\pnucrm\\pnstart4\\pncf1{\\pntxtb (}}{\\pn\\pnlvl2{\\pntxta )}}",
                     [](auto& r) {
                       const TRPRTFMarkerProperties* m = r.para.FindMarker();
                       ASSERT_NE(m, nullptr);
                       EXPECT_EQ(m->Level, 2);
                       // The \pn group names only its level and the text after. The type, start
                       // and colour come from \pnseclvl2, which must therefore come earlier in the
                       // stream.
                       EXPECT_EQ(m->ListType, 5);
                       EXPECT_EQ(m->Start, 4);
                       EXPECT_EQ(m->FixedProperties, rtfmColor);
                       EXPECT_EQ(m->TextAfter, ")");
                     }},
        PropertyCase{"SectionLevelOutOfRangeIsIgnored",
                     "{\\*\\pnseclvl12\\pnucrm}{\\*\\pnseclvl0\\pnucrm}{\\pn\\pnlvl12}",
                     [](auto& r) { EXPECT_EQ(r.para.FindMarker()->ListType, 0); }}),
    [](const auto& info) { return info.param.name; });

// Row widths: the unit keyword may come before or after the width.
struct RowCase {
  const char* name;
  std::string body;
  // Negative for a width in percent units, positive for twips, and 0 when there is no usable
  // width.
  Longint width;
};

class RTFRowWidths : public ::testing::TestWithParam<RowCase> {};

TEST_P(RTFRowWidths, AreStoredSo) {
  RTFRecorder rec;
  Longint width = 0;
  // The width is copied during delivery because row properties belong to the state of the open
  // group and are no longer there once it closes.
  rec.onText = [&](TRPRTFReader& r) { width = r.State().RowProps().BestWidth; };
  ASSERT_EQ(rec.Read("{\\rtf1" + GetParam().body + " x}"), TRPRTFResult::Ok);
  EXPECT_EQ(width, GetParam().width);
}

// Unit 2 stores the width negated, whichever keyword comes first. The smallest 32-bit number has
// no positive counterpart, so negating it would overflow, and it gives 0 instead.
INSTANTIATE_TEST_SUITE_P(Table, RTFRowWidths,
                         ::testing::Values(RowCase{"PercentFirst", "\\trftsWidth2\\trwWidth2500", -2500},
                                           RowCase{"PercentAfter", "\\trwWidth2500\\trftsWidth2", -2500},
                                           RowCase{"TwipsAfterReset",
                                                   "\\trftsWidth2\\trowd\\trftsWidth3\\trwWidth2500", 2500},
                                           RowCase{"OtherUnitClears", "\\trwWidth2500\\trftsWidth1", 0},
                                           RowCase{"SmallestWidth", "\\trftsWidth2\\trwWidth-2147483648", 0},
                                           RowCase{"OwnWidth", "\\richpanetbw300", 300}),
                         [](const auto& info) { return info.param.name; });

TEST(RTFGroups, RestoreWhatTheyChangedButLetSomeSettingsRunOn) {
  RTFRecorder rec;
  // Points into the reader's state and is used only inside the callback; the three values below
  // are copies that outlast it.
  const TRPRTFRowProperties* row = nullptr;
  Longint width = 0;
  size_t cells = 0;
  bool heading = false;
  rec.onText = [&](TRPRTFReader& r) {
    row = r.State().FindRowProps();
    width = row->BestWidth;
    cells = row->Cells.size();
    heading = row->HeadingRow;
  };
  // The percent and heading flags set inside a group stay; the cells and widths it added go.
  ASSERT_EQ(rec.Read("{\\rtf1\\trowd\\cellx100{\\trftsWidth2\\trhdr\\cellx200\\trwWidth10}\\trwWidth50 x}"),
            TRPRTFResult::Ok);
  // The unit set in the group still holds when \trwWidth50 follows it, hence -50. A 50 would mean
  // the unit was lost, and a -10 that the group's own width had stayed.
  EXPECT_EQ(width, -50);
  // One \cellx gives two entries, in this read and in the next, so the \cellx200 of the group is
  // not among them.
  EXPECT_EQ(cells, 2u);
  EXPECT_TRUE(heading);
  // A row changed inside a group does not change the row saved outside it.
  ASSERT_EQ(rec.Read("{\\rtf1\\trowd\\cellx100{{\\trowd\\cellx1\\cellx2\\cellx3}}{\\trleft5 y}x}"),
            TRPRTFResult::Ok);
  // The callback runs for y and then for x, and the last call wins, so this is the row as x sees
  // it after both groups have closed.
  EXPECT_EQ(cells, 2u);
  // \trowd stood inside the outermost group, so closing that group takes the row properties away
  // again.
  EXPECT_EQ(rec.reader.State().FindRowProps(), nullptr);
}

TEST(RTFTables, FontTableWithCharsetSuffixes) {
  RTFRecorder rec;
  ASSERT_EQ(
      rec.Read(
          "{\\rtf1\\deff1{\\fonttbl{\\f0\\fswiss\\fcharset204 Name cyr;}{\\f1\\froman\\fcharset238 "
          "Times New Roman CE;}{\\f2\\fcharset0 Plain cyr;}{\\f3\\fcharset204 cyr;}{\\f4\\fcharset300 X;}}"
          "\\f1 a\\f9 b}"),
      TRPRTFResult::Ok);
  const auto& fonts = rec.reader.FontTable().Items;
  // A suffix is cut from a name only when it matches the charset: " cyr" goes with 204 and " CE"
  // with 238, but "Plain cyr" with charset 0 keeps it. A name that is nothing but the suffix stays
  // whole, or it would end up empty.
  ASSERT_EQ(fonts.size(), 5u);
  EXPECT_EQ(fonts[0].Name, "Name");
  EXPECT_EQ(fonts[0].Charset, 204);
  EXPECT_EQ(fonts[0].Family, 2);
  EXPECT_EQ(fonts[1].Name, "Times New Roman");
  EXPECT_EQ(fonts[1].Family, 1);
  EXPECT_EQ(fonts[2].Name, "Plain cyr");
  EXPECT_EQ(fonts[3].Name, "cyr");
  // 300 does not fit a byte; it becomes 77 and is not cut down to 44 as a colour channel would be.
  EXPECT_EQ(fonts[4].Charset, 77);
  ASSERT_EQ(rec.runs.size(), 2u);
  EXPECT_EQ(rec.runs[0].chars.FontIndex, 1);
  EXPECT_EQ(rec.runs[1].chars.FontIndex, 1);  // an unknown number falls back to the default font
}

TEST(RTFTables, EmptyFontTableGivesNoFont) {
  RTFRecorder rec;
  ASSERT_EQ(rec.Read("{\\rtf1\\f3 a}"), TRPRTFResult::Ok);
  // With no fonts there is nothing to fall back to, so the index is -1 and must not be used to
  // look up a font.
  EXPECT_EQ(rec.runs[0].chars.FontIndex, -1);
}

// Each ";" closes one entry, and an entry without channels is the automatic colour clWindowText.
// Channels keep their low byte: 300 - 256 is 44, and both -1 and 2147483647 give 255. A table
// without a ";" has no entries.
TEST(RTFTables, ColourTable) {
  struct Case {
    std::string table;
    std::vector<TColor> colors;
  };
  const Case cases[] = {
      {"{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}", {clWindowText, 0x0000FF, 0xFF0000}},
      {"{\\colortbl\\red1\\green2\\blue3;}", {0x030201}},
      {"{\\colortbl\\red300\\green-1\\blue2147483647;}", {0xFFFF00 | 44}},  // one byte per channel
      {"{\\colortbl}", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    RTFRecorder rec;
    ASSERT_EQ(rec.Read("{\\rtf1" + c.table + " a}"), TRPRTFResult::Ok) << c.table;
    EXPECT_EQ(rec.reader.ColorTable(), c.colors) << c.table;
  }
}

TEST(RTFTables, StyleSheetEntries) {
  RTFRecorder rec;
  ASSERT_EQ(rec.Read("{\\rtf1\\b{\\stylesheet{\\qc Normal;}{\\s1\\sbasedon0\\snext1\\additive Heading 1;}"
                     "{\\*\\cs2\\shidden Emphasis;}}a}"),
            TRPRTFResult::Ok);
  const auto& items = rec.reader.StyleSheet().Items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->Name, "Normal");
  EXPECT_EQ(items[0]->Kind, 1);
  // Properties inside an entry are not read: the entry keeps those in force where the sheet began.
  EXPECT_EQ(items[0]->ParaProps.Alignment, 0);
  // The \b stands before the style sheet, so every entry starts out bold.
  EXPECT_EQ(items[0]->CharProps.Styles, rtfBold);
  EXPECT_EQ(items[1]->Name, "Heading 1");
  EXPECT_EQ(items[1]->Number, 1);
  // The style numbers are resolved to pointers into Items, whose entries own the styles. An entry
  // may name itself as the next one, as \snext1 does here.
  EXPECT_EQ(items[1]->BasedOn, items[0].get());
  EXPECT_EQ(items[1]->Next, items[1].get());
  EXPECT_TRUE(items[1]->Additive);
  EXPECT_EQ(items[2]->Kind, 0);
  EXPECT_TRUE(items[2]->Hidden);
  // The names in the sheet are not delivered as text; only the a is. An event is the run's text, a
  // slash and the number of its position.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"a/2"}));
}

// One list with two levels, a bullet and a letter, and one override that changes a start number.
// \listid5 ties the override to the list, and \ls2 is the number by which a paragraph picks the
// override.
const char* const kBulletListTable =
    "{\\*\\listtable{\\list\\listtemplateid7{\\listlevel\\levelnfc23\\leveljc1\\levelstartat1\\fs20\\b"
    "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}\\fi-360\\li720}"
    "{\\listlevel\\levelnfc4{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}{\\listname Bullets;}\\listid5}}"
    "{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount1{\\lfolevel\\listoverridestartat"
    "\\levelstartat3}\\ls2}}";

TEST(RTFTables, ListTableAndOverrides) {
  RTFRecorder rec;
  ASSERT_EQ(rec.Read(std::string("{\\rtf1") + kBulletListTable + "\\ls2\\ilvl1 a}"), TRPRTFResult::Ok);
  const auto& lists = rec.reader.ListTable().Items;
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0]->ListId, 5);
  EXPECT_EQ(lists[0]->Name, "Bullets;");  // only font and style names lose their ";"
  ASSERT_EQ(lists[0]->Levels.size(), 2u);
  const TRPRTFListLevel97& bullet = *lists[0]->Levels[0];
  EXPECT_EQ(bullet.ListType, 6);
  EXPECT_EQ(bullet.Alignment, 2);
  EXPECT_EQ(bullet.FontSize, 10);
  EXPECT_TRUE(bullet.FontSizeGiven);
  EXPECT_EQ(bullet.FontStyles, rtfBold);
  EXPECT_EQ(bullet.LeftIndent, 720);
  EXPECT_EQ(bullet.FirstIndent, -360);
  // The first character is the length, 1 here, and the ";" that ends the group lies beyond it and
  // is dropped.
  EXPECT_EQ(bullet.UnicodeText, (WideString{u'\x01', 0x2022}));
  EXPECT_EQ(bullet.Text.size(), 2u);
  const TRPRTFListLevel97& letters = *lists[0]->Levels[1];
  EXPECT_EQ(letters.ListType, 2);
  // The text holds a zero, the placeholder for level 0, so the expected string needs its length
  // given or it would end after one byte.
  EXPECT_EQ(letters.Text, std::string("\x02\x00.", 3));
  EXPECT_EQ(letters.Numbers, "\x01;");
  const auto& overrides = rec.reader.ListOverrideTable().Items;
  ASSERT_EQ(overrides.size(), 1u);
  // The list id 5 has been turned into the list's index in the list table.
  EXPECT_EQ(overrides[0]->ListIndex, 0);
  EXPECT_EQ(overrides[0]->Number, 2);
  ASSERT_EQ(overrides[0]->Levels.size(), 1u);
  EXPECT_TRUE(overrides[0]->Levels[0]->StartGiven);
  EXPECT_EQ(overrides[0]->Levels[0]->Start, 3);
  // Again an index, this time of the override: \ls2 names number 2, which is entry 0.
  EXPECT_EQ(rec.runs[0].para.ListOverride, 0);
  EXPECT_EQ(rec.runs[0].para.ListLevel, 1);
}

// The first byte says how many characters follow. With 255 announced and one present, the two
// bytes there are kept; with 0 announced, abc is dropped and only the length byte stays.
TEST(RTFTables, LevelTextLengthNeverReadsPastTheText) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"\\'ff\\'00", std::string("\xff\x00", 2)}, {"", ""}, {"\\'00abc", std::string(1, '\0')}};
  for (const Case& c : cases) {
    RTFRecorder rec;
    ASSERT_EQ(rec.Read("{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext" + c.text + "}}}}}"),
              TRPRTFResult::Ok);
    EXPECT_EQ(rec.reader.ListTable().Items[0]->Levels[0]->Text, c.expected);
  }
}

TEST(RTFTables, ListLevelsAreBounded) {
  std::string rtf = "{\\rtf1{\\*\\listtable{\\list";
  for (int i = 0; i < 50; ++i) rtf += "{\\listlevel\\levelnfc" + std::to_string(i) + "}";
  rtf += "}}}";
  RTFRecorder rec;
  ASSERT_EQ(rec.Read(rtf), TRPRTFResult::Ok);
  // Levels beyond the limit are dropped without failing the read, which still returns Ok.
  EXPECT_EQ(rec.reader.ListTable().Items[0]->Levels.size(), static_cast<size_t>(kRTFMaxListLevels));
}

// Writes 3000 tabs and 3000 cells into one row and paragraph, more than either limit, and counts
// what is left when the text arrives.
TEST(RTFTables, TabsAndCellsAreBounded) {
  std::string rtf = "{\\rtf1\\trowd";
  for (int i = 0; i < 3000; ++i) rtf += "\\tx" + std::to_string(i) + "\\cellx" + std::to_string(i);
  RTFRecorder rec;
  size_t tabs = 0, cells = 0;
  rec.onText = [&](TRPRTFReader& r) {
    tabs = r.State().ParaProps.FindTabs()->size();
    cells = r.State().RowProps().Cells.size();
  };
  ASSERT_EQ(rec.Read(rtf + " x}"), TRPRTFResult::Ok);
  EXPECT_EQ(tabs, static_cast<size_t>(kRTFMaxTabs - 1));  // the open tab is removed at delivery
  EXPECT_EQ(cells, static_cast<size_t>(kRTFMaxCells));
}

// INCLUDEPICTURE and IMPORT fields: the names that may be loaded and those never tried.
struct FieldCase {
  const char* name;
  std::string instruction;  // as it stands in the RTF
  // Allows paths with a drive. Most refused cases set it to true, which shows that the flag does
  // not let them through.
  bool absoluteAllowed;
  std::vector<std::string> locations;
};

class RTFPictureFields : public ::testing::TestWithParam<FieldCase> {};

// Notes each location it is asked for and supplies no graphic, so the reader goes on to its next
// candidate and at last to the field's own result.
struct LocationLog : TObject {
  std::vector<std::string> locations;
  void Import(TRPRTFReader*, const AnsiString& location, TGraphic*&, bool&) { locations.push_back(location); }
};

TEST_P(RTFPictureFields, AskForTheseLocations) {
  const FieldCase& c = GetParam();
  RTFRecorder rec(false, true);
  LocationLog log;
  // The handler keeps a pointer to log, so log has to live until Read has returned.
  rec.reader.OnImportPicture = {&log, &LocationLog::Import};
  rec.reader.BasePath = "C:\\docs\\";
  rec.reader.AllowAbsolutePicturePaths = c.absoluteAllowed;
  ASSERT_EQ(rec.Read("{\\rtf1{\\field{\\*\\fldinst " + c.instruction + "}{\\fldrslt r}}}"), TRPRTFResult::Ok);
  EXPECT_EQ(log.locations, c.locations);
  // With no picture supplied, the text of \fldrslt is delivered, whatever the instruction was.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"r/2"}));
}

// Backslashes are halved twice, once by RTF and once by the field's own quoting, so the four in
// img\\\\pic.png become one. An escaped name is tried as written first and then decoded, %20
// becoming a space. Shares, device names, URLs and parent folders lead to no request even with
// absolute paths allowed.
INSTANTIATE_TEST_SUITE_P(
    Table, RTFPictureFields,
    ::testing::Values(
        FieldCase{"Relative", R"(INCLUDEPICTURE "pic.png" \\* MERGEFORMAT)", false, {"C:\\docs\\pic.png"}},
        FieldCase{
            "RelativeInFolder", R"(INCLUDEPICTURE "img\\\\pic.png")", false, {"C:\\docs\\img\\pic.png"}},
        FieldCase{"LeadingSlashJoinsTheBase", R"(IMPORT \\\\pic.png)", false, {}},
        FieldCase{"Unquoted", R"(  \\IMPORT pic.wmf)", false, {"C:\\docs\\pic.wmf"}},
        FieldCase{"EscapesTriedSecond",
                  R"(INCLUDEPICTURE "my%20pic.png")",
                  false,
                  {"C:\\docs\\my%20pic.png", "C:\\docs\\my pic.png"}},
        FieldCase{"NetworkShare", R"(INCLUDEPICTURE "\\\\\\\\host\\\\share\\\\a.png")", true, {}},
        FieldCase{"ForwardSlashShare", R"(INCLUDEPICTURE "//host/share/a.png")", true, {}},
        FieldCase{"DevicePath", R"(INCLUDEPICTURE "\\\\\\\\.\\\\pipe\\\\x")", true, {}},
        FieldCase{"Url", R"(INCLUDEPICTURE "http://example.invalid/a.png")", true, {}},
        FieldCase{"FileUrl", R"(INCLUDEPICTURE "file:///C:/a.png")", true, {}},
        FieldCase{"ParentFolder", R"(INCLUDEPICTURE "..\\\\secret.png")", true, {}},
        FieldCase{"DeviceName", R"(INCLUDEPICTURE "nul.png")", true, {}},
        FieldCase{"DrivePathFromTheClipboard", R"(INCLUDEPICTURE "D:\\\\pics\\\\a.png")", false, {}},
        FieldCase{
            "DrivePathInAnOpenedFile", R"(INCLUDEPICTURE "D:\\\\pics\\\\a.png")", true, {"D:\\pics\\a.png"}},
        FieldCase{"OtherField", R"(HYPERLINK "pic.png")", true, {}}),
    [](const auto& info) { return info.param.name; });

TEST(RTFFields, SymbolFieldIsARunOfItsOwn) {
  RTFRecorder rec;
  ASSERT_EQ(rec.Read(R"({\rtf1\fs20 a{\field{\*\fldinst SYMBOL 183 \\f "Symbol" \\s 10}{\fldrslt r}}b})"),
            TRPRTFResult::Ok);
  // 183 is 0xB7, and the symbol comes as a run between a and the field's result.
  ASSERT_EQ(rec.events, (std::vector<std::string>{"a/2", "\xB7/0", "r/0", "b/0"}));
  EXPECT_EQ(rec.runs[1].chars.FontNameOverride, "Symbol");
  EXPECT_EQ(rec.runs[1].chars.Size, 10);
  // The font belongs to the symbol alone. The size cannot show this, as \s 10 and \fs20 both come
  // to 10 points.
  EXPECT_EQ(rec.runs[2].chars.FontNameOverride, "");
  EXPECT_EQ(rec.runs[2].chars.Size, 10);  // 20 half-points
}

// A code must be a number from 0 to 255. 300 and -1 are out of range, the long one overflows 32
// bits and x is no number; the field has no result text, so no event may come.
TEST(RTFFields, SymbolCodesOutsideAByteAreIgnored) {
  for (const char* code : {"300", "-1", "99999999999", "x"}) {
    RTFRecorder rec;
    ASSERT_EQ(
        rec.Read(std::string(R"({\rtf1{\field{\*\fldinst SYMBOL )") + code + R"( \\f "Symbol" \\s 10}}})"),
        TRPRTFResult::Ok);
    EXPECT_TRUE(rec.events.empty()) << code;
  }
}

// Keeps each object as type:width:bytes, so that one string comparison covers all three.
struct ObjectLog : TObject {
  std::vector<std::string> data;
  void Object(TRPRTFReader*, TRPRTFObject* obj, TRPRTFPosition, bool& inserted) {
    std::string bytes(static_cast<size_t>(obj->Data->Size()), '\0');
    obj->Data->Read(bytes.data(), static_cast<Longint>(bytes.size()));
    data.push_back(std::to_string(obj->ObjType) + ":" + std::to_string(obj->Width) + ":" + bytes);
    // Tells the reader that the object has been taken, which makes it skip the \result group.
    inserted = true;
  }
};

TEST(RTFObjects, DataGoesToTheHandlerAndItsResultIsSkipped) {
  const std::string rtf = "{\\rtf1{\\object\\objemb\\objw100\\objh50{\\*\\objdata 414243}{\\result r}}x}";
  RTFRecorder with;
  ObjectLog log;
  with.reader.OnNewObject = {&log, &ObjectLog::Object};
  ASSERT_EQ(with.Read(rtf), TRPRTFResult::Ok);
  // The hex digits 41 42 43 arrive decoded, as ABC.
  EXPECT_EQ(log.data, (std::vector<std::string>{"0:100:ABC"}));
  EXPECT_EQ(with.events, (std::vector<std::string>{"x/0"}));
  RTFRecorder without;
  ASSERT_EQ(without.Read(rtf), TRPRTFResult::Ok);
  // Without a handler the result text stands in for the object. The x has position 0 in both
  // reads, since an object or its text came before it.
  EXPECT_EQ(without.events, (std::vector<std::string>{"r/2", "x/0"}));
}

TEST(RTFKeywordTable, IsSortedAndFindsEveryWord) {
  const auto table = RTFKeywords();
  // The counts here and below are exact, so adding or removing a keyword means changing the total
  // and any count for its kind or scope.
  EXPECT_EQ(table.size(), 347u);
  EXPECT_TRUE(std::ranges::is_sorted(table, {}, &TRPRTFKeyword::Keyword));
  // Compares addresses, so the lookup must return the table's own entry. This also rules out
  // duplicates, which the sort check would let pass: one of two equal words could not be found.
  for (const TRPRTFKeyword& kw : table) EXPECT_EQ(FindRTFKeyword(kw.Keyword), &kw) << kw.Keyword;
  // The lookup minds case and wants the whole word, so neither "Par" nor the beginning "pa" finds
  // par.
  EXPECT_EQ(FindRTFKeyword("Par"), nullptr);
  EXPECT_EQ(FindRTFKeyword("pa"), nullptr);
  EXPECT_EQ(FindRTFKeyword(""), nullptr);
  const auto count = [&](auto pred) { return std::ranges::count_if(table, pred); };
  EXPECT_EQ(count([](auto& k) { return k.Kind == TRPRTFKeywordKind::Char; }), 10);
  EXPECT_EQ(count([](auto& k) { return k.Kind == TRPRTFKeywordKind::UnicodeChar; }), 11);
  EXPECT_EQ(count([](auto& k) { return k.Kind == TRPRTFKeywordKind::Destination; }), 57);
  EXPECT_EQ(count([](auto& k) { return k.Kind == TRPRTFKeywordKind::Special; }), 3);
  EXPECT_EQ(count([](auto& k) { return k.Scope == TRPRTFScope::Character; }), 20);
  EXPECT_EQ(count([](auto& k) { return k.Scope == TRPRTFScope::Paragraph; }), 74);
}

}  // namespace
