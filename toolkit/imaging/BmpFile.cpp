// Reading and writing BMP files and packed DIBs.
#include "toolkit/imaging/BmpFile.h"

#include <algorithm>
#include <cstring>

#include "toolkit/base/Endian.h"
#include "toolkit/imaging/ImageLimits.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

namespace {
const char* const SInvalidBitmap = "Bitmap image is not valid";
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kMaxHeaderSize = 124;  // the version 5 header

[[noreturn]] void Invalid() { throw EInvalidGraphic(SInvalidBitmap); }

// Unpacks run-length encoded pixels (bottom row first), handing each pixel's colour index to
// `put(x, y, index)`, y counted from the bottom row. Runs past a row's end are clipped, so no data can
// reach outside the image; pixels never reached are left to the caller's image as it was.
template <class Put>
void DecodeRle(const TDibLayout& layout, std::span<const Byte> data, Put put) {
  const bool four = layout.Compression == kDibRle4;
  const int width = layout.Info.Header.biWidth, height = layout.Info.Header.biHeight;
  int x = 0, y = 0;
  const auto next = [&](Byte value) {
    if (x < width && y < height) put(x, y, value);
    ++x;
  };
  std::size_t pos = 0;
  while (pos + 1 < data.size() && y < height) {
    const int count = data[pos], code = data[pos + 1];
    pos += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) next(four ? Byte(i % 2 ? code & 0x0F : code >> 4) : Byte(code));
    } else if (code == 0) {
      x = 0;
      ++y;
    } else if (code == 1) {
      break;
    } else if (code == 2) {
      if (pos + 1 >= data.size()) break;
      x += data[pos];
      y += data[pos + 1];
      pos += 2;
    } else {
      const std::size_t bytes =
          four ? (static_cast<std::size_t>(code) + 1) / 2 : static_cast<std::size_t>(code);
      if (bytes > data.size() - pos) Invalid();
      for (int i = 0; i < code; ++i) {
        const Byte b = data[pos + (four ? i / 2 : i)];
        next(four ? Byte(i % 2 ? b & 0x0F : b >> 4) : b);
      }
      pos += (bytes + 1) & ~std::size_t{1};  // absolute runs are padded to 16 bits
    }
  }
}

bool IsRunLength(const TDibLayout& layout) {
  return layout.Compression == kDibRle8 || layout.Compression == kDibRle4;
}

// The colour index of pixel x of a stored row of 1, 4 or 8 bits a pixel.
Byte IndexAt(const Byte* row, int bits, int x) {
  switch (bits) {
    case 8:
      return row[x];
    case 4:
      return Byte(x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
    default:
      return Byte((row[x / 8] >> (7 - x % 8)) & 1);
  }
}

// The rows of a checked layout, turned bottom-up.
TDibImage TakeRows(const TDibLayout& layout, std::span<const Byte> pixels) {
  TDibImage image{layout.Info, std::vector<Byte>(layout.ImageSize)};
  const std::size_t stride = static_cast<std::size_t>(layout.Info.Stride());
  if (IsRunLength(layout)) {
    // Pixels never written stay index 0.
    const bool four = layout.Compression == kDibRle4;
    DecodeRle(layout, pixels, [&](int x, int y, Byte value) {
      Byte* row = image.Bits.data() + static_cast<std::size_t>(y) * stride;
      if (!four)
        row[x] = value;
      else if (x % 2)
        row[x / 2] = Byte((row[x / 2] & 0xF0) | (value & 0x0F));
      else
        row[x / 2] = Byte((row[x / 2] & 0x0F) | (value << 4));
    });
    return image;
  }
  const int rows = layout.Info.Header.biHeight;
  for (int y = 0; y < rows; ++y) {
    const int from = layout.TopDown ? rows - 1 - y : y;
    std::memcpy(image.Bits.data() + y * stride, pixels.data() + from * stride, stride);
  }
  return image;
}
}  // namespace

