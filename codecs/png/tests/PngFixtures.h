// The test images made at test time (make_fixtures.py): where they are, the colour-type matrix with
// ImageMagick's own decoding of each file, and file loading.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/rtl/MemoryStream.h"

namespace tk::png_test {

inline std::string FixtureFolder() {
  const char* dir = std::getenv("ZELMO_PNG_FIXTURES");
  return dir ? dir : "";
}

inline std::vector<Byte> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A memory stream holding `bytes`, positioned at its start.
inline void FillStream(TMemoryStream& stream, const std::vector<Byte>& bytes) {
  stream.SetSize(0);
  if (!bytes.empty()) stream.Write(bytes.data(), Longint(bytes.size()));
  stream.SetPosition(0);
}

struct MatrixEntry {
  std::string Name;
  int ColorType, Depth, Interlace, Width, Height;
  std::vector<Byte> Png;
  std::vector<Byte> Rgba16;  // ImageMagick's decoding: 8 bytes a pixel, big-endian samples

  // The 16-bit sample `channel` (0 red .. 3 alpha) of pixel (x, y) by ImageMagick.
  unsigned Sample(int x, int y, int channel) const {
    const std::size_t i =
        (std::size_t(y) * std::size_t(Width) + std::size_t(x)) * 8 + std::size_t(channel) * 2;
    return unsigned(Rgba16[i]) << 8 | Rgba16[i + 1];
  }
};

// Skips the calling test when the fixtures were not made (the program run outside CTest).
inline std::vector<MatrixEntry> LoadMatrix() {
  std::vector<MatrixEntry> entries;
  const std::string dir = FixtureFolder();
  std::ifstream list(dir + "/matrix.txt");
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    MatrixEntry e;
    fields >> e.Name >> e.ColorType >> e.Depth >> e.Interlace >> e.Width >> e.Height;
    e.Png = ReadFileBytes(dir + "/matrix/" + e.Name + ".png");
    e.Rgba16 = ReadFileBytes(dir + "/matrix/" + e.Name + ".rgba");
    entries.push_back(std::move(e));
  }
  return entries;
}

inline std::vector<Byte> Crafted(const std::string& name) {
  return ReadFileBytes(FixtureFolder() + "/crafted/" + name + ".png");
}

#define SKIP_WITHOUT_PNG_FIXTURES() \
  if (::tk::png_test::FixtureFolder().empty()) GTEST_SKIP() << "ZELMO_PNG_FIXTURES is not set"

}  // namespace tk::png_test
