// The graphics of RTF import, made from checked picture records and picture files through the toolkit's
// graphic classes and its picture-format registry, and released the toolkit's way.
#include "richtext/formats/RTFGraphics.h"

#include <algorithm>
#include <cstring>

#include "richtext/formats/RTFTables.h"
#include "toolkit/base/Endian.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/GraphicRegistry.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/graphics/Metafile.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kPlaceableHeaderSize = 22;
constexpr Longint kMaxPlaceableExtent = 32767;

// Loads `bytes` into a new graphic of `cls`; nil when there is no class or the data does not load.
TGraphic* LoadGraphic(TGraphicClass cls, const void* bytes, size_t size) {
  if (!cls) return nullptr;
  TOwned<TGraphic> graphic(cls->Create());
  TMemoryStream stream;
  stream.WriteBuffer(bytes, static_cast<Longint>(size));
  stream.SetPosition(0);
  graphic->LoadFromStream(&stream);
  if (graphic->Empty()) return nullptr;
  return graphic.release();
}

// The colours of a device-dependent bitmap, which carries none: black and white, the 16 standard colours,
// or a grey ramp.
std::vector<Byte> DefaultPalette(int bits) {
  static constexpr Byte vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                      {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                      {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                      {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  std::vector<Byte> palette;
  const int count = bits <= 8 ? 1 << bits : 0;
  for (int i = 0; i < count; ++i) {
    Byte r, g, b;
    if (bits == 1) {
      r = g = b = i ? 255 : 0;
    } else if (bits == 4) {
      r = vga[i][0], g = vga[i][1], b = vga[i][2];
    } else {
      r = g = b = static_cast<Byte>(i);
    }
    palette.insert(palette.end(), {b, g, r, 0});
  }
  return palette;
}

// "wbitmap": rows top-down with word-aligned strides, checked by the reader against the data; written as
// a bitmap file with rows bottom-up and 4-byte aligned.
TGraphic* MakeDeviceBitmap(const TRPRTFPicture& p) {
  const int bits = p.WBMBitsPixel * p.WBMPlanes;
  const size_t width = static_cast<size_t>(p.PicW), height = static_cast<size_t>(p.PicH);
  const size_t minStride = (width * bits + 15) / 16 * 2;
  const size_t stride = p.WBMWidthBytes > 0 ? static_cast<size_t>(p.WBMWidthBytes) : minStride;
  const size_t dibStride = (width * bits + 31) / 32 * 4;
  const std::vector<Byte> palette = DefaultPalette(bits);
  const size_t offset = kFileHeaderSize + kInfoHeaderSize + palette.size();
  std::vector<Byte> file(offset + dibStride * height, 0);
  Byte* h = file.data();
  h[0] = 'B';
  h[1] = 'M';
  StoreU32LE(h + 2, static_cast<std::uint32_t>(file.size()));
  StoreU32LE(h + 10, static_cast<std::uint32_t>(offset));
  Byte* info = h + kFileHeaderSize;
  StoreU32LE(info, kInfoHeaderSize);
  StoreU32LE(info + 4, static_cast<std::uint32_t>(width));
  StoreU32LE(info + 8, static_cast<std::uint32_t>(height));
  StoreU16LE(info + 12, 1);
  StoreU16LE(info + 14, static_cast<std::uint16_t>(bits));
  std::memcpy(info + kInfoHeaderSize, palette.data(), palette.size());
  const Byte* src = static_cast<const Byte*>(p.Data->Memory());
  const size_t rowBytes = std::min(stride, dibStride);
  for (size_t row = 0; row < height; ++row)
    std::memcpy(file.data() + offset + (height - 1 - row) * dibStride, src + row * stride, rowBytes);
  return LoadGraphic(&TBitmap::ClassInfo, file.data(), file.size());
}

// A Windows metafile without the placeable header it lacks in RTF: the header gives its size, in
// hundredths of millimetres from "picw"/"pich", else in twips from the goal sizes.
TGraphic* MakeWindowsMetafile(const TRPRTFPicture& p) {
  Longint w = p.PicW, h = p.PicH, inch = 2540;
  if (w <= 0 || h <= 0) {
    w = p.PicWGoal;
    h = p.PicHGoal;
    inch = 1440;
  }
  w = std::clamp<Longint>(w, 1, kMaxPlaceableExtent);
  h = std::clamp<Longint>(h, 1, kMaxPlaceableExtent);
  const size_t size = static_cast<size_t>(p.Data->Size());
  std::vector<Byte> file(kPlaceableHeaderSize + size, 0);
  Byte* hd = file.data();
  StoreU32LE(hd, 0x9AC6CDD7u);
  StoreU16LE(hd + 10, static_cast<std::uint16_t>(w));
  StoreU16LE(hd + 12, static_cast<std::uint16_t>(h));
  StoreU16LE(hd + 14, static_cast<std::uint16_t>(inch));
  std::uint16_t sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= LoadU16LE(hd + 2 * i);
  StoreU16LE(hd + 20, sum);
  std::memcpy(hd + kPlaceableHeaderSize, p.Data->Memory(), size);
  return LoadGraphic(&TMetafile::ClassInfo, file.data(), file.size());
}

}  // namespace

void ReleaseRTFGraphic(TGraphic* graphic) { Free(graphic); }

TGraphic* MakeRTFGraphic(TRPRTFPicture& picture) {
  const void* data = picture.Data->Memory();
  const size_t size = static_cast<size_t>(picture.Data->Size());
  try {
    switch (picture.PicType) {
      case TRPRTFPictureType::DiBitmap:
        return LoadGraphic(&TBitmap::ClassInfo, data, size);
      case TRPRTFPictureType::WBitmap:
        return MakeDeviceBitmap(picture);
      case TRPRTFPictureType::Emf:
        return LoadGraphic(&TMetafile::ClassInfo, data, size);
      case TRPRTFPictureType::Wmf:
        return MakeWindowsMetafile(picture);
      case TRPRTFPictureType::Png:
        return LoadGraphic(FindGraphicClassByExtension("png"), data, size);
      case TRPRTFPictureType::Jpeg: {
        TGraphicClass cls = FindGraphicClassByExtension("jpg");
        return LoadGraphic(cls ? cls : &TJPEGImage::ClassInfo, data, size);
      }
      default:
        return nullptr;
    }
  } catch (const Exception&) {
    return nullptr;
  }
}

TGraphic* LoadRTFGraphicFile(const AnsiString& fileName) {
  const size_t dot = fileName.find_last_of(".\\/:");
  if (dot == AnsiString::npos || fileName[dot] != '.') return nullptr;
  TGraphicClass cls = FindGraphicClassByExtension(std::string_view(fileName).substr(dot + 1));
  if (!cls) return nullptr;
  try {
    TOwned<TGraphic> graphic(cls->Create());
    graphic->LoadFromFile(fileName);
    return graphic->Empty() ? nullptr : graphic.release();
  } catch (const Exception&) {
    return nullptr;
  }
}

}  // namespace tk
