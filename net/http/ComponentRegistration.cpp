// The HTTP layer's component classes definitions may name. Their persistent parts (the request, the
// proxy settings) are read as properties of their owners and need no registration.
#include "net/http/ComponentRegistration.h"

#include "net/http/CookieManager.h"
#include "net/http/HTTP.h"

namespace tk {

void RegisterNetHttpComponents() {
  const TClass classes[] = {&TNetHTTP::ClassInfo, &TNetCookieManager::ClassInfo};
  for (TClass cls : classes) RegisterClass(cls);
}

}  // namespace tk
