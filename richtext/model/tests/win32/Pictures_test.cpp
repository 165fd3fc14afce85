// Picture items: their sizes, painting (probed pixel by pixel), their RPF records with picture bodies in
// both forms and without, the failures a damaged or unknown picture gives, and their RTF picture groups.
#include <gtest/gtest.h>

#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RTFItemContext.h"
#include "richtext/model/tests/RPTestData.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

using test::TDocFixture;

// Checks picture items from the outside: the tests wrap bitmaps of one solid colour in graphic
// items and compare sizes, painted pixels and saved bytes with literal expectations. Square makes
// both the source pictures and the white surface painted on; it returns a raw pointer, which the
// paint test puts into a TOwned. Bytes turns a saved stream into a string, which the record test
// cuts into lines and feeds to ReadRPFLine one at a time, with the same name, mode and state
// variables carried from call to call.
TBitmap* Square(int w, int h, TColor color) {
  auto* b = Create<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(w, h);
  b->Canvas()->Brush()->SetColor(color);
  b->Canvas()->FillRect(TRect{0, 0, w, h});
  return b;
}

// The length comes from the stream, so zero bytes inside a binary body stay in the string instead
// of ending it.
std::string Bytes(TMemoryStream& s) {
  return {static_cast<const char*>(static_cast<const TMemoryStream&>(s).Memory()),
          static_cast<size_t>(s.Size())};
}

TEST(Pictures, SizesFollowSpacingAndTheDisplaySize) {
  TDocFixture f;
  TOwned<TRPGraphicItemInfo> item(TRPGraphicItemInfo::CreateWithImage(f.Doc.get(), Square(16, 16, clRed), 0));
  EXPECT_EQ(item->StyleNo, rpsnPicture);
  // Spacing counts on both sides: 16 + 2 * 1 = 18.
  EXPECT_EQ(item->GetWidth(), 18);
  EXPECT_EQ(item->GetHeight(), 18);
  // Property 3 is the display width. Only the width follows it, 32 + 2 = 34, while the height
  // stays at the picture's own 16 + 2.
  item->SetIntProperty(3, 32);
  EXPECT_EQ(item->GetWidth(), 34);
  EXPECT_EQ(item->GetHeight(), 18);
  item->SetIntProperty(9, -4);  // a negative spacing is none
  EXPECT_EQ(item->Spacing, 0);
  EXPECT_TRUE(item->GetBoolProperty(TRPItemBoolProperty::ibpHasContent));
  EXPECT_TRUE(item->GetBoolProperty(TRPItemBoolProperty::ibpResizable));
  EXPECT_TRUE(item->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbPrintAsBitmap, f.Style.get()));
  TOwned<TRPHotGraphicItemInfo> hot(
      TRPHotGraphicItemInfo::CreateWithImage(f.Doc.get(), Square(4, 4, clRed), 1));
  EXPECT_EQ(hot->StyleNo, rpsnHotPicture);
  EXPECT_TRUE(hot->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbJump, f.Style.get()));
  // A copy has its own picture.
  TOwned<TRPGraphicItemInfo> copy(Create<TRPGraphicItemInfo>(f.Doc.get()));
  copy->AssignItem(item.get());
  // Checked first because a copy without a picture would also pass the inequality below.
  ASSERT_TRUE(copy->GetImage());
  EXPECT_NE(copy->GetImage(), item->GetImage());
  // The display width of 32 and the spacing of 0 both came along with the copy; the bitmap's own
  // width is 16.
  EXPECT_EQ(copy->GetWidth(), 32);
}

// The picture is drawn inside its spacing, stretched to a display size; the selection frame surrounds it.
TEST(Pictures, PaintStretchesAndFrames) {
  TDocFixture f;
  TOwned<TBitmap> surface(Square(80, 40, clWhite));
  TOwned<TRPGraphicItemInfo> item(TRPGraphicItemInfo::CreateWithImage(f.Doc.get(), Square(16, 16, clRed), 0));
  item->ImageWidth = 32;
  f.Style->SelColor = clBlue;
  // The item's corner is at (10, 5) and its spacing is 1, so the picture covers x 11 to 42 and y 6
  // to 21, and the frame runs along x 10 and y 5. Unstretched, the 16 pixels would end at x 26, so
  // the probe at (42, 21) proves the stretching.
  item->Paint(10, 5, surface->Canvas(), rpidsSelected | rpidsControlFocused, f.Style.get(), nullptr);
  const HDC dc = surface->Canvas()->Handle();
  struct Probe {
    const char* what;
    int x, y;
    COLORREF color;
  } probes[] = {
      {"inside, left", 11, 6, RGB(255, 0, 0)},
      {"inside, stretched right", 42, 21, RGB(255, 0, 0)},
      {"past the stretched width", 44, 10, RGB(255, 255, 255)},
      {"frame top", 20, 5, RGB(0, 0, 255)},
      {"frame left", 10, 12, RGB(0, 0, 255)},
      {"below the frame", 20, 25, RGB(255, 255, 255)},
  };
  for (const Probe& p : probes) EXPECT_EQ(GetPixel(dc, p.x, p.y), p.color) << p.what;
}

