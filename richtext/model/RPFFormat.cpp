// The RPF line and header routines.
#include "richtext/model/RPFFormat.h"

#include <charconv>

#include "richtext/model/CustomRPData.h"
#include "richtext/model/RPHex.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

namespace {

// Writes and scans the text and binary pieces that RPF records are built from. Writers assemble a
// header line from style, paragraph, option and tag fields separated by blanks, and object records
// then add their name, class and extra property lines. Scanners work on a string_view cursor that
// each successful call moves past its field and one blank, so fields must be read in the order
// they were written.
void ConsumeBlank(std::string_view& cursor) {
  if (!cursor.empty() && cursor.front() == ' ') cursor.remove_prefix(1);
}

// A number outside the collection is written as digits even when names are wanted: with 3 styles,
// 1 gives the quoted name of style 1, while 5 gives 5 and -1 gives -1.
template <class Infos>
AnsiString StyleRef(Infos* infos, bool useNames, Longint no) {
  if (useNames && infos && no >= 0 && no < infos->Count())
    return MakeRPFQuotedString(infos->GetItem(static_cast<int>(no))->StyleName);
  return AnsiString(std::to_string(no));
}

}  // namespace

void WriteStreamString(TStream* stream, std::string_view s) {
  if (!s.empty()) stream->WriteBuffer(s.data(), static_cast<Longint>(s.size()));
}

void WriteStreamLine(TStream* stream, std::string_view s) {
  WriteStreamString(stream, s);
  WriteStreamString(stream, "\r\n");
}

void WriteRPFTextLine(TStream* stream, std::string_view text, bool unicode, bool hex) {
  if (unicode && hex) {
    // The view holds UTF-16 bytes, so the letter A (41 00) becomes the digits 4100 and the line
    // stays 8-bit text.
    WriteStreamLine(stream, StringToHex(text));
  } else if (unicode) {
    WriteStreamString(stream, text);
    WriteStreamString(stream, std::string_view("\x29\x20", 2));  // U+2029, little-endian
  } else {
    WriteStreamLine(stream, text);
  }
}

void WriteRPFInt(TStream* stream, Longint v) {
  Byte b[4];
  StoreU32LE(b, static_cast<Cardinal>(v));
  stream->WriteBuffer(b, 4);
}

Longint ReadRPFInt(TStream* stream) {
  Byte b[4];
  stream->ReadBuffer(b, 4);
  return static_cast<Longint>(LoadU32LE(b));
}

void WriteRPFBinaryBlock(TStream* stream, std::string_view bytes) {
  Byte len[4];
  StoreU32LE(len, static_cast<Cardinal>(bytes.size()));
  stream->WriteBuffer(len, 4);
  WriteStreamString(stream, bytes);
}

AnsiString MakeRPFQuotedString(std::string_view s) {
  AnsiString r = "\"";
  for (char c : s) {
    if (c == '"') r += '"';
    r += c;
  }
  r += '"';
  return r;
}

AnsiString TagToRPFString(bool stringTags, const TRPTag& tag) {
  if (!stringTags) return AnsiString(std::to_string(TagInt(tag)));
  // A tag without text is written as a bare 0, while the text 0 goes out in quotes, which lets
  // ReadRPFTag tell them apart when quoted tags are allowed.
  if (TagText(tag).empty()) return "0";
  return MakeRPFQuotedString(TagText(tag));
}

AnsiString TextStyleNoToRPFString(TRPStyle* style, bool useNames, Longint styleNo) {
  return StyleRef(style ? style->TextStyles() : nullptr, useNames, styleNo);
}

AnsiString ParaNoToRPFString(TRPStyle* style, bool useNames, Longint paraNo) {
  return StyleRef(style ? style->ParaStyles() : nullptr, useNames, paraNo);
}

AnsiString ItemParaNoToRPFString(Longint paraNo, TCustomRPData* rpData, bool continues) {
  if (continues) return "-1";
  return ParaNoToRPFString(rpData->GetRPStyle(), rpData->GetRPFOptions().Contains(rpfoUseStyleNames), paraNo);
}

Byte MakeRPFItemOptions(Byte itemOptions, bool forceSameAsPrev) {
  if (!forceSameAsPrev) return itemOptions;
  return static_cast<Byte>((itemOptions | rpioJoinsPrevious) & ~(rpioPageBreakBefore | rpioLineBreakBefore));
}

