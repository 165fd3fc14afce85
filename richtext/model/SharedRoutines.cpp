// String tools, HTML and RTF pieces, link recognition, device scaling and colour modes.
#include "richtext/model/SharedRoutines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "richtext/model/ScreenAndDevice.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/platform/SystemColors.h"
#include "toolkit/platform/TextServices.h"
#include "toolkit/rtl/Math.h"
#include "toolkit/rtl/Rect.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Turns text, names, numbers and colours into fragments of HTML, CSS and RTF, and holds the small
// string, link, scaling and colour helpers used beside them. The RTF name and text functions all
// run through one escaping loop and differ in the flags and the character filter they give it. The
// HTML functions mostly build and return new strings, with an options word choosing XHTML or UTF-8
// forms. Raw Unicode goes to a stream, by way of the same 8-bit escaping for ASCII and for the
// 8-bit duplicates. The one piece of mutable shared state is the override below, where 0 means
// that no override is set.
Longint ScreenPixelsPerInchOverride = 0;

namespace {

// Indexed by a value from 0 to 15, so the order of the digits matters.
constexpr char kHex[] = "0123456789abcdef";
// Text whose bytes are each a character of their own: a field's argument, ASCII by the time it is escaped.
constexpr Cardinal kSingleByteCodePage = 1252;
// LOCALE_USER_DEFAULT: a character's direction is the same in every locale.
constexpr Cardinal kAnyLocale = 0x0400;

// Symbol-font codes 32..254 whose HTML form differs from the character itself ("" = nothing).
struct SymbolEntity {
  Byte Code;
  // An entity name or numeric reference without its "&" and ";", or a single character that is
  // written as it stands.
  const char* Text;
};
constexpr SymbolEntity kSymbolEntities[] = {
    {34, "forall"},  {36, "exist"},    {39, "?"},       {64, "cong"},    {65, "Alpha"},  {66, "Beta"},
    {67, "Chi"},     {68, "Delta"},    {69, "Epsilon"}, {70, "Phi"},     {71, "Gamma"},  {72, "Eta"},
    {73, "Iota"},    {74, "#977"},     {75, "Kappa"},   {76, "Lambda"},  {77, "Mu"},     {78, "Nu"},
    {79, "Omicron"}, {80, "Pi"},       {81, "Theta"},   {82, "Rho"},     {83, "Sigma"},  {84, "Tau"},
    {85, "Upsilon"}, {86, "sigmaf"},   {87, "Omega"},   {88, "Xi"},      {89, "Psi"},    {90, "Zeta"},
    {92, "there4"},  {94, "perp"},     {96, "-"},       {97, "alpha"},   {98, "beta"},   {99, "chi"},
    {100, "delta"},  {101, "epsilon"}, {102, "#981"},   {103, "gamma"},  {104, "eta"},   {105, "iota"},
    {106, "phi"},    {107, "kappa"},   {108, "lambda"}, {109, "mu"},     {110, "nu"},    {111, "omicron"},
    {112, "pi"},     {113, "theta"},   {114, "rho"},    {115, "sigma"},  {116, "tau"},   {117, "upsilon"},
    {118, "#982"},   {119, "omega"},   {120, "xi"},     {121, "psi"},    {122, "zeta"},  {161, "#978"},
    {162, "prime"},  {163, "le"},      {164, "frasl"},  {165, "infin"},  {166, "fnof"},  {167, "clubs"},
    {168, "diams"},  {169, "hearts"},  {170, "spades"}, {171, "harr"},   {172, "larr"},  {173, "uarr"},
    {174, "rarr"},   {175, "darr"},    {177, "plusmn"}, {178, "Prime"},  {179, "ge"},    {180, "times"},
    {181, "prop"},   {182, "part"},    {183, "bull"},   {184, "divide"}, {185, "ne"},    {186, "equiv"},
    {187, "asymp"},  {188, "hellip"},  {189, "|"},      {190, "-"},      {191, "crarr"}, {192, "alefsym"},
    {193, "image"},  {194, "real"},    {195, "weierp"}, {196, "otimes"}, {197, "oplus"}, {198, "empty"},
    {199, "cap"},    {200, "cup"},     {201, "sup"},    {202, "supe"},   {203, "nsub"},  {204, "sub"},
    {205, "sube"},   {206, "isin"},    {207, "notin"},  {208, "ang"},    {209, "nabla"}, {210, "reg"},
    {211, "copy"},   {212, "trade"},   {213, "prod"},   {214, "radic"},  {215, "sdot"},  {216, "not"},
    {217, "and"},    {218, "or"},      {219, "hArr"},   {220, "lArr"},   {221, "uArr"},  {222, "rArr"},
    {223, "dArr"},   {224, "loz"},     {225, "lang"},   {226, "reg"},    {227, "copy"},  {228, "trade"},
    {229, "sum"},    {230, "/"},       {231, "|"},      {232, "\\"},     {233, "/"},     {234, "|"},
    {235, "\\"},     {236, "/"},       {237, "{"},      {238, "\\"},     {239, "|"},     {240, "euro"},
    {241, "rang"},   {242, "int"},     {243, "#8992"},  {244, "|"},      {245, "#8993"}, {246, "\\"},
    {247, "|"},      {248, "/"},       {249, "\\"},     {250, "|"},      {251, "/"},     {252, "\\"},
    {253, "}"},      {254, "/"}};

// Writes one symbol-font code as HTML. Codes below 32, above 254 and from 127 to 160 write
// nothing. The rest are looked up in the table: 97 gives "&alpha;", 74 gives "&#977;", 189 gives a
// plain "|".
void AppendSymbol(AnsiString& out, unsigned code) {
  if (code < 32 || code > 254) return;
  if (code >= 127 && code <= 160) return;
  for (const SymbolEntity& e : kSymbolEntities) {
    if (e.Code != code) continue;
    const std::string_view t = e.Text;
    // The length of the text tells the two kinds of entry apart, so an entity name in the table
    // must be longer than one character.
    if (t.size() == 1)
      out += t;
    else
      out.append("&").append(t).append(";");
    return;
  }
  // A code without an entry stands for itself, as 48 does for the digit "0".
  out += static_cast<char>(code);
}

// Appends exactly four characters. For 0xE9 the high half is 14 and the low half 9, which gives
// \'e9.
void AppendRtfHex(AnsiString& out, Byte c) {
  const char hex[4] = {'\\', '\'', kHex[c >> 4], kHex[c & 15]};
  out.append(hex, 4);
}

// What a writer that takes only some characters makes of one, given its bytes (two for a double-byte
// character) and the code page they are in.
enum class TCharFate { Keep, Underscore, Drop };
using TCharFilter = TCharFate (*)(std::string_view character, Cardinal codePage);

// The default filter, for text in which no character has to be replaced or left out.
TCharFate KeepEveryCharacter(std::string_view, Cardinal) { return TCharFate::Keep; }

// 8-bit text as RTF, character by character: a double-byte character's two bytes as \'hh each, whatever
// its trail byte ("\", "{" and "}" among them), since a reader takes an escaped trail byte for a character
// of its own; RTF's special characters escaped unless the text is RTF code; other bytes outside printable
// ASCII as \'hh, or named. `filter` sees whole characters, so that no trail byte is replaced or dropped
// alone.
AnsiString EscapeRtfText(std::string_view text, Cardinal codePage, bool escapeSpecials, bool useNamedChars,
                         TCharFilter filter = KeepEveryCharacter) {
  // ASCII, the most of what is written, asks no code page: only bytes above it are lead bytes.
  platform::TCodePageInfo info;
  // The test for high bytes comes first, so plain ASCII never reaches the code page query. If the
  // query fails, the text is handled as single-byte.
  const bool doubleByte = std::ranges::any_of(text, [](char c) { return static_cast<Byte>(c) >= 0x80; }) &&
                          platform::GetCodePageInfo(codePage, info) && info.MaxCharSize > 1;
  AnsiString out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<Byte>(text[i]);
    // A lead byte that ends the text has no partner and is treated as a single byte, which keeps
    // the read of the trail byte below within the text.
    const bool pair = doubleByte && info.LeadBytes[c] && i + 1 < text.size();
    // The filter is asked before any escaping, so it sees the text's own bytes and its verdict
    // overrides the escaping rules.
    const TCharFate fate = filter(text.substr(i, pair ? 2 : 1), codePage);
    if (fate != TCharFate::Keep) {
      if (fate == TCharFate::Underscore) out += '_';
      // The trail byte goes with its lead byte: a replaced pair leaves one underscore, a dropped
      // pair leaves nothing.
      if (pair) ++i;
    } else if (pair) {
      AppendRtfHex(out, c);
      AppendRtfHex(out, static_cast<Byte>(text[++i]));
    } else if (escapeSpecials && (c == '\\' || c == '{' || c == '}')) {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 32 && c < 128) {
      out += static_cast<char>(c);
    } else if (useNamedChars && c == 0x95) {
      // The blank ends the keyword and is taken up by the reader; without it, a letter that
      // follows would be read as part of the keyword. \~ is a control symbol and needs no blank.
      out += "\\bullet ";
    } else if (useNamedChars && c == 0xA0) {
      out += "\\~";
    } else {
      AppendRtfHex(out, c);
    }
  }
  return out;
}

