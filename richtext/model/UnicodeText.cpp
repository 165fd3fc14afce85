// Item-text primitives, code-page conversions, charset tables and the HTML forms of raw Unicode.
#include "richtext/model/UnicodeText.h"

#include <algorithm>
#include <cstring>

#include "richtext/model/RichPaneError.h"
#include "richtext/model/TextStyle.h"
#include "toolkit/base/Endian.h"
#include "toolkit/platform/TextServices.h"
#include "toolkit/platform/Utf8.h"
#include "toolkit/rtl/Utf8Detection.h"

namespace tk {

// Keeps item text in one 8-bit string whose meaning depends on the option byte: one byte per
// character, or two little-endian bytes per UTF-16 code unit. The character primitives turn
// 1-based positions into byte offsets through that option, so the same option must go with a text
// in each call. Conversions and HTML output work on a WideString instead, unpacked by
// RawUnicodeUnits and packed again by ToRaw. RawUnicodeToWide puts a length check before the
// unpacking, so callers that use it throw on an odd byte count.
bool IsWinNT = true;
Byte VisibleSpecialCharacters = 1 | 2 | 4 | 8;

namespace {

const char* const SUnicodeOperation = "Can't perform Unicode operation";

bool IsRaw(Byte options) { return options & rpUnicodeOption; }

// Raw Unicode bytes from code units and back; the stored form is little-endian in every build.
AnsiString ToRaw(std::u16string_view w) {
  AnsiString s(w.size() * 2, '\0');
  for (size_t i = 0; i < w.size(); ++i) StoreU16LE(reinterpret_cast<Byte*>(s.data() + 2 * i), w[i]);
  return s;
}

// The code unit at byte offset `at` of raw Unicode text; the caller has checked that both bytes are there.
WideChar RawUnitAt(std::string_view s, size_t at) {
  return LoadU16LE(reinterpret_cast<const Byte*>(s.data() + at));
}

// Character From (1-based) and Count characters as a byte range clamped to the text.
std::pair<size_t, size_t> ByteRange(size_t byteLength, int from, int count, Byte options) {
  const size_t unit = IsRaw(options) ? 2 : 1;
  // A start below 1 gives an empty range at 0 and is not clipped to the first character; a count
  // of zero or less is empty too.
  if (from < 1 || count <= 0) return {std::min(byteLength, from < 1 ? size_t{0} : byteLength), 0};
  // Capping start at the byte length keeps substr and erase from throwing. In raw text of 10
  // bytes, from 3 and count 2 give start 4 and length 4; from 9 gives start 10 and length 0.
  const size_t start = std::min(byteLength, (static_cast<size_t>(from) - 1) * unit);
  const size_t len = std::min(byteLength - start, static_cast<size_t>(count) * unit);
  return {start, len};
}

void AppendUtf8(UTF8String& out, std::u16string_view run) { out += platform::UTF8Encode(run); }

}  // namespace

int GetItemTextLength(std::string_view text, Byte options) {
  return static_cast<int>(IsRaw(options) ? text.size() / 2 : text.size());
}

AnsiString CopyItemText(std::string_view text, int from, int count, Byte options) {
  const auto [start, len] = ByteRange(text.size(), from, count, options);
  return AnsiString(text.substr(start, len));
}

void DeleteItemChars(AnsiString& text, int from, int count, Byte options) {
  const auto [start, len] = ByteRange(text.size(), from, count, options);
  text.erase(start, len);
}

void InsertItemChars(std::string_view piece, AnsiString& text, int at, Byte options) {
  const size_t unit = IsRaw(options) ? 2 : 1;
  // A position past the end appends, and one below 1 inserts in front. The piece goes in byte for
  // byte, so it must already be in the same form as the text.
  const size_t pos = at < 1 ? 0 : std::min(text.size(), (static_cast<size_t>(at) - 1) * unit);
  text.insert(pos, piece);
}

WideChar GetItemChar(std::string_view text, int n, Byte options) {
  if (n < 1) return 0;
  const size_t i = static_cast<size_t>(n) - 1;
  // The cast to Byte stops sign extension where char is signed: byte 0xE9 comes back as 0x00E9,
  // not 0xFFE9. No code page is applied, so this is the stored byte and not its Unicode value.
  if (!IsRaw(options)) return i < text.size() ? static_cast<Byte>(text[i]) : 0;
  // Both bytes of the unit must exist: in a 5-byte text, n = 3 gives i = 2, and 5 >= 5 returns 0.
  // A stored NUL also returns 0, so callers can't tell it from a bad position.
  if (2 * i + 1 >= text.size()) return 0;
  return RawUnitAt(text, 2 * i);
}

bool IsItemCharSpace(std::string_view text, int n, Byte options) {
  return GetItemChar(text, n, options) == 32;
}

void CheckUnicodeByteLength(size_t byteLength) {
  if (byteLength % 2 != 0) throw ERichPaneError(SUnicodeOperation);
}

Cardinal CharsetToCodePage(Byte charset) {
  switch (charset) {
    case 0:
      return 1252;
    case 1:
      return 0;
    case 77:
      return 2;
    case 128:
      return 932;
    case 129:
      return 949;
    case 130:
      return 1361;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    case 255:
      return 1;
    default:
      return 0;
  }
}

Cardinal CharsetToLanguageId(Byte charset) {
  switch (charset) {
    case 0:
      return 1033;
    case 1:
      return 0;
    case 128:
      return 1041;
    case 129:
      return 1042;
    case 130:
      return 2066;
    case 134:
      return 2052;
    case 136:
      return 1028;
    case 161:
      return 1032;
    case 162:
      return 1055;
    case 163:
      return 1066;
    case 177:
      return 1037;
    case 178:
      return 0;
    case 186:
      return 0;
    case 204:
      return 1049;
    case 222:
      return 1054;
    default:
      return 1024;  // MAC, EASTEUROPE, OEM and every other charset
  }
}

// Using OR leaves an ID that already has the bit unchanged: 1033 (0x409) stays 1033, while 0
// becomes 1024.
Cardinal LanguageToLocale(Cardinal languageId) { return (languageId & 0xFFFF) | 0x400; }

AnsiString AnsiToRawUnicode(std::string_view text, Cardinal codePage) {
  // Empty input has to leave first, because an empty result below is read as a failed conversion.
  if (text.empty()) return {};
  WideString w = platform::MultiByteToWide(text, codePage, true);
  if (w.empty() && codePage != 0) w = platform::MultiByteToWide(text, 0, true);
  if (w.empty()) w.assign(text.size(), u'?');
  return ToRaw(w);
}

AnsiString RawUnicodeToAnsi(std::string_view text, Cardinal codePage) {
  if (text.empty()) return {};
  CheckUnicodeByteLength(text.size());
  const WideString w = RawUnicodeUnits(text);
  AnsiString a = platform::WideToMultiByte(w, codePage);
  if (a.empty() && codePage != 0) a = platform::WideToMultiByte(w, 0);
  if (a.empty()) a.assign(w.size(), '?');
  return a;
}

bool CanConvertRawUnicodeToAnsi(std::string_view text, Cardinal codePage) {
  if (text.empty()) return true;
  CheckUnicodeByteLength(text.size());
  bool usedDefault = false;
  // No second code page is tried here, unlike in RawUnicodeToAnsi, so the answer holds for the
  // requested page alone. A substituted default character counts as failure even though some text
  // came out.
  const AnsiString a = platform::WideToMultiByte(RawUnicodeUnits(text), codePage, &usedDefault);
  return !a.empty() && !usedDefault;
}

UTF8String AnsiToUTF8(std::string_view text, Cardinal codePage) {
  if (text.empty()) return {};
  return platform::UTF8Encode(RawUnicodeUnits(AnsiToRawUnicode(text, codePage)));
}

WideString RawUnicodeUnits(std::string_view text) {
  WideString w(text.size() / 2, u'\0');
  for (size_t i = 0; i < w.size(); ++i) w[i] = RawUnitAt(text, 2 * i);
  return w;
}

WideString RawUnicodeToWide(std::string_view text) {
  CheckUnicodeByteLength(text.size());
  return RawUnicodeUnits(text);
}

AnsiString WideToRawUnicode(std::u16string_view text) { return ToRaw(text); }

// A file holding just a mark gives an empty string, which differs from nullopt, so callers must
// test the optional and not the text. The marks are tested before the unmarked UTF-8 check so that
// they are stripped from the result.
std::optional<WideString> UnicodeFileText(std::string_view bytes) {
  // What SaveText writes in Unicode mode.
  if (bytes.substr(0, 2) == "\xFF\xFE")
    return RawUnicodeUnits(bytes.substr(2, (bytes.size() - 2) & ~size_t{1}));
  // Big-endian UTF-16, as some editors and Java programs save it.
  if (bytes.substr(0, 2) == "\xFE\xFF") {
    // Integer division drops an odd last byte: 7 bytes give (7 - 2) / 2 = 2 units.
    WideString w((bytes.size() - 2) / 2, u'\0');
    const auto* p = reinterpret_cast<const Byte*>(bytes.data()) + 2;
    for (size_t i = 0; i < w.size(); ++i) w[i] = LoadU16BE(p + 2 * i);
    return w;
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return platform::UTF8Decode(bytes.substr(3));
  // Today's editors write UTF-8 without a mark; the same text in an ANSI code page is not UTF-8.
  if (IsUtf8Text(bytes)) return platform::UTF8Decode(bytes);
  return std::nullopt;
}

void SkipUnicodeBOM(WideChar*& p, size_t& count) {
  if (count == 0) return;
  if (p[0] == 0xFEFF) {
    ++p;
    --count;
  } else if (p[0] == 0xFFFE) {
    ++p;
    --count;
    // The operands are promoted to int, so the cast is what discards the upper bits: 0x4100 gives
    // 0x41 | 0x410000, cut to 0x0041.
    for (size_t i = 0; i < count; ++i) p[i] = static_cast<WideChar>((p[i] >> 8) | (p[i] << 8));
  }
}

const WideChar* FindWideChar(const WideChar* buffer, WideChar ch, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (buffer[i] == ch) return buffer + i;
  return nullptr;
}

AnsiString RawUnicodeToHtmlEntities(std::string_view text, bool copyAsciiAsIs) {
  const WideString w = RawUnicodeToWide(text);
  AnsiString out;
  // True means a plain space would be at risk of collapsing, at the start or after another plain
  // space. Three spaces between letters come out as space, &nbsp;, space; a space at the very end
  // is always &nbsp;.
  bool spaceState = true;
  for (size_t i = 0; i < w.size(); ++i) {
    const WideChar c = w[i];
    if (c < 128) {
      // Markup characters pass through unescaped in this mode, but characters from 128 up still
      // become entities.
      if (copyAsciiAsIs) {
        out += static_cast<char>(c);
        spaceState = false;
      } else if (c == '&') {
        out += "&amp;", spaceState = false;
      } else if (c == '<') {
        out += "&lt;", spaceState = false;
      } else if (c == '>') {
        out += "&gt;", spaceState = false;
      } else if (c == ' ') {
        if (i + 1 == w.size() || spaceState) {
          out += "&nbsp;";
          spaceState = false;
        } else {
          out += ' ';
          spaceState = true;
        }
      } else {
        out += static_cast<char>(c);
        spaceState = false;
      }
    } else if (c == 0xA0) {
      out += "&nbsp;";
    } else {
      out += "&#" + std::to_string(c) + ";";
      spaceState = false;
    }
  }
  return out;
}

UTF8String RawUnicodeToUTF8Html(std::string_view text, bool noEscaping) {
  const WideString w = RawUnicodeToWide(text);
  if (noEscaping) return platform::UTF8Encode(w);
  UTF8String out;
  WideString run;
  bool flag = true;
  auto entity = [&](const char* e) {
    // The pending run must be written before the entity, or the output order would change.
    // Collecting runs also keeps surrogate pairs together for the encoder.
    AppendUtf8(out, run);
    run.clear();
    out += e;
    flag = false;
  };
  for (size_t i = 0; i < w.size(); ++i) {
    const WideChar c = w[i];
    if (c == ' ') {
      if (flag || i + 1 == w.size()) {
        entity("&nbsp;");
      } else {
        run += c;
        flag = true;
      }
    } else if (c == '&') {
      entity("&amp;");
    } else if (c == '<') {
      entity("&lt;");
    } else if (c == '>') {
      entity("&gt;");
    } else if (c == 0xA0) {
      entity("&nbsp;");
    } else {
      run += c;
      flag = false;
    }
  }
  AppendUtf8(out, run);
  return out;
}

AnsiString PrepareItemTextForDisplay(std::string_view text, const TFontInfo& style, bool atLineEnd,
                                     bool showSpecial, bool removeZeroWidth) {
  showSpecial = showSpecial && (VisibleSpecialCharacters & 8);
  AnsiString s(text);
  if (style.StyleEx.Contains(rpfsAllCaps)) {
    if (!style.Unicode)
      s = platform::UpperCaseAnsi(s);
    else if (IsWinNT)
      s = ToRaw(platform::UpperCaseWide(RawUnicodeToWide(s)));
  }
  // Soft hyphens and zero-width characters are handled for Unicode styles only; 8-bit text leaves
  // here.
  if (!style.Unicode) return s;
  WideString w = RawUnicodeToWide(s);
  // A soft hyphen ending the line stays as it is. With 5 units at a line end exempt is 4;
  // otherwise it is w.size(), which no index reaches. The empty test prevents size - 1 from
  // wrapping.
  const size_t exempt = (atLineEnd && !showSpecial && !w.empty()) ? w.size() - 1 : w.size();
  for (size_t i = 0; i < w.size(); ++i)
    if (w[i] == 0xAD && i != exempt) w[i] = showSpecial ? 0xAC : kZeroWidthSpace;
  // Running after the replacement, this also removes soft hyphens just turned into zero-width
  // spaces. The result can be shorter than the item, so positions in it may not match the stored
  // text.
  if (removeZeroWidth) std::erase_if(w, IsZeroWidthChar);
  return ToRaw(w);
}

}  // namespace tk
