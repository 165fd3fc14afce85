// Locale code pages and comparisons.
#include "unicode_controls/win32/WideLocale.h"

#include <charconv>
#include <string>

#include "toolkit/platform/Version.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

// Finds code pages and uses them to widen typed characters and compare texts. A key character goes
// through KeyboardCodePage, which passes the layout's language to CodePageOfLocaleId; the 8-bit
// comparison takes its code page from the same function. LocaleCompareText is set once at start-up
// to one of the two comparisons, which share their result values.
Cardinal CodePageOfLocaleId(Cardinal locale) {
  char text[7] = {};
  const int n = GetLocaleInfoA(locale, LOCALE_IDEFAULTANSICODEPAGE, text, 6);
  Cardinal codePage = 0;
  // The count includes the closing NUL: "1252" gives 5, so parsing must stop exactly after 4
  // digits. A failed call gives 0 and an empty answer 1; both fall back to GetACP.
  const char* end = text + (n > 0 ? n - 1 : 0);
  const auto [ptr, ec] = std::from_chars(text, end, codePage);
  if (n <= 1 || ec != std::errc() || ptr != end) return GetACP();
  return codePage;
}

Cardinal CodePageOfLocale(Cardinal locale) { return CodePageOfLocaleId(locale); }

Cardinal KeyboardCodePage() {
  // The low word of the layout handle is its language identifier, which serves as a locale
  // identifier with the default sort order. Thread 0 means the calling thread.
  return CodePageOfLocaleId(
      static_cast<Cardinal>(reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(0)) & 0xFFFF));
}

WideChar KeyCharToWide(Word charCode) {
  if (charCode >= 256) return charCode;
  const char byte = static_cast<char>(charCode);
  wchar_t wide = 0;
  // When the conversion fails, the code itself is returned unchanged.
  if (MultiByteToWideChar(KeyboardCodePage(), MB_USEGLYPHCHARS, &byte, 1, &wide, 1) != 1) return charCode;
  return static_cast<WideChar>(wide);
}

int CompareLocaleTextW(std::u16string_view a, std::u16string_view b, Cardinal locale) {
  // CompareString answers 1, 2 or 3, and 0 for failure, so taking 2 away gives -1, 0, 1 and -2.
  // The lengths are passed because a string view need not end in a NUL.
  return CompareStringW(locale, NORM_IGNORECASE, reinterpret_cast<const wchar_t*>(a.data()),
                        static_cast<int>(a.size()), reinterpret_cast<const wchar_t*>(b.data()),
                        static_cast<int>(b.size())) -
         2;
}

int CompareLocaleTextA(std::u16string_view a, std::u16string_view b, Cardinal locale) {
  const UINT codePage = CodePageOfLocale(locale);
  // As many bytes as the text has characters: a double-byte character that does not fit is cut.
  auto narrow = [codePage](std::u16string_view s) {
    std::string out(s.size(), '\0');
    // An empty text skips the call, which rejects a length of 0.
    const int n = s.empty() ? 0
                            : WideCharToMultiByte(codePage, 0, reinterpret_cast<const wchar_t*>(s.data()),
                                                  static_cast<int>(s.size()), out.data(),
                                                  static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
  };
  const std::string x = narrow(a), y = narrow(b);
  return CompareStringA(locale, NORM_IGNORECASE, x.data(), static_cast<int>(x.size()), y.data(),
                        static_cast<int>(y.size())) -
         2;
}

// Read from the platform: UnicodePlatform of another file may not be set yet during static start-up.
int (*LocaleCompareText)(std::u16string_view a, std::u16string_view b,
                         Cardinal locale) = (platform::ReadOSVersion().PlatformId &
                                             platform::VerPlatformWin32NT)
                                                ? &CompareLocaleTextW
                                                : &CompareLocaleTextA;

}  // namespace tk
