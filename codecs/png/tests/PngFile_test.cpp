// The chunk-list codec on the host: every colour type, depth and interlacing against ImageMagick's decoding,
// the chunk-level error table, saving and the chunk rules.
#include "codecs/png/PngFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "codecs/png/ImageData.h"
#include "codecs/png/PngCrc.h"
#include "codecs/png/PngErrors.h"
#include "codecs/png/tests/PngFixtures.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

using png_test::Crafted;
using png_test::FillStream;

// Reads `bytes` into `png`; the class and message of what it raised, or none.
struct FileOutcome {
  // Holds the exact class of the exception, compared by address with a ClassInfo; null means that
  // the read finished.
  TClass Raised = nullptr;
  AnsiString Message;
};
// The caller owns the codec object, so after a failure a test can still look at what had been
// read. Only exceptions derived from Exception are turned into an outcome; others pass on to the
// test runner.
FileOutcome LoadFile(TPngFile& png, const std::vector<Byte>& bytes) {
  TMemoryStream stream;
  FillStream(stream, bytes);
  try {
    png.ReadPng(&stream);
  } catch (const Exception& e) {
    return {e.ClassType(), e.Message};
  }
  return {};
}

std::vector<Byte> Save(TPngFile& png) {
  TMemoryStream stream;
  png.WritePng(&stream);
  std::vector<Byte> bytes(std::size_t(stream.Size()));
  // Writing leaves the stream at its end, so it has to be rewound before the bytes are read back.
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), Longint(bytes.size()));
  return bytes;
}

// The buffer holds the high byte of 16-bit samples and the displayed level of smaller ones: exactly the
// high byte of ImageMagick's 16-bit decoding.
void ExpectMatchesImageMagick(const TPngFile& png, const png_test::MatrixEntry& e) {
  const TPngImageBuffer& b = png.HeaderChunk()->ImageBuffer;
  // A failed ASSERT in this helper returns from the helper only, and the calling test goes on with
  // its next statement. The sizes are checked first because the loops below index both images by
  // them.
  ASSERT_EQ(b.Width, e.Width);
  ASSERT_EQ(b.Height, e.Height);
  for (int y = 0; y < e.Height; ++y)
    for (int x = 0; x < e.Width; ++x) {
      const Cardinal c = b.ColorAt(x, y);
      // Colours hold red in the low byte, then green, then blue. A 16-bit red of 0x1234
      // contributes 0x12, since the buffer keeps no low bytes.
      const Cardinal expected =
          e.Sample(x, y, 0) >> 8 | (e.Sample(x, y, 1) >> 8) << 8 | (e.Sample(x, y, 2) >> 8) << 16;
      ASSERT_EQ(c, expected) << "pixel " << x << "," << y;
      // Only colour types 4 and 6 carry an alpha sample in each pixel; for the others alpha is not
      // compared here.
      if (e.ColorType == 4 || e.ColorType == 6) {
        ASSERT_EQ(b.AlphaAt(x, y), e.Sample(x, y, 3) >> 8) << x << "," << y;
      }
    }
}

TEST(PngMatrix, EveryColourTypeDepthAndInterlacingDecodesAsImageMagickDoes) {
  SKIP_WITHOUT_PNG_FIXTURES();
  const auto matrix = png_test::LoadMatrix();
  // A fixed count makes an incomplete fixture set fail, where the loop alone would pass over fewer
  // images.
  ASSERT_EQ(matrix.size(), 60u);
  for (const auto& e : matrix) {
    SCOPED_TRACE(e.Name);
    TPngFile png;
    const FileOutcome o = LoadFile(png, e.Png);
    ASSERT_EQ(o.Raised, nullptr) << o.Message;
    EXPECT_EQ(png.InterlaceMode, e.Interlace);
    ExpectMatchesImageMagick(png, e);
  }
}

