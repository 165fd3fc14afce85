// Host implementation of the text services: the ANSI code page is 1252 and the locale is en-US, compared
// and case-mapped the way Windows does for that locale, so the same tests pass in both builds.
#include "toolkit/platform/TextServices.h"

#include <string>

#include "toolkit/platform/native/CaseMapping.h"
#include "toolkit/platform/native/Collation.h"
#include "toolkit/platform/native/Cp1252.h"

namespace tk::platform {

namespace {

// Converts, case-maps, compares and classifies text and answers locale questions for one fixed
// code page and locale. Conversions work byte by byte through code page 1252 and give an empty
// string for a page they do not know. Case mapping of 8-bit text goes through wide characters, so
// both string kinds share one mapping, and comparison goes through sort keys built for both sides.
// The functions here keep no state between calls, so they need no setup or order.
constexpr Cardinal kCp1252 = 1252;
constexpr char kDefaultChar = '?';

bool Is1252(Cardinal codePage) { return codePage == cpAnsi || codePage == kCp1252; }

// The map knows UTF-16 units only, so the byte is widened first and narrowed after. One byte
// always gives one byte, which lets MapAnsiCase overwrite its copy in place.
unsigned char MapByteCase(unsigned char b, char16_t (*map)(char16_t)) {
  const int mapped = native::WideToCp1252(map(native::Cp1252ToWide(b)));
  return mapped < 0 ? b : static_cast<unsigned char>(mapped);  // no 1252 form: the byte stays
}

AnsiString MapAnsiCase(std::string_view text, char16_t (*map)(char16_t)) {
  AnsiString out(text);
  for (char& c : out) c = static_cast<char>(MapByteCase(static_cast<unsigned char>(c), map));
  return out;
}

// Each unit is mapped alone, so the length never changes and the two halves of a surrogate pair
// are mapped separately.
WideString MapWideCase(std::u16string_view text, char16_t (*map)(char16_t)) {
  WideString out(text);
  for (char16_t& c : out) c = map(c);
  return out;
}

// Both ends are inclusive. Entries are only ever set, so info must have been reset before the
// first range.
void SetLeadRange(TCodePageInfo& info, int first, int last) {
  for (int b = first; b <= last; ++b) info.LeadBytes[b] = true;
}

}  // namespace

Cardinal GetAnsiCodePage() { return kCp1252; }

// Accepts only what the conversions can handle. The double-byte pages that GetCodePageInfo
// describes, such as 932, are therefore not valid here.
bool IsValidCodePage(Cardinal codePage) { return Is1252(codePage); }

WideString MultiByteToWide(std::string_view text, Cardinal codePage, bool /*glyphChars*/) {
  WideString out;
  if (!Is1252(codePage)) return out;
  out.reserve(text.size());
  // The unsigned loop variable makes bytes from 0x80 up arrive as 128 to 255, even where char is
  // signed.
  for (unsigned char b : text) out += native::Cp1252ToWide(b);
  return out;
}

// Gives one byte per UTF-16 unit, so a surrogate pair without a 1252 form becomes two question
// marks. A question mark already in the text does not count as a use of the default.
AnsiString WideToMultiByte(std::u16string_view text, Cardinal codePage, bool* usedDefault, Cardinal) {
  AnsiString out;
  bool used = false;
  if (Is1252(codePage)) {
    out.reserve(text.size());
    for (char16_t c : text) {
      const int b = native::WideToCp1252(c);
      used |= b < 0;
      out += b < 0 ? kDefaultChar : static_cast<char>(b);
    }
  }
  // The flag is optional. It is also written for an unknown page, where it is false although
  // nothing was converted.
  if (usedDefault) *usedDefault = used;
  return out;
}

bool GetCodePageInfo(Cardinal codePage, TCodePageInfo& info) {
  // Reset before the switch, so a caller sees default values even when the result is false.
  info = TCodePageInfo();
  switch (codePage) {
    case cpAnsi:
    case kCp1252:
      // Returns before MaxCharSize is raised, so the single-byte page keeps the default size and
      // has no lead bytes marked.
      return true;
    case 932:
      // Two ranges, because in page 932 the bytes 0xA0 to 0xDF between them do not start a pair.
      SetLeadRange(info, 0x81, 0x9F);
      SetLeadRange(info, 0xE0, 0xFC);
      break;
    case 936:
    case 949:
    case 950:
      SetLeadRange(info, 0x81, 0xFE);
      break;
    default:
      return false;
  }
  info.MaxCharSize = 2;
  return true;
}

// Both locales are en-US here. std::string compares its bytes as unsigned char.
int CompareAnsi(TLocaleKind /*locale*/, bool ignoreCase, std::string_view a, std::string_view b) {
  // Both keys must be built with the same ignoreCase, or they could not be compared. Only the sign
  // of the result has a meaning.
  return native::SortKey1252(a, ignoreCase).compare(native::SortKey1252(b, ignoreCase));
}

int CompareWide(TLocaleKind /*locale*/, bool ignoreCase, std::u16string_view a, std::u16string_view b) {
  return native::SortKeyWide(a, ignoreCase).compare(native::SortKeyWide(b, ignoreCase));
}

AnsiString UpperCaseAnsi(std::string_view text) { return MapAnsiCase(text, native::UpperChar); }
AnsiString LowerCaseAnsi(std::string_view text) { return MapAnsiCase(text, native::LowerChar); }
WideString UpperCaseWide(std::u16string_view text) { return MapWideCase(text, native::UpperChar); }
WideString LowerCaseWide(std::u16string_view text) { return MapWideCase(text, native::LowerChar); }

TSysLocaleInfo GetSysLocale() { return TSysLocaleInfo(); }

TCharDirection GetCharDirection(Cardinal, WideChar c) {
  struct Range {
    WideChar First, Last;
  };
  // Marks and numbers inside the right-to-left blocks have no strong direction.
  static constexpr Range kWeak[] = {{0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
                                    {0x05C7, 0x05C7}, {0x0600, 0x0605}, {0x060C, 0x060C}, {0x0610, 0x061A},
                                    {0x064B, 0x0669}, {0x066B, 0x066C}, {0x0670, 0x0670}, {0x06D6, 0x06ED},
                                    {0x06F0, 0x06F9}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}};
  static constexpr Range kRightToLeft[] = {{0x0590, 0x08FF}, {0xFB1D, 0xFDFF}, {0xFE70, 0xFEFE}};
  // Besides ASCII and Latin-1: punctuation, symbols, spaces and marks of the other blocks.
  static constexpr Range kNeutral[] = {{0x0300, 0x036F}, {0x2000, 0x2BFF}, {0x3000, 0x303F},
                                       {0xD800, 0xDFFF}, {0xFE00, 0xFE6F}, {0xFF00, 0xFF20},
                                       {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFF0, 0xFFFF}};
  // Generic because the three tables differ in length. Both ends of a range belong to it.
  auto in = [c](const auto& ranges) {
    for (const Range& r : ranges)
      if (c >= r.First && c <= r.Last) return true;
    return false;
  };
  // Everything below 0xC0 is settled here: ASCII letters and three Latin-1 letter-like signs run
  // left to right, while digits, punctuation and controls have no direction. The tables need not
  // cover this part.
  if (c < 0x00C0) {
    const bool letter =
        (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == 0xAA || c == 0xB5 || c == 0xBA;
    return letter ? TCharDirection::LeftToRight : TCharDirection::Other;
  }
  // Must come before the right-to-left test, whose blocks enclose most of these ranges. U+0661
  // lies in 0x064B to 0x0669 and gives Other; U+05D0 is in no weak range and gives RightToLeft.
  if (in(kWeak)) return TCharDirection::Other;
  if (in(kRightToLeft)) return TCharDirection::RightToLeft;
  // The multiplication and division signs sit among the Latin-1 letters, so they are tested
  // singly. Surrogate halves are in the neutral table, so no character beyond U+FFFF gets a
  // direction.
  if (c == 0xD7 || c == 0xF7 || in(kNeutral)) return TCharDirection::Other;
  return TCharDirection::LeftToRight;
}

AnsiString GetLocaleString(TLocaleItem item, int index, std::string_view def) {
  static constexpr const char* kShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static constexpr const char* kLongMonths[12] = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
  static constexpr const char* kShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kLongDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
  // The index counts from 1: month 1 gives names[0], "Jan", while 0 and 13 give the caller's
  // default. Day 1 is Sunday.
  auto pick = [&](const char* const* names, int count) {
    return index >= 1 && index <= count ? AnsiString(names[index - 1]) : AnsiString(def);
  };
  switch (item) {
    case TLocaleItem::CurrencySymbol:
      return "$";
    // Numeric settings and flags are returned as decimal text, like all other items; the index
    // plays no part in them.
    case TLocaleItem::CurrencyFormat:
      return "0";
    case TLocaleItem::NegCurrFormat:
      return "0";
    case TLocaleItem::CurrencyDecimals:
      return "2";
    case TLocaleItem::ThousandSeparator:
      return ",";
    case TLocaleItem::DecimalSeparator:
      return ".";
    case TLocaleItem::DateSeparator:
      return "/";
    case TLocaleItem::TimeSeparator:
      return ":";
    case TLocaleItem::ShortDate:
      return "M/d/yyyy";
    case TLocaleItem::LongDate:
      return "dddd, MMMM d, yyyy";
    case TLocaleItem::TimeFormat24:
      return "0";
    case TLocaleItem::HourLeadingZero:
      return "0";
    case TLocaleItem::TimeMarkerFirst:
      return "0";
    case TLocaleItem::AMString:
      return "AM";
    case TLocaleItem::PMString:
      return "PM";
    case TLocaleItem::ShortMonthName:
      return pick(kShortMonths, 12);
    case TLocaleItem::LongMonthName:
      return pick(kLongMonths, 12);
    case TLocaleItem::ShortDayName:
      return pick(kShortDays, 7);
    case TLocaleItem::LongDayName:
      return pick(kLongDays, 7);
    case TLocaleItem::ListSeparator:
      return ",";
  }
  return AnsiString(def);
}

}  // namespace tk::platform
