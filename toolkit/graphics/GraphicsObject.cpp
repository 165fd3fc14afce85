// TGraphicsObject's change notification.
#include "toolkit/graphics/GraphicsObject.h"

namespace tk {

TK_IMPLEMENT_CLASS(TGraphicsObject, TPersistent)

void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace tk
