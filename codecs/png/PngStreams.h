// Reading helpers shared by both PNG readers: exact reads that report a short read instead of raising,
// and the check of a chunk length against the format's limit and the bytes the stream still holds.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

class TStream;

// Reads up to `count` bytes, as many as the stream gives; returns how many came.
Longint ReadUpTo(TStream* stream, void* buffer, Longint count);
// Bytes between the stream's position and its end.
Int64 BytesRemaining(TStream* stream);
// A payload longer than 2^31 - 1 bytes, or than what the stream holds before its CRC, is a chunk that
// ends inside its payload: EPngInvalidCRC, before anything is allocated or skipped.
void CheckChunkLength(TStream* stream, Cardinal length);

}  // namespace tk
