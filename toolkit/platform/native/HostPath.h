// Names between the toolkit's form and the host's: the toolkit's ANSI names are code page 1252 and its wide
// names UTF-16, with '\' between folders; the host's are UTF-8 with '/'.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/base/Types.h"

namespace tk::platform::host {

// A toolkit path as the host's calls take it.
std::string HostPath(std::string_view ansiPath);
std::string HostPath(std::u16string_view widePath);
// A host path as the toolkit reports it.
AnsiString ToolkitPath(std::string_view hostPath);
WideString WideToolkitPath(std::string_view hostPath);

// A name or argument from the host (UTF-8) as toolkit text: characters outside code page 1252 become
// '?' in the ANSI form.
AnsiString HostToAnsi(std::string_view utf8);
WideString HostToWide(std::string_view utf8);

}  // namespace tk::platform::host
