// Placeholder until the formatter lands: %s and %d only.
#include "toolkit/rtl/Format.h"

#include <string>
namespace tk {
AnsiString Format(std::string_view fmt, std::span<const TVarRec> args) {
  AnsiString out;
  size_t n = 0;
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%' || i + 1 >= fmt.size()) {
      out += fmt[i];
      continue;
    }
    char c = fmt[++i];
    if (c == '%') {
      out += '%';
      continue;
    }
    const TVarRec& a = args[n++];
    if (c == 's')
      out += a.asString();
    else
      out += std::to_string(a.asInt64());
  }
  return out;
}
}  // namespace tk
