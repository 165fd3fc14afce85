// A window's text as the tests read it back: whole, in UTF-16, whatever its length.
#pragma once

#include <string>

#include "toolkit/platform/win32/Win32.h"
// After the Windows header it needs.
#include <commctrl.h>

namespace controlstest {

inline std::u16string WindowText(HWND wnd) {
  const int length = GetWindowTextLengthW(wnd);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(wnd, reinterpret_cast<LPWSTR>(text.data()), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

// The text of tab `index` of a tab control; "<none>" when it has no such tab.
inline std::u16string TabText(HWND tabs, int index) {
  wchar_t text[256] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 256;
  if (!SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
    return u"<none>";
  return std::u16string(reinterpret_cast<const char16_t*>(item.pszText));
}

}  // namespace controlstest
