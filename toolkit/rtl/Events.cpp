// The error of calling an unassigned method pointer.
#include "toolkit/rtl/Events.h"

#include "toolkit/rtl/Exceptions.h"

namespace tk {

namespace {
const char* const SUnassignedMethod = "Unassigned method pointer called";
}

void RaiseUnassignedMethod() { throw EInvalidPointer(SUnassignedMethod); }

}  // namespace tk
