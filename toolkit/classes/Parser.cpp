// TParser: scanning the text form of definitions, with line numbers for its errors.
#include "toolkit/classes/Parser.h"

#include <cmath>
#include <limits>

#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Stream.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {
// Splits a definition text, held whole in memory, into one current token at a time. The
// constructors load the text and read the first token, so a new parser has a token at once.
// NextToken picks the kind from the first character and leaves strings and numbers to ReadString
// and ReadNumber, which move FPos just past what they took. The value methods interpret the stored
// token text, while TokenComponentIdent and HexToBinary read on from FPos.
const char* const SParseError = "%s on line %d";
const char* const SIdentifierExpected = "Identifier expected";
const char* const SStringExpected = "String expected";
const char* const SNumberExpected = "Number expected";
const char* const SCharExpected = "'%s' expected";
const char* const SSymbolExpected = "%s expected";
const char* const SInvalidBinary = "Invalid binary value";
const char* const SInvalidString = "Invalid string constant";
const char* const SUnterminatedString = "Unterminated string";
const char* const STextTooLarge = "Text too large";

}  // namespace

TK_IMPLEMENT_CLASS(TParser, TObject)

TParser::TParser(TStream* stream) {
  const Int64 size = stream->Size() - stream->Position();
  if (size < 0 || size > std::numeric_limits<Longint>::max()) throw EParserError(STextTooLarge);
  FText.resize(static_cast<size_t>(size));
  stream->ReadBuffer(FText.data(), static_cast<Longint>(size));
  FUtf8 = FText.starts_with("\xEF\xBB\xBF");
  // The mark's three bytes must not come out as tokens, and FUtf8 is set before NextToken because
  // the first token may already be a string.
  if (FUtf8) FPos = 3;
  NextToken();
}

TParser::TParser(std::string_view text) : FText(text) {
  FUtf8 = FText.starts_with("\xEF\xBB\xBF");
  if (FUtf8) FPos = 3;
  NextToken();
}

void TParser::Error(std::string_view message) const {
  throw EParserError(SParseError, {message, FTokenLine});
}

void TParser::SkipBlanks() {
  // Bytes from 0x80 up would be negative as signed chars and pass for blanks, hence the cast. Only
  // '\n' counts a line, so a CR LF pair counts once.
  while (FPos < FText.size() && static_cast<unsigned char>(FText[FPos]) <= ' ') {
    if (FText[FPos] == '\n') ++FLine;
    ++FPos;
  }
}

char TParser::NextToken() {
  SkipBlanks();
  FTokenLine = FLine;
  FFloatType = 0;
  FTokenString.clear();
  FTokenWide.clear();
  if (FPos >= FText.size()) return FToken = toEOF;
  const char c = FText[FPos];
  if (IsIdentStart(c)) {
    const size_t start = FPos;
    while (FPos < FText.size() && (IsIdentStart(FText[FPos]) || IsDecimalChar(FText[FPos]))) ++FPos;
    FTokenString = FText.substr(start, FPos - start);
    return FToken = toSymbol;
  }
  if (c == '\'' || c == '#') {
    ReadString();
    return FToken;
  }
  // A minus belongs to the number only when a digit or '$' follows directly: "-5" is one token, "-
  // 5" is the character '-' and then 5.
  if (c == '$' || IsDecimalChar(c) ||
      (c == '-' && FPos + 1 < FText.size() && (IsDecimalChar(FText[FPos + 1]) || FText[FPos + 1] == '$'))) {
    ReadNumber();
    return FToken;
  }
  ++FPos;
  // SkipBlanks has consumed everything up to the space, so a character returned as its own token
  // cannot equal one of the kind codes 0 to 5.
  FTokenString = AnsiString(1, c);
  return FToken = c;
}

// Joins adjacent quoted parts and # codes into one token, as in 'a'#13'b'; a blank between them
// ends it. Whether the string is wide is known only at the end, so both forms are built side by
// side.
void TParser::ReadString() {
  bool wide = false;
  AnsiString narrow;
  WideString text;
  std::string run;  // raw characters of a quoted part, converted when the part ends
  auto flushRun = [&] {
    if (run.empty()) return;
    if (FUtf8) {
      for (char ch : run)
        if (static_cast<unsigned char>(ch) >= 0x80) wide = true;
      // Converted as a whole part, since a character of several UTF-8 bytes cannot be converted
      // byte by byte.
      text += UTF8Decode(run);
    } else {
      text += AnsiToWide(run);
    }
    narrow += run;
    run.clear();
  };
  while (FPos < FText.size()) {
    const char c = FText[FPos];
    if (c == '\'') {
      ++FPos;
      for (;;) {
        if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r') Error(SUnterminatedString);
        const char ch = FText[FPos++];
        if (ch == '\'') {
          if (FPos < FText.size() && FText[FPos] == '\'') {
            run += '\'';
            ++FPos;
            continue;
          }
          break;
        }
        run += ch;
      }
      flushRun();
    } else if (c == '#') {
      ++FPos;
      Longint code = 0;
      int digits = 0;
      const bool hex = FPos < FText.size() && FText[FPos] == '$';
      if (hex) ++FPos;
      while (FPos < FText.size() && (hex ? HexDigitValue(FText[FPos]) >= 0 : IsDecimalChar(FText[FPos]))) {
        code = code * (hex ? 16 : 10) + (hex ? HexDigitValue(FText[FPos]) : FText[FPos] - '0');
        ++digits;
        ++FPos;
        // Tested after each digit, so code is at most 65535 before the next step and 65535 * 16 +
        // 15 cannot overflow.
        if (code > 0xFFFF) Error(SInvalidString);
      }
      if (digits == 0) Error(SInvalidString);
      // Four hex digits mark a wide string whatever the code (other readers see the same character).
      if (code > 255 || (hex && digits == 4)) wide = true;
      narrow += static_cast<char>(code & 0xFF);
      text += static_cast<WideChar>(code);
    } else {
      break;
    }
  }
  if (wide) {
    FTokenWide = text;
    FTokenString = WideToAnsi(text);
    FToken = toWString;
  } else {
    FTokenString = narrow;
    // Converted anew instead of taken from text: here a code from 128 to 255 is a byte of the ANSI
    // code page, while text holds it as a UTF-16 unit.
    FTokenWide = AnsiToWide(narrow);
    FToken = toString;
  }
}

