// RPF: exact bytes of small documents, round trips through the text and binary forms, the style,
// layout and property sections, and a table of damaged and hostile streams.
#include <gtest/gtest.h>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RPLayoutInfo.h"
#include "richtext/formats/tests/RPFTestData.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RichPaneError.h"
#include "toolkit/base/Endian.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk::test {
namespace {

// Lowest byte first, as the binary parts of the format store their numbers: 24 becomes 18 00 00
// 00. Negative values keep their two's complement bits, so -20 becomes EC FF FF FF.
std::string Le32(Longint v) {
  std::string r(4, '\0');
  StoreU32LE(reinterpret_cast<Byte*>(r.data()), static_cast<Cardinal>(v));
  return r;
}

// A binary record body is its length followed by its bytes. The four bytes of "a\r\nb" get the
// prefix 04 00 00 00, which lets the body contain line ends.
std::string Block(std::string_view data) {
  return Le32(static_cast<Longint>(data.size())) + std::string(data);
}

// List ids are made afresh when a sheet takes list styles over, so they are left out.
std::string CollectionBytes(TCollection* c) {
  // The setting is global, so its old value is put back by the guard on every way out, including
  // an exception while writing. Otherwise later tests would write their lists without ids.
  const bool saved = OmitListIdInStreams;
  OmitListIdInStreams = true;
  ScopeGuard restore([&] { OmitListIdInStreams = saved; });
  TMemoryStream s;
  {
    // The writer lives in an inner scope so that it is destroyed before Bytes looks at the stream,
    // and anything it writes at its end is included.
    TWriter w(&s);
    w.WriteCollection(c);
  }
  return Bytes(s);
}

// Header fields are style, line count, paragraph, options, read mode and tag. Both paragraphs
// agree in everything but their text, so they share one header with a line count of 2. With style
// names switched on, the two style numbers become quoted names and nothing else changes.
TEST(RPFWriter, TwoParagraphsAreFourLines) {
  TRPFFixture f;
  f.Doc->AddText("Hello", 0, 0);
  f.Doc->AddText("World", 0, 0);
  EXPECT_EQ(WriteToString(f.Doc.get()), "-8 1 3\r\n0 2 0 0 0 0\r\nHello\r\nWorld\r\n");
  f.Doc->SetRPFOptions(f.Doc->GetRPFOptions() + TRPFOptions{rpfoUseStyleNames});
  EXPECT_EQ(WriteToString(f.Doc.get()),
            "-8 1 3\r\n\"Normal text\" 2 \"Paragraph Style\" 0 0 0\r\nHello\r\nWorld\r\n");
}

// Even the version line is left out. The reader accepts the empty result, as the last entry of the
// damaged stream table shows.
TEST(RPFWriter, EmptyDocumentWritesNothing) {
  TRPFFixture f;
  EXPECT_EQ(WriteToString(f.Doc.get()), "");
}

// Checkpoints before their items, string tags quoted with doubled quotes, a hint in the header's tail,
// runs broken by a different style, a hint and a page break.
TEST(RPFWriter, SmallDocumentFixture) {
  TRPFFixture f;
  f.Doc->Options.Include(rpoTagsArePChars);
  // The checkpoint waits for the next item added, so this call must come before the title's. Its
  // record carries the name as its body line, and the tail 1 0 holds the raise-event flag followed
  // by the persistent flag.
  f.Doc->AddNamedCheckpoint("start", true, StringTag("c"));
  f.Doc->AddTextItem("Title", 1, 1, StringTag("x \"y\""));
  f.Doc->AddText("Body", 0, 0);
  f.Doc->GetItem(1)->Hint = "tip";
  f.Doc->AddText("Next", 0, 0);
  // Shows as option 2 and forces a new header, although style and paragraph are the same as
  // before. The item after it has paragraph -1 and therefore option 1.
  f.Doc->SetPageBreakBefore(2, true);
  f.Doc->AddText("More", 0, -1);
  EXPECT_EQ(WriteToString(f.Doc.get()),
            "-8 1 3\r\n"
            "-2 1 0 0 0 \"c\" 1 0\r\nstart\r\n"
            "1 1 1 0 0 \"x \"\"y\"\"\"\r\nTitle\r\n"
            "0 1 0 0 0 0 \"tip\"\r\nBody\r\n"
            "0 1 0 2 0 0\r\nNext\r\n"
            "0 1 -1 1 0 0\r\nMore\r\n");
}

TEST(RPFWriter, UnicodeTextInBothForms) {
  TRPFFixture f;
  // The items follow their style's encoding, which gives them option 8. In binary form each text
  // is raw UTF-16 ended by the bytes 29 20 with no CR LF, so the two items take 2 * (4 + 2) = 12
  // bytes. The length is passed explicitly because the literal contains NULs. In text form the
  // read mode is 3 and each text is a line of hex digits.
  f.Style->TextStyles()->GetItem(0)->Unicode = true;
  f.Doc->AddTextWTag(u"Hi", 0, 0, TRPTag());
  f.Doc->AddTextWTag(u"Yo", 0, 0, TRPTag());
  f.Doc->AddText("A", 1, 0);
  EXPECT_EQ(
      WriteToString(f.Doc.get()),
      "-8 1 3\r\n0 2 0 8 0 0\r\n" + std::string("H\0i\0\x29\x20Y\0o\0\x29\x20", 12) + "1 1 0 0 0 0\r\nA\r\n");
  f.Doc->SetRPFOptions(f.Doc->GetRPFOptions() - TRPFOptions{rpfoSaveBinary});
  EXPECT_EQ(WriteToString(f.Doc.get()),
            "-8 1 3\r\n0 2 0 8 3 0\r\n48006900\r\n59006F00\r\n1 1 0 0 0 0\r\nA\r\n");
}

// With no version line, a header has five fields: style, line count, paragraph, read mode and tag.
// In the second header the final 7 is thus the tag, and the options stay 0.
TEST(RPFReader, StreamWithoutVersionHasNoOptionsField) {
  TRPFFixture f;
  ASSERT_TRUE(LoadFromString(f.Doc.get(), "0 1 1 0 0\r\nHi\r\n2 1 0 0 7\r\nThere\r\n"));
  EXPECT_EQ(Dump(f.Doc.get()), "0 p1 o0 t0 |Hi\n2 p0 o0 t7 |There\n");
}

// Names are looked up in the document's own sheet, where Keywords is text style 3 and Centered is
// paragraph style 1. A text style name that is not found falls back to style 0 and the load still
// succeeds.
TEST(RPFReader, StyleNamesInHeaders) {
  TRPFFixture f;
  ASSERT_TRUE(LoadFromString(f.Doc.get(),
                             "-8 1 3\r\n\"Keywords\" 1 \"Centered\" 0 0 0\r\nA\r\n"
                             "\"No such\" 1 \"Centered\" 0 0 0\r\nB\r\n"));
  EXPECT_EQ(Dump(f.Doc.get()), "3 p1 o0 t0 |A\n0 p1 o0 t0 |B\n");
}

// A document with every text feature RPF carries: style runs, the paragraph's default style, line and
// page breaks, continuing items, tags, hints, checkpoints (one trailing), and UTF-16 text, including a
// paragraph separator inside an item.
void FillRichDocument(TRPFFixture& f, bool stringTags) {
  TRPFTestData* d = f.Doc.get();
  if (stringTags) d->Options.Include(rpoTagsArePChars);
  // Text in style 4 is stored as UTF-16. Tests that read this document back set the same flag on
  // their own sheet first, as the reader converts text to the encoding of the style it finds
  // there.
  f.Style->TextStyles()->GetItem(4)->Unicode = true;
  const auto tag = [&](int n) { return stringTags ? StringTag("tag " + std::to_string(n)) : TRPTag(n); };
  // The first two items differ only in their text and can share a header. The empty item after
  // them has another tag and checks that an empty line is kept as an item.
  d->AddTextItem("First", 0, 0, tag(1));
  d->AddTextItem("Second", 0, 0, tag(1));
  d->AddTextItem("", 0, 0, TRPTag());
  d->AddTextItem("bold", 1, -1, TRPTag());
  d->AddTextItem("default", rpsnDefaultStyle, 1, TRPTag());
  d->AddTextItem("broken line", 2, 1, TRPTag());
  // The indexes here and below count the items added so far, so an item inserted earlier in this
  // function would move the breaks and the hint to the wrong text.
  d->SetPageBreakBefore(5, true);
  d->AddTextItem("line", 2, 1, TRPTag());
  d->GetItem(6)->SetLineBreakBefore(true);
  d->AddNamedCheckpoint("mark \"one\"", true, tag(7));
  // The checkpoint can be reached through NotAddedCP only until the next item is added and takes
  // it over.
  d->NotAddedCP->Persistent = true;
  d->AddTextItem("with checkpoint", 3, 0, TRPTag());
  d->GetItem(7)->Hint = "a \"hint\"";
  d->AddNamedCheckpoint("", false, TRPTag());
  d->AddTextItem("continued", 3, -1, tag(2));
  d->AddTextWTag(u"\u4E2D\u6587 text", 4, 0, TRPTag());
  // U+2029 is also what ends a UTF-16 text in binary form, so a separator inside an item must not
  // be mistaken for the item's end.
  d->AddTextWTag(u"split\u2029here", 4, 0, TRPTag());
  // No item follows, so this checkpoint stays in NotAddedCP, where Dump finds it for its last
  // line.
  d->AddNamedCheckpoint("end", false, TRPTag());
}

TEST(RPFRoundTrip, DocumentsSurviveBothForms) {
  for (bool stringTags : {false, true}) {
    for (bool binary : {false, true}) {
      SCOPED_TRACE(std::string(stringTags ? "string tags" : "integer tags") +
                   (binary ? ", binary" : ", text"));
      TRPFFixture f;
      FillRichDocument(f, stringTags);
      TRPFOptions o = f.Doc->GetRPFOptions();
      f.Doc->SetRPFOptions(binary ? o + TRPFOptions{rpfoSaveBinary} : o - TRPFOptions{rpfoSaveBinary});
      const std::string rpf = WriteToString(f.Doc.get());
      TRPFFixture g;
      // The tag option and the Unicode style must match before loading. The RPF options are
      // deliberately not copied yet: the reader has to tell text from binary by the stream itself.
      g.Doc->Options = f.Doc->Options;
      g.Style->TextStyles()->GetItem(4)->Unicode = true;
      ASSERT_TRUE(LoadFromString(g.Doc.get(), rpf));
      EXPECT_EQ(g.Doc->GetRPFWarnings(), 0);
      EXPECT_EQ(Dump(g.Doc.get()), Dump(f.Doc.get()));
      EXPECT_EQ(g.Doc->CPCount, f.Doc->CPCount);
      // Copied now because the second writing must use the same form as the first to give equal
      // bytes.
      g.Doc->SetRPFOptions(f.Doc->GetRPFOptions());
      EXPECT_EQ(WriteToString(g.Doc.get()), rpf);
    }
  }
}

// A picture item without its image (none was loaded, or the document names its files and the
// application gave none) is written without a body and read back as it was, size and file name kept.
TEST(RPFRoundTrip, PicturesWithoutAnImageStay) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    TRPFFixture f;
    f.Doc->AddText("before", 0, 0);
    // Covers the plain picture and the one derived from it with the same fields. The cast gives
    // both list entries one pointer type.
    for (TRPGraphicItemInfo* picture :
         {Create<TRPGraphicItemInfo>(f.Doc.get()),
          static_cast<TRPGraphicItemInfo*>(Create<TRPHotGraphicItemInfo>(f.Doc.get()))}) {
      picture->ImageWidth = 40;
      picture->ImageHeight = 30;
      picture->ImageFileName = "photo.png";
      picture->ParaNo = 0;
      f.Doc->AddItemAsIs("picture", picture);
    }
    f.Doc->AddText("after", 0, -1);
    const TRPFOptions o = f.Doc->GetRPFOptions();
    f.Doc->SetRPFOptions(binary ? o + TRPFOptions{rpfoSaveBinary} : o - TRPFOptions{rpfoSaveBinary});
    const std::string rpf = WriteToString(f.Doc.get());
    TRPFFixture g;
    g.Doc->SetRPFOptions(f.Doc->GetRPFOptions());
    ASSERT_TRUE(LoadFromString(g.Doc.get(), rpf));
    EXPECT_EQ(Dump(g.Doc.get()), Dump(f.Doc.get()));
    // The text before, two pictures and the text after. Index 2 is the derived picture, which the
    // cast to the base type also accepts.
    ASSERT_EQ(g.Doc->GetItemCount(), 4);
    const auto* read = dynamic_cast<const TRPGraphicItemInfo*>(g.Doc->GetItem(2));
    ASSERT_NE(read, nullptr);
    // Dump does not show picture fields, so size and file name are checked here, and for both
    // pictures by comparing the bytes written again.
    EXPECT_EQ(read->ImageWidth, 40);
    EXPECT_EQ(read->ImageFileName, "photo.png");
    EXPECT_EQ(WriteToString(g.Doc.get()), rpf);
  }
}

