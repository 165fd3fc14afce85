// ERichPaneError's class record.
#include "richtext/model/RichPaneError.h"

namespace tk {

TK_IMPLEMENT_CLASS(ERichPaneError, Exception)

}  // namespace tk
