// Date texts from the network: HTTP and mail dates in their three forms with zones, and cookie dates.
#include "net/http/InternetDate.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "net/core/EnglishFormat.h"
#include "net/core/TextRoutines.h"
#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/DateUtils.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {

// Month names as servers in several languages write them; the column is the month. Accented letters are
// Windows-1252 bytes.
constexpr std::array<std::array<std::string_view, 12>, 8> kMonthNames = {{
    {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
    {"", "", "", "", "", "JUNE", "JULY", "", "SEPT", "", "", ""},
    {"", "", "MRZ", "", "MAI", "", "", "", "", "OKT", "", "DEZ"},
    {"ENO", "FBRO", "MZO", "AB", "", "", "", "AGTO", "SBRE", "OBRE", "NBRE", "DBRE"},
    {"", "", "MRT", "", "MEI", "", "", "", "", "OKT", "", ""},
    {"JANV", "F\xC9V", "MARS", "AVR", "MAI", "JUIN", "JUIL", "AO\xDB", "SEPT", "", "", "D\xC9\x43"},
    {"", "F\xC9VR", "", "", "", "", "JUI", "AO\xDBT", "", "", "", ""},
    {"", "", "", "", "MAJ", "", "", "", "AVG", "", "", ""},
}};

// Each Offset is a sign and four digits, the five characters ZoneOffsetToDays requires of a zone
// word.
struct TZoneOffset {
  std::string_view Name;
  std::string_view Offset;
};

// In lookup order: where a name has several offsets the first one wins.
constexpr TZoneOffset kZoneOffsets[] = {
    {"A", "+0100"},    {"ACDT", "+1030"}, {"ACST", "+0930"}, {"ADT", "-0300"},  {"AEDT", "+1100"},
    {"AEST", "+1000"}, {"AKDT", "-0800"}, {"AKST", "-0900"}, {"AST", "-0400"},  {"AWDT", "+0900"},
    {"AWST", "+0800"}, {"B", "+0200"},    {"BST", "+0100"},  {"C", "+0300"},    {"CDT", "+1030"},
    {"CDT", "-0500"},  {"CEDT", "+0200"}, {"CEST", "+0200"}, {"CET", "+0100"},  {"CST", "+1030"},
    {"CST", "+0930"},  {"CST", "-0600"},  {"CXT", "+0700"},  {"D", "+0400"},    {"E", "+0500"},
    {"EDT", "+1100"},  {"EDT", "-0400"},  {"EEDT", "+0300"}, {"EEST", "+0300"}, {"EET", "+0200"},
    {"EST", "+1100"},  {"EST", "+1000"},  {"EST", "-0500"},  {"F", "+0600"},    {"G", "+0700"},
    {"GMT", "+0000"},  {"H", "+0800"},    {"HAA", "-0300"},  {"HAC", "-0500"},  {"HADT", "-0900"},
    {"HAE", "-0400"},  {"HAP", "-0700"},  {"HAR", "-0600"},  {"HAST", "-1000"}, {"HAT", "-0230"},
    {"HAY", "-0800"},  {"HNA", "-0400"},  {"HNC", "-0600"},  {"HNE", "-0500"},  {"HNP", "-0800"},
    {"HNR", "-0700"},  {"HNT", "-0330"},  {"HNY", "-0900"},  {"I", "+0900"},    {"IST", "+0100"},
    {"K", "+1000"},    {"L", "+1100"},    {"M", "+1200"},    {"MDT", "-0600"},  {"MEHSZ", "+0300"},
    {"MESZ", "+0200"}, {"MEZ", "+0100"},  {"MSD", "+0400"},  {"MSK", "+0300"},  {"MST", "-0700"},
    {"N", "-0100"},    {"NDT", "-0230"},  {"NFT", "+1130"},  {"NST", "-0330"},  {"O", "-0200"},
    {"P", "-0300"},    {"PDT", "-0700"},  {"PST", "-0800"},  {"Q", "-0400"},    {"R", "-0500"},
    {"S", "-0600"},    {"T", "-0700"},    {"U", "-0800"},    {"UT", "+0000"},   {"UTC", "+0000"},
    {"V", "-0900"},    {"W", "-1000"},    {"WDT", "+0900"},  {"WEDT", "+0100"}, {"WEST", "+0100"},
    {"WET", "+0000"},  {"WST", "+0900"},  {"WST", "+0800"},  {"X", "-1100"},    {"Y", "-1200"},
    {"Z", "+0000"},
};

// The text before the first `sep` (all of it without one); the text keeps what follows.
AnsiString Fetch(AnsiString& text, char sep) {
  // Without a separator the find gives npos, so the head takes the whole text and the erase below
  // empties it.
  const size_t at = text.find(sep);
  AnsiString head = text.substr(0, at);
  // In place: the rest keeps the text's memory.
  text.erase(0, at == AnsiString::npos ? AnsiString::npos : at + 1);
  return head;
}

}  // namespace

