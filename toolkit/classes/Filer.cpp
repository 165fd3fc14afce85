// TFiler's class record.
#include "toolkit/classes/Filer.h"

namespace tk {

TK_IMPLEMENT_CLASS(TFiler, TObject)

}  // namespace tk
