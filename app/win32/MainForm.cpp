// The main window's life: its definition's fields and handlers, the hidden start from the tray, showing,
// hiding to the tray instead of closing, the end of the Windows session, the settings it loads and the
// interface language it applies.
#include "app/win32/MainForm.h"

#include "app/LanguageDocument.h"
#include "app/Settings.h"
#include "app/TranslationSession.h"
#include "app/win32/AboutForm.h"
#include "app/win32/LanguageLists.h"
#include "app/win32/SettingsFile.h"
#include "app/win32/WindowTarget.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/win32/PrintComponent.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/OpenDialog.h"
#include "toolkit/controls/SelfPostedMessages.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/WideConvert.h"
#include "unicode_controls/win32/IniHelpers.h"
#include "unicode_controls/win32/TrayIcon.h"
#include "unicode_controls/win32/UniButtons.h"
#include "unicode_controls/win32/UniComCtrls.h"
#include "unicode_controls/win32/UniComboBox.h"
#include "unicode_controls/win32/UniExtCtrls.h"
#include "unicode_controls/win32/UniMenus.h"
#include "unicode_controls/win32/UniStdCtrls.h"
#include "xml/XmlDocument.h"

namespace tk {

TfrmMain* frmMain = nullptr;

TK_IMPLEMENT_CLASS(TfrmMain, TfrmRoot)
TK_FIELDS(TfrmMain, TK_FIELD(pnlTop), TK_FIELD(UniImage1), TK_FIELD(imgHelp), TK_FIELD(labHelp),
          TK_FIELD(UniBevel1), TK_FIELD(pnlFrom), TK_FIELD(Panel6), TK_FIELD(labFrom), TK_FIELD(cmbFromLang),
          TK_FIELD(pnl2), TK_FIELD(btnOpen), TK_FIELD(btnClear), TK_FIELD(btnSave), TK_FIELD(btnCopy),
          TK_FIELD(btnPaste), TK_FIELD(E1), TK_FIELD(pnlTo), TK_FIELD(Panel5), TK_FIELD(labTo),
          TK_FIELD(cmbToLang), TK_FIELD(btnSwap), TK_FIELD(ImgLoad), TK_FIELD(pnl1), TK_FIELD(btnClear2),
          TK_FIELD(btnSave2), TK_FIELD(btnCopy2), TK_FIELD(btnPaste2), TK_FIELD(btnPrint), TK_FIELD(m1),
          TK_FIELD(E2), TK_FIELD(pnlBottom), TK_FIELD(btnTrans), TK_FIELD(Bar), TK_FIELD(RPStyle1),
          TK_FIELD(ImageList), TK_FIELD(pmHelp), TK_FIELD(miOpen), TK_FIELD(N5), TK_FIELD(miOptions),
          TK_FIELD(N3), TK_FIELD(miWebSite), TK_FIELD(miContactUs), TK_FIELD(N1), TK_FIELD(miAbout),
          TK_FIELD(N4), TK_FIELD(miClose), TK_FIELD(dgOpen), TK_FIELD(dgSave), TK_FIELD(rpprnt1),
          TK_FIELD(TrayIcon1))
TK_METHODS(TfrmMain, TK_METHOD(TrayIcon1Startup), TK_METHOD(FormCreate), TK_METHOD(FormShow),
           TK_METHOD(FormCloseQuery), TK_METHOD(TrayIcon1Click), TK_METHOD(TrayIcon1DblClick),
           TK_METHOD(miOpenClick), TK_METHOD(miCloseClick), TK_METHOD(btnTransClick), TK_METHOD(btnOpenClick),
           TK_METHOD(btnSaveClick), TK_METHOD(btnClearClick), TK_METHOD(btnCopyClick),
           TK_METHOD(btnPasteClick), TK_METHOD(btnPrintClick), TK_METHOD(btnSwapClick),
           TK_METHOD(labHelpClick), TK_METHOD(miOptionsClick), TK_METHOD(miAboutClick),
           TK_METHOD(miWebSiteClick), TK_METHOD(miContactUsClick), TK_METHOD(E2Jump),
           TK_METHOD(E2RPMouseMove), TK_METHOD(FormResize), TK_METHOD(FormCanResize))
TK_MESSAGES(TfrmMain, TK_MESSAGE(WM_TRANSLATE_DONE, WMTranslateDone),
            TK_MESSAGE(WM_TRANSLATE_FAILED, WMTranslateFailed),
            TK_MESSAGE(WM_QUERYENDSESSION, WMQueryEndSession), TK_MESSAGE(WM_ENDSESSION, WMEndSession),
            TK_MESSAGE(WM_SYSCOMMAND, WMSysCommand), TK_MESSAGE(WM_STARTUP_FAILED, WMStartupFailed),
            TK_MESSAGE(WM_INVALID_PROXY_PORT, WMInvalidProxyPort))

namespace {
constexpr char kNormalTextFace[] = "Arial";

}  // namespace

TfrmMain::TfrmMain(TComponent* owner) : TfrmRoot(owner), FSession(std::make_unique<TTranslationSession>()) {}

TfrmMain::~TfrmMain() {
  FSession.reset();
  if (frmMain == this) frmMain = nullptr;
}

// ---- life cycle

void TfrmMain::TrayIcon1Startup(TObject*, bool& showMainForm) {
  // The definition has been read up to the tray icon, its last component, but the fields are bound only
  // once the whole definition is in.
  BindFields(this);
  AppParams.Minimize = ReadIniBool(ProgramFolder() + kIniFileName, kGeneral, "Minimize") ? 1 : 0;
  if (AppParams.Minimize) {
    // A failure here would end the program before it ran: it is reported once the message loop runs, and
    // the hidden start goes on.
    try {
      FormCreate(this);
      LoadSettings();
      ApplyInterfaceLanguage();
      ApplyProxySettings();
    } catch (...) {
      FStartupFailure = std::current_exception();
    }
    showMainForm = false;
  } else {
    SetActiveControl(E1);
  }
}

void TfrmMain::FormCreate(TObject*) {
  CloseToTray = 1;
  TrayIcon1->SetHint(kProductTitle);
  Application->OnActivate = TNotifyEvent(this, &TfrmMain::FormActivate);
  Application->SetTitle(kProductTitle);
  SetWideControlText(this, AnsiToWide(kProductTitle));
  Bar->Panels()->Items(0)->SetText(kStatusNotice);
  IniPath = ProgramFolder() + kIniFileName;
  E1->OnChanging = TRPChangingEvent(this, &TfrmMain::E1Changing);
  E1->OnChange = TNotifyEvent(this, &TfrmMain::E1Change);
  if (FStartupFailure) PostPrivateMessage(Handle(), WM_STARTUP_FAILED, 0);
}

bool TfrmMain::TakeOwnPost(const TMessage& message) {
  return TakePrivatePost(Handle(), message.Msg, message.WParam, message.LParam);
}

void TfrmMain::WMStartupFailed(TMessage& message) {
  if (!TakeOwnPost(message) || !FStartupFailure) return;
  const std::exception_ptr failure = FStartupFailure;
  FStartupFailure = nullptr;
  try {
    std::rethrow_exception(failure);
  } catch (...) {
    Application->HandleException(this);
  }
}

void TfrmMain::FormShow(TObject*) {
  LoadSettings();
  ApplyInterfaceLanguage();
  ApplyProxySettings();
  // The window's first WM_SIZE comes with its first show, and until then the panes keep the heights of
  // the definition. Laid out here, while the window is hidden, the show finds them in place instead of
  // moving them and formatting both panes again on the screen.
  FormResize(this);
}

void TfrmMain::FormCloseQuery(TObject*, bool& canClose) {
  canClose = CloseToTray == 0 || SessionEnding == 1;
  if (canClose) return;
  TrayIcon1->HideMainForm();
  TrayIcon1->SetIconVisible(true);
}

void TfrmMain::TrayIcon1Click(TObject* sender) { miOpenClick(sender); }
void TfrmMain::TrayIcon1DblClick(TObject* sender) { miOpenClick(sender); }

void TfrmMain::miOpenClick(TObject*) {
  TrayIcon1->ShowMainForm();
  if (E1->CanFocus()) SetActiveControl(E1);
}

void TfrmMain::miCloseClick(TObject*) {
  CloseToTray = 0;
  Close();
}

void TfrmMain::WMQueryEndSession(TMessage& message) {
  SessionEnding = 1;
  message.Result = 1;
}

void TfrmMain::WMEndSession(TMessage& message) {
  if (message.WParam == 0) SessionEnding = 0;
  Inherited(&ClassInfo, message);
}

void TfrmMain::WMSysCommand(TMessage& message) {
  Inherited(&ClassInfo, message);
  if (message.WParam == SC_RESTORE) pnlFrom->SetClientHeight(pnlFrom->ClientHeight() + 1);
}

// ---- settings and interface language

void TfrmMain::LoadSettings() {
  ReadSettings(IniPath, AppParams);
  TFontInfo* normal = RPStyle1->TextStyles()->GetItem(0);
  normal->FontName = kNormalTextFace;
  normal->Size = AppParams.FontSize;
  E1->Reformat();
  E2->Reformat();
}

void TfrmMain::ApplyProxySettings() {
  if (AppParams.NoProxy || IsValidProxyPort(AppParams.Port)) {
    FSession->ApplyProxySettings(AppParams);
    return;
  }
  // AppParams keeps the port, so that Options shows the user what to mend.
  TParams direct = AppParams;
  direct.NoProxy = 1;
  FSession->ApplyProxySettings(direct);
  if (FInvalidPortTold) return;
  FInvalidPortTold = true;
  PostPrivateMessage(Handle(), WM_INVALID_PROXY_PORT, 0);
}

void TfrmMain::WMInvalidProxyPort(TMessage& message) {
  if (!TakeOwnPost(message)) return;
  ShowMessageBox(UiStrings.InvalidPort, TMessageBoxKind::Warning);
}

void TfrmMain::ApplyInterfaceLanguage() {
  // The defaults wait for the lists, since the target language's is one of their codes; an empty
  // interface language reads the English block meanwhile, the one its default names.
  LoadLanguageStrings(AppParams.DisplayLanguageCode);
  ArrangeLanguageControls();
  FillLanguageDefaults(IniPath, AppParams,
                       [&](const AnsiString& code) { return IndexOfLanguage(cmbToLang, code) >= 0; });
  SelectLanguage(cmbFromLang, AppParams.FromLang);
  SelectLanguage(cmbToLang, AppParams.ToLang);
}

bool TfrmMain::LoadLanguageStrings(const AnsiString& code) {
  ClearLanguageList(cmbFromLang);
  ClearLanguageList(cmbToLang);
  const TLanguageBlock block = LoadLanguageResourceBlock(code);
  std::vector<TLanguageEntry> targets;
  for (const TLanguageEntry& e : block.Languages)
    if (e.Code != "auto") targets.push_back(e);
  FillLanguageList(cmbFromLang, block.Languages);
  FillLanguageList(cmbToLang, targets);
  UiStrings = TUiStrings{};  // the English texts stand in for those the block lacks
  for (const TInterfaceText& t : block.Texts) {
    if (WideString* field = UiStringFor(UiStrings, t.Id)) *field = t.Text;
    const std::pair<const char*, TControl*> captions[] = {
        {"Source", labFrom}, {"Target", labTo}, {"Trans", btnTrans}, {"Help", labHelp}};
    for (const auto& [id, control] : captions)
      if (t.Id == id) SetWideControlText(control, t.Text);
    const std::pair<const char*, TUniMenuItem*> items[] = {
        {"Options", miOptions},   {"About", miAbout}, {"Contactus", miContactUs},
        {"Visithome", miWebSite}, {"Open", miOpen},   {"Close", miClose}};
    for (const auto& [id, item] : items)
      if (t.Id == id) item->SetCaption(t.Text);
    const std::pair<const char*, TControl*> hints[] = {{"Open", btnOpen},
                                                       {"Clear", btnClear},
                                                       {"Clear", btnClear2},
                                                       {"Save", btnSave},
                                                       {"Save", btnSave2},
                                                       {"CopyToClipboard", btnCopy},
                                                       {"CopyToClipboard", btnCopy2},
                                                       {"PasteFromClipboard", btnPaste},
                                                       {"PasteFromClipboard", btnPaste2},
                                                       {"Swap", btnSwap},
                                                       {"Print", btnPrint}};
    for (const auto& [id, control] : hints)
      if (t.Id == id) SetWideControlHint(control, t.Text);
    if (t.Id == "StatusNotice") Bar->Panels()->Items(0)->SetText(t.Text);
  }
  return true;
}

}  // namespace tk
