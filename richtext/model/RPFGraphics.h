// Pictures inside the component's formats: a picture's own stream form as hex text and as a binary block
// (a 32-bit little-endian length and the bytes), and a picture loaded back from either. The picture
// classes are the Windows graphics layer's; the portable build has none, so there nothing loads.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

class TGraphic;
class TStream;

// The picture's stream form, two hex digits per byte.
AnsiString GraphicToHex(TGraphic* graphic);
// The picture loaded from its stream form as hex text (false for text that is not whole hex pairs) or as
// raw bytes; false when the picture's decoder refused the data.
bool LoadGraphicFromHex(std::string_view hex, TGraphic* graphic);
bool LoadGraphicFromString(std::string_view bytes, TGraphic* graphic);
// A length placeholder, the picture's stream, then the length patched; the position is left after the data.
void WriteGraphicBlock(TStream* stream, TGraphic* graphic);
// A 32-bit length and that many bytes loaded into the picture. False, with the position unchanged, when
// the length is negative or beyond the stream's end; false after the block when the decoder refused it.
bool ReadGraphicBlock(TStream* stream, TGraphic* graphic);

}  // namespace tk
