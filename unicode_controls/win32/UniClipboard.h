// TUniClipboard: the process's clipboard with its text read and written as wide text.
#pragma once

#include "toolkit/controls/Clipboard.h"

namespace tk {

class TUniClipboard : public TClipboard {
  TK_CLASS(TUniClipboard)

  TUniClipboard() = default;

  // CF_UNICODETEXT up to its NUL; when there is none, or it is empty, the 8-bit text (CF_TEXT) widened.
  WideString GetWideText();
  // Puts the text as CF_TEXT (converted to the ANSI code page) and as CF_UNICODETEXT, in one emptying of
  // the clipboard, so characters outside the code page survive in the wide form.
  void SetWideText(const WideString& value);
  WideString AsWideText() { return GetWideText(); }
  void SetAsWideText(const WideString& value) { SetWideText(value); }
};

// The process-wide wide clipboard, made on first use in place of the toolkit's clipboard object (which
// Clipboard() then returns too) and freed with it at shut-down.
TUniClipboard* GetUniClipboard();

}  // namespace tk
