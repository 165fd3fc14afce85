// Metafile files.
#include "toolkit/imaging/MetafileFile.h"

#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Math.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

namespace {
// Reads one metafile whose first four bytes choose the reader: the placeable key or the enhanced
// header record's type. Both readers share one growing buffer, which already holds those four
// bytes; they fetch the fixed headers, check them, and only then fetch the rest by the announced
// size. The writer produces just the placeable header, with the checksum the reader recomputes.
const char* const SInvalidMetafile = "Metafile is not valid";

constexpr Cardinal kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kWmfHeaderSize = 18;
constexpr Cardinal kEmfHeaderRecord = 1;
constexpr std::size_t kEmfHeaderMin = 88;       // the header record up to its description's offset
constexpr Cardinal kEmfSignature = 0x464D4520;  // " EMF"

[[noreturn]] void InvalidMetafile() { throw EInvalidGraphic(SInvalidMetafile); }

// Reads `count` more bytes onto `data`; the stream must hold them.
void ReadMore(TStream* stream, std::vector<Byte>& data, std::size_t count) {
  const Int64 remaining = stream->Size() - stream->Position();
  // Both tests come before the resize, so a count beyond 256 MiB fails without allocating.
  if (!LengthFits(Int64(count), remaining) || count > kMaxMetafileSize) InvalidMetafile();
  const std::size_t have = data.size();
  data.resize(have + count);
  if (count) stream->ReadBuffer(data.data() + have, static_cast<Longint>(count));
}

// XORs the ten 16-bit words in front of the checksum field at offset 20, the key included.
Word PlaceableChecksum(const Byte* header) {
  Word sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= LoadU16LE(header + 2 * i);
  return sum;
}

TMetafileFile ReadPlaceable(TStream* stream, std::vector<Byte>& data) {
  // Four bytes are already in `data`, so this adds 22 - 4 + 18 = 36 and leaves both fixed headers,
  // 40 bytes.
  ReadMore(stream, data, kPlaceableSize - 4 + kWmfHeaderSize);
  const Byte* placeable = data.data();
  if (PlaceableChecksum(placeable) != LoadU16LE(placeable + 20)) InvalidMetafile();
  const Byte* wmf = placeable + kPlaceableSize;
  const Word headerWords = LoadU16LE(wmf + 2);
  const Cardinal words = LoadU32LE(wmf + 6);  // the whole file, in 16-bit words
  // At least `headerWords` (9) words keeps the size of the last read, words * 2 - 18, from
  // wrapping below zero.
  if (LoadU16LE(wmf) > 2 || headerWords != kWmfHeaderSize / 2 || words < headerWords ||
      words > kMaxMetafileSize / 2)
    InvalidMetafile();
  TMetafileFile file;
  // The bounds are signed: a stored 0xFFFF is -1.
  const auto left = static_cast<int16_t>(LoadU16LE(placeable + 6)),
             top = static_cast<int16_t>(LoadU16LE(placeable + 8));
  const auto right = static_cast<int16_t>(LoadU16LE(placeable + 10)),
             bottom = static_cast<int16_t>(LoadU16LE(placeable + 12));
  file.Inch = LoadU16LE(placeable + 14);
  if (file.Inch == 0) file.Inch = kMetafileDefaultInch;
  // An inch is 2540 hundredths of a millimetre, so 2880 units at 1440 per inch give 5080.
  file.MMWidth = MulDiv(right - left, 2540, file.Inch);
  file.MMHeight = MulDiv(bottom - top, 2540, file.Inch);
  // This can reallocate `data` and leave `placeable` and `wmf` dangling, so every header field is
  // read before it.
  ReadMore(stream, data, std::size_t{words} * 2 - kWmfHeaderSize);
  file.Records.assign(data.begin() + kPlaceableSize, data.end());
  return file;
}

// An enhanced metafile starts with its header record: its type, its size, and the whole file's size.
TMetafileFile ReadEnhanced(TStream* stream, std::vector<Byte>& data) {
  ReadMore(stream, data, kEmfHeaderMin - 4);
  const Cardinal recordSize = LoadU32LE(data.data() + 4);
  const Cardinal fileSize = LoadU32LE(data.data() + 48);
  // With 88 <= recordSize <= fileSize, the subtraction in the next read cannot wrap.
  if (LoadU32LE(data.data() + 40) != kEmfSignature || recordSize < kEmfHeaderMin || recordSize > fileSize ||
      fileSize > kMaxMetafileSize || fileSize % 4 != 0)
    InvalidMetafile();
  ReadMore(stream, data, fileSize - kEmfHeaderMin);
  TMetafileFile file;
  file.Enhanced = true;
  file.Records = std::move(data);
  return file;
}
}  // namespace

TMetafileFile ReadMetafileFile(TStream* stream) {
  std::vector<Byte> data;
  ReadMore(stream, data, 4);
  const Cardinal key = LoadU32LE(data.data());
  if (key == kPlaceableKey) return ReadPlaceable(stream, data);
  if (key == kEmfHeaderRecord) return ReadEnhanced(stream, data);
  InvalidMetafile();
}

void WritePlaceableHeader(TStream* stream, int mmWidth, int mmHeight, int inch) {
  Byte header[kPlaceableSize] = {};
  StoreU32LE(header, kPlaceableKey);
  // Left and top stay zero, so right and bottom carry the size itself: 5080 at 1440 per inch
  // stores 2880.
  StoreU16LE(header + 10, static_cast<Word>(MulDiv(mmWidth, inch, 2540)));
  StoreU16LE(header + 12, static_cast<Word>(MulDiv(mmHeight, inch, 2540)));
  StoreU16LE(header + 14, static_cast<Word>(inch));
  // Stored last, because the checksum covers the fields above.
  StoreU16LE(header + 20, PlaceableChecksum(header));
  stream->WriteBuffer(header, kPlaceableSize);
}

}  // namespace tk
