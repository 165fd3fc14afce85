// The English default settings and the settings read from the user's locale.
#include "toolkit/rtl/FormatSettings.h"

#include <charconv>
#include <string_view>

#include "toolkit/platform/TextServices.h"

namespace tk {

namespace {

using platform::TLocaleItem;

// Builds format settings from English values and then overlays them with what the user's locale
// reports. Texts, separators and numbers all arrive as strings through LocaleString, which hands
// the caller's default along; the helpers below reduce them to one character, an integer or a
// range-checked byte. GetLocaleFormatSettings fills a fresh record on each call, while
// FormatSettings keeps a single one for the process, so a change made through its reference shows
// in every later use.
AnsiString LocaleString(TLocaleItem item, std::string_view def, int index = 0) {
  return platform::GetLocaleString(item, index, def);
}

// The first character of a locale separator; NUL when the locale has an empty one.
char LocaleChar(TLocaleItem item, char def) {
  const AnsiString s = LocaleString(item, std::string_view(&def, 1));
  return s.empty() ? '\0' : s[0];
}

// Parses the leading digits only, so "3;0" gives 3. Text that is empty, does not start with a
// number or overflows an int gives `def`.
int LocaleInt(TLocaleItem item, int def) {
  const AnsiString s = LocaleString(item, "");
  int v = def;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() ? v : def;
}

// The range is checked before the cast, since a Byte would wrap: 300 would turn into 44. With a
// maximum of 3, a locale value of 7 yields `def`.
Byte LocaleByte(TLocaleItem item, int def, int max) {
  const int v = LocaleInt(item, def);
  return static_cast<Byte>(v >= 0 && v <= max ? v : def);
}

}  // namespace

TFormatSettings::TFormatSettings()
    : ShortMonthNames{"", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
      LongMonthNames{"",     "January", "February",  "March",   "April",    "May",     "June",
                     "July", "August",  "September", "October", "November", "December"},
      ShortDayNames{"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
      LongDayNames{"", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"} {}

TFormatSettings GetLocaleFormatSettings() {
  // Starts out with the English values, which then serve as the defaults for the currency symbol
  // and the names.
  TFormatSettings s;
  s.CurrencyString = LocaleString(TLocaleItem::CurrencySymbol, s.CurrencyString);
  s.CurrencyFormat = LocaleByte(TLocaleItem::CurrencyFormat, 0, 3);
  s.NegCurrFormat = LocaleByte(TLocaleItem::NegCurrFormat, 0, 15);
  s.CurrencyDecimals = LocaleByte(TLocaleItem::CurrencyDecimals, 2, 18);
  s.ThousandSeparator = LocaleChar(TLocaleItem::ThousandSeparator, ',');
  s.DecimalSeparator = LocaleChar(TLocaleItem::DecimalSeparator, '.');
  s.DateSeparator = LocaleChar(TLocaleItem::DateSeparator, '/');
  s.TimeSeparator = LocaleChar(TLocaleItem::TimeSeparator, ':');
  s.ListSeparator = LocaleChar(TLocaleItem::ListSeparator, ',');
  s.ShortDateFormat = LocaleString(TLocaleItem::ShortDate, "M/d/yy");
  s.LongDateFormat = LocaleString(TLocaleItem::LongDate, "mmmm d, yyyy");
  s.TimeAMString = LocaleString(TLocaleItem::AMString, "am");
  s.TimePMString = LocaleString(TLocaleItem::PMString, "pm");
  // The locale describes its clock by flags; the time formats are built from them.
  const AnsiString hour = LocaleInt(TLocaleItem::HourLeadingZero, 0) ? "hh" : "h";
  AnsiString prefix, postfix;
  // With both flags 0 and no leading zero the short format becomes "h:mm AMPM"; a 24-hour clock
  // with a leading zero gives "hh:mm" and no marker.
  if (LocaleInt(TLocaleItem::TimeFormat24, 0) == 0) {
    if (LocaleInt(TLocaleItem::TimeMarkerFirst, 0) == 0)
      postfix = " AMPM";
    else
      prefix = "AMPM ";
  }
  s.ShortTimeFormat = prefix + hour + ":mm" + postfix;
  s.LongTimeFormat = prefix + hour + ":mm:ss" + postfix;
  for (int m = 1; m <= 12; ++m) {
    s.ShortMonthNames[m] = LocaleString(TLocaleItem::ShortMonthName, s.ShortMonthNames[m], m);
    s.LongMonthNames[m] = LocaleString(TLocaleItem::LongMonthName, s.LongMonthNames[m], m);
  }
  for (int d = 1; d <= 7; ++d) {
    s.ShortDayNames[d] = LocaleString(TLocaleItem::ShortDayName, s.ShortDayNames[d], d);
    s.LongDayNames[d] = LocaleString(TLocaleItem::LongDayName, s.LongDayNames[d], d);
  }
  return s;
}

TFormatSettings& FormatSettings() {
  // Initialized once, even when several threads arrive together; a later change of the locale is
  // not picked up.
  static TFormatSettings settings = GetLocaleFormatSettings();
  return settings;
}

}  // namespace tk
