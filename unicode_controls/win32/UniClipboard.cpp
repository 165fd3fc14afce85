// TUniClipboard: wide text over the toolkit's clipboard brackets, installed as the process's clipboard.
#include "unicode_controls/win32/UniClipboard.h"

#include "toolkit/rtl/Owned.h"

namespace tk {

TK_IMPLEMENT_CLASS(TUniClipboard, TClipboard)

WideString TUniClipboard::GetWideText() { return TClipboard::AsWideText(); }

void TUniClipboard::SetWideText(const WideString& value) { TClipboard::SetAsWideText(value); }

TUniClipboard* GetUniClipboard() {
  // The wide clipboard becomes the process's one clipboard object, so that the toolkit's users and the
  // wide ones share its open brackets, and it goes when the toolkit frees the clipboard at shut-down.
  TClipboard* current = Clipboard();
  if (Is<TUniClipboard>(current)) return static_cast<TUniClipboard*>(current);
  auto* wide = Create<TUniClipboard>();
  TOwned<TClipboard> old(SetClipboard(wide));
  return wide;
}

}  // namespace tk
