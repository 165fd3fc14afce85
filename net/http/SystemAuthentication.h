// The authentication that the operating system offers: on Windows, NTLM through the security interface.
#pragma once

#include "net/http/Authentication.h"

namespace tk {

// The class that answers "NTLM" and "Negotiate" through the system, or nil where the system has no such
// package (so the library's own NTLM stays in place).
TNetAuthenticationClass SystemNTLMAuthenticationClass();

}  // namespace tk
