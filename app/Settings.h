// The program's settings: one record, filled from the INI file beside the executable.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

struct TParams {
  AnsiString FromLang;  // source language code, or "auto"
  AnsiString ToLang;
  Byte AutoRun = 0;
  Byte Minimize = 0;
  Byte AutoPaste = 0;
  Byte AutoCopy = 0;
  AnsiString DisplayLanguageCode;  // interface language
  Longint FontSize = 0;            // of the panes' text style 0
  Byte NoProxy = 0;
  AnsiString Address;
  AnsiString Port;  // as the user typed it: IsValidProxyPort tells whether it names a port
  AnsiString UserName;
  AnsiString Password;
};

extern TParams AppParams;
// The executable's folder followed by the file name below.
extern AnsiString IniPath;
inline constexpr char kIniFileName[] = "ZelmoTranslatorPro.ini";
// The file's sections.
inline constexpr char kGeneral[] = "General";
inline constexpr char kConnection[] = "Connection";
inline constexpr Longint kDefaultFontSize = 14;

// Whether `port` is a proxy port: decimal digits alone, of a number from 1 to 65535.
bool IsValidProxyPort(std::string_view port);

}  // namespace tk
