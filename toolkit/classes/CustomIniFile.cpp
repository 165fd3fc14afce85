// TCustomIniFile: integers and Booleans over the strings, and the existence tests.
#include "toolkit/classes/CustomIniFile.h"

#include "toolkit/rtl/Conversions.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

// Builds typed access and existence tests on the descendants' virtual string and key readers:
// Booleans go through the integers, integers through the strings, so overriding ReadInteger also
// changes ReadBool.
TK_IMPLEMENT_CLASS(TCustomIniFile, TObject)

int IniStrToIntDef(const AnsiString& value, int def) {
  // "0x1F" becomes "$1F" and gives 31; a bare "0x" is too short for this branch and goes to
  // StrToIntDef unchanged.
  if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X'))
    return StrToIntDef("$" + value.substr(2), def);
  return StrToIntDef(value, def);
}

int TCustomIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident, int def) {
  return IniStrToIntDef(ReadString(section, ident, ""), def);
}

void TCustomIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, int value) {
  WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const AnsiString& section, const AnsiString& ident, bool def) {
  // The default travels as 1 or 0, so text that is no number, such as "yes", gives `def`, while
  // "-1" gives true.
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const AnsiString& section, const AnsiString& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

bool TCustomIniFile::SectionExists(const AnsiString& section) {
  TStringList keys;
  ReadSection(section, &keys);
  return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const AnsiString& section, const AnsiString& ident) {
  TStringList keys;
  ReadSection(section, &keys);
  // Searches the key names and never reads the value, so its content does not matter.
  return keys.IndexOf(ident) >= 0;
}

}  // namespace tk
