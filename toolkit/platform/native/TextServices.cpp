// Host implementation of the text services: the ANSI code page is 1252 and the locale is en-US, compared
// and case-mapped the way Windows does for that locale, so the same tests pass in both builds.
#include "toolkit/platform/TextServices.h"

#include <string>

#include "toolkit/platform/native/CaseMapping.h"
#include "toolkit/platform/native/Collation.h"
#include "toolkit/platform/native/Cp1252.h"

namespace tk::platform {

namespace {

constexpr Cardinal kCp1252 = 1252;
constexpr char kDefaultChar = '?';

bool Is1252(Cardinal codePage) { return codePage == cpAnsi || codePage == kCp1252; }

unsigned char MapByteCase(unsigned char b, char16_t (*map)(char16_t)) {
  const int mapped = native::WideToCp1252(map(native::Cp1252ToWide(b)));
  return mapped < 0 ? b : static_cast<unsigned char>(mapped);  // no 1252 form: the byte stays
}

AnsiString MapAnsiCase(std::string_view text, char16_t (*map)(char16_t)) {
  AnsiString out(text);
  for (char& c : out) c = static_cast<char>(MapByteCase(static_cast<unsigned char>(c), map));
  return out;
}

WideString MapWideCase(std::u16string_view text, char16_t (*map)(char16_t)) {
  WideString out(text);
  for (char16_t& c : out) c = map(c);
  return out;
}

void SetLeadRange(TCodePageInfo& info, int first, int last) {
  for (int b = first; b <= last; ++b) info.LeadBytes[b] = true;
}

}  // namespace

Cardinal GetAnsiCodePage() { return kCp1252; }

bool IsValidCodePage(Cardinal codePage) { return Is1252(codePage); }

WideString MultiByteToWide(std::string_view text, Cardinal codePage, bool /*glyphChars*/) {
  WideString out;
  if (!Is1252(codePage)) return out;
  out.reserve(text.size());
  for (unsigned char b : text) out += native::Cp1252ToWide(b);
  return out;
}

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
  if (usedDefault) *usedDefault = used;
  return out;
}

bool GetCodePageInfo(Cardinal codePage, TCodePageInfo& info) {
  info = TCodePageInfo();
  switch (codePage) {
    case cpAnsi:
    case kCp1252:
      return true;
    case 932:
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

AnsiString GetLocaleString(TLocaleItem item, int index, std::string_view def) {
  static constexpr const char* kShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static constexpr const char* kLongMonths[12] = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
  static constexpr const char* kShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kLongDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
  auto pick = [&](const char* const* names, int count) {
    return index >= 1 && index <= count ? AnsiString(names[index - 1]) : AnsiString(def);
  };
  switch (item) {
    case TLocaleItem::CurrencySymbol:
      return "$";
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
