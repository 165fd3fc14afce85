// TCommonDialog and the file dialogs TOpenDialog and TSaveDialog: the system's open and save dialogs,
// with a filter, a default extension and the chosen file name.
#pragma once

#include <vector>

#include "toolkit/classes/Component.h"
#include "toolkit/classes/Set.h"
#include "toolkit/classes/TypeInfo.h"
#include "toolkit/platform/win32/Win32.h"

// The common dialogs' API needs windows.h first.
// clang-format off
#include <commdlg.h>
// clang-format on

namespace tk {

// The system dialogs run modally on the active window, or the application's.
class TCommonDialog : public TComponent {
  TK_CLASS(TCommonDialog)

  explicit TCommonDialog(TComponent* owner) : TComponent(owner) {}

  // Shows the dialog; true when the user confirmed it. OnShow comes before, OnClose after.
  virtual bool Execute() = 0;

  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int value) { FHelpContext = value; }

  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

 protected:
  int FHelpContext = 0;
};

TK_ENUM(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
        ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt,
        ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames,
        ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent,
        ofForceShowHidden)
using TOpenOptions = TSet<TOpenOption>;
constexpr TOpenOptions DefaultOpenOptions{ofHideReadOnly, ofEnableSizing};

class TOpenDialog : public TCommonDialog {
  TK_CLASS(TOpenDialog)
  TK_PUBLISHED_PROPERTIES

  explicit TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}

  // GetOpenFileName; on confirmation FileName (and Files) hold the choice and FilterIndex the filter.
  bool Execute() override;

  // Added to a name typed without an extension ("txt").
  const AnsiString& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const AnsiString& value) { FDefaultExt = value; }
  // Pairs of description and patterns separated by "|": "Text Documents(*.txt)|*.txt".
  const AnsiString& Filter() const { return FFilter; }
  void SetFilter(const AnsiString& value) { FFilter = value; }
  // 1-based.
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int value) { FFilterIndex = value; }
  const AnsiString& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const AnsiString& value) { FInitialDir = value; }
  const AnsiString& Title() const { return FTitle; }
  void SetTitle(const AnsiString& value) { FTitle = value; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions value) { FOptions = value; }
  // The chosen file, full path; shown in the dialog at its start.
  const WideString& FileName() const { return FFileName; }
  void SetFileName(const WideString& value) { FFileName = value; }
  // Every chosen file (one unless ofAllowMultiSelect).
  const std::vector<WideString>& Files() const { return FFiles; }

 protected:
  // Runs the system dialog of the descendant's kind.
  virtual BOOL RunDialog(OPENFILENAMEW& ofn);
  // The flags of the options, plus those the descendant always wants.
  virtual DWORD Flags() const;

 private:
  AnsiString FDefaultExt;
  AnsiString FFilter;
  int FFilterIndex = 1;
  AnsiString FInitialDir;
  AnsiString FTitle;
  TOpenOptions FOptions = DefaultOpenOptions;
  WideString FFileName;
  std::vector<WideString> FFiles;
};

class TSaveDialog : public TOpenDialog {
  TK_CLASS(TSaveDialog)

  using TOpenDialog::TOpenDialog;

 protected:
  BOOL RunDialog(OPENFILENAMEW& ofn) override;
};

}  // namespace tk