// Returns 1 for Sunday to 7 for Saturday, 0 for no match. The names have three letters, so callers
// pass just the first three characters of a longer day name.
int DayNameIndex(std::string_view text) {
  static constexpr std::string_view kDays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
  for (int i = 0; i < 7; ++i)
    if (SameTextNoCase(kDays[i], text)) return i + 1;
  return 0;
}

// Returns 1 to 12, or 0 for an unknown name. The table's empty cells mean "no name here" and must
// not match, so they are skipped and an empty text is refused first.
int MonthNameIndex(std::string_view text) {
  if (text.empty()) return 0;
  for (const auto& row : kMonthNames)
    for (int month = 0; month < 12; ++month)
      if (!row[month].empty() && SameTextNoCase(row[month], text)) return month + 1;
  return 0;
}

// An unknown name becomes "-0000", which ZoneOffsetToDays reads as no offset, so such a date
// counts as UTC.
AnsiString ZoneNameToOffset(std::string_view name) {
  for (const TZoneOffset& zone : kZoneOffsets)
    if (SameTextNoCase(zone.Name, name)) return AnsiString(zone.Offset);
  return "-0000";
}

// Gives the offset as a fraction of a day, ready to subtract from a TDateTime: "-0500" is 300
// minutes, 300 / 1440 = 0.2083, negated. Just the first word counts, and one that cannot be read
// gives 0.
TDateTime ZoneOffsetToDays(std::string_view zone) {
  AnsiString rest = Trim(zone);
  AnsiString word = Fetch(rest, ' ');
  if (word.empty()) return 0;
  if (word[0] != '+' && word[0] != '-') word = ZoneNameToOffset(word);
  if (word.size() != 5 || (word[0] != '+' && word[0] != '-')) return 0;
  int hours = 0, minutes = 0;
  // The digit test comes first so that a word like "+-530", with a second sign inside, is refused
  // whatever the number conversion would accept.
  if (!AllDecimalChars(word.substr(1)) || !TryStrToInt(word.substr(1, 2), hours) ||
      !TryStrToInt(word.substr(3, 2), minutes))
    return 0;
  const TDateTime days = (hours * 60 + minutes) / 1440.0;
  return word[0] == '-' ? -days : days;
}

