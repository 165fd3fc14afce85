// The skins' message box.
#include "skins/core/win32/SkinMessageBox.h"

#include "skins/core/win32/SkinBindings.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Shows the system's message box through SkinBindings, owned by the application's window.
// SkinMessageDlg and ShowErrorMessage only fill in arguments for SkinMessageDlgPos, which does the
// work. It publishes the position in MessageBoxPosX and MessageBoxPosY before the call, since the
// box's parameter record has no field for one, and both are shared by the whole program.
WideString MessageCaptions[5] = {u"Warning", u"Error", u"Information", u"Confirm", u""};
int MessageBoxPosX = -1, MessageBoxPosY = -1;

void CALLBACK MessageBoxHelpCallback(LPHELPINFO info) {
  GuardedCall(Application, [&] {
    if (info->dwContextId != 0 && Application) Application->HelpContext(static_cast<int>(info->dwContextId));
  });
}

// The first matching branch decides the set: {mbYes, mbNo, mbCancel} gives MB_YESNOCANCEL, mbYes
// alone still gives MB_YESNO, and mbOK with mbYes gives MB_OK. mbCancel alone matches no branch
// and adds no bits, which is MB_OK.
UINT SkinMessageBoxStyle(TMsgDlgType kind, TMsgDlgButtons buttons) {
  static constexpr UINT kIcons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, 0};
  UINT style = kIcons[static_cast<int>(kind)];
  auto has = [&](TMsgDlgBtn b) { return buttons.Contains(b); };
  if (has(mbOK))
    style |= has(mbCancel) ? MB_OKCANCEL : MB_OK;
  else if (has(mbAbort) || has(mbIgnore))
    style |= MB_ABORTRETRYIGNORE;
  else if (has(mbYes) || has(mbNo))
    style |= has(mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
  else if (has(mbRetry))
    style |= MB_RETRYCANCEL;
  if (has(mbHelp)) style |= MB_HELP;
  return style;
}

int SkinMessageDlgPos(const std::optional<WideString>& caption, const WideString& text, TMsgDlgType kind,
                      int x, int y, int helpContext, TMsgDlgButtons buttons) {
  // A caption that is given but empty is used as it stands; only a missing one falls back to the
  // kind's.
  const WideString& title = caption ? *caption : MessageCaptions[static_cast<int>(kind)];
  MessageBoxPosX = x, MessageBoxPosY = y;
  Application->ModalStarted();
  // Runs on every way out, an exception included, so the modal state and the position cannot
  // outlast the box.
  ScopeGuard finished([] {
    Application->ModalFinished();
    MessageBoxPosX = MessageBoxPosY = -1;
  });
  // Sized by the header: the record is 40 bytes only in 32-bit programs.
  MSGBOXPARAMSW params{};
  params.cbSize = sizeof params;
  params.hwndOwner = Application->Handle();
  params.lpszText = reinterpret_cast<LPCWSTR>(text.c_str());
  params.lpszCaption = reinterpret_cast<LPCWSTR>(title.c_str());
  params.dwStyle = SkinMessageBoxStyle(kind, buttons);
  params.dwContextHelpId = static_cast<DWORD_PTR>(helpContext);
  params.lpfnMsgBoxCallback = &MessageBoxHelpCallback;
  // Taken before the windows are disabled, as disabling can change which one is active.
  HWND active = GetActiveWindow();
  const std::vector<HWND> disabled = DisableTaskWindows(nullptr);
  int result;
  {
    // The inner block enables the windows again before the focus returns below, because a disabled
    // window cannot take it.
    ScopeGuard enable([&] { EnableTaskWindows(disabled); });
    result = SkinBindings().MessageBoxIndirectW(&params);
  }
  if (active) {
    SetFocus(nullptr);
    SetFocus(active);
  }
  return result;
}

int SkinMessageDlg(const WideString& text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext) {
  return SkinMessageDlgPos(std::nullopt, text, kind, -1, -1, helpContext, buttons);
}

void ShowErrorMessage(const WideString& text) { SkinMessageDlg(text, mtError, TMsgDlgButtons{mbOK}, 0); }

}  // namespace tk
