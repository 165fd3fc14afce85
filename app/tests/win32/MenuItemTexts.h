// The items of a popup menu as a person reads them, for the tests that look at an open menu (the window
// tests and the black-box test's driver): each item's text, "-" for a separator.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

inline std::vector<std::wstring> MenuItemTexts(HMENU menu) {
  std::vector<std::wstring> texts;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    texts.push_back((info.fType & MFT_SEPARATOR) ? std::wstring(L"-") : std::wstring(text));
  }
  return texts;
}
