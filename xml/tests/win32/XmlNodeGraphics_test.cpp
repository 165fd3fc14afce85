// TXmlNode's colours, fonts, pens and brushes: what is written, what is skipped, and round trips
// through a document saved to text and parsed again.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/Table.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Brush.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/Pen.h"
#include "toolkit/rtl/Exceptions.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"

namespace tk {
namespace {

// The document's text parsed into a new document, as a program reading its saved settings sees it.
std::unique_ptr<TXmlDocument> Reloaded(TXmlDocument& doc) {
  // The caller owns the copy, and its nodes live only as long as it does. A chain in one
  // expression is fine because the temporary lasts to the end of the statement, but a node pointer
  // that is kept needs the copy in a variable.
  auto copy = std::make_unique<TXmlDocument>();
  copy->ParseFromString(doc.SerializeToString());
  return copy;
}

TEST(XmlNodeGraphics, ColourWrittenAsRgbHexAndReadBack) {
  struct Row {
    const char* name;
    TColor value;
    bool writeDefaults;
    const char* text;  // nil: no child written
  };
  // A TColor keeps red in its lowest byte and blue in the third, so red is $000000FF and blue is
  // $00FF0000, the reverse of the order used in HTML.
  const Row rows[] = {
      {"red is written in eight digits", clRed, false, "$000000FF"},
      {"blue keeps its byte order", clBlue, false, "$00FF0000"},
      {"black is written when defaults are", clBlack, true, "$00000000"},
      {"black is skipped when defaults are not", clBlack, false, nullptr},
      {"no-colour is an ordinary value", clNone, false, "$1FFFFFFF"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TXmlDocument doc("root");
    doc.WriteDefaultValues = r.writeDefaults;
    doc.GetRoot()->WriteChildColor("c", r.value);
    auto loaded = Reloaded(doc);
    const TXmlNode* child = loaded->GetRoot()->FindChild("c");
    if (!r.text) {
      EXPECT_EQ(child, nullptr);
      // Lime is the value of no row, so reading it means the caller's default was used.
      EXPECT_EQ(loaded->GetRoot()->ReadChildColor("c", clLime), clLime);
      return;
    }
    // This has to stop the test, since the next line uses the pointer.
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetValueText(), r.text);
    EXPECT_EQ(loaded->GetRoot()->ReadChildColor("c", clLime), r.value);
  });
}

TEST(XmlNodeGraphics, SystemColourIsStoredAsItsCurrentRgb) {
  TXmlDocument doc("root");
  doc.GetRoot()->WriteChildColor("c", clHighlight);
  // The writer passes the colour through ColorToRGB, so the file holds plain RGB and the link to
  // the system scheme is gone after reading.
  const TColor read = Reloaded(doc)->GetRoot()->ReadChildColor("c", clLime);
  EXPECT_FALSE(IsSystemColor(read));
  EXPECT_EQ(read, ColorToRGB(clHighlight));
}

TEST(XmlNodeGraphics, ColourThatIsNoNumberRaises) {
  TXmlDocument doc;
  doc.ParseFromString("<root><c>red</c><d>$00FF00</d><e>65280</e></root>");
  const TXmlNode* root = doc.GetRoot();
  // The default stands in only for a missing child. Text that is present goes to StrToInt, which
  // raises for "red".
  EXPECT_THROW(root->ReadChildColor("c", clBlack), EConvertError);
  // Fewer than eight digits are enough, and decimal works too: 65280 is 255 * 256, the same value
  // as $00FF00.
  EXPECT_EQ(root->ReadChildColor("d", clBlack), clLime);
  EXPECT_EQ(root->ReadChildColor("e", clBlack), clLime);
}

TEST(XmlNodeGraphics, FontRoundTrip) {
  TFont font;
  font.SetName("Courier New");
  font.SetColor(clMaroon);
  font.SetSize(9);
  font.SetStyle({fsItalic, fsStrikeOut});
  TXmlDocument doc("root");
  doc.WriteDefaultValues = false;
  doc.GetRoot()->WriteChildFont("font", &font);

  TFont read;
  // These styles are the ones the stored font lacks. They must vanish, because ReadChildFont
  // replaces the style set and does not add to it.
  read.SetStyle({fsBold, fsUnderline});
  Reloaded(doc)->GetRoot()->ReadChildFont("font", &read);
  EXPECT_EQ(read.Name(), "Courier New");
  EXPECT_EQ(read.Color(), clMaroon);
  EXPECT_EQ(read.Size(), 9);
  EXPECT_EQ(read.Style(), TFontStyles({fsItalic, fsStrikeOut}));
}

TEST(XmlNodeGraphics, FontDefaultsAreSkippedAndReadBack) {
  TFont font;
  // Name, colour and size are exactly the defaults that WriteChildFont compares with, so no part
  // is written.
  font.SetName("Arial");
  font.SetColor(clBlack);
  font.SetSize(14);
  TXmlDocument doc("root");
  doc.WriteDefaultValues = false;
  doc.GetRoot()->WriteChildFont("font", &font);
  auto loaded = Reloaded(doc);
  // The font element itself still appears, because the writer creates it before it looks at any
  // part.
  ASSERT_NE(loaded->GetRoot()->FindChild("font"), nullptr);
  EXPECT_EQ(loaded->GetRoot()->FindChild("font")->GetChildCount(), 0);

  // Present but empty, and missing altogether: both give the defaults, and the old style is cleared.
  for (const char* name : {"font", "missing"}) {
    SCOPED_TRACE(name);
    TFont read;
    read.SetName("Tahoma");
    read.SetColor(clRed);
    // Each property starts away from its default, so a reader that left one alone would be
    // noticed.
    read.SetSize(30);
    read.SetStyle({fsBold});
    loaded->GetRoot()->ReadChildFont(name, &read);
    EXPECT_EQ(read.Name(), "Arial");
    EXPECT_EQ(read.Color(), clBlack);
    EXPECT_EQ(read.Size(), 14);
    EXPECT_TRUE(read.Style().Empty());
  }
}

TEST(XmlNodeGraphics, PenRoundTrip) {
  TPen pen;
  // Each value differs from what ReadChildPen supplies for a missing part, so a part lost on the
  // way would come back as the default and fail below.
  pen.SetColor(clTeal);
  pen.SetMode(pmXor);
  pen.SetStyle(psDashDot);
  pen.SetWidth(3);
  TXmlDocument doc("root");
  doc.GetRoot()->WriteChildPen("pen", &pen);

  TPen read;
  Reloaded(doc)->GetRoot()->ReadChildPen("pen", &read);
  EXPECT_EQ(read.Color(), clTeal);
  EXPECT_EQ(read.Mode(), pmXor);
  EXPECT_EQ(read.Style(), psDashDot);
  EXPECT_EQ(read.Width(), 3);
}

// With defaults skipped, every value must still come back: the writer skips only what the reader
// supplies when the part is missing.
TEST(XmlNodeGraphics, SkippedDefaultsReadBackUnchanged) {
  TPen pen;
  // This pen and the black brush differ from the reader's defaults (pmCopy, width 1, white) and
  // must be written even with defaults off. The second pen is the opposite case: its mode and
  // width are left out and supplied again on reading.
  pen.SetMode(pmBlack);
  pen.SetWidth(0);
  TBrush brush;
  brush.SetColor(clBlack);
  TPen copyPen;
  copyPen.SetMode(pmCopy);
  copyPen.SetWidth(1);
  TXmlDocument doc("root");
  doc.WriteDefaultValues = false;
  doc.GetRoot()->WriteChildPen("pen", &pen);
  doc.GetRoot()->WriteChildPen("copy", &copyPen);
  doc.GetRoot()->WriteChildBrush("brush", &brush);

  auto reloaded = Reloaded(doc);
  TPen readPen, readCopy;
  TBrush readBrush;
  reloaded->GetRoot()->ReadChildPen("pen", &readPen);
  reloaded->GetRoot()->ReadChildPen("copy", &readCopy);
  reloaded->GetRoot()->ReadChildBrush("brush", &readBrush);
  EXPECT_EQ(readPen.Mode(), pmBlack);
  EXPECT_EQ(readPen.Width(), 0);
  EXPECT_EQ(readCopy.Mode(), pmCopy);
  EXPECT_EQ(readCopy.Width(), 1);
  EXPECT_EQ(readBrush.Color(), clBlack);
}

TEST(XmlNodeGraphics, PenPartsMissingOrOutOfRangeReadAsDefaults) {
  TXmlDocument doc;
  // Mode 99 lies above the last pen mode and Style -1 below the first, so ReadChildOrdinal gives
  // the default for both. Color and Width are simply absent.
  doc.ParseFromString("<root><pen><Mode>99</Mode><Style>-1</Style></pen></root>");
  // The two names take different branches of ReadChildPen, one reading part by part and one
  // setting everything at once. Their defaults are written out separately and must stay equal.
  for (const char* name : {"pen", "missing"}) {
    SCOPED_TRACE(name);
    TPen read;
    read.SetColor(clRed);
    read.SetMode(pmNot);
    read.SetStyle(psDot);
    read.SetWidth(7);
    doc.GetRoot()->ReadChildPen(name, &read);
    EXPECT_EQ(read.Color(), clBlack);
    EXPECT_EQ(read.Mode(), pmCopy);
    EXPECT_EQ(read.Style(), psSolid);
    EXPECT_EQ(read.Width(), 1);
  }
}

TEST(XmlNodeGraphics, BrushRoundTrip) {
  TBrush brush;
  // Neither navy nor bsCross is a brush default, so both must really come from the document.
  brush.SetColor(clNavy);
  brush.SetStyle(bsCross);
  TXmlDocument doc("root");
  doc.GetRoot()->WriteChildBrush("brush", &brush);

  TBrush read;
  Reloaded(doc)->GetRoot()->ReadChildBrush("brush", &read);
  EXPECT_EQ(read.Color(), clNavy);
  EXPECT_EQ(read.Style(), bsCross);
}

TEST(XmlNodeGraphics, MissingBrushIsSolidWhiteWithoutPattern) {
  // The bitmap is declared before the brush, so the brush that refers to it is destroyed first.
  TBitmap pattern;
  pattern.SetWidth(8);
  pattern.SetHeight(8);
  TBrush read;
  read.SetColor(clRed);
  read.SetStyle(bsDiagCross);
  read.SetBitmap(&pattern);
  TXmlDocument doc("root");
  // The document has no such child, so the reader must reset the whole brush. Colour and style
  // alone would not do: the pattern set above has to be removed as well.
  doc.GetRoot()->ReadChildBrush("brush", &read);
  EXPECT_EQ(read.Color(), clWhite);
  EXPECT_EQ(read.Style(), bsSolid);
  EXPECT_EQ(read.Bitmap(), nullptr);
}

}  // namespace
}  // namespace tk
