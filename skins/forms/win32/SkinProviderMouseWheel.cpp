// A wheel turn the form left unanswered, handed to the deepest enabled windowed control under the cursor.
#include "skins/forms/win32/MouseWheelRouting.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// A control that answers the wheel may send it on to its parent form: that must not come back here.
bool routingWheel = false;

}  // namespace

void TsSkinProvider::RouteMouseWheel(TMessage& Message) {
  if (Message.Result != 0 || routingWheel) return;
  routingWheel = true;
  ScopeGuard done([] { routingWheel = false; });
  const TPoint cursor = SmallPointToPoint(Message.LParam);
  TWinControl* target = WinControlAtPoint(OwnerForm, cursor);
  if (!target || target == OwnerForm || !target->Enabled()) return;
  // The control's own wheel handling (DoMouseWheel) answers, as if the turn had been its own.
  Message.Result = target->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

}  // namespace tk