TDibLayout ReadDibLayout(std::span<const Byte> data) {
  if (data.size() < 4) Invalid();
  const std::size_t headerSize = LoadU32LE(data.data() + 0);
  if (headerSize != kCoreHeaderSize && (headerSize < kInfoHeaderSize || headerSize > kMaxHeaderSize))
    Invalid();
  if (data.size() < headerSize) Invalid();

  TDibLayout layout;
  layout.HeaderSize = headerSize;
  TDibHeader& h = layout.Info.Header;
  h.biSize = kInfoHeaderSize;
  Int64 width, height;
  int planes, bits;
  Cardinal compression = kDibRgb, colorsUsed = 0;
  if (headerSize == kCoreHeaderSize) {
    width = LoadU16LE(data.data() + 4);
    height = LoadU16LE(data.data() + 6);
    planes = LoadU16LE(data.data() + 8);
    bits = LoadU16LE(data.data() + 10);
  } else {
    width = static_cast<Longint>(LoadU32LE(data.data() + 4));
    height = static_cast<Longint>(LoadU32LE(data.data() + 8));
    planes = LoadU16LE(data.data() + 12);
    bits = LoadU16LE(data.data() + 14);
    compression = LoadU32LE(data.data() + 16);
    colorsUsed = LoadU32LE(data.data() + 32);
  }
  if (planes != 1 || !ValidBitCount(bits) || width <= 0 || height == 0) Invalid();
  layout.TopDown = height < 0;
  if (layout.TopDown) height = -height;
  CheckImageSize(width, height);
  h.biWidth = static_cast<Longint>(width);
  h.biHeight = static_cast<Longint>(height);
  h.biPlanes = 1;
  h.biBitCount = static_cast<Word>(bits);
  h.biCompression = compression;

  if (compression == kDibBitFields) {
    if (bits != 16 && bits != 32) Invalid();
    // A 40-byte header is followed by the three masks; larger ones hold them.
    if (headerSize == kInfoHeaderSize) layout.TableSize = 3 * sizeof(Cardinal);
  } else if (compression == kDibRle8 || compression == kDibRle4) {
    // Run-length encoding is stored bottom-up only, and its size must be known to bound the read.
    if (bits != (compression == kDibRle8 ? 8 : 4) || layout.TopDown) Invalid();
    h.biCompression = kDibRgb;
  } else if (compression != kDibRgb) {
    Invalid();
  }
  layout.Compression = compression;
  std::size_t entries = colorsUsed;  // above 8 bits: an optional table of colours to prefer, skipped
  if (bits <= 8) {
    if (colorsUsed > (Cardinal{1} << bits)) Invalid();
    entries = colorsUsed ? colorsUsed : std::size_t{1} << bits;
    h.biClrUsed = static_cast<Cardinal>(entries);
  } else if (colorsUsed > 256) {
    Invalid();
  }
  layout.TableSize += entries * (headerSize == kCoreHeaderSize ? 3 : 4);
  layout.ImageSize = layout.Info.ImageSize();
  layout.StoredSize = layout.ImageSize;
  if (layout.Compression == kDibRle8 || layout.Compression == kDibRle4) {
    layout.StoredSize = LoadU32LE(data.data() + 20);
    if (layout.StoredSize == 0) Invalid();
  }
  return layout;
}

// Reads the masks and colour table that follow the header at the start of `dib`.
void ReadTable(TDibLayout& layout, std::span<const Byte> dib) {
  if (!FitsWithin(layout.HeaderSize, layout.TableSize, dib.size())) Invalid();
  const TDibHeader& h = layout.Info.Header;
  if (h.biCompression == kDibBitFields) {
    if (dib.size() < kInfoHeaderSize + 3 * sizeof(Cardinal)) Invalid();
    for (int i = 0; i < 3; ++i) layout.Info.Masks[i] = LoadU32LE(dib.data() + kInfoHeaderSize + 4 * i);
    if (!layout.Info.Masks[0] || !layout.Info.Masks[1] || !layout.Info.Masks[2]) Invalid();
  } else if (h.biBitCount <= 8) {
    const std::size_t entrySize = layout.HeaderSize == kCoreHeaderSize ? 3 : 4;
    for (std::size_t i = 0; i < h.biClrUsed; ++i) {
      const std::size_t at = layout.HeaderSize + i * entrySize;
      layout.Info.Colors[i] = {dib[at], dib[at + 1], dib[at + 2], 0};
    }
  }
}

TDibImage ReadPackedDib(std::span<const Byte> data) {
  TDibLayout layout = ReadDibLayout(data);
  ReadTable(layout, data);
  const std::size_t offset = layout.HeaderSize + layout.TableSize;
  if (!FitsWithin(offset, layout.StoredSize, data.size())) Invalid();
  return TakeRows(layout, data.subspan(offset, layout.StoredSize));
}

TBmpParts ReadBmpParts(std::span<const Byte> data) {
  if (data.size() < kFileHeaderSize || data[0] != 'B' || data[1] != 'M') Invalid();
  const std::span<const Byte> dib = data.subspan(kFileHeaderSize);
  TDibLayout layout = ReadDibLayout(dib);
  ReadTable(layout, dib);
  // The file header names where the pixels start; it may leave a gap after the table, never overlap it.
  const std::size_t tableEnd = kFileHeaderSize + layout.HeaderSize + layout.TableSize;
  std::size_t offset = LoadU32LE(data.data() + 10);
  if (offset < tableEnd) offset = tableEnd;
  if (!FitsWithin(offset, layout.StoredSize, data.size())) Invalid();
  return {layout, data.subspan(offset, layout.StoredSize)};
}

