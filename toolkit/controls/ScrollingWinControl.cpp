// TScrollingWinControl.
#include "toolkit/controls/ScrollingWinControl.h"

namespace tk {

TK_IMPLEMENT_CLASS(TScrollingWinControl, TWinControl)
TK_PROPERTIES(TScrollingWinControl, TK_PROPERTY(AutoScroll, AutoScroll, SetAutoScroll, TK_DEFAULT(false)))

}  // namespace tk
