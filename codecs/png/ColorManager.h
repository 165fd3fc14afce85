// TColorManager: converts rows of image samples from one pixel layout (colour scheme, bits per sample,
// samples per pixel, alpha, byte order, gamma) to another, makes palettes and names the bitmap pixel format
// that fits a layout. The second PNG reader converts every row it decodes through one. Portable.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "toolkit/base/Endian.h"
#include "toolkit/base/Types.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

TK_DECLARE_EXCEPTION(EColorConversionError, Exception)

extern const char* const SColorDepthInvalid;   // "Color depth is invalid. ..."
extern const char* const SSampleCountInvalid;  // "Sample count per pixel does not correspond ..."
extern const char* const SIndexedConversion;   // "Conversion between indexed and non-indexed ..."
extern const char* const SNoConversionMethod;  // "Color conversion failed. Could not find a proper method."

enum class TColorScheme : Byte {
  None,
  Indexed,    // palette indices, 1 sample
  Gray,       // 1 sample
  GrayAlpha,  // 2 samples
  RGB,
  RGBA,
  BGR,
  BGRA,
  Reserved8,  // no converter exists for it
  CMYK,
  CIELab,
  YCbCr,
  PhotoYCC,
};

// Option bits of a layout.
enum TColorOption : Byte {
  coAlphaSample = 1,      // the layout carries an alpha sample (set from the scheme)
  coGammaCorrect = 2,     // target: colour samples go through the gamma table
  coByteSwapped16 = 4,    // source: 16-bit samples are big-endian
  coLabByteRange = 8,     // source: CIELab L is stored 0..255
  coLabChromaOffset = 16  // source: CIELab a and b carry an offset of 128
};

// A palette entry made by the manager.
struct TColorEntry {
  Byte Red = 0, Green = 0, Blue = 0;
  friend bool operator==(const TColorEntry&, const TColorEntry&) = default;
};

// Bits per pixel of the bitmap that fits a layout: 1, 4, 8, 15, 24 or 32; 0 for none (the custom format).
using TColorPixelBits = int;

class TColorManager {
 public:
  TColorManager();

  Byte InBits() const { return FInBits; }
  Byte OutBits() const { return FOutBits; }
  void SetInBits(Byte bits);
  void SetOutBits(Byte bits);
  Byte InSamples() const { return FInSamples; }
  Byte OutSamples() const { return FOutSamples; }
  void SetInSamples(Byte count);
  void SetOutSamples(Byte count);
  TColorScheme InScheme() const { return FInScheme; }
  TColorScheme OutScheme() const { return FOutScheme; }
  void SetInScheme(TColorScheme scheme);
  void SetOutScheme(TColorScheme scheme);
  Byte InOptions() const { return FInOptions; }
  Byte OutOptions() const { return FOutOptions; }
  void SetInOptions(Byte options);
  void SetOutOptions(Byte options);
  // Image and screen gamma (values not above 0 give 1 and 2.2); rebuilds the gamma table for the bit
  // settings in force now.
  void SetGammaPair(double image, double screen);
  const std::array<Byte, 256>& GammaLut() const { return FGammaLut; }

  TColorPixelBits ToolkitPixelFormat(bool target) const;

  // Converts `count` target pixels. `sources` holds one pointer for interleaved samples or one per plane;
  // the mask's set bits (bit 7 first, rotating) say which target pixels are written, each from the next
  // source pixel.
  void ConvertPixelRow(std::span<const void* const> sources, void* target, std::size_t count, Byte mask);

  // A palette of min(colorCount, 256) raw colours (formats 0..7: 8-bit triples, quads, planes; 16-bit
  // triples, quads, planes), respread to 2^OutBits entries when the bit counts differ.
  std::vector<TColorEntry> MakeColorPalette(std::span<const void* const> sources, int format,
                                            std::size_t colorCount, bool swapOrder);
  // A grey ramp of 2^min(OutBits x OutSamples, 8) entries, white first when asked.
  std::vector<TColorEntry> MakeGrayPalette(bool minimumIsWhite);

  [[noreturn]] static void FailConversion(const char* message);

 private:
  using Src = std::span<const void* const>;
  using Converter = void (TColorManager::*)(Src, Byte*, std::size_t, Byte);
  void SelectRowConverter();
  void BuildYCbCrTables();

