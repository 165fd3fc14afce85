// The skin engine's command-line switches.
#include "skins/core/SkinVersionSwitch.h"

#include <algorithm>
#include <vector>

#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {

// Looks for a switch among parameters, comparing each whole after lower-casing it; `name` is not
// lower-cased, so it must be given in lower case.
bool SkinSwitchGiven(std::span<const AnsiString> params, std::string_view name) {
  return std::any_of(params.begin(), params.end(), [&](const AnsiString& p) { return LowerCase(p) == name; });
}

bool SkinSwitchGiven(std::string_view name) {
  std::vector<AnsiString> params;
  // Starts at 1 because ParamStr(0) is the program itself.
  for (int i = 1; i <= ParamCount(); ++i) params.push_back(ParamStr(i));
  return SkinSwitchGiven(params, name);
}

}  // namespace tk
