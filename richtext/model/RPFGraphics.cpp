// Pictures as hex text and binary blocks, over the platform's stream form of a picture.
#include "richtext/model/RPFGraphics.h"

#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RPHex.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

AnsiString GraphicToHex(TGraphic* graphic) { return StringToHex(SaveGraphicToBytes(graphic)); }

bool LoadGraphicFromHex(std::string_view hex, TGraphic* graphic) {
  if (hex.size() % 2 != 0) return false;
  const AnsiString bytes = HexToString(hex);
  // HexToString stops at the first pair that is not hex: such text is no picture.
  if (bytes.size() * 2 != hex.size()) return false;
  return LoadGraphicFromString(bytes, graphic);
}

void WriteGraphicBlock(TStream* stream, TGraphic* graphic) {
  const Int64 start = stream->Position();
  Byte length[4] = {};
  stream->WriteBuffer(length, 4);  // patched below, once the picture's size is known
  const AnsiString bytes = SaveGraphicToBytes(graphic);
  if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  const Int64 end = stream->Position();
  StoreU32LE(length, static_cast<Cardinal>(end - start - 4));
  stream->SetPosition(start);
  stream->WriteBuffer(length, 4);
  stream->SetPosition(end);
}

bool ReadGraphicBlock(TStream* stream, TGraphic* graphic) {
  const Int64 start = stream->Position();
  const Int64 available = stream->Size() - start - 4;
  Byte length[4];
  if (available < 0 || stream->Read(length, 4) != 4) {
    stream->SetPosition(start);
    return false;
  }
  const auto n = static_cast<Longint>(LoadU32LE(length));
  if (n < 0 || n > available) {
    stream->SetPosition(start);
    return false;
  }
  AnsiString bytes(static_cast<size_t>(n), '\0');
  if (n > 0) stream->ReadBuffer(bytes.data(), n);
  return LoadGraphicFromString(bytes, graphic);
}

}  // namespace tk