// Such text cannot be a line of its own; it goes as UTF-16 hex lines and comes back as it was.
TEST(RPFRoundTrip, LineEndsInsideAnsiText) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    TRPFFixture f;
    f.Doc->AddText("plain", 0, 0);
    // Added empty and given its text afterwards, so the raw characters are set directly on the
    // item. The length 7 is needed because the text contains a NUL, which would otherwise end it
    // after the c.
    f.Doc->AddItemAsIs("", Create<TRPTextItemInfo>(f.Doc.get()));
    f.Doc->SetItemText(1, std::string("a\rb\nc\0d", 7));
    const TRPFOptions o = f.Doc->GetRPFOptions();
    f.Doc->SetRPFOptions(binary ? o : o - TRPFOptions{rpfoSaveBinary});
    const std::string rpf = WriteToString(f.Doc.get());
    // The same hex lines are expected in both forms. "plain" shares the record and is written as
    // hex too, since a record has one read mode for all its lines. The style is not Unicode, so
    // reading turns both texts back and the option 8 is gone from the items.
    EXPECT_NE(rpf.find("0 2 0 8 3 0\r\n70006C00610069006E00\r\n61000D0062000A00630000006400\r\n"),
              std::string::npos);
    TRPFFixture g;
    ASSERT_TRUE(LoadFromString(g.Doc.get(), rpf));
    EXPECT_EQ(Dump(g.Doc.get()), Dump(f.Doc.get()));
  }
}