// Saved again (2-bit images become 4-bit), each file decodes to the same pixels, plain and interlaced; the
// files are left in saved/ for pngcheck and ImageMagick.
TEST(PngMatrix, SavedFilesDecodeToTheSamePixels) {
  SKIP_WITHOUT_PNG_FIXTURES();
  const std::string out = png_test::FixtureFolder() + "/saved";
  std::filesystem::create_directories(out);
  for (const auto& e : png_test::LoadMatrix()) {
    SCOPED_TRACE(e.Name);
    TPngFile png;
    ASSERT_EQ(LoadFile(png, e.Png).Raised, nullptr);
    const std::vector<Byte> saved = Save(png);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    std::ofstream(out + "/" + e.Name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), std::streamsize(saved.size()));
    TPngFile again;
    const FileOutcome o = LoadFile(again, saved);
    ASSERT_EQ(o.Raised, nullptr) << o.Message;
    ExpectMatchesImageMagick(again, e);
    // The pixel comparison above still holds after the change of depth, as it looks at displayed
    // levels: level 1 of 2 bits is 85, and so is level 5 of 4 bits (5 * 17).
    if (e.Depth == 2) {
      EXPECT_EQ(again.HeaderChunk()->BitDepth, 4);
    }
  }
}

struct CraftedFileCase {
  const char* Name;
  TClass Raised;  // nil: loads
  // Null means that the text is not compared, as for the zlib error, whose text has a test of its
  // own.
  const char* Message;
};

