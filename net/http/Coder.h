// TNetEncoder and TNetDecoder: the bases of the coders that turn bytes into text and back.
#pragma once

#include "net/core/Bytes.h"
#include "net/core/Component.h"
#include "toolkit/base/Types.h"

namespace tk {

class TNetTextEncoding;
class TStream;

class TNetEncoder : public TNetBaseComponent {
  TK_CLASS(TNetEncoder)
  using TNetBaseComponent::TNetBaseComponent;

  // The text's bytes in `byteEncoding` (without one, each character code is one byte), encoded.
  AnsiString EncodeText(const AnsiString& text, const TNetTextEncoding* byteEncoding = nullptr);
  // `count` bytes of the stream (-1: the rest), encoded.
  AnsiString EncodeToText(TStream* source, Int64 count = -1);
  virtual void EncodeStreamToStream(TStream* source, TStream* dest, Int64 count) = 0;
};

class TNetDecoder : public TNetBaseComponent {
  TK_CLASS(TNetDecoder)
  using TNetBaseComponent::TNetBaseComponent;

  virtual void BeginDecode(TStream* dest);
  virtual void EndDecode();
  // Reads `count` bytes of the source (-1: the rest) and writes what they decode to into the
  // destination of the current decode, when there is one.
  virtual void DecodeStreamPart(TStream* source, Int64 count) = 0;

  // The text's character codes as bytes, decoded into the current destination.
  void DecodeText(const AnsiString& text);
  TStream* Destination() const { return FDestination; }

 protected:
  // Writes decoded bytes to the destination, when there is one.
  void WriteDecoded(const TNetBytes& bytes);

 private:
  TStream* FDestination = nullptr;  // borrowed for the length of one decode
};

}  // namespace tk