namespace {

// A date is read by taking its words off the front of the text: the blanks before the next word go where
// they stand, without a trimmed copy of the rest.
void DropLeadingBlanks(AnsiString& s) {
  // In a text of blanks alone the search ends at the end, and the whole text goes.
  s.erase(0, static_cast<size_t>(
                 std::find_if(s.begin(), s.end(), [](char c) { return static_cast<Byte>(c) > 0x20; }) -
                 s.begin()));
}

// ParseInternetDate of a trimmed text that it takes the date's words off, leaving what followed the time.
bool TakeInternetDate(AnsiString& s, TDateTime& value) {
  // Stays 0 until the date and time have both passed their checks. On failure the text may already
  // be partly consumed, so callers hand in their own copy.
  value = 0;
  if (s.empty()) return false;
  if (DayNameIndex(std::string_view(s).substr(0, 3)) > 0) {
    // "Sun,06 Nov 1994" has no blank after the comma; without the inserted one, the Fetch below
    // would drop the day number along with the day name.
    if (s.size() > 4 && s[3] == ',' && s[4] != ' ') s.insert(4, " ");
    Fetch(s, ' ');
    DropLeadingBlanks(s);
  }
  // The dash separates the date's words when it comes before the first blank, as in "06-Nov-94
  // 08:49:37". In "06 Nov 1994 08:49:37 -0500" the blank comes first, so the zone's sign is not
  // mistaken for a separator.
  const size_t dash = s.find('-'), space = s.find(' ');
  const char sep =
      dash != AnsiString::npos && dash >= 1 && (space == AnsiString::npos || dash < space) ? '-' : ' ';

  // A day that is no number falls back to 1, while a month left at 0 makes the date fail below.
  int day = 1, month = 0;
  const auto readMonth = [&] {
    month = MonthNameIndex(Fetch(s, sep));
    DropLeadingBlanks(s);
  };
  const auto readDay = [&] {
    day = StrToIntDef(Fetch(s, sep), 1);
    DropLeadingBlanks(s);
  };
  // Looks at the first word without taking it: "Nov 6" is read month first, "06 Nov" day first.
  if (MonthNameIndex(s.substr(0, s.find(sep))) > 0) {
    readMonth();
    readDay();
  } else {
    readDay();
    readMonth();
  }

  AnsiString yearText = Fetch(s, ' ');
  int year = 0;
  if (!TryStrToInt(yearText, year)) {
    // The asctime form: the time comes before the year.
    const AnsiString timeText = yearText;
    DropLeadingBlanks(s);
    yearText = Fetch(s, ' ');
    // Puts the time back in front of what is left, so the time code below finds it where the other
    // forms have it. "08:49:37 1994" gives the year 1994 and leaves "08:49:37".
    s = TrimRight(timeText + " " + s);
    if (!TryStrToInt(yearText, year)) return false;
  }
  // Short years are completed by their number of digits: "49" becomes 2049, "50" becomes 1950, and
  // "102", counted from 1900, becomes 2002.
  const size_t digits = Trim(yearText).size();
  if (digits <= 2 && year >= 0 && year < 100)
    year += year < 50 ? 2000 : 1900;
  else if (digits == 3)
    year += 1900;
  TDateTime date = 0;
  // The ranges are checked before the casts, since a 16-bit Word would wrap: year 67530 would turn
  // into 1994.
  if (year < 1 || year > 9999 || month < 1 || day < 1 || day > 31 ||
      !TryEncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day), date))
    return false;

  bool am = false, pm = false;
  if (size_t at = s.find("AM"); at != AnsiString::npos) {
    am = true;
    s.erase(at);
  } else if (at = s.find("PM"); at != AnsiString::npos) {
    pm = true;
    s.erase(at);
  }
  // A dot anywhere in the rest selects the form "08.49.37".
  const char timeSep = s.find('.') != AnsiString::npos ? '.' : ':';
  // Without a time the date stands at midnight, and the rest of the text stays for the zone.
  if (s.find(timeSep) != AnsiString::npos) {
    AnsiString word = Fetch(s, ' ');
    // Missing or unreadable parts count as 0, so "08:49" is 08:49:00.
    int hour = StrToIntDef(Fetch(word, timeSep), 0);
    const int minute = StrToIntDef(Fetch(word, timeSep), 0);
    const int second = StrToIntDef(Fetch(word, timeSep), 0);
    // On the 12-hour clock 12 AM is hour 0 and 12 PM stays 12; 1 PM becomes 13.
    if (am && hour == 12) hour = 0;
    if (pm && hour < 12) hour += 12;
    TDateTime time = 0;
    if (hour < 0 || minute < 0 || second < 0 || hour > 23 || minute > 59 || second > 59 ||
        !TryEncodeTime(static_cast<Word>(hour), static_cast<Word>(minute), static_cast<Word>(second), 0,
                       time))
      return false;
    date += time;
  }
  value = date;
  return true;
}