TEST(PngCrafted, EachCaseEndsWithItsErrorOrLoads) {
  SKIP_WITHOUT_PNG_FIXTURES();
  // A width of 65535 loads and 65536 is refused. A file that ends inside a payload, or claims a
  // length it does not have, fails as a CRC error, while one that ends where a chunk should begin
  // fails as an unexpected end. Malformed gAMA and text chunks are tolerated, but a tRNS chunk
  // with 257 entries is not.
  const CraftedFileCase cases[] = {
      {"bad_signature", &EPNGInvalidFileHeader::ClassInfo, EPNGInvalidFileHeaderText},
      {"ihdr_not_first", &EPNGIHDRNotFirst::ClassInfo, EPNGIHDRNotFirstText},
      {"short_ihdr", &EPngInvalidIHDR::ClassInfo, EPngInvalidIHDRText},
      {"width_65536", &EPNGSizeExceeds::ClassInfo, EPNGSizeExceedsText},
      {"width_65535", nullptr, ""},
      {"width_zero", &EPngInvalidIHDR::ClassInfo, EPngInvalidIHDRText},
      {"huge_dimensions", &EPNGOutMemory::ClassInfo, EPNGOutMemoryText},
      {"rgb_depth_4", &EPngInvalidIHDR::ClassInfo, EPngInvalidIHDRText},
      {"colour_type_5", &EPngInvalidIHDR::ClassInfo, EPngInvalidIHDRText},
      {"duplicate_ihdr", &EPngInvalidIHDR::ClassInfo, EPngInvalidIHDRText},
      {"bad_ihdr_crc", &EPngInvalidCRC::ClassInfo, EPngInvalidCRCText},
      {"unknown_critical", &EPNGUnknownCriticalChunk::ClassInfo, EPNGUnknownCriticalChunkText},
      {"unknown_ancillary", nullptr, ""},
      {"chrm", nullptr, ""},
      {"text_between_idats", &EPNGMissingMultipleIDAT::ClassInfo, EPNGMissingMultipleIDATText},
      {"one_byte_idats", nullptr, ""},
      {"empty_idat_between", nullptr, ""},
      {"second_idat_run", nullptr, ""},
      {"no_idat", &EPNGNoImageData::ClassInfo, EPNGNoImageDataText},
      {"short_plte", &EPNGInvalidPalette::ClassInfo, EPNGInvalidPaletteText},
      {"plte_257", &EPNGInvalidPalette::ClassInfo, EPNGInvalidPaletteText},
      {"palette_without_plte", &EPNGInvalidPalette::ClassInfo, EPNGInvalidPaletteText},
      {"palette_index_out_of_range", nullptr, ""},
      {"trns_257", &EPNGInvalidPalette::ClassInfo, EPNGInvalidPaletteText},
      {"short_trns_rgb", nullptr, ""},
      {"short_gama", nullptr, ""},
      {"ztxt", nullptr, ""},
      {"ztxt_no_separator", nullptr, ""},
      {"text_no_separator", nullptr, ""},
      {"length_ffffffff", &EPngInvalidCRC::ClassInfo, EPngInvalidCRCText},
      {"truncated_in_payload", &EPngInvalidCRC::ClassInfo, EPngInvalidCRCText},
      {"truncated_length", &EPngUnexpectedEnd::ClassInfo, EPngUnexpectedEndText},
      {"no_iend", &EPngUnexpectedEnd::ClassInfo, EPngUnexpectedEndText},
      {"zlib_ends_early", nullptr, ""},
      {"zlib_trailing_bytes", nullptr, ""},
      {"zlib_corrupt", &EPNGZLIBError::ClassInfo, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<Byte> bytes = Crafted(c.Name);
    // An empty fixture would also raise an error, and could then pass for the wrong reason.
    ASSERT_FALSE(bytes.empty());
    // Each case gets a new object, so nothing read for one file can influence the next.
    TPngFile png;
    const FileOutcome o = LoadFile(png, bytes);
    EXPECT_EQ(o.Raised, c.Raised) << o.Message;
    if (c.Raised && c.Message) {
      EXPECT_EQ(o.Message, c.Message);
    }
  }
}

TEST(PngCrafted, ZlibErrorsQuoteZlibsResult) {
  SKIP_WITHOUT_PNG_FIXTURES();
  TPngFile png;
  const FileOutcome o = LoadFile(png, Crafted("zlib_corrupt"));
  // The message is the fixed text followed by zlib's own description and its code; -3 is
  // Z_DATA_ERROR.
  EXPECT_EQ(o.Message, AnsiString(EPNGZLIBErrorText) + "data error (-3)");
}

TEST(PngCrafted, FailedReadsKeepTheChunksReadSoFar) {
  SKIP_WITHOUT_PNG_FIXTURES();
  TPngFile png;
  // The outcomes are ignored because the table test above already checks them; here only the chunk
  // list matters. The same object is read into twice, and the counts show that the second read
  // does not add to the chunks of the first.
  LoadFile(png, Crafted("ihdr_not_first"));
  EXPECT_EQ(png.ChunkList.Count(), 0);
  LoadFile(png, Crafted("unknown_critical"));
  ASSERT_EQ(png.ChunkList.Count(), 2);  // IHDR and the unknown chunk that failed
  // In PNG a capital first letter marks a chunk as critical, so an unknown ABCD stops the read. It
  // is already in the list by then, unlike the misplaced first chunk of the file before.
  EXPECT_TRUE(png.ChunkList.ItemAt(1)->TypeIs("ABCD"));
}

// Rows for which the zlib stream had no data keep the buffer's zeros; the rows before them are decoded.
TEST(PngCrafted, AZlibStreamThatEndsEarlyLeavesTheLaterRowsZero) {
  SKIP_WITHOUT_PNG_FIXTURES();
  TPngFile png;
  ASSERT_EQ(LoadFile(png, Crafted("zlib_ends_early")).Raised, nullptr);
  const TPngImageBuffer& b = png.HeaderChunk()->ImageBuffer;
  // The pixels follow x * 17 + y * 29, so column 3 holds 51 in row 0 and 80 in row 1. Row 3 would
  // hold 138 by the same rule, so the 0 found there cannot be decoded data.
  EXPECT_EQ(b.IndexAt(3, 0), (3 * 17) & 255);
  EXPECT_EQ(b.IndexAt(3, 1), (3 * 17 + 29) & 255);
  EXPECT_EQ(b.IndexAt(3, 3), 0);
}

TEST(PngCrafted, OutOfRangePaletteIndicesReadTheZeroedTable) {
  SKIP_WITHOUT_PNG_FIXTURES();
  TPngFile png;
  ASSERT_EQ(LoadFile(png, Crafted("palette_index_out_of_range")).Raised, nullptr);
  EXPECT_EQ(png.GetPixelColor(0, 0), 0x0000FFu);  // index 0: red
  EXPECT_EQ(png.GetPixelColor(5, 0), 0u);         // index 85: beyond the two entries
}

TEST(PngCrafted, TextChunksWithoutSeparatorKeepTheWholePayloadAsKeyword) {
  SKIP_WITHOUT_PNG_FIXTURES();
  for (const char* name : {"text_no_separator", "ztxt_no_separator"}) {
    TPngFile png;
    ASSERT_EQ(LoadFile(png, Crafted(name)).Raised, nullptr);
    // The same lookup serves both names, so a zTXt chunk has to be found as a TChunktEXt too.
    auto* text = png.ChunkList.FirstOf<TChunktEXt>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Keyword, "JustAKeyword");
    EXPECT_EQ(text->Text, "");
  }
  TPngFile png;
  ASSERT_EQ(LoadFile(png, Crafted("ztxt")).Raised, nullptr);
  auto* z = png.ChunkList.FirstOf<TChunkzTXt>();
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->Keyword, "Comment");
  EXPECT_EQ(z->Text.size(), 9000u);
  // Saved and read back, the text is unchanged.
  TPngFile again;
  ASSERT_EQ(LoadFile(again, Save(png)).Raised, nullptr);
  // Saving compresses the text again, so this covers both directions of the zTXt coding.
  EXPECT_EQ(again.ChunkList.FirstOf<TChunkzTXt>()->Text, z->Text);
}

