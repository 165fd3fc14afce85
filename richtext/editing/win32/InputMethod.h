// The input-method calls of the editor (the IMM composition calls and the keyboard layout), behind an
// interface: the system's in the program, a fake in tests (a test display has no input method).
#pragma once

#include <string>

#include "toolkit/platform/win32/Win32.h"
// After <windows.h>, whose types it uses.
#include <imm.h>  // NOLINT

namespace tk {

class IRPInputMethod {
 public:
  virtual ~IRPInputMethod() = default;
  // The window's input context; nil when it has none. Each one got is released.
  virtual HIMC GetContext(HWND wnd) = 0;
  virtual void ReleaseContext(HWND wnd, HIMC context) = 0;
  virtual void SetCompositionFont(HIMC context, const LOGFONTA& font) = 0;
  virtual void SetCompositionWindow(HIMC context, const COMPOSITIONFORM& form) = 0;
  // The composition's result string as UTF-16 (as the context holds it, NULs included).
  virtual std::u16string GetResultString(HIMC context) = 0;
  // The composition's result string as 8-bit text in the keyboard's code page (NULs included): what
  // systems without the wide call answer.
  virtual std::string ImmGetCompositionStringA(HIMC context) = 0;
  // The language of the thread's keyboard layout.
  virtual LANGID KeyboardLanguage() = 0;
};

// The input method the editors use: the system's unless a test set one.
IRPInputMethod* GetRPInputMethod();
// Replaces it (borrowed; nil restores the system's) and answers the previous one.
IRPInputMethod* SetRPInputMethod(IRPInputMethod* value);

}  // namespace tk
