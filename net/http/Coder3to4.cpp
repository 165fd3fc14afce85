// TNetEncoder3to4 and TNetDecoder4to3: three bytes as four alphabet characters and back.
#include "net/http/Coder3to4.h"

#include "net/core/Bytes.h"
#include "toolkit/classes/TypeInfo.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Regroups bits between 8-bit bytes and 6-bit alphabet positions. Both stream methods read their
// input into memory first and then work on the whole array in EncodeGroups or DecodeGroups. The
// alphabet and the decode table are protected state that a subclass must fill before the first
// call.
TK_IMPLEMENT_CLASS(TNetEncoder3to4, TNetEncoder)
TK_PROPERTIES(TNetEncoder3to4, TK_READONLY_PROPERTY(CodingTable, CodingTable),
              TK_PROPERTY(FillChar, FillChar, FillChar, TK_DEFAULT('=')))
TK_IMPLEMENT_CLASS(TNetDecoder4to3, TNetDecoder)
TK_PROPERTIES(TNetDecoder4to3, TK_PROPERTY(FillChar, FillChar, FillChar, TK_DEFAULT('=')))

void TNetEncoder3to4::EncodeStreamToStream(TStream* source, TStream* dest, Int64 count) {
  TNetBytes bytes;
  TNetStreamHelperTk::StreamReadInto(source, bytes, count);
  const AnsiString text = EncodeGroups(bytes);
  if (!text.empty()) dest->WriteBuffer(text.data(), static_cast<Longint>(text.size()));
}

// Indexes FCodingTable with 0 to 63, so the table needs 64 characters. The bytes 4D 61 give
// positions 19, 22 and 4 and one fill character: "TWE=" in the Base64 alphabet.
AnsiString TNetEncoder3to4::EncodeGroups(const TNetBytes& bytes) const {
  const size_t n = bytes.size();
  AnsiString out;
  out.reserve((n + 2) / 3 * 4);
  // The mask drops the higher bits that the shifts below leave in place.
  const auto code = [&](unsigned v) { return FCodingTable[v & 63u]; };
  for (size_t i = 0; i < n; i += 3) {
    const size_t left = n - i;
    const unsigned b1 = bytes[i];
    // Missing bytes count as zero bits, so the last real character is padded with zeros.
    const unsigned b2 = left > 1 ? bytes[i + 1] : 0u;
    const unsigned b3 = left > 2 ? bytes[i + 2] : 0u;
    out += code(b1 >> 2);
    out += code((b1 << 4) | (b2 >> 4));
    out += left > 1 ? code((b2 << 2) | (b3 >> 6)) : FillChar;
    out += left > 2 ? code(b3) : FillChar;
  }
  return out;
}

void TNetDecoder4to3::BuildDecodeTable(std::string_view alphabet, TNetDecodeTable& table) {
  table.fill(255);
  for (size_t i = 0; i < alphabet.size() && i < 64; ++i) {
    const auto c = static_cast<Byte>(alphabet[i]);
    // Slot c - 1 holds code c: if "A" comes first in the alphabet, table[64] becomes 0.
    if (c >= 1 && c <= 127) table[c - 1u] = static_cast<Byte>(i);
  }
}

void TNetDecoder4to3::DecodeStreamPart(TStream* source, Int64 count) {
  TNetBytes bytes;
  TNetStreamHelperTk::StreamReadInto(source, bytes, count);
  WriteDecoded(DecodeGroups(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

TNetBytes TNetDecoder4to3::DecodeGroups(std::string_view chars) const {
  const size_t groups = chars.size() / 4;
  // Sized for full groups; the fill characters of the last group shorten it afterwards.
  TNetBytes out(groups * 3);
  // Codes 0 and above 127 lie outside the table and count as not in the alphabet.
  const auto value = [&](char c) -> unsigned {
    const auto b = static_cast<Byte>(c);
    return b >= 1 && b <= 127 ? FDecodeTable[b - 1u] : 255u;
  };
  for (size_t g = 0; g < groups; ++g) {
    const unsigned d1 = value(chars[g * 4]), d2 = value(chars[g * 4 + 1]);
    const unsigned d3 = value(chars[g * 4 + 2]), d4 = value(chars[g * 4 + 3]);
    // The cast to Byte cuts off bits above the eighth. Positions 19, 22, 5 and 46 become 4D 61 6E.
    out[g * 3] = static_cast<Byte>((d1 << 2) | ((d2 >> 4) & 3u));
    out[g * 3 + 1] = static_cast<Byte>((d2 << 4) | ((d3 >> 2) & 15u));
    out[g * 3 + 2] = static_cast<Byte>((d3 << 6) | (d4 & 63u));
  }
  if (groups > 0) {
    const size_t last = (groups - 1) * 4;
    // One fill character removes one byte and two remove two; the third character is looked at
    // only when the fourth is a fill.
    if (chars[last + 3] == FillChar) {
      out.pop_back();
      if (chars[last + 2] == FillChar) out.pop_back();
    }
  }
  return out;
}

}  // namespace tk
