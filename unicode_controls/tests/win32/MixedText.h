// The text the Unicode controls' tests set and read back: one that no 8-bit code page holds whole.
#pragma once

#include "toolkit/base/Types.h"

namespace widetest {

// "Ж中€ 𝄞": Cyrillic, a CJK ideograph, the euro sign and a character beyond the Basic Multilingual Plane,
// which UTF-16 holds as a surrogate pair.
inline const tk::WideString kMixed = u"\u0416\u4E2D\u20AC \U0001D11E";

}  // namespace widetest
