// The live control references and their clearing as a control goes.
#include "toolkit/controls/ControlRef.h"

namespace tk {

namespace {
TControlRef* first = nullptr;
}  // namespace

TControlRef::TControlRef(TControl* control) : FControl(control), FNext(first) {
  if (first) first->FPrev = this;
  first = this;
}

TControlRef::~TControlRef() {
  if (FPrev)
    FPrev->FNext = FNext;
  else
    first = FNext;
  if (FNext) FNext->FPrev = FPrev;
}

void TControlRef::ControlDestroyed(TControl* control) {
  for (TControlRef* r = first; r; r = r->FNext)
    if (r->FControl == control) r->FControl = nullptr;
}

}  // namespace tk
