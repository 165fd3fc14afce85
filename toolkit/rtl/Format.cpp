// The formatter: parses each specifier, takes its argument from the typed array, and converts it.
#include "toolkit/rtl/Format.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FloatToText.h"
#include "toolkit/rtl/FormatSettings.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

// The "%s" in both messages receives the whole pattern, not just the specifier that failed.
const char* const SInvalidFormat = "Format '%s' invalid or incompatible with argument";
const char* const SArgumentMissing = "No argument for format '%s'";

// Patterns may come from data: widths and precisions beyond this are refused rather than allocated.
constexpr int kMaxWidth = 0xFFFF;
// For these formats the specifier's precision sets the decimals, so the significant digits are
// fixed at the most FloatToStrF accepts.
constexpr int kFloatDigits = 18;  // significant digits of the fixed-point float formats

using Kind = TVarRec::Kind;

// Serves one call of Run: `pos_` walks the pattern, `next_` the arguments, and `out_` collects the
// text until it is moved out. The pattern, arguments and settings are borrowed and must outlive
// the object.
class TFormatter {
 public:
  TFormatter(std::string_view fmt, std::span<const TVarRec> args, const TFormatSettings& settings)
      : fmt_(fmt), args_(args), settings_(settings) {}

  AnsiString Run() {
    while (pos_ < fmt_.size()) {
      const size_t pct = fmt_.find('%', pos_);
      if (pct == std::string_view::npos) {
        out_.append(fmt_.substr(pos_));
        break;
      }
      out_.append(fmt_.substr(pos_, pct - pos_));
      pos_ = pct + 1;
      // "%%" is handled before Specifier and so uses up no argument. A single "%" at the end of
      // the pattern does reach Specifier, which rejects it.
      if (pos_ < fmt_.size() && fmt_[pos_] == '%') {
        out_ += '%';
        ++pos_;
        continue;
      }
      Specifier();
    }
    // A member is not moved implicitly on return; without the move the whole text would be copied.
    return std::move(out_);
  }

 private:
  [[noreturn]] void Invalid() const { throw EConvertError(SInvalidFormat, {fmt_}); }

  const TVarRec& NextArg() {
    // Also catches an explicit index beyond the array. Arguments left over at the end are ignored.
    if (next_ >= args_.size()) throw EConvertError(SArgumentMissing, {fmt_});
    return args_[next_++];
  }

  // Digits, or "*" for an integer argument; -1 when neither is there.
  int Number() {
    if (pos_ < fmt_.size() && fmt_[pos_] == '*') {
      ++pos_;
      const TVarRec& a = NextArg();
      if (a.kind() != Kind::Integer) Invalid();
      const std::int64_t v = a.asInt64();
      // The range is checked on the 64-bit value, before the cast to int could cut it.
      if (v > kMaxWidth || v < -kMaxWidth) Invalid();
      return static_cast<int>(v);
    }
    int v = -1;
    for (; pos_ < fmt_.size() && fmt_[pos_] >= '0' && fmt_[pos_] <= '9'; ++pos_) {
      // -1 marks "no digit yet", so the first digit starts from 0. Checking after each digit keeps
      // v at 65535 or less before the next multiplication, so a long run of digits cannot
      // overflow.
      v = (v < 0 ? 0 : v * 10) + (fmt_[pos_] - '0');
      if (v > kMaxWidth) Invalid();
    }
    return v;
  }

  // "%" [index ":"] ["-"] [width] ["." precision] type; `pos_` is just after the "%".
  void Specifier() {
    bool left = false;
    int width = Number();
    if (pos_ < fmt_.size() && fmt_[pos_] == ':') {
      if (width < 0) Invalid();
      // The index counts from 0 and moves the running position, so later specifiers continue from
      // it: "%1:s %s" takes arguments 1 and 2.
      next_ = static_cast<size_t>(width);
      ++pos_;
      width = -1;
    }
    if (width < 0 && pos_ < fmt_.size() && fmt_[pos_] == '-') {
      left = true;
      ++pos_;
      width = Number();
    }
    if (width < -1) {  // a negative "*" width means left-justified
      left = true;
      width = -width;
    }
    int precision = -1;
    if (pos_ < fmt_.size() && fmt_[pos_] == '.') {
      ++pos_;
      const bool star = pos_ < fmt_.size() && fmt_[pos_] == '*';
      precision = Number();
      if (precision < 0) precision = star ? -1 : 0;  // "." alone is 0; a negative "*" value is none
    }
    if (pos_ >= fmt_.size()) Invalid();
    const char type = fmt_[pos_++];
    // The value is taken after any "*" arguments, so "%*.*f" uses up width, precision and value in
    // that order.
    const AnsiString text = Convert(type, NextArg(), precision);
    // The width only pads, with spaces, and never shortens the text. Leading zeros come from the
    // precision of the integer formats.
    const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
    if (!left && text.size() < w) out_.append(w - text.size(), ' ');
    out_ += text;
    if (left && text.size() < w) out_.append(w - text.size(), ' ');
  }

