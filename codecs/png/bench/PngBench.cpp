// Benchmark: decoding of PNG images of every colour type and depth (plain and interlaced, 8- and 16-bit)
// by the chunk codec and by the second reader, beside libpng in the same run, as milliseconds per image
// and ratios; and encoding by the chunk codec beside libpng at the same compression level and filter.
// The contenders of an image run in turns, round after round, in the thread's CPU time; a ratio is the
// median of the rounds' ratios, with their range, so that a machine whose load changes moves the rounds
// of all alike. Freed memory stays with the process, so that no contender faults in fresh pages each run.
// The images, 1024 x 768, written by libpng: photo-like (gradients with noise) in every colour type and
// depth, and the pictures programs mostly keep as PNG: screenshots and charts, flat and highly compressed,
// in RGB, RGBA, palette and grey.
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "codecs/png/PngFile.h"
#include "codecs/png/PngReader.h"
#include "tests/support/Bench.h"
#include "toolkit/rtl/MemoryStream.h"

using namespace tk;

namespace {

enum class Picture { Photo, Screenshot, Chart, Terminal };

struct Case {
  const char* Name;
  int ColorType, Depth;
  bool Interlaced;
  Picture Content = Picture::Photo;
  int Width = 1024, Height = 768;
  int Filters = PNG_ALL_FILTERS;  // the row filters libpng may choose among when it writes the image
};

struct Rgba {
  int R, G, B, A;
};

// A window as a screenshot shows it: a title bar, a tool bar, a side panel and a document of text lines
// (short dark runs with a grey edge, as anti-aliased glyphs are) on flat ground, a few window shadows.
Rgba ScreenshotPixel(int x, int y) {
  if (y < 30) return {0x2B, 0x57, 0x9A, 255};
  if (y < 56) return (x / 28) % 4 == 3 ? Rgba{0xC8, 0xC8, 0xC8, 255} : Rgba{0xF0, 0xF0, 0xF0, 255};
  if (x == 240 || y == 56) return {0xA0, 0xA0, 0xA0, 255};
  const bool side = x < 240;
  const Rgba ground = side ? Rgba{0xF5, 0xF6, 0xF7, 255} : Rgba{0xFF, 0xFF, 0xFF, 255};
  const int line = (y - 57) / 18, inLine = (y - 57) % 18;
  const int lineEnd = (side ? 200 : 980) - (line * 97) % (side ? 120 : 400);
  const int left = side ? 12 : 260;
  if (inLine < 4 || inLine > 14 || x < left || x > lineEnd || (x - left) / 40 % 6 == 5) return ground;
  const int ink = (x * 7 + inLine * 13 + (x / 6) * 31) % 11;
  if (ink < 3) return side ? Rgba{0x33, 0x33, 0x66, 255} : Rgba{0x20, 0x20, 0x20, 255};
  if (ink == 3) return {0x90, 0x90, 0x90, 255};
  return ground;
}

// A terminal window as a screenshot keeps it: a title bar, then lines of monospaced text in a few colours on
// a dark ground, the lower part of the window still empty. Each of the 64 letters has one shape wherever it
// stands, its strokes anti-aliased into the ground by a level, as a font's glyphs are drawn.
Rgba TerminalPixel(int x, int y) {
  if (y < 37) return y == 36 ? Rgba{0x1A, 0x1A, 0x1A, 255} : Rgba{0x38, 0x38, 0x38, 255};
  const Rgba ground{0x30, 0x0A, 0x24, 255};
  const int line = (y - 37) / 19, inLine = (y - 37) % 19, column = (x - 4) / 10, inCell = (x - 4) % 10;
  const int lineLength = line % 7 == 6 ? 0 : 12 + (line * 53) % 90;
  if (line > 40 || x < 4 || inLine < 3 || inLine > 15 || inCell > 7 || column >= lineLength) return ground;
  const unsigned letter = (unsigned(line * 131 + column * 29) * 2654435761u) >> 26;
  if (letter < 8) return ground;  // a space
  // The letter's strokes: a bit of its shape for each of the cell's 8 x 13 pixels.
  const std::uint64_t shape = (letter + 1) * 0x9E3779B97F4A7C15ull;
  const int bit = (inLine - 3) * 5 + inCell % 5;
  const bool ink = shape >> (bit % 64) & 1 && inCell != 0;
  const bool edge = !ink && shape >> ((bit + 1) % 64) & 1;
  static constexpr Rgba kInk[] = {{0xEE, 0xEE, 0xEC, 255}, {0x8A, 0xE2, 0x34, 255}, {0x72, 0x9F, 0xCF, 255}};
  const Rgba colour = kInk[column < 12 ? 1 : column < 30 ? 2 : 0];
  if (ink) return colour;
  if (!edge) return ground;
  return {(colour.R + ground.R * 3) / 4, (colour.G + ground.G * 3) / 4, (colour.B + ground.B * 3) / 4, 255};
}

// A chart on a transparent ground: grid lines, bars of four colours and a thick curve over them.
Rgba ChartPixel(int x, int y, int height) {
  const int H = height;
  const int curve = H / 2 - int(180 * std::sin(x / 90.0));
  if (std::abs(y - curve) <= 1) return {0xD0, 0x30, 0x30, 255};
  const int bar = x / 64, inBar = x % 64;
  const int top = H - 80 - (bar * 137) % (H - 200);
  static constexpr Rgba kBars[] = {
      {0x44, 0x72, 0xC4, 255}, {0xED, 0x7D, 0x31, 255}, {0xA5, 0xA5, 0xA5, 255}, {0x5B, 0x9B, 0xD5, 255}};
  if (inBar >= 12 && inBar < 52 && y >= top && y < H - 40) return kBars[bar % 4];
  if (y % 64 == 0 || x % 128 == 0) return {0xD9, 0xD9, 0xD9, 255};
  return {0xFF, 0xFF, 0xFF, 0};
}

// Sample `k` of a flat picture's pixel in the asked colour type, at 8 bits.
int PictureSample(const Case& c, int x, int y, int k) {
  const Rgba p = c.Content == Picture::Chart      ? ChartPixel(x, y, c.Height)
                 : c.Content == Picture::Terminal ? TerminalPixel(x, y)
                                                  : ScreenshotPixel(x, y);
  const int grey = (p.R * 77 + p.G * 150 + p.B * 29) >> 8;
  switch (c.ColorType) {
    case 0:
      return grey;
    case 3:  // a palette of the picture's few colours: the same colour, the same index
      return (p.R * 3 + p.G * 5 + p.B * 7 + p.A) % 251;
    case 4:
      return k == 0 ? grey : p.A;
    default:
      return k == 0 ? p.R : k == 1 ? p.G : k == 2 ? p.B : p.A;
  }
}

// Raw rows of the asked form: smooth gradients with a little noise, as photographs compress, or a flat
// picture.
std::vector<std::vector<Byte>> MakeRows(const Case& c) {
  std::mt19937 rng(12345);
  const int W = c.Width, H = c.Height;
  const int channels = c.ColorType == 2 ? 3 : c.ColorType == 4 ? 2 : c.ColorType == 6 ? 4 : 1;
  const std::size_t rowBytes = (std::size_t(W) * channels * c.Depth + 7) / 8;
  std::vector<std::vector<Byte>> rows(H, std::vector<Byte>(rowBytes));
  const int maxValue = (1 << std::min(c.Depth, 16)) - 1;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x)
      for (int k = 0; k < channels; ++k) {
        int v;
        if (c.Content == Picture::Photo) {
          const double base = (x * (k + 1) + y * (3 - k)) / double(W + H) / 2;
          v = std::clamp(int(base * maxValue) + int(rng() % 5) - 2, 0, maxValue);
        } else {
          v = PictureSample(c, x, y, k) * maxValue / 255;
        }
        const std::size_t sample = std::size_t(x) * channels + k;
        if (c.Depth == 16) {
          rows[y][sample * 2] = Byte(v >> 8), rows[y][sample * 2 + 1] = Byte(v);
        } else if (c.Depth == 8) {
          rows[y][sample] = Byte(v);
        } else {
          const std::size_t bit = sample * c.Depth;
          rows[y][bit / 8] |= Byte(v << (8 - c.Depth - bit % 8));
        }
      }
  }
  return rows;
}

