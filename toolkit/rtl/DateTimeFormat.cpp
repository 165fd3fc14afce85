// The date and time pattern formatter.
#include "toolkit/rtl/DateTimeFormat.h"

#include <string>

#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/DateUtils.h"
#include "toolkit/rtl/FormatSettings.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {

constexpr int kMaxNesting = 2;  // patterns inside patterns (ddddd, t, c), guarding self-reference

struct TDateParts {
  Int64 Year;
  int Month, Day, DayOfWeek;  // DayOfWeek: Sunday = 1
  int Hour, Minute, Second, MSec;
};

// The calendar work is DateUtils' own, so that formatting and decoding agree on every value.
TDateParts Decode(TDateTime dt) {
  Word year, month, day, hour, minute, second, msec;
  DecodeDateTime(dt, year, month, day, hour, minute, second, msec);
  return {year, month, day, DayOfWeek(dt), hour, minute, second, msec};
}

// Whether `word` (in upper case) stands at `at`, in any case.
bool StartsNoCase(std::string_view s, size_t at, std::string_view word) {
  return SameText(s.substr(at, word.size()), word);
}

class TDateFormatter {
 public:
  TDateFormatter(TDateTime dt, const TFormatSettings& settings) : p_(Decode(dt)), s_(settings) {}

  AnsiString Run(std::string_view format) {
    Append(format.empty() ? std::string_view("c") : format, 0);
    return std::move(out_);
  }

 private:
  void Number(Int64 v, int minDigits) {
    const std::string digits = std::to_string(v < 0 ? -v : v);
    if (v < 0) out_ += '-';
    if (static_cast<int>(digits.size()) < minDigits) out_.append(minDigits - digits.size(), '0');
    out_ += digits;
  }

  // Whether an AM/PM marker follows before the next hour, outside quotes: then the hours are 12-hour.
  static bool TwelveHour(std::string_view f, size_t from) {
    bool quoted = false;
    for (size_t i = from; i < f.size(); ++i) {
      if (IsDBCSLeadByte(static_cast<Byte>(f[i]))) {
        ++i;  // the trail byte may be a letter
        continue;
      }
      const char c = UpCase(f[i]);
      if (c == '"' || c == '\'') quoted = !quoted;
      if (quoted) continue;
      if (c == 'A')
        return StartsNoCase(f, i, "AM/PM") || StartsNoCase(f, i, "A/P") || StartsNoCase(f, i, "AMPM");
      if (c == 'H') return false;
    }
    return false;
  }

  void Append(std::string_view f, int depth) {
    if (depth > kMaxNesting) return;
    char last = ' ';  // the previous letter token; an "m" right after an hour means minutes
    size_t i = 0;
    while (i < f.size()) {
      const char c = f[i];
      // A double-byte character is text, though its trail byte may be a pattern letter ("N" in the
      // year mark of Japanese dates).
      if (IsDBCSLeadByte(static_cast<Byte>(c))) {
        out_.append(f.substr(i, 2));
        i += 2;
        continue;
      }
      size_t count = 1;
      while (i + count < f.size() && f[i + count] == c) ++count;
      char token = UpCase(c);
      if (token >= 'A' && token <= 'Z') {
        if (token == 'M' && last == 'H') token = 'N';
        last = token;
      }
      switch (token) {
        case '"':
        case '\'': {
          const size_t end = f.find(c, i + 1);
          const size_t stop = end == std::string_view::npos ? f.size() : end;
          out_.append(f.substr(i + 1, stop - i - 1));
          i = end == std::string_view::npos ? f.size() : end + 1;
          continue;
        }
        case 'Y':
          if (count <= 2)
            Number(p_.Year % 100, 2);
          else
            Number(p_.Year, 4);
          break;
        case 'M':
          if (count == 1)
            Number(p_.Month, 1);
          else if (count == 2)
            Number(p_.Month, 2);
          else
            out_ += count == 3 ? s_.ShortMonthNames[p_.Month] : s_.LongMonthNames[p_.Month];
          break;
        case 'D':
          if (count <= 2)
            Number(p_.Day, static_cast<int>(count));
          else if (count == 3)
            out_ += s_.ShortDayNames[p_.DayOfWeek];
          else if (count == 4)
            out_ += s_.LongDayNames[p_.DayOfWeek];
          else
            Append(count == 5 ? s_.ShortDateFormat : s_.LongDateFormat, depth + 1);
          break;
        case 'H': {
          int hour = p_.Hour;
          if (TwelveHour(f, i + count)) {
            hour %= 12;
            if (hour == 0) hour = 12;
          }
          Number(hour, count == 1 ? 1 : 2);
          break;
        }
        case 'N':
          Number(p_.Minute, count == 1 ? 1 : 2);
          break;
        case 'S':
          Number(p_.Second, count == 1 ? 1 : 2);
          break;
        case 'Z':
          Number(p_.MSec, count == 1 ? 1 : 3);
          break;
        case 'T':
          Append(count == 1 ? s_.ShortTimeFormat : s_.LongTimeFormat, depth + 1);
          break;
        case 'C':
          Append(s_.ShortDateFormat, depth + 1);
          if (p_.Hour || p_.Minute || p_.Second) {
            out_ += ' ';
            Append(s_.LongTimeFormat, depth + 1);
          }
          break;
        case 'A':
          count = AmPm(f, i);
          break;
        case '/':
          out_.append(count, s_.DateSeparator);
          break;
        case ':':
          out_.append(count, s_.TimeSeparator);
          break;
        default:
          out_.append(f.substr(i, count));
          break;
      }
      i += count;
    }
  }

  // An AM/PM marker at `i`: "am/pm" and "a/p" keep the letters as written; "ampm" uses the settings'
  // strings. Anything else is a plain "a". Returns the characters used.
  size_t AmPm(std::string_view f, size_t i) {
    const bool pm = p_.Hour >= 12;
    if (StartsNoCase(f, i, "AM/PM")) {
      out_.append(f.substr(pm ? i + 3 : i, 2));
      return 5;
    }
    if (StartsNoCase(f, i, "A/P")) {
      out_ += f[pm ? i + 2 : i];
      return 3;
    }
    if (StartsNoCase(f, i, "AMPM")) {
      out_ += pm ? s_.TimePMString : s_.TimeAMString;
      return 4;
    }
    out_ += f[i];
    return 1;
  }

  TDateParts p_;
  const TFormatSettings& s_;
  AnsiString out_;
};

}  // namespace

AnsiString FormatDateTime(std::string_view format, TDateTime dt) {
  return FormatDateTime(format, dt, FormatSettings());
}

AnsiString FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings& settings) {
  return TDateFormatter(dt, settings).Run(format);
}

AnsiString DateTimeToStr(TDateTime dt) { return DateTimeToStr(dt, FormatSettings()); }

AnsiString DateTimeToStr(TDateTime dt, const TFormatSettings& settings) {
  return FormatDateTime(settings.ShortDateFormat, dt, settings) + " " +
         FormatDateTime(settings.LongTimeFormat, dt, settings);
}

}  // namespace tk
