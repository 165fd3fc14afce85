// The skin engine's start-up and shut-down work, one unit of the system's unit registry per step in the
// order its subsystems need them (toolkit/rtl/UnitRegistry.h); shut-down runs them back. A program runs
// it by naming the units, so that its static link keeps them although nothing else calls the skins:
//   const auto units = tk::SkinUnits();
#pragma once

#include <span>

#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

// The steps in their order.
std::span<const TUnit> SkinUnits();

}  // namespace tk
