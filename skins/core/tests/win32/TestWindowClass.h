// The window classes a test program registers for windows of its own: one call, kept in a static, per
// class name.
//   static const ATOM atom = skintests::RegisterTestClass(L"MyTestParent", &ParentProc);
#pragma once

#include <windows.h>

namespace tk::skintests {

// Registers class `name` of this program with procedure `proc`, and with `background` and `cursor` where
// given; the class atom, 0 where the system refused.
inline ATOM RegisterTestClass(const wchar_t* name, WNDPROC proc, HBRUSH background = nullptr,
                              HCURSOR cursor = nullptr) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return RegisterClassW(&wc);
}

}  // namespace tk::skintests
