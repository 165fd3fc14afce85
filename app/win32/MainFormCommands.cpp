// The main window's commands: the pane buttons and printing the result, swapping the languages, the help
// menu with its web and mail items, the result pane's links, the automatic paste, Options and About, and
// the layout rules.
#include <algorithm>

#include "toolkit/platform/win32/Win32.h"
// After the Windows header they need.
#include <mmsystem.h>
#include <shellapi.h>

#include "app/CompanionFiles.h"
#include "app/LinkRules.h"
#include "app/Settings.h"
#include "app/win32/AboutForm.h"
#include "app/win32/LanguageLists.h"
#include "app/win32/MainForm.h"
#include "app/win32/OptionsForm.h"
#include "app/win32/SourceFileOpen.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/win32/PrintComponent.h"
#include "richtext/layout/win32/RichPane.h"
#include "toolkit/controls/OpenDialog.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"
#include "unicode_controls/win32/UniButtons.h"
#include "unicode_controls/win32/UniClipboard.h"
#include "unicode_controls/win32/UniComCtrls.h"
#include "unicode_controls/win32/UniComboBox.h"
#include "unicode_controls/win32/UniExtCtrls.h"
#include "unicode_controls/win32/UniMenus.h"
#include "unicode_controls/win32/UniStdCtrls.h"

namespace tk {

namespace {
constexpr char kHomePage[] = "http://www.zelmo-translator.example/";
constexpr char kContactMail[] =
    "mailto: support@zelmo-translator.example?subject=Question for Zelmo Translator Pro";
constexpr int kMinimumWidth = 370;
constexpr int kMinimumHeight = 550;

void OpenWithShell(const AnsiString& target, int show) {
  ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, show);
}
}  // namespace

TCustomRichPane* TfrmMain::PaneOfTag(int tag) { return tag == 0 ? E1 : static_cast<TCustomRichPane*>(E2); }

void TfrmMain::btnOpenClick(TObject*) {
  if (!dgOpen->Execute()) return;
  // The file's lines follow what the pane holds (an empty editor's one empty paragraph is no line of its
  // own, or the file would start one line down), as one step that Undo takes back.
  AppendTextFileUndoable(E1, dgOpen->FileName());
}

void TfrmMain::btnSaveClick(TObject* sender) {
  TCustomRichPane* pane = PaneOfTag(static_cast<TComponent*>(sender)->Tag());
  if (GetPaneText(pane).empty()) return;
  if (dgSave->Execute()) pane->SaveText(dgSave->FileName(), 0);
}

void TfrmMain::btnClearClick(TObject* sender) {
  TCustomRichPane* pane = PaneOfTag(static_cast<TComponent*>(sender)->Tag());
  pane->Clear();
  pane->Format();
}

void TfrmMain::btnCopyClick(TObject* sender) {
  ClipboardText = GetPaneText(PaneOfTag(static_cast<TComponent*>(sender)->Tag()));
  GetUniClipboard()->SetWideText(ClipboardText);
}

void TfrmMain::btnPasteClick(TObject* sender) {
  PasteInto(static_cast<TComponent*>(sender)->Tag(), TPasteSource::Button);
}

void TfrmMain::PasteInto(int tag, TPasteSource source) {
  ClipboardText = GetUniClipboard()->GetWideText();
  if (tag == 0) {
    // A translation that AutoCopy put on the clipboard does not come back as the source.
    if (source == TPasteSource::Automatic && (ClipboardText.empty() || ClipboardText == LastResult)) return;
    SetPaneText(E1, ClipboardText);
    SourceText = ClipboardText;
    return;
  }
  if (ClipboardText.empty()) return;
  SetPaneText(E2, ClipboardText);
  LastResult = ClipboardText;
}

void TfrmMain::FormActivate(TObject*) {
  if (AppParams.AutoPaste) PasteInto(0, TPasteSource::Automatic);
}