void WriteToVector(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<Byte>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}
void FlushNothing(png_structp) {}

std::vector<Byte> LibpngEncode(const Case& c, const std::vector<std::vector<Byte>>& rows, int level,
                               int filters) {
  std::vector<Byte> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, WriteToVector, FlushNothing);
  png_set_compression_level(png, level);
  png_set_filter(png, 0, filters);
  png_set_IHDR(png, info, png_uint_32(c.Width), png_uint_32(c.Height), c.Depth, c.ColorType,
               c.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (c.ColorType == 3) {
    png_color palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = {Byte(i), Byte(255 - i), Byte(i * 7)};
    png_set_PLTE(png, info, palette, 1 << c.Depth);
  }
  png_write_info(png, info);
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(const_cast<png_bytep>(r.data()));
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct Reader {
  const std::vector<Byte>* Data;
  std::size_t Position = 0;
};
void ReadFromVector(png_structp png, png_bytep data, png_size_t size) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  std::memcpy(data, r->Data->data() + r->Position, size);
  r->Position += size;
}

// libpng's decoding to raw rows, as the file holds them.
void LibpngDecode(const std::vector<Byte>& file, std::vector<Byte>& pixels) {
  Reader reader{&file};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &reader, ReadFromVector);
  png_read_info(png, info);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  pixels.resize(rowBytes * height);
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + y * rowBytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
}

