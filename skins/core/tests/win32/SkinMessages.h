// What the skin manager's tests read of the boxes it shows: the error box through the bindings, and the
// toolkit's message form, read and closed by a timer while it is up, so that no box waits for a person.
#pragma once

#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/MessageDialog.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk::skintests {

// "caption: text" of the last error box.
inline WideString shownError;
inline int WINAPI RecordMessageBox(const MSGBOXPARAMSW* params) {
  shownError = reinterpret_cast<const char16_t*>(params->lpszCaption);
  shownError += u": ";
  shownError += reinterpret_cast<const char16_t*>(params->lpszText);
  return IDOK;
}

// What the message form said while it was up (its caption names a warning's kind), and whether the
// manager skinned dialogs meanwhile; OK closes it.
struct TShownMessage {
  int count = 0;
  AnsiString caption, text;
  bool dialogsSkinned = false;
};
inline TShownMessage shownMessage;
inline TsSkinManager* managerShowing = nullptr;

// A timer procedure: tk::SetThreadTimer(20, &ReadAndCloseMessage) before the call that shows boxes.
inline void CALLBACK ReadAndCloseMessage(HWND, UINT, UINT_PTR, DWORD) {
  HWND wnd = FindWindowW(L"TMessageForm", nullptr);
  auto* form = wnd && IsWindowVisible(wnd) ? dynamic_cast<TMessageForm*>(FindControl(wnd)) : nullptr;
  if (!form) return;
  ++shownMessage.count;
  shownMessage.caption = WideToAnsi(form->Caption());
  shownMessage.text = WideToAnsi(As<TLabel>(form->FindComponent("Message"))->Caption());
  if (managerShowing) shownMessage.dialogsSkinned = managerShowing->SkinningRules().Contains(srStdDialogs);
  As<TButton>(form->FindComponent("OK"))->Click();
}

}  // namespace tk::skintests
