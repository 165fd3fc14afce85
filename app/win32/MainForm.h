// TfrmMain, the program's one main window: the two rich-text panes with their language lists, the
// Translate command and the worker's outcome, the settings and interface language it applies, its life
// in the notification area, and the pane, help and link commands.
#pragma once

#include <exception>
#include <memory>

#include "app/win32/ProgramMessages.h"
#include "app/win32/RootForm.h"
#include "toolkit/controls/MessageTable.h"
#include "toolkit/controls/Messages.h"

namespace tk {

class TCustomRichPane;
class TCustomRichPaneEdit;
class TImageList;
class TRichPane;
class TRichPaneEdit;
class TRPPrint;
class TOpenDialog;
class TRPStyle;
class TSaveDialog;
class TTranslationSession;
class TTrayIcon;
class TUniBevel;
class TUniBitBtn;
class TUniComboBox;
class TUniImage;
class TUniLabel;
class TUniMemo;
class TUniMenuItem;
class TUniPanel;
class TUniPopupMenu;
class TUniSpeedButton;
class TUniStatusBar;
enum class TTranslateMessage;

// How a Paste reached the source pane: from its button, or from the automatic paste on activation.
enum class TPasteSource { Button, Automatic };

class TfrmMain : public TfrmRoot {
  TK_CLASS(TfrmMain)
  TK_PUBLISHED_FIELDS
  TK_PUBLISHED_METHODS
  TK_MESSAGE_MAP

  explicit TfrmMain(TComponent* owner);
  // A worker still running delivers nothing more.
  ~TfrmMain() override;

  // ---- life cycle (MainForm.cpp)
  void TrayIcon1Startup(TObject* sender, bool& showMainForm);
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& canClose);
  void TrayIcon1Click(TObject* sender);
  void TrayIcon1DblClick(TObject* sender);
  void miOpenClick(TObject* sender);
  void miCloseClick(TObject* sender);

  // ---- translation (MainFormTranslation.cpp)
  void btnTransClick(TObject* sender);
  // Sends the source pane's text from the selected source language to the selected target language.
  // Nothing happens while a request is pending or when the source pane holds no text.
  void StartTranslation();
  // The proxy of AppParams for the next requests (MainForm.cpp). A stored port that is no port (the settings
  // file edited by hand, or written before Options checked it) means no proxy, and the user is told once per
  // run.
  void ApplyProxySettings();

  // ---- settings and interface language (MainForm.cpp)
  void LoadSettings();
  void ApplyInterfaceLanguage();
  // Fills both language lists and sets the captions and UiStrings from the block of `code` (the English
  // block when no block has that code).
  bool LoadLanguageStrings(const AnsiString& code);

  // ---- panes (PaneText.cpp)
  // The pane's lines (paragraphs and line breaks) joined with CR LF, trimmed of white space and control
  // characters at both ends.
  WideString GetPaneText(TCustomRichPane* pane);
  // No items, or only the empty paragraph an editor keeps for its caret.
  static bool HoldsNoText(TCustomRichPane* pane);
  // The pane holds the text one paragraph per line (CR LF, lone LF and lone CR end a line).
  void SetPaneText(TCustomRichPane* pane, const WideString& text);
  // Clears the pane and shows one line: an error or the wait text.
  void ShowPaneLine(TCustomRichPane* pane, const WideString& line);
  // The source pane's paragraphs that a change touched (typing, a paste, a drop, an undo) take the
  // direction of their text by the rule of SetPaneText; one with no letter with a direction keeps its own.
  // The direction is the text's, not an edit of its own: it takes no undo step.
  void E1Changing(TCustomRichPaneEdit* sender, bool& canEdit);
  void E1Change(TObject* sender);

  // ---- commands (MainFormCommands.cpp)
  void btnOpenClick(TObject* sender);
  void btnSaveClick(TObject* sender);
  void btnClearClick(TObject* sender);
  void btnCopyClick(TObject* sender);
  void btnPasteClick(TObject* sender);
  // Prints the result pane as one job, when it makes at least one page.
  void btnPrintClick(TObject* sender);
  void btnSwapClick(TObject* sender);
  void labHelpClick(TObject* sender);
  void miOptionsClick(TObject* sender);
  void miAboutClick(TObject* sender);
  void miWebSiteClick(TObject* sender);
  void miContactUsClick(TObject* sender);
  void E2Jump(TObject* sender, Longint id);
  void E2RPMouseMove(TObject* sender, Longint id);
  void FormActivate(TObject* sender);
  void FormResize(TObject* sender);
  void FormCanResize(TObject* sender, int& newWidth, int& newHeight, bool& resize);
  void ArrangeLanguageControls();
  // Paste into the pane with tag 0 (source) or 1 (result).
  void PasteInto(int tag, TPasteSource source);

