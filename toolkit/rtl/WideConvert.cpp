// Code-page conversion through the platform's text services and UTF-8 coding.
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Routes a conversion by its code page, UTF-8 to the UTF-8 coder and the rest to the platform's
// service, and joins two conversions through UTF-16 to go between ANSI and UTF-8.
WideString AnsiToWide(std::string_view s, Cardinal codePage, bool glyphChars) {
  if (codePage == platform::cpUtf8) return UTF8Decode(s);
  return platform::MultiByteToWide(s, codePage, glyphChars);
}

AnsiString WideToAnsi(std::u16string_view s, Cardinal codePage, bool* usedDefault, Cardinal flags) {
  // The flags have no effect on this path.
  if (codePage == platform::cpUtf8) return UTF8Encode(s, usedDefault);
  return platform::WideToMultiByte(s, codePage, usedDefault, flags);
}

UTF8String AnsiToUtf8(std::string_view s) { return UTF8Encode(AnsiToWide(s)); }
AnsiString Utf8ToAnsi(std::string_view s) { return WideToAnsi(UTF8Decode(s)); }

}  // namespace tk