// Offsets count from 1 and the end offset is one past the last character taken: 2 to 5 in "Hello"
// gives characters 2, 3 and 4. Each load replaces what the previous one left in the target
// document.
TEST(RPFRoundTrip, SelectionInsideOneItemAndAcrossItems) {
  TOwned<TRPStyle> style(Create<TRPStyle>(nullptr));
  TOwned<TSelectionTestData> d(Create<TSelectionTestData>());
  d->Style = style.get();
  d->AddText("Hello", 0, 0);
  d->AddText("World", 1, -1);
  d->AddText("Again", 0, 0);
  d->From = d->To = 0, d->FromOffs = 2, d->ToOffs = 5;  // "ell"
  TRPFFixture g;
  ASSERT_TRUE(LoadFromString(g.Doc.get(), WriteToString(d.get(), true)));
  EXPECT_EQ(Dump(g.Doc.get()), "0 p0 o0 t0 |ell\n");
  // The first item is cut at its start and the last at its end, while the one between is written
  // whole and still joins the first item's paragraph.
  d->From = 0, d->To = 2, d->FromOffs = 4, d->ToOffs = 3;  // "lo", "World", "Ag"
  ASSERT_TRUE(LoadFromString(g.Doc.get(), WriteToString(d.get(), true)));
  EXPECT_EQ(Dump(g.Doc.get()), "0 p0 o0 t0 |lo\n1 p0 o1 t0 |World\n0 p0 o0 t0 |Ag\n");
  d->ToOffs = 1;  // ends before the last item's first character: the item is left out
  ASSERT_TRUE(LoadFromString(g.Doc.get(), WriteToString(d.get(), true)));
  EXPECT_EQ(Dump(g.Doc.get()), "0 p0 o0 t0 |lo\n1 p0 o1 t0 |World\n");
}

