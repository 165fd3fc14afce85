// Storage of list styles: the hex forms, long INI values, the marker font's text form, list styles in INI
// files, and the stream extras of levels and lists.
#include <gtest/gtest.h>

#include "richtext/model/RPHex.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/StyleIni.h"
#include "richtext/model/tests/StreamText.h"
#include "toolkit/classes/MemIniFile.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

// Checks the hex helpers in both directions. Digits come out in upper case and are read in either
// case, and text of unusable length reads as an empty string rather than as a partial result.
TEST(Hex, BytesAndWideText) {
  EXPECT_EQ(StringToHex("\x01\xAB\xff"), "01ABFF");
  EXPECT_EQ(HexToString("01abFF"), "\x01\xAB\xff");
  EXPECT_EQ(HexToString("01A"), "");      // odd length
  EXPECT_EQ(HexToString("41G142"), "A");  // stops at the first pair that is not hexadecimal
  // Wide text takes four digits for a UTF-16 unit, high byte first, so U+0416 gives 0416. The INI
  // form tested further down stores the low byte first, so the two forms must not be mixed.
  EXPECT_EQ(WideStringToHex(u"A\u0416"), "00410416");
  EXPECT_EQ(HexToWideString("00410416"), u"A\u0416");
  EXPECT_EQ(HexToWideString("004104"), u"");  // not a multiple of 4

  TMemoryStream stream;
  // Empty text counts as success with an empty stream; an odd length also leaves the stream empty
  // but returns false.
  EXPECT_TRUE(HexToMemoryStream("", &stream));
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_TRUE(HexToMemoryStream("00ff10", &stream));
  EXPECT_EQ(MemoryStreamToHex(&stream), "00FF10");
  // The stream still holds three bytes from the call before, so a size of zero shows that the old
  // content goes even when the new text is refused.
  EXPECT_FALSE(HexToMemoryStream("00f", &stream));
  EXPECT_EQ(stream.Size(), 0);
  // A false result does not mean an empty stream: 01 and 02 were stored before the pair zz stopped
  // the reading.
  EXPECT_FALSE(HexToMemoryStream("0102zz04", &stream));
  EXPECT_EQ(MemoryStreamToHex(&stream), "0102");  // the bytes before the damage
}

TEST(StyleIni, LongStringsGoInChunksOf500) {
  TMemIniFile ini("");
  AnsiString text;
  // The letters repeat every 26, which does not divide 500, so the chunks start differently (A,
  // then G at 500, then M at 1000). Chunks joined in the wrong order would fail the comparison
  // below.
  for (int i = 0; i < 1200; ++i) text += static_cast<char>('A' + i % 26);
  IniWriteLongString(&ini, "S", "Picture", text);
  EXPECT_EQ(ini.ReadString("S", "Picture_0", "").size(), 500u);
  EXPECT_EQ(ini.ReadString("S", "Picture_1", "").size(), 500u);
  EXPECT_EQ(ini.ReadString("S", "Picture_2", "").size(), 200u);
  EXPECT_FALSE(ini.ValueExists("S", "Picture_3"));
  EXPECT_EQ(IniReadLongString(&ini, "S", "Picture"), text);
  // Empty text writes no key at all, so after reading, an empty value and a missing one look the
  // same.
  IniWriteLongString(&ini, "T", "Picture", "");
  EXPECT_FALSE(ini.ValueExists("T", "Picture_0"));
  EXPECT_EQ(IniReadLongString(&ini, "T", "Picture"), "");
}

