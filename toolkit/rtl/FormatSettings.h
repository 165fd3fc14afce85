// TFormatSettings: the separators, formats and names that number, currency and date formatting use; the
// global default comes from the user's locale.
#pragma once

#include <array>

#include "toolkit/base/Types.h"

namespace tk {

struct TFormatSettings {
  Byte CurrencyFormat = 0;  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  Byte NegCurrFormat = 0;   // 0..15, the LOCALE_INEGCURR patterns: 0 "($1)", 1 "-$1", ...
  AnsiString CurrencyString = "$";
  Byte CurrencyDecimals = 2;
  char ThousandSeparator = ',';  // NUL: none
  char DecimalSeparator = '.';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  char ListSeparator = ',';
  AnsiString ShortDateFormat = "M/d/yyyy";
  AnsiString LongDateFormat = "dddd, MMMM d, yyyy";
  AnsiString ShortTimeFormat = "h:mm AMPM";
  AnsiString LongTimeFormat = "h:mm:ss AMPM";
  AnsiString TimeAMString = "AM";
  AnsiString TimePMString = "PM";
  // Index 1..12 (months) and 1..7 (days, Sunday first); element 0 is unused.
  std::array<AnsiString, 13> ShortMonthNames;
  std::array<AnsiString, 13> LongMonthNames;
  std::array<AnsiString, 8> ShortDayNames;
  std::array<AnsiString, 8> LongDayNames;

  // English (United States) values throughout, whatever the user's locale; a fixed base for text that
  // machines read back.
  TFormatSettings();
};

// The settings of the user's locale, read afresh.
TFormatSettings GetLocaleFormatSettings();

// The process-wide default, read from the user's locale on first use. Format, FloatToStr and the date
// routines without a settings argument use it. Change it only while no other thread formats.
TFormatSettings& FormatSettings();

}  // namespace tk