struct MemoryBitmap : TPngBitmapTarget {
  TColorPixelBits Bits = 0;
  int Stride = 0;
  std::vector<Byte> Pixels;
  TColorPixelBits TargetPixelBits() override { return Bits; }
  void SetTargetPixelBits(TColorPixelBits bits) override { Bits = bits; }
  void SetTargetPalette(const std::vector<TColorEntry>&) override {}
  void SetTargetSize(int width, int height) override {
    Stride = (width * Bits + 31) / 32 * 4;
    Pixels.assign(std::size_t(Stride) * height, 0);
  }
  void FillTarget(Cardinal) override {}
  void SetTargetTransparentColor(Cardinal) override {}
  Byte* TargetRow(int row) override { return Pixels.data() + std::size_t(row) * Stride; }
};

// Milliseconds per run of each contender in each of 7 rounds, in which every contender runs in turn,
// repeated until 50 ms of its thread's CPU time have passed; one round first, untimed.
std::vector<std::vector<double>> InTurns(const std::vector<std::function<void()>>& contenders) {
  using clock = testsupport::ThreadCpuClock;
  std::vector<std::vector<double>> ms(contenders.size());
  for (int round = -1; round < 7; ++round)
    for (std::size_t k = 0; k < contenders.size(); ++k) {
      int count = 0;
      const auto start = clock::now();
      double elapsed = 0;
      do {
        contenders[k]();
        ++count;
        elapsed = std::chrono::duration<double, std::milli>(clock::now() - start).count();
      } while (elapsed < 50);
      if (round >= 0) ms[k].push_back(elapsed / count);
    }
  return ms;
}