TEST(RPFSections, StylesLoadIntoTheStyleSheet) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    TRPFFixture f;
    f.Doc->Flags = 0x100;
    TRPFOptions o = f.Doc->GetRPFOptions() + TRPFOptions{rpfoSaveTextStyles, rpfoSaveParaStyles};
    f.Doc->SetRPFOptions(binary ? o : o - TRPFOptions{rpfoSaveBinary});
    // The sheet starts with six text styles, so the new one has index 6, the number used for the
    // text below. Each collection is changed from its default so that a load that did nothing
    // would be noticed.
    TFontInfo* quote = f.Style->TextStyles()->Add();
    quote->StyleName = "Quote";
    quote->Size = 14;
    f.Style->ParaStyles()->GetItem(1)->LeftIndent = 30;
    TRPListInfo* list = f.Style->ListStyles()->Add();
    list->StyleName = "Numbers";
    list->Levels.Add()->ListType = rplstDecimal;
    f.Doc->AddText("quoted", 6, 1);
    const std::string rpf = WriteToString(f.Doc.get());

    TRPFFixture g;
    ASSERT_TRUE(LoadFromString(g.Doc.get(), rpf));
    EXPECT_EQ(CollectionBytes(g.Style->TextStyles()), CollectionBytes(f.Style->TextStyles()));
    EXPECT_EQ(CollectionBytes(g.Style->ParaStyles()), CollectionBytes(f.Style->ParaStyles()));
    EXPECT_EQ(CollectionBytes(g.Style->ListStyles()), CollectionBytes(f.Style->ListStyles()));
    // Loading takes the stream's sheet over as it is, so style 6 remains 6. Inserting maps the
    // numbers instead, as the next test shows.
    EXPECT_EQ(Dump(g.Doc.get()), "6 p1 o0 t0 |quoted\n");
  }
}

TEST(RPFSections, InsertedStylesAreMappedIntoTheSheet) {
  TRPFFixture f;
  f.Doc->Flags = 0x100;
  f.Doc->SetRPFOptions(f.Doc->GetRPFOptions() + TRPFOptions{rpfoSaveTextStyles, rpfoSaveParaStyles});
  f.Doc->AddText("keyword", 3, 0);
  f.Doc->AddText("heading", 1, 1);
  const std::string rpf = WriteToString(f.Doc.get());

  // The target sheet lacks Heading and Subheading: Keywords is found equal, Heading is appended.
  TRPFFixture g;
  // Deleting the higher index first keeps the lower one valid. Keywords moves from 3 to 1 and four
  // styles are left.
  g.Style->TextStyles()->Delete(2);
  g.Style->TextStyles()->Delete(1);
  g.Doc->AddText("before", 0, 0);
  TMemoryStream s;
  SetStream(s, rpf);
  int index = 1;
  ASSERT_TRUE(InsertRPFContent(g.Doc.get(), &s, index));
  // The index is moved past the two inserted items, from 1 to 3. Heading is appended as 4 and
  // Subheading as 5, although no item uses the latter, which brings the count back to 6. The
  // stream's style 3 thus becomes 1 and its style 1 becomes 4.
  EXPECT_EQ(index, 3);
  EXPECT_EQ(g.Style->TextStyles()->Count(), 6);
  EXPECT_EQ(g.Style->TextStyles()->GetItem(4)->StyleName, "Heading");
  EXPECT_EQ(Dump(g.Doc.get()), "0 p0 o0 t0 |before\n1 p0 o0 t0 |keyword\n4 p1 o0 t0 |heading\n");

  // Ignoring the stream's styles: style 5 of the stream is beyond a sheet of 3 styles.
  TRPFFixture h;
  // In this mode style numbers in the stream are checked against the target's own sheet, with
  // nothing mapped or appended.
  h.Doc->SetRPFTextStylesReadMode(rpf_sIgnore);
  for (int i = 0; i < 3; ++i) h.Style->TextStyles()->Delete(3);
  const std::string style5 = "-8 1 3\r\n5 1 0 0 0 0\r\nfive\r\n";
  SetStream(s, style5);
  index = 0;
  // The unknown style makes the insert fail, but the warning is still set so that the caller can
  // learn why. With the conversion option the same stream succeeds, reports the same warning and
  // uses style 0. The dump also shows that the failed attempt left no item behind.
  EXPECT_FALSE(InsertRPFContent(h.Doc.get(), &s, index));
  EXPECT_EQ(h.Doc->GetRPFWarnings(), rpfwConvUnknownStyles);
  h.Doc->SetRPFOptions(h.Doc->GetRPFOptions() + TRPFOptions{rpfoConvUnknownStylesToZero});
  SetStream(s, style5);
  ASSERT_TRUE(InsertRPFContent(h.Doc.get(), &s, index));
  EXPECT_EQ(h.Doc->GetRPFWarnings(), rpfwConvUnknownStyles);
  EXPECT_EQ(Dump(h.Doc.get()), "0 p0 o0 t0 |five\n");
}