TEST(MarkerFont, TextForm) {
  TRPMarkerFont font;
  font.Name = "Times New Roman";
  font.Size = 12;
  font.Style = {fsBold, fsStrikeOut};
  font.Color = clRed;
  font.Charset = 204;
  font.Pitch = fpFixed;
  // The fields are name, height, style letters, pitch, colour and charset. The height is negative
  // and in pixels: 12 points * 96 / 72 = 16. The colour is written by name when it has one.
  EXPECT_EQ(FontToString(font), "Times New Roman,-16,BS,2,clRed,204");
  TRPMarkerFont back;
  StringToFont(FontToString(font), back);
  EXPECT_TRUE(MarkerFontsEqual(back, font));
  // The pitch is checked by itself, so the test does not rely on MarkerFontsEqual looking at it.
  EXPECT_EQ(back.Pitch, fpFixed);

  // Each row gives a text and the font expected from it. In the first row the height 11 * 72 / 96
  // = 8.25 rounds to size 8, small style letters are accepted, and $000000FF is red because the
  // low byte holds red.
  const struct {
    const char* Text;
    const char* Name;
    Longint Size;
    TFontStyles Style;
    TColor Color;
    Byte Charset;
  } cases[] = {
      {"Symbol,-11,iu,0,$000000FF,2", "Symbol", 8, {fsItalic, fsUnderline}, clRed, 2},
      {"Wingdings", "Wingdings", 8, {}, clWindowText, 1},  // a field without comma runs to the end
      {"Arial,x,B,0,nocolour,1", "Arial", 8, {fsBold}, clWindowText, 1},  // what does not read is kept
      {"Arial,-999999999", "Arial", 1638, {}, clWindowText, 1},           // sizes are clamped
  };
  for (const auto& c : cases) {
    // A field that is missing or unreadable keeps the font's earlier value, so every row needs a
    // new font; a shared one would carry values over from the row before.
    TRPMarkerFont f;
    StringToFont(c.Text, f);
    EXPECT_EQ(f.Name, c.Name) << c.Text;
    EXPECT_EQ(f.Size, c.Size) << c.Text;
    EXPECT_EQ(f.Style, c.Style) << c.Text;
    EXPECT_EQ(f.Color, c.Color) << c.Text;
    EXPECT_EQ(f.Charset, c.Charset) << c.Text;
  }
}

struct ListStorage : ::testing::Test {
  TOwned<TRPStyle> sheet{Create<TRPStyle>(nullptr)};

  // Builds two levels that differ in what storage has to handle. The first has its own font and
  // narrow pattern; the second has no font, keeps the default narrow pattern and adds a wide one.
  TRPListInfo* NumberedList() {
    TRPListInfo* list = sheet->ListStyles()->Add();
    list->StyleName = "Outline";
    list->OneLevelPreview = true;
    TRPListLevel* first = list->Levels.Add();
    first->ListType = rplstDecimal;
    first->FormatString = "%0:s.";
    first->LeftIndent = 24;
    first->Font()->Name = "Courier New";
    first->Font()->Style = {fsBold};
    TRPListLevel* second = list->Levels.Add();
    second->ListType = rplstUnicodeBullet;
    // U+1F600 does not fit in one UTF-16 unit and becomes the pair D83D DE00, so storage must
    // carry both halves.
    second->FormatStringW = u"\u2022\U0001F600";
    second->MarkerAlignment = rpmaRight;
    // A new level also has rploLevelReset. Leaving it out here is what makes the LevelReset key
    // appear in the INI file.
    second->Options = {rploContinuous};
    return list;
  }
};

TEST_F(ListStorage, IniKeysAndRoundTrip) {
  TRPListInfo* list = NumberedList();
  TMemIniFile ini("");
  // The last argument is a pattern into which the key names are put: LvlListType0 becomes
  // ListLvlListType0. Loading must use the same pattern.
  list->SaveToINI(&ini, "L", "List%s");
  // In the last row U+2022 gives the bytes 22 20, D83D gives 3D D8 and DE00 gives 00 DE. The font
  // row shows the default size 8 as -11, since 8 * 96 / 72 is rounded up from 10.67.
  const struct {
    const char* Key;
    const char* Value;
  } keys[] = {
      {"ListStyleName", "Outline"},
      {"ListLevelsCount", "2"},
      {"OneLevelPreview", "Yes"},  // the literal key, not formatted with the pattern
      {"ListLvlListType0", "3"},
      {"ListLvlFormatString0", "%0:s."},
      {"ListLvlLeftIndent0", "24"},
      {"ListLvlFont0", "Courier New,-11,B,0,clWindowText,1"},
      {"ListLvlFormatString1", "\xB7"},  // always written
      {"ListLvlMarkerAlignment1", "1"},
      {"ListLvlLevelReset1", "No"},
      {"ListLvlFormatStringW1", "22203DD800DE"},  // the UTF-16 bytes
  };
  // The fallback text tells a missing key from one that holds an empty value.
  for (const auto& k : keys) EXPECT_EQ(ini.ReadString("L", k.Key, "<none>"), k.Value) << k.Key;
  // Values equal to the defaults are left out, such as the first indent of 10, and a level without
  // a font gets no font key.
  for (const char* absent :
       {"ListLvlFirstIndent0", "ListLvlContinuous0", "ListLvlFont1", "ListLvlGraphicClass0"})
    EXPECT_FALSE(ini.ValueExists("L", absent)) << absent;

  TRPListInfo* back = sheet->ListStyles()->Add();
  back->LoadFromINI(&ini, "L", "List%s");
  EXPECT_TRUE(back->IsSimpleEqual(list, true));
  // The name needs its own check because IsSimpleEqual ignores it unless CompareStyleNames is set.
  EXPECT_EQ(back->StyleName, "Outline");
  EXPECT_FALSE(back->Levels[1]->HasFont());
}

