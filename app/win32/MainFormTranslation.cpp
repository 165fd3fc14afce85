// The main window's side of a translation: starting the request with its wait text and busy animation,
// and showing the worker's outcome.
#include "app/LanguageDocument.h"
#include "app/Settings.h"
#include "app/TranslationReply.h"
#include "app/TranslationRequest.h"
#include "app/TranslationSession.h"
#include "app/win32/BusyAnimation.h"
#include "app/win32/LanguageLists.h"
#include "app/win32/MainForm.h"
#include "app/win32/WindowTarget.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/win32/RichPane.h"
#include "toolkit/controls/Application.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "unicode_controls/win32/IniHelpers.h"
#include "unicode_controls/win32/UniButtons.h"
#include "unicode_controls/win32/UniClipboard.h"
#include "unicode_controls/win32/UniComboBox.h"
#include "unicode_controls/win32/UniExtCtrls.h"

namespace tk {

namespace {
constexpr char kBusyAnimation[] = "fountain";
}  // namespace

void TfrmMain::btnTransClick(TObject*) { StartTranslation(); }

void TfrmMain::StartTranslation() {
  // A Translate queued while the one before is prepared or running does nothing.
  if (FSession->Pending()) return;
  const AnsiString from = SelectedLanguageCode(cmbFromLang);
  const AnsiString to = SelectedLanguageCode(cmbToLang);
  // A list left without a selection by a stored code it lacks (an edited settings file): the user
  // chooses, nothing is stored or sent.
  if (from.empty() || to.empty()) {
    ShowMessageBox(UiStrings.ChooseLanguage, TMessageBoxKind::Warning);
    return;
  }
  AppParams.FromLang = from;
  AppParams.ToLang = to;
  WriteIniString(IniPath, kGeneral, "FromLang", from);
  WriteIniString(IniPath, kGeneral, "ToLang", to);

  SourceText = GetPaneText(E1);
  if (SourceText.empty()) return;

  FSession->BeginRequest();
  ScopeGuard notSent([&] { FSession->CancelRequest(); });
  ShowPaneLine(E2, UiStrings.Pleasewait);
  Application->ProcessMessages();  // the wait text is painted before the work starts
  StartBusyAnimation(ImgLoad, kBusyAnimation);
  btnTrans->SetEnabled(false);
  FSession->Send(std::make_shared<TWindowTarget>(Handle()), BaseURL, SourceText, from, to);
  notSent.Dismiss();
}

void TfrmMain::WMTranslateDone(TMessage& message) {
  if (TakeOwnPost(message)) FinishTranslation(TTranslateMessage::Done);
}
void TfrmMain::WMTranslateFailed(TMessage& message) {
  if (TakeOwnPost(message)) FinishTranslation(TTranslateMessage::Failed);
}

void TfrmMain::FinishTranslation(TTranslateMessage message) {
  if (!FSession->Pending()) return;
  TShownOutcome outcome;
  {
    // Whatever happens while the outcome is shown, the window is idle again afterwards.
    ScopeGuard idle([&] {
      btnTrans->SetEnabled(true);
      StopBusyAnimation(ImgLoad);
    });
    const AnsiString proxy = FSession->RequestProxy();
    outcome = ShownOutcome(message, FSession->TakeReply(), proxy, BaseURL);
    if (!outcome.Error.empty())
      ShowPaneLine(E2, outcome.Error);
    else
      SetPaneText(E2, outcome.Translation);
  }
  // Only a translation goes to the clipboard: a failure leaves the user's clipboard as it was.
  if (outcome.Error.empty() && AppParams.AutoCopy) {
    LastResult = outcome.Translation;
    ClipboardText = outcome.Translation;
    GetUniClipboard()->SetWideText(ClipboardText);
  }
  if (E2->CanFocus()) SetActiveControl(E2);
}

}  // namespace tk