// A semicolon ends an entry of the RTF font table, so none may stay in the name. Testing the first
// byte is enough for control characters, because the lead byte of a pair lies above that range.
TCharFate FontNameCharFate(std::string_view character, Cardinal) {
  return character == ";" || static_cast<Byte>(character[0]) < 0x20 ? TCharFate::Drop : TCharFate::Keep;
}

// Compares the whole character, so a double-byte character whose trail byte equals "\" or a brace
// has length 2, matches none of these and is kept.
TCharFate StyleNameCharFate(std::string_view character, Cardinal) {
  return character == "\\" || character == "{" || character == "}" ? TCharFate::Underscore : TCharFate::Keep;
}

TCharFate BookmarkCharFate(std::string_view character, Cardinal codePage) {
  // A double-byte character is a letter of the script its code page is for (kana, ideographs, hangul),
  // which word processors take in a bookmark's name as they take letters.
  if (character.size() == 2) return TCharFate::Keep;
  const auto b = static_cast<Byte>(character[0]);
  // Digits and letters are tested by range, not by a library call, so the answer does not depend
  // on the locale.
  if (b < 0x80) {
    const bool alnum = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    return alnum ? TCharFate::Keep : TCharFate::Underscore;
  }
  // Above ASCII, which bytes are letters is the file's code page's to say (Cyrillic in 1251, Greek in
  // 1253). Of what a single-byte code page holds, letters alone have a direction of their own; digits,
  // signs, punctuation and marks take that of the text around them.
  const WideString c = platform::MultiByteToWide(character, codePage);
  // The size test also guards c[0]: a byte that converts to nothing is not a letter and becomes an
  // underscore.
  const bool letter =
      c.size() == 1 && platform::GetCharDirection(kAnyLocale, c[0]) != platform::TCharDirection::Other;
  return letter ? TCharFate::Keep : TCharFate::Underscore;
}

}  // namespace

