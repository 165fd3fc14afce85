// The host build has no system clipboard: copies go nowhere unless a test supplies one.
#include "richtext/layout/RPClipboard.h"

namespace tk {

IRPClipboard* PlatformRPClipboard() { return nullptr; }

}  // namespace tk
