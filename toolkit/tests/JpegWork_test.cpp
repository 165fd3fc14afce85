// The JPEG decoder's work: every scan walks every block of its components however few bytes it holds, so
// files of many repeated scans must cost a few passes over the picture, counted in blocks, and a file of
// several scans reports the coefficients it keeps beside the rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/imaging/JpegFile.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/tests/RepeatedJpegScans.h"

namespace {

using namespace tk;

constexpr int kSide = 512;
// The blocks of a kSide-square picture: luma alone, or luma and two chroma planes of a quarter each.
constexpr Int64 kGreyBlocks = Int64{kSide / 8} * (kSide / 8);
constexpr Int64 kColourBlocks = kGreyBlocks + 2 * (kGreyBlocks / 4);
// The decoder's bound: a dozen passes over the blocks, and a floor for small pictures.
constexpr Int64 kPassesPerBlock = 12, kBlockFloor = 65536;

// The picture encoded once per kind.
const std::vector<Byte>& Encoded(bool grey, bool progressive) {
  static std::vector<Byte> files[2][2];
  std::vector<Byte>& file = files[grey][progressive];
  if (file.empty())
    file = jpeg_scans::Encoded(kSide, kSide, grey, progressive,
                               [](int x, int y, int c) { return Byte(x * 7 + y * 3 + c * 50 ^ y / 9); });
  return file;
}

using jpeg_scans::WithLastScanRepeated;

struct Decoded {
  Int64 Blocks = 0, BufferBytes = 0;
  std::string Error;  // empty: decoded
};

Decoded Decode(const std::vector<Byte>& file) {
  TJpegDecoder decoder(file);
  decoder.ReadHeader();
  Decoded d;
  d.BufferBytes = decoder.BufferBytes();
  std::vector<Byte> rows(std::size_t{kSide} * kSide * (decoder.Grey() ? 1 : 3));
  try {
    decoder.ReadRows(rows.data(), kSide * (decoder.Grey() ? 1 : 3));
  } catch (const EInvalidGraphic& e) {
    d.Error = e.Message.c_str();
  }
  d.Blocks = decoder.DecodedBlocks();
  return d;
}

// Files as encoders write them decode whole, each block walked once per scan that holds it.
TEST(JpegWork, RealFilesWalkEachBlockAFewTimesAndReportTheirBuffer) {
  struct Row {
    const char* name;
    bool grey, progressive;
    Int64 blocks;  // of the picture
    Int64 minPasses, maxPasses;
  };
  const Row rows[] = {
      {"baseline grey", true, false, kGreyBlocks, 1, 1},
      {"baseline colour", false, false, kColourBlocks, 1, 1},
      {"progressive grey", true, true, kGreyBlocks, 6, 6},  // a DC scan, five of AC bands and refinements
      {"progressive colour", false, true, kColourBlocks, 4, 6},  // ten scans, most of one component
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    const Decoded d = Decode(Encoded(r.grey, r.progressive));
    ASSERT_EQ(d.Error, "");
    EXPECT_GE(d.Blocks, r.minPasses * r.blocks);
    EXPECT_LE(d.Blocks, r.maxPasses * r.blocks);
    // Every coefficient kept until the last scan: 64 of two bytes a block.
    EXPECT_EQ(d.BufferBytes, r.progressive ? r.blocks * 128 : 0);
  });
}

// A scan repeated N times adds N x its blocks of work to a file it adds a few hundred bytes to: the work
// stays within a dozen passes over the picture however many scans the file holds, and past that the
// decoder refuses the file before the scan that would exceed it.
TEST(JpegWork, RepeatedScansCostAtMostADozenPassesOverThePicture) {
  struct Row {
    const char* name;
    bool grey;
    int repeats;
    bool refused;
  };
  const Row rows[] = {
      {"grey, 3 more scans", true, 3, false}, {"grey, 100 more", true, 100, true},
      {"grey, 400 more", true, 400, true},    {"colour, 3 more", false, 3, false},
      {"colour, 100 more", false, 100, true}, {"colour, 400 more", false, 400, true},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    const std::vector<Byte> file = WithLastScanRepeated(Encoded(r.grey, /*progressive=*/true), r.repeats);
    const Decoded d = Decode(file);
    const Int64 blocks = r.grey ? kGreyBlocks : kColourBlocks;
    EXPECT_LE(d.Blocks, kPassesPerBlock * blocks + kBlockFloor) << file.size() << " bytes";
    EXPECT_EQ(d.Error, r.refused ? "JPEG error: Too much scan data in JPEG file" : "");
  });
}

}  // namespace
