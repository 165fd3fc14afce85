// Names between the toolkit's form and the host's, over the shared code page and UTF-8 conversions.
#include "toolkit/platform/native/HostPath.h"

#include <algorithm>

#include "toolkit/platform/TextServices.h"
#include "toolkit/platform/Utf8.h"

namespace tk::platform::host {

std::string HostPath(std::string_view ansiPath) { return HostPath(MultiByteToWide(ansiPath)); }

std::string HostPath(std::u16string_view widePath) {
  std::string path = UTF8Encode(widePath);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

AnsiString ToolkitPath(std::string_view hostPath) { return WideToMultiByte(WideToolkitPath(hostPath)); }

WideString WideToolkitPath(std::string_view hostPath) {
  WideString path = UTF8Decode(hostPath);
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return path;
}

AnsiString HostToAnsi(std::string_view utf8) { return WideToMultiByte(UTF8Decode(utf8)); }
WideString HostToWide(std::string_view utf8) { return UTF8Decode(utf8); }

}  // namespace tk::platform::host
