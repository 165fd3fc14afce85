// TNetEncoderMIME and TNetDecoderMIME: Base64 with the alphabet of RFC 4648 and "=" as fill character.
#pragma once

#include <string_view>

#include "net/http/Coder3to4.h"

namespace tk {

extern const std::string_view Base64Alphabet;

class TNetEncoderMIME : public TNetEncoder3to4 {
  TK_CLASS(TNetEncoderMIME)
  explicit TNetEncoderMIME(TComponent* owner = nullptr);

  // A temporary encoder for one call; an empty array or a null stream gives an empty text.
  static AnsiString EncodeBytesToText(const TNetBytes& bytes);
  static AnsiString EncodeStreamToText(TStream* source, Int64 count = -1);
};

class TNetDecoderMIME : public TNetDecoder4to3 {
  TK_CLASS(TNetDecoderMIME)
  explicit TNetDecoderMIME(TComponent* owner = nullptr);

  // A temporary decoder for one call; its destination is cleared even when decoding raises.
  static void DecodeToStream(const AnsiString& text, TStream* dest);
  static TNetBytes DecodeToBytes(const AnsiString& text);
};

}  // namespace tk
