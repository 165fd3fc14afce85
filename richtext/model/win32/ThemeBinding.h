// The visual-style functions of the system, bound at run time so that the scroller draws a themed border
// where themes exist and still runs where the theme library is missing.
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

// Each entry may be nil: callers fall back to unthemed drawing.
struct TRPThemeFunctions {
  HMODULE Library = nullptr;  // "uxtheme.dll" when loaded
  BOOL(WINAPI* IsThemeActive)() = nullptr;
  BOOL(WINAPI* IsAppThemed)() = nullptr;
  HANDLE(WINAPI* OpenThemeData)(HWND, LPCWSTR) = nullptr;
  HRESULT(WINAPI* CloseThemeData)(HANDLE) = nullptr;
  HRESULT(WINAPI* DrawThemeParentBackground)(HWND, HDC, const RECT*) = nullptr;
  HRESULT(WINAPI* DrawThemeText)(HANDLE, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*) = nullptr;
  HRESULT(WINAPI* DrawThemeEdge)(HANDLE, HDC, int, int, const RECT*, UINT, UINT, RECT*) = nullptr;
  HRESULT(WINAPI* DrawThemeBackground)(HANDLE, HDC, int, int, const RECT*, const RECT*) = nullptr;
  BOOL(WINAPI* IsThemeBackgroundPartiallyTransparent)(HANDLE, int, int) = nullptr;
};

// The process's binding, made by the rich-text unit's start-up and released by its shut-down.
extern TRPThemeFunctions RPThemes;

// Binds the functions for the running system: only the NT family from Windows XP (5.1) on loads the
// library; a name it does not export leaves that entry nil.
TRPThemeFunctions BindThemeFunctions();
// Frees the library of a binding made by BindThemeFunctions and clears every entry, so that nothing calls
// into the unloaded library.
void UnbindThemeFunctions(TRPThemeFunctions& functions);

}  // namespace tk
