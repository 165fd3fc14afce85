// The error that ends a skin load.
#include "skins/core/SkinLoadError.h"

namespace tk {

TK_IMPLEMENT_CLASS(ESkinLoadError, Exception)

}  // namespace tk
