// Byte-level reading and writing on toolkit streams.
#include "codecs/gif/GIFStreamIO.h"

#include "toolkit/rtl/Stream.h"

namespace tk {

bool TryReadByte(TStream* stream, Byte& value) { return stream->Read(&value, 1) == 1; }

Byte ReadByteFrom(TStream* stream) {
  Byte value = 0;
  return TryReadByte(stream, value) ? value : 0;
}

void WriteByteTo(TStream* stream, Byte value) { stream->WriteBuffer(&value, 1); }

void ReadExact(TStream* stream, void* buffer, Longint count) {
  if (stream->Read(buffer, count) != count) RaiseGIF(sPrematureEnd);
}

void StepBack(TStream* stream) { stream->Seek(Int64{-1}, soCurrent); }

void SkipBytes(TStream* stream, Int64 count) {
  if (count > 0) stream->Seek(count, soCurrent);
}

void SkipSubBlocks(TStream* stream) {
  Byte length = 0;
  Byte scratch[255];
  // Reading rather than seeking: a seek past the end would leave the walk beyond the data.
  while (TryReadByte(stream, length) && length != 0)
    if (stream->Read(scratch, length) != length) return;
}

}  // namespace tk
