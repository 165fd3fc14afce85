// The toolkit's mouse buttons and shift states as the document takes them, and back.
#pragma once

#include "richtext/layout/ViewerTypes.h"
#include "toolkit/controls/Control.h"

namespace tk {

inline TRPMouseButton RPButton(TMouseButton button) {
  switch (button) {
    case mbRight:
      return TRPMouseButton::mbRight;
    case mbMiddle:
      return TRPMouseButton::mbMiddle;
    default:
      return TRPMouseButton::mbLeft;
  }
}

inline TMouseButton ToolkitButton(TRPMouseButton button) {
  switch (button) {
    case TRPMouseButton::mbRight:
      return mbRight;
    case TRPMouseButton::mbMiddle:
      return mbMiddle;
    default:
      return mbLeft;
  }
}

inline Word RPShift(TShiftState shift) { return static_cast<Word>(shift.Bits()); }

}  // namespace tk