  AnsiString Convert(char type, const TVarRec& a, int precision) {
    switch (type) {
      case 'd':
      case 'D':
        return Integer(a, precision, 10, true);
      case 'u':
      case 'U':
        return Integer(a, precision, 10, false);
      case 'x':
      case 'X':
        return Integer(a, precision, 16, false);
      case 'e':
      case 'E':
        // Here the precision counts significant digits, not decimals as in C: "%.4e" of 1234.5
        // gives "1.235E+003".
        return Float(a, TFloatFormat::ffExponent, precision < 0 ? 15 : precision, 3);
      case 'f':
      case 'F':
        return Float(a, TFloatFormat::ffFixed, kFloatDigits, precision < 0 ? 2 : precision);
      case 'g':
      case 'G':
        return Float(a, TFloatFormat::ffGeneral, precision < 0 ? 15 : precision, 0);
      case 'n':
      case 'N':
        return Float(a, TFloatFormat::ffNumber, kFloatDigits, precision < 0 ? 2 : precision);
      case 'm':
      case 'M':
        return Float(a, TFloatFormat::ffCurrency, kFloatDigits,
                     precision < 0 ? settings_.CurrencyDecimals : precision);
      case 's':
      case 'S': {
        AnsiString s = String(a);
        // The precision is a maximum length, counted in bytes of the text after its conversion to
        // ANSI: "%.3s" of "abcdef" gives "abc".
        if (precision >= 0 && static_cast<size_t>(precision) < s.size())
          s.resize(static_cast<size_t>(precision));
        return s;
      }
      case 'c':
      case 'C':
        if (a.kind() != Kind::Char && a.kind() != Kind::WideChar) Invalid();
        return String(a);
      case 'p':
      case 'P': {
        if (a.kind() != Kind::Pointer) Invalid();
        const auto v = reinterpret_cast<std::uintptr_t>(a.asPointer());
        // Filled with zeros to the full pointer size: 8 digits in a 32-bit build, 16 in a 64-bit
        // one.
        return Digits(v, 16, sizeof(void*) * 2);
      }
      default:
        Invalid();
    }
  }

  static AnsiString Digits(std::uint64_t v, int base, size_t minDigits) {
    // The longest result is a 64-bit value in base 10, with 20 digits, so to_chars cannot run out
    // of room. It writes no terminating NUL, and its letters are lower case.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, base);
    AnsiString s(buf, r.ptr);
    for (char& c : s)
      if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    if (s.size() < minDigits) s.insert(0, minDigits - s.size(), '0');
    return s;
  }

  // %d shows the sign; %u and %x show the bit pattern of the argument's own width, so a negative 32-bit
  // integer gives "FFFFFFFF". The precision is the minimum number of digits.
  AnsiString Integer(const TVarRec& a, int precision, int base, bool isSigned) {
    if (!a.isInteger()) Invalid();
    const size_t minDigits = precision > 0 ? static_cast<size_t>(precision) : 0;
    // Handled before the signed path, so that %d shows values above the Int64 maximum without a
    // minus sign.
    if (a.kind() == Kind::UInt64) return Digits(a.asUInt64(), base, minDigits);
    const std::int64_t v = a.asInt64();
    if (isSigned) {
      // Negating in unsigned arithmetic also works for the smallest Int64, whose magnitude does
      // not fit the signed type. The sign is added outside the minimum digits: "%.3d" of -5 gives
      // "-005".
      const std::uint64_t magnitude =
          v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
      return (v < 0 ? "-" : "") + Digits(magnitude, base, minDigits);
    }
    // The 32-bit cast drops the sign extension that asInt64 brings. An Int64 of -1 keeps all 16
    // digits.
    const std::uint64_t pattern =
        a.kind() == Kind::Integer ? static_cast<std::uint32_t>(v) : static_cast<std::uint64_t>(v);
    return Digits(pattern, base, minDigits);
  }

  AnsiString Float(const TVarRec& a, TFloatFormat format, int precision, int digits) {
    // Integers are not converted to floating point: "%f" with an integer argument raises the
    // error.
    if (a.kind() != Kind::Extended) Invalid();
    return FloatToStrF(a.asExtended(), format, precision, digits, settings_);
  }

  AnsiString String(const TVarRec& a) {
    switch (a.kind()) {
      case Kind::String:
        return AnsiString(a.asString());
      case Kind::WideString:
        return WideToAnsi(a.asWideString());
      case Kind::Char:
        return AnsiString(1, static_cast<char>(a.asInt64()));
      case Kind::WideChar: {
        const char16_t c = static_cast<char16_t>(a.asInt64());
        return WideToAnsi(std::u16string_view(&c, 1));
      }
      default:
        // Numbers and pointers end here, so "%s" does not turn them into text.
        Invalid();
    }
  }

  std::string_view fmt_;
  std::span<const TVarRec> args_;
  const TFormatSettings& settings_;
  size_t pos_ = 0;
  size_t next_ = 0;
  AnsiString out_;
};

}  // namespace

AnsiString Format(std::string_view fmt, std::span<const TVarRec> args) {
  // The formatter lives until the end of this expression, by which time Run has returned its own
  // string, so the borrowed views stay valid throughout.
  return TFormatter(fmt, args, FormatSettings()).Run();
}

AnsiString Format(std::string_view fmt, std::span<const TVarRec> args, const TFormatSettings& settings) {
  return TFormatter(fmt, args, settings).Run();
}

}  // namespace tk
