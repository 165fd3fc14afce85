// Message dialogs: a toolkit form of class "TMessageForm" with an icon for the kind of message, the text
// and a row of buttons (MessageDlg, CreateMessageDialog), and ShowMessage, the plain one with OK.
#pragma once

#include "toolkit/classes/Set.h"
#include "toolkit/classes/TypeInfo.h"
#include "toolkit/controls/Form.h"

namespace tk {

TK_ENUM(TMsgDlgType, mtWarning, mtError, mtInformation, mtConfirmation, mtCustom)
TK_ENUM(TMsgDlgBtn, mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll,
        mbHelp)
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

extern const char* const SMsgDlgWarning;      // "Warning"
extern const char* const SMsgDlgError;        // "Error"
extern const char* const SMsgDlgInformation;  // "Information"
extern const char* const SMsgDlgConfirm;      // "Confirm"

// The form of a message dialog. Its parts are named for code that finds them: the icon "Image", the
// text "Message" and each button after its kind ("Yes", "No", "OK", "Cancel", "Abort", "Retry",
// "Ignore", "All", "NoToAll", "YesToAll", "Help").
class TMessageForm : public TForm {
  TK_CLASS(TMessageForm)

  explicit TMessageForm(TComponent* owner) : TForm(owner, CreateNew) {}
};

// A message dialog, not yet shown, owned by the application: caption after the kind ("Warning", ...;
// the application's title for mtCustom), the kind's system icon, the text wrapped at half the screen's
// width, and the buttons in their order with their modal results. OK, else Yes, is the default button;
// Cancel, else No, else OK answers Escape. The caller frees it.
TMessageForm* CreateMessageDialog(const AnsiString& msg, TMsgDlgType type, TMsgDlgButtons buttons);

// Shows a message dialog modally; the modal result of the button chosen (mrYes, mrOk, ...), mrCancel for
// Escape or the close box. Without an application (before the forms unit started), a system message
// box shows the text.
int MessageDlg(const AnsiString& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
// MessageDlg with no icon and an OK button, captioned with the application's title.
void ShowMessage(const AnsiString& msg);

}  // namespace tk
