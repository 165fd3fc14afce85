// The errors of checked arithmetic.
#include "toolkit/rtl/Checked.h"

#include "toolkit/rtl/Exceptions.h"

namespace tk {

namespace {
const char* const SIntOverflow = "Integer overflow";
const char* const SRangeError = "Range check error";
}  // namespace

void RaiseIntOverflow() { throw EIntOverflow(SIntOverflow); }
void RaiseRangeError() { throw ERangeError(SRangeError); }

}  // namespace tk