TEST(PngCrafted, ShortAncillaryChunksAreIgnored) {
  SKIP_WITHOUT_PNG_FIXTURES();
  TPngFile rgb;
  ASSERT_EQ(LoadFile(rgb, Crafted("short_trns_rgb")).Raised, nullptr);
  EXPECT_EQ(rgb.TransparencyKind(), TPNGTransparencyMode::NoTransparency);
  TPngFile grey;
  ASSERT_EQ(LoadFile(grey, Crafted("short_gama")).Raised, nullptr);
  // With the gAMA chunk ignored the table stays the exact identity, not merely close to it.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(grey.DisplayGammaTable[i], i);
}

TEST(PngChunks, UnknownAncillaryChunksAreWrittenBackAndChrmIsDropped) {
  SKIP_WITHOUT_PNG_FIXTURES();
  TPngFile png;
  ASSERT_EQ(LoadFile(png, Crafted("unknown_ancillary")).Raised, nullptr);
  const std::vector<Byte> saved = Save(png);
  const std::string text(saved.begin(), saved.end());
  // Type and payload lie next to each other in a file, so one search finds both and shows that
  // they were kept together.
  EXPECT_NE(text.find("abCDkept as it is"), std::string::npos);
  TPngFile chrm;
  ASSERT_EQ(LoadFile(chrm, Crafted("chrm")).Raised, nullptr);
  const std::vector<Byte> without = Save(chrm);
  // Building the string from iterators keeps the zero bytes of the file; a C string would end at
  // the first of them and the search would miss the rest.
  EXPECT_EQ(std::string(without.begin(), without.end()).find("cHRM"), std::string::npos);
}

