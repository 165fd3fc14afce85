// A window's text as the tests read it back: whole, in UTF-16, whatever its length.
#pragma once

#include <string>

#include "toolkit/platform/win32/Win32.h"

namespace controlstest {

inline std::u16string WindowText(HWND wnd) {
  const int length = GetWindowTextLengthW(wnd);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(wnd, reinterpret_cast<LPWSTR>(text.data()), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace controlstest
