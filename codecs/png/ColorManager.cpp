// The colour manager's settings, converter choice, row converters and palettes.
#include "codecs/png/ColorManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "codecs/png/ImageBuffer.h"

namespace tk {

// Converts rows of pixel samples between colour schemes and depths, and builds matching palettes.
// The setters check their values and mark the setup stale; the next ConvertPixelRow then lets
// SelectRowConverter choose one member function, which serves the following rows until a setting
// changes. RGB and BGR rows are reordered directly, while CMYK, Lab and the YCC schemes go through
// a shared loop that computes red, green and blue per pixel. The gamma table is filled by
// SetGammaPair from the depths in force at that call, so depths should be set before it.
TK_IMPLEMENT_CLASS(EColorConversionError, Exception)

const char* const SColorDepthInvalid = "Color depth is invalid. Bits per sample must be 1, 2, 4, 8 or 16.";
const char* const SSampleCountInvalid =
    "Sample count per pixel does not correspond to the given color scheme.";
const char* const SIndexedConversion =
    "Conversion between indexed and non-indexed pixel formats is not supported.";
const char* const SNoConversionMethod = "Color conversion failed. Could not find a proper method.";

namespace {

bool HasAlpha(TColorScheme s) {
  return s == TColorScheme::GrayAlpha || s == TColorScheme::RGBA || s == TColorScheme::BGRA;
}
// GrayAlpha counts as an indexed source but not as an indexed target. Grey with alpha can
// therefore be converted to plain grey, dropping the alpha, while a conversion to GrayAlpha is
// refused.
bool IsIndexedSource(TColorScheme s) {
  return s == TColorScheme::Indexed || s == TColorScheme::Gray || s == TColorScheme::GrayAlpha;
}
bool IsIndexedTarget(TColorScheme s) { return s == TColorScheme::Indexed || s == TColorScheme::Gray; }
bool IsRgbTarget(TColorScheme s) { return s == TColorScheme::RGB || s == TColorScheme::RGBA; }
bool IsBgrTarget(TColorScheme s) { return s == TColorScheme::BGR || s == TColorScheme::BGRA; }

// Calls f(target pixel, source pixel) for every target pixel whose mask bit is set (bit 7 first, rotating).
template <class F>
void ForMasked(std::size_t count, Byte mask, F f) {
  // The source index advances only when a pixel is written, so the source holds just the selected
  // pixels, packed together. With mask 0x88 and 8 target pixels, source pixel 0 goes to target 0
  // and source pixel 1 to target 4. Mask 0xFF maps them one to one.
  std::size_t source = 0;
  for (std::size_t t = 0; t < count; ++t)
    if (mask & (0x80 >> (t & 7))) f(t, source++);
}

}  // namespace

// Fills the gamma table at once, so it has usable contents even if no caller sets a gamma.
TColorManager::TColorManager() { SetGammaPair(1, 2.2); }

void TColorManager::FailConversion(const char* message) { throw EColorConversionError(message); }

// Setting the value already held costs nothing; a real change makes the next row select its
// converter again. The gamma table is not rebuilt here.
void TColorManager::SetInBits(Byte bits) {
  if (bits == 0 || bits > 16) FailConversion(SColorDepthInvalid);
  if (bits != FInBits) FInBits = bits, FNeedsSetup = true;
}
void TColorManager::SetOutBits(Byte bits) {
  if (bits == 0 || bits > 16) FailConversion(SColorDepthInvalid);
  if (bits != FOutBits) FOutBits = bits, FNeedsSetup = true;
}
// One to four samples pass; whether the count suits the scheme is not checked here.
void TColorManager::SetInSamples(Byte count) {
  if (count == 0 || count > 4) FailConversion(SSampleCountInvalid);
  if (count != FInSamples) FInSamples = count, FNeedsSetup = true;
}
void TColorManager::SetOutSamples(Byte count) {
  if (count == 0 || count > 4) FailConversion(SSampleCountInvalid);
  if (count != FOutSamples) FOutSamples = count, FNeedsSetup = true;
}
void TColorManager::SetInScheme(TColorScheme scheme) {
  if (scheme != FInScheme) FInScheme = scheme, FNeedsSetup = true;
}
void TColorManager::SetOutScheme(TColorScheme scheme) {
  if (scheme != FOutScheme) FOutScheme = scheme, FNeedsSetup = true;
}
// The alpha bit passed in does not last: SelectRowConverter sets or clears it to agree with the
// scheme.
void TColorManager::SetInOptions(Byte options) {
  if (options != FInOptions) FInOptions = options, FNeedsSetup = true;
}
void TColorManager::SetOutOptions(Byte options) {
  if (options != FOutOptions) FOutOptions = options, FNeedsSetup = true;
}

// A gamma of zero or less falls back to 1 for the image and 2.2 for the screen, which also keeps
// the division below away from zero.
void TColorManager::SetGammaPair(double image, double screen) {
  FImageGamma = image > 0 ? image : 1;
  FScreenGamma = screen > 0 ? screen : 2.2;
  const int top = FInBits >= 8 ? 255 : (1 << FOutBits) - 1;
  const int scale = FOutBits >= 8 ? 255 : (1 << FOutBits) - 1;
  // With gammas 1 and 2.2 at 8 bits the exponent is about 0.4545, so entry 128 becomes (128 /
  // 255)^0.4545 x 255, about 186. The ends 0 and 255 stay put.
  const double exponent = 1 / (FImageGamma * FScreenGamma);
  for (int i = 0; i <= top && i < 256; ++i)
    FGammaLut[i] = ClampToByte(int(std::nearbyint(std::pow(double(i) / top, exponent) * scale)));
}

// Gives the bits per pixel of a bitmap format for the chosen side, or 0 when none fits. One sample
// of 2 to 4 bits needs a 4-bit format, 5 to 7 bits have none, and deeper ones give 8. Three
// samples of up to 5 bits give 15, and two samples always give 0.
TColorPixelBits TColorManager::ToolkitPixelFormat(bool target) const {
  const int samples = target ? FOutSamples : FInSamples, bits = target ? FOutBits : FInBits;
  if (samples == 1) {
    if (bits == 1) return 1;
    if (bits >= 2 && bits <= 4) return 4;
    if (bits >= 8) return 8;
    return 0;
  }
  if (samples == 3) return bits <= 5 ? 15 : 24;
  if (samples == 4 && bits > 7) return 32;
  return 0;
}

// One source pointer means interleaved samples, several mean one plane each. Selection is put off
// until here so that a run of setter calls causes a single selection.
void TColorManager::ConvertPixelRow(Src sources, void* target, std::size_t count, Byte mask) {
  if (FNeedsSetup) SelectRowConverter();
  // A combination without a converter leaves the setup marked as done, so later rows arrive here
  // directly and fail again until a setting changes.
  if (!FRowConverter) FailConversion(SNoConversionMethod);
  (this->*FRowConverter)(sources, static_cast<Byte*>(target), count, mask);
}

void TColorManager::SelectRowConverter() {
  // Cleared first, so that combinations no case below accepts end without a converter. If the next
  // check throws, the setup stays stale and the following row tries again.
  FRowConverter = nullptr;
  if (IsIndexedSource(FInScheme) != IsIndexedTarget(FOutScheme)) FailConversion(SIndexedConversion);
  // The converters compute their pixel steps from the alpha bits, so these must agree with the
  // schemes before a row is touched.
  FInOptions = Byte(HasAlpha(FInScheme) ? FInOptions | coAlphaSample : FInOptions & ~coAlphaSample);
  FOutOptions = Byte(HasAlpha(FOutScheme) ? FOutOptions | coAlphaSample : FOutOptions & ~coAlphaSample);
  const bool in16 = FInBits == 16, out16 = FOutBits == 16;
  const bool rgb = IsRgbTarget(FOutScheme), bgr = IsBgrTarget(FOutScheme);
  // A target that is neither RGB nor BGR gets no converter: CMYK to CMYK, for example, ends in the
  // error of ConvertPixelRow.
  auto pick = [&](Converter toRgb, Converter toBgr) { FRowConverter = rgb ? toRgb : bgr ? toBgr : nullptr; };
  switch (FInScheme) {
    // Only the question of 16 bits matters for the choice; the 8-bit routines handle the lower
    // depths themselves.
    case TColorScheme::Indexed:
      FRowConverter = in16 && out16 ? &TColorManager::ConvertIndexed16To16
                      : in16        ? &TColorManager::ConvertIndexed16To8
                      : out16       ? &TColorManager::ConvertIndexed8To16
                                    : &TColorManager::ConvertIndexed8;
      break;
    case TColorScheme::Gray:
      // Below 16 bits on both sides grey is scaled like indexes. With a 16-bit side both depths
      // must be at least 8, so 4-bit grey to 16 bits has no converter.
      if (!in16 && !out16)
        FRowConverter = &TColorManager::ConvertIndexed8;
      else if (FInBits >= 8 && FOutBits >= 8)
        FRowConverter = &TColorManager::ConvertGray;
      break;
    case TColorScheme::GrayAlpha:
      // Each sample must fill whole bytes here, as ConvertGray steps over the alpha in bytes.
      if ((FInBits == 8 || in16) && (FOutBits == 8 || out16)) FRowConverter = &TColorManager::ConvertGray;
      break;
    case TColorScheme::RGB:
    case TColorScheme::RGBA:
      pick(&TColorManager::ConvertRGBToRGB, &TColorManager::ConvertRGBToBGR);
      break;
    case TColorScheme::BGR:
    case TColorScheme::BGRA:
      pick(&TColorManager::ConvertBGRToRGB, &TColorManager::ConvertBGRToBGR);
      break;
    case TColorScheme::CMYK:
      pick(&TColorManager::ConvertCMYKToRGB, &TColorManager::ConvertCMYKToBGR);
      break;
    case TColorScheme::CIELab:
      pick(&TColorManager::ConvertLabToRGB, &TColorManager::ConvertLabToBGR);
      break;
    case TColorScheme::YCbCr:
      // Built at selection because the neutral points depend on the input scheme.
      BuildYCbCrTables();
      pick(&TColorManager::ConvertYCbCrToRGB, &TColorManager::ConvertYCbCrToBGR);
      break;
    case TColorScheme::PhotoYCC:
      BuildYCbCrTables();
      pick(&TColorManager::ConvertPhotoYCCToRGB, &TColorManager::ConvertPhotoYCCToBGR);
      break;
    default:
      break;
  }
  FNeedsSetup = false;
}

void TColorManager::BuildYCbCrTables() {
  // Tabulates the chroma shares so that a pixel needs only additions. With weights 0.299, 0.587
  // and 0.114, kr is 1.402, and a Cr of 228, which is 100 above neutral, adds 140 to red and takes
  // 71 from green. The green weight is a divisor and must not be 0.
  const double r = FLumaWeights[0], g = FLumaWeights[1], b = FLumaWeights[2];
  const double kr = 2 - 2 * r, kb = 2 - 2 * b;
  const bool photo = FInScheme == TColorScheme::PhotoYCC;
  // At these chroma values all four tables give 0, leaving grey.
  const int crOffset = photo ? 137 : 128, cbOffset = photo ? 156 : 128;
  for (int i = 0; i < 256; ++i) {
    FCrToRed[i] = int(std::nearbyint(kr * (i - crOffset)));
    FCbToBlue[i] = int(std::nearbyint(kb * (i - cbOffset)));
    FCrToGreen[i] = -int(std::nearbyint(r * kr / g * (i - crOffset)));
    FCbToGreen[i] = -int(std::nearbyint(b * kb / g * (i - cbOffset)));
  }
}

// ---- indexed and grey

void TColorManager::ConvertIndexed8(Src s, Byte* t, std::size_t n, Byte mask) {
  auto src = static_cast<const Byte*>(s[0]);
  // Packed rows can be copied whole when nothing is scaled or skipped. The byte count rounds up:
  // 10 pixels at 1 bit take 2 bytes.
  if (FInBits == FOutBits && mask == 0xFF) {
    std::memcpy(t, src, (n * FInBits + 7) / 8);
    return;
  }
  // A shortcut for the general scaling below: 15 / 3 is exactly 5, so 2 becomes 10 either way.
  if (FInBits == 2 && FOutBits == 4 && mask == 0xFF) {
    SpreadRow2To4(src, t, n, 5);  // v x 15 div 3
    return;
  }
  // Values are stretched to the target's range, so 4-bit 5 becomes 5 x 255 / 15 = 85 at 8 bits.
  // Indexes are stretched too, which is why MakeColorPalette spreads its entries to match.
  const unsigned inMax = (1u << FInBits) - 1, outMax = (1u << FOutBits) - 1;
  ForMasked(n, mask, [&](std::size_t ti, std::size_t si) {
    unsigned v = FInBits >= 8 ? src[si] : ReadPackedSample(src, si, FInBits);
    if (FInBits != FOutBits) v = v * outMax / inMax;
    if (FOutBits >= 8)
      t[ti] = Byte(v);
    else
      WritePackedSample(t, ti, FOutBits, Byte(v));
  });
}

void TColorManager::ConvertIndexed16To16(Src s, Byte* t, std::size_t n, Byte mask) {
  auto src = static_cast<const Byte*>(s[0]);
  // A plain copy fits only if no pixel is skipped and the source bytes need no swapping.
  if (mask == 0xFF && !(FInOptions & coByteSwapped16)) {
    std::memcpy(t, src, n * 2);
    return;
  }
  ForMasked(n, mask, [&](std::size_t ti, std::size_t si) { StoreU16LE(t + ti * 2, ReadWord(src + si * 2)); });
}

void TColorManager::ConvertIndexed16To8(Src s, Byte* t, std::size_t n, Byte mask) {
  auto src = static_cast<const Byte*>(s[0]);
  const unsigned outMax = (1u << FOutBits) - 1;
  ForMasked(n, mask, [&](std::size_t ti, std::size_t si) {
    // Maps 65535 to the largest target value and rounds down: 32768 becomes 127 at 8 bits.
    const Byte v = Byte(unsigned(ReadWord(src + si * 2)) * outMax / 65535);
    if (FOutBits >= 8)
      t[ti] = v;
    else
      WritePackedSample(t, ti, FOutBits, v);
  });
}

void TColorManager::ConvertIndexed8To16(Src s, Byte* t, std::size_t n, Byte mask) {
  auto src = static_cast<const Byte*>(s[0]);
  const unsigned inMax = (1u << FInBits) - 1;
  ForMasked(n, mask, [&](std::size_t ti, std::size_t si) {
    const unsigned v = FInBits >= 8 ? src[si] : ReadPackedSample(src, si, FInBits);
    // The full range maps to the full range: 4-bit 5 gives 5 x 65535 / 15 = 21845, and 15 gives
    // 65535.
    WriteWord(t + ti * 2, Word(v * 65535 / inMax));
  });
}

void TColorManager::ConvertGray(Src s, Byte* t, std::size_t n, Byte mask) {
  auto src = static_cast<const Byte*>(s[0]);
  const std::size_t inBytes = FInBits == 16 ? 2 : 1, outBytes = FOutBits == 16 ? 2 : 1;
  // With alpha in the source the step covers two samples but only the first is read, so the alpha
  // is skipped. Going from 8 to 16 bits multiplies by 257, which repeats the byte: 0xAB becomes
  // 0xABAB and 255 becomes 65535.
  const std::size_t inStep = inBytes * ((FInOptions & coAlphaSample) ? 2 : 1);
  const std::size_t outStep = outBytes * ((FOutOptions & coAlphaSample) ? 2 : 1);
  ForMasked(n, mask, [&](std::size_t ti, std::size_t si) {
    const Byte* p = src + si * inStep;
    Byte* q = t + ti * outStep;
    if (inBytes == 1 && outBytes == 1)
      *q = *p;
    else if (inBytes == 1)
      WriteWord(q, Word(*p * 257));
    else if (outBytes == 1)
      *q = ScaleWordToByte(ReadWord(p));
    else
      StoreU16LE(q, ReadWord(p));
  });
}

// ---- the RGB/BGR family

unsigned TColorManager::ColorSample(const Byte* p) const {
  // Gamma works on bytes, so it applies after a 16-bit sample is narrowed and before an 8-bit one
  // is widened. Samples that are 16 bits on both sides pass through without it.
  const bool gamma = FOutOptions & coGammaCorrect;
  if (FInBits == 16) {
    const Byte v = ScaleWordToByte(ReadWord(p));
    return FOutBits == 16 ? ReadWord(p) : gamma ? GammaByte(v) : v;
  }
  const Byte v = gamma ? GammaByte(*p) : *p;
  return FOutBits == 16 ? unsigned(v) * 257 : v;
}

// Alpha changes depth like a colour sample but never goes through the gamma table, since it is
// coverage and not brightness.
unsigned TColorManager::AlphaSample(const Byte* p) const {
  if (FInBits == 16) return FOutBits == 16 ? ReadWord(p) : ScaleWordToByte(ReadWord(p));
  return FOutBits == 16 ? unsigned(*p) * 257 : *p;
}

// The general routine for RGB and BGR in both directions. A depth other than 16 is read and
// written as one byte per sample.
void TColorManager::ConvertColorOrder(Src s, Byte* t, std::size_t n, Byte mask, bool reverse) {
  const std::size_t inBytes = FInBits == 16 ? 2 : 1, outBytes = FOutBits == 16 ? 2 : 1;
  const bool inAlpha = FInOptions & coAlphaSample, outAlpha = FOutOptions & coAlphaSample;
  const bool planar = s.size() > 1;
  // The fast path needs the same pixel size on both sides, because it moves through source and
  // target with one step.
  if (mask == 0xFF && !planar && FInBits == 8 && FOutBits == 8 && inAlpha == outAlpha)
    return ConvertWholeRow8(static_cast<const Byte*>(s[0]), t, n, inAlpha ? 4 : 3, reverse);
  const std::size_t inStep = inBytes * (inAlpha ? 4 : 3), outStep = outBytes * (outAlpha ? 4 : 3);
  // Finds sample k of source pixel si, either in plane k or within the interleaved pixel.
  auto sample = [&](std::size_t si, std::size_t k) {
    return planar ? static_cast<const Byte*>(s[k]) + si * inBytes
                  : static_cast<const Byte*>(s[0]) + si * inStep + k * inBytes;
  };
  auto put = [&](Byte* q, unsigned v) {
    if (outBytes == 1)
      *q = Byte(v);
    else
      WriteWord(q, Word(v));
  };
  ForMasked(n, mask, [&](std::size_t ti, std::size_t si) {
    Byte* q = t + ti * outStep;
    // Reversing swaps samples 0 and 2 and leaves green in the middle: 10, 20, 30 is stored as 30,
    // 20, 10.
    for (std::size_t k = 0; k < 3; ++k) put(q + (reverse ? 2 - k : k) * outBytes, ColorSample(sample(si, k)));
    // If the target has alpha but the source has none, the target's alpha is left as it was; the
    // caller must have filled it.
    if (inAlpha && outAlpha && (!planar || s.size() > 3)) put(q + 3 * outBytes, AlphaSample(sample(si, 3)));
  });
}

// Every pixel of a row of 8-bit samples, as nearly every image comes: a loop the compiler can keep in
// registers, where the general one called out for each sample and tested its options every time.
void TColorManager::ConvertWholeRow8(const Byte* p, Byte* q, std::size_t n, std::size_t step, bool reverse) {
  const bool gamma = FOutOptions & coGammaCorrect;
  // Without gamma or a swap the rows are identical, alpha included.
  if (!gamma && !reverse) {
    std::memcpy(q, p, n * step);
    return;
  }
  // Swapping the two outer offsets once, outside the loop, covers both orders with the same code.
  // The fourth byte is copied without gamma.
  const std::size_t first = reverse ? 2 : 0, last = reverse ? 0 : 2;
  const Byte* const lut = FGammaLut.data();
  for (const Byte* const end = p + n * step; p < end; p += step, q += step) {
    const Byte r = p[first], g = p[1], b = p[last];
    q[0] = gamma ? lut[r] : r;
    q[1] = gamma ? lut[g] : g;
    q[2] = gamma ? lut[b] : b;
    if (step == 4) q[3] = p[3];
  }
}

void TColorManager::ConvertRGBToRGB(Src s, Byte* t, std::size_t n, Byte m) {
  ConvertColorOrder(s, t, n, m, false);
}
void TColorManager::ConvertRGBToBGR(Src s, Byte* t, std::size_t n, Byte m) {
  ConvertColorOrder(s, t, n, m, true);
}
// Swapping red and blue is its own inverse, so this direction needs the same call as RGB to BGR.
void TColorManager::ConvertBGRToRGB(Src s, Byte* t, std::size_t n, Byte m) {
  ConvertColorOrder(s, t, n, m, true);
}
void TColorManager::ConvertBGRToBGR(Src s, Byte* t, std::size_t n, Byte m) {
  ConvertColorOrder(s, t, n, m, false);
}

// ---- the other colour spaces, through 8-bit red, green and blue

template <class ToRgb>
void TColorManager::ConvertThroughRgb(Src s, Byte* t, std::size_t n, Byte mask, bool bgr, ToRgb toRgb,
                                      bool wideResult) {
  // The frame shared by the other colour spaces: it gathers the samples, lets toRgb compute red,
  // green and blue, and stores them in the wanted order. Target alpha is stepped over but not
  // written.
  const std::size_t inBytes = FInBits == 16 ? 2 : 1, outBytes = FOutBits == 16 ? 2 : 1;
  const bool planar = s.size() > 1;
  const std::size_t inStep = inBytes * FInSamples,
                    outStep = outBytes * ((FOutOptions & coAlphaSample) ? 4 : 3);
  ForMasked(n, mask, [&](std::size_t ti, std::size_t si) {
    unsigned in[4] = {0, 0, 0, 0};
    // Reads no more samples than there are planes, and at most four; those not supplied stay 0.
    for (std::size_t k = 0; k < std::min<std::size_t>(FInSamples, planar ? s.size() : 4); ++k) {
      const Byte* p = planar ? static_cast<const Byte*>(s[k]) + si * inBytes
                             : static_cast<const Byte*>(s[0]) + si * inStep + k * inBytes;
      in[k] = inBytes == 2 ? ReadWord(p) : *p;
    }
    int rgb[3];
    toRgb(in, rgb);
    Byte* q = t + ti * outStep;
    for (int k = 0; k < 3; ++k) {
      // toRgb must return values already held in range, 0 to 255, or 0 to 65535 when wideResult is
      // set. For 16-bit targets the 8-bit results are multiplied by 257, while wide ones are
      // stored as they are.
      const unsigned v = rgb[bgr ? 2 - k : k];
      if (outBytes == 1)
        q[k] = Byte(v);
      else
        WriteWord(q + k * 2, Word(wideResult ? v : v * 257));
    }
  });
}

void TColorManager::ConvertCMYK(Src s, Byte* t, std::size_t n, Byte m, bool bgr) {
  const bool wide = FInBits == 16;
  ConvertThroughRgb(s, t, n, m, bgr, [wide](const unsigned* in, int* rgb) {
    for (int k = 0; k < 3; ++k) {
      const int x = int(wide ? in[k] >> 8 : in[k]), black = int(wide ? in[3] >> 8 : in[3]);
      // This is (255 - x) x (255 - black) / 255 multiplied out. With x = 100 and black = 50 it
      // gives 19 - 100 - 50 + 255 = 124. A 16-bit sample takes part with its high byte only.
      rgb[k] = ClampToByte(x * black / 255 - x - black + 255);
    }
  });
}
void TColorManager::ConvertCMYKToRGB(Src s, Byte* t, std::size_t n, Byte m) {
  ConvertCMYK(s, t, n, m, false);
}
void TColorManager::ConvertCMYKToBGR(Src s, Byte* t, std::size_t n, Byte m) { ConvertCMYK(s, t, n, m, true); }

namespace {

// Goes from Lab to XYZ relative to white, then by a matrix to RGB. L = 100 with a and b at 0 makes
// x, y and z all 1, and each colour rounds to 255.
void LabToRgb(double L, double a, double b, int* rgb) {
  double x, y, z;
  // Very dark colours use a straight line in place of the cube; at this L both branches give a y
  // of about 0.008856, so they meet without a step.
  if (L < 7.9996) {
    y = L / 903.3;
    x = y + a / 3893.5;
    z = y - b / 1557.4;
  } else {
    const double f = (L + 16) / 116;
    y = f * f * f;
    x = std::pow(f + a / 500, 3);
    z = std::pow(f - b / 200, 3);
  }
  rgb[2] = ClampToByte(int(std::nearbyint(255 * (0.099 * x - 0.198 * y + 1.099 * z))));
  rgb[1] = ClampToByte(int(std::nearbyint(255 * (-0.952 * x + 1.893 * y + 0.059 * z))));
  rgb[0] = ClampToByte(int(std::nearbyint(255 * (2.998 * x - 1.458 * y - 0.541 * z))));
}

}  // namespace

void TColorManager::ConvertLab(Src s, Byte* t, std::size_t n, Byte m, bool bgr) {
  const Byte options = FInOptions;
  const bool wide = FInBits == 16;
  ConvertThroughRgb(s, t, n, m, bgr, [options, wide](const unsigned* in, int* rgb) {
    const unsigned l = wide ? in[0] >> 8 : in[0], a = wide ? in[1] >> 8 : in[1],
                   b = wide ? in[2] >> 8 : in[2];
    // Samples covering the whole byte are brought to 0 to 100: 255 / 2.55 = 100. Otherwise L is
    // taken as it is.
    const double L = (options & coLabByteRange) ? l / 2.55 : l;
    // The two encodings read the same byte differently: 200 is 72 with the offset, but -56 as a
    // signed byte.
    const double A = (options & coLabChromaOffset) ? int(a) - 128 : double(static_cast<signed char>(a));
    const double B = (options & coLabChromaOffset) ? int(b) - 128 : double(static_cast<signed char>(b));
    LabToRgb(L, A, B, rgb);
  });
}
void TColorManager::ConvertLabToRGB(Src s, Byte* t, std::size_t n, Byte m) { ConvertLab(s, t, n, m, false); }
void TColorManager::ConvertLabToBGR(Src s, Byte* t, std::size_t n, Byte m) { ConvertLab(s, t, n, m, true); }

void TColorManager::ConvertYCbCr(Src s, Byte* t, std::size_t n, Byte m, bool bgr) {
  ConvertThroughRgb(s, t, n, m, bgr, [this](const unsigned* in, int* rgb) {
    // The tables have 256 entries, so 16-bit samples are reduced to their high byte before they
    // serve as indexes.
    const int shift = FInBits == 16 ? 8 : 0;
    const int y = int(in[0] >> shift), cb = int(in[1] >> shift), cr = int(in[2] >> shift);
    rgb[0] = ClampToByte(y + FCrToRed[cr]);
    rgb[1] = ClampToByte(y + FCbToGreen[cb] + FCrToGreen[cr]);
    rgb[2] = ClampToByte(y + FCbToBlue[cb]);
  });
}
void TColorManager::ConvertYCbCrToRGB(Src s, Byte* t, std::size_t n, Byte m) {
  ConvertYCbCr(s, t, n, m, false);
}
void TColorManager::ConvertYCbCrToBGR(Src s, Byte* t, std::size_t n, Byte m) {
  ConvertYCbCr(s, t, n, m, true);
}
void TColorManager::ConvertPhotoYCC(Src s, Byte* t, std::size_t n, Byte m, bool bgr) {
  // The direct formula serves only when both sides have 16 bits; in the other cases byte precision
  // is enough.
  if (FInBits != 16 || FOutBits != 16) {
    // The YCbCr tables, built with the PhotoYCC offsets.
    ConvertYCbCr(s, t, n, m, bgr);
    return;
  }
  ConvertThroughRgb(
      s, t, n, m, bgr,
      [](const unsigned* in, int* rgb) {
        // 40092 and 35209 are 156 x 257 and 137 x 257, the neutral points of the tables carried
        // over to 16 bits.
        const double y = 1.3584 * in[0], c1 = double(in[1]) - 40092, c2 = double(in[2]) - 35209;
        // Samples far from the neutral chroma overshoot the range: they are held at its ends.
        auto wide = [](double v) { return int(std::clamp(std::nearbyint(v), 0.0, 65535.0)); };
        rgb[0] = wide(y + 1.8215 * c2);
        rgb[1] = wide(y - 0.9271435 * c2 - 0.4302726 * c1);
        rgb[2] = wide(y + 2.2179 * c1);
      },
      true);
}
void TColorManager::ConvertPhotoYCCToRGB(Src s, Byte* t, std::size_t n, Byte m) {
  ConvertPhotoYCC(s, t, n, m, false);
}
void TColorManager::ConvertPhotoYCCToBGR(Src s, Byte* t, std::size_t n, Byte m) {
  ConvertPhotoYCC(s, t, n, m, true);
}

// ---- palettes

std::vector<TColorEntry> TColorManager::MakeColorPalette(Src sources, int format, std::size_t colorCount,
                                                         bool swapOrder) {
  // A palette holds at most 256 colours; more are ignored.
  const std::size_t count = std::min<std::size_t>(colorCount, 256);
  const bool gamma = FOutOptions & coGammaCorrect;
  // Formats from 4 up have 16-bit samples, which are narrowed to bytes. Formats 2, 3, 6 and 7 are
  // planar, and 1 and 5 have a fourth sample that is stepped over.
  const bool wide = format >= 4;
  const bool planar = format == 2 || format == 3 || format == 6 || format == 7;
  const std::size_t step = (format == 1 || format == 5) ? 4 : 3, bytes = wide ? 2 : 1;
  auto component = [&](std::size_t i, std::size_t k) -> Byte {
    const Byte* p = planar ? static_cast<const Byte*>(sources[k]) + i * bytes
                           : static_cast<const Byte*>(sources[0]) + (i * step + k) * bytes;
    const Byte v = wide ? ScaleWordToByte(ReadWord(p)) : *p;
    return gamma ? GammaByte(v) : v;
  };
  std::vector<TColorEntry> entries(count);
  for (std::size_t i = 0; i < count; ++i) {
    // 8-bit interleaved colours are red first unless swapped, 16-bit ones blue first unless swapped.
    const bool blueFirst = !planar && (wide ? !swapOrder : swapOrder);
    const Byte c0 = component(i, 0), c1 = component(i, 1), c2 = component(i, 2);
    entries[i] = blueFirst ? TColorEntry{c2, c1, c0} : TColorEntry{c0, c1, c2};
  }
  // When the depths differ, ConvertIndexed8 rescales the indexes, so the entries must move along.
  // From 2 to 4 bits index 2 becomes 10, and here entry 10 is taken from 10 x 3 / 15 = 2.
  const unsigned s = (1u << FInBits) - 1, tMax = (1u << FOutBits) - 1;
  if (FOutBits <= 8 && s != tMax && FInBits <= 8) {
    std::vector<TColorEntry> spread(tMax + 1);
    for (unsigned j = 0; j <= tMax; ++j) {
      const std::size_t from = j * s / tMax;
      // A source with fewer colours than its depth allows leaves the remaining entries at their
      // default.
      if (from < entries.size()) spread[j] = entries[from];
    }
    entries = std::move(spread);
  }
  return entries;
}

std::vector<TColorEntry> TColorManager::MakeGrayPalette(bool minimumIsWhite) {
  // Held to 8 bits, so the palette has at most 256 entries. The setters refuse 0 for both factors,
  // so there are at least two and the divisor below is not 0.
  const int bits = std::min(FOutBits * FOutSamples, 8);
  const std::size_t n = std::size_t(1) << bits;
  // Exact for 1, 2, 4 and 8 bits: at 4 bits the step is 17, so entry 5 is 85 and entry 15 is 255.
  const unsigned step = 255 / unsigned(n - 1);
  const bool gamma = FOutOptions & coGammaCorrect;
  std::vector<TColorEntry> entries(n);
  for (std::size_t i = 0; i < n; ++i) {
    Byte v = Byte(step * i);
    if (gamma) v = GammaByte(v);
    // When the minimum is white the same levels are stored from the far end, after gamma was
    // applied.
    entries[minimumIsWhite ? n - 1 - i : i] = {v, v, v};
  }
  return entries;
}

}  // namespace tk
