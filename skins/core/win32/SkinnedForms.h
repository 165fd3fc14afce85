// The registry of skinned forms: the forms that carry a form provider, which serves their windows. The
// provider registers its form when it is made and unregisters it when it goes; the skin broadcast reaches
// them through it.
//   RegisterSkinnedForm(form);
//   for (TForm* f : SkinnedFormRegistry()) ...
#pragma once

#include <span>

namespace tk {

class TForm;

// Adds `form` (borrowed) at the end.
void RegisterSkinnedForm(TForm* form);
// Takes `form` out; the last form moves into its place, so the order is not kept. Nothing when absent.
void UnregisterSkinnedForm(TForm* form);
// The registered forms; any registration or unregistration invalidates the view.
std::span<TForm* const> SkinnedFormRegistry();
// Empties the registry (the library's shut-down).
void ClearSkinnedForms();

}  // namespace tk