// An inserted item after a line break belongs to the paragraph it is inserted into, whatever paragraph
// style its header names; what the document then writes loads back to the same bytes.
TEST(RPFReader, InsertedLineBreakTakesTheParagraphsStyle) {
  TRPFFixture f;
  f.Doc->AddText("before", 0, 0);
  f.Doc->AddText("after", 0, 0);
  TMemoryStream s;
  // Options 5 are a line break (4) plus joining (1), and the second record has the break alone.
  // Both name paragraph style 1. After the insert both items have options 4 and paragraph 0, taken
  // from "before".
  SetStream(s, "-8 1 3\r\n1 1 1 5 0 0\r\nTitle\r\n0 1 1 4 0 0\r\nnext\r\n");
  int index = 1;
  ASSERT_TRUE(InsertRPFContent(f.Doc.get(), &s, index));
  EXPECT_EQ(index, 3);
  EXPECT_EQ(Dump(f.Doc.get()),
            "0 p0 o0 t0 |before\n1 p0 o4 t0 |Title\n0 p0 o4 t0 |next\n0 p0 o0 t0 |after\n");
  const std::string written = WriteToString(f.Doc.get());
  // Shares the first document's sheet so that style numbers mean the same, which leaves the
  // paragraph and break handling as the thing compared.
  TOwned<TRPFTestData> copy(TRPFFixture::Make(f.Style.get()));
  ASSERT_TRUE(LoadFromString(copy.get(), written));
  EXPECT_EQ(WriteToString(copy.get()), written);
}

TEST(RPFSections, TextConvertedToTheStylesEncoding) {
  TRPFFixture f;
  // Style 0 is not Unicode, so the units 4100 4200 become the two characters AB and the item loses
  // option 8.
  ASSERT_TRUE(LoadFromString(f.Doc.get(), "-8 1 3\r\n0 1 0 8 3 0\r\n41004200\r\n"));
  EXPECT_EQ(Dump(f.Doc.get()), "0 p0 o0 t0 |AB\n");
  EXPECT_EQ(f.Doc->GetRPFWarnings(), rpfwConvFromUnicode);
  f.Style->TextStyles()->GetItem(1)->Unicode = true;
  ASSERT_TRUE(LoadFromString(f.Doc.get(), "-8 1 3\r\n1 1 0 0 0 0\r\nAB\r\n"));
  EXPECT_EQ(Dump(f.Doc.get()), "1 p0 o8 t0 |41004200\n");
  // An exact comparison: the warning left by the first load must have been cleared when the second
  // began.
  EXPECT_EQ(f.Doc->GetRPFWarnings(), rpfwConvToUnicode);
}

TEST(RPFSections, LayoutAndDocumentProperties) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    TRPFFixture f;
    f.Doc->Flags = 0x100;
    // Saving and loading the layout are separate options. The reading document gets both when the
    // options are copied below.
    TRPFOptions o = f.Doc->GetRPFOptions() + TRPFOptions{rpfoSaveLayout, rpfoLoadLayout};
    f.Doc->SetRPFOptions(binary ? o : o - TRPFOptions{rpfoSaveBinary});
    // A property value with a line end inside would break a format of plain lines, so this checks
    // that it comes back as one entry and not two.
    f.Doc->Properties->Add("Title=two\r\nlines");
    f.Doc->Properties->Add("Author=me");
    f.Doc->AddText("x", 0, 0);
    TOwned<TRPLayoutInfo> layout(Create<TRPLayoutInfo>());
    layout->LeftMargin = 5, layout->TopMargin = 7, layout->MaxTextWidth = 300;
    layout->BiDiMode = rpbdRightToLeft;
    layout->FirstParaAborted = 1, layout->FirstMarkerListNo = 2, layout->FirstMarkerLevel = 1;
    const std::string rpf = WriteToString(f.Doc.get(), false, layout.get());

    TRPFFixture g;
    g.Doc->SetRPFOptions(f.Doc->GetRPFOptions());
    TOwned<TRPLayoutInfo> read(Create<TRPLayoutInfo>());
    ASSERT_TRUE(LoadFromString(g.Doc.get(), rpf, read.get()));
    // The object was created with default values. Loaded tells a layout that was read from one the
    // stream did not contain.
    EXPECT_TRUE(read->Loaded);
    EXPECT_EQ(read->LeftMargin, 5);
    EXPECT_EQ(read->TopMargin, 7);
    EXPECT_EQ(read->MaxTextWidth, 300);
    EXPECT_EQ(read->BiDiMode, rpbdRightToLeft);
    EXPECT_EQ(read->FirstParaAborted, 1);
    EXPECT_EQ(read->FirstMarkerListNo, 2);
    EXPECT_EQ(read->FirstMarkerLevel, 1);
    ASSERT_EQ(g.Doc->Properties->Count(), 2);
    EXPECT_EQ(g.Doc->Properties->Strings(0), "Title=two\r\nlines");
    EXPECT_EQ(g.Doc->Properties->Strings(1), "Author=me");
  }
}

