// TButtonControl, TButtonActionLink and TButton over the system's "BUTTON" class.
#include "toolkit/controls/Button.h"

#include "toolkit/classes/BasicAction.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Wraps the system's BUTTON window class and ties it to the form around it. A BN_CLICKED
// notification, Enter or Escape, and the caption's accelerator all end in Click, which gives the
// form the modal result before the inherited click runs. CM_FOCUSCHANGED settles which button is
// active, meaning that it answers Enter and has the default look. For controls with a checked
// state, the action link passes on the action's Checked while the two agree.
TK_IMPLEMENT_CLASS(TButtonControl, TWinControl)
TK_IMPLEMENT_CLASS(TButtonActionLink, TWinControlActionLink)
TK_IMPLEMENT_CLASS(TButton, TButtonControl)
TK_PROPERTIES(TButtonControl, TK_PROPERTY(WordWrap, WordWrap, SetWordWrap, TK_DEFAULT(false)))
TK_PROPERTIES(TButton, TK_PROPERTY(Cancel, Cancel, SetCancel, TK_DEFAULT(false)),
              TK_PROPERTY(Caption, Caption, SetCaption, TK_STORED(IsCaptionStored)),
              TK_PROPERTY(Default, Default, SetDefault, TK_DEFAULT(false)),
              TK_PROPERTY(ModalResult, ModalResult, SetModalResult, TK_DEFAULT(0)))
TK_MESSAGES(TButton, TK_MESSAGE(CN_COMMAND, CNCommand), TK_MESSAGE(CM_DIALOGKEY, CMDialogKey),
            TK_MESSAGE(CM_DIALOGCHAR, CMDialogChar), TK_MESSAGE(CM_FOCUSCHANGED, CMFocusChanged))

// ---- TButtonControl

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {
  SetParentColor(false);
  SetColor(clBtnFace);
}

void TButtonControl::SetWordWrap(bool value) {
  if (value == FWordWrap) return;
  FWordWrap = value;
  // CreateParams turns the flag into BS_MULTILINE, so an existing window has to be made again to
  // get it.
  RecreateWnd();
}

void TButtonControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  if (FWordWrap) params.Style |= BS_MULTILINE;
}

bool TButtonControl::IsCheckedStored() {
  return !ActionLink() || !static_cast<TActionLink*>(ActionLink())->IsCheckedLinked();
}

void TButtonControl::ActionChange(TObject* sender, bool checkDefaults) {
  TWinControl::ActionChange(sender, checkDefaults);
  auto* action = dynamic_cast<TBasicAction*>(sender);
  if (!action || !ActionHasProp(action, "Checked")) return;
  // With `checkDefaults` set, a control that is already checked keeps its state; otherwise the
  // action's value is copied over.
  if (!checkDefaults || !Checked()) {
    FClicksDisabled = true;
    // Clears the flag even if SetChecked throws; left set, it would go on suppressing clicks.
    ScopeGuard enable([&] { FClicksDisabled = false; });
    SetChecked(ActionOrdProp(action, "Checked", 0) != 0);
  }
}

TActionLinkClass TButtonControl::GetActionLinkClass() { return &TButtonActionLink::ClassInfo; }

// The link holds only while both values are equal, so a control whose Checked was set apart from
// its action's no longer follows it.
bool TButtonActionLink::IsCheckedLinked() {
  return TWinControlActionLink::IsCheckedLinked() && ActionHasProp(Action(), "Checked") &&
         static_cast<TButtonControl*>(Client())->Checked() == (ActionOrdProp(Action(), "Checked", 0) != 0);
}

void TButtonActionLink::SetChecked(bool value) {
  if (!IsCheckedLinked()) return;
  static_cast<TButtonControl*>(Client())->SetChecked(value);
}

// ---- TButton

TButton::TButton(TComponent* owner) : TButtonControl(owner) {
  FControlStyle = {csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TButton::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  CreateSubClass(params, L"BUTTON");
  params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  // Without these class styles a change of size does not by itself redraw the whole button.
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TButton::CreateWnd() {
  TButtonControl::CreateWnd();
  // The new window got its style from FDefault in CreateParams, so the active flag starts out
  // matching it.
  FActive = FDefault;
}

void TButton::SetButtonStyle(bool isDefault) {
  if (!FHandle) return;
  const LONG style = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  // The low four bits are the button type. The message also redraws the button, so it is sent only
  // when the type changes.
  if ((GetWindowLongW(FHandle, GWL_STYLE) & 0xF) != style) SendMessageW(FHandle, BM_SETSTYLE, style, TRUE);
}

void TButton::SetDefault(bool value) {
  if (value == FDefault) return;
  FDefault = value;
  // Without a window there is nothing to update yet; CreateWnd picks the value up later.
  if (!FHandle) return;
  if (TCustomForm* form = GetParentForm())
    form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
}

void TButton::Click() {
  // Set before the inherited click, so that code run by the click can still change the form's
  // result.
  if (TCustomForm* form = GetParentForm()) form->SetModalResult(FModalResult);
  TButtonControl::Click();
}

void TButton::CNCommand(TMessage& message) {
  if (HIWORD(message.WParam) == BN_CLICKED) Click();
}

// Enter goes to the active button, so a focused Cancel button takes it from a default OK button;
// Escape ignores the focus. With Shift, Ctrl or Alt held, the key is passed on.
void TButton::CMDialogKey(TMessage& message) {
  const bool enter = message.WParam == VK_RETURN && FActive;
  const bool escape = message.WParam == VK_ESCAPE && FCancel;
  if ((enter || escape) && KeyDataToShiftState(message.LParam).Empty() && CanFocus()) {
    Click();
    message.Result = 1;
    return;
  }
  Inherited(&ClassInfo, message);
}

void TButton::CMDialogChar(TMessage& message) {
  if (IsAccel(message.WParam, Caption()) && CanFocus()) {
    Click();
    message.Result = 1;
    return;
  }
  Inherited(&ClassInfo, message);
}

void TButton::CMFocusChanged(TMessage& message) {
  auto* focused = reinterpret_cast<TWinControl*>(message.LParam);
  // When a button has the focus, that button alone is active; with the focus elsewhere or nowhere
  // (null), the Default one is.
  FActive = dynamic_cast<TButton*>(focused) ? focused == this : FDefault;
  SetButtonStyle(FActive);
  Inherited(&ClassInfo, message);
}

}  // namespace tk
