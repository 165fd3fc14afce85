// The image file readers as bytes: run-length pixels stay inside the image, ICO and metafile reads take
// exactly their own bytes from a stream, and what the writers make reads back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "toolkit/imaging/BmpFile.h"
#include "toolkit/imaging/IconFile.h"
#include "toolkit/imaging/MetafileFile.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"

namespace {

using namespace tk;

// A packed 8-bit run-length DIB of width x 2 pixels, two colours, and the given runs.
std::vector<Byte> PackedRle8(int width, std::vector<Byte> runs) {
  TDibInfo info(width, 2, 8, std::vector<TDibColor>{{0, 0, 0, 0}, {255, 255, 255, 0}});
  info.Header.biCompression = kDibRle8;
  info.Header.biSizeImage = static_cast<Cardinal>(runs.size());
  std::vector<Byte> bytes(sizeof(TDibHeader) + 2 * sizeof(TDibColor));
  std::memcpy(bytes.data(), &info, bytes.size());
  bytes.insert(bytes.end(), runs.begin(), runs.end());
  return bytes;
}

void Fill(TMemoryStream& stream, const std::vector<Byte>& bytes) {
  stream.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  stream.SetPosition(0);
}

TEST(ImageFormats, RunLengthPixelsPastTheImageAreDropped) {
  // A run of ten in a row of four, the end of the row, a jump far past the image, the end.
  const TDibImage image = ReadPackedDib(PackedRle8(4, {10, 1, 0, 0, 0, 2, 50, 50, 2, 1, 0, 1}));
  ASSERT_EQ(image.Bits.size(), 8u);  // two rows of four, already 32-bit aligned
  EXPECT_EQ(std::vector<Byte>(image.Bits.begin(), image.Bits.begin() + 4), std::vector<Byte>(4, 1));
  EXPECT_EQ(std::vector<Byte>(image.Bits.begin() + 4, image.Bits.end()), std::vector<Byte>(4, 0));
  // An absolute run of six pixels with two bytes left.
  EXPECT_THROW(ReadPackedDib(PackedRle8(4, {0, 6, 1, 1})), EInvalidGraphic);
}

TEST(ImageFormats, IconFileReadsBackAndTakesOnlyItsBytes) {
  TDibInfo color(2, 2, 32);
  const std::vector<Byte> colorBits(16, 0x80), maskBits(8, 0);
  std::vector<Byte> file = MakeIconFile(color.Header, colorBits, maskBits);
  const auto entries = ReadIconDirectory(file);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Width, 2);
  EXPECT_EQ(entries[0].BitCount, 32);
  EXPECT_EQ(entries[0].Offset + entries[0].Size, file.size());

  TMemoryStream stream;
  std::vector<Byte> followed = file;
  followed.insert(followed.end(), {'t', 'a', 'i', 'l'});
  Fill(stream, followed);
  EXPECT_EQ(ReadIconFile(&stream), file);
  EXPECT_EQ(stream.Position(), static_cast<Int64>(file.size()));

  file.resize(file.size() - 4);  // the mask rows cut short
  EXPECT_THROW(ReadIconDirectory(file), EReadError);
}

TEST(ImageFormats, PlaceableMetafileGivesItsSizeAndRecords) {
  const std::vector<Byte> records = {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0,  // header
                                     3, 0, 0, 0, 0, 0};                                      // end
  TMemoryStream stream;
  WritePlaceableHeader(&stream, 2540, 1270, 720);
  stream.WriteBuffer(records.data(), static_cast<Longint>(records.size()));
  stream.WriteBuffer("tail", 4);
  stream.SetPosition(0);
  const TMetafileFile file = ReadMetafileFile(&stream);
  EXPECT_FALSE(file.Enhanced);
  EXPECT_EQ(file.Inch, 720);
  EXPECT_EQ(file.MMWidth, 2540);
  EXPECT_EQ(file.MMHeight, 1270);
  EXPECT_EQ(file.Records, records);
  EXPECT_EQ(stream.Position(), stream.Size() - 4);

  // The records announcing more words than the stream holds.
  static_cast<Byte*>(stream.Memory())[22 + 6] = 200;
  stream.SetPosition(0);
  EXPECT_THROW(ReadMetafileFile(&stream), EInvalidGraphic);
}

}  // namespace
