// Line breaks of wide text written in one style.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

// U+2028, which breaks a line as CR LF does.
inline constexpr char16_t kLineSeparator = 0x2028;

enum class TLineBreakStyle { lbsLF, lbsCRLF, lbsCR };
using enum TLineBreakStyle;

// CR LF, a lone CR, a lone LF and U+2028 (line separator) each count as one break.
WideString ConvertLineBreaks(std::u16string_view s, TLineBreakStyle style);
// The length ConvertLineBreaks gives, so that the result is allocated once.
size_t ConvertedLength(std::u16string_view s, TLineBreakStyle style);

}  // namespace tk
