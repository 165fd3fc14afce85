// NTLM through the security interface, when the interface loads and has the NTLM package.
#include "net/http/SystemAuthentication.h"

#include "net/http/win32/AuthenticationSSPI.h"

namespace tk {

TNetAuthenticationClass SystemNTLMAuthenticationClass() {
  if (!SspiInterface().IsAvailable()) return nullptr;
  // An interface without the package (Wine without its NTLM helper, say) would fail every handshake.
  try {
    TSSPINTLMPackage package;
  } catch (const ESSPIException&) {
    return nullptr;
  }
  return &TNetSSPINTLMAuthentication::ClassInfo;
}

}  // namespace tk
