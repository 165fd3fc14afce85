// The registry of skinned forms.
#include "skins/core/win32/SkinnedForms.h"

#include <algorithm>
#include <vector>

namespace tk {

namespace {

// Keeps one list of borrowed form pointers for the whole program, built on first use, so
// registering works even during static initialization.
std::vector<TForm*>& Registry() {
  static std::vector<TForm*> forms;
  return forms;
}

}  // namespace

// Duplicates are not checked: a form registered twice needs two unregistrations.
void RegisterSkinnedForm(TForm* form) { Registry().push_back(form); }

void UnregisterSkinnedForm(TForm* form) {
  std::vector<TForm*>& forms = Registry();
  const auto at = std::find(forms.begin(), forms.end(), form);
  if (at == forms.end()) return;
  *at = forms.back();
  forms.pop_back();
}

std::span<TForm* const> SkinnedFormRegistry() { return Registry(); }

void ClearSkinnedForms() { Registry().clear(); }

}  // namespace tk