TEST_F(ListStorage, IniReadingOfDamagedOrMissingValues) {
  TMemIniFile ini("");
  ini.WriteString("L", "LevelsCount", "2000000000");
  ini.WriteString("L", "Lvl%sListType0", "");  // never a key: the pattern is formatted
  ini.WriteString("L", "LvlListType0", "77");
  ini.WriteString("L", "LvlLeftIndent0", "2147483647");
  ini.WriteString("L", "LvlFormatStringW0", "41004");   // an odd count of hex digits reads nothing
  // The bytes are 41 00 42: the first two make the unit 0041, which is A, and the third has no
  // partner.
  ini.WriteString("L", "LvlFormatStringW1", "410042");  // an odd byte drops out
  TRPListInfo* list = sheet->ListStyles()->Add();
  list->LoadFromINI(&ini, "L", "%s");
  EXPECT_EQ(list->StyleName, "List Style");
  // This must stop the test on failure, because the lines below index the levels.
  ASSERT_EQ(list->Levels.Count(), 100);  // a damaged count is bounded
  TRPListLevel* level = list->Levels[0];
  // A type number beyond the range comes back as rplstUnicodeBullet instead of an invalid
  // enumeration value.
  EXPECT_EQ(level->ListType, rplstUnicodeBullet);
  EXPECT_EQ(level->LeftIndent, 1000000);
  // The default bullet is not put in for a missing pattern, so saving has to write the pattern
  // even when it is the default.
  EXPECT_EQ(level->FormatString, "");  // a missing pattern is empty
  EXPECT_EQ(level->FormatStringW, u"");
  EXPECT_EQ(list->Levels[1]->FormatStringW, u"A");
  // Missing option keys read as set, which matches saving: only a cleared option needs a key with
  // No.
  EXPECT_EQ(level->Options, (TRPListLevelOptions{rploContinuous, rploLevelReset}));
}

TEST_F(ListStorage, StreamExtrasRoundTrip) {
  TRPListInfo* list = NumberedList();
  const Longint id = list->GetListID();
  sheet->ListStyles()->Add()->Levels.Add();  // a default level: no pattern extras
  const AnsiString text = test::ComponentToText(sheet.get());
  EXPECT_NE(text.find("LstID = " + std::to_string(id)), AnsiString::npos) << text;
  EXPECT_NE(text.find("FormatStringCode = '25303A732E'"), AnsiString::npos) << text;
  // The stream form writes units high byte first, unlike the INI value 22203DD800DE for the same
  // text.
  EXPECT_NE(text.find("FormatStringWCode = '2022D83DDE00'"), AnsiString::npos) << text;
  EXPECT_EQ(text.find("ILTag"), AnsiString::npos);  // only while a document is loading
  // The default pattern gets no code in the stream, yet the second list below must still come back
  // with it.
  EXPECT_EQ(text.find("FormatStringCode = 'B7'"), AnsiString::npos);

  auto copy = Own(Create<TRPStyle>(nullptr));
  test::ComponentFromText(text, copy.get());
  ASSERT_EQ(copy->ListStyles()->Count(), 2);
  TRPListInfo* back = copy->ListStyles()->GetItem(0);
  EXPECT_TRUE(back->IsSimpleEqual(list, false));  // the identifier too
  EXPECT_EQ(back->Levels[0]->Font()->Name, "Courier New");
  EXPECT_FALSE(back->Levels[1]->HasFont());
  EXPECT_EQ(copy->ListStyles()->GetItem(1)->Levels[0]->FormatString, "\xB7");

  OmitListIdInStreams = true;
  // The flag is global; without the guard, later tests would also write streams without
  // identifiers.
  ScopeGuard restore([] { OmitListIdInStreams = false; });
  EXPECT_EQ(test::ComponentToText(sheet.get()).find("LstID"), AnsiString::npos);
}

