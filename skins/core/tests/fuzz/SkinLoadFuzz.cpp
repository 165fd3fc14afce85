// Fuzz target: the whole load of a packed skin as far as it is portable. Arbitrary bytes lent to the
// packed skin reader as a stored skin's data; its text read; the image items made against its packed
// PNG images, decoded by the second PNG reader; the sections' gradients parsed and every index resolved.
// Exceptions of the toolkit end a load as they end a real one; a crash, sanitizer report or hang is a
// finding, as is a partial skin after a failed unpacking or a lent stream the reader changed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/png/PngReader.h"
#include "skins/core/SkinLoading.h"
#include "skins/core/tests/fuzz/LentSkinPack.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/StrUtils.h"

using namespace tk;

namespace {

// The pixels one input may decode: enough for every seed, small enough to stay fast.
constexpr Int64 kPixelBudget = Int64{4} << 20;

// A decoded PNG in memory, rows sized as the reader asks, one after the other.
struct TDecodedPng : TPngBitmapTarget {
  TColorPixelBits Bits = 0;
  int Width = 0, Height = 0;
  std::size_t Stride = 0;
  std::vector<Byte> Pixels;
  TColorPixelBits TargetPixelBits() override { return Bits; }
  void SetTargetPixelBits(TColorPixelBits bits) override { Bits = bits; }
  void SetTargetPalette(const std::vector<TColorEntry>&) override {}
  void SetTargetSize(int width, int height) override {
    Width = width, Height = height;
    Stride = (std::size_t(width) * std::size_t(Bits) + 31) / 32 * 4;
    Pixels.assign(Stride * std::size_t(height), 0);
  }
  void FillTarget(Cardinal) override {}
  void SetTargetTransparentColor(Cardinal) override {}
  Byte* TargetRow(int row) override { return Pixels.data() + Stride * std::size_t(row); }
  // Its rows as the corner scan reads them: 32- and 24-bit images only.
  TPixelPlane Plane() {
    const int bytes = int(Bits) / 8;
    if (bytes < 3) return {};
    return {Pixels.data(), Width, Height, std::ptrdiff_t(Stride), bytes};
  }
};

// An uncompressed 24- or 32-bit Windows bitmap file read in place, as the toolkit's bitmaps read one.
struct TBitmapFile {
  const Byte* Bits = nullptr;  // the first stored row
  int Width = 0, Height = 0, Bytes = 0;
  std::ptrdiff_t Stride = 0;  // from one image row to the next (negative: stored bottom-up)

  // False for anything else, or bytes that do not hold the image.
  bool Read(const Byte* data, Int64 size) {
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const auto i32 = [&](int at) { return Longint(LoadU32LE(data + at)); };
    const Longint offset = i32(10), width = i32(18), height = i32(22), bits = data[28] | data[29] << 8;
    if (i32(30) != 0 || (bits != 24 && bits != 32) || width <= 0 || width > 16384 || height == 0 ||
        height < -16384 || height > 16384 || offset < 54)
      return false;
    Width = width, Height = height < 0 ? -height : height, Bytes = bits / 8;
    const Int64 rowBytes = (Int64{width} * bits + 31) / 32 * 4;
    if (offset + rowBytes * Height > size) return false;
    Stride = height < 0 ? rowBytes : -rowBytes;
    Bits = data + offset + (height < 0 ? 0 : rowBytes * (Height - 1));
    return true;
  }
};

bool EndsWithNoCase(std::string_view name, std::string_view end) {
  return name.size() >= end.size() && SameText(name.substr(name.size() - end.size()), end);
}

// The images of one load: each packed PNG entry decoded, each bitmap file read in place, within the
// input's pixel budget.
struct TImages {
  const TSkinImageSource& Source;
  std::vector<std::unique_ptr<TDecodedPng>> Decoded;
  std::vector<std::unique_ptr<TBitmapFile>> Bitmaps;
  Int64 Pixels = 0;

  TSkinDecodedImage Decode(std::string_view name) {
    TMemoryStream* entry = PackedEntry(Source, name);
    if (!entry || entry->Size() == 0) return {};
    if (!EndsWithNoCase(name, ".PNG")) {
      auto bmp = std::make_unique<TBitmapFile>();
      if (!bmp->Read(static_cast<const Byte*>(entry->Memory()), entry->Size())) return {};
      Bitmaps.push_back(std::move(bmp));
      const TBitmapFile& b = *Bitmaps.back();
      return {nullptr, {const_cast<Byte*>(b.Bits), b.Width, b.Height, b.Stride, b.Bytes}, b.Width, b.Height};
    }
    auto png = std::make_unique<TDecodedPng>();
    TColorManager converter;
    TPngReader reader(converter, *png);
    entry->SetPosition(0);
    if (!reader.ReadImageInfo(entry)) return {};
    Pixels += Int64{reader.ImageInfo().Width} * reader.ImageInfo().Height;
    if (Pixels > kPixelBudget) return {};
    entry->SetPosition(0);
    reader.LoadFromStream(entry);
    Decoded.push_back(std::move(png));
    TDecodedPng& d = *Decoded.back();
    return {nullptr, d.Plane(), d.Width, d.Height};
  }
};

void LoadModel(TskSkinConvertor* packed) {
  TMemoryStream& options = *packed->Options;
  const TSkinText text = ReadSkinText(
      std::string_view(static_cast<const char*>(options.Memory()), static_cast<size_t>(options.Size())), "",
      4);
  const TSkinImageSource source(packed, u"");
  TImages images{source, {}, {}, 0};
  TsSkinModel model;
  model.SetGeneralData(text.Sections);
  const TSkinDecodedImage master =
      text.MasterBitmap.empty() ? TSkinDecodedImage{} : images.Decode(text.MasterBitmap);
  LoadMasks(model, nullptr, text, master,
            [&](const TSkinImageValue& value) { return images.Decode(value.FileName); });
  model.UpdateSectionIndexes();
  model.UpdateCommonIndexes();
  ParseSectionGradients(model);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream lent;
  const auto convertor = skinfuzz::ReadLentSkinPack(lent, data, size);
  if (!convertor || !convertor->Options) return 0;
  try {
    LoadModel(convertor.get());
  } catch (const Exception&) {
  }
  return 0;
}
