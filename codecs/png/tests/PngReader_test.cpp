// The second PNG reader's decoding on the host, into a plain bitmap: every colour type, depth and interlacing
// against ImageMagick's decoding in the reader's pixel formats, the crafted table, and the state a load
// must not inherit from the one before.
#include "codecs/png/PngReader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <string>

#include "codecs/png/ImageBuffer.h"
#include "codecs/png/tests/PngFixtures.h"
#include "tests/support/Table.h"
#include "toolkit/base/Endian.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

using png_test::Crafted;

// A bitmap in memory with the forms the reader asks for.
struct TestBitmap : TPngBitmapTarget {
  TColorPixelBits Bits = 0;
  int Width = 0, Height = 0;
  std::vector<TColorEntry> Palette;
  std::vector<std::vector<Byte>> Rows;
  std::optional<Cardinal> Transparent;

  TColorPixelBits TargetPixelBits() override { return Bits; }
  void SetTargetPixelBits(TColorPixelBits bits) override { Bits = bits; }
  void SetTargetPalette(const std::vector<TColorEntry>& entries) override { Palette = entries; }
  void SetTargetSize(int width, int height) override {
    Width = width, Height = height;
    Rows.assign(std::size_t(height),
                std::vector<Byte>((std::size_t(width) * std::size_t(Bits) + 31) / 32 * 4));
  }
  // Indexed forms take the nearest palette entry, as a canvas fill would.
  void FillTarget(Cardinal rgb) override {
    const int r = int(rgb & 255), g = int(rgb >> 8 & 255), b = int(rgb >> 16 & 255);
    int index = 0, best = 1 << 30;
    for (std::size_t i = 0; i < Palette.size(); ++i) {
      const auto& e = Palette[i];
      const int d = (e.Red - r) * (e.Red - r) + (e.Green - g) * (e.Green - g) + (e.Blue - b) * (e.Blue - b);
      if (d < best) best = d, index = int(i);
    }
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        Byte* row = Rows[std::size_t(y)].data();
        if (Bits >= 24) {
          Byte* p = row + std::size_t(x) * std::size_t(Bits / 8);
          p[0] = Byte(b), p[1] = Byte(g), p[2] = Byte(r);
        } else if (Bits == 8) {
          row[x] = Byte(index);
        } else {
          WritePackedSample(row, std::size_t(x), Bits, Byte(index));
        }
      }
  }
  void SetTargetTransparentColor(Cardinal rgb) override { Transparent = rgb; }
  Byte* TargetRow(int row) override { return Rows.at(std::size_t(row)).data(); }

  // Red, green, blue and alpha (255 below 32 bits) of a pixel.
  std::array<int, 4> Pixel(int x, int y) const {
    const Byte* row = Rows[std::size_t(y)].data();
    if (Bits >= 24) {
      const Byte* p = row + std::size_t(x) * std::size_t(Bits / 8);
      return {p[2], p[1], p[0], Bits == 32 ? p[3] : 255};
    }
    const Byte index = Bits == 8 ? row[x] : ReadPackedSample(row, std::size_t(x), Bits);
    const TColorEntry e = index < Palette.size() ? Palette[index] : TColorEntry{};
    return {e.Red, e.Green, e.Blue, 255};
  }
};

struct Outcome {
  TClass Raised = nullptr;
  AnsiString Message;
};
Outcome Load(TColorManager& converter, TestBitmap& bitmap, const std::vector<Byte>& bytes) {
  TMemoryStream stream;
  png_test::FillStream(stream, bytes);
  TPngReader reader(converter, bitmap);
  try {
    reader.LoadFromStream(&stream);
  } catch (const Exception& e) {
    return {e.ClassType(), e.Message};
  }
  return {};
}

