// The host build's stack class: the socketless TNetStack, so that the portable parts can hold usages.
#include "net/core/Stack.h"

namespace tk {

TNetStackClass PlatformStackClass() { return &TNetStack::ClassInfo; }

}  // namespace tk
