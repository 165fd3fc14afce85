// TParser: the tokens of the text form of component definitions: identifiers, integers, floats with their
// type suffix, strings made of 'quoted' parts and #character codes, and single characters.
#pragma once

#include <string>
#include <vector>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TStream;

// Token kinds; any other token is the character itself ('=', '(', '{', ...).
inline constexpr char toEOF = 0;
inline constexpr char toSymbol = 1;
inline constexpr char toString = 2;
inline constexpr char toInteger = 3;
inline constexpr char toFloat = 4;
inline constexpr char toWString = 5;

// The text is 8-bit text in the ANSI code page, or UTF-8 when it starts with a byte order mark. A string
// holding a character code above 255 (#nnn), a code of four hex digits (#$0041), or in UTF-8 text any
// character beyond ASCII, is a wide string (toWString); other strings are 8-bit (toString), their #nnn
// codes taken as bytes. Errors raise EParserError "<message> on line <n>".
class TParser : public TObject {
  TK_CLASS(TParser)

  // Reads the rest of `stream`.
  explicit TParser(TStream* stream);
  explicit TParser(std::string_view text);

  char Token() const { return FToken; }
  char NextToken();
  int SourceLine() const { return FTokenLine; }

  // The identifier or number as written, or the value of an 8-bit string.
  const AnsiString& TokenString() const { return FTokenString; }
  // The value of a string token as UTF-16 (8-bit strings through the ANSI code page).
  const WideString& TokenWideString() const { return FTokenWide; }
  Int64 TokenInt() const;
  double TokenFloat() const;
  // The token as a single; one beyond a single's range is refused as an invalid float.
  float TokenSingle() const;
  // The suffix of a float: 's' (single), 'c' (currency), 'd' (date) or 0 (extended).
  char FloatType() const { return FFloatType; }
  // Compares an identifier without regard to ASCII case.
  bool TokenSymbolIs(std::string_view symbol) const;
  // An identifier with the following ".identifier" parts ("frmMain.pmHelp"); leaves the last part as the
  // token.
  AnsiString TokenComponentIdent();

  // Raise EParserError unless the token is `token` (or the identifier `symbol`).
  void CheckToken(char token);
  void CheckTokenSymbol(std::string_view symbol);
  [[noreturn]] void Error(std::string_view message) const;

  // The bytes of "{ hex }" after the "{" token, up to the closing "}", which becomes the token.
  std::vector<Byte> HexToBinary();

 private:
  void SkipBlanks();
  void ReadString();
  void ReadNumber();

  std::string FText;
  size_t FPos = 0;
  int FLine = 1;
  int FTokenLine = 1;
  bool FUtf8 = false;
  char FToken = toEOF;
  AnsiString FTokenString;
  WideString FTokenWide;
  char FFloatType = 0;
};

}  // namespace tk
