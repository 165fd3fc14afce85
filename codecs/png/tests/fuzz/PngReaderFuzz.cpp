// Fuzz target: arbitrary bytes decoded by the second PNG reader into a bitmap in memory. Any crash,
// sanitizer report or hang is a finding; exceptions of the toolkit are expected.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/png/PngReader.h"
#include "toolkit/rtl/MemoryStream.h"

using namespace tk;

namespace {

// Rows sized as the reader asks, so that every write into a scan line is checked by the sanitizer.
struct FuzzBitmap : TPngBitmapTarget {
  TColorPixelBits Bits = 0;
  std::vector<std::vector<Byte>> Rows;
  TColorPixelBits TargetPixelBits() override { return Bits; }
  void SetTargetPixelBits(TColorPixelBits bits) override { Bits = bits; }
  void SetTargetPalette(const std::vector<TColorEntry>&) override {}
  void SetTargetSize(int width, int height) override {
    Rows.assign(std::size_t(height),
                std::vector<Byte>((std::size_t(width) * std::size_t(Bits) + 31) / 32 * 4));
  }
  void FillTarget(Cardinal) override {}
  void SetTargetTransparentColor(Cardinal) override {}
  Byte* TargetRow(int row) override { return Rows.at(std::size_t(row)).data(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream stream;
  if (size) stream.Write(data, Longint(size));
  stream.SetPosition(0);
  TColorManager converter;
  FuzzBitmap bitmap;
  TPngReader reader(converter, bitmap);
  try {
    reader.LoadFromStream(&stream);
  } catch (const Exception&) {
  }
  return 0;
}
