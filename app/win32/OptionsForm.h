// TfrmOptions, the Options dialog: start with Windows, start hidden, automatic paste and copy, interface
// language, font size and the HTTP proxy. Every close saves its settings to the settings file.
#pragma once

#include <functional>

#include "app/win32/RootForm.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TEdit;
class TUniButton;
class TUniCheckBox;
class TUniComboBox;
class TUniGroupBox;
class TUniLabel;
class TUniPageControl;
class TUniPanel;
class TUniRadioButton;
class TUniTabSheet;
class TUniTrackBar;

class TfrmOptions : public TfrmRoot {
  TK_CLASS(TfrmOptions)
  TK_PUBLISHED_FIELDS
  TK_PUBLISHED_METHODS
  explicit TfrmOptions(TComponent* owner) : TfrmRoot(owner) {}

  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  // A manual proxy without address, or without a port from 1 to 65535 (said in a message), keeps the
  // dialog open on the Connection page; every other close saves the settings.
  void FormClose(TObject* sender, TCloseAction& action);
  void rbNoProxyClick(TObject* sender);
  void tbFontChange(TObject* sender);
  // Writes or deletes the Run value at once, on every change of the box.
  void chkAutoRunClick(TObject* sender);
  void btnDefaultClick(TObject* sender);

  // The interface languages of the program's document into cmbLang.
  void LoadInterfaceLanguageList();
  // The captions of the current interface language (UiStrings).
  void ApplyInterfaceTexts();
  // The controls take the settings of AppParams.
  void ShowSettings();
  // The controls' state into the settings file, without the proxy password when there is no proxy;
  // AppParams stays as it is (the main window reloads it).
  void SaveSettings();

  TUniPageControl* PageControl1 = nullptr;
  TUniTabSheet* tsGeneral = nullptr;
  TUniTabSheet* tsConnection = nullptr;
  TUniGroupBox* rgLang = nullptr;
  TUniLabel* labLang = nullptr;
  TUniComboBox* cmbLang = nullptr;
  TUniGroupBox* rgFont = nullptr;
  TUniTrackBar* tbFont = nullptr;
  TUniPanel* pnlTest = nullptr;
  TUniCheckBox* chkAutoRun = nullptr;
  TUniCheckBox* chkMinimize = nullptr;
  TUniCheckBox* chkAutoPaste = nullptr;
  TUniCheckBox* chkAutoCopy = nullptr;
  TUniGroupBox* rgProxySettings = nullptr;
  TUniRadioButton* rbNoProxy = nullptr;
  TUniRadioButton* rbManuallyProxy = nullptr;
  TUniLabel* labAddress = nullptr;
  TUniLabel* labPort = nullptr;
  TUniLabel* labUserName = nullptr;
  TUniLabel* labPassword = nullptr;
  TEdit* edtAddress = nullptr;
  TEdit* edtPort = nullptr;
  TEdit* edtUserName = nullptr;
  TEdit* edtPassword = nullptr;
  TUniButton* btnDefault = nullptr;
  TUniButton* btnOk = nullptr;
};

// The dialog as the Options command shows it: made without owner, its language list and texts filled.
TOwned<TfrmOptions> MakeOptionsDialog();
// The Options command: the dialog made without owner, its language list and texts filled, shown
// modally; then `afterClose` (the main window reloads and applies the settings), and the dialog freed,
// also when that fails.
void ShowOptionsDialog(const std::function<void()>& afterClose);

}  // namespace tk
