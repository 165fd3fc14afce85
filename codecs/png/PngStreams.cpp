// Reading helpers shared by both PNG readers.
#include "codecs/png/PngStreams.h"

#include "codecs/png/Chunks.h"
#include "codecs/png/PngErrors.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

Longint ReadUpTo(TStream* stream, void* buffer, Longint count) {
  auto p = static_cast<Byte*>(buffer);
  Longint total = 0;
  while (total < count) {
    const Longint n = stream->Read(p + total, count - total);
    // A read of zero or less ends the loop with the bytes so far, so callers must compare the
    // result with `count`.
    if (n <= 0) break;
    total += n;
  }
  return total;
}

Int64 BytesRemaining(TStream* stream) {
  const Int64 position = stream->Position();
  const Int64 size = stream->Size();
  // A position past the end gives 0, not a negative count.
  return size > position ? size - position : 0;
}

void CheckChunkLength(TStream* stream, Cardinal length) {
  // The 4 is the CRC after the payload: with 10 bytes left, length 6 passes and 7 raises.
  if (length > PngMaxChunkLength || Int64(length) + 4 > BytesRemaining(stream))
    RaisePngError(&EPngInvalidCRC::ClassInfo, EPngInvalidCRCText);
}

}  // namespace tk