// Pictures with bodies in text (hex) and binary form, read back through the item's own record reader.
TEST(Pictures, RPFRecordsWithBodies) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    TDocFixture f;
    TRPFOptions o = RPFDefaultOptions;
    // Binary bodies are part of the default options; taking that one option out gives the hex
    // form.
    f.Doc->SetRPFOptions(binary ? o : o - TRPFOptions{rpfoSaveBinary});
    TOwned<TRPGraphicItemInfo> item(TRPGraphicItemInfo::CreateWithImage(f.Doc.get(), Square(3, 2, clRed), 1));
    item->Alt = "red";
    item->ImageHeight = 7;
    TMemoryStream s;
    item->SaveRPF(&s, f.Doc.get(), 0, 0, "pic", nullptr, false);
    const std::string rpf = Bytes(s);
    const std::string head =
        std::string("-3 5 0 0 ") + (binary ? "2" : "0") + " 0 1\r\npic\r\nTBitmap\r\nheight=7\r\nalt=red\r\n";
    // Has to hold before going on, since the body is cut out at exactly this length. The 5 in the
    // header counts the lines that follow it: name, class, height, alt and body.
    ASSERT_EQ(rpf.substr(0, head.size()), head);
    // The body, as the reader hands it over: the binary block without its length, or the hex line.
    std::string body = rpf.substr(head.size());
    // Drops the four length bytes in front of a binary body, or the CR LF that ends the hex line.
    body = binary ? body.substr(4) : body.substr(0, body.size() - 2);
    TOwned<TRPGraphicItemInfo> back(Create<TRPGraphicItemInfo>(f.Doc.get()));
    AnsiString name;
    TRPFLineMode mode = TRPFLineMode::Text;
    TRPFReaderState state = TRPFReaderState::Data;
    const Longint readMode = binary ? rpfReadModeBinary : rpfReadModeText;
    const std::string lines[] = {"pic", "TBitmap", "height=7", "alt=red", body};
    for (int i = 0; i < 5; ++i) {
      // The index and the count of 5 tell the reader what a line is: the name comes first, the
      // class second, the body last, and the properties lie between.
      ASSERT_TRUE(back->ReadRPFLine(lines[i], f.Doc.get(), readMode, i, 5, name, mode, state)) << i;
      if (i == 3) {
        // The switch has to come one line before the body, so that whoever feeds the reader knows
        // to fetch the next piece as a binary block.
        EXPECT_EQ(mode, binary ? TRPFLineMode::BinaryNext : TRPFLineMode::Text);
      }
    }
    // With the last line taken the record is complete, and the state says so.
    EXPECT_EQ(state, TRPFReaderState::Skip);
    EXPECT_EQ(name, "pic");
    ASSERT_TRUE(back->GetImage());
    EXPECT_EQ(back->GetImageWidth(nullptr), 3);
    // The height is the display height from the record, while the width of 3 is the bitmap's own.
    EXPECT_EQ(back->GetImageHeight(nullptr), 7);
    EXPECT_EQ(back->Alt, "red");
    EXPECT_EQ(f.Doc->GetRPFWarnings(), 0);
  }
}