  Byte GammaByte(Byte v) const { return FGammaLut[v]; }
  static Byte ScaleWordToByte(Word v) { return Byte(unsigned(v) * 255 / 65535); }
  // A 16-bit sample in machine order (big-endian when coByteSwapped16 is set).
  Word ReadWord(const Byte* p) const { return (FInOptions & coByteSwapped16) ? LoadU16BE(p) : LoadU16LE(p); }
  void WriteWord(Byte* p, Word v) const {
    (FInOptions & coByteSwapped16) ? StoreU16BE(p, v) : StoreU16LE(p, v);
  }
  // A colour sample of the source brought to the target's bits, gamma-corrected as the options say.
  unsigned ColorSample(const Byte* p) const;
  unsigned AlphaSample(const Byte* p) const;

  void ConvertIndexed8(Src s, Byte* t, std::size_t n, Byte mask);
  void ConvertIndexed16To16(Src s, Byte* t, std::size_t n, Byte mask);
  void ConvertIndexed16To8(Src s, Byte* t, std::size_t n, Byte mask);
  void ConvertIndexed8To16(Src s, Byte* t, std::size_t n, Byte mask);
  void ConvertGray(Src s, Byte* t, std::size_t n, Byte mask);
  void ConvertRGBToRGB(Src s, Byte* t, std::size_t n, Byte mask);
  void ConvertRGBToBGR(Src s, Byte* t, std::size_t n, Byte mask);
  void ConvertBGRToRGB(Src s, Byte* t, std::size_t n, Byte mask);
  void ConvertBGRToBGR(Src s, Byte* t, std::size_t n, Byte mask);
  // The RGB/BGR family: `reverse` exchanges the first and third colour samples.
  void ConvertColorOrder(Src s, Byte* t, std::size_t n, Byte mask, bool reverse);
  // Its every-pixel 8-bit path; `step` 3 or 4 bytes a pixel, in and out.
  void ConvertWholeRow8(const Byte* p, Byte* q, std::size_t n, std::size_t step, bool reverse);
  void ConvertCMYKToRGB(Src s, Byte* t, std::size_t n, Byte mask);
  void ConvertCMYKToBGR(Src s, Byte* t, std::size_t n, Byte mask);
  void ConvertLabToRGB(Src s, Byte* t, std::size_t n, Byte mask);
  void ConvertLabToBGR(Src s, Byte* t, std::size_t n, Byte mask);
  void ConvertYCbCrToRGB(Src s, Byte* t, std::size_t n, Byte mask);
  void ConvertYCbCrToBGR(Src s, Byte* t, std::size_t n, Byte mask);
  void ConvertPhotoYCCToRGB(Src s, Byte* t, std::size_t n, Byte mask);
  void ConvertPhotoYCCToBGR(Src s, Byte* t, std::size_t n, Byte mask);
  // The colour-space families, written as red, green, blue or (with `bgr`) blue, green, red.
  void ConvertCMYK(Src s, Byte* t, std::size_t n, Byte mask, bool bgr);
  void ConvertLab(Src s, Byte* t, std::size_t n, Byte mask, bool bgr);
  void ConvertYCbCr(Src s, Byte* t, std::size_t n, Byte mask, bool bgr);
  // 8-bit samples through the PhotoYCC tables; 16 to 16 bits by the PhotoYCC formula at full precision.
  void ConvertPhotoYCC(Src s, Byte* t, std::size_t n, Byte mask, bool bgr);
  // Every converter from three (or four) samples to red, green, blue, written in either order: of 8 bits
  // (widened for 16-bit targets), or with `wideResult` of 16 bits as they are.
  template <class ToRgb>
  void ConvertThroughRgb(Src s, Byte* t, std::size_t n, Byte mask, bool bgr, ToRgb toRgb,
                         bool wideResult = false);

  bool FNeedsSetup = true;
  Byte FInBits = 8, FOutBits = 8;
  Byte FInSamples = 3, FOutSamples = 3;
  double FImageGamma = 1, FScreenGamma = 2.2;
  std::array<Byte, 256> FGammaLut{};
  const std::array<double, 3> FLumaWeights{0.299, 0.587, 0.114};
  std::array<int, 256> FCrToRed{}, FCbToBlue{}, FCrToGreen{}, FCbToGreen{};
  TColorScheme FInScheme = TColorScheme::RGB, FOutScheme = TColorScheme::BGR;
  Converter FRowConverter = nullptr;
  Byte FInOptions = 0, FOutOptions = 0;
};

// 0 for negative values, 255 above 255.
constexpr Byte ClampToByte(int v) { return Byte(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace tk