// A tab becomes a fixed number of blanks whatever its column. With n at 0 or below, tabs are
// simply removed.
AnsiString ReplaceTabsWithSpaces(std::string_view text, int n) {
  AnsiString out;
  const AnsiString spaces(static_cast<size_t>(std::max(n, 0)), ' ');
  for (char c : text) {
    if (c == '\t')
      out += spaces;
    else
      out += c;
  }
  return out;
}

// Works on raw Unicode text, two bytes to a character with the low byte first. It steps two bytes
// at a time, so a 09 00 that straddles two characters is not taken for a tab.
AnsiString ReplaceTabsWithSpacesRaw(std::string_view text, int n) {
  AnsiString out;
  AnsiString spaces;
  // The length is given because the literal holds a zero byte, at which it would otherwise end.
  for (int i = 0; i < n; ++i) spaces.append(" \0", 2);
  size_t i = 0;
  for (; i + 1 < text.size(); i += 2) {
    if (text[i] == '\t' && text[i + 1] == '\0')
      out += spaces;
    else
      out.append(text.substr(i, 2));
  }
  out.append(text.substr(i));  // an odd last byte stays as it is
  return out;
}

// A null buffer counts as empty. Positions start at 1, which leaves 0 free to mean that the byte
// is absent.
int FindCharInBuffer(const char* buffer, char ch, int count) {
  if (!buffer) return 0;
  for (int i = 0; i < count; ++i)
    if (buffer[i] == ch) return i + 1;
  return 0;
}

