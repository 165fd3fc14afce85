// The form provider's answers to its manager's skin change, which holds the provider's form still while
// the skin changes and repaints it after: the manager that serves the provider, whether the provider paints
// its form's frame, and the refresh of that frame from the new skin.
//   RegisterProviderSkinChange();   // from the provider's unit start-up
#pragma once

namespace tk {

// Fills the manager's services of a skin change with the form provider's answers.
void RegisterProviderSkinChange();

}  // namespace tk
