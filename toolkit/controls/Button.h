// TButtonControl (the base of the system's button controls), TButton, and the button action link.
#pragma once

#include "toolkit/controls/ActionLink.h"
#include "toolkit/controls/WinControl.h"

namespace tk {

class TButtonControl : public TWinControl {
  TK_CLASS(TButtonControl)
  TK_PUBLISHED_PROPERTIES

  explicit TButtonControl(TComponent* owner);

  bool Checked() { return GetChecked(); }
  void SetChecked(bool value) { DoSetChecked(value); }
  // The caption wraps onto several lines (BS_MULTILINE).
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);

 protected:
  virtual bool GetChecked() { return false; }
  virtual void DoSetChecked(bool value) {}
  bool IsCheckedStored();
  void CreateParams(TCreateParams& params) override;
  void ActionChange(TObject* sender, bool checkDefaults) override;
  TActionLinkClass GetActionLinkClass() override;
  // While set, a change of Checked from code does not click.
  bool FClicksDisabled = false;

 private:
  bool FWordWrap = false;
};

// A button's link: it also takes the action's Checked.
class TButtonActionLink : public TWinControlActionLink {
  TK_CLASS(TButtonActionLink)

  // `client` is a TButtonControl.
  explicit TButtonActionLink(TObject* client) : TWinControlActionLink(As<TButtonControl>(client)) {}

  bool IsCheckedLinked() override;
  void SetChecked(bool value) override;
};

class TButton : public TButtonControl {
  TK_CLASS(TButton)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TButton(TComponent* owner);

  // Enter clicks a default button, unless another button has the focus.
  bool Default() const { return FDefault; }
  void SetDefault(bool value);
  // Escape clicks a cancel button.
  bool Cancel() const { return FCancel; }
  void SetCancel(bool value) { FCancel = value; }
  // Given to the form when clicked; a modal form closes for a value other than mrNone.
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }
  void Click() override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  virtual void SetButtonStyle(bool isDefault);
  void CNCommand(TMessage& message);
  void CMDialogKey(TMessage& message);
  void CMDialogChar(TMessage& message);
  void CMFocusChanged(TMessage& message);

 private:
  bool FDefault = false;
  bool FCancel = false;
  bool FActive = false;
  TModalResult FModalResult = mrNone;
};

}  // namespace tk
