// The dock drag object's class information.
#include "toolkit/controls/DockObject.h"

namespace tk {

TK_IMPLEMENT_CLASS(TDragDockObject, TDragObject)

}  // namespace tk
