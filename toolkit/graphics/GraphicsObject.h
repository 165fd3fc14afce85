// TGraphicsObject: the common base of fonts, pens and brushes, which report every change so that the
// canvases using them select them again.
#pragma once

#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TGraphicsObject : public TPersistent {
  TK_CLASS(TGraphicsObject)

  TNotifyEvent OnChange;

 protected:
  // Fires OnChange.
  virtual void Changed();
};

}  // namespace tk
