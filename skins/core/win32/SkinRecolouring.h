// Recolouring a loaded skin: every image and colour of the manager's model turned in hue or changed in
// saturation, once per load, so that painting never recolours.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

class TsSkinManager;

// Turns the skin's hue by `degrees` (nothing for 0). With GLOBALINFO's BIKEEPHUE not 0 the close buttons'
// images keep their colours, with 1 all the title buttons' images.
void ApplyHueOffset(TsSkinManager* manager, Longint degrees);
// Changes the skin's saturation by `amount` percent, taken modulo 101 (150 acts as 49); nothing for 0.
void ApplySkinSaturation(TsSkinManager* manager, Longint amount);

}  // namespace tk