void TfrmMain::btnPrintClick(TObject*) {
  // The print copy reads the result pane's items in place and keeps pointing at them: a copy for this job
  // alone, with the window's print settings, never outlives the items (the next result or the window's
  // end frees them).
  TOwned<TRPPrint> job(Create<TRPPrint>(nullptr));
  job->SetLeftMarginMM(rpprnt1->LeftMarginMM());
  job->SetRightMarginMM(rpprnt1->RightMarginMM());
  job->SetTopMarginMM(rpprnt1->TopMarginMM());
  job->SetBottomMarginMM(rpprnt1->BottomMarginMM());
  job->PreviewCorrection = rpprnt1->PreviewCorrection;
  job->AssignSource(E2);
  job->FormatPages();
  if (job->GetPagesCount() > 0) job->Print(kProductTitle, 1, false);
}

void TfrmMain::btnSwapClick(TObject*) {
  const WideString source = GetPaneText(E1);
  const WideString result = GetPaneText(E2);
  const AnsiString from = SelectedLanguageCode(cmbFromLang);
  const AnsiString to = SelectedLanguageCode(cmbToLang);
  if (!to.empty()) SelectLanguage(cmbFromLang, to);
  // Detection has no place in the target list: with it, the target stays.
  if (!from.empty() && from != "auto") SelectLanguage(cmbToLang, from);
  // After the languages: each pane's lines take the direction of its new language.
  SetPaneText(E2, source);
  SetPaneText(E1, result);
}

void TfrmMain::labHelpClick(TObject* sender) {
  TUniMenuItem* const trayItems[] = {N4, N5, miClose, miOpen};
  for (TUniMenuItem* item : trayItems) item->SetVisible(false);
  // The tray icon's use of the same menu shows them all.
  ScopeGuard restore([&] {
    for (TUniMenuItem* item : trayItems) item->SetVisible(true);
  });
  auto* control = static_cast<TControl*>(sender);
  if (control != imgHelp && control != labHelp) return;
  const TPoint below = ClientToScreen({control->Left(), control->Top() + control->Height()});
  pmHelp->Popup(below.X, below.Y + 4);
}

void TfrmMain::miOptionsClick(TObject*) {
  ShowOptionsDialog([this] {
    LoadSettings();
    ApplyProxySettings();
    ApplyInterfaceLanguage();
  });
}

void TfrmMain::miAboutClick(TObject*) { ShowAboutDialog(); }

void TfrmMain::miWebSiteClick(TObject*) { OpenWithShell(kHomePage, SW_SHOWMAXIMIZED); }

void TfrmMain::miContactUsClick(TObject*) { OpenWithShell(kContactMail, SW_SHOWNORMAL); }

void TfrmMain::E2Jump(TObject*, Longint id) {
  const int itemNo = E2->GetJumpItemNo(id);
  if (itemNo < 0) return;
  // The result pane shows what a web service returned: only web and mail links are opened.
  const AnsiString target = ShellTargetForLink(E2->GetItemText(itemNo));
  if (!target.empty()) OpenWithShell(target, SW_SHOWMAXIMIZED);
}

void TfrmMain::E2RPMouseMove(TObject*, Longint id) {
  if (id == -1) return;
  const WideString sound = WideProgramFolder() + AnsiToWide(kHoverSoundFileName);
  PlaySoundW(reinterpret_cast<LPCWSTR>(sound.c_str()), nullptr, SND_FILENAME | SND_ASYNC);
}

void TfrmMain::FormCanResize(TObject*, int& newWidth, int& newHeight, bool&) {
  // Each side on its own: a size below the smallest becomes the smallest.
  newWidth = std::max(newWidth, kMinimumWidth);
  newHeight = std::max(newHeight, kMinimumHeight);
}

void TfrmMain::FormResize(TObject*) {
  if (!pnlTop || !pnlFrom) return;  // resized while its definition is read
  const int h = ClientHeight() - (pnlTop->ClientHeight() + pnlBottom->ClientHeight() + Bar->ClientHeight());
  pnlFrom->SetClientHeight(h / 2);
}

void TfrmMain::ArrangeLanguageControls() {
  const int x = std::max(labFrom->Left() + labFrom->Width() + 10, labTo->Left() + labTo->Width() + 10);
  cmbFromLang->SetLeft(x);
  cmbToLang->SetLeft(x);
  btnSwap->SetLeft(cmbToLang->Left() + cmbToLang->Width() + 10);
  ImgLoad->SetLeft(btnSwap->Left() + btnSwap->Width() + 20);
  imgHelp->SetLeft(labHelp->Left() - 20);
}

}  // namespace tk
