// Pictures outside items: the document background's picture through RPF in both forms, and a picture's
// hex text and binary block, which refuse damaged lengths and text.
#include <gtest/gtest.h>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/tests/RPFTestData.h"
#include "richtext/formats/tests/win32/TestPictures.h"
#include "richtext/model/RPFGraphics.h"
#include "richtext/model/win32/Background.h"
#include "toolkit/base/Endian.h"

namespace tk::test {
namespace {

// Writes the document with the given background and colour into a fresh stream and returns the raw
// bytes. A refused write comes back as the text "<failed>", which holds no record header, so a
// caller's search for one fails and prints that text.
std::string WriteWithBackground(TCustomRPData* d, TRPBackground* background, TColor color) {
  TMemoryStream s;
  if (!WriteRPF(d, &s, false, nullptr, background, color)) return "<failed>";
  return Bytes(s);
}

TEST(BackgroundRecords, PictureRoundTripsInBothForms) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    TRPFFixture f;
    TRPFOptions o = f.Doc->GetRPFOptions() + TRPFOptions{rpfoSaveBack, rpfoLoadBack};
    // Both branches state the form outright, so each pass is fixed whatever the fixture's default
    // options hold.
    f.Doc->SetRPFOptions(binary ? o + TRPFOptions{rpfoSaveBinary} : o - TRPFOptions{rpfoSaveBinary});
    f.Doc->AddText("text", 0, 0);
    TOwned<TRPBackground> back(Create<TRPBackground>(false));
    back->Style = bsTiled;
    back->AssignImage(Square(6, 5, clGreen), rppaDoNothing, nullptr, false);
    const std::string rpf = WriteWithBackground(f.Doc.get(), back.get(), clYellow);
    // The background record starts with this header: the fifth number is 2 in the binary form and
    // 0 in the text form, and the last two carry the style and the colour. The class name on the
    // next line tells the reader which kind of picture to create.
    const std::string header = "-7 2 0 0 " + std::string(binary ? "2" : "0") + " 0 " +
                               std::to_string(bsTiled) + " " + std::to_string(clYellow) + "\r\nTBitmap\r\n";
    EXPECT_NE(rpf.find(header), std::string::npos) << rpf.substr(0, 80);

    TRPFFixture g;
    g.Doc->SetRPFOptions(f.Doc->GetRPFOptions());
    TOwned<TRPBackground> loaded(Create<TRPBackground>(false));
    // Starts as clNone so that clYellow below can only have come from the stream.
    TColor color = clNone;
    TMemoryStream s;
    SetStream(s, rpf);
    ASSERT_TRUE(LoadRPFFromStream(g.Doc.get(), &s, color, loaded.get(), nullptr));
    EXPECT_EQ(color, clYellow);
    EXPECT_EQ(loaded->Style, bsTiled);
    ASSERT_NE(loaded->GetImage(), nullptr);
    EXPECT_EQ(loaded->GetImage()->Width(), 6);
    EXPECT_EQ(loaded->GetImage()->Height(), 5);
    EXPECT_EQ(Dump(g.Doc.get()), Dump(f.Doc.get()));
    // Writing the loaded document and background again must give the same bytes, which covers the
    // picture's content as well as its size.
    EXPECT_EQ(WriteWithBackground(g.Doc.get(), loaded.get(), color), rpf);

    // Without rpfoLoadBack the picture is read over and the background left alone.
    g.Doc->SetRPFOptions(f.Doc->GetRPFOptions() - TRPFOptions{rpfoLoadBack});
    // A fresh background shows whether the read touches it. The stream is filled again because the
    // first read has used it up, and the read must still succeed, so the picture's lines have to
    // be consumed even though they are not kept.
    TOwned<TRPBackground> untouched(Create<TRPBackground>(false));
    SetStream(s, rpf);
    ASSERT_TRUE(LoadRPFFromStream(g.Doc.get(), &s, color, untouched.get(), nullptr));
    EXPECT_EQ(untouched->GetImage(), nullptr);
    EXPECT_EQ(untouched->Style, bsNoBitmap);
  }
}

