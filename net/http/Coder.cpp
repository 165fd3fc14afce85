// TNetEncoder and TNetDecoder: the bases of the coders that turn bytes into text and back.
#include "net/http/Coder.h"

#include "net/core/TextEncoding.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {

// Routes text through stream-based coders. The encoder puts memory streams around the subclass's
// EncodeStreamToStream, and the decoder hands text to the subclass's DecodeStreamPart, whose
// output can come back through WriteDecoded. A decode runs between BeginDecode and EndDecode,
// which set and clear the destination of those writes.
TK_IMPLEMENT_CLASS(TNetEncoder, TNetBaseComponent)
TK_IMPLEMENT_CLASS(TNetDecoder, TNetBaseComponent)

AnsiString TNetEncoder::EncodeText(const AnsiString& text, const TNetTextEncoding* byteEncoding) {
  if (text.empty()) return {};
  const TNetBytes bytes = byteEncoding ? TextToByteArray(text, -1, 1, byteEncoding, GetOSDefaultEncoding())
                                       : TNetBytes(text.begin(), text.end());
  TMemoryStream source;
  if (!bytes.empty()) source.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  // Writing leaves the position at the end, and EncodeToText takes the rest from the current
  // position, so without the rewind there would be nothing to encode.
  source.SetPosition(0);
  return EncodeToText(&source);
}

AnsiString TNetEncoder::EncodeToText(TStream* source, Int64 count) {
  TMemoryStream dest;
  EncodeStreamToStream(source, &dest, count);
  const auto* data = static_cast<const char*>(dest.Memory());
  return AnsiString(data, data + dest.Size());
}

// The stream stays the caller's and must outlive the decode.
void TNetDecoder::BeginDecode(TStream* dest) { FDestination = dest; }

void TNetDecoder::EndDecode() { FDestination = nullptr; }

void TNetDecoder::DecodeText(const AnsiString& text) {
  TMemoryStream source;
  if (!text.empty()) source.WriteBuffer(text.data(), static_cast<Longint>(text.size()));
  source.SetPosition(0);
  DecodeStreamPart(&source, -1);
}

void TNetDecoder::WriteDecoded(const TNetBytes& bytes) {
  if (FDestination && !bytes.empty())
    FDestination->WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
}

}  // namespace tk
