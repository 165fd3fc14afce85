// TCustomEdit and TEdit: the system's single-line edit control, with selection, clipboard commands and a
// change event.
#pragma once

#include "toolkit/controls/WinControl.h"

namespace tk {

TK_ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase)

class TCustomEdit : public TWinControl {
  TK_CLASS(TCustomEdit)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TCustomEdit(TComponent* owner);

  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool value) { FAutoSelect = value; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value);
  // 0: no limit beyond the system's.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int value);
  // The character shown for each one typed; 0 shows the text.
  WideChar PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(WideChar value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  // The text changed since the window was made or Modified was cleared.
  bool Modified();
  void SetModified(bool value);
  void SetAutoSize(bool value) override;

  // The selection, in UTF-16 units of the text.
  int SelStart();
  void SetSelStart(int value);
  int SelLength();
  void SetSelLength(int value);
  WideString SelText();
  void SetSelText(const WideString& value);
  void SelectAll();
  void Clear() { SetText(WideString()); }
  void ClearSelection();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void Undo();
  bool CanUndo();

  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void InitializeWindow() override;
  void SaveWindowState() override;
  void Loaded() override;
  virtual void Change();
  virtual bool IsMultiLine() const { return false; }
  void CMTextChanged(TMessage& message);
  // Single-line edits keep their height to that of the font (AutoSize).
  void AdjustHeight();
  void CNCommand(TMessage& message);
  void CMEnter(TMessage& message);
  void CMFontChanged(TMessage& message);
  void CMCtl3DChanged(TMessage& message);
  void WMSetFont(TMessage& message);

  bool FCreating = false;

 private:
  bool FAutoSelect = true;
  TBorderStyle FBorderStyle = bsSingle;
  TEditCharCase FCharCase = ecNormal;
  bool FHideSelection = true;
  int FMaxLength = 0;
  WideChar FPasswordChar = 0;
  bool FReadOnly = false;
  bool FModified = false;
  int FSavedSelStart = -1;
  int FSavedSelLength = 0;
};

class TEdit : public TCustomEdit {
  TK_CLASS(TEdit)
  TK_PUBLISHED_PROPERTIES

  explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
};

}  // namespace tk
