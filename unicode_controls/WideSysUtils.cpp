// Wide file names, handles and error texts.
#include "unicode_controls/WideSysUtils.h"

#include "toolkit/platform/FileSystem.h"
#include "toolkit/platform/System.h"
#include "toolkit/platform/TextServices.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileIO.h"
#include "unicode_controls/UniExceptions.h"
#include "unicode_controls/UniSystem.h"
#include "unicode_controls/WideCodecs.h"

namespace tk {

namespace {
// Expands file names, opens files and fetches system error texts for callers that use wide text.
// The file routines pass the name on unchanged where the platform has the wide calls, and
// otherwise narrow it to the default code page, which can lose characters. Error texts take a
// single path, from the platform's 8-bit message.
const char16_t* const SUnspecifiedError = u"Unspecified error (%s) from %s.";

}  // namespace

WideString WideExpandFileName(const WideString& fileName) {
  if (UnicodePlatform) return platform::GetFullPathName(fileName);
  return Widen(platform::GetFullPathName(Narrow(fileName)));
}

platform::THandle WideFileCreate(const WideString& fileName) {
  return UnicodePlatform ? FileCreate(fileName) : FileCreate(Narrow(fileName));
}

platform::THandle WideFileOpen(const WideString& fileName, Cardinal mode) {
  return UnicodePlatform ? FileOpen(fileName, mode) : FileOpen(Narrow(fileName), mode);
}

WideString WideSysErrorMessage(Cardinal code) {
  const WideString text = CodePageToWide(platform::SysErrorMessage(code), platform::cpAnsi);
  // The range is half-open. Characters up to U+0020 are cut from both ends, so a text of nothing
  // else ends with first equal to last.
  size_t first = 0, last = text.size();
  while (first < last && text[first] <= u' ') ++first;
  while (last > first && text[last - 1] <= u' ') --last;
  if (first == last) {
    // The code is shown as a signed number, so 0x80004005 appears as -2147467259.
    const AnsiString number = std::to_string(static_cast<int>(code));
    return WideFormatText(SUnspecifiedError, {WideString(number.begin(), number.end()), u"system"});
  }
  return text.substr(first, last - first);
}

void RaiseLastSystemCallError() { RaiseLastOSError(); }

}  // namespace tk