// A contender's median time and its ratio to libpng's rounds: "12.34 (1.05x 0.98-1.10)".
std::string Beside(const std::vector<double>& ms, const std::vector<double>& peer) {
  const testsupport::TRatio r = testsupport::RoundRatios(ms, peer);
  char text[64];
  std::snprintf(text, sizeof text, "%9.2f (%4.2fx %4.2f-%4.2f)", testsupport::Median(ms), r.median, r.least,
                r.most);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // A decoding that allocates a little over 128 KB (a 1-bit image's bitmap with the inflater's window)
  // would otherwise give its pages back to the system on each free and fault them in again on the next
  // run, where libpng writes into the one buffer it was given; that cost is the allocator's, not the
  // reader's, and it made the 1-bit images read 1.5x to 1.8x libpng's time.
  testsupport::KeepFreedMemoryWarm();
  RegisterStandardChunkClasses();
  // "decode" skips the encoding half; a second argument picks the images whose name it equals.
  const bool decodeOnly = argc > 1 && std::strcmp(argv[1], "decode") == 0;
  const char* only = argc > 2 ? argv[2] : nullptr;
  const Case cases[] = {{"grey 1", 0, 1, false},
                        {"grey 2", 0, 2, false},
                        {"grey 4", 0, 4, false},
                        {"grey 8", 0, 8, false},
                        {"grey 16", 0, 16, false},
                        {"grey 8 Adam7", 0, 8, true},
                        {"rgb 8", 2, 8, false},
                        {"rgb 16", 2, 16, false},
                        {"rgb 8 Adam7", 2, 8, true},
                        {"palette 1", 3, 1, false},
                        {"palette 2", 3, 2, false},
                        {"palette 4", 3, 4, false},
                        {"palette 8", 3, 8, false},
                        {"palette 4 Adam7", 3, 4, true},
                        {"grey+alpha 8", 4, 8, false},
                        {"grey+alpha 16", 4, 16, false},
                        {"rgba 8", 6, 8, false},
                        {"rgba 16", 6, 16, false},
                        {"rgba 16 Adam7", 6, 16, true},
                        {"screenshot rgb 8", 2, 8, false, Picture::Screenshot},
                        {"screenshot rgba 8", 6, 8, false, Picture::Screenshot},
                        {"screenshot palette 8", 3, 8, false, Picture::Screenshot},
                        {"screenshot grey 8", 0, 8, false, Picture::Screenshot},
                        {"chart rgb 8", 2, 8, false, Picture::Chart},
                        {"chart rgba 8", 6, 8, false, Picture::Chart},
                        {"chart palette 4", 3, 4, false, Picture::Chart},
                        {"chart grey 8", 0, 8, false, Picture::Chart},
                        // Large files as people keep them: a terminal's and a desktop's screenshots, a
                        // photograph and a chart, at the sizes screens have; many screenshot tools write
                        // their rows unfiltered, which leaves the least work to the inflater.
                        {"terminal rgba 8", 6, 8, false, Picture::Terminal, 1620, 1222},
                        {"terminal rgba 8 none", 6, 8, false, Picture::Terminal, 1620, 1222, PNG_FILTER_NONE},
                        {"terminal rgb 8 none", 2, 8, false, Picture::Terminal, 1620, 1222, PNG_FILTER_NONE},
                        {"screenshot rgba 8 HD", 6, 8, false, Picture::Screenshot, 1920, 1080},
                        {"screenshot rgb 8 HD", 2, 8, false, Picture::Screenshot, 1920, 1080},
                        {"photo rgb 8 HD", 2, 8, false, Picture::Photo, 1920, 1080},
                        {"photo rgba 8 HD", 6, 8, false, Picture::Photo, 1920, 1080},
                        {"chart rgba 8 HD", 6, 8, false, Picture::Chart, 1920, 1080}};
  std::printf("Decoding images of 1024 x 768 unless named larger, ms per image (ratio to libpng)\n");
  std::printf("%-22s %9s %27s %27s\n", "image", "libpng", "chunk codec", "second reader");
  for (const Case& c : cases) {
    if (only && std::strcmp(only, c.Name) != 0) continue;
    const auto rows = MakeRows(c);
    const std::vector<Byte> file = LibpngEncode(c, rows, 6, c.Filters);
    std::vector<Byte> pixels;
    TMemoryStream stream;
    stream.Write(file.data(), Longint(file.size()));
    const auto ms = InTurns({[&] { LibpngDecode(file, pixels); },
                             [&] {
                               stream.SetPosition(0);
                               TPngFile png;
                               png.ReadPng(&stream);
                             },
                             [&] {
                               stream.SetPosition(0);
                               TColorManager converter;
                               MemoryBitmap bitmap;
                               TPngReader(converter, bitmap).LoadFromStream(&stream);
                             }});
    std::printf("%-22s %9.2f %s %s\n", c.Name, testsupport::Median(ms[0]), Beside(ms[1], ms[0]).c_str(),
                Beside(ms[2], ms[0]).c_str());
  }
  if (decodeOnly) return 0;
  std::printf("\nEncoding (level 7, Sub filter), ms per image (ratio to libpng)\n");
  std::printf("%-22s %9s %27s\n", "image", "libpng", "chunk codec");
  for (const Case& c : cases) {
    if (c.Depth == 2) continue;  // the chunk codec writes 2-bit images at 4 bits
    const auto rows = MakeRows(c);
    const std::vector<Byte> file = LibpngEncode(c, rows, 7, PNG_FILTER_SUB);
    TMemoryStream in;
    in.Write(file.data(), Longint(file.size()));
    in.SetPosition(0);
    TPngFile png;
    png.ReadPng(&in);
    const auto ms = InTurns({[&] { LibpngEncode(c, rows, 7, PNG_FILTER_SUB); },
                             [&] {
                               TMemoryStream out;
                               png.WritePng(&out);
                             }});
    std::printf("%-22s %9.2f %s\n", c.Name, testsupport::Median(ms[0]), Beside(ms[1], ms[0]).c_str());
  }
  return 0;
}