TEST(PngChunks, RegistryMakesTheClassOfTheTypeOrTheGenericChunk) {
  TPngFile png;
  auto make = [&](const char* code) {
    TPngTypeCode type;
    // A type code is four bare bytes with no terminator, so exactly four are copied.
    std::memcpy(type.data(), code, 4);
    return NewChunkForType(&png, type);
  };
  EXPECT_EQ(make("IHDR")->ClassType(), &TChunkIHDR::ClassInfo);
  EXPECT_EQ(make("zTXt")->ClassType(), &TChunkzTXt::ClassInfo);
  EXPECT_EQ(make("ztxt")->ClassType(), &TChunk::ClassInfo);  // exact case only
  auto unknown = make("abCD");
  // The generic class has no code of its own, as the last check shows, so the chunk itself must
  // remember its type to be written back under it.
  EXPECT_TRUE(unknown->TypeIs("abCD"));
  EXPECT_EQ(TChunk::ClassTypeCode(&TChunkIHDR::ClassInfo), "IHDR");
  EXPECT_EQ(TChunk::ClassTypeCode(&TChunk::ClassInfo), "");
}

TEST(PngChunks, GammaTablesFollowTheGamaValue) {
  TPngFile png;
  // A gAMA chunk stores the gamma times 100000. With a display of 2.2 this value gives 0.45455 *
  // 2.2, practically 1, and so a table within one level of the identity.
  png.BuildGammaTables(45455);
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(png.DisplayGammaTable[i], i, 1);
  png.ResetGammaTables();
  // A value of 0 has no usable curve and must leave the exact identity, where the value before was
  // allowed to be one level off.
  png.BuildGammaTables(0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(png.DisplayGammaTable[i], i);
  png.BuildGammaTables(100000);  // a file gamma of 1 brightens for a 2.2 display
  EXPECT_GT(png.DisplayGammaTable[64], 64);
  // The file table undoes the display table: the level shown for 64 leads back to 64.
  EXPECT_EQ(png.FileGammaTable[png.DisplayGammaTable[64]], 64);
}

TEST(PngChunks, IdatChunkLimitNeverGoesBelow65535) {
  TPngFile png;
  png.SetIdatChunkLimit(1000);
  EXPECT_EQ(png.IdatChunkLimit(), 65535u);
  png.SetIdatChunkLimit(100000);
  EXPECT_EQ(png.IdatChunkLimit(), 100000u);
}

// A noisy RGB image of about 150000 compressed bytes is written as IDAT chunks of the limit and the rest.
TEST(PngChunks, ImageDataIsSplitAtTheChunkLimit) {
  SKIP_WITHOUT_PNG_FIXTURES();
  TPngFile png;
  ASSERT_EQ(LoadFile(png, png_test::LoadMatrix()[0].Png).Raised, nullptr);  // any header to start from
  TChunkIHDR* header = png.HeaderChunk();
  // The fields must be set before PrepareImageBuffer, which lays out the buffer from them.
  header->Width = 250, header->Height = 250, header->BitDepth = 8, header->ColorType = 2;
  header->PrepareImageBuffer();
  std::uint32_t seed = 12345;
  // The generator's middle bits are used because the low bits of such a sequence repeat after
  // short periods. Padding is not stored in a file, so noise written there would not come back and
  // the comparison of whole buffers at the end would fail.
  for (int y = 0; y < 250; ++y)  // the pixels, not the row padding
    for (int i = 0; i < 750; ++i)
      header->ImageBuffer.RowAddress(y)[i] = Byte((seed = seed * 1103515245 + 12345) >> 16);
  png.DeflateLevel = 9;
  // An empty filter set writes every row unfiltered.
  png.RowFilterSet = 0;
  const std::vector<Byte> saved = Save(png);
  std::vector<Cardinal> sizes;
  // The walk starts after the 8-byte signature. Each chunk takes 12 bytes besides its payload: 4
  // of length, 4 of type and 4 of CRC. The condition ensures that length and type can be read.
  for (std::size_t pos = 8; pos + 8 <= saved.size();) {
    const Cardinal length = LoadU32BE(&saved[pos]);
    if (std::memcmp(&saved[pos + 4], "IDAT", 4) == 0) sizes.push_back(length);
    pos += 12 + length;
  }
  // The raw data is 250 rows of 751 bytes, 187750 in all, and noise shrinks little. Three chunks
  // need more than 2 * 65535 = 131070 compressed bytes, and the last one stays below the limit.
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_EQ(sizes[0], 65535u);
  EXPECT_EQ(sizes[1], 65535u);
  EXPECT_LT(sizes[2], 65535u);
  TPngFile again;
  ASSERT_EQ(LoadFile(again, saved).Raised, nullptr);
  EXPECT_EQ(again.HeaderChunk()->ImageBuffer.Pixels, header->ImageBuffer.Pixels);
}

TEST(PngChunks, PixelAccessOfAOneBitImage) {
  SKIP_WITHOUT_PNG_FIXTURES();
  TPngFile png;
  ASSERT_EQ(LoadFile(png, png_test::LoadMatrix()[0].Png).Raised, nullptr);  // 1-bit grey, 13 x 11
  EXPECT_EQ(png.GetPixelColor(-1, 0), 0u);
  // This is a copy of the whole buffer, so a write that lands in another row or in the padding is
  // noticed as well.
  const std::vector<Byte> before = png.HeaderChunk()->ImageBuffer.Pixels;
  png.SetPixelColor(13, 0, 0xFFFFFF);  // outside: nothing
  EXPECT_EQ(png.HeaderChunk()->ImageBuffer.Pixels, before);
  png.SetPixelColor(0, 0, 0x000000);
  png.SetPixelColor(1, 0, 0xFFFFFF);
  EXPECT_EQ(png.GetPixelColor(0, 0), 0u);
  EXPECT_EQ(png.GetPixelColor(1, 0), 0xFFFFFFu);
  // The leftmost pixel is the highest bit. Black in pixel 0 and white in pixel 1 make the top two
  // bits 01, which the mask 0xC0 shows as 0x40.
  EXPECT_EQ(png.RowAddress(0)[0] & 0xC0, 0x40);  // exactly that pixel's bit
}

TEST(PngChunks, GreyWithAlphaTakesTheNearestGreyLevel) {
  SKIP_WITHOUT_PNG_FIXTURES();
  const auto matrix = png_test::LoadMatrix();
  const auto entry =
      std::find_if(matrix.begin(), matrix.end(), [](const auto& e) { return e.Name == "ct4_d8_i0_13x11"; });
  ASSERT_NE(entry, matrix.end());
  TPngFile png;
  ASSERT_EQ(LoadFile(png, entry->Png).Raised, nullptr);
  // The usual luma weights would give about 35 for this colour, so the expected 32 tells the two
  // rules apart.
  png.SetPixelColor(2, 3, 0x102030);  // red 48, green 32, blue 16: grey 32 is nearest
  EXPECT_EQ(png.GetPixelColor(2, 3), 0x202020u);
}

TEST(PngChunks, TimeIsWrittenAndReadBack) {
  TPngFile png;
  TOwned<TChunktIME> time(Create<TChunktIME>(&png));
  time->Year = 2026, time->Month = 12, time->Day = 12, time->Second = 59;
  TMemoryStream stream;
  time->WriteToStream(&stream);
  // The first 8 bytes are the length and the type, which ReadFromStream is given as arguments
  // instead of reading them. The payload of 7 bytes is a two-byte year and one byte each for
  // month, day, hour, minute and second.
  stream.SetPosition(8);
  TOwned<TChunktIME> back(Create<TChunktIME>(&png));
  back->ReadFromStream(&stream, time->TypeCode, 7);
  EXPECT_EQ(back->Year, 2026);
  EXPECT_EQ(back->Day, 12);
  EXPECT_EQ(back->Second, 59);
}

TEST(PngChunks, CopiesHaveIdentityGammaAndTheCorrectedPixels) {
  SKIP_WITHOUT_PNG_FIXTURES();
  for (const auto& e : png_test::LoadMatrix()) {
    // One kind of image is enough: not interlaced, wider than one pixel and with alpha, so that
    // both the pixels and the alpha plane have content to compare.
    if (e.ColorType != 6 || e.Interlace || e.Width == 1) continue;
    TPngFile png;
    ASSERT_EQ(LoadFile(png, e.Png).Raised, nullptr);
    // A gamma of 0.8 for a 2.2 display makes the source's table differ clearly from the identity,
    // so the check of entry 100 in the copy would fail if the table were copied along.
    png.BuildGammaTables(80000);
    TPngFile copy;
    copy.CopyPngFrom(png);
    EXPECT_EQ(copy.DisplayGammaTable[100], 100);
    EXPECT_EQ(copy.HeaderChunk()->ImageBuffer.Pixels, png.HeaderChunk()->ImageBuffer.Pixels);
    EXPECT_EQ(copy.HeaderChunk()->ImageBuffer.AlphaPlane, png.HeaderChunk()->ImageBuffer.AlphaPlane);
    EXPECT_EQ(copy.ChunkList.Count(), png.ChunkList.Count());
  }
}

// A chunk as a file holds it: length, type, payload, CRC.
void AppendChunk(std::vector<Byte>& file, const char* type, const std::vector<Byte>& payload) {
  Byte word[4];
  StoreU32BE(word, Cardinal(payload.size()));
  file.insert(file.end(), word, word + 4);
  file.insert(file.end(), type, type + 4);
  file.insert(file.end(), payload.begin(), payload.end());
  // The CRC covers the type and the payload but not the length. It is computed here with the
  // codec's own function, so these files cannot reveal an error in that function.
  StoreU32BE(word, PngChunkCrc(reinterpret_cast<const Byte*>(type), payload.data(), payload.size()));
  file.insert(file.end(), word, word + 4);
}

// An 8-bit RGB or RGBA image of 6 x 2 unfiltered pixels (a step of four and a tail), with a gAMA chunk of
// `gamma` when it is not 0; sample k of pixel (x, y) is `ColourSample(x, y, k)`.
Byte ColourSample(int x, int y, int k) { return Byte(x * 40 + y * 7 + k * 50 + (k == 3 ? 90 : 0)); }
std::vector<Byte> ColourImage(int channels, Cardinal gamma) {
  std::vector<Byte> file(PngSignature, PngSignature + 8);
  // The 13 bytes are width, height, depth, colour type, compression, filter and interlace method.
  // The last three stay 0, which means deflate, the standard filters and no interlacing.
  std::vector<Byte> header(13, 0);
  StoreU32BE(header.data(), 6), StoreU32BE(header.data() + 4, 2);
  header[8] = 8, header[9] = Byte(channels == 4 ? 6 : 2);
  AppendChunk(file, "IHDR", header);
  if (gamma) {
    std::vector<Byte> g(4);
    StoreU32BE(g.data(), gamma);
    AppendChunk(file, "gAMA", g);
  }
  std::vector<Byte> rows;
  for (int y = 0; y < 2; ++y) {
    // Each row starts with its filter byte; 0 leaves the samples as they are.
    rows.push_back(0);
    for (int x = 0; x < 6; ++x)
      for (int k = 0; k < channels; ++k) rows.push_back(ColourSample(x, y, k));
  }
  uLongf size = compressBound(uLong(rows.size()));
  std::vector<Byte> packed(size);
  EXPECT_EQ(compress(packed.data(), &size, rows.data(), uLong(rows.size())), Z_OK);
  // compressBound gives the worst case and compress then sets size to what it used. Without the
  // cut the IDAT chunk would end in unused zero bytes.
  packed.resize(size);
  AppendChunk(file, "IDAT", packed);
  AppendChunk(file, "IEND", {});
  return file;
}

// 8-bit colour rows are moved whole when the file sets no gamma; one that does still has every sample
// shown through its table.
TEST(PngChunks, EightBitColourTakesTheFileGammaOrNone) {
  for (const int channels : {3, 4})
    for (const Cardinal gamma : {Cardinal(0), Cardinal(100000)}) {
      SCOPED_TRACE(testing::Message() << channels << " channels, gamma " << gamma);
      TPngFile png;
      const FileOutcome o = LoadFile(png, ColourImage(channels, gamma));
      ASSERT_EQ(o.Raised, nullptr) << o.Message;
      const auto& shown = png.DisplayGammaTable;
      // Makes sure that the file's gamma reached the table: entry 64 moves only when a gAMA chunk
      // is present. Otherwise the comparisons below would hold for an identity table too.
      EXPECT_EQ(shown[64] != 64, gamma != 0);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x) {
          const Cardinal expected = Cardinal(shown[ColourSample(x, y, 0)]) |
                                    Cardinal(shown[ColourSample(x, y, 1)]) << 8 |
                                    Cardinal(shown[ColourSample(x, y, 2)]) << 16;
          EXPECT_EQ(png.GetPixelColor(x, y), expected) << x << "," << y;
          // Alpha is expected as stored, without the gamma table, and an image of three channels
          // reads as fully opaque.
          EXPECT_EQ(png.HeaderChunk()->ImageBuffer.AlphaAt(x, y),
                    channels == 4 ? ColourSample(x, y, 3) : 255);
        }
    }
}

