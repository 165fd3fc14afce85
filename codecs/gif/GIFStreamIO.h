// Byte-level reading and writing on toolkit streams, as the GIF block walk needs them.
#pragma once

#include "codecs/gif/GIFTypes.h"

namespace tk {

class TStream;

// One byte, or false at the end of the stream.
bool TryReadByte(TStream* stream, Byte& value);
// One byte, or 0 when none can be read.
Byte ReadByteFrom(TStream* stream);
void WriteByteTo(TStream* stream, Byte value);
// Exactly `count` bytes, or GIFException "Premature end of data".
void ReadExact(TStream* stream, void* buffer, Longint count);
void StepBack(TStream* stream);
void SkipBytes(TStream* stream, Int64 count);
// Skips data sub-blocks up to and including their terminator, or to the end of the stream.
void SkipSubBlocks(TStream* stream);

}  // namespace tk