TDibImage ReadBmpFile(std::span<const Byte> data) {
  const TBmpParts parts = ReadBmpParts(data);
  return TakeRows(parts.Layout, parts.Pixels);
}

void UnpackPalettedRows32(const TBmpParts& parts, Byte* bits, std::size_t stride) {
  const TDibLayout& layout = parts.Layout;
  const int width = layout.Info.Header.biWidth, height = layout.Info.Header.biHeight;
  const int bitCount = layout.Info.Header.biBitCount;
  if (bitCount > 8) Invalid();
  const TDibColor* colors = layout.Info.Colors;
  const auto row = [&](int y) {
    return reinterpret_cast<TDibColor*>(bits + static_cast<std::size_t>(y) * stride);
  };
  if (IsRunLength(layout)) {
    // Pixels the runs never reach show the first colour, as index 0 does in the file's own form.
    for (int y = 0; y < height; ++y) std::fill_n(row(y), width, colors[0]);
    DecodeRle(layout, parts.Pixels, [&](int x, int y, Byte value) { row(y)[x] = colors[value]; });
    return;
  }
  const std::size_t stored = static_cast<std::size_t>(layout.Info.Stride());
  for (int y = 0; y < height; ++y) {
    const Byte* from =
        parts.Pixels.data() + static_cast<std::size_t>(layout.TopDown ? height - 1 - y : y) * stored;
    TDibColor* to = row(y);
    for (int x = 0; x < width; ++x) to[x] = colors[IndexAt(from, bitCount, x)];
  }
}

std::vector<Byte> ReadBmpFileBytes(TStream* stream) {
  const Int64 available = stream->Size() - stream->Position();
  // The file header and the largest DIB header with its masks, or the whole stream when shorter.
  const std::size_t probe = static_cast<std::size_t>(
      std::min<Int64>(available, kFileHeaderSize + kMaxHeaderSize + 3 * sizeof(Cardinal)));
  if (probe < kFileHeaderSize + 4) Invalid();
  std::vector<Byte> data(probe);
  stream->ReadBuffer(data.data(), static_cast<Longint>(probe));
  if (data[0] != 'B' || data[1] != 'M') Invalid();

  const TDibLayout layout = ReadDibLayout(std::span<const Byte>(data).subspan(kFileHeaderSize));
  const std::size_t tableEnd = kFileHeaderSize + layout.HeaderSize + layout.TableSize;
  const std::size_t offset = std::max<std::size_t>(LoadU32LE(data.data() + 10), tableEnd);
  Int64 total;
  if (!TryAdd(Int64(offset), Int64(layout.StoredSize), total) || total > available) Invalid();
  if (static_cast<std::size_t>(total) > probe) {
    data.resize(static_cast<std::size_t>(total));
    stream->ReadBuffer(data.data() + probe, static_cast<Longint>(total - Int64(probe)));
  } else {
    // A tiny image inside the bytes read for the header: give back what belongs to what follows.
    stream->Seek(total - Int64(probe), soCurrent);
    data.resize(static_cast<std::size_t>(total));
  }
  return data;
}

TDibImage ReadBmpFile(TStream* stream) { return ReadBmpFile(ReadBmpFileBytes(stream)); }

void WriteBmpFile(TStream* stream, const TDibInfo& info, const void* bits) {
  TDibInfo out = info;
  out.Header.biSize = kInfoHeaderSize;
  out.Header.biSizeImage = static_cast<Cardinal>(info.ImageSize());
  const std::size_t table = static_cast<std::size_t>(out.TableSize());
  const std::size_t offset = kFileHeaderSize + kInfoHeaderSize + table;
  const std::size_t total = offset + out.Header.biSizeImage;
  Byte fileHeader[kFileHeaderSize] = {'B', 'M'};
  StoreU32LE(fileHeader + 2, CheckedCast<Cardinal>(total));
  StoreU32LE(fileHeader + 10, static_cast<Cardinal>(offset));
  stream->WriteBuffer(fileHeader, kFileHeaderSize);
  stream->WriteBuffer(&out, static_cast<Longint>(kInfoHeaderSize + table));
  stream->WriteBuffer(bits, CheckedCast<Longint>(out.Header.biSizeImage));
}

}  // namespace tk
