// ERichPaneError, the one exception class the rich-text component raises for misuse and internal faults.
#pragma once

#include "toolkit/rtl/Exceptions.h"

namespace tk {

TK_DECLARE_EXCEPTION(ERichPaneError, Exception)

}  // namespace tk
