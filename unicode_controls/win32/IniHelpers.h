// One-shot INI access: each routine opens the named file, reads or writes one value and closes it again,
// so no INI file stays open between accesses.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

// Reads never fail: a missing file, section or key gives false, 0 or the empty string. Integers accept
// decimal, "$" hexadecimal and, in a value longer than two characters, "0x" hexadecimal; a Boolean is
// true for any non-zero integer. Strings come back with at most 2,047 characters.
bool ReadIniBool(const AnsiString& fileName, const AnsiString& section, const AnsiString& key);
int ReadIniInteger(const AnsiString& fileName, const AnsiString& section, const AnsiString& key);
AnsiString ReadIniString(const AnsiString& fileName, const AnsiString& section, const AnsiString& key);

// Booleans are written as "1" and "0", integers in decimal. A write the system refuses raises
// EIniFileException "Unable to write to <file>".
void WriteIniBool(const AnsiString& fileName, const AnsiString& section, const AnsiString& key, bool value);
void WriteIniInteger(const AnsiString& fileName, const AnsiString& section, const AnsiString& key, int value);
void WriteIniString(const AnsiString& fileName, const AnsiString& section, const AnsiString& key,
                    const AnsiString& value);

}  // namespace tk
