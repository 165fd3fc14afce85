// A link's target as a document holds it (the string tag of a link item): UTF-8, whatever the code pages of
// the file it was read from and of the file it is written to. Targets held before as 8-bit text of a code
// page, in stored files and by applications, still read.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

// The characters of a held target: its UTF-8; a target that is no UTF-8 is 8-bit text in `codePage`, as
// targets were held before, in which the percent escapes of the UTF-8 of characters the code page lacks
// stand for those characters.
WideString LinkTargetChars(std::string_view target, Cardinal codePage);

}  // namespace tk
