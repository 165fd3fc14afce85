// The colour manager: bit-depth and scheme conversions, masks, gamma, palettes and its refusals.
#include "codecs/png/ColorManager.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// Only the six layout settings are given; options and gamma keep their defaults unless a test sets
// them afterwards. The setters raise on values out of range, so each layout must use 1 to 16 bits
// and 1 to 4 samples.
TColorManager Layout(TColorScheme in, Byte inBits, Byte inSamples, TColorScheme out, Byte outBits,
                     Byte outSamples) {
  TColorManager m;
  m.SetInScheme(in), m.SetInBits(inBits), m.SetInSamples(inSamples);
  m.SetOutScheme(out), m.SetOutBits(outBits), m.SetOutSamples(outSamples);
  return m;
}

TEST(ColorManager, TwoBitGreyBecomesFourBitLevels) {
  TColorManager m = Layout(TColorScheme::Gray, 2, 1, TColorScheme::Gray, 4, 1);
  // Widening 2 bits to 4 multiplies by 15 / 3 = 5, so that full scale stays full scale: 0, 1, 2, 3
  // become 0, 5, 10, 15. Two pixels share a target byte, the first in the high half, hence 0x05
  // and 0xAF.
  const Byte source[] = {0x1B};  // 0, 1, 2, 3
  Byte target[2] = {};
  const void* sources[] = {source};
  m.ConvertPixelRow(sources, target, 4, 0xFF);
  EXPECT_EQ(target[0], 0x05);
  EXPECT_EQ(target[1], 0xAF);
}

TEST(ColorManager, SixteenBitGreyScalesToEightBits) {
  TColorManager m = Layout(TColorScheme::Gray, 16, 1, TColorScheme::Gray, 8, 1);
  // The samples below are written high byte first. Without this option a little-endian host would
  // load FF 00 as 0x00FF, which scales to 0 and not to 254.
  m.SetInOptions(coByteSwapped16);
  // Scaling is value * 255 / 65535, cut and not rounded: 0xFF00 gives 254 and 0x8000 gives 127.5,
  // stored as 127. Taking just the high byte would give 255 and 128.
  const Byte source[] = {0xFF, 0x00, 0xFF, 0xFF, 0x80, 0x00};
  Byte target[3] = {};
  const void* sources[] = {source};
  m.ConvertPixelRow(sources, target, 3, 0xFF);
  EXPECT_EQ(target[0], 254);
  EXPECT_EQ(target[1], 255);
  EXPECT_EQ(target[2], 127);
}

TEST(ColorManager, SettingsOutOfRangeRaise) {
  TColorManager m;
  EXPECT_THROW(m.SetInBits(17), EColorConversionError);
  EXPECT_THROW(m.SetOutBits(0), EColorConversionError);
  // Widths that are not a power of two are accepted by the setter; only the range is checked
  // there.
  EXPECT_NO_THROW(m.SetInBits(3));
  EXPECT_THROW(m.SetInSamples(5), EColorConversionError);
  try {
    m.SetOutSamples(0);
    // FAIL records a failure and returns from the test without throwing, so the catch below cannot
    // hide a missing exception.
    FAIL();
  } catch (const EColorConversionError& e) {
    EXPECT_EQ(e.Message, SSampleCountInvalid);
  }
}

TEST(ColorManager, ConversionsWithoutAConverterRaiseAtTheFirstRow) {
  const Byte source[4] = {};
  Byte target[16] = {};
  const void* sources[] = {source};
  // The setters accept this pair of schemes, each being valid by itself. The combination is judged
  // when a row is converted, which is why Layout stands outside the try.
  TColorManager indexed = Layout(TColorScheme::Indexed, 8, 1, TColorScheme::RGB, 8, 3);
  try {
    indexed.ConvertPixelRow(sources, target, 1, 0xFF);
    FAIL();
  } catch (const EColorConversionError& e) {
    EXPECT_EQ(e.Message, SIndexedConversion);
  }
  TColorManager none = Layout(TColorScheme::RGB, 8, 3, TColorScheme::Reserved8, 8, 3);
  try {
    none.ConvertPixelRow(sources, target, 1, 0xFF);
    FAIL();
  } catch (const EColorConversionError& e) {
    EXPECT_EQ(e.Message, SNoConversionMethod);
  }
}

