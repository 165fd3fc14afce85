// The "/skver" switch: a program that links the skin engine started with it shows the engine's version
// once, whatever other parameters it has.
#pragma once

#include <span>

#include "toolkit/base/Types.h"

namespace tk {

inline constexpr char kSkinVersionSwitch[] = "/skver";
inline constexpr char kSkinVersionText[] = "SkinControls v8.20";

// Some parameter, lower-cased, equals the switch; a parameter that only begins with it does not count.
bool SkinVersionAsked(std::span<const AnsiString> params);
// The program's own parameters.
bool SkinVersionAsked();

}  // namespace tk
