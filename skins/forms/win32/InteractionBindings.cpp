/*
 * Keeps one table of system calls for all callers and reads BOOL settings through it.
 */
#include "skins/forms/win32/InteractionBindings.h"

namespace tk {

TInteractionBindings& InteractionBindings() {
  static TInteractionBindings bindings;
  return bindings;
}

bool SystemSettingOn(UINT action) {
  BOOL on = FALSE;
  return InteractionBindings().SystemParametersInfoW(action, 0, &on, 0) && on;
}

}  // namespace tk
