// Four pixels a step in whole words: a copy through the gamma table took a quarter of a large screenshot's
// decoding, three dependent table loads and four byte stores a pixel.
#include "codecs/png/RowOrder.h"

#include <cstdint>
#include <cstring>

namespace tk {

namespace {

// Whole-word loads and stores in the machine's order (little-endian on every target): written byte by byte
// as the file records are, the compiler kept the pixels' bytes apart.
template <typename T>
T LoadWord(const Byte* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <typename T>
void StoreWord(Byte* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// A pixel's red, green and blue, the low three bytes of its word, as blue, green, red (its top byte goes).
constexpr Cardinal SwapRedBlue(Cardinal rgb) { return __builtin_bswap32(rgb) >> 8; }

// Four pixels of blue, green, red (each in the low three bytes of its word) as 12 bytes.
void StoreFourBgr(Byte* bgr, Cardinal p0, Cardinal p1, Cardinal p2, Cardinal p3) {
  StoreWord<std::uint64_t>(
      bgr, std::uint64_t(p0 & 0xFFFFFFu) | std::uint64_t(p1 & 0xFFFFFFu) << 24 | std::uint64_t(p2) << 48);
  StoreWord<Cardinal>(bgr + 8, (p2 >> 16 & 0xFFu) | p3 << 8);
}

}  // namespace

void RgbaRowToBgrAndAlpha(const Byte* rgba, Byte* bgr, Byte* alpha, std::size_t count) {
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4, rgba += 16, bgr += 12, alpha += 4) {
    const Cardinal p0 = LoadWord<Cardinal>(rgba), p1 = LoadWord<Cardinal>(rgba + 4),
                   p2 = LoadWord<Cardinal>(rgba + 8), p3 = LoadWord<Cardinal>(rgba + 12);
    StoreFourBgr(bgr, SwapRedBlue(p0), SwapRedBlue(p1), SwapRedBlue(p2), SwapRedBlue(p3));
    StoreWord<Cardinal>(alpha, p0 >> 24 | (p1 >> 24) << 8 | (p2 >> 24) << 16 | (p3 & 0xFF000000u));
  }
  for (; i < count; ++i, rgba += 4, bgr += 3) {
    bgr[0] = rgba[2], bgr[1] = rgba[1], bgr[2] = rgba[0];
    *alpha++ = rgba[3];
  }
}

void RgbRowToBgr(const Byte* rgb, Byte* bgr, std::size_t count) {
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4, rgb += 12, bgr += 12) {
    const std::uint64_t low = LoadWord<std::uint64_t>(rgb);
    const Cardinal high = LoadWord<Cardinal>(rgb + 8);
    const Cardinal p0 = Cardinal(low), p1 = Cardinal(low >> 24),
                   p2 = Cardinal(low >> 48) | (high & 0xFFu) << 16, p3 = high >> 8;
    StoreFourBgr(bgr, SwapRedBlue(p0), SwapRedBlue(p1), SwapRedBlue(p2), SwapRedBlue(p3));
  }
  for (; i < count; ++i, rgb += 3, bgr += 3) bgr[0] = rgb[2], bgr[1] = rgb[1], bgr[2] = rgb[0];
}

}  // namespace tk
