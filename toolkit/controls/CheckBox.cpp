// TCustomCheckBox and TRadioButton.
#include "toolkit/controls/CheckBox.h"

namespace tk {

// Keeps the state of check boxes and radio buttons in the control and uses a system BUTTON window
// to show it. A click comes back as CN_COMMAND, which changes the stored state; the setter then
// sends BM_SETCHECK to the window and calls Click. Because the state outlives the window,
// InitializeWindow sends it again to a newly made one. A radio button that is checked also clears
// the others on its parent, and the tab stop moves with the check.
TK_IMPLEMENT_CLASS(TCustomCheckBox, TButtonControl)
TK_IMPLEMENT_CLASS(TCheckBox, TCustomCheckBox)
TK_IMPLEMENT_CLASS(TRadioButton, TButtonControl)
TK_PROPERTIES(TCustomCheckBox, TK_PROPERTY(Alignment, Alignment, SetAlignment, TK_DEFAULT(taRightJustify)),
              TK_PROPERTY(AllowGrayed, AllowGrayed, SetAllowGrayed, TK_DEFAULT(false)),
              TK_PROPERTY(Caption, Caption, SetCaption, TK_STORED(IsCaptionStored)),
              TK_PROPERTY(Checked, Checked, SetChecked, TK_STORED(IsCheckedStored), TK_DEFAULT(false)),
              TK_PROPERTY(State, State, SetState, TK_DEFAULT(cbUnchecked)))
TK_PROPERTIES(TRadioButton, TK_PROPERTY(Alignment, Alignment, SetAlignment, TK_DEFAULT(taRightJustify)),
              TK_PROPERTY(Caption, Caption, SetCaption, TK_STORED(IsCaptionStored)),
              TK_PROPERTY(Checked, Checked, SetChecked, TK_STORED(IsCheckedStored), TK_DEFAULT(false)))
TK_MESSAGES(TCustomCheckBox, TK_MESSAGE(CN_COMMAND, CNCommand), TK_MESSAGE(CM_DIALOGCHAR, CMDialogChar))
TK_MESSAGES(TRadioButton, TK_MESSAGE(CN_COMMAND, CNCommand), TK_MESSAGE(CM_DIALOGCHAR, CMDialogChar))

namespace {
// Right-to-left alignment swaps the sides: taLeftJustify gives BS_LEFTTEXT in a left-to-right
// control and 0 in a right-to-left one, taRightJustify the reverse.
DWORD TextSide(TAlignment alignment, bool rightToLeft) {
  const bool left = alignment == taLeftJustify;
  return left != rightToLeft ? BS_LEFTTEXT : 0;
}
}  // namespace

// ---- TCustomCheckBox

TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TButtonControl(owner) {
  FControlStyle = {csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCustomCheckBox::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  // The text side is a window style chosen in CreateParams, so a change needs a new window.
  RecreateWnd();
}

void TCustomCheckBox::SetState(TCheckBoxState value) {
  if (value == FState) return;
  // Stored before the message and the click, so a click handler already reads the new state, and
  // setting the same state again from there ends at the test above.
  FState = value;
  if (FHandle) SendMessageW(FHandle, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  if (!FClicksDisabled) Click();
}

// With AllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it a grayed box
// still moves on to checked.
void TCustomCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked:
      SetState(FAllowGrayed ? cbGrayed : cbChecked);
      break;
    case cbChecked:
      SetState(cbUnchecked);
      break;
    case cbGrayed:
      SetState(cbChecked);
      break;
  }
}

void TCustomCheckBox::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  CreateSubClass(params, L"BUTTON");
  // The control keeps the state itself: the system's box only shows it.
  params.Style |= BS_3STATE | TextSide(FAlignment, UseRightToLeftAlignment());
}

void TCustomCheckBox::InitializeWindow() {
  TButtonControl::InitializeWindow();
  SendMessageW(FHandle, BM_SETCHECK, static_cast<WPARAM>(FState), 0);
}

void TCustomCheckBox::CNCommand(TMessage& message) {
  if (HIWORD(message.WParam) == BN_CLICKED) Toggle();
}

void TCustomCheckBox::CMDialogChar(TMessage& message) {
  if (IsAccel(message.WParam, Caption()) && CanFocus()) {
    SetFocus();
    // Code run by the focus change can move the focus elsewhere; the box toggles only if it kept
    // it.
    if (Focused()) Toggle();
    message.Result = 1;
    return;
  }
  Inherited(&ClassInfo, message);
}

// ---- TRadioButton

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
  FControlStyle = {csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  RecreateWnd();
}

void TRadioButton::DoSetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  // A button that loses its check gives up its tab stop too, so Tab enters a group at its checked
  // button.
  SetTabStop(value);
  if (FHandle) SendMessageW(FHandle, BM_SETCHECK, value, 0);
  // Unchecking ends here without a click, so clearing the siblings below does not click them.
  if (!value) return;
  if (TWinControl* parent = Parent())
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i)); sibling && sibling != this)
        sibling->SetChecked(false);
  Changed();
  if (!FClicksDisabled) Click();
}

void TRadioButton::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  CreateSubClass(params, L"BUTTON");
  params.Style |= BS_RADIOBUTTON | TextSide(FAlignment, UseRightToLeftAlignment());
}

void TRadioButton::InitializeWindow() {
  TButtonControl::InitializeWindow();
  SendMessageW(FHandle, BM_SETCHECK, FChecked, 0);
}

void TRadioButton::CNCommand(TMessage& message) {
  switch (HIWORD(message.WParam)) {
    case BN_CLICKED:
      SetChecked(true);
      break;
    case BN_DOUBLECLICKED:
      DblClick();
      break;
    default:
      break;
  }
}

void TRadioButton::CMDialogChar(TMessage& message) {
  if (IsAccel(message.WParam, Caption()) && CanFocus()) {
    // Only takes the focus; the check itself is set by CNCommand on BN_CLICKED.
    SetFocus();
    message.Result = 1;
    return;
  }
  Inherited(&ClassInfo, message);
}

}  // namespace tk
