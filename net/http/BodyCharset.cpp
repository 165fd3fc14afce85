// The media-type tests for HTML and XML bodies and the XML encoding detection of byte order marks and
// declarations (the procedure XML 1.0 suggests for documents without external encoding information).
#include "net/http/BodyCharset.h"

#include <array>
#include <cstring>
#include <limits>

#include "net/core/TextEncoding.h"
#include "net/core/TextRoutines.h"
#include "net/http/ProtocolUtils.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

bool IsHtmlMediaType(std::string_view contentType) {
  return HeaderMediaTypeIn(contentType, {"text/html", "text/html-sandboxed"});
}

bool IsXmlMediaType(std::string_view contentType) {
  if (HeaderMediaTypeIn(contentType,
                        {"application/xml", "application/xml-external-parsed-entity", "application/xml-dtd"}))
    return true;
  const AnsiString main = HeaderMainValue(contentType);
  return main.find('/') != AnsiString::npos && !MediaTypeIs(main, "text") &&
         EndsWithNoCase(HeaderMediaSubtype(contentType), "+xml");
}

namespace {

// Byte order marks, tested in this order; only the first `Length` bytes are compared. The two rows
// without a name are the unusual UCS-4 orders, which name no charset this library can decode.
struct TBomRow {
  std::string_view Charset;
  int Length;
  Byte Bytes[4];
};
constexpr TBomRow XmlBomInfo[] = {
    {"UCS-4BE", 4, {0x00, 0x00, 0xFE, 0xFF}},
    {"", 4, {0x00, 0x00, 0xFF, 0xFE}},
    {"UCS-4LE", 4, {0xFF, 0xFE, 0x00, 0x00}},
    {"", 4, {0xFE, 0xFF, 0x00, 0x00}},
    {"UTF-16BE", 2, {0xFE, 0xFF}},
    {"UTF-16LE", 2, {0xFF, 0xFE}},
    {"UTF-8", 3, {0xEF, 0xBB, 0xBF}},
};

enum TDeclDecoding { ddUnitByte, ddUTF16BE, ddUTF16LE, dd8Bit, ddEBCDIC };

// How a declaration starts ("<?" in each code unit form) and which unit ends it (">").
struct TDeclRow {
  int Unit;
  Byte Start[4];
  Byte End[4];
  TDeclDecoding Decoding;
  int ByteIndex;  // for ddUnitByte: the byte of each unit that holds the character
};
constexpr TDeclRow kDecls[] = {
    {4, {0x00, 0x00, 0x00, 0x3C}, {0x00, 0x00, 0x00, 0x3E}, ddUnitByte, 3},
    {4, {0x00, 0x00, 0x3C, 0x00}, {0x00, 0x00, 0x3E, 0x00}, ddUnitByte, 2},
    {4, {0x3C, 0x00, 0x00, 0x00}, {0x3E, 0x00, 0x00, 0x00}, ddUnitByte, 0},
    {4, {0x00, 0x3C, 0x00, 0x00}, {0x00, 0x3E, 0x00, 0x00}, ddUnitByte, 1},
    {2, {0x00, 0x3C, 0x00, 0x3F}, {0x00, 0x3E}, ddUTF16BE, 0},
    {2, {0x3C, 0x00, 0x3F, 0x00}, {0x3E, 0x00}, ddUTF16LE, 0},
    {1, {0x3C, 0x3F, 0x78, 0x6D}, {0x3E}, dd8Bit, 0},
    {1, {0x4C, 0x6F, 0xA7, 0x94}, {0x6E}, ddEBCDIC, 0},
};

// Code page 037 to ASCII for the characters a declaration needs; everything else becomes 0x01.
constexpr std::array<char, 256> MakeEbcdicTable() {
  std::array<char, 256> t{};
  for (auto& c : t) c = '\x01';
  t[0x05] = '\t';
  t[0x0D] = '\r';
  t[0x25] = '\n';
  t[0x40] = ' ';
  t[0x4B] = '.';
  t[0x4C] = '<';
  t[0x60] = '-';
  t[0x6D] = '_';
  t[0x6E] = '>';
  t[0x6F] = '?';
  t[0x7D] = '\'';
  t[0x7E] = '=';
  t[0x7F] = '"';
  for (int i = 0; i < 9; ++i) {
    t[0x81 + i] = static_cast<char>('a' + i);
    t[0x91 + i] = static_cast<char>('j' + i);
    t[0xC1 + i] = static_cast<char>('A' + i);
    t[0xD1 + i] = static_cast<char>('J' + i);
  }
  for (int i = 0; i < 8; ++i) {
    t[0xA2 + i] = static_cast<char>('s' + i);
    t[0xE2 + i] = static_cast<char>('S' + i);
  }
  for (int i = 0; i < 10; ++i) t[0xF0 + i] = static_cast<char>('0' + i);
  return t;
}
constexpr std::array<char, 256> kEbcdic = MakeEbcdicTable();

AnsiString DecodeDeclaration(const TNetBytes& bytes, const TDeclRow& row) {
  switch (row.Decoding) {
    case ddUnitByte: {
      AnsiString text;
      for (size_t i = static_cast<size_t>(row.ByteIndex); i < bytes.size(); i += 4)
        text += static_cast<char>(bytes[i]);
      return text;
    }
    case ddUTF16BE:
      return ByteArrayToText(bytes, 0, -1, GetUTF16BEEncoding());
    case ddUTF16LE:
      return ByteArrayToText(bytes, 0, -1, GetUTF16LEEncoding());
    case dd8Bit:
      return ByteArrayToRawText(bytes);
    case ddEBCDIC: {
      AnsiString text;
      for (Byte b : bytes) text += kEbcdic[b];
      return text;
    }
  }
  return AnsiString();
}

// The value of the declaration's encoding pseudo-attribute, or empty.
AnsiString EncodingOfDeclaration(const AnsiString& declaration) {
  const size_t at = declaration.find("encoding");
  if (at == AnsiString::npos) return AnsiString();
  AnsiString rest = TrimLeft(std::string_view(declaration).substr(at + 8));
  if (rest.empty() || rest[0] != '=') return AnsiString();
  rest = TrimLeft(std::string_view(rest).substr(1));
  if (rest.empty() || (rest[0] != '\'' && rest[0] != '"')) return AnsiString();
  const size_t close = rest.find(rest[0], 1);
  return rest.substr(1, close == AnsiString::npos ? AnsiString::npos : close - 1);
}

AnsiString Sniff(TStream* stream, Int64& restore) {
  stream->SetPosition(0);
  Byte head[4] = {0, 0, 0, 0};
  const Longint got = stream->Read(head, 4);
  if (got < 3) return AnsiString();
  for (const TBomRow& bom : XmlBomInfo) {
    if (std::memcmp(head, bom.Bytes, static_cast<size_t>(bom.Length)) == 0) {
      restore += bom.Length;
      return AnsiString(bom.Charset);
    }
  }
  if (got < 4) return AnsiString();
  const TDeclRow* row = nullptr;
  for (const TDeclRow& d : kDecls)
    if (std::memcmp(head, d.Start, 4) == 0) {
      row = &d;
      break;
    }
  if (!row) return AnsiString();
  Byte unit[4];
  while (true) {
    if (stream->Size() - stream->Position() < row->Unit) return AnsiString();
    if (stream->Read(unit, row->Unit) != row->Unit) return AnsiString();
    if (std::memcmp(unit, row->End, static_cast<size_t>(row->Unit)) == 0) break;
  }
  const Int64 length = stream->Position();
  if (length > std::numeric_limits<Longint>::max()) return AnsiString();
  stream->SetPosition(0);
  TNetBytes bytes(static_cast<size_t>(length));
  if (stream->Read(bytes.data(), static_cast<Longint>(length)) != length) return AnsiString();
  return EncodingOfDeclaration(DecodeDeclaration(bytes, *row));
}

}  // namespace

AnsiString SniffXmlCharset(TStream* stream) {
  if (!stream) return AnsiString();
  Int64 restore = stream->Position();
  AnsiString charset;
  try {
    charset = Sniff(stream, restore);
  } catch (const Exception&) {
    // A stream that cannot be read names no charset.
    charset.clear();
  }
  stream->SetPosition(restore);
  return charset;
}

}  // namespace tk