// A layout record of `length` announced bytes (the fields, then zeros), in a text section.
std::string LayoutSection(Longint length, Longint leftMargin) {
  // Two numbers come first, the second being the announced length, then the fields: six numbers
  // and one byte, 25 bytes together. At least those 25 are present whatever length is announced,
  // so a length of 24 tests the announcement and not missing data. A length of 30 adds five zero
  // bytes.
  std::string record = Le32(0) + Le32(length) + Le32(leftMargin) + Le32(1) + Le32(2) + Le32(3) + Le32(4) +
                       Le32(5) + std::string(1, '\x01');
  record.resize(8 + static_cast<size_t>(std::max<Longint>(length, 25)), '\0');
  return "-8 1 3\r\n-9 2 0 0 0 0 3\r\n\r\n" + StringToHex(record) + "\r\n0 1 0 0 0 0\r\nafter\r\n";
}

TEST(RPFSections, LayoutRecordLengths) {
  TRPFFixture f;
  f.Doc->SetRPFOptions(f.Doc->GetRPFOptions() + TRPFOptions{rpfoLoadLayout});
  TOwned<TRPLayoutInfo> layout(Create<TRPLayoutInfo>());
  // The 30 announced bytes are five more than the known fields. The extra ones are skipped and the
  // text record after the section is still found.
  ASSERT_TRUE(LoadFromString(f.Doc.get(), LayoutSection(30, -20), layout.get()));
  EXPECT_EQ(layout->LeftMargin, 0);  // kept within range
  EXPECT_EQ(layout->RightMargin, 1);
  EXPECT_EQ(layout->BiDiMode, rpbdLeftToRight);
  EXPECT_EQ(Dump(f.Doc.get()), "0 p0 o0 t0 |after\n");
  // One byte short of the 25 the fields need. Through the document the load answers false, while
  // the direct call on the layout throws.
  EXPECT_FALSE(LoadFromString(f.Doc.get(), LayoutSection(24, 0), layout.get()));
  EXPECT_THROW(layout->LoadFromBinaryString(std::string(Le32(0) + Le32(24) + std::string(24, '\0'))),
               ERichPaneError);
  // A length beyond the record's own bytes is refused rather than skipped past the data.
  std::string longer = Le32(0) + Le32(1000) + std::string(25, '\0');
  EXPECT_THROW(layout->LoadFromBinaryString(longer), ERichPaneError);
}

