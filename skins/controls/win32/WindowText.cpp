// The window text of any window, read wide.
#include "skins/controls/win32/WindowText.h"

namespace tk {

WideString ReadWindowText(HWND wnd) {
  const int length = GetWindowTextLengthW(wnd);
  if (length <= 0) return {};
  WideString text(size_t(length) + 1, u'\0');
  // The length is an upper bound (a window may count bytes of a multi-byte text); the copy says how many.
  text.resize(size_t(GetWindowTextW(wnd, reinterpret_cast<wchar_t*>(text.data()), length + 1)));
  return text;
}

}  // namespace tk