// The form servers send nearly every date in, "Sun, 06 Nov 1994 08:49:37 GMT" (the one HTTP prefers), read
// by position and without a copy: each response's Date is one. False for any other text, which
// TakeInternetDate reads instead; what this reads, that reads alike.
bool ReadFixedHttpDate(std::string_view s, TDateTime& value) {
  constexpr std::string_view kShape = "Sun, 06 Nov 1994 08:49:37 GMT";
  // The length test must come first: it puts all the fixed positions below, up to the last at 28,
  // inside the text.
  if (s.size() != kShape.size() || s.substr(3, 2) != ", " || s[7] != ' ' || s[11] != ' ' || s[16] != ' ' ||
      s[19] != ':' || s[22] != ':' || s.substr(25) != " GMT" || DayNameIndex(s.substr(0, 3)) == 0)
    return false;
  // Accepts digits alone, so a sign or a blank-padded day such as " 6" sends the text to the
  // general reader. Four digits at most cannot overflow an int.
  const auto number = [&](size_t at, size_t count, int& n) {
    n = 0;
    for (const char c : s.substr(at, count)) {
      if (!IsDecimalChar(c)) return false;
      n = n * 10 + (c - '0');
    }
    return true;
  };
  int day = 0, year = 0, hour = 0, minute = 0, second = 0;
  if (!number(5, 2, day) || !number(12, 4, year) || !number(17, 2, hour) || !number(20, 2, minute) ||
      !number(23, 2, second))
    return false;
  const std::string_view monthName = s.substr(8, 3);
  // Just the English row is searched, where each name fills the three-character field; other
  // spellings are left to TakeInternetDate.
  const auto& english = kMonthNames[0];
  const auto month = std::find_if(english.begin(), english.end(),
                                  [&](std::string_view name) { return SameTextNoCase(name, monthName); });
  TDateTime date = 0, time = 0;
  // The test for end() has to precede the subtraction that turns the position into a month: "Nov"
  // is at 10, so month 11.
  if (month == english.end() || year < 1 || day < 1 || hour > 23 || minute > 59 || second > 59 ||
      !TryEncodeDate(static_cast<Word>(year), static_cast<Word>(month - english.begin() + 1),
                     static_cast<Word>(day), date) ||
      !TryEncodeTime(static_cast<Word>(hour), static_cast<Word>(minute), static_cast<Word>(second), 0, time))
    return false;
  value = date + time;
  return true;
}

}  // namespace

// The value is the time as written, with no zone applied. On success the text keeps what followed
// the time, "GMT" for instance, for the caller to interpret; on failure it is unchanged and the
// value is 0.
bool ParseInternetDate(AnsiString& text, TDateTime& value) {
  AnsiString s = Trim(text);
  if (!TakeInternetDate(s, value)) return false;
  text = TrimLeft(s);
  return true;
}

TDateTime InternetDateToLocal(std::string_view text) {
  TDateTime value = 0;
  // The fixed form ends in GMT, so there is no zone offset to subtract.
  if (ReadFixedHttpDate(TrimmedView(text), value)) return value + LocalOffsetFromUtc();
  AnsiString s = Trim(text);
  if (!TakeInternetDate(s, value)) return 0;
  // Subtracting the zone gives UTC: 08:49:37 with "-0500" becomes 13:49:37, to which the local
  // offset is added.
  return value - ZoneOffsetToDays(s) + LocalOffsetFromUtc();
}

// Takes the leading digits off the text, up to the maximum. With fewer than the minimum it returns
// empty and leaves the text alone. Digits past the maximum stay: "1994" with a maximum of 2 gives
// "19" and leaves "94", which is why callers look at the next character.
AnsiString TakeDigits(AnsiString& text, int minimum, int maximum) {
  int count = 0;
  while (count < maximum && static_cast<size_t>(count) < text.size() &&
         IsDecimalChar(text[static_cast<size_t>(count)]))
    ++count;
  if (count < 1 || count < minimum) return {};
  AnsiString digits = text.substr(0, static_cast<size_t>(count));
  text.erase(0, static_cast<size_t>(count));
  return digits;
}

