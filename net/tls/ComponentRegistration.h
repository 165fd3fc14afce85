// The registration of the TLS layer's components by name, so that window definitions can make them.
#pragma once

namespace tk {

// Registers the OpenSSL client handler; the program calls it once at start-up, before it reads a
// definition that holds one. Registering again changes nothing.
void RegisterNetTlsComponents();

}  // namespace tk