TEST(Pictures, RPFWithoutBodiesAndBrokenRecords) {
  TDocFixture f;
  f.Doc->SetRPFOptions(RPFDefaultOptions - TRPFOptions{rpfoSavePicturesBody});
  TOwned<TRPGraphicItemInfo> item(TRPGraphicItemInfo::CreateWithImage(f.Doc.get(), Square(3, 2, clRed), 0));
  item->ImageFileName = "a.bmp";
  TMemoryStream s;
  item->SaveRPF(&s, f.Doc.get(), 0, -1, "pic", nullptr, true);
  // Without a body the class line goes too, so the count is 2: the name and the file name.
  EXPECT_EQ(Bytes(s), "-3 2 -1 1 1 0 0\r\npic\r\nfilename=a.bmp\r\n");

  AnsiString name;
  TRPFLineMode mode = TRPFLineMode::Text;
  TRPFReaderState state = TRPFReaderState::Data;
  // An unknown class fails the record unless the options let it through (the item then stays empty).
  TOwned<TRPGraphicItemInfo> unknown(Create<TRPGraphicItemInfo>(f.Doc.get()));
  // Index 1 of 3 makes this the class line, so the text is looked up as a graphic class.
  EXPECT_FALSE(unknown->ReadRPFLine("TNoSuchGraphic", f.Doc.get(), 0, 1, 3, name, mode, state));
  EXPECT_EQ(f.Doc->GetRPFWarnings(), rpfwUnknownPicFmt);
  f.Doc->SetRPFOptions(RPFDefaultOptions + TRPFOptions{rpfoIgnoreUnknownPicFmt});
  EXPECT_TRUE(unknown->ReadRPFLine("TNoSuchGraphic", f.Doc.get(), 0, 1, 3, name, mode, state));
  // The body of the unknown class is accepted and dropped, so the rest of a document can still be
  // read.
  EXPECT_TRUE(unknown->ReadRPFLine("0011", f.Doc.get(), 0, 2, 3, name, mode, state));
  EXPECT_FALSE(unknown->GetBoolProperty(TRPItemBoolProperty::ibpHasContent));
  // A body that does not load becomes the broken-picture image, with its warning.
  f.Doc->SetRPFWarnings(0);
  TOwned<TRPGraphicItemInfo> damaged(Create<TRPGraphicItemInfo>(f.Doc.get()));
  EXPECT_TRUE(damaged->ReadRPFLine("TBitmap", f.Doc.get(), 0, 1, 3, name, mode, state));
  // Even in length and all hex digits, so the decoding succeeds and it is the loading of the
  // bitmap that fails.
  EXPECT_TRUE(damaged->ReadRPFLine("424D0000", f.Doc.get(), 0, 2, 3, name, mode, state));
  EXPECT_TRUE(damaged->GetBoolProperty(TRPItemBoolProperty::ibpHasContent));
  EXPECT_EQ(f.Doc->GetRPFWarnings(), rpfwInvalidPicture);
  // Odd or non-hex text is a damaged record.
  EXPECT_FALSE(damaged->ReadRPFLine("ABC", f.Doc.get(), 0, 2, 3, name, mode, state));
  EXPECT_FALSE(damaged->ReadRPFLine("ZZ", f.Doc.get(), 0, 2, 3, name, mode, state));
}

// Both callbacks write nothing, so no font properties or nested documents get into the stream that
// the test compares.
class TContext : public TRPRTFItemContext {
 public:
  void WriteFontProps(TStream*, const TRPMarkerFont&) override {}
  void WriteNestedDocument(TStream*, TCustomRPData*, int) override {}
};

TEST(Pictures, RTFOfABitmapShownLarger) {
  TDocFixture f;
  TOwned<TRPGraphicItemInfo> item(TRPGraphicItemInfo::CreateWithImage(f.Doc.get(), Square(10, 10, clRed), 0));
  item->ImageWidth = 20;
  item->ImageHeight = 20;
  TContext c;
  TMemoryStream s;
  item->SaveRTF(&s, f.Doc.get(), "", c);
  const std::string rtf = Bytes(s);
  // Searching backwards from position 0 is a test for a prefix. The scales are 20 / 10 = 200
  // percent; a row of 10 pixels at 3 bytes is 30 bytes, padded to a multiple of four, 32; the goal
  // size is 10 pixels at 96 per inch in twips, 10 * 1440 / 96 = 150.
  EXPECT_EQ(rtf.rfind("{\\pict\\picscalex200\\picscaley200\\dibitmap0\\wbmwidthbytes32\\picw10\\pich10"
                      "\\picwgoal150\\pichgoal150 28000000",
                      0),
            0u)
      << rtf.substr(0, 120);
  EXPECT_EQ(rtf.back(), '}');
}

}  // namespace
}  // namespace tk
