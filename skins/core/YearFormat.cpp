// Whether the user's short date format writes the year with four digits.
#include "skins/core/YearFormat.h"

#include "toolkit/rtl/FormatSettings.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

bool FourDigitYear = false;

bool IsFourDigitYearFormat(const AnsiString& shortDateFormat) {
  return UpperCase(shortDateFormat).find("YYYY") != AnsiString::npos;
}

void InitFourDigitYear() { FourDigitYear = IsFourDigitYearFormat(GetLocaleFormatSettings().ShortDateFormat); }

}  // namespace tk
