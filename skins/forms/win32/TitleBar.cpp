// The title-bar component's class.
#include "skins/forms/win32/TitleBar.h"

namespace tk {

TK_IMPLEMENT_CLASS(TsTitleBar, TComponent)

}  // namespace tk
