// The system functions the skins look up at run time, any of which a system may lack, in one table: each
// entry is nullptr when missing and tested before use. Tests replace entries to record what the system is
// handed (layered-window alpha and desktop composition cannot be seen under a virtual display) and put
// the table back afterwards:
//   const TSkinBindings saved = SkinBindings();
//   ScopeGuard restore([&] { SkinBindings() = saved; });
//   SkinBindings().IsWow64Process = &AnswerYes;
// The rest of the table stands where its library is bound already: UpdateLayeredWindow beside the
// toolkit's SetLayeredWindowAttributes (toolkit/controls/Window.h), SetWindowTheme beside the toolkit's
// theme services (toolkit/graphics/Themes.h), and the version answers (IsWinNT, IsWinXPOrLater,
// IsWinVistaOrLater for "Windows 6 or later") in toolkit/rtl/SysInfo.h, faked through TOSVersionOverride.
#pragma once

#include "toolkit/graphics/Themes.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

struct TSkinBindings {
  // msimg32
  BOOL(WINAPI* GradientFill)
  (HDC dc, PTRIVERTEX vertices, ULONG count, PVOID mesh, ULONG meshCount, ULONG mode) = nullptr;
  // user32 and comctl32: the scroll bars
  BOOL(WINAPI* GetScrollBarInfo)(HWND wnd, LONG object, PSCROLLBARINFO info) = nullptr;
  BOOL(WINAPI* InitializeFlatSB)(HWND wnd) = nullptr;
  HRESULT(WINAPI* UninitializeFlatSB)(HWND wnd) = nullptr;
  // kernel32
  BOOL(WINAPI* IsDebuggerPresent)() = nullptr;
  BOOL(WINAPI* IsWow64Process)(HANDLE process, PBOOL wow64) = nullptr;
  // user32, always present: the table holds it so that tests can answer the library's message boxes.
  int(WINAPI* MessageBoxIndirectW)(const MSGBOXPARAMSW* params) = &::MessageBoxIndirectW;
  // user32, always present: the thread hook's calls, which tests record to see the hook set and taken off.
  HHOOK(WINAPI* SetWindowsHookExW)
  (int id, HOOKPROC proc, HINSTANCE module, DWORD thread) = &::SetWindowsHookExW;
  BOOL(WINAPI* UnhookWindowsHookEx)(HHOOK hook) = &::UnhookWindowsHookEx;
  LRESULT(WINAPI* CallNextHookEx)(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) = &::CallNextHookEx;
};

// The table in force.
TSkinBindings& SkinBindings();
// Start-up: looks up every entry still nullptr (what a test put in stays), loading msimg32; the flat
// scroll-bar pair waits for FlatScrollBarBindings.
void LoadSkinBindings();
// Shut-down: empties the table and frees the libraries the lookups loaded.
void FreeSkinBindings();
// The same by library, for the start-up steps that bind them one at a time: GradientFill from msimg32;
// GetScrollBarInfo from user32.
void LoadGradientFill();
void FreeGradientFill();
void LoadScrollBarFunctions();
void FreeScrollBarFunctions();
// The table with comctl32's flat scroll-bar pair looked up, on the first call after start-up: loading
// comctl32 registers its window classes, which a program's start leaves for the first control that needs
// them. What a test put in stays; the pair's callers ask through this, not SkinBindings.
const TSkinBindings& FlatScrollBarBindings();

// The desktop window manager's entry points. Each time the table is asked for, an entry still missing is
// looked up again (DwmLookup), so that a system where dwmapi or an entry point turns up later gets it from
// then on; an entry once bound, or put in by a test, stays. Tests replace entries as they do the table's.
struct TDwmBindings {
  HRESULT(WINAPI* DwmIsCompositionEnabled)(BOOL* enabled) = nullptr;
  HRESULT(WINAPI* DwmSetWindowAttribute)(HWND wnd, DWORD attribute, LPCVOID value, DWORD size) = nullptr;
  HRESULT(WINAPI* DwmEnableBlurBehindWindow)(HWND wnd, const void* blurBehind) = nullptr;
  HRESULT(WINAPI* DwmSetIconicThumbnail)(HWND wnd, HBITMAP bitmap, DWORD flags) = nullptr;
  HRESULT(WINAPI* DwmSetIconicLivePreviewBitmap)
  (HWND wnd, HBITMAP bitmap, POINT* client, DWORD flags) = nullptr;
  HRESULT(WINAPI* DwmInvalidateIconicBitmaps)(HWND wnd) = nullptr;
};
TDwmBindings& DwmBindings();
// How a missing entry point is looked up by its export name: by default in dwmapi, loaded at the first
// lookup that finds the library and kept for the whole run. Tests replace it to play a system without
// dwmapi, or one where it appears later; nullptr means "not found".
using TDwmLookup = FARPROC (*)(const char* name);
TDwmLookup& DwmLookup();

// The theme library, which the toolkit's theme services load on first use and free at exit (0 without
// it), and its SetWindowTheme (nullptr without it), with which a skinned window sheds its visual style:
//   if (auto strip = SetWindowTheme()) strip(wnd, L" ", L" ");
HMODULE UxThemeModule();
TThemeServices::TSetWindowTheme SetWindowTheme();

// Desktop composition is on: Windows 6 or later, and DwmIsCompositionEnabled answers so.
bool IsDwmCompositionOn();

// The blend record layered glow windows are pushed with: source over, per-pixel alpha, full opacity.
extern BLENDFUNCTION GlowBlend;

// The process is a 32-bit one on 64-bit Windows (IsWow64Process answers so).
bool IsWow64();
// A debugger is attached; True when the system cannot tell.
bool DebuggerPresent();
// Set by LoadKernelFunctions: a 32-bit process on 64-bit Windows without desktop composition, where
// glowing is not allowed and the painters take their plain paths.
extern bool Wow64NoComposition;
// Start-up of the kernel answers: binds IsDebuggerPresent and IsWow64Process unless a test put its own,
// then sets Wow64NoComposition.
void LoadKernelFunctions();

// A missing export leaves `slot` nullptr; nothing is raised.
template <class F>
void BindExport(HMODULE module, const char* name, F& slot) {
  slot = module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace tk