TEST(BackgroundRecords, DamagedPicturesEndTheRead) {
  TRPFFixture f;
  f.Doc->SetRPFOptions(f.Doc->GetRPFOptions() + TRPFOptions{rpfoLoadBack});
  // One background serves all the cases, so a picture left behind by a failed read would also show
  // in the cases after it.
  TOwned<TRPBackground> back(Create<TRPBackground>(false));
  const std::string head = "-8 1 3\r\n-7 2 0 0 0 0 1 0\r\n";
  struct Case {
    const char* name;
    std::string lines;
    bool ok;
    Byte warnings;
  } cases[] = {
      {"HexThatIsNoHex", "TBitmap\r\nZZ\r\n", false, 0},
      {"HexThatIsNoBitmap", "TBitmap\r\n0102\r\n", false, 0},
      {"UnknownClass", "TNoSuchPicture\r\n00\r\n", false, rpfwUnknownPicFmt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream s;
    SetStream(s, head + c.lines);
    TColor color = clNone;
    EXPECT_EQ(LoadRPFFromStream(f.Doc.get(), &s, color, back.get(), nullptr), c.ok);
    // Only the unknown class raises a warning; bad data under the known class TBitmap ends the
    // read without one.
    EXPECT_EQ(f.Doc->GetRPFWarnings(), c.warnings);
    EXPECT_EQ(back->GetImage(), nullptr);
  }
}

TEST(GraphicBlocks, RoundTripAndRefuseBadLengths) {
  TOwned<TBitmap> square(Square(4, 3, clRed));
  TMemoryStream s;
  // Two bytes ahead of the block make it start at offset 2, so the test notices a writer or reader
  // that assumes the start of the stream.
  s.Write("xy", 2);
  WriteGraphicBlock(&s, square.get());
  const std::string bytes = Bytes(s);
  // Stops here if the block is too short, because the length is loaded from bytes 2 to 5 next.
  ASSERT_GT(bytes.size(), 6u);
  EXPECT_EQ(s.Position(), static_cast<Int64>(bytes.size()));
  // The length says what follows it.
  const Cardinal n = LoadU32LE(reinterpret_cast<const Byte*>(bytes.data() + 2));
  // The 6 bytes taken off are the two of the prefix and the four of the length itself.
  EXPECT_EQ(n, bytes.size() - 6);
  s.SetPosition(2);
  TOwned<TBitmap> back(Create<TBitmap>());
  ASSERT_TRUE(ReadGraphicBlock(&s, back.get()));
  EXPECT_EQ(back->Width(), 4);
  EXPECT_EQ(GraphicToHex(back.get()), GraphicToHex(square.get()));

  // Lengths beyond the data or negative, and blocks cut short, read nothing and leave the position.
  for (const char high : {'\x01', '\x80'}) {
    std::string damaged = bytes.substr(2);
    // Index 3 is the highest byte of the little-endian length. With 0x01 there the length is at
    // least 16,777,216, far more than this small bitmap's data; with 0x80 it is negative when
    // taken as a signed 32-bit number.
    damaged[3] = high;
    SetStream(s, damaged);
    EXPECT_FALSE(ReadGraphicBlock(&s, back.get()));
    EXPECT_EQ(s.Position(), 0);
  }
  // Three bytes do not even hold the four-byte length.
  SetStream(s, bytes.substr(2, 3));
  EXPECT_FALSE(ReadGraphicBlock(&s, back.get()));

  // Hex text: whole pairs only.
  TOwned<TBitmap> fromHex(Create<TBitmap>());
  EXPECT_TRUE(LoadGraphicFromHex(GraphicToHex(square.get()), fromHex.get()));
  EXPECT_EQ(fromHex->Height(), 3);
  // "ABC" has an odd number of digits, while "GG" is a whole pair of characters that are not hex
  // digits.
  EXPECT_FALSE(LoadGraphicFromHex("ABC", fromHex.get()));
  EXPECT_FALSE(LoadGraphicFromHex("GG", fromHex.get()));
}

}  // namespace
}  // namespace tk::test
