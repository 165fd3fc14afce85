// The host build has no security interface: the library's own schemes are all there is.
#include "net/http/SystemAuthentication.h"

namespace tk {

TNetAuthenticationClass SystemNTLMAuthenticationClass() { return nullptr; }

}  // namespace tk
