// The registration of the HTTP layer's components by name, so that window definitions can make them.
#pragma once

namespace tk {

// Registers the HTTP client and the cookie manager; the program calls it once at start-up, before it
// reads a definition that holds them. Registering again changes nothing.
void RegisterNetHttpComponents();

}  // namespace tk
