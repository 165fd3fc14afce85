// TCustomCheckBox, TCheckBox and TRadioButton: the system's check and radio buttons, whose state the
// control keeps; every change of state clicks, also one made in code.
#pragma once

#include "toolkit/controls/Button.h"

namespace tk {

TK_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)

class TCustomCheckBox : public TButtonControl {
  TK_CLASS(TCustomCheckBox)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TCustomCheckBox(TComponent* owner);

  // The text's side of the box: taRightJustify puts it right of the box.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool value) { FAllowGrayed = value; }
  TCheckBoxState State() const { return FState; }
  // Clicks (OnClick) when the state changes.
  void SetState(TCheckBoxState value);
  // Unchecked to checked (to grayed first, when allowed) and back.
  virtual void Toggle();

 protected:
  bool GetChecked() override { return FState == cbChecked; }
  void DoSetChecked(bool value) override { SetState(value ? cbChecked : cbUnchecked); }
  void CreateParams(TCreateParams& params) override;
  void InitializeWindow() override;
  void CNCommand(TMessage& message);
  void CMDialogChar(TMessage& message);

 private:
  TAlignment FAlignment = taRightJustify;
  bool FAllowGrayed = false;
  TCheckBoxState FState = cbUnchecked;
};

class TCheckBox : public TCustomCheckBox {
  TK_CLASS(TCheckBox)

  explicit TCheckBox(TComponent* owner) : TCustomCheckBox(owner) {}
};

class TRadioButton : public TButtonControl {
  TK_CLASS(TRadioButton)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TRadioButton(TComponent* owner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);

 protected:
  bool GetChecked() override { return FChecked; }
  // Checking one unchecks the radio buttons beside it (same parent) and clicks.
  void DoSetChecked(bool value) override;
  void CreateParams(TCreateParams& params) override;
  void InitializeWindow() override;
  void CNCommand(TMessage& message);
  void CMDialogChar(TMessage& message);

 private:
  TAlignment FAlignment = taRightJustify;
  bool FChecked = false;
};

}  // namespace tk