TEST(PngReaderMatrix, EveryColourTypeDepthAndInterlacingDecodesInTheReadersPixelFormats) {
  SKIP_WITHOUT_PNG_FIXTURES();
  const auto matrix = png_test::LoadMatrix();
  ASSERT_EQ(matrix.size(), 60u);
  for (const auto& e : matrix) {
    SCOPED_TRACE(e.Name);
    TColorManager converter;
    TestBitmap bitmap;
    const Outcome o = Load(converter, bitmap, e.Png);
    ASSERT_EQ(o.Raised, nullptr) << o.Message;
    const int bits[] = {0, 0, 24, 0, 32, 0, 32};  // by colour type; grey and palette by depth
    const int expectedBits = bits[e.ColorType] ? bits[e.ColorType] : e.Depth == 1 ? 1 : e.Depth <= 4 ? 4 : 8;
    ASSERT_EQ(bitmap.Bits, expectedBits);
    // 16-bit samples are scaled (v x 255 div 65535); smaller ones are exact levels.
    auto level = [&](unsigned sample) { return int(e.Depth == 16 ? sample * 255 / 65535 : sample >> 8); };
    for (int y = 0; y < e.Height; ++y)
      for (int x = 0; x < e.Width; ++x) {
        const auto p = bitmap.Pixel(x, y);
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(p[c], level(e.Sample(x, y, c))) << x << "," << y << " channel " << c;
        if (e.ColorType == 4 || e.ColorType == 6) {
          ASSERT_EQ(p[3], level(e.Sample(x, y, 3))) << x << "," << y;
        }
      }
  }
}

struct CraftedCase {
  const char* Name;
  TClass Raised;  // nil: loads
  const char* Message;
};

