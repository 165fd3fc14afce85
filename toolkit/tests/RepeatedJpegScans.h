// JPEG files that repeat a scan: each repeat adds a few bytes and a walk over every block of the
// components the scan holds, as a file made to keep its decoder busy does.
#pragma once

#include <cstddef>
#include <vector>

#include "toolkit/base/Types.h"
#include "toolkit/imaging/JpegFile.h"

namespace tk::jpeg_scans {

// A progressive or baseline JPEG of width x height pixels of `pixel` (x, y, channel -> sample).
template <class Pixel>
std::vector<Byte> Encoded(int width, int height, bool grey, bool progressive, Pixel pixel) {
  std::vector<Byte> rows(std::size_t(width) * std::size_t(height) * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c)
        rows[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3 + c] = pixel(x, y, c);
  return EncodeJpeg(rows.data(), std::ptrdiff_t(width) * 3, width, height, 90, grey, progressive);
}

// The file with its last scan (its marker segment and entropy-coded data) repeated `repeats` more times
// before the end of image.
inline std::vector<Byte> WithLastScanRepeated(const std::vector<Byte>& file, int repeats) {
  std::size_t lastScan = 0, at = 2;
  while (at + 4 <= file.size()) {
    const Byte marker = file[at + 1];
    if (marker == 0xD9) break;
    if (marker == 0xDA) lastScan = at;
    at += 2 + (std::size_t{file[at + 2]} << 8 | file[at + 3]);
    if (marker != 0xDA) continue;
    // Entropy-coded data runs to the next marker that is neither a stuffed zero nor a restart.
    while (at + 1 < file.size() && !(file[at] == 0xFF && file[at + 1] != 0 && (file[at + 1] & 0xF8) != 0xD0))
      ++at;
  }
  std::vector<Byte> out(file.begin(), file.begin() + std::ptrdiff_t(at));
  for (int i = 0; i < repeats; ++i)
    out.insert(out.end(), file.begin() + std::ptrdiff_t(lastScan), file.begin() + std::ptrdiff_t(at));
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

}  // namespace tk::jpeg_scans
