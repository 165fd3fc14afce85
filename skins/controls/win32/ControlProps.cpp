// Ordinal and colour properties of any control, by name.
#include "skins/controls/win32/ControlProps.h"

#include "skins/core/PublishedProps.h"
#include "toolkit/controls/Control.h"
#include "toolkit/graphics/Color.h"

namespace tk {

void SetOrdPropIfPresent(TControl* control, std::string_view name, Int64 value) {
  if (control) SetOrdPropByName(control, name, value);
}

TColor GetColorPropRGB(TControl* control, std::string_view name) {
  if (!control || !HasPublishedProperty(control, name)) return 0;
  return ColorToRGB(TColor(GetOrdPropByName(control, name)));
}

}  // namespace tk
