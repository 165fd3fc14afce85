// The skinned scroll bars of a provider's own form (an AutoScroll form).
//   UpdateProviderScrollHandler(provider, provider->SkinData()->IsSkinned());
#pragma once

namespace tk {

class TsSkinProvider;

// `skinned`: a handler made for the form's own scroll bars (one already detached freed first); else the
// handler freed.
void UpdateProviderScrollHandler(TsSkinProvider* provider, bool skinned);

}  // namespace tk
