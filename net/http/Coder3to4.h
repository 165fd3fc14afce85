// TNetEncoder3to4 and TNetDecoder4to3: coders that write three bytes as four characters of a 64-character
// alphabet, and read them back.
#pragma once

#include <array>
#include <string_view>

#include "net/http/Coder.h"

namespace tk {

// Position in the alphabet of each character code 1..127 (index 0 stands for code 1); 255 for codes
// outside the alphabet.
using TNetDecodeTable = std::array<Byte, 127>;

class TNetEncoder3to4 : public TNetEncoder {
  TK_CLASS(TNetEncoder3to4)
  TK_PUBLISHED_PROPERTIES
  using TNetEncoder::TNetEncoder;

  const AnsiString& CodingTable() const { return FCodingTable; }
  char FillChar = '=';

  // Always one run of characters: no line breaks, whatever the length.
  void EncodeStreamToStream(TStream* source, TStream* dest, Int64 count) override;
  AnsiString EncodeGroups(const TNetBytes& bytes) const;

 protected:
  AnsiString FCodingTable;
};

class TNetDecoder4to3 : public TNetDecoder {
  TK_CLASS(TNetDecoder4to3)
  TK_PUBLISHED_PROPERTIES
  using TNetDecoder::TNetDecoder;

  char FillChar = '=';
  const TNetDecodeTable& DecodeTable() const { return FDecodeTable; }

  // Whole groups only; characters are not validated, and fill characters count in the last group only.
  void DecodeStreamPart(TStream* source, Int64 count) override;
  TNetBytes DecodeGroups(std::string_view chars) const;

  static void BuildDecodeTable(std::string_view alphabet, TNetDecodeTable& table);

 protected:
  AnsiString FCodingTable;
  TNetDecodeTable FDecodeTable{};
};

}  // namespace tk
