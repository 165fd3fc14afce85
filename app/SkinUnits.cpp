// Names the skin engine's units in the program, so that its static link keeps them: the program creates
// no skin manager and calls nothing of the skins, but every start runs their start-up and shut-down work.
#include "skins/core/win32/SkinStartUp.h"

namespace {
const auto kSkinUnits = tk::SkinUnits();
}  // namespace
