// INI sections read from lines in memory.
#include "skins/core/IniLists.h"

#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

TIniSections SplitIniSections(const TStrings& lines) {
  TIniSections sections;
  for (int i = 0; i < lines.Count(); ++i) {
    const AnsiString line = lines[i];
    // Lines are not trimmed, so " ;x" or " [Name]" with a leading blank is kept as an ordinary
    // line of the current section.
    if (line.empty() || line[0] == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
      sections.push_back({line.substr(1, line.size() - 2), {}});
    else if (!sections.empty())
      sections.back().Lines.push_back(line);
  }
  return sections;
}

AnsiString IniListReadString(const TIniSections& sections, std::string_view section, std::string_view ident,
                             const AnsiString& def) {
  for (const TIniSection& s : sections) {
    if (!SameText(s.Name, section)) continue;
    for (const AnsiString& line : s.Lines) {
      const std::size_t equals = line.find('=');
      // The key is the untrimmed text before the first '=': "a=b=c" gives "b=c" for "a", and "a
      // =1" does not match "a".
      if (equals != AnsiString::npos && SameText(std::string_view(line).substr(0, equals), ident))
        return line.substr(equals + 1);
    }
    // The first section of that name decides, even when a later one of the same name holds the
    // key.
    return def;
  }
  return def;
}

int IniListReadInteger(const TIniSections& sections, std::string_view section, std::string_view ident,
                       int def) {
  // An empty default makes a missing key and an empty value alike: neither is a number, so both
  // give `def`.
  return StrToIntDef(IniListReadString(sections, section, ident, AnsiString()), def);
}

}  // namespace tk
