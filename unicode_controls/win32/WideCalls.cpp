// The wide calls with their 8-bit fallback.
#include "unicode_controls/win32/WideCalls.h"

#include <string>

#include "unicode_controls/UniSystem.h"
#include "unicode_controls/WideBuffers.h"
#include "unicode_controls/WideCodecs.h"

namespace tk {

namespace {
// Calls the wide Windows function when UnicodePlatform is set, and otherwise narrows the text and
// calls the 8-bit one. WideChar and wchar_t are both 16 bits on Windows, so the wide path only
// casts pointers. On the 8-bit path the narrowed temporaries live until the end of the full call
// expression, long enough for the system to read them; only the path call has to bring a result
// back to wide text.
const wchar_t* W(const WideChar* s) { return reinterpret_cast<const wchar_t*>(s); }
}  // namespace

BOOL WideSetWindowText(HWND window, const WideChar* text) {
  if (UnicodePlatform) return SetWindowTextW(window, W(text));
  return SetWindowTextA(window, Narrow(WideFromBuffer(text)).c_str());
}

DWORD WideGetFullPathName(const WideChar* fileName, DWORD length, WideChar* buffer, WideChar** filePart) {
  if (UnicodePlatform)
    return GetFullPathNameW(W(fileName), length, reinterpret_cast<wchar_t*>(buffer),
                            reinterpret_cast<wchar_t**>(filePart));
  const AnsiString name = Narrow(WideFromBuffer(fileName));
  std::string path(520, '\0');
  char* ansiPart = nullptr;
  // On success the result is the length without the NUL, so it is below the buffer size; otherwise
  // it is the size needed. A path of 600 bytes first returns 601, then 600 with the larger buffer.
  DWORD n = GetFullPathNameA(name.c_str(), static_cast<DWORD>(path.size()), path.data(), &ansiPart);
  // A path longer than the buffer: the call told the size it needs, so ask again with that.
  while (n >= path.size()) {
    path.assign(n, '\0');
    n = GetFullPathNameA(name.c_str(), static_cast<DWORD>(path.size()), path.data(), &ansiPart);
  }
  // Cleared first, so that a failure, a buffer too small or a path without a file part leaves
  // null.
  if (filePart) *filePart = nullptr;
  if (n == 0) return 0;
  path.resize(n);
  const DWORD result = FitStringResult(length, buffer, path, frEmptyString);
  if (filePart && ansiPart && result < length) {
    // The byte offset cannot be used in the wide buffer: a folder part of 6 bytes with one
    // double-byte character is only 5 wide characters. Converting the part before the name gives
    // the right offset.
    const size_t before = static_cast<size_t>(ansiPart - path.data());
    *filePart = buffer + CodePageToWide(std::string_view(path).substr(0, before), DefaultAnsiCodePage).size();
  }
  return result;
}

HANDLE WideCreateFile(const WideChar* fileName, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security,
                      DWORD disposition, DWORD flags, HANDLE templateFile) {
  if (UnicodePlatform)
    return CreateFileW(W(fileName), access, shareMode, security, disposition, flags, templateFile);
  return CreateFileA(Narrow(WideFromBuffer(fileName)).c_str(), access, shareMode, security, disposition,
                     flags, templateFile);
}

int WideDrawText(HDC dc, const WideChar* text, int count, RECT* rect, UINT format) {
  if (UnicodePlatform) return DrawTextW(dc, W(text), count, rect, format);
  // WideFromBuffer has applied the count already, and the number of bytes may differ from it, so
  // the narrowed text is drawn up to its NUL.
  return DrawTextA(dc, Narrow(WideFromBuffer(text, count)).c_str(), -1, rect, format);
}

}  // namespace tk
