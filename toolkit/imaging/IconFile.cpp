// ICO files.
#include "toolkit/imaging/IconFile.h"

#include <algorithm>
#include <cstring>

#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

namespace {
// Checks, reads and builds ICO files as byte vectors. ReadIconFile takes one file from a stream,
// working out its length from the directory, and passes the bytes through ReadIconDirectory before
// returning them. ReadIconDirectory checks that each entry's image lies within the data and has
// CheckDibImage examine those that are not PNG. MakeIconFile goes the other way, joining colour
// and mask rows into a file of one image.
const char* const SInvalidIcon = "Icon image is not valid";
constexpr std::size_t kHeaderSize = 6, kEntrySize = 16;
constexpr std::size_t kMaxEntries = 256;
constexpr int kMaxIconSide = 256;
const Byte kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

[[noreturn]] void InvalidIcon() { throw EReadError(SInvalidIcon); }

void Put16(std::vector<Byte>& out, Word v) {
  out.resize(out.size() + 2);
  StoreU16LE(out.data() + out.size() - 2, v);
}

void Put32(std::vector<Byte>& out, Cardinal v) {
  out.resize(out.size() + 4);
  StoreU32LE(out.data() + out.size() - 4, v);
}

// Checks a DIB icon image: its header, and colour, colour-mask and transparency-mask sizes within `size`.
void CheckDibImage(const Byte* image, std::size_t size) {
  // The size is tested first, so the loads below stay inside the image. Only the 40-byte header
  // form is accepted.
  if (size < sizeof(TDibHeader) || LoadU32LE(image) != sizeof(TDibHeader)) InvalidIcon();
  const Longint width = static_cast<Longint>(LoadU32LE(image + 4));
  const Longint doubled = static_cast<Longint>(LoadU32LE(image + 8));  // the colour and the mask rows
  const int bits = LoadU16LE(image + 14);
  const Cardinal used = LoadU32LE(image + 32);
  // Bounding both sides here keeps the size sum below small enough not to overflow.
  if (width <= 0 || width > kMaxIconSide || doubled <= 0 || doubled > 2 * kMaxIconSide) InvalidIcon();
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) InvalidIcon();
  if (bits <= 8 && used > (Cardinal{1} << bits)) InvalidIcon();
  // A count of 0 means a full table, as in TDibInfo::ColorCount.
  const std::size_t colors = bits <= 8 ? (used ? used : std::size_t{1} << bits) : 0;
  const std::size_t rows = static_cast<std::size_t>(doubled / 2);
  // A 32 x 32 image of 4 bits has a stored height of 64 and needs 40 + 16 * 4 + 32 * 16 + 32 * 4 =
  // 744 bytes.
  const std::size_t need = sizeof(TDibHeader) + colors * 4 +
                           rows * static_cast<std::size_t>(BytesPerScanline(width, bits, 32)) +
                           rows * static_cast<std::size_t>(BytesPerScanline(width, 1, 32));
  if (need > size) InvalidIcon();
}
}  // namespace

std::vector<TIconDirEntry> ReadIconDirectory(std::span<const Byte> data) {
  if (data.size() < kHeaderSize) InvalidIcon();
  const Byte* p = data.data();
  const Word count = LoadU16LE(p + 4);
  // The type must be 1, an icon; cursor files share the layout but carry 2.
  if (LoadU16LE(p) != 0 || LoadU16LE(p + 2) != 1 || count == 0 || count > kMaxEntries) InvalidIcon();
  if (data.size() < kHeaderSize + count * kEntrySize) InvalidIcon();
  std::vector<TIconDirEntry> entries;
  for (std::size_t i = 0; i < count; ++i) {
    const Byte* e = p + kHeaderSize + i * kEntrySize;
    // A side of 256 does not fit in a byte and is stored as 0.
    TIconDirEntry entry{e[0] ? e[0] : 256, e[1] ? e[1] : 256, LoadU16LE(e + 6), LoadU32LE(e + 12),
                        LoadU32LE(e + 8)};
    // Images may not overlap the directory: with two entries the first allowed offset is 6 + 2 *
    // 16 = 38. This must precede any use of the image pointer.
    if (entry.Offset < kHeaderSize + count * kEntrySize || !FitsWithin(entry.Offset, entry.Size, data.size()))
      InvalidIcon();
    const Byte* image = p + entry.Offset;
    if (entry.Size >= sizeof kPngSignature && std::memcmp(image, kPngSignature, sizeof kPngSignature) == 0) {
      entry.BitCount = 32;
    } else {
      CheckDibImage(image, entry.Size);
      // The image's own bit count replaces the one in the directory entry.
      entry.BitCount = LoadU16LE(image + 14);
    }
    entries.push_back(entry);
  }
  return entries;
}

