// The one-shot INI routines over the toolkit's profile-file INI object, which flushes the system's cache
// of the file when it is freed.
#include "unicode_controls/win32/IniHelpers.h"

#include "toolkit/classes/win32/IniFile.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

namespace {
// Creates an INI object for a single access and hands its ownership to the caller. Each routine
// below calls one method on that temporary, which lives until the end of the full expression, so
// the object is freed once the value is read or written, and also when the call throws.
TOwned<TIniFile> OpenIni(const AnsiString& fileName) { return Own(Create<TIniFile>(fileName)); }
}  // namespace

bool ReadIniBool(const AnsiString& fileName, const AnsiString& section, const AnsiString& key) {
  return OpenIni(fileName)->ReadBool(section, key, false);
}

int ReadIniInteger(const AnsiString& fileName, const AnsiString& section, const AnsiString& key) {
  return OpenIni(fileName)->ReadInteger(section, key, 0);
}

AnsiString ReadIniString(const AnsiString& fileName, const AnsiString& section, const AnsiString& key) {
  // The returned string is initialised before the temporary INI object is destroyed, so the result
  // does not depend on that object afterwards.
  return OpenIni(fileName)->ReadString(section, key, AnsiString());
}

void WriteIniBool(const AnsiString& fileName, const AnsiString& section, const AnsiString& key, bool value) {
  OpenIni(fileName)->WriteBool(section, key, value);
}

void WriteIniInteger(const AnsiString& fileName, const AnsiString& section, const AnsiString& key,
                     int value) {
  OpenIni(fileName)->WriteInteger(section, key, value);
}

void WriteIniString(const AnsiString& fileName, const AnsiString& section, const AnsiString& key,
                    const AnsiString& value) {
  OpenIni(fileName)->WriteString(section, key, value);
}

}  // namespace tk
