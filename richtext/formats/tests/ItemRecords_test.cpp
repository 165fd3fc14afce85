// The records and RTF that non-text items write of themselves: exact bytes, read back through the RPF
// reader, and the list-text groups of markers against the writer's list-override table.
#include <gtest/gtest.h>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFFontTable.h"
#include "richtext/formats/tests/RPFTestData.h"
#include "richtext/model/BulletItemInfo.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPLists.h"
#include "richtext/model/RTFItemContext.h"
#include "richtext/model/TabItemInfo.h"

namespace tk::test {
namespace {

// A document with a decimal list whose markers the test adds before a text item each.
struct ItemFixture : TRPFFixture {
  // Gives the sheet list 0 with a single level, which AddMarker refers to by default. Tests that
  // need a second list call AddList again and get list 1.
  ItemFixture() { AddList(Style.get()); }
  static void AddList(TRPStyle* style) {
    TRPListLevel* level = style->ListStyles()->Add()->Levels.Add();
    level->ListType = rplstDecimal;
    level->FormatString = "%0:s.";
    level->StartFrom = 1;
  }
  // The marker must be in the document before AddMarkerToList is called, since that call takes its
  // item index, here the last one. The text item that follows has paragraph -1, so it continues
  // the marker's paragraph instead of starting a new one.
  TRPMarkerItemInfo* AddMarker(Longint startFrom = 1, bool reset = false, Longint listNo = 0) {
    auto* m = TRPMarkerItemInfo::CreateEx(Doc.get(), listNo, 0, startFrom, reset);
    Doc->AddItem("", m);
    Doc->AddMarkerToList(Doc->GetItemCount() - 1);
    Doc->AddTextItem("text", 0, -1, TRPTag());
    return m;
  }
};

// Writes one item's record without the version line that a whole document begins with. The item
// need not belong to the document. The fixed "name" shows up in the result only for item kinds
// that write a name line.
std::string SaveItemRPF(TCustomRPItemInfo* item, TCustomRPData* d, Longint paraNo, bool forceSameAsPrev) {
  TMemoryStream s;
  item->SaveRPF(&s, d, 0, paraNo, "name", nullptr, forceSameAsPrev);
  return Bytes(s);
}

// A list marker, a tab inside its paragraph, a horizontal line: each record as the reader expects it,
// and the document read back writes the same bytes.
TEST(ItemRecords, MarkerTabAndLineRoundTrip) {
  for (bool stringTags : {false, true}) {
    SCOPED_TRACE(stringTags ? "string tags" : "integer tags");
    ItemFixture f;
    // Has to be set before the document is written or read, because it decides whether tags are
    // quoted strings or integers. The tag t "q" then goes out with its inner quotes doubled, while
    // the integer tag is a bare 7.
    if (stringTags) f.Doc->Options.Include(rpoTagsArePChars);
    TRPMarkerItemInfo* marker = f.AddMarker();
    // Adds one property line to the marker's record, so its line count is 1 instead of 0.
    marker->NoHTMLImageSize = true;
    auto* tab = Create<TRPTabItemInfo>(f.Doc.get());
    tab->TextStyleNo = 2;
    tab->Tag = stringTags ? StringTag("t \"q\"") : TRPTag(7);
    f.Doc->AddItem("", tab);
    tab->SetJoinsPrevious(true);
    f.Doc->AddTextItem("after", 0, -1, TRPTag());
    // Color, style and width end the line's record as 255 1 3, after the six fields that records
    // of this version share.
    auto* line = Create<TRPBreakItemInfo>(f.Doc.get());
    line->Color = 255;
    line->Style = 1;
    line->LineWidth = 3;
    f.Doc->AddItem("", line);
    const std::string tag = stringTags ? "\"t \"\"q\"\"\"" : "7";
    const std::string rpf = WriteToString(f.Doc.get());
    EXPECT_EQ(rpf,
              "-8 1 3\r\n"
              "-11 1 0 0 0 0 0 0 1 0\r\nnohtmlsize=1\r\n"
              "0 1 -1 1 0 0\r\ntext\r\n"
              "-12 0 -1 1 0 " +
                  tag +
                  " 2\r\n"
                  "0 1 -1 1 0 0\r\nafter\r\n"
                  "-1 0 0 0 0 0 255 1 3\r\n");
    // The second fixture has the same list 0, so the marker's list number means the same there.
    // The options are copied before loading so that tags are read in the form they were written
    // in.
    ItemFixture g;
    g.Doc->Options = f.Doc->Options;
    ASSERT_TRUE(LoadFromString(g.Doc.get(), rpf));
    EXPECT_EQ(g.Doc->GetRPFWarnings(), 0);
    EXPECT_EQ(Dump(g.Doc.get()), Dump(f.Doc.get()));
    // Dump shows only what items have in common. Losing the marker's nohtmlsize or the line's
    // color and width would show up only in this second writing.
    EXPECT_EQ(WriteToString(g.Doc.get()), rpf);
  }
}

// The last four numbers of a marker's record are list, level, start and reset: 0 0 1 0 at first, 0
// 0 5 1 after the changes. The hint and spacing become property lines, so the line count goes from
// 0 to 2. A text item would carry its hint in the header instead.
TEST(ItemRecords, MarkerAfterSpecExample) {
  ItemFixture f;
  TRPMarkerItemInfo* m = f.AddMarker();
  EXPECT_EQ(SaveItemRPF(m, f.Doc.get(), 0, false), "-11 0 0 0 0 0 0 0 1 0\r\n");
  m->Reset = true;
  m->StartFrom = 5;
  m->Spacing = 4;
  m->Hint = "tip";
  EXPECT_EQ(SaveItemRPF(m, f.Doc.get(), 0, false), "-11 2 0 0 0 0 0 0 5 1\r\nhint=tip\r\nspacing=4\r\n");
}

// Image-list items carry the name line and their properties; hotspots the name only. The option byte and
// the paragraph follow forceSameAsPrev.
TEST(ItemRecords, ImageListItems) {
  ItemFixture f;
  TRPBulletItemInfo bullet(f.Doc.get());
  bullet.ImageIndex = 3;
  bullet.Alt = "pic";
  // The break shows as option 4 in the first record. When the item is forced to continue the
  // previous one, the paragraph becomes -1 and the options become 1, so the break is gone.
  bullet.SetLineBreakBefore(true);
  EXPECT_EQ(SaveItemRPF(&bullet, f.Doc.get(), 0, false), "-6 2 0 4 0 0 0 3\r\nname\r\nalt=pic\r\n");
  EXPECT_EQ(SaveItemRPF(&bullet, f.Doc.get(), 0, true), "-6 2 -1 1 0 0 0 3\r\nname\r\nalt=pic\r\n");
  // Its record ends with two image indexes, 3 and 5. The Alt text set here must not appear, which
  // leaves the name as the single body line.
  TRPHotspotItemInfo hot(f.Doc.get());
  hot.ImageIndex = 3;
  hot.HotImageIndex = 5;
  hot.Alt = "not written";
  EXPECT_EQ(SaveItemRPF(&hot, f.Doc.get(), 2, false), "-4 1 2 0 0 0 0 3 5\r\nname\r\n");
  // Reading: line 0 is the name, the rest properties.
  TRPBulletItemInfo read(f.Doc.get());
  AnsiString name;
  TRPFLineMode mode = TRPFLineMode::Text;
  TRPFReaderState state = TRPFReaderState::Data;
  EXPECT_TRUE(read.ReadRPFLine("alt=x", f.Doc.get(), 0, 0, 2, name, mode, state));
  EXPECT_TRUE(read.ReadRPFLine("alt=pic", f.Doc.get(), 0, 1, 2, name, mode, state));
  EXPECT_EQ(name, "alt=x");
  EXPECT_EQ(read.Alt, "pic");
}

// Forcing an item to continue the previous one clears both break bits and sets the joining bit,
// while the Unicode bit stays because it describes how the text is stored. Without force the
// options pass through unchanged.
TEST(ItemRecords, OptionByteForContinuingItems) {
  struct Case {
    const char* name;
    Byte options;
    bool force;
    Byte expected;
  } cases[] = {
      {"kept", rpioLineBreakBefore | rpioUnicode, false, rpioLineBreakBefore | rpioUnicode},
      {"breaks dropped", rpioPageBreakBefore | rpioLineBreakBefore, true, rpioJoinsPrevious},
      {"unicode kept", rpioUnicode, true, rpioUnicode | rpioJoinsPrevious},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeRPFItemOptions(c.options, c.force), c.expected) << c.name;
}

// A context like the writer's, recording the marker fonts asked for.
class TTestRTFContext : public TRPRTFItemContext {
 public:
  int FontCalls = 0;
  // Writes a fixed mark in place of real font words, so the expected strings can show where the
  // font belongs without depending on a font table.
  void WriteFontProps(TStream* stream, const TRPMarkerFont&) override {
    ++FontCalls;
    WriteStreamString(stream, "<font>");
  }
  void WriteNestedDocument(TStream*, TCustomRPData*, int) override {}
};

// The context is passed by reference and keeps its state between calls, so a test can change one
// setting and save the same item again.
std::string SaveItemRTF(TCustomRPItemInfo* item, TCustomRPData* d, TRPRTFItemContext& c) {
  TMemoryStream s;
  item->SaveRTF(&s, d, "", c);
  return Bytes(s);
}

TEST(ItemRTF, TabsAndLines) {
  ItemFixture f;
  TTestRTFContext c;
  TRPTabItemInfo tab(f.Doc.get());
  EXPECT_EQ(SaveItemRTF(&tab, f.Doc.get(), c), "\\tab ");
  TRPColorList colors;
  // The border color is written as an index into this list: 255 is at position 1, hence \brdrcf1.
  // The list must outlive the calls because the context holds just a pointer to it.
  colors.Add(0);
  colors.Add(255);
  c.ColorList = &colors;
  TRPBreakItemInfo line(f.Doc.get());
  line.LineWidth = 3;
  line.Color = 255;
  // The cell words are repeated after the second \pard, since \pard resets paragraph properties
  // and the text after the line would otherwise fall out of its table cell. The width of 3 pixels
  // becomes 45 twips, 15 for each pixel.
  struct Case {
    int level;
    const char* cell;
  } cases[] = {{0, ""}, {1, "\\intbl\\itap1"}, {3, "\\itap3"}};
  for (const Case& k : cases) {
    c.NestingLevel = k.level;
    EXPECT_EQ(
        SaveItemRTF(&line, f.Doc.get(), c),
        std::string("\\pard") + k.cell + "\\plain\\fs6\\brdrb\\brdrs\\brdrw45\\brdrcf1\\par\\pard" + k.cell);
  }
  line.Color = clNone;
  c.NestingLevel = 0;
  c.TwipsPerPixel = 12.5;  // 37.5 twips: halves to even
  EXPECT_EQ(SaveItemRTF(&line, f.Doc.get(), c),
            "\\pard\\plain\\fs6\\brdrb\\brdrs\\brdrw38\\brdrcf0\\par\\pard");
}

// The fixture has one list with one level, so list numbers -1, 1 and 7, and level 300 further
// down, refer to nothing. Such markers write no bytes and do not even ask for their font.
TEST(ItemRTF, MarkersWithoutALevelWriteNothing) {
  ItemFixture f;
  TTestRTFContext c;
  for (Longint listNo : {-1, 1, 7}) {
    TOwned<TRPMarkerItemInfo> m(TRPMarkerItemInfo::CreateEx(f.Doc.get(), listNo, 0, 1, false));
    EXPECT_EQ(SaveItemRTF(m.get(), f.Doc.get(), c), "") << listNo;
  }
  TOwned<TRPMarkerItemInfo> deep(TRPMarkerItemInfo::CreateEx(f.Doc.get(), 0, 300, 1, false));
  EXPECT_EQ(SaveItemRTF(deep.get(), f.Doc.get(), c), "");
  EXPECT_EQ(c.FontCalls, 0);
}

// Goes through the whole writer, which builds the list and override tables that the marker tests
// compare with. A failure comes back as text, so the searches that follow fail with a readable
// message.
std::string WriteDocRTF(TCustomRPData* d) {
  TMemoryStream s;
  if (!WriteRTF(d, &s, WideString(), 15, nullptr, nullptr, nullptr, nullptr, nullptr, 0, clWindow, false))
    return "<failed>";
  return Bytes(s);
}

// Each marker that restarts the numbering names the override the writer made for it, in order; the others
// name their list's base override.
TEST(ItemRTF, MarkersNameTheirListOverrides) {
  // List 0 numbers its markers 1, 5, 6 and 9: the third one continues from the restart at 5.
  // Overrides are numbered across lists, so list 0 takes 1 for itself and 2 and 3 for its
  // restarts, and the second list gets 4.
  ItemFixture f;
  ItemFixture::AddList(f.Style.get());
  f.AddMarker();
  f.AddMarker(5, true);
  f.AddMarker();
  f.AddMarker(9, true);
  f.AddMarker(1, false, 1);
  const std::string rtf = WriteDocRTF(f.Doc.get());
  EXPECT_NE(rtf.find("{\\listoverride\\listid"), std::string::npos) << rtf;
  for (const char* override :
       {"\\ls1}", "\\levelstartat5}\\ls2}", "\\levelstartat9}\\ls3}", "\\listoverridecount0\\ls4}"})
    EXPECT_NE(rtf.find(override), std::string::npos) << override;
  // Each search starts where the previous match began, so the markers must appear in document
  // order. The third one is numbered 6 but names \ls1 again, the base override of its list.
  size_t at = 0;
  for (const char* text : {"1.\\tab}\\ls1\\ilvl0 ", "5.\\tab}\\ls2\\ilvl0 ", "6.\\tab}\\ls1\\ilvl0 ",
                           "9.\\tab}\\ls3\\ilvl0 ", "1.\\tab}\\ls4\\ilvl0 "}) {
    at = rtf.find(text, at);
    ASSERT_NE(at, std::string::npos) << text << "\n" << rtf;
  }
  EXPECT_EQ(rtf.find("{\\listtext\\pard\\plain\\f"), rtf.find("{\\listtext"));
}

TEST(ItemRTF, UnicodeBullet) {
  ItemFixture f;
  TRPListLevel* level = f.Style->ListStyles()->GetItem(0)->Levels[0];
  level->ListType = rplstUnicodeBullet;
  level->FormatStringW = u"\u2022";
  TTestRTFContext c;
  c.Options = TRPRTFOptions{rprtfDuplicateUnicode};
  TOwned<TRPMarkerItemInfo> m(TRPMarkerItemInfo::CreateEx(f.Doc.get(), 0, 0, 1, false));
  const std::string rtf = SaveItemRTF(m.get(), f.Doc.get(), c);
  // A search from the end limited to position 0 is a test for a prefix. The context was given no
  // override table, and the marker then names \ls0.
  EXPECT_EQ(rtf.rfind("{\\listtext\\pard\\plain<font> \\u8226", 0), 0u) << rtf;
  EXPECT_TRUE(rtf.ends_with("\\u8226 \\bullet \\tab}\\ls0\\ilvl0 ")) << rtf;
}

}  // namespace
}  // namespace tk::test
