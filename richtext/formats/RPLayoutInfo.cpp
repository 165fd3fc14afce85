// The layout record of RPF documents.
#include "richtext/formats/RPLayoutInfo.h"

#include <algorithm>

#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPHex.h"
#include "richtext/model/RichPaneError.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {

// Converts the layout fields to and from one little-endian binary record. The text and string
// forms go through a memory stream and the same two stream methods without the size prefix, so the
// layout and its checks exist once. Loading checks each announced length against the bytes left
// before reading the fields it covers, and raises ERichPaneError when they do not fit.
TK_IMPLEMENT_CLASS(TRPLayoutInfo, TObject)

const char* const SInvalidRPFFormat = "Invalid RPF format";

namespace {

constexpr Longint kBaseLength = 25;     // the margins, widths and direction
constexpr Longint kPartialLength = 41;  // with the partial-paragraph part
constexpr Longint kMaxDistance = 1000000;

// Reads within the announced length, which was checked against the data first.
struct TRecordReader {
  TStream* Stream;
  Longint ReadInt() {
    Byte b[4];
    Stream->ReadBuffer(b, 4);
    return static_cast<Longint>(LoadU32LE(b));
  }
  Byte ReadByte() {
    Byte b;
    Stream->ReadBuffer(&b, 1);
    return b;
  }
};

}  // namespace

void TRPLayoutInfo::SaveToStream(TStream* stream, bool withSize) {
  // The marker fields are written only when one of the two flags is set; a marker alone does not
  // lengthen the record.
  const bool partial = FirstParaAborted != 0 || LastParaAborted != 0;
  const Longint length = partial ? kPartialLength : kBaseLength;
  // The size counts the two integers that follow it but not itself: 33 for a 25-byte body, 49 for
  // 41.
  if (withSize) WriteRPFInt(stream, length + 8);
  WriteRPFInt(stream, 0);
  WriteRPFInt(stream, length);
  for (Longint v : {LeftMargin, RightMargin, TopMargin, BottomMargin, MinTextWidth, MaxTextWidth})
    WriteRPFInt(stream, v);
  const Byte bidi = static_cast<Byte>(BiDiMode);
  stream->WriteBuffer(&bidi, 1);
  if (partial)
    for (Longint v : {FirstParaAborted, LastParaAborted, FirstMarkerListNo, FirstMarkerLevel})
      WriteRPFInt(stream, v);
}

void TRPLayoutInfo::LoadFromStream(TStream* stream, bool withSize) {
  TRecordReader r{stream};
  const auto fail = [] { throw ERichPaneError(SInvalidRPFFormat); };
  Int64 available = stream->Size() - stream->Position();
  if (withSize) {
    if (available < 4) fail();
    const Longint size = r.ReadInt();
    available -= 4;
    if (size < 8 || size > available) fail();
    // From here the block's size, not the stream's end, limits the record.
    available = size;
  }
  if (available < 8) fail();
  r.ReadInt();  // reserved
  const Longint length = r.ReadInt();
  available -= 8;
  if (length < kBaseLength || length > available) fail();
  // Out-of-range values are clamped rather than refused: -5 loads as 0, 2000000 as 1000000.
  const auto distance = [](Longint v) { return std::clamp(v, Longint{0}, kMaxDistance); };
  LeftMargin = distance(r.ReadInt());
  RightMargin = distance(r.ReadInt());
  TopMargin = distance(r.ReadInt());
  BottomMargin = distance(r.ReadInt());
  MinTextWidth = distance(r.ReadInt());
  MaxTextWidth = distance(r.ReadInt());
  const Byte bidi = r.ReadByte();
  BiDiMode = bidi <= rpbdRightToLeft ? static_cast<TRPBiDiMode>(bidi) : rpbdUnspecified;
  Longint rest = length - kBaseLength;
  // A body of 30 bytes is too short for this part, so its 5 extra bytes are skipped; one of 50 is
  // read to 41 and 9 are skipped.
  if (rest >= kPartialLength - kBaseLength) {
    FirstParaAborted = r.ReadInt();
    LastParaAborted = r.ReadInt();
    FirstMarkerListNo = r.ReadInt();
    FirstMarkerLevel = r.ReadInt();
    rest -= kPartialLength - kBaseLength;
  }
  stream->Seek(Int64{rest}, soCurrent);
  Loaded = true;
}

void TRPLayoutInfo::SaveToTextRPF(TStream* stream) {
  TMemoryStream data;
  SaveToStream(&data, false);
  WriteStreamLine(stream, MemoryStreamToHex(&data));
}

void TRPLayoutInfo::LoadFromHexString(std::string_view hex) {
  TMemoryStream data;
  if (!HexToMemoryStream(hex, &data)) throw ERichPaneError(SInvalidRPFFormat);
  LoadFromStream(&data, false);
}

void TRPLayoutInfo::LoadFromBinaryString(std::string_view bytes) {
  TMemoryStream data;
  data.Write(bytes.data(), static_cast<Longint>(bytes.size()));
  // Loading measures from the current position, which the write left at the end; without the
  // rewind no bytes would remain.
  data.SetPosition(0);
  LoadFromStream(&data, false);
}

}  // namespace tk