namespace {

// Digits, letters and the colon are outside these ranges, so "08:49:37" stays one token, while the
// dash is inside, so "06-Nov-94" falls into three.
bool IsCookieDateDelimiter(char c) {
  const auto b = static_cast<Byte>(c);
  return b == 0x09 || (b >= 0x20 && b <= 0x2F) || (b >= 0x3B && b <= 0x40) || (b >= 0x5B && b <= 0x60) ||
         (b >= 0x7B && b <= 0x7E);
}

// NotThis lets the token be tried as the next field; Invalid means it had the field's form but an
// impossible value, which rejects the whole date.
enum class TTokenResult { NotThis, Taken, Invalid };

// The token is a copy, so the digits taken here are still there for the readers tried after it.
// The outputs are set once all three parts are found.
TTokenResult ReadCookieTime(AnsiString token, int& hour, int& minute, int& second) {
  const AnsiString h = TakeDigits(token, 1, 2);
  if (h.empty() || token.empty() || token[0] != ':') return TTokenResult::NotThis;
  token.erase(0, 1);
  const AnsiString m = TakeDigits(token, 1, 2);
  if (m.empty() || token.empty() || token[0] != ':') return TTokenResult::NotThis;
  token.erase(0, 1);
  const AnsiString s = TakeDigits(token, 1, 2);
  if (s.empty()) return TTokenResult::NotThis;
  hour = StrToInt(h);
  minute = StrToInt(m);
  second = StrToInt(s);
  // A third digit in the seconds, as in "08:49:371", is an error, but other trailing characters
  // are allowed.
  if ((!token.empty() && IsDecimalChar(token[0])) || hour > 23 || minute > 59 || second > 59)
    return TTokenResult::Invalid;
  return TTokenResult::Taken;
}

TTokenResult ReadCookieDay(AnsiString token, int& day) {
  const AnsiString d = TakeDigits(token, 1, 2);
  // Three or more digits are no day of the month; the token may still be the year.
  if (d.empty() || (!token.empty() && IsDecimalChar(token[0]))) return TTokenResult::NotThis;
  // At this point the token has one or two leading digits and is taken for a day, so "32" or "00"
  // rejects the date.
  day = StrToInt(d);
  return day >= 1 && day <= 31 ? TTokenResult::Taken : TTokenResult::Invalid;
}

// Compares the first three letters, so "November" is read as "nov", month 11; the length test
// keeps shorter tokens out.
bool ReadCookieMonth(std::string_view token, int& month) {
  static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  if (token.size() < 3) return false;
  for (int i = 0; i < 12; ++i)
    if (SameTextNoCase(token.substr(0, 3), kMonths[i])) {
      month = i + 1;
      return true;
    }
  return false;
}

TTokenResult ReadCookieYear(AnsiString token, int& year) {
  const AnsiString y = TakeDigits(token, 2, 4);
  if (y.empty() || (!token.empty() && IsDecimalChar(token[0]))) return TTokenResult::NotThis;
  year = StrToInt(y);
  // The two-digit split is at 70 here, not at 50 as in TakeInternetDate: "60" is 2060 in a cookie
  // date and 1960 there. A three-digit year such as "123" is left as it is and fails the 1601
  // limit.
  if (year >= 70 && year <= 99)
    year += 1900;
  else if (year >= 0 && year <= 69)
    year += 2000;
  return year < 1601 ? TTokenResult::Invalid : TTokenResult::Taken;
}

// The fields may come in varying order: each token is offered to those still open, as time, day,
// month, then year. In "Sun, 06-Nov-94 08:49:37 GMT" the "06" fills the day, so "94" goes on to
// the year; "Sun" and "GMT" fit nothing and are passed over.
TDateTime ParseCookieDate(std::string_view text) {
  bool haveTime = false, haveDay = false, haveMonth = false, haveYear = false;
  int hour = 0, minute = 0, second = 0, day = 0, month = 0, year = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsCookieDateDelimiter(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !IsCookieDateDelimiter(text[i])) ++i;
    // No token is left when the text ends in delimiters.
    if (start == i) continue;
    const AnsiString token(text.substr(start, i - start));
    if (!haveTime) {
      const TTokenResult r = ReadCookieTime(token, hour, minute, second);
      if (r == TTokenResult::Invalid) return 0;
      if (r == TTokenResult::Taken) {
        haveTime = true;
        continue;
      }
    }
    // Day is tried before year, so of two short numbers the first is the day.
    if (!haveDay) {
      const TTokenResult r = ReadCookieDay(token, day);
      if (r == TTokenResult::Invalid) return 0;
      if (r == TTokenResult::Taken) {
        haveDay = true;
        continue;
      }
    }
    if (!haveMonth && ReadCookieMonth(token, month)) {
      haveMonth = true;
      continue;
    }
    if (!haveYear) {
      const TTokenResult r = ReadCookieYear(token, year);
      if (r == TTokenResult::Invalid) return 0;
      if (r == TTokenResult::Taken) haveYear = true;
    }
  }
  TDateTime value = 0;
  // All four fields are required; a combination that is no calendar date, such as 31 April, is
  // left for the encoding to refuse.
  if (!haveTime || !haveDay || !haveMonth || !haveYear ||
      !TryEncodeDateTime(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day),
                         static_cast<Word>(hour), static_cast<Word>(minute), static_cast<Word>(second), 0,
                         value))
    return 0;
  // The fields are taken as UTC, since no zone in the text is evaluated.
  return value + LocalOffsetFromUtc();
}

}  // namespace

// Callers have to treat 0 as "no usable date", the same result for a refused text and for a caught
// exception.
TDateTime CookieDateToLocal(std::string_view text) {
  try {
    return ParseCookieDate(text);
  } catch (const Exception&) {
    // A time zone the platform cannot describe makes the date unusable, never the request.
    return 0;
  }
}

}  // namespace tk
