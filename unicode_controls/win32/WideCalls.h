// The wide Windows calls of the Unicode controls: each takes wide arguments and keeps the wide call's
// contract, calling the ...W function where the system has it and otherwise the ...A function with the
// text converted to the default code page (characters without an 8-bit form become the default
// character).
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

BOOL WideSetWindowText(HWND window, const WideChar* text);
// On the 8-bit path the result is fitted like GetFullPathNameW's: a buffer that is too small gets an
// empty string and the size needed (with the NUL) comes back. A path longer than the first 8-bit
// buffer is fetched again with a buffer of the size the system asks for.
DWORD WideGetFullPathName(const WideChar* fileName, DWORD length, WideChar* buffer, WideChar** filePart);
HANDLE WideCreateFile(const WideChar* fileName, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security,
                      DWORD disposition, DWORD flags, HANDLE templateFile);
// `count` -1 draws the whole text, another count only that many characters.
int WideDrawText(HDC dc, const WideChar* text, int count, RECT* rect, UINT format);

}  // namespace tk