// Here forceSameAsPrev affects only the paragraph field, so option bits that should agree with it
// must go through MakeRPFItemOptions first. Only their low four bits are written: 0x13 goes out as
// 3.
void WriteRPFItemHeader(TStream* stream, const TCustomRPItemInfo* item, TCustomRPData* rpData, int lineCount,
                        Longint paraNo, bool forceSameAsPrev, Byte options, Longint readMode,
                        std::string_view tail) {
  AnsiString s = std::to_string(item->StyleNo) + " " + std::to_string(lineCount) + " " +
                 ItemParaNoToRPFString(paraNo, rpData, forceSameAsPrev) + " " + std::to_string(options & 15) +
                 " " + std::to_string(readMode) + " " + TagToRPFString(rpData->TagsArePChars(), item->Tag);
  s += ' ';
  s += tail;
  WriteStreamLine(stream, s);
}

void WriteRPFObjectRecordHead(TStream* stream, TCustomRPItemInfo* item, TCustomRPData* rpData, Longint paraNo,
                              bool forceSameAsPrev, std::string_view name, std::string_view className,
                              std::string_view tail, bool binary) {
  const bool body = !className.empty();
  const Longint readMode = body ? (binary ? rpfReadModeBinary : rpfReadModeText) : 1;
  // With 2 extra properties, a record with a body counts 2 + 3 = 5 lines and one without counts 2
  // + 1 = 3. SaveExtraProperties must write exactly the number counted here.
  const int lines = item->GetExtraPropertyCount() + (body ? 3 : 1);
  WriteRPFItemHeader(stream, item, rpData, lines, paraNo, forceSameAsPrev,
                     MakeRPFItemOptions(item->ItemOptions, forceSameAsPrev), readMode, tail);
  WriteStreamLine(stream, name);
  if (body) WriteStreamLine(stream, className);
  item->SaveExtraProperties(stream);
}

// Only one blank is dropped, so two in a row make the next token empty and that call false. The
// token points into the cursor's text and must not outlive it.
bool ReadRPFToken(std::string_view& cursor, std::string_view& token) {
  const size_t end = cursor.find(' ');
  token = cursor.substr(0, end);
  cursor.remove_prefix(token.size());
  ConsumeBlank(cursor);
  return !token.empty();
}

bool ScanRPFInteger(std::string_view& cursor, Longint& value) {
  std::string_view token;
  if (!ReadRPFToken(cursor, token)) return false;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  // The number must fill the whole token: 12x stops at x and fails. The cursor has moved past the
  // token even then.
  return ec == std::errc() && end == token.data() + token.size();
}

// On failure the cursor stays put, though value may hold part of the text. Given "a""b" 7, it
// yields a"b and leaves 7.
bool ReadRPFQuotedString(std::string_view& cursor, AnsiString& value) {
  if (cursor.empty() || cursor.front() != '"') return false;
  value.clear();
  for (size_t i = 1; i < cursor.size(); ++i) {
    if (cursor[i] != '"') {
      value += cursor[i];
    } else if (i + 1 < cursor.size() && cursor[i + 1] == '"') {  // a doubled quote stands for one
      value += '"';
      ++i;
    } else {
      cursor.remove_prefix(i + 1);
      ConsumeBlank(cursor);
      return true;
    }
  }
  return false;
}

bool ReadRPFTag(std::string_view& cursor, bool stringTags, bool quotedAllowed, TRPTag& tag) {
  if (!stringTags) {
    Longint n = 0;
    if (!ScanRPFInteger(cursor, n)) return false;
    tag = n;
    return true;
  }
  if (quotedAllowed && !cursor.empty() && cursor.front() == '"') {
    AnsiString s;
    if (!ReadRPFQuotedString(cursor, s)) return false;
    tag = s.empty() ? TRPTag() : StringTag(s);
    return true;
  }
  // When quoted tags are not allowed, a leading quote is ordinary text and stays in the tag, which
  // ends at the first blank.
  std::string_view token;
  if (!ReadRPFToken(cursor, token)) return false;
  tag = token == "0" ? TRPTag() : StringTag(token);
  return true;
}

// Bytes are replaced one for one, so the length is kept and a value containing CR LF still fits on
// a single line.
AnsiString EscapeRPFLine(std::string_view s) {
  AnsiString r(s);
  for (char& c : r) {
    if (c == '\r')
      c = '\x01';
    else if (c == '\n')
      c = '\x02';
  }
  return r;
}

AnsiString UnescapeRPFLine(std::string_view s) {
  AnsiString r(s);
  for (char& c : r) {
    if (c == '\x01')
      c = '\r';
    else if (c == '\x02')
      c = '\n';
  }
  return r;
}

}  // namespace tk
