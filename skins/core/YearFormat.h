// Whether the user's short date format writes the year with four digits, which the skinned date editors
// read when they complete a typed year.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

// Set at start-up from the locale's short date format.
extern bool FourDigitYear;

// The format holds "yyyy" in any letter case.
bool IsFourDigitYearFormat(const AnsiString& shortDateFormat);
void InitFourDigitYear();

}  // namespace tk