TEST(ColorManager, GammaPairNearOneIsTheIdentity) {
  TColorManager m;
  // The two exponents multiply to 0.45455 * 2.2 = 1.00001, so the curve is practically a straight
  // line; the tolerance of one level leaves room for rounding in the table.
  m.SetGammaPair(0.45455, 2.2);
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(m.GammaLut()[i], i, 1);
  m.SetGammaPair(0, 0);  // the defaults 1 and 2.2: brighter
  EXPECT_GT(m.GammaLut()[64], 64);
}

TEST(ColorManager, MaskWritesEveryOtherPixelFromConsecutiveSources) {
  TColorManager m = Layout(TColorScheme::Indexed, 8, 1, TColorScheme::Indexed, 8, 1);
  const Byte source[] = {1, 2, 3, 4};
  Byte target[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  const void* sources[] = {source};
  // The mask's high bit belongs to the first pixel. 0x55 is 01010101, so pixels 1, 3, 5 and 7 are
  // written and the others keep their 9. The source advances only on a written pixel, so four
  // source bytes are enough for a row of eight.
  m.ConvertPixelRow(sources, target, 8, 0x55);
  EXPECT_EQ(std::vector<Byte>(target, target + 8), (std::vector<Byte>{9, 1, 9, 2, 9, 3, 9, 4}));
}

TEST(ColorManager, RgbaToBgraSwapsColoursAndCopiesAlpha) {
  TColorManager m = Layout(TColorScheme::RGBA, 16, 4, TColorScheme::BGRA, 8, 4);
  m.SetInOptions(coByteSwapped16);
  // The samples are 0xFFFF, 0x8000, 0x0000 and 0x4000 for red, green, blue and alpha. They scale
  // to 255, 127, 0 and 63 (16384 * 255 / 65535 = 63.75, cut), then red and blue change places
  // while alpha stays last.
  const Byte source[] = {0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x40, 0x00};
  Byte target[4] = {};
  const void* sources[] = {source};
  m.ConvertPixelRow(sources, target, 1, 0xFF);
  EXPECT_EQ(std::vector<Byte>(target, target + 4), (std::vector<Byte>{0, 127, 255, 63}));
  // Planar sources, one pointer a sample, to RGB.
  TColorManager planar = Layout(TColorScheme::BGR, 8, 3, TColorScheme::RGB, 8, 3);
  const Byte b[] = {1, 2}, g[] = {3, 4}, r[] = {5, 6};
  // The pointers stand in the order of the input scheme, here BGR, and each advances by one sample
  // a pixel. Pixel 0 takes b = 1, g = 3, r = 5 and is written as 5, 3, 1.
  const void* planes[] = {b, g, r};
  Byte rgb[6] = {};
  planar.ConvertPixelRow(planes, rgb, 2, 0xFF);
  EXPECT_EQ(std::vector<Byte>(rgb, rgb + 6), (std::vector<Byte>{5, 3, 1, 6, 4, 2}));
}

// A whole row of 8-bit pixels takes a path of its own: it must give what converting one pixel at a time
// gives, in each order, with and without alpha and gamma.
TEST(ColorManager, WholeEightBitRowsMatchPixelByPixel) {
  struct Row {
    TColorScheme In, Out;
    Byte Samples;
  };
  const Row rows[] = {{TColorScheme::RGB, TColorScheme::BGR, 3},
                      {TColorScheme::RGB, TColorScheme::RGB, 3},
                      {TColorScheme::RGBA, TColorScheme::BGRA, 4},
                      {TColorScheme::BGRA, TColorScheme::BGRA, 4}};
  for (const Row& row : rows)
    for (const bool gamma : {false, true}) {
      TColorManager m = Layout(row.In, 8, row.Samples, row.Out, 8, row.Samples);
      if (gamma) m.SetOutOptions(coGammaCorrect);
      constexpr std::size_t kPixels = 9;
      std::vector<Byte> source(kPixels * row.Samples);
      // The step 29 is odd, so the values modulo 256 do not repeat within the 36 samples at most
      // used here, and a sample taken from the wrong place shows up.
      for (std::size_t i = 0; i < source.size(); ++i) source[i] = Byte(i * 29 + 3);
      std::vector<Byte> whole(source.size()), single(source.size());
      const void* sources[] = {source.data()};
      m.ConvertPixelRow(sources, whole.data(), kPixels, 0xFF);
      for (std::size_t i = 0; i < kPixels; ++i) {
        const void* pixel[] = {source.data() + i * row.Samples};
        // The mask 0x80 selects the first pixel, the only one in a row of one.
        m.ConvertPixelRow(pixel, single.data() + i * row.Samples, 1, 0x80);
      }
      EXPECT_EQ(whole, single) << int(row.In) << " to " << int(row.Out) << (gamma ? " with gamma" : "");
      // With equal orders and no gamma the result must be the source itself. This catches an error
      // that both ways of converting share, which the comparison above cannot see.
      if (!gamma && row.In == row.Out) {
        EXPECT_EQ(whole, source);
      }
    }
}

TEST(ColorManager, PalettesSpreadToTheTargetBitsAndRampGrey) {
  TColorManager m = Layout(TColorScheme::Indexed, 2, 1, TColorScheme::Indexed, 4, 1);
  const Byte triples[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  const void* sources[] = {triples};
  // Sixteen target entries map to four source entries by index * 3 / 15, cut: 5 gives 1, 15 gives
  // 3, and 4 gives 0.8 and so 0. Entry 5 has to match source 1 because pixel conversion turns a
  // 2-bit 1 into 5.
  const auto palette = m.MakeColorPalette(sources, 0, 4, false);
  ASSERT_EQ(palette.size(), 16u);
  EXPECT_EQ(palette[5], (TColorEntry{40, 50, 60}));
  EXPECT_EQ(palette[15], (TColorEntry{100, 110, 120}));
  EXPECT_EQ(palette[4], (TColorEntry{10, 20, 30}));
  const auto swapped =
      Layout(TColorScheme::Indexed, 8, 1, TColorScheme::Indexed, 8, 1).MakeColorPalette(sources, 0, 1, true);
  EXPECT_EQ(swapped[0], (TColorEntry{30, 20, 10}));
  // Passing true gives the falling ramp, white at index 0 and black at the last index.
  const auto grey = m.MakeGrayPalette(true);
  ASSERT_EQ(grey.size(), 16u);
  EXPECT_EQ(grey[0], (TColorEntry{255, 255, 255}));
  EXPECT_EQ(grey[15], (TColorEntry{0, 0, 0}));
}

TEST(ColorManager, PixelFormatsOfLayouts) {
  struct Case {
    Byte Samples, Bits;
    TColorPixelBits Expected;
  };
  // Grey of 2 bits is shown as 4 and of 16 bits as 8, the next depth the toolkit can hold. Layouts
  // with no counterpart, such as four samples of 4 bits or two samples, give 0.
  const Case cases[] = {{1, 1, 1},  {1, 2, 4},  {1, 4, 4},  {1, 8, 8}, {1, 16, 8},
                        {3, 5, 15}, {3, 8, 24}, {4, 8, 32}, {4, 4, 0}, {2, 8, 0}};
  for (const auto& c : cases) {
    TColorManager m;
    m.SetOutSamples(c.Samples), m.SetOutBits(c.Bits);
    EXPECT_EQ(m.ToolkitPixelFormat(true), c.Expected) << int(c.Samples) << " x " << int(c.Bits);
  }
}

TEST(ColorManager, OtherColourSpacesReachRgb) {
  TColorManager cmyk = Layout(TColorScheme::CMYK, 8, 4, TColorScheme::RGB, 8, 3);
  // The samples are amounts of ink: none leaves white, and full black ink alone gives black
  // whatever the other three are.
  const Byte white[] = {0, 0, 0, 0}, black[] = {0, 0, 0, 255};
  Byte out[3] = {};
  const void* w[] = {white};
  cmyk.ConvertPixelRow(w, out, 1, 0xFF);
  EXPECT_EQ(std::vector<Byte>(out, out + 3), (std::vector<Byte>{255, 255, 255}));
  const void* k[] = {black};
  cmyk.ConvertPixelRow(k, out, 1, 0xFF);
  EXPECT_EQ(std::vector<Byte>(out, out + 3), (std::vector<Byte>{0, 0, 0}));
  TColorManager ycc = Layout(TColorScheme::YCbCr, 8, 3, TColorScheme::BGR, 8, 3);
  // Chroma 128 is neutral in 8-bit YCbCr, so all three colours equal the luma of 100.
  const Byte grey[] = {100, 128, 128};
  const void* g[] = {grey};
  ycc.ConvertPixelRow(g, out, 1, 0xFF);
  EXPECT_EQ(std::vector<Byte>(out, out + 3), (std::vector<Byte>{100, 100, 100}));
}

TEST(ColorManager, SixteenBitPhotoYCCKeepsItsPrecision) {
  struct Case {
    const char* Name;
    Word Y, C1, C2;
    Word Red, Green, Blue;
  };
  // Neutral chroma is 156 * 257 = 40092 and 137 * 257 = 35209. The luma is scaled by 1.3584: 30000
  // gives 40752, which is no multiple of 257, so a detour through 8 bits would show. In the last
  // case the luma alone is 81504, so red is held at 65535, while the far too low C1 pulls blue
  // below 0.
  const Case cases[] = {{"neutral chroma scales the luma", 30000, 40092, 35209, 40752, 40752, 40752},
                        {"both chroma offsets apply", 10000, 45000, 30000, 4096, 16302, 24469},
                        {"overshoot is held at the range's ends", 60000, 0, 35209, 65535, 65535, 0}};
  for (const Case& c : cases) {
    for (const bool bgr : {false, true}) {
      TColorManager m =
          Layout(TColorScheme::PhotoYCC, 16, 3, bgr ? TColorScheme::BGR : TColorScheme::RGB, 16, 3);
      // These are words in the host's own byte order, so the byte-swap option stays unset.
      const Word source[] = {c.Y, c.C1, c.C2};
      Word target[3] = {};
      const void* sources[] = {source};
      m.ConvertPixelRow(sources, target, 1, 0xFF);
      const std::vector<Word> want =
          bgr ? std::vector<Word>{c.Blue, c.Green, c.Red} : std::vector<Word>{c.Red, c.Green, c.Blue};
      EXPECT_EQ(std::vector<Word>(target, target + 3), want) << c.Name << (bgr ? " (BGR)" : "");
    }
  }
  // 8-bit samples take the YCbCr tables built with the PhotoYCC offsets (137 for Cr, 156 for Cb).
  TColorManager eight = Layout(TColorScheme::PhotoYCC, 8, 3, TColorScheme::RGB, 8, 3);
  // Luma 100 comes out as 100 here: the 8-bit path does not apply the factor 1.3584 of the 16-bit
  // one, which would give about 135.
  const Byte grey[] = {100, 156, 137};
  Byte out[3] = {};
  const void* g[] = {grey};
  eight.ConvertPixelRow(g, out, 1, 0xFF);
  EXPECT_EQ(std::vector<Byte>(out, out + 3), (std::vector<Byte>{100, 100, 100}));
}

}  // namespace
}  // namespace tk
