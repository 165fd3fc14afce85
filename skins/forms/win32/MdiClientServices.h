// The form provider's answers to the MDI client handler of the controls library, which cannot reach the
// provider itself: filled from the provider's unit start-up.
//   RegisterMdiClientServices();   // MdiProviderServices() reaches the provider now
#pragma once

namespace tk {

void RegisterMdiClientServices();

}  // namespace tk
