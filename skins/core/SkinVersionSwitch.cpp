// The "/skver" switch.
#include "skins/core/SkinVersionSwitch.h"

#include <algorithm>
#include <vector>

#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {

bool SkinVersionAsked(std::span<const AnsiString> params) {
  return std::any_of(params.begin(), params.end(),
                     [](const AnsiString& p) { return LowerCase(p) == kSkinVersionSwitch; });
}

bool SkinVersionAsked() {
  std::vector<AnsiString> params;
  for (int i = 1; i <= ParamCount(); ++i) params.push_back(ParamStr(i));
  return SkinVersionAsked(params);
}

}  // namespace tk
