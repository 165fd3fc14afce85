// INI sections read from lines in memory: skins are read from packed files and window definitions, not
// through INI files.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/base/Types.h"

namespace tk {

class TStrings;

struct TIniSection {
  AnsiString Name;
  std::vector<AnsiString> Lines;  // "key=value" lines as written
};
using TIniSections = std::vector<TIniSection>;

// The sections of `lines`: empty lines and lines starting with ';' are skipped, lines before the first
// "[name]" are dropped, and a section without lines is kept.
TIniSections SplitIniSections(const TStrings& lines);
// The value of `ident` in the first section named `section` (both compared ignoring ASCII case), or
// `def` when either is missing.
AnsiString IniListReadString(const TIniSections& sections, std::string_view section, std::string_view ident,
                             const AnsiString& def);
// The same read as an integer, decimal or hexadecimal ("0x1F"); `def` when it is not a number.
int IniListReadInteger(const TIniSections& sections, std::string_view section, std::string_view ident,
                       int def);

}  // namespace tk
