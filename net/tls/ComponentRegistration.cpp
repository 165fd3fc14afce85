// The network component classes definitions may name. Their persistent parts (the request, the proxy
// settings, the TLS options) are read as properties of their owners and need no registration.
#include "net/tls/ComponentRegistration.h"

#include "net/http/CookieManager.h"
#include "net/http/HTTP.h"
#include "net/tls/SSLIOHandlerSocketOpenSSL.h"

namespace tk {

void RegisterNetComponents() {
  const TClass classes[] = {&TNetHTTP::ClassInfo, &TNetSSLIOHandlerSocketOpenSSL::ClassInfo,
                            &TNetCookieManager::ClassInfo};
  for (TClass cls : classes) RegisterClass(cls);
}

}  // namespace tk