// The filter byte of the first row the encoder wrote, for a one-row grey image of equal bytes.
Byte FirstRowFilter(TPNGFilterSet set, int width) {
  TPngFile png;
  png.RowFilterSet = set;
  TOwned<TChunk> header(Create<TChunkIHDR>(&png));
  // The plain pointer is taken before the move, which leaves the owner empty. It stays valid
  // because the list now holds the same object.
  auto* h = static_cast<TChunkIHDR*>(header.get());
  png.ChunkList.Add(std::move(header));
  h->ColorType = 0, h->BitDepth = 8, h->Height = 1, h->Width = Cardinal(width);
  h->PrepareImageBuffer();
  std::fill(h->ImageBuffer.Pixels.begin(), h->ImageBuffer.Pixels.end(), Byte(7));
  TOwned<TChunkIDAT> idat(Create<TChunkIDAT>(&png));
  TMemoryStream stream;
  // The IDAT chunk is not in the list itself; it reaches the pixels and the filter set through the
  // file object it was created with, so the header must already be listed.
  idat->WriteToStream(&stream);
  std::vector<Byte> bytes(std::size_t(stream.Size()));
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), Longint(bytes.size()));
  std::vector<Byte> rows;
  AnsiString error;
  // The first 4 bytes give the payload length and the next 4 the type, so the zlib data begins at
  // byte 8.
  EXPECT_TRUE(InflateToBuffer(bytes.data() + 8, LoadU32BE(bytes.data()), rows, error, 1 << 20)) << error;
  // Filter types run from 0 to 4, so 255 cannot match an expected value when nothing was decoded.
  return rows.empty() ? 255 : rows[0];
}

TEST(PngFilters, TheFilterWithTheMostRepeatsWinsSubOnTiesNoneForShortRows) {
  const TPNGFilterSet subUp = PngFilterBit(TPNGFilter::Sub) | PngFilterBit(TPNGFilter::Up);
  // Above the first row PNG assumes zeros, so Up leaves sixteen 7s while Sub gives one 7 and
  // fifteen 0s, both long runs of one value.
  EXPECT_EQ(FirstRowFilter(subUp, 16), 1);  // Sub and Up score alike: the first wins
  EXPECT_EQ(FirstRowFilter(subUp, 2), 0);   // too short to score
  EXPECT_EQ(FirstRowFilter(PngFilterBit(TPNGFilter::Sub), 16), 1);
  // With a single filter there is nothing to choose, so the length of the row does not matter: two
  // pixels are enough to get Paeth, type 4.
  EXPECT_EQ(FirstRowFilter(PngFilterBit(TPNGFilter::Paeth), 2), 4);  // a set of one is taken as it is
  EXPECT_EQ(FirstRowFilter(0, 16), 0);
}

}  // namespace
}  // namespace tk
