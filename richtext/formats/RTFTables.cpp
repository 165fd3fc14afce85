// The font and style tables of an RTF stream, and the checks of a picture's data against its sizes.
#include "richtext/formats/RTFTables.h"

#include <algorithm>
#include <cstring>

#include "richtext/formats/RTFGraphics.h"
#include "richtext/formats/RTFMetafile.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/base/Endian.h"
#include "toolkit/imaging/DibFormat.h"
#include "toolkit/rtl/Checked.h"

namespace tk {

int TRPRTFFontList::IndexOfNumber(Longint number, Longint defaultNumber) const {
  if (Items.empty()) return -1;
  for (const Longint n : {number, defaultNumber})
    for (size_t i = 0; i < Items.size(); ++i)
      if (Items[i].Number == n) return static_cast<int>(i);
  return 0;
}

Cardinal TRPRTFFontList::CodePageOf(Longint index, Cardinal streamCodePage) const {
  if (index < 0 || index >= Count()) return streamCodePage;
  // The system's own code pages know no Mac charset: Mac Roman and Mac Japanese by number.
  constexpr Byte kMacCharset = 77, kMacShiftJisCharset = 78;
  constexpr Cardinal kMacRoman = 10000, kMacJapanese = 10001;
  const Byte charset = Items[static_cast<size_t>(index)].Charset;
  if (charset == kMacCharset) return kMacRoman;
  if (charset == kMacShiftJisCharset) return kMacJapanese;
  const Cardinal codePage = CharsetToCodePage(charset);
  return codePage != 0 ? codePage : streamCodePage;
}

void TRPRTFFontList::RemoveCharsetSuffixes() {
  struct Suffix {
    Byte charset;
    std::string_view text;
  };
  static constexpr Suffix suffixes[] = {
      {161, " greek"}, {162, " tur"}, {186, " baltic"}, {204, " cyr"}, {238, " ce"}};
  for (TRPRTFFont& font : Items) {
    for (const Suffix& s : suffixes) {
      if (font.Charset != s.charset || font.Name.size() <= s.text.size()) continue;
      const std::string_view tail = std::string_view(font.Name).substr(font.Name.size() - s.text.size());
      const bool same = std::ranges::equal(
          tail, s.text, [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b; });
      if (same) font.Name.resize(font.Name.size() - s.text.size());
    }
  }
}

TRPRTFStyleSheetEntry* TRPRTFStyleSheet::FindByNumber(Longint number) const {
  for (const auto& entry : Items)
    if (entry->Number == number) return entry.get();
  return nullptr;
}

TRPRTFPicture::TRPRTFPicture() : Data(Own(Create<TMemoryStream>())) {}

TRPRTFObject::TRPRTFObject() : Data(Own(Create<TMemoryStream>())) {}

namespace {

constexpr int kBitmapFileHeaderSize = 14;

// Bytes of `rows` rows of `width` pixels at `bits` per pixel, each row a multiple of `align` bytes;
// the arguments are already bounded, so 64 bits cannot overflow.
Int64 RowBytes(Int64 width, Int64 bits, Int64 align) {
  return (width * bits + align * 8 - 1) / (align * 8) * align;
}

// A device-independent bitmap after the reserved file header: header size, sizes, bit count,
// compression and colour count checked against each other and against the bytes there are. Returns the
// offset of the bits from the start of the file, 0 when the data is not a bitmap.
Int64 CheckDib(const Byte* p, Int64 size, Longint& width, Longint& height) {
  if (size < 4) return 0;
  const Int64 headerSize = LoadU32LE(p);
  Int64 w, h, planes, bits, compression = 0, colors = 0;
  if (headerSize == 12) {  // the old core header: 16-bit sizes, 3-byte palette entries
    if (size < 12) return 0;
    w = LoadU16LE(p + 4);
    h = static_cast<std::int16_t>(LoadU16LE(p + 6));
    planes = LoadU16LE(p + 8);
    bits = LoadU16LE(p + 10);
  } else {
    if (headerSize < 40 || headerSize > size) return 0;
    w = static_cast<Longint>(LoadU32LE(p + 4));
    h = static_cast<Longint>(LoadU32LE(p + 8));
    planes = LoadU16LE(p + 12);
    bits = LoadU16LE(p + 14);
    compression = LoadU32LE(p + 16);
    colors = LoadU32LE(p + 32);
  }
  if (w < 1 || w > kMaxPictureSide || h == 0 || h < -kMaxPictureSide || h > kMaxPictureSide) return 0;
  if (planes != 1 || !ValidBitCount(bits)) return 0;
  const Int64 rows = h < 0 ? -h : h;
  const Int64 maxColors = bits <= 8 ? Int64{1} << bits : 0;
  if (bits <= 8 ? colors > maxColors : colors > 65536) return 0;
  Int64 palette = (colors != 0 ? colors : maxColors) * (headerSize == 12 ? 3 : 4);
  Int64 image;
  switch (compression) {
    case 0:  // RGB
      image = RowBytes(w, bits, 4) * rows;
      break;
    case 1:  // RLE8
    case 2:  // RLE4
      if (bits != (compression == 1 ? 8 : 4) || h < 0) return 0;
      image = 2;  // at least the end-of-bitmap code; the runs themselves are checked by the decoder
      break;
    case 3:  // bit fields: three masks after a 40-byte header
      if (bits != 16 && bits != 32) return 0;
      if (headerSize == 40) palette += 12;
      image = RowBytes(w, bits, 4) * rows;
      break;
    default:
      return 0;
  }
  if (!FitsWithin(headerSize, palette, size) || !FitsWithin(headerSize + palette, image, size)) return 0;
  width = static_cast<Longint>(w);
  height = static_cast<Longint>(rows);
  return kBitmapFileHeaderSize + headerSize + palette;
}

// value × pixelsPerInch / unitsPerInch, rounded, kept to a size a picture can have.
Longint ToPixels(Longint value, Longint pixelsPerInch, Int64 unitsPerInch) {
  const Int64 scaled = Int64{value} * pixelsPerInch;
  const Int64 pixels = (scaled + (scaled >= 0 ? unitsPerInch / 2 : -unitsPerInch / 2)) / unitsPerInch;
  return static_cast<Longint>(std::clamp<Int64>(pixels, 1, kMaxPictureSide));
}

}  // namespace

void TRPRTFPicture::ReserveFileHeader() {
  if (FHeaderReserved) return;
  FHeaderReserved = true;
  // Bytes already read (a stray digit before the keyword) move behind the header's room.
  const Int64 had = Data->Size();
  Data->SetSize(had + kBitmapFileHeaderSize);
  Byte* p = static_cast<Byte*>(Data->Memory());
  std::memmove(p + kBitmapFileHeaderSize, p, static_cast<size_t>(had));
  std::memset(p, 0, kBitmapFileHeaderSize);
  Data->SetPosition(Data->Size());
}

bool TRPRTFPicture::Complete(Longint pixelsPerInch, bool extractMetafileBitmaps) {
  Longint w = 0, h = 0;
  if (PicType == TRPRTFPictureType::Wmf) {
    // Hundredths of millimetres, for the mapping modes whose extents are given.
    if (PicW > 0 && PicH > 0 && (MetaMapMode == 7 || MetaMapMode == 8)) {
      w = ToPixels(PicW, pixelsPerInch, 2540);
      h = ToPixels(PicH, pixelsPerInch, 2540);
    }
    if (extractMetafileBitmaps) {
      const std::string_view dib = FindRTFMetafileBitmap(
          std::string_view(static_cast<const char*>(Data->Memory()), static_cast<size_t>(Data->Size())));
      Longint dw, dh;
      if (!dib.empty() &&
          CheckDib(reinterpret_cast<const Byte*>(dib.data()), static_cast<Int64>(dib.size()), dw, dh)) {
        // The bitmap replaces the metafile that only drew it.
        const AnsiString bits(dib);
        Data->Clear();
        FHeaderReserved = false;
        ReserveFileHeader();
        Data->Write(bits.data(), static_cast<Longint>(bits.size()));
        PicType = TRPRTFPictureType::DiBitmap;
      }
    }
  }
  if (PicType == TRPRTFPictureType::DiBitmap) {
    if (!FHeaderReserved) ReserveFileHeader();
    Byte* p = static_cast<Byte*>(Data->Memory());
    const Int64 size = Data->Size();
    const Int64 bitsOffset = CheckDib(p + kBitmapFileHeaderSize, size - kBitmapFileHeaderSize, w, h);
    if (bitsOffset == 0 || size > 0x7FFFFFFF) return false;
    p[0] = 'B';
    p[1] = 'M';
    StoreU32LE(p + 2, static_cast<std::uint32_t>(size));
    StoreU32LE(p + 6, 0);
    StoreU32LE(p + 10, static_cast<std::uint32_t>(bitsOffset));
  } else if (PicType == TRPRTFPictureType::WBitmap) {
    const Int64 bits = Int64{WBMBitsPixel} * WBMPlanes;
    if (PicW < 1 || PicW > kMaxPictureSide || PicH < 1 || PicH > kMaxPictureSide) return false;
    if (WBMPlanes < 1 || !ValidBitCount(WBMBitsPixel) || !ValidBitCount(bits)) return false;
    // Device-dependent bitmaps have word-aligned rows.
    const Int64 minStride = RowBytes(PicW, bits, 2);
    const Int64 stride = WBMWidthBytes > 0 ? WBMWidthBytes : minStride;
    if (stride < minStride || stride % 2 != 0 || stride > minStride + 1024) return false;
    if (stride * PicH > Data->Size()) return false;
    w = PicW;
    h = PicH;
  }
  if (PicWGoal != 0 && PicHGoal != 0) {
    SuggestedWidth = ToPixels(PicWGoal, pixelsPerInch, 1440);
    SuggestedHeight = ToPixels(PicHGoal, pixelsPerInch, 1440);
  } else if (w > 0) {
    SuggestedWidth = w;
    SuggestedHeight = h;
  }
  return true;
}

}  // namespace tk
