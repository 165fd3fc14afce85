// The wide locale comparison.
#include "unicode_controls/WideCompare.h"

#include "toolkit/platform/TextServices.h"
#include "unicode_controls/UniSystem.h"
#include "unicode_controls/WideCodecs.h"

namespace tk {

// Compares two texts by the user's locale rules. Without the wide calls both are narrowed first,
// so texts that differ only in characters the default code page lacks may compare equal.
int WideLocaleCompare(std::u16string_view a, std::u16string_view b, bool ignoreCase) {
  if (UnicodePlatform) return platform::CompareWide(platform::TLocaleKind::User, ignoreCase, a, b);
  return platform::CompareAnsi(platform::TLocaleKind::User, ignoreCase,
                               WideToCodePage(a, DefaultAnsiCodePage),
                               WideToCodePage(b, DefaultAnsiCodePage));
}

}  // namespace tk
