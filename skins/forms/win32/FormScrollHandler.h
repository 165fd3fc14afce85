// The skinned scroll bars of a provider's own form (an AutoScroll form): the provider's slot for them,
// filled from the provider's unit start-up.
//   RegisterFormScrollHandler();   // ProviderServices().UpdateScrollHandler makes and frees them now
#pragma once

namespace tk {

void RegisterFormScrollHandler();

}  // namespace tk
