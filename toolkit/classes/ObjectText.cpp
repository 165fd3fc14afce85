// Text form to component stream (through TParser and TWriter) and back (through TReader's value reads).
#include "toolkit/classes/ObjectText.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "toolkit/classes/Parser.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FloatToText.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

namespace {
const char* const SInvalidPropertyValueText = "Invalid property value";
const char* const STooDeep = "Definition nested too deeply";
const char* const SInvalidChildPosition = "Invalid child position";
constexpr int MaxTextDepth = 64;
constexpr size_t StringChunk = 64;
constexpr size_t BinaryLine = 32;

struct TLeaveLevel {
  int& depth;
  void operator()() const { --depth; }
};
using TNestGuard = ScopeGuard<TLeaveLevel>;

// Counts one more level of nesting for the length of a scope, bounding the recursion of nested records
// and values; `tooDeep` raises past MaxTextDepth.
template <class TooDeep>
TNestGuard Nest(int& depth, TooDeep tooDeep) {
  if (++depth > MaxTextDepth) tooDeep();
  return TNestGuard(TLeaveLevel{depth});
}

// The suffix of a float in the text tells its value type: s single, c currency, d date; a float without
// one is extended.
struct TFloatSuffix {
  char Suffix;
  TValueType Type;
};
constexpr TFloatSuffix kFloatSuffixes[] = {{'s', vaSingle}, {'c', vaCurrency}, {'d', vaDate}};

TValueType FloatValueType(char suffix) {
  for (const TFloatSuffix& f : kFloatSuffixes)
    if (f.Suffix == suffix) return f.Type;
  return vaExtended;
}

// Empty for the types without suffix (extended and double).
AnsiString FloatSuffix(TValueType type) {
  for (const TFloatSuffix& f : kFloatSuffixes)
    if (f.Type == type) return AnsiString(1, f.Suffix);
  return {};
}

// A currency text of sign, digits and at most four decimals as its count of ten-thousandths; false for
// any other form (an exponent, more decimals) or a value beyond the 64-bit count.
bool ScaledCurrency(std::string_view text, Int64& scaled) {
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  const size_t point = text.find('.');
  const std::string_view units = text.substr(0, point);
  const std::string_view decimals =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view d) {
    return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (units.empty() || decimals.size() > 4 || !digits(units) || !digits(decimals)) return false;
  // The magnitude in unsigned arithmetic, so that -2^63 has one too.
  std::uint64_t magnitude = 0;
  for (const char c : units) {
    if (__builtin_mul_overflow(magnitude, 10u, &magnitude) ||
        __builtin_add_overflow(magnitude, static_cast<unsigned>(c - '0'), &magnitude))
      return false;
  }
  for (size_t i = 0; i < 4; ++i) {
    const unsigned digit = i < decimals.size() ? static_cast<unsigned>(decimals[i] - '0') : 0;
    if (__builtin_mul_overflow(magnitude, 10u, &magnitude) ||
        __builtin_add_overflow(magnitude, digit, &magnitude))
      return false;
  }
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  if (magnitude > limit) return false;
  scaled = negative ? static_cast<Int64>(~magnitude + 1) : static_cast<Int64>(magnitude);
  return true;
}

// A count of ten-thousandths as units and decimals, trailing zeros of the decimals dropped ("2.5",
// "-3.0", "900719925474.0993").
AnsiString CurrencyText(Int64 scaled) {
  const std::uint64_t magnitude =
      scaled < 0 ? ~static_cast<std::uint64_t>(scaled) + 1 : static_cast<std::uint64_t>(scaled);
  AnsiString decimals = std::to_string(magnitude % 10000 + 10000).substr(1);
  while (decimals.size() > 1 && decimals.back() == '0') decimals.pop_back();
  return (scaled < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "." + decimals;
}

class TTextToBinary {
 public:
  TTextToBinary(TParser& parser, TWriter& writer) : p_(parser), w_(writer) {}

  void ConvertObject() {
    const auto nest = Nested();
    TFilerFlags flags;
    if (p_.TokenSymbolIs("inherited"))
      flags.Include(ffInherited);
    else if (p_.TokenSymbolIs("inline"))
      flags.Include(ffInline);
    else
      p_.CheckTokenSymbol("object");
    p_.NextToken();
    p_.CheckToken(toSymbol);
    AnsiString name;
    AnsiString cls = p_.TokenString();
    if (p_.NextToken() == ':') {
      p_.NextToken();
      p_.CheckToken(toSymbol);
      name = cls;
      cls = p_.TokenString();
      p_.NextToken();
    }
    int position = 0;
    if (p_.Token() == '[') {
      p_.NextToken();
      p_.CheckToken(toInteger);
      const Int64 value = p_.TokenInt();
      if (value < 0 || value > std::numeric_limits<int>::max()) p_.Error(SInvalidChildPosition);
      position = static_cast<int>(value);
      flags.Include(ffChildPos);
      p_.NextToken();
      p_.CheckToken(']');
      p_.NextToken();
    }
    w_.WritePrefix(flags, position);
    w_.WriteClassName(cls);
    w_.WriteStr(name);
    while (!p_.TokenSymbolIs("end") && !IsObjectStart()) ConvertProperty();
    w_.WriteListEnd();
    while (!p_.TokenSymbolIs("end")) ConvertObject();
    w_.WriteListEnd();
    p_.NextToken();
  }

 private:
  // One level deeper for the length of the caller's scope.
  TNestGuard Nested() {
    return Nest(depth_, [this] { p_.Error(STooDeep); });
  }

  bool IsObjectStart() const {
    return p_.TokenSymbolIs("object") || p_.TokenSymbolIs("inherited") || p_.TokenSymbolIs("inline");
  }

  void ConvertProperty() {
    const AnsiString name = p_.TokenComponentIdent();
    p_.NextToken();
    p_.CheckToken('=');
    p_.NextToken();
    w_.WriteStr(name);
    ConvertValue();
  }

  // One value, leaving the parser at the token after it.
  void ConvertValue() {
    const auto nest = Nested();
    switch (p_.Token()) {
      case toString:
      case toWString:
        return ConvertString();
      case toInteger:
        w_.WriteInteger(p_.TokenInt());
        break;
      case toFloat:
        ConvertFloat();
        break;
      case toSymbol:
        w_.WriteIdent(p_.TokenComponentIdent());
        break;
      case '[':
        ConvertSet();
        break;
      case '(':
        ConvertList();
        break;
      case '{':
        w_.WriteBinary(p_.HexToBinary());
        break;
      case '<':
        ConvertCollection();
        break;
      default:
        p_.Error(SInvalidPropertyValueText);
    }
    // Past the value's last token: the number, the symbol or the closing bracket.
    p_.NextToken();
  }

  // Strings joined with "+"; wide when any part is. Reads on to the token after the last part.
  void ConvertString() {
    AnsiString narrow;
    WideString wide;
    bool isWide = false;
    for (;;) {
      narrow += p_.TokenString();
      wide += p_.TokenWideString();
      isWide = isWide || p_.Token() == toWString;
      if (p_.NextToken() != '+') break;
      if (p_.NextToken() != toWString) p_.CheckToken(toString);
    }
    if (isWide)
      w_.WriteWideString(wide);
    else
      w_.WriteString(narrow);
  }

  void ConvertFloat() {
    switch (FloatValueType(p_.FloatType())) {
      case vaSingle:
        w_.WriteSingle(p_.TokenSingle());
        break;
      case vaCurrency: {
        // Read exactly where the text allows: a double holds only 15 or 16 digits of the 19 a
        // currency has.
        Int64 scaled = 0;
        if (ScaledCurrency(p_.TokenString(), scaled))
          w_.WriteCurrencyScaled(scaled);
        else
          w_.WriteCurrency(p_.TokenFloat());
        break;
      }
      case vaDate:
        w_.WriteDate(p_.TokenFloat());
        break;
      default:
        w_.WriteFloat(p_.TokenFloat());
    }
  }

  // [a, b]: the element names, an empty name ending them.
  void ConvertSet() {
    w_.WriteValue(vaSet);
    if (p_.NextToken() != ']') {
      for (;;) {
        p_.CheckToken(toSymbol);
        w_.WriteStr(p_.TokenString());
        if (p_.NextToken() == ']') break;
        p_.CheckToken(',');
        p_.NextToken();
      }
    }
    w_.WriteStr("");
  }

  // (a b c): values of any type.
  void ConvertList() {
    w_.WriteListBegin();
    p_.NextToken();
    while (p_.Token() != ')') ConvertValue();
    w_.WriteListEnd();
  }

  // <item [order] properties end ...>: each item's properties in a list of its own.
  void ConvertCollection() {
    w_.WriteValue(vaCollection);
    p_.NextToken();
    while (p_.Token() != '>') {
      p_.CheckTokenSymbol("item");
      p_.NextToken();
      if (p_.Token() == '[') {
        p_.NextToken();
        p_.CheckToken(toInteger);
        w_.WriteInteger(p_.TokenInt());
        p_.NextToken();
        p_.CheckToken(']');
        p_.NextToken();
      }
      w_.WriteListBegin();
      while (!p_.TokenSymbolIs("end")) ConvertProperty();
      w_.WriteListEnd();
      p_.NextToken();
    }
    w_.WriteListEnd();
  }

  TParser& p_;
  TWriter& w_;
  int depth_ = 0;
};

// ---- binary to text

// The text of a float that reads back as the same value: the shorter of 15 and 17 digits (7 and 9 for a
// single), always with a point or an exponent so that it reads as a float.
AnsiString FloatText(double value, bool single = false) {
  AnsiString text = FormatFloatG(value, single ? 7 : 15);
  double back = 0;
  const bool exact = InvariantFloatPrefix(text, back) == text.size() &&
                     (single ? static_cast<float>(back) == static_cast<float>(value) : back == value);
  if (!exact) text = FormatFloatG(value, single ? 9 : 17);
  if (text.find_first_of(".eEn") == AnsiString::npos) text += ".0";
  return text;
}

// A string as 'quoted' runs of printable ASCII and #codes for everything else, in lines of at most 64
// characters joined with "+". A wide string whose characters all fit in 8 bits starts with a four-digit
// #$ code, which keeps it wide when it is read back. Each line is read back as a part of its own, and an
// 8-bit part passes its codes from 128 up through the code page: a line of a wide string with such codes
// and none above 255 starts with a four-digit code too.
AnsiString QuoteString(std::u16string_view codes, bool wide, const AnsiString& indent) {
  const auto anyCode = [](std::u16string_view part, auto test) {
    return std::any_of(part.begin(), part.end(), test);
  };
  const bool allEightBit = !anyCode(codes, [](char16_t c) { return c > 255; });
  AnsiString out;
  const size_t chunks = codes.empty() ? 1 : (codes.size() + StringChunk - 1) / StringChunk;
  if (chunks > 1) out += "\r\n" + indent;
  for (size_t chunk = 0; chunk < chunks; ++chunk) {
    if (chunk > 0) out += " +\r\n" + indent;
    const std::u16string_view part = codes.substr(chunk * StringChunk, StringChunk);
    const bool markWide = wide && !part.empty() && !anyCode(part, [](char16_t c) { return c > 255; }) &&
                          ((chunk == 0 && allEightBit) || anyCode(part, [](char16_t c) { return c > 127; }));
    bool quoted = false;
    for (size_t i = 0; i < part.size(); ++i) {
      const char16_t c = part[i];
      const bool printable = c >= 32 && c < 127 && !(markWide && i == 0);
      if (printable) {
        if (!quoted) out += '\'';
        quoted = true;
        out += static_cast<char>(c);
        if (c == '\'') out += '\'';
        continue;
      }
      if (quoted) out += '\'';
      quoted = false;
      out += markWide && i == 0 ? "#$" + IntToHex(static_cast<unsigned>(c), 4)
                                : "#" + IntToStr(static_cast<unsigned>(c));
    }
    if (quoted) out += '\'';
    if (part.empty()) out += "''";
  }
  return out;
}

// The bytes of an 8-bit string as character codes, as they are: the text shows bytes, not characters of
// a code page.
WideString ByteCodes(const AnsiString& s) {
  WideString codes(s.size(), u'\0');
  for (size_t i = 0; i < s.size(); ++i) codes[i] = static_cast<unsigned char>(s[i]);
  return codes;
}

class TBinaryToText {
 public:
  TBinaryToText(TReader& reader, TStream* output) : r_(reader), out_(output) {}

  void ConvertObject(const AnsiString& indent) {
    const auto nest = Nested();
    TFilerFlags flags;
    int position = 0;
    r_.ReadPrefix(flags, position);
    const AnsiString cls = r_.ReadStr();
    const AnsiString name = r_.ReadStr();
    Write(indent);
    Write(flags.Contains(ffInherited) ? "inherited " : flags.Contains(ffInline) ? "inline " : "object ");
    if (!name.empty()) Write(name + ": ");
    Write(cls);
    if (flags.Contains(ffChildPos)) Write(" [" + IntToStr(position) + "]");
    Write("\r\n");
    while (!r_.EndOfList()) ConvertProperty(indent + "  ");
    r_.ReadListEnd();
    while (!r_.EndOfList()) ConvertObject(indent + "  ");
    r_.ReadListEnd();
    Write(indent + "end\r\n");
  }

 private:
  // One level deeper for the length of the caller's scope.
  TNestGuard Nested() {
    return Nest(depth_, [] { TReader::ReadError(SNestingTooDeep); });
  }

  void Write(std::string_view text) { out_->WriteBuffer(text.data(), static_cast<Longint>(text.size())); }

  void ConvertProperty(const AnsiString& indent) {
    Write(indent + r_.ReadStr() + " = ");
    ConvertValue(indent + "  ");
    Write("\r\n");
  }

  // One value; `indent` starts the lines of a value that takes several.
  void ConvertValue(const AnsiString& indent) {
    const auto nest = Nested();
    switch (r_.NextValue()) {
      case vaList:
        return ConvertList(indent);
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        return Write(IntToStr(r_.ReadInt64()));
      case vaExtended:
      case vaDouble:
      case vaSingle:
      case vaCurrency:
      case vaDate:
        return ConvertFloat();
      case vaString:
      case vaLString:
        return Write(QuoteString(ByteCodes(r_.ReadString()), false, indent));
      case vaWString:
      case vaUTF8String:
        return Write(QuoteString(r_.ReadWideString(), true, indent));
      case vaIdent:
      case vaFalse:
      case vaTrue:
      case vaNil:
      case vaNull:
        return Write(r_.ReadIdent());
      case vaBinary:
        return ConvertBinary(indent);
      case vaSet:
        return ConvertSet();
      case vaCollection:
        return ConvertCollection(indent);
      default:
        TReader::ReadError(SInvalidImage);
    }
  }

  // One value per line; "()" when empty.
  void ConvertList(const AnsiString& indent) {
    r_.ReadValue();
    Write("(");
    while (!r_.EndOfList()) {
      Write("\r\n" + indent);
      ConvertValue(indent + "  ");
    }
    r_.ReadListEnd();
    Write(")");
  }

  void ConvertFloat() {
    const TValueType type = r_.NextValue();
    if (type == vaCurrency)
      Write(CurrencyText(r_.ReadCurrencyScaled()) + FloatSuffix(type));
    else
      Write(FloatText(r_.ReadFloat(), type == vaSingle) + FloatSuffix(type));
  }

  // {hex}: BinaryLine bytes a line.
  void ConvertBinary(const AnsiString& indent) {
    const std::vector<Byte> bytes = r_.ReadBinary();
    Write("{");
    for (size_t i = 0; i < bytes.size(); i += BinaryLine) {
      Write("\r\n" + indent);
      AnsiString line;
      for (size_t j = i; j < bytes.size() && j < i + BinaryLine; ++j)
        line += IntToHex(static_cast<unsigned>(bytes[j]), 2);
      Write(line);
    }
    Write("}");
  }

  void ConvertSet() {
    r_.ReadValue();
    AnsiString names;
    for (AnsiString name = r_.ReadStr(); !name.empty(); name = r_.ReadStr())
      names += (names.empty() ? "" : ", ") + name;
    Write("[" + names + "]");
  }

  void ConvertCollection(const AnsiString& indent) {
    r_.ReadValue();
    Write("<");
    while (!r_.EndOfList()) {
      Write("\r\n" + indent + "item");
      if (r_.NextValue() == vaInt8 || r_.NextValue() == vaInt16 || r_.NextValue() == vaInt32)
        Write(" [" + IntToStr(r_.ReadInteger()) + "]");
      Write("\r\n");
      r_.ReadListBegin();
      while (!r_.EndOfList()) ConvertProperty(indent + "  ");
      r_.ReadListEnd();
      Write(indent + "end");
    }
    r_.ReadListEnd();
    Write(">");
  }

  TReader& r_;
  TStream* out_;
  int depth_ = 0;
};
}  // namespace

void ObjectTextToBinary(TStream* input, TStream* output) {
  TParser parser(input);
  TWriter writer(output);
  writer.WriteSignature();
  TTextToBinary(parser, writer).ConvertObject();
}

void ObjectBinaryToText(TStream* input, TStream* output) {
  TReader reader(input);
  reader.ReadSignature();
  TBinaryToText(reader, output).ConvertObject("");
}

}  // namespace tk
