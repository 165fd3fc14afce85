// The program's settings record.
#include "app/Settings.h"

#include <charconv>

namespace tk {

TParams AppParams;
AnsiString IniPath;

bool IsValidProxyPort(std::string_view port) {
  unsigned value = 0;
  const char* end = port.data() + port.size();
  // from_chars takes no sign, blank or base prefix: digits alone.
  const auto [stop, error] = std::from_chars(port.data(), end, value);
  return error == std::errc() && stop == end && value >= 1 && value <= 65535;
}

}  // namespace tk