void TParser::ReadNumber() {
  const size_t start = FPos;
  bool isFloat = false;
  if (FText[FPos] == '-') ++FPos;
  if (FPos < FText.size() && FText[FPos] == '$') {
    ++FPos;
    while (FPos < FText.size() && HexDigitValue(FText[FPos]) >= 0) ++FPos;
  } else {
    while (FPos < FText.size() && IsDecimalChar(FText[FPos])) ++FPos;
    if (FPos + 1 < FText.size() && FText[FPos] == '.' && IsDecimalChar(FText[FPos + 1])) {
      isFloat = true;
      ++FPos;
      while (FPos < FText.size() && IsDecimalChar(FText[FPos])) ++FPos;
    }
    if (FPos < FText.size() && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
      // Looks ahead with p, so that "2e" without exponent digits leaves FPos on the 'e'.
      size_t p = FPos + 1;
      if (p < FText.size() && (FText[p] == '+' || FText[p] == '-')) ++p;
      if (p < FText.size() && IsDecimalChar(FText[p])) {
        isFloat = true;
        FPos = p;
        while (FPos < FText.size() && IsDecimalChar(FText[FPos])) ++FPos;
      }
    }
  }
  FTokenString = FText.substr(start, FPos - start);
  if (FPos < FText.size()) {
    const char suffix = static_cast<char>(FText[FPos] | 0x20);
    const bool alone =
        FPos + 1 >= FText.size() || !(IsIdentStart(FText[FPos + 1]) || IsDecimalChar(FText[FPos + 1]));
    // The suffix stays out of FTokenString and makes even "10c" a float; in "10cm" the c is not
    // alone and begins the next token.
    if ((suffix == 's' || suffix == 'c' || suffix == 'd') && alone &&
        FTokenString.find('$') == AnsiString::npos) {
      FFloatType = suffix;
      isFloat = true;
      ++FPos;
    }
  }
  FToken = isFloat ? toFloat : toInteger;
}

Int64 TParser::TokenInt() const {
  Int64 value = 0;
  if (!TryStrToInt64(FTokenString, value)) Error(Format("'%s' is not a valid integer value", {FTokenString}));
  return value;
}

constexpr const char* sInvalidFloat = "'%s' is not a valid floating point value";

double TParser::TokenFloat() const {
  double value = 0;
  // A number beyond a double's range is no value: it would come back as "inf", which reads as a name.
  if (InvariantFloatPrefix(FTokenString, value) != FTokenString.size() || FTokenString.empty() ||
      !std::isfinite(value))
    Error(Format(sInvalidFloat, {FTokenString}));
  return value;
}

float TParser::TokenSingle() const {
  // 1e39 is finite as a double but infinite after this cast, so the test is repeated.
  const float value = static_cast<float>(TokenFloat());
  if (!std::isfinite(value)) Error(Format(sInvalidFloat, {FTokenString}));
  return value;
}

bool TParser::TokenSymbolIs(std::string_view symbol) const {
  return FToken == toSymbol && SameText(FTokenString, symbol);
}

AnsiString TParser::TokenComponentIdent() {
  CheckToken(toSymbol);
  AnsiString ident = FTokenString;
  while (FPos < FText.size() && FText[FPos] == '.') {
    ++FPos;
    NextToken();
    CheckToken(toSymbol);
    ident += "." + FTokenString;
  }
  return ident;
}

void TParser::CheckToken(char token) {
  if (FToken == token) return;
  // Error does not return, so no case runs into the next. Kinds must match exactly: a toWString
  // token fails a check for toString.
  switch (token) {
    case toSymbol:
      Error(SIdentifierExpected);
    case toString:
    case toWString:
      Error(SStringExpected);
    case toInteger:
    case toFloat:
      Error(SNumberExpected);
    default:
      Error(Format(SCharExpected, {AnsiString(1, token)}));
  }
}

void TParser::CheckTokenSymbol(std::string_view symbol) {
  if (!TokenSymbolIs(symbol)) Error(Format(SSymbolExpected, {symbol}));
}

// Reads straight from FPos, so it must be called while "{" is the current token, before NextToken
// scans the digits as a number or name.
std::vector<Byte> TParser::HexToBinary() {
  std::vector<Byte> bytes;
  for (;;) {
    SkipBlanks();
    if (FPos >= FText.size()) Error(SInvalidBinary);
    if (FText[FPos] == '}') {
      ++FPos;
      FToken = '}';
      return bytes;
    }
    const int high = HexDigitValue(FText[FPos]);
    // The two digits of a byte must adjoin, with blanks allowed only between bytes: "0A FF" gives
    // 10 and 255, "0 A" is refused.
    const int low = FPos + 1 < FText.size() ? HexDigitValue(FText[FPos + 1]) : -1;
    if (high < 0 || low < 0) Error(SInvalidBinary);
    bytes.push_back(static_cast<Byte>(high * 16 + low));
    FPos += 2;
  }
}

}  // namespace tk