  TTranslationSession& Session() { return *FSession; }

  Byte SessionEnding = 0;
  Byte CloseToTray = 0;
  WideString SourceText;
  WideString LastResult;
  WideString ClipboardText;

  TUniPanel* pnlTop = nullptr;
  TUniImage* UniImage1 = nullptr;
  TUniImage* imgHelp = nullptr;
  TUniLabel* labHelp = nullptr;
  TUniBevel* UniBevel1 = nullptr;
  TUniPanel* pnlFrom = nullptr;
  TUniPanel* Panel6 = nullptr;
  TUniLabel* labFrom = nullptr;
  TUniComboBox* cmbFromLang = nullptr;
  TUniPanel* pnl2 = nullptr;
  TUniSpeedButton* btnOpen = nullptr;
  TUniSpeedButton* btnClear = nullptr;
  TUniSpeedButton* btnSave = nullptr;
  TUniSpeedButton* btnCopy = nullptr;
  TUniSpeedButton* btnPaste = nullptr;
  TRichPaneEdit* E1 = nullptr;
  TUniPanel* pnlTo = nullptr;
  TUniPanel* Panel5 = nullptr;
  TUniLabel* labTo = nullptr;
  TUniComboBox* cmbToLang = nullptr;
  TUniSpeedButton* btnSwap = nullptr;
  TUniImage* ImgLoad = nullptr;
  TUniPanel* pnl1 = nullptr;
  TUniSpeedButton* btnClear2 = nullptr;
  TUniSpeedButton* btnSave2 = nullptr;
  TUniSpeedButton* btnCopy2 = nullptr;
  TUniSpeedButton* btnPaste2 = nullptr;
  TUniSpeedButton* btnPrint = nullptr;
  TUniMemo* m1 = nullptr;
  TRichPane* E2 = nullptr;
  TUniPanel* pnlBottom = nullptr;
  TUniBitBtn* btnTrans = nullptr;
  TUniStatusBar* Bar = nullptr;
  TRPStyle* RPStyle1 = nullptr;
  TImageList* ImageList = nullptr;
  TUniPopupMenu* pmHelp = nullptr;
  TUniMenuItem* miOpen = nullptr;
  TUniMenuItem* N5 = nullptr;
  TUniMenuItem* miOptions = nullptr;
  TUniMenuItem* N3 = nullptr;
  TUniMenuItem* miWebSite = nullptr;
  TUniMenuItem* miContactUs = nullptr;
  TUniMenuItem* N1 = nullptr;
  TUniMenuItem* miAbout = nullptr;
  TUniMenuItem* N4 = nullptr;
  TUniMenuItem* miClose = nullptr;
  TOpenDialog* dgOpen = nullptr;
  TSaveDialog* dgSave = nullptr;
  TRPPrint* rpprnt1 = nullptr;
  TTrayIcon* TrayIcon1 = nullptr;

 protected:
  // ---- the window's messages (MainForm.cpp)
  void WMTranslateDone(TMessage& message);    // MainFormTranslation.cpp
  void WMTranslateFailed(TMessage& message);  // MainFormTranslation.cpp
  void WMQueryEndSession(TMessage& message);
  // A cancelled end of the session makes the close box hide the window again.
  void WMEndSession(TMessage& message);
  void WMSysCommand(TMessage& message);
  void WMStartupFailed(TMessage& message);
  void WMInvalidProxyPort(TMessage& message);

 private:
  // Whether the message is one of the window's own posts (its worker's too), taken once.
  bool TakeOwnPost(const TMessage& message);
  // Both handlers of the worker's outcome (MainFormTranslation.cpp): the reply shown, the window idle again,
  // AutoCopy after a translation. An outcome without a request running is none of the worker's.
  void FinishTranslation(TTranslateMessage message);
  TCustomRichPane* PaneOfTag(int tag);  // MainFormCommands.cpp

  // The paragraphs of the source pane (or its cell editor) from item first to item last take the direction
  // of their text.
  void TakeTextDirection(TCustomRichPaneEdit* editor, int first, int last);  // PaneText.cpp

  std::unique_ptr<TTranslationSession> FSession;
  int FChangeFrom = -1;  // the source pane's item where its last edit began; -1 before the first
  std::exception_ptr FStartupFailure;
  bool FInvalidPortTold = false;
};

// The application's main window, made by the program's entry.
extern TfrmMain* frmMain;

// The status bar's notice.
inline constexpr char16_t kStatusNotice[] =
    u"Translations are made by an online service: keep private texts private.";

}  // namespace tk