// Reads in three steps: header, directory, images. On success the stream stands just after the
// furthest image, ready for whatever follows.
std::vector<Byte> ReadIconFile(TStream* stream) {
  const Int64 available = stream->Size() - stream->Position();
  std::vector<Byte> data(kHeaderSize);
  if (available < static_cast<Int64>(kHeaderSize)) InvalidIcon();
  stream->ReadBuffer(data.data(), kHeaderSize);
  const Word count = LoadU16LE(data.data() + 4);
  if (count == 0 || count > kMaxEntries || available < static_cast<Int64>(kHeaderSize + count * kEntrySize))
    InvalidIcon();
  data.resize(kHeaderSize + count * kEntrySize);
  stream->ReadBuffer(data.data() + kHeaderSize, static_cast<Longint>(count * kEntrySize));
  // The file ends where its furthest image ends.
  Int64 end = static_cast<Int64>(data.size());
  for (std::size_t i = 0; i < count; ++i) {
    const Byte* e = data.data() + kHeaderSize + i * kEntrySize;
    // Summed in 64 bits so that two large 32-bit values cannot wrap. Images of 744 bytes at 38 and
    // 100 bytes at 782 give an end of 882.
    end = std::max(end, Int64{LoadU32LE(e + 12)} + Int64{LoadU32LE(e + 8)});
  }
  // Comes before the resize, so a false size in the directory cannot cause a huge allocation.
  if (end > available) InvalidIcon();
  const std::size_t have = data.size();
  data.resize(static_cast<std::size_t>(end));
  stream->ReadBuffer(data.data() + have, static_cast<Longint>(end - static_cast<Int64>(have)));
  // Called for its exceptions alone; the entries are dropped.
  ReadIconDirectory(data);
  return data;
}

// Copies both spans as given, so the rows must already be padded and bottom-up. The height must be
// positive, because ReadIconDirectory refuses a negative one.
std::vector<Byte> MakeIconFile(const TDibHeader& colorHeader, std::span<const Byte> colorBits,
                               std::span<const Byte> maskBits) {
  const int width = colorHeader.biWidth, height = colorHeader.biHeight;
  std::vector<Byte> out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 1);
  const std::size_t imageSize = sizeof(TDibHeader) + colorBits.size() + maskBits.size();
  // The reverse of the reader's rule: 256 is written as 0.
  out.push_back(Byte(width < 256 ? width : 0));
  out.push_back(Byte(height < 256 ? height : 0));
  out.push_back(0);
  out.push_back(0);
  Put16(out, 1);
  Put16(out, colorHeader.biBitCount);
  Put32(out, CheckedCast<Cardinal>(imageSize));
  // The only image starts right after the directory, at 6 + 16 = 22.
  Put32(out, static_cast<Cardinal>(kHeaderSize + kEntrySize));
  TDibHeader header = colorHeader;
  header.biHeight = 2 * height;  // an icon image's height counts the colour and the mask rows
  const Byte* h = reinterpret_cast<const Byte*>(&header);
  out.insert(out.end(), h, h + sizeof header);
  out.insert(out.end(), colorBits.begin(), colorBits.end());
  out.insert(out.end(), maskBits.begin(), maskBits.end());
  return out;
}

}  // namespace tk