// Since each search starts over, text formed by a replacement is replaced too. For that reason
// `to` must not contain `from`, or the loop would never end; ReplaceAllStrForward serves such
// cases.
void ReplaceAllStr(AnsiString& s, std::string_view from, std::string_view to) {
  // An empty pattern is found at every position, so the loop would never finish.
  if (from.empty()) return;
  for (size_t p = s.find(from); p != AnsiString::npos; p = s.find(from)) s.replace(p, from.size(), to);
}

void ReplaceAllStrForward(AnsiString& s, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  // Going on behind the inserted text lets `to` contain `from`: with "&" to "&amp;", the search
  // resumes five characters later and does not meet the new ampersand.
  for (size_t p = s.find(from); p != AnsiString::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
}

// The blank goes only between two non-empty parts, so a list can be built from an empty string
// without a leading or trailing blank.
void AppendWithSpace(AnsiString& s, std::string_view add) {
  if (s.empty())
    s = add;
  else if (!add.empty())
    s.append(" ").append(add);
}

// Turns %hh into the byte it names: "%41" gives 4 * 16 + 1 = 65, "A". A percent sign without two
// hex digits after it is kept. Decoded bytes are not looked at again, so "%2541" gives "%41".
AnsiString DecodeUrlEscapes(std::string_view text) {
  AnsiString out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
        HexDigitValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The lowest byte of a colour is red, so 0x0000FF becomes "#ff0000". clNone gives an empty string
// even when quotes are asked for, and callers have to allow for that.
AnsiString ColorToHtml(TColor color, bool quoted) {
  // Window text is written as black, whatever colour the system has set for it. This must come
  // before ColorToRGB, which would look the system colour up.
  if (color == clWindowText) color = 0;
  if (color == clNone) return {};
  const TColor rgb = platform::ColorToRGB(color);
  // Room for "#", six digits and the terminating zero. Each part is masked to one byte, so the
  // text cannot grow longer.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  return quoted ? "\"" + AnsiString(buf) + "\"" : AnsiString(buf);
}

// CSS has a word for no colour, so clNone yields a usable value here where ColorToHtml yields
// nothing.
AnsiString ColorToCssValue(TColor color) {
  return color == clNone ? AnsiString("transparent") : ColorToHtml(color);
}

// Of the options only rphsoUtf8 counts; without it the result stays in the code page of the path.
AnsiString FileNameToHtmlPath(std::string_view path, Word options, Cardinal codePage) {
  AnsiString s(path);
  std::replace(s.begin(), s.end(), '\\', '/');
  return (options & rphsoUtf8) ? AnsiToUTF8(s, codePage) : s;
}

// Maps points to the seven HTML font sizes by upper limits: 11 points is above 10 and not above
// 12, so it gives 3. Zero and negative sizes give 1, anything above 24 gives 7.
int GetHtmlFontSize(int pointSize) {
  if (pointSize <= 8) return 1;
  if (pointSize <= 10) return 2;
  if (pointSize <= 12) return 3;
  if (pointSize <= 14) return 4;
  if (pointSize <= 18) return 5;
  if (pointSize <= 24) return 6;
  return 7;
}

AnsiString SymbolTextToHtmlEntities(std::string_view text) {
  AnsiString out;
  // The cast to Byte keeps codes from 128 up positive. A signed char would turn into a huge
  // unsigned number, and AppendSymbol would drop it.
  for (char c : text) AppendSymbol(out, static_cast<Byte>(c));
  return out;
}

AnsiString SymbolUnicodeToHtmlEntities(std::string_view rawUnicode) {
  const WideString w = RawUnicodeToWide(rawUnicode);
  AnsiString out;
  // Symbol fonts often have their codes in the private range from U+F000: U+F061 becomes 0x61 =
  // 97, "&alpha;". A character that still lies above 254 is dropped by AppendSymbol.
  for (WideChar c : w) AppendSymbol(out, c > 0xEFFF ? c - 0xF000u : c);
  return out;
}

AnsiString EscapeHtmlText(std::string_view text, bool isHtmlCode) {
  AnsiString s(text);
  if (isHtmlCode) return s;
  // Ampersands go first, or those of the entities made below would be escaped again. The forward
  // version is needed because "&amp;" itself contains "&".
  ReplaceAllStrForward(s, "&", "&amp;");
  ReplaceAllStr(s, ">", "&gt;");
  ReplaceAllStr(s, "<", "&lt;");
  // Keeps runs of blanks, which HTML would collapse, and leaves the last one as a place to break
  // the line. Three blanks become "&nbsp;" and two blanks, then, as the search starts over,
  // "&nbsp;&nbsp; ".
  ReplaceAllStr(s, "  ", "&nbsp; ");
  return s;
}

// One pass over the characters, so no entity is escaped twice. Apostrophes stay as they are, which
// is why the value has to stand in double quotes.
AnsiString EscapeHtmlAttributeValue(std::string_view text) {
  AnsiString s;
  for (char c : text) {
    switch (c) {
      case '&':
        s += "&amp;";
        break;
      case '<':
        s += "&lt;";
        break;
      case '>':
        s += "&gt;";
        break;
      case '"':
        s += "&quot;";
        break;
      default:
        s += c;
    }
  }
  return s;
}

AnsiString EscapeCssString(std::string_view text) {
  AnsiString s;
  for (char c : text) {
    const auto b = static_cast<Byte>(c);
    if (c == '\\' || c == '\'' || c == '(' || c == ')') {
      s += '\\';
      // A backslash is enough for characters that matter only to CSS. Those in the next branch get
      // a hex escape, because an HTML parser would still see the bare character after a backslash,
      // and a backslash before a line end does not stand for that line end.
      s += c;
    } else if (b < 0x20 || b == 0x7F || c == '"' || c == '&' || c == '<' || c == '>') {
      // A hex escape ends at its blank, which the escape takes up.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\%x ", b);
      s += hex;
    } else {
      s += c;
    }
  }
  return s;
}

// A charset without a case, 0 among them, gives an empty string, so a caller must be ready to have
// no name to write.
AnsiString GetHtmlCharsetName(Byte charset) {
  switch (charset) {
    case 128:
      return "shift_jis";
    case 129:
      return "EUC-KR";
    case 130:
      return "CP1361";
    case 134:
      return "gb2312";
    case 136:
      return "big5";
    case 161:
      return "Windows-1253";
    case 162:
      return "Windows-1254";
    case 163:
      return "Windows-1258";
    case 177:
      return "Windows-1255";
    case 178:
      return "Windows-1256";
    case 186:
      return "Windows-1257";
    case 204:
      return "Windows-1251";
    case 222:
      return "Windows-874";
    case 238:
      return "Windows-1250";
    case 255:
      return "ascii";
    default:
      return {};
  }
}

// Goes right before the ">" of an element without content. The leading blank sets the slash apart
// from the last attribute.
AnsiString GetXhtmlTagCloser(Word options) { return (options & rphsoXhtml) ? " /" : ""; }

// XHTML does not allow an attribute without a value, so "nowrap" becomes nowrap="nowrap" there and
// stays a bare word in HTML.
AnsiString MakeHtmlBoolAttribute(std::string_view name, Word options) {
  if (!(options & rphsoXhtml)) return AnsiString(name);
  return AnsiString(name) + "=\"" + AnsiString(name) + "\"";
}

// XHTML requires quotes around every attribute value, numbers included.
AnsiString MakeHtmlNumber(int n, Word options) {
  const AnsiString s = std::to_string(n);
  return (options & rphsoXhtml) ? "\"" + s + "\"" : s;
}

AnsiString MakeHtmlValue(std::string_view value, Word options) {
  // Avoids a second pair of quotes around a value that already has them, such as one from
  // ColorToHtml with `quoted` set. A lone quote character is too short to count as a pair.
  const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
  if ((options & rphsoXhtml) && !quoted) return "\"" + AnsiString(value) + "\"";
  return AnsiString(value);
}

// Kind 1 gives an HTML title attribute, kind 2 the \o switch of an RTF field. Another kind, or an
// empty hint, gives an empty string.
AnsiString MakeHintAttribute(int kind, std::string_view hint) {
  if (hint.empty()) return {};
  AnsiString h(hint);
  // Both forms put the hint in double quotes, so a double quote inside would end it early.
  std::replace(h.begin(), h.end(), '"', '\'');
  if (kind == 1) {
    // A hint from an imported file may hold markup characters: inside the value they stay text.
    ReplaceAllStrForward(h, "&", "&amp;");
    ReplaceAllStr(h, "<", "&lt;");
    ReplaceAllStr(h, ">", "&gt;");
    return "title=\"" + h + "\"";
  }
  if (kind == 2) {
    // Text of the field instruction, which the RTF writer escapes as it writes the switches: escaped here
    // too, an accented letter would come out as the escape's own characters.
    for (char& c : h)
      if (c == '\\' || c == '{' || c == '}') c = '_';
    return "\\o \"" + h + "\"";
  }
  return {};
}

// The isRtfCode flag spares only the backslash and the braces. Bytes from 0x80 up are still
// written as \'hh, in RTF code too.
AnsiString MakeRtfText(std::string_view text, Cardinal codePage, bool isRtfCode, bool useNamedChars) {
  return EscapeRtfText(text, codePage, !isRtfCode, useNamedChars);
}

// Takes a failed query the same way as EscapeRtfText does, so both agree on which code pages are
// single-byte.
bool RtfNamedCharsFit(Cardinal codePage) {
  platform::TCodePageInfo info;
  return !platform::GetCodePageInfo(codePage, info) || info.MaxCharSize == 1;
}

// Each backslash passes through two layers and comes out as four: C:\a becomes C:\\a for the field
// and then C:\\\\a in the file. A brace belongs to the RTF layer alone and gets one backslash.
AnsiString MakeRtfFieldArgument(std::string_view text) {
  // The field's own escape first, then RTF's: escaped the other way round a brace would come out as a
  // literal backslash and a bare brace, which opens or closes a group of the document.
  AnsiString doubled;
  for (char c : text) {
    if (c == '\\') doubled += '\\';
    doubled += c;
  }
  return EscapeRtfText(doubled, kSingleByteCodePage, /*escapeSpecials=*/true, /*useNamedChars=*/false);
}

AnsiString MakeRtfFontName(std::string_view name, Cardinal codePage) {
  return EscapeRtfText(name, codePage, /*escapeSpecials=*/true, /*useNamedChars=*/false, FontNameCharFate);
}

AnsiString MakeRtfQuotedText(std::string_view text, Cardinal codePage) {
  // Escaping is off because the filter has already turned the special characters into underscores;
  // the same holds for bookmark names.
  return EscapeRtfText(text, codePage, /*escapeSpecials=*/false, /*useNamedChars=*/false, StyleNameCharFate);
}

AnsiString MakeRtfBookmarkName(std::string_view name, Cardinal codePage) {
  return EscapeRtfText(name, codePage, /*escapeSpecials=*/false, /*useNamedChars=*/false, BookmarkCharFate);
}

void WriteRtfUnicodeText(TStream* stream, std::string_view rawUnicode, Cardinal codePage, bool duplicateAnsi,
                         bool isRtfCode) {
  const WideString w = RawUnicodeToWide(rawUnicode);
  AnsiString out;
  for (WideChar c : w) {
    if (c >= 1 && c <= 127) {
      out += MakeRtfText(AnsiString(1, static_cast<char>(c)), codePage, isRtfCode, /*useNamedChars=*/false);
      continue;
    }
    if (!isRtfCode) {
      const char* named = nullptr;
      switch (c) {
        case 0x95:
          named = "\\bullet ";
          break;
        case 0xA0:
          named = "\\~";
          break;
        case 0xAD:
          named = "\\-";
          break;
        case 0x2002:
          named = "\\enspace ";
          break;
        case 0x2003:
          named = "\\emspace ";
          break;
        case 0x2005:
          named = "\\qmspace ";
          break;
        case 0x2013:
          named = "\\endash ";
          break;
        case 0x2014:
          named = "\\emdash ";
          break;
        case 0x2018:
          named = "\\lquote ";
          break;
        case 0x2019:
          named = "\\rquote ";
          break;
        case 0x201C:
          named = "\\ldblquote ";
          break;
        case 0x201D:
          named = "\\rdblquote ";
          break;
        default:
          break;
      }
      if (named) {
        out += named;
        continue;
      }
    }
    const AnsiString u = "\\u" + std::to_string(static_cast<std::int16_t>(c)) + " ";
    if (!duplicateAnsi) {
      out += u;
      continue;
    }
    const AnsiString ansi = RawUnicodeToAnsi(WideToRawUnicode(std::u16string_view(&c, 1)), codePage);
    if (ansi.size() != 1) out += "\\uc" + std::to_string(ansi.size());
    out += u;
    // The duplicate is plain text even inside RTF code, so its special characters are escaped. A
    // keyword such as \bullet counts as one skipped character, which agrees with the one byte it
    // replaces.
    out += MakeRtfText(ansi, codePage, /*isRtfCode=*/false, RtfNamedCharsFit(codePage));
    if (ansi.size() != 1) out += "\\uc1 ";
  }
  // Empty text writes nothing, so the stream is not called at all.
  if (!out.empty()) stream->WriteBuffer(out.data(), static_cast<Longint>(out.size()));
}

// Looks at the beginning of the text only, ignoring the case of ASCII letters. Nothing behind the
// prefix is checked.
bool LooksLikeUrl(std::string_view text) {
  static constexpr std::string_view kPrefixes[] = {
      "http://", "ftp://",  "file://", "gopher://", "mailto:", "https://",
      "news:",   "telnet:", "wais:",   "www.",      "ftp."};
  AnsiString lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  for (std::string_view p : kPrefixes)
    if (lower.size() > p.size() && lower.compare(0, p.size(), p) == 0) return true;
  return false;
}

bool LooksLikeEmail(std::string_view text) {
  const size_t at = text.find('@');
  const size_t dot = text.rfind('.');
  return at != std::string_view::npos && dot != std::string_view::npos && dot > at;
}

// With 96 pixels per inch on the screen and 600 on the device, 16 becomes 16 * 600 / 96 = 100.
// Equal resolutions, the record's defaults, leave the value as it is.
Longint ScreenToDeviceX(Longint n, const TRPScreenAndDevice& r) {
  return MulDiv(n, r.ppixDevice, r.ppixScreen);
}
// Converts edges, not sizes, so two rectangles that share an edge on the device still share it on
// the screen. The width is whatever the converted edges leave between them.
void DeviceRectToScreen(TRect& r, const TRPScreenAndDevice& res) {
  r.Left = DeviceToScreenX(r.Left, res);
  r.Right = DeviceToScreenX(r.Right, res);
  r.Top = DeviceToScreenY(r.Top, res);
  r.Bottom = DeviceToScreenY(r.Bottom, res);
}

Longint ScreenToDeviceY(Longint n, const TRPScreenAndDevice& r) {
  return MulDiv(n, r.ppiyDevice, r.ppiyScreen);
}
// The inverse ratio of ScreenToDeviceX: 100 device pixels at 600 per inch become 100 * 96 / 600 =
// 16 on a 96 per inch screen.
Longint DeviceToScreenX(Longint n, const TRPScreenAndDevice& r) {
  return MulDiv(n, r.ppixScreen, r.ppixDevice);
}
Longint DeviceToScreenY(Longint n, const TRPScreenAndDevice& r) {
  return MulDiv(n, r.ppiyScreen, r.ppiyDevice);
}

// The left and top edges belong to the area, the right and bottom ones do not: left 10 and width 5
// cover 10 to 14. A width or height of 0 contains no point. The sums are made in 64 bits, so an
// area near the upper limit does not wrap round.
bool PtInBounds(Longint x, Longint y, Longint left, Longint top, Longint width, Longint height) {
  return left <= x && Int64{x} < Int64{left} + width && top <= y && Int64{y} < Int64{top} + height;
}

// Weights red, green and blue by how bright they look; the weights add up to 1. Pure green gives
// 0.59 * 255 = 150.45, rounded to 150. System colours are resolved first.
int ColorToGrayLevel(TColor color) {
  const TColor rgb = platform::ColorToRGB(color);
  const double level = 0.3 * (rgb & 0xFF) + 0.59 * ((rgb >> 8) & 0xFF) + 0.11 * ((rgb >> 16) & 0xFF);
  return static_cast<int>(std::nearbyint(level));
}

TColor ColorToGray(TColor color) {
  // clNone means that there is no colour; run through the formula, it would turn into a visible
  // grey.
  if (color == clNone) return clNone;
  const int l = std::min(ColorToGrayLevel(color), 255);
  return RGBToColor(Byte(l), Byte(l), Byte(l));
}

// Gives the listed system colours fixed values, so that printed output does not follow the user's
// colour scheme. Any other value comes back unchanged, clNone and the remaining system colours
// included.
TColor ResolveSystemColor(TColor color) {
  switch (color) {
    case clScrollBar:
    case clBtnFace:
      return RGBToColor(192, 192, 192);
    case clWindow:
    case clBtnHighlight:
      return clWhite;
    case clWindowText:
      return clBlack;
    case clBtnShadow:
      return RGBToColor(128, 128, 128);
    default:
      return color;
  }
}

TColor ApplyColorModeToText(TColor color, TRPColorMode mode) {
  if (color == clNone) return color;
  switch (mode) {
    case rpcmColor:
      return color;
    case rpcmPrinterColor:
      return ResolveSystemColor(color);
    case rpcmGrayScale:
      // The fixed values are taken before the grey is worked out, so clBtnFace gives 192 on every
      // system.
      return ColorToGray(ResolveSystemColor(color));
    default:
      // Serves both rpcmBlackAndWhite and rpcmBlackOnWhite. Only the value clWhite itself stays
      // white; any other text colour prints black.
      return color == clWhite ? clWhite : clBlack;
  }
}

// Differs from the text version only in the last case, where any background that is set becomes
// white. A background of clNone stays clNone in every mode, so what lies behind it still shows.
TColor ApplyColorModeToBack(TColor color, TRPColorMode mode) {
  if (color == clNone) return color;
  switch (mode) {
    case rpcmColor:
      return color;
    case rpcmPrinterColor:
      return ResolveSystemColor(color);
    case rpcmGrayScale:
      return ColorToGray(ResolveSystemColor(color));
    default:
      return clWhite;
  }
}

}  // namespace tk