TEST(StyleStreaming, SheetRoundTripAndClampedValues) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TFontInfo* heading = sheet->TextStyles()->GetItem(1);
  heading->Size = 18;
  heading->Protection = {rpprModifyProtect};
  heading->StyleEx = {rpfsAllCaps};
  TParaInfo* para = sheet->ParaStyles()->GetItem(1);
  para->Border.Style = rpbDouble;
  para->Border.VisibleBorders.Left = false;
  para->Tabs.Add()->SetPosition(100);
  // Bit 33 lies beyond 32 bits, so the shift needs 1ull and the stream must carry the wider set.
  para->ModifiedProperties = TRPParaInfoProperties::FromBits((1ull << 2) | (1ull << 33));
  sheet->DefTabWidth = 60;
  sheet->SelectionMode = rpsmParagraph;
  const AnsiString text = test::ComponentToText(sheet.get());
  auto copy = Own(Create<TRPStyle>(nullptr));
  test::ComponentFromText(text, copy.get());
  // The copy starts with the same standard styles as the sheet, so a count of 6 shows that reading
  // replaces them instead of adding to them.
  ASSERT_EQ(copy->TextStyles()->Count(), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(copy->TextStyles()->GetItem(i)->IsSimpleEqual(sheet->TextStyles()->GetItem(i), false)) << i;
  ASSERT_EQ(copy->ParaStyles()->Count(), 2);
  EXPECT_TRUE(copy->ParaStyles()->GetItem(1)->IsSimpleEqual(para, false));
  EXPECT_EQ(copy->ParaStyles()->GetItem(1)->ModifiedProperties, para->ModifiedProperties);
  EXPECT_EQ(copy->DefTabWidth, 60);
  EXPECT_EQ(copy->SelectionMode, rpsmParagraph);

  // Values that would overflow the layout's arithmetic come back within their ranges; the legacy
  // "SingleSymbols" protects a style.
  const AnsiString damaged =
      "object RPStyle1: TRPStyle\n"
      "  TextStyles = <\n"
      "    item\n"
      "      StyleName = 'Big'\n"
      "      Size = 2000000000\n"
      "      CharScale = -5\n"
      "      VShift = 99999\n"
      "      SingleSymbols = True\n"
      "    end>\n"
      "  ParaStyles = <\n"
      "    item\n"
      "      LeftIndent = -2147483647\n"
      "      Border.Width = 100000\n"
      "    end>\n"
      "  DefTabWidth = 0\n"
      "end\n";
  auto read = Own(Create<TRPStyle>(nullptr));
  test::ComponentFromText(damaged, read.get());
  TFontInfo* big = read->TextStyles()->GetItem(0);
  EXPECT_EQ(big->Size, 1638);
  EXPECT_EQ(big->CharScale, 1);
  EXPECT_EQ(big->VShift, 1000);
  // The one legacy Boolean turns into two protection options, and writing the style again uses
  // only the newer property.
  EXPECT_EQ(big->Protection, (TRPProtectOptions{rpprStyleProtect, rpprDoNotAutoSwitch}));
  EXPECT_EQ(read->ParaStyles()->GetItem(0)->LeftIndent, -1000000);
  EXPECT_EQ(read->ParaStyles()->GetItem(0)->Border.Width, 1000);
  EXPECT_EQ(read->DefTabWidth, 1);
  EXPECT_EQ(test::ComponentToText(read.get()).find("SingleSymbols"), AnsiString::npos);  // never written
}

}  // namespace
}  // namespace tk
