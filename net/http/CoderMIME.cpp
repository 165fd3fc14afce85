// TNetEncoderMIME and TNetDecoderMIME: Base64 with the alphabet of RFC 4648 and "=" as fill character.
#include "net/http/CoderMIME.h"

#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Supplies the Base64 alphabet and tables to the generic three-to-four coders. The constructors
// fill the inherited state, after which the base classes do all the coding. The static helpers
// each run a coder that lives on the stack for one call, with memory streams where the caller has
// bytes rather than a stream.
TK_IMPLEMENT_CLASS(TNetEncoderMIME, TNetEncoder3to4)
TK_IMPLEMENT_CLASS(TNetDecoderMIME, TNetDecoder4to3)

const std::string_view Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

namespace {

// Built once and copied into every decoder.
const TNetDecodeTable& MIMEDecodeTable() {
  // A function-local static is initialized once, on first use, even when several threads get here
  // together.
  static const TNetDecodeTable table = [] {
    TNetDecodeTable t{};
    TNetDecoder4to3::BuildDecodeTable(Base64Alphabet, t);
    return t;
  }();
  return table;
}

}  // namespace

TNetEncoderMIME::TNetEncoderMIME(TComponent* owner) : TNetEncoder3to4(owner) {
  FCodingTable = AnsiString(Base64Alphabet);
  FillChar = '=';
}

AnsiString TNetEncoderMIME::EncodeBytesToText(const TNetBytes& bytes) {
  if (bytes.empty()) return {};
  TNetEncoderMIME encoder;
  TMemoryStream source;
  source.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  source.SetPosition(0);
  return encoder.EncodeToText(&source);
}

AnsiString TNetEncoderMIME::EncodeStreamToText(TStream* source, Int64 count) {
  if (!source) return {};
  TNetEncoderMIME encoder;
  return encoder.EncodeToText(source, count);
}

TNetDecoderMIME::TNetDecoderMIME(TComponent* owner) : TNetDecoder4to3(owner) {
  FCodingTable = AnsiString(Base64Alphabet);
  FillChar = '=';
  // The inherited table starts as all zeros, which would decode each character as position 0.
  FDecodeTable = MIMEDecodeTable();
}

void TNetDecoderMIME::DecodeToStream(const AnsiString& text, TStream* dest) {
  TNetDecoderMIME decoder;
  decoder.BeginDecode(dest);
  // Set up after BeginDecode, so that every way out of DecodeText passes through EndDecode and the
  // decoder drops its pointer to dest.
  ScopeGuard end([&] { decoder.EndDecode(); });
  decoder.DecodeText(text);
}

TNetBytes TNetDecoderMIME::DecodeToBytes(const AnsiString& text) {
  TMemoryStream dest;
  DecodeToStream(text, &dest);
  const auto* data = static_cast<const Byte*>(dest.Memory());
  return TNetBytes(data, data + dest.Size());
}

}  // namespace tk
