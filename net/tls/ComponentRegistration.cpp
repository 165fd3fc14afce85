// The TLS layer's component classes definitions may name. The handler's TLS options are read as its
// properties and need no registration.
#include "net/tls/ComponentRegistration.h"

#include "net/tls/SSLIOHandlerSocketOpenSSL.h"

namespace tk {

void RegisterNetTlsComponents() { RegisterClass(&TNetSSLIOHandlerSocketOpenSSL::ClassInfo); }

}  // namespace tk
