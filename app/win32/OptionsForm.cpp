// The Options dialog: showing the settings, the controls' rules, Default, and saving on close.
#include "app/win32/OptionsForm.h"

#include "app/Settings.h"
#include "app/win32/LanguageLists.h"
#include "app/win32/SettingsFile.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/platform/Modules.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/WideConvert.h"
#include "unicode_controls/win32/IniHelpers.h"
#include "unicode_controls/win32/UniComCtrls.h"
#include "unicode_controls/win32/UniComboBox.h"
#include "unicode_controls/win32/UniExtCtrls.h"
#include "unicode_controls/win32/UniStdCtrls.h"
#include "xml/XmlDocument.h"

namespace tk {

// Carries the settings from AppParams into the dialog's controls and from the controls into the
// settings file. MakeOptionsDialog fills the language list and the captions first, FormShow then
// sets the controls from AppParams, and FormClose checks a manual proxy before it lets
// SaveSettings write. The save leaves AppParams alone, so whoever shows the dialog has to reload
// the settings from the file afterwards. The auto-run box is the exception to saving on close, as
// its click handler acts at once.
TK_IMPLEMENT_CLASS(TfrmOptions, TfrmRoot)
TK_FIELDS(TfrmOptions, TK_FIELD(PageControl1), TK_FIELD(tsGeneral), TK_FIELD(tsConnection), TK_FIELD(rgLang),
          TK_FIELD(labLang), TK_FIELD(cmbLang), TK_FIELD(rgFont), TK_FIELD(tbFont), TK_FIELD(pnlTest),
          TK_FIELD(chkAutoRun), TK_FIELD(chkMinimize), TK_FIELD(chkAutoPaste), TK_FIELD(chkAutoCopy),
          TK_FIELD(rgProxySettings), TK_FIELD(rbNoProxy), TK_FIELD(rbManuallyProxy), TK_FIELD(labAddress),
          TK_FIELD(labPort), TK_FIELD(labUserName), TK_FIELD(labPassword), TK_FIELD(edtAddress),
          TK_FIELD(edtPort), TK_FIELD(edtUserName), TK_FIELD(edtPassword), TK_FIELD(btnDefault),
          TK_FIELD(btnOk))
TK_METHODS(TfrmOptions, TK_METHOD(FormCreate), TK_METHOD(FormShow), TK_METHOD(FormClose),
           TK_METHOD(rbNoProxyClick), TK_METHOD(tbFontChange), TK_METHOD(chkAutoRunClick),
           TK_METHOD(btnDefaultClick))

namespace {
constexpr char kFontSizeFormat[] = " (%dpx)";
}  // namespace

void TfrmOptions::FormCreate(TObject* sender) {
  TfrmRoot::FormCreate(sender);
  // The dialog opens on its first page, whichever page its definition left active.
  PageControl1->SetActivePageIndex(0);
}

void TfrmOptions::FormShow(TObject*) { ShowSettings(); }

// Has to run before ShowSettings, which selects the stored language among these entries.
void TfrmOptions::LoadInterfaceLanguageList() {
  FillLanguageList(cmbLang, ReadInterfaceLanguages(*LoadLanguageResource()));
}

// The caption of rgFont set here is only the bare label: tbFontChange replaces it with label and
// size, so calling this on a dialog already shown would drop the size until the slider moves.
void TfrmOptions::ApplyInterfaceTexts() {
  SetWideControlText(this, UiStrings.Options);
  SetWideControlText(tsGeneral, UiStrings.Preferences);
  SetWideControlText(tsConnection, UiStrings.Connection);
  SetWideControlText(chkAutoRun, UiStrings.AutoRun);
  SetWideControlText(chkMinimize, UiStrings.Minimize);
  SetWideControlText(chkAutoPaste, UiStrings.AutoPaste);
  SetWideControlText(chkAutoCopy, UiStrings.AutoCopy);
  SetWideControlText(rgFont, UiStrings.FontSize);
  SetWideControlText(rgLang, UiStrings.InterfaceLanguage);
  SetWideControlText(labLang, UiStrings.SelectLanguage);
  SetWideControlText(rgProxySettings, UiStrings.ProxySettings);
  SetWideControlText(rbNoProxy, UiStrings.NoProxy);
  SetWideControlText(rbManuallyProxy, UiStrings.ManuallyProxy);
  SetWideControlText(labAddress, UiStrings.Address);
  SetWideControlText(labPort, UiStrings.Port);
  SetWideControlText(labUserName, UiStrings.Username);
  SetWideControlText(labPassword, UiStrings.Password);
  SetWideControlText(btnDefault, UiStrings.Default);
}

void TfrmOptions::ShowSettings() {
  // Ticking or clearing the auto-run box updates the Run value at once.
  chkAutoRun->SetChecked(AppParams.AutoRun != 0);
  chkMinimize->SetChecked(AppParams.Minimize != 0);
  chkAutoPaste->SetChecked(AppParams.AutoPaste != 0);
  chkAutoCopy->SetChecked(AppParams.AutoCopy != 0);
  SelectLanguage(cmbLang, AppParams.DisplayLanguageCode);
  tbFont->SetPosition(AppParams.FontSize);
  // Called directly so that caption and sample match the size even if setting the position raised
  // no change event.
  tbFontChange(tbFont);
  TEdit* const edits[] = {edtAddress, edtPort, edtUserName, edtPassword};
  if (AppParams.NoProxy) {
    rbNoProxy->SetChecked(true);
    rbManuallyProxy->SetChecked(false);
    // The stored proxy values are not shown without a proxy, and since SaveSettings writes what
    // the edits hold, closing in this state stores them empty.
    for (TEdit* e : edits) e->SetText(u"");
  } else {
    rbManuallyProxy->SetChecked(true);
    rbNoProxy->SetChecked(false);
    // Paired with edits by index, so both arrays must keep the same order.
    const AnsiString values[] = {AppParams.Address, AppParams.Port, AppParams.UserName, AppParams.Password};
    for (size_t i = 0; i < std::size(edits); ++i) edits[i]->SetText(AnsiToWide(values[i]));
  }
  // Only after both radio buttons are set, because the handler reads their state and not its
  // sender.
  rbNoProxyClick(rbNoProxy);
}

// Locks the four proxy edits and greys them unless the manual proxy is chosen; their text stays,
// so switching back and forth loses nothing typed.
void TfrmOptions::rbNoProxyClick(TObject*) {
  const bool manual = rbManuallyProxy->Checked();
  for (TEdit* e : {edtAddress, edtPort, edtUserName, edtPassword}) {
    e->SetReadOnly(!manual);
    e->SetColor(manual ? clWindow : clBtnFace);
  }
}

void TfrmOptions::tbFontChange(TObject*) {
  const int size = tbFont->Position();
  // Built from the plain label each time, so sizes do not pile up: size 12 appends " (12px)".
  SetWideControlText(rgFont, UiStrings.FontSize + AnsiToWide(Format(kFontSizeFormat, {size})));
  pnlTest->Font()->SetSize(size);
}

void TfrmOptions::chkAutoRunClick(TObject*) {
  SetAutoRunValue(AppParams, chkAutoRun->Checked(), platform::ModuleFileName(0));
}

// Changes the controls only; the file follows when the dialog closes. The auto-run and minimize
// boxes keep their state, and the proxy edits keep their text though they become read-only.
void TfrmOptions::btnDefaultClick(TObject*) {
  chkAutoPaste->SetChecked(false);
  chkAutoCopy->SetChecked(false);
  SelectLanguage(cmbLang, "en");
  tbFont->SetPosition(kDefaultFontSize);
  tbFontChange(tbFont);
  rbNoProxy->SetChecked(true);
  rbManuallyProxy->SetChecked(false);
  rbNoProxyClick(rbNoProxy);
}

void TfrmOptions::FormClose(TObject*, TCloseAction& action) {
  if (rbManuallyProxy->Checked()) {
    // Cancels the close and leads the user to the edit at fault. The page comes forward first,
    // since an edit on a hidden page cannot take the focus.
    const auto stayOn = [&](TEdit* edit) {
      action = caNone;
      PageControl1->SetActivePage(tsConnection);
      edit->SetFocus();
    };
    // Blanks alone count as a value.
    for (TEdit* required : {edtAddress, edtPort}) {
      // The first empty edit, address before port, gets the focus without a message.
      if (!required->Text().empty()) continue;
      stayOn(required);
      return;
    }
    // A port that is no port would leave every translation without the proxy the user set.
    if (!IsValidProxyPort(edtPort->AnsiText())) {
      // Reached only with both edits filled: a port of 70000, for example, is refused here and
      // nothing is saved.
      ShowMessageBox(UiStrings.InvalidPort, TMessageBoxKind::Warning);
      stayOn(edtPort);
      return;
    }
  }
  SaveSettings();
}

void TfrmOptions::SaveSettings() {
  WriteIniInteger(IniPath, kGeneral, "Translator", 0);
  WriteIniBool(IniPath, kGeneral, "AutoRun", chkAutoRun->Checked());
  WriteIniBool(IniPath, kGeneral, "Minimize", chkMinimize->Checked());
  WriteIniBool(IniPath, kGeneral, "AutoPaste", chkAutoPaste->Checked());
  WriteIniBool(IniPath, kGeneral, "AutoCopy", chkAutoCopy->Checked());
  // Without a selection (a stored code that names no entry) the stored interface language stays.
  const AnsiString language = SelectedLanguageCode(cmbLang);
  if (!language.empty()) WriteIniString(IniPath, kGeneral, "DisplayLanguageCode", language);
  WriteIniInteger(IniPath, kGeneral, "FontSize", tbFont->Position());
  WriteIniBool(IniPath, kConnection, "NoProxy", rbNoProxy->Checked());
  WriteIniString(IniPath, kConnection, "Address", edtAddress->AnsiText());
  WriteIniString(IniPath, kConnection, "Port", edtPort->AnsiText());
  WriteIniString(IniPath, kConnection, "UserName", edtUserName->AnsiText());
  // Without a proxy its password has no use: it is not kept in plain text.
  WriteIniString(IniPath, kConnection, "Password",
                 rbNoProxy->Checked() ? AnsiString() : edtPassword->AnsiText());
}

// Without an owner, the returned TOwned alone frees the dialog.
TOwned<TfrmOptions> MakeOptionsDialog() {
  TOwned<TfrmOptions> dialog(Create<TfrmOptions>(nullptr));
  dialog->LoadInterfaceLanguageList();
  dialog->ApplyInterfaceTexts();
  return dialog;
}

void ShowOptionsDialog(const std::function<void()>& afterClose) {
  TOwned<TfrmOptions> dialog = MakeOptionsDialog();
  dialog->ShowModal();
  // Runs after the modal loop, when FormClose has already written the file, so a callback that
  // reloads the settings reads the new values. It runs however the dialog was closed; an empty
  // function is skipped.
  if (afterClose) afterClose();
}

}  // namespace tk