TEST(PngReaderCrafted, EachCaseEndsWithItsErrorOrLoads) {
  SKIP_WITHOUT_PNG_FIXTURES();
  const AnsiString invalid = Format(SInvalidFormat, {"PNG"}), crc = Format(SCrcError, {"PNG"});
  const AnsiString palette = Format(SInvalidPalette, {"PNG"}), colour = Format(SInvalidColorFormat, {"PNG"});
  const AnsiString large = Format(SImageTooLarge, {"PNG"});
  const CraftedCase cases[] = {
      {"bad_signature", &EInvalidGraphic::ClassInfo, invalid.c_str()},
      {"ihdr_not_first", &EInvalidGraphic::ClassInfo, invalid.c_str()},
      {"short_ihdr", &EInvalidGraphic::ClassInfo, invalid.c_str()},
      {"width_zero", &EInvalidGraphic::ClassInfo, invalid.c_str()},
      {"width_65536", &EInvalidGraphic::ClassInfo, large.c_str()},
      {"width_65535", &EInvalidGraphic::ClassInfo, large.c_str()},
      {"huge_dimensions", &EInvalidGraphic::ClassInfo, large.c_str()},
      {"rgb_depth_4", &EInvalidGraphic::ClassInfo, colour.c_str()},
      {"colour_type_5", &EInvalidGraphic::ClassInfo, colour.c_str()},
      {"duplicate_ihdr", &EInvalidGraphic::ClassInfo, SCriticalChunk},
      {"bad_ihdr_crc", &EInvalidGraphic::ClassInfo, crc.c_str()},
      {"unknown_critical", &EInvalidGraphic::ClassInfo, SCriticalChunk},
      {"unknown_ancillary", nullptr, ""},
      {"chrm", nullptr, ""},
      {"text_between_idats", nullptr, ""},
      {"one_byte_idats", nullptr, ""},
      {"empty_idat_between", nullptr, ""},
      {"second_idat_run", nullptr, ""},
      {"no_idat", nullptr, ""},
      {"short_plte", &EInvalidGraphic::ClassInfo, palette.c_str()},
      {"plte_257", &EInvalidGraphic::ClassInfo, palette.c_str()},
      {"palette_without_plte", &EInvalidGraphic::ClassInfo, palette.c_str()},
      {"palette_index_out_of_range", nullptr, ""},
      {"trns_257", nullptr, ""},
      {"short_trns_rgb", nullptr, ""},
      {"short_gama", nullptr, ""},
      {"ztxt", nullptr, ""},
      {"ztxt_no_separator", nullptr, ""},
      {"text_no_separator", nullptr, ""},
      {"length_ffffffff", &EReadError::ClassInfo, SReadError},
      {"truncated_in_payload", &EReadError::ClassInfo, SReadError},
      {"truncated_length", &EReadError::ClassInfo, SReadError},
      {"no_iend", &EReadError::ClassInfo, SReadError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<Byte> bytes = Crafted(c.Name);
    ASSERT_FALSE(bytes.empty());
    TColorManager converter;
    TestBitmap bitmap;
    const Outcome o = Load(converter, bitmap, bytes);
    EXPECT_EQ(o.Raised, c.Raised) << o.Message;
    if (c.Raised) {
      EXPECT_EQ(o.Message, c.Message);
    }
  }
}

// The ways the image data of an 8 x 4 grey image ends. A zlib stream that ends before the last row is
// damaged; bytes after a complete stream, in its chunk or in further image data chunks, are ignored; image
// data chunks that stop inside the stream leave the rows they did not reach as filled.
TEST(PngReaderCrafted, EachWayTheImageDataEndsLoadsOrRaises) {
  SKIP_WITHOUT_PNG_FIXTURES();
  const AnsiString extra = Format(SExtraCompressedData, {"PNG"});
  const AnsiString compression = Format(SCompressionError, {"PNG"});
  struct StreamCase {
    const char* Name;
    const char* Message;  // nil: loads, with `Rows` rows decoded and the others white
    int Rows;
  };
  const StreamCase cases[] = {
      {"zlib_exact", nullptr, 4},
      {"zlib_ends_early", extra.c_str(), 0},  // at the end of the second row
      {"zlib_ends_mid_row", extra.c_str(), 0},
      {"zlib_ends_early_interlaced", extra.c_str(), 0},
      {"zlib_trailing_bytes", nullptr, 4},
      {"zlib_trailing_idat", nullptr, 4},
      {"zlib_longer_than_image", nullptr, 4},
      {"zlib_data_runs_out", nullptr, 2},
      {"zlib_corrupt", compression.c_str(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TColorManager converter;
    TestBitmap bitmap;
    const Outcome o = Load(converter, bitmap, Crafted(c.Name));
    if (c.Message) {
      EXPECT_EQ(o.Raised, &EInvalidGraphic::ClassInfo);
      EXPECT_EQ(o.Message, c.Message);
      continue;
    }
    ASSERT_EQ(o.Raised, nullptr) << o.Message;
    ASSERT_EQ(bitmap.Bits, 8);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(bitmap.Pixel(x, y)[0], y < c.Rows ? (x * 17 + y * 29) & 255 : 255) << x << "," << y;
  }
}

// Rows the image data never reached keep the background, scaled from the 2-bit sample to the level shown.
TEST(PngReaderCrafted, RowsWithoutDataKeepTheBackgroundAsShown) {
  SKIP_WITHOUT_PNG_FIXTURES();
  TColorManager converter;
  TestBitmap bitmap;
  ASSERT_EQ(Load(converter, bitmap, Crafted("background_ends_early")).Raised, nullptr);
  ASSERT_EQ(bitmap.Bits, 4);
  EXPECT_EQ(bitmap.Pixel(0, 0)[0], 0);
  EXPECT_EQ(bitmap.Pixel(1, 0)[0], 85);
  EXPECT_EQ(bitmap.Pixel(0, 1)[0], 255);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(bitmap.Pixel(x, 3)[0], 170);
}

TEST(PngReaderCrafted, ALoadDoesNotInheritTheGammaOfTheOneBefore) {
  SKIP_WITHOUT_PNG_FIXTURES();
  TColorManager converter;
  TestBitmap plain, gamma, again;
  ASSERT_EQ(Load(converter, plain, Crafted("unknown_ancillary")).Raised, nullptr);
  ASSERT_EQ(Load(converter, gamma, Crafted("gama_grey")).Raised, nullptr);
  ASSERT_EQ(Load(converter, again, Crafted("unknown_ancillary")).Raised, nullptr);
  EXPECT_NE(gamma.Palette, plain.Palette);  // gamma 1 on a 2.2 display brightens the grey ramp
  EXPECT_EQ(again.Palette, plain.Palette);
  EXPECT_EQ(again.Rows, plain.Rows);
}

TEST(PngReaderCrafted, KeyColoursAndPaletteAlphas) {
  SKIP_WITHOUT_PNG_FIXTURES();
  TColorManager converter;
  TestBitmap rgb;
  ASSERT_EQ(Load(converter, rgb, Crafted("short_trns_rgb")).Raised, nullptr);
  EXPECT_FALSE(rgb.Transparent.has_value());  // too short to name a colour
  TestBitmap palette;
  ASSERT_EQ(Load(converter, palette, Crafted("trns_257")).Raised, nullptr);
  EXPECT_EQ(palette.Bits, 32);  // a palette with transparency keeps its alpha
  EXPECT_EQ(palette.Pixel(0, 0)[3], 0);
  TestBitmap out;
  ASSERT_EQ(Load(converter, out, Crafted("palette_index_out_of_range")).Raised, nullptr);
  EXPECT_EQ(out.Pixel(0, 0), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(out.Pixel(5, 0), (std::array<int, 4>{0, 0, 0, 255}));  // index 85 of two entries
}

// A PNG file written chunk by chunk.
struct TPngWriter {
  std::vector<Byte> Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

  void Chunk(const char* type, const std::vector<Byte>& body) {
    Byte length[4];
    StoreU32BE(length, Cardinal(body.size()));
    Bytes.insert(Bytes.end(), length, length + 4);
    const std::size_t start = Bytes.size();
    Bytes.insert(Bytes.end(), type, type + 4);
    Bytes.insert(Bytes.end(), body.begin(), body.end());
    Byte crc[4];
    StoreU32BE(crc, Cardinal(crc32(0, Bytes.data() + start, uInt(Bytes.size() - start))));
    Bytes.insert(Bytes.end(), crc, crc + 4);
  }
};

// Where a repeated chunk goes in a 16 x 4 picture of 8-bit samples: before its image data, in place of its
// one image data chunk, or after it.
enum class TPlace { BeforeData, AsData, AfterData };

struct TRepeatedChunk {
  const char* name;
  Byte ColourType;  // 0 grey, 3 palette
  const char* Type;
  std::vector<Byte> Body;
  TPlace Place;
  bool PerCopy;         // each copy is read (its work is its own bytes'); else only the first is handled
  const char* Refused;  // nil: loads
};

std::vector<Byte> RepeatedChunkFile(const TRepeatedChunk& r, int copies) {
  constexpr int kWidth = 16, kHeight = 4;
  TPngWriter png;
  std::vector<Byte> header(13);
  StoreU32BE(header.data(), kWidth);
  StoreU32BE(header.data() + 4, kHeight);
  header[8] = 8, header[9] = r.ColourType;
  png.Chunk("IHDR", header);
  if (r.ColourType == 3) {
    std::vector<Byte> palette(768);
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = Byte(i / 3);
    png.Chunk("PLTE", palette);
  }
  auto repeat = [&] {
    for (int i = 0; i < copies; ++i) png.Chunk(r.Type, r.Body);
  };
  if (r.Place == TPlace::BeforeData) repeat();
  std::vector<Byte> raw;
  for (int y = 0; y < kHeight; ++y) {
    raw.push_back(0);
    for (int x = 0; x < kWidth; ++x) raw.push_back(Byte(x * 16 + y));
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<Byte> packed(size);
  compress(packed.data(), &size, raw.data(), uLong(raw.size()));
  packed.resize(size);
  if (r.Place == TPlace::AsData) {
    // The stream cut into `copies` pieces, the last holding the rest.
    const std::size_t piece = std::max<std::size_t>(1, packed.size() / std::size_t(copies));
    for (std::size_t at = 0; at < packed.size(); at += piece)
      png.Chunk("IDAT", {packed.begin() + std::ptrdiff_t(at),
                         packed.begin() + std::ptrdiff_t(std::min(packed.size(), at + piece))});
  } else {
    png.Chunk("IDAT", packed);
  }
  if (r.Place == TPlace::AfterData) repeat();
  png.Chunk("IEND", {});
  return png.Bytes;
}

// Every chunk the reader handles, repeated: a file grows by each copy's bytes, and the reader's work by no
// more than a chunk read a copy, nothing at all for a chunk the format allows once. 2,000 gAMA chunks
// rebuilt the gamma table (256 powers) 2,000 times.
TEST(PngReaderWork, RepeatedChunksCostTheirBytesAndAChunkTheFormatAllowsOnceIsHandledOnce) {
  const std::vector<Byte> gamma{0, 0, 0xB1, 0x8F}, grey2{0, 9}, index1{7}, alphas(16, 128);
  const TRepeatedChunk rows[] = {
      {"gAMA", 0, "gAMA", gamma, TPlace::BeforeData, false, nullptr},
      {"short gAMA", 0, "gAMA", {1}, TPlace::BeforeData, false, nullptr},
      {"gAMA after the data", 0, "gAMA", gamma, TPlace::AfterData, false, nullptr},
      {"grey bKGD", 0, "bKGD", grey2, TPlace::BeforeData, false, nullptr},
      {"palette bKGD", 3, "bKGD", index1, TPlace::BeforeData, false, nullptr},
      {"grey tRNS", 0, "tRNS", grey2, TPlace::BeforeData, false, nullptr},
      {"palette tRNS", 3, "tRNS", alphas, TPlace::BeforeData, false, nullptr},
      {"PLTE", 0, "PLTE", std::vector<Byte>(768, 40), TPlace::BeforeData, false, SCriticalChunk},
      {"an unknown ancillary chunk", 0, "teXt", {'k', 0, 'v'}, TPlace::BeforeData, false, nullptr},
      {"an unknown chunk after the data", 0, "zzZz", {1, 2, 3}, TPlace::AfterData, false, nullptr},
      {"image data in pieces", 0, "IDAT", {}, TPlace::AsData, true, nullptr},
      {"empty image data after the image", 0, "IDAT", {}, TPlace::AfterData, true, nullptr},
  };
  testsupport::ForEachRow(rows, [&](const TRepeatedChunk& r) {
    std::size_t handledOnce = 0;
    for (const int copies : {1, 2000}) {
      SCOPED_TRACE(copies);
      const std::vector<Byte> file = RepeatedChunkFile(r, copies);
      TMemoryStream stream;
      png_test::FillStream(stream, file);
      TColorManager converter;
      TestBitmap bitmap;
      TPngReader reader(converter, bitmap);
      std::string raised;
      try {
        reader.LoadFromStream(&stream);
      } catch (const Exception& e) {
        raised = e.Message.c_str();
      }
      EXPECT_EQ(raised, copies == 1 || !r.Refused ? "" : r.Refused);
      if (copies == 1) {
        handledOnce = reader.ChunksHandled();
        continue;
      }
      EXPECT_LE(reader.ChunksHandled(), handledOnce + (r.PerCopy ? std::size_t(copies) : 0))
          << file.size() << " bytes";
    }
  });
}

TEST(PngReaderRoutines, CrcSwapAndScale) {
  EXPECT_EQ(ReaderCrc32(0, "IEND", 4), 0xAE426082u);
  EXPECT_EQ(ReaderCrc32(ReaderCrc32(0, "IE", 2), "ND", 2), 0xAE426082u);
  EXPECT_EQ(ReaderCrc32(5, nullptr, 0), 0u);
  Cardinal values[2] = {0x01020304u, 0xA0B0C0D0u};
  SwapLongs(values, 2);
  EXPECT_EQ(values[0], 0x04030201u);
  EXPECT_EQ(values[1], 0xD0C0B0A0u);
  EXPECT_EQ(ScaleWord(0xFF00, 255, 65535), 254);
  EXPECT_EQ(ScaleWord(3, 15, 3), 15);
  EXPECT_EQ(ClampToByte(-4), 0);
  EXPECT_EQ(ClampToByte(300), 255);
}

}  // namespace
}  // namespace tk
