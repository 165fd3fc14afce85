// A manager's effect switches.
#include "skins/core/win32/SkinEffects.h"

#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/classes/PropInfo.h"

namespace tk {

TK_IMPLEMENT_CLASS(TskSkinEffects, TPersistent)
TK_PROPERTIES(TskSkinEffects, TK_PROPERTY(AllowGlowing, AllowGlowing, SetAllowGlowing, TK_DEFAULT(true)),
              TK_PROPERTY(AllowAeroBluring, AllowAeroBluring, AllowAeroBluring, TK_DEFAULT(true)))

void TskSkinEffects::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TskSkinEffects*>(source);
  // Any other kind of source is left to the base class.
  if (!other) return TPersistent::Assign(source);
  // The stored switch is copied, not the result of AllowGlowing(), which would carry the limits of
  // the current system into the setting. Manager is not copied, so each object stays with its own.
  FAllowGlowing = other->FAllowGlowing;
  AllowAeroBluring = other->AllowAeroBluring;
}

bool TskSkinEffects::AllowGlowing() const {
  const bool designing = Manager && Manager->ComponentState().Contains(csDesigning);
  // The switch alone is not enough: the system must be able to show a glow, except that a manager
  // in the designer does without layered windows.
  return FAllowGlowing && (LayeredWindowsAvailable() || designing) && !Wow64NoComposition;
}

}  // namespace tk