TEST(RPFReader, DamagedAndHostileStreams) {
  // Has no line end of its own, so a case can supply a wrong one before the UTF-16 text.
  const std::string unicodeHeader = "-8 1 3\r\n0 1 0 8 0 0";
  struct Case {
    const char* name;
    // A string with a length instead of a plain literal, because several cases contain NUL bytes.
    std::string data;
    bool ok;
    int items;  // kept when the read fails
  };
  // Where a NUL is followed by a digit the literal is split, since "\0" followed directly by a
  // digit would be read as one octal escape. The NUL case takes 20 bytes, 7 + 12 + 1, so its last
  // line ends with the data. The block length F0 FF FF FF is -16 when read as signed.
  const Case cases[] = {
      {"header that does not parse", "-8 1 3\r\nabc\r\n", false, 0},
      {"negative line count", "-8 1 3\r\n0 -1 0 0 0 0\r\n", false, 0},
      {"line count beyond the data", "-8 1 3\r\n0 1000000000 0 0 0 0\r\nA\r\n", false, 1},
      {"data ends inside a record", "-8 1 3\r\n0 2 0 0 0 0\r\nA\r\n", false, 1},
      {"number beyond 32 bits", "-8 1 3\r\n99999999999 1 0 0 0 0\r\nA\r\n", false, 0},
      {"missing field", "-8 1 3\r\n0 1 0 0\r\nA\r\n", false, 0},
      {"unterminated style name", "-8 1 3\r\n\"Normal 1 0 0 0 0\r\nA\r\n", false, 0},
      {"missing CR LF before UTF-16 lines", unicodeHeader + std::string("\nA\0\x29\x20", 5), false, 0},
      {"odd hex text", "-8 1 3\r\n0 1 0 8 3 0\r\n410\r\n", false, 0},
      {"text that is not hex", "-8 1 3\r\n0 1 0 8 3 0\r\n41ZZ\r\n", false, 0},
      {"half a UTF-16 unit", "-8 1 3\r\n0 1 0 8 3 0\r\n410042\r\n", false, 0},
      {"binary block beyond the data",
       "-8 1 3\r\n-9 2 0 0 2 0 1\r\nname\r\n" + std::string("\xF0\xFF\xFF\xFF", 4) + "0E", false, 0},
      {"binary block with a short length", "-8 1 3\r\n-9 2 0 0 2 0 1\r\nname\r\n" + std::string("\x05\0", 2),
       false, 0},
      {"style section that is not a collection", "-8 1 3\r\n-9 2 0 0 0 0 1\r\nname\r\n01\r\n", false, 0},
      {"style section with garbage", "-8 1 3\r\n-9 2 0 0 0 0 1\r\nname\r\n0E01FFFF\r\n", false, 0},
      {"checkpoint with a bad flag", "-8 1 3\r\n-2 1 0 0 0 0 x\r\nn\r\n", false, 0},
      {"background picture that is not hex", "-8 1 3\r\n-7 2 0 0 0 0 0 0\r\nTBitmap\r\nZZ\r\n", false, 0},
      {"unknown kind is skipped", "-8 1 3\r\n-77 2 0 0 0 0\r\nx\r\ny\r\n0 1 0 0 0 0\r\nA\r\n", true, 1},
      {"unknown binary record is skipped",
       "-8 1 3\r\n-77 1 0 0 2 0\r\n" + Block("a\r\nb") + "0 1 0 0 0 0\r\nA\r\n", true, 1},
      {"NUL ends lines",
       std::string("-8 1 3\0"
                   "0 1 0 0 0 0\0"
                   "A\0",
                   20),
       true, 1},
      {"CR alone and LF alone end lines", "-8 1 3\r0 1 0 0 0 0\nA\r", true, 1},
      {"empty data", "", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRPFFixture f;
    EXPECT_EQ(LoadFromString(f.Doc.get(), c.data), c.ok);
    // Checked after failures as well: items read before the damage stay in the document. A count
    // of 1000000000 with one line present keeps that one item and must not reserve space for the
    // rest.
    EXPECT_EQ(f.Doc->GetItemCount(), c.items);
  }
}

TEST(RPFReader, QuotedTagsOnlyFromVersion13) {
  TRPFFixture f;
  // Without this option tags are integers and neither stream would give a string tag.
  f.Doc->Options.Include(rpoTagsArePChars);
  ASSERT_TRUE(LoadFromString(f.Doc.get(), "-8 1 3\r\n0 1 0 0 0 \"a b\"\r\nA\r\n"));
  EXPECT_EQ(Dump(f.Doc.get()), "0 p0 o0 t\"a b\" |A\n");
  // Before 1.3 a tag is one token: the quote is part of it and the rest is the header's tail.
  ASSERT_TRUE(LoadFromString(f.Doc.get(), "-8 1 2\r\n0 1 0 0 0 \"a\r\nA\r\n"));
  EXPECT_EQ(Dump(f.Doc.get()), "0 p0 o0 t\"\"a\" |A\n");
}

// Every prefix of a rich binary document reads without fault; only the whole one and the prefixes that
// end between records succeed.
TEST(RPFReader, EveryTruncationEndsCleanly) {
  TRPFFixture f;
  FillRichDocument(f, true);
  // The style sections and both kinds of text are in the stream, so the cuts also fall inside
  // binary blocks, hex lines, quoted tags and UTF-16 units.
  f.Doc->Flags = 0x100;
  f.Doc->SetRPFOptions(f.Doc->GetRPFOptions() + TRPFOptions{rpfoSaveTextStyles, rpfoSaveParaStyles});
  const std::string rpf = WriteToString(f.Doc.get());
  // Runs from the empty prefix to the whole document, with a fresh target each time. For the
  // shorter ones the result is not checked: the test asks only that reading returns, without an
  // exception or a crash.
  for (size_t n = 0; n <= rpf.size(); ++n) {
    TRPFFixture g;
    g.Doc->Options.Include(rpoTagsArePChars);
    g.Style->TextStyles()->GetItem(4)->Unicode = true;
    const bool ok = LoadFromString(g.Doc.get(), std::string_view(rpf).substr(0, n));
    if (n == rpf.size()) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(Dump(g.Doc.get()), Dump(f.Doc.get()));
    }
  }
}

TEST(RPFBinaryProperty, CellDataRoundTrip) {
  TRPFFixture f;
  FillRichDocument(f, false);
  // Asks for the background to be saved, which the binary property must ignore. The search for "-7
  // " shows that no background record was written, and the option must still be set afterwards
  // because it belongs to the document.
  f.Doc->SetRPFOptions(f.Doc->GetRPFOptions() + TRPFOptions{rpfoSaveBack});
  TMemoryStream s;
  ASSERT_TRUE(SaveRPFToBinaryProperty(f.Doc.get(), &s));
  EXPECT_TRUE(f.Doc->GetRPFOptions().Contains(rpfoSaveBack));
  const std::string bytes = Bytes(s);
  EXPECT_EQ(bytes.find("-7 "), std::string::npos);
  s.SetPosition(0);
  TRPFFixture g;
  g.Style->TextStyles()->GetItem(4)->Unicode = true;
  ASSERT_TRUE(LoadRPFFromBinaryProperty(g.Doc.get(), &s));
  EXPECT_EQ(Dump(g.Doc.get()), Dump(f.Doc.get()));
  // A length beyond the property's bytes, or a negative one, reads nothing.
  for (const char high : {'\x7F', '\x80'}) {
    std::string damaged = bytes;
    damaged[3] = high;
    SetStream(s, damaged);
    EXPECT_FALSE(ReadRPFBinaryProperty(g.Doc.get(), &s));
  }
  // The names the tables use write and read the same property.
  TMemoryStream t;
  ASSERT_TRUE(WriteRPFBinaryProperty(f.Doc.get(), &t));
  EXPECT_EQ(Bytes(t), bytes);
}

