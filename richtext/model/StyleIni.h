// The INI conventions of the style classes: keys from a pattern with one "%s", integers written only when
// they differ from their defaults, Booleans as "Yes" and "No".
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

class TCustomIniFile;

AnsiString IniKey(std::string_view keyFormat, std::string_view word);
void IniWriteIntegerIfChanged(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key,
                              Longint value, Longint def);
void IniWriteBooleanIfChanged(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key,
                              bool value, bool def);
// True when the key's upper-cased text is "YES".
bool IniReadBoolean(TCustomIniFile* ini, const AnsiString& section, const AnsiString& key, bool def);

}  // namespace tk
