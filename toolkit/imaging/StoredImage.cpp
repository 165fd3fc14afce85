// Stored image forms.
#include "toolkit/imaging/StoredImage.h"

#include <limits>

#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

namespace {
// Reads and writes two length-prefixed forms: a class name behind one length byte, and a file
// behind a four-byte little-endian size. Both readers compare the length with what the stream has
// left before they allocate.
const char* const SInvalidPictureData = "Invalid picture data";
}

AnsiString ReadStoredGraphicClassName(TStream* stream) {
  const Int64 remaining = stream->Size() - stream->Position();
  // An exhausted stream gives an empty name, while a stored length of 0 raises.
  if (remaining <= 0) return {};
  Byte length = 0;
  stream->ReadBuffer(&length, 1);
  if (length == 0 || length > remaining - 1) throw EReadError(SInvalidPictureData);
  AnsiString name(length, '\0');
  stream->ReadBuffer(name.data(), length);
  return name;
}

void WriteStoredGraphicClassName(TStream* stream, std::string_view name) {
  // One length byte limits a name to 255 bytes.
  const Byte length = CheckedCast<Byte>(name.size());
  stream->WriteBuffer(&length, 1);
  stream->WriteBuffer(name.data(), length);
}

std::vector<Byte> ReadSizePrefixedFile(TStream* stream, const char* invalidMessage) {
  const Int64 remaining = stream->Size() - stream->Position();
  Byte prefix[4];
  if (remaining < Int64{sizeof prefix}) throw EInvalidGraphic(invalidMessage);
  stream->ReadBuffer(prefix, sizeof prefix);
  const Cardinal size = LoadU32LE(prefix);
  // The second test keeps the size within ReadBuffer's Longint count, however much the stream
  // holds. A size of 0 passes and gives an empty file.
  if (size > remaining - Int64{sizeof prefix} || size > Cardinal(std::numeric_limits<Longint>::max()))
    throw EInvalidGraphic(invalidMessage);
  std::vector<Byte> file(size);
  if (size) stream->ReadBuffer(file.data(), static_cast<Longint>(size));
  return file;
}

void WriteSizePrefixedFile(TStream* stream, const void* data, std::size_t size) {
  Byte prefix[4];
  StoreU32LE(prefix, CheckedCast<Cardinal>(size));
  stream->WriteBuffer(prefix, sizeof prefix);
  if (size) stream->WriteBuffer(data, CheckedCast<Longint>(size));
}

}  // namespace tk