TEST(RPFReader, HeaderFieldsByVersion) {
  TRPFFixture f;
  // Quotes inside a style name are doubled in the header, so the parser has to undo that before it
  // looks the name up.
  f.Style->TextStyles()->GetItem(1)->StyleName = "Key \"word\"";
  struct Case {
    const char* name;
    std::string line;
    // The version the line is parsed under. The version line itself is parsed with 0, 0, as
    // nothing is known before it, and delivers its numbers in the header's Major and Minor.
    Longint major, minor;
    bool ok;
    std::string fields;  // StyleNo LineCount ParaNo Options ReadMode Tag |Tail
  } cases[] = {
      {"Version", "-8 1 3", 0, 0, true, "-8 0 0 0 0 0 |"},
      {"TextRecord13", "0 2 1 8 3 7 \"hint\"", 1, 3, true, "0 2 1 8 3 7 |\"hint\""},
      {"NoOptionsBefore12", "0 2 1 3 7", 1, 1, true, "0 2 1 0 3 7 |"},
      {"StyleByName", "\"Key \"\"word\"\"\" 1 \"Nope\" 0 0 0", 1, 3, true, "1 1 0 0 0 0 |"},
      {"CheckpointTail", "-2 1 0 0 0 5 1 0", 1, 3, true, "-2 1 0 0 0 5 |1 0"},
      {"OptionsKeepTheLowFourBits", "0 1 0 255 0 0", 1, 3, true, "0 1 0 15 0 0 |"},
      {"NegativeLineCount", "0 -1 0 0 0 0", 1, 3, false, ""},
      {"MissingTag", "0 1 0 0 0", 1, 3, false, ""},
      {"NotANumber", "x 1 0 0 0 0", 1, 3, false, ""},
      {"UnclosedName", "\"Key 1 0 0 0 0", 1, 3, false, ""},
      {"Beyond32Bits", "0 4294967296 0 0 0 0", 1, 3, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new header for each case, so that a field the parser leaves alone shows its default and
    // not the previous line's value.
    TRPFHeader h;
    ASSERT_EQ(ParseRPFHeader(f.Doc.get(), c.line, c.major, c.minor, h), c.ok);
    if (!c.ok) continue;
    if (h.StyleNo == -8) {
      EXPECT_EQ(h.Major, 1);
      EXPECT_EQ(h.Minor, 3);
    }
    const std::string fields = std::to_string(h.StyleNo) + " " + std::to_string(h.LineCount) + " " +
                               std::to_string(h.ParaNo) + " " + std::to_string(h.Options) + " " +
                               std::to_string(h.ReadMode) + " " + TagString(h.Tag) + " |" +
                               std::string(h.Tail);
    EXPECT_EQ(fields, c.fields);
  }
}

// A document read inside another (a table cell) answers its root's read settings and style maps, and
// leaves the maps to the root, whose read is still going on.
TEST(RPFReader, DocumentsInsideTheRootShareItsMapsAndModes) {
  // Stands in for a table cell's document. Root must be set before the calls below, as it decides
  // where settings and maps are looked up.
  struct TInnerData : TRPFTestData {
    TCustomRPData* Root = nullptr;
    TCustomRPData* GetRootData() override { return Root; }
  };
  TRPFFixture f;
  TOwned<TInnerData> inner(Create<TInnerData>());
  inner->Style = f.Style.get();
  inner->Root = f.Doc.get();
  inner->SetRPFTextStylesReadMode(rpf_sIgnore);
  inner->SetRPFParaStylesReadMode(rpf_sInsertMap);
  // Set through the inner document and read from the outer one, which shows that the value is kept
  // in one place.
  EXPECT_EQ(f.Doc->GetRPFTextStylesReadMode(), rpf_sIgnore);
  EXPECT_EQ(f.Doc->GetRPFParaStylesReadMode(), rpf_sInsertMap);
  TRPFStyleMaps* maps = f.Doc->GetRPFStyleMaps();
  ASSERT_EQ(inner->GetRPFStyleMaps(), maps);
  // The position is the style number in the stream and the value is the number in the sheet: 0
  // stays 0 and 1 becomes 2.
  maps->Text.emplace(std::vector<Longint>{0, 2});
  // Must do nothing when called on an inner document. If it freed the map, the rest of the root's
  // text after the first cell would be read with unmapped styles.
  inner->FreeRPFStyleMaps();
  ASSERT_TRUE(f.Doc->GetRPFStyleMaps()->Text);
  // The inner document's read uses the root's map: its style 1 is the sheet's style 2.
  TMemoryStream s;
  SetStream(s, "-8 1 3\r\n1 1 0 0 0 0\r\nmapped\r\n");
  int index = 0;
  ASSERT_TRUE(InsertRPFContent(inner.get(), &s, index));
  EXPECT_EQ(Dump(inner.get()), "2 p0 o0 t0 |mapped\n");
  // A complete inner read also ends without freeing the map, not just the direct call above.
  ASSERT_TRUE(f.Doc->GetRPFStyleMaps()->Text);
  // The root's own read ends by freeing them.
  SetStream(s, "-8 1 3\r\n0 1 0 0 0 0\r\nroot\r\n");
  index = 0;
  ASSERT_TRUE(InsertRPFContent(f.Doc.get(), &s, index));
  EXPECT_FALSE(f.Doc->GetRPFStyleMaps()->Text);
}

}  // namespace
}  // namespace tk::test
