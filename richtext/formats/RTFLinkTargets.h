// Link targets written to RTF: \u characters with fallbacks in the code page of the file being written.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

// Text of a link's field instruction as RTF, for the quoted target (`argument`: backslashes doubled for the
// field first) or for the switches after it; both as documents hold targets (LinkTarget.h), UTF-8 or 8-bit
// text in `codePage`. Characters past ASCII are \u characters with their fallback in `codePage`, the code
// page of the file, so that no font in force decides how a reader takes the bytes. `uc` is the fallback
// count in force around the text, which it leaves as it was.
AnsiString MakeRtfLinkText(std::string_view text, Cardinal codePage, bool argument, Longint uc);

}  // namespace tk
