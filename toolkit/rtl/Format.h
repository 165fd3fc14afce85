// Format: printf-style formatting over a typed argument array, with fixed or user format settings.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/VarRec.h"

namespace tk {

struct TFormatSettings;

// Specifiers: %s %d %u %x %X %e %f %g %n %m %p %c, with index ("%0:s"), "-", width and precision ("*" takes
// an argument). A missing or mismatched argument raises EConvertError; nothing is read beyond `args`.
AnsiString Format(std::string_view fmt, std::span<const TVarRec> args);
AnsiString Format(std::string_view fmt, std::span<const TVarRec> args, const TFormatSettings& settings);
inline AnsiString Format(std::string_view fmt, std::initializer_list<TVarRec> args) {
  return Format(fmt, std::span<const TVarRec>(args.begin(), args.size()));
}
inline AnsiString Format(std::string_view fmt, std::initializer_list<TVarRec> args,
                         const TFormatSettings& settings) {
  return Format(fmt, std::span<const TVarRec>(args.begin(), args.size()), settings);
}

}  // namespace tk
