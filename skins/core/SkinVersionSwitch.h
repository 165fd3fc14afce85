// The skin engine's command-line switches: "/skver", with which a program that links the engine shows
// the engine's version once, whatever other parameters it has; and "/sktest", with which old skins are
// reported at run time as they are at design time.
#pragma once

#include <span>
#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

inline constexpr char kSkinVersionSwitch[] = "/skver";
inline constexpr char kSkinVersionText[] = "SkinControls v8.20";
inline constexpr char kSkinTestSwitch[] = "/sktest";

// Some parameter, lower-cased, equals `name`; a parameter that only begins with it does not count.
bool SkinSwitchGiven(std::span<const AnsiString> params, std::string_view name);
// The same of the program's own parameters.
bool SkinSwitchGiven(std::string_view name);
inline bool SkinVersionAsked(std::span<const AnsiString> params) {
  return SkinSwitchGiven(params, kSkinVersionSwitch);
}
inline bool SkinVersionAsked() { return SkinSwitchGiven(kSkinVersionSwitch); }

}  // namespace tk
