// Text conversions of the host build's platform services: the fixed ANSI code page 1252 and UTF-16 to and
// from the UTF-8 the host's calls take.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/rtl/Types.h"

namespace tk::platform::host {

std::string AnsiToUtf8(std::string_view ansi);
// Characters outside code page 1252 become '?', as the Win32 conversion with the default character.
AnsiString Utf8ToAnsi(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string WideToUtf8(std::u16string_view wide);
// Malformed sequences become U+FFFD.
WideString Utf8ToWide(std::string_view utf8);

// A toolkit path as the host's calls take it: UTF-8, '\' turned into '/'.
std::string HostPath(std::string_view ansiPath);
std::string HostPath(std::u16string_view widePath);
// A host path as the toolkit reports it: '/' turned into '\'.
AnsiString ToolkitPath(std::string_view hostPath);
WideString WideToolkitPath(std::string_view hostPath);

}  // namespace tk::platform::host
