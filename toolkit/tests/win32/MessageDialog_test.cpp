// Message dialogs as toolkit forms of class "TMessageForm": caption, icon, text and buttons by kind, the
// default and cancel buttons, the layout, and the modal result of the button pressed.
#include "toolkit/controls/MessageDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/Table.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using namespace controlstest;

// Runs `check` on the message form once it shows (a thread timer runs inside the modal loop), then
// clicks its button `press`.
struct TDialogDriver {
  // May be empty when a test cares only about the button.
  std::function<void(TMessageForm*)> Check;
  // The component name of the button, such as "Yes", not its caption.
  const char* Press;
  bool Done = false;
  int Ticks = 0;
};
// A timer procedure gets no pointer of the caller's, so the running driver is reached through this
// variable. It is null outside RunDialog.
TDialogDriver* gDriver = nullptr;

void CALLBACK DriveDialog(HWND, UINT, UINT_PTR, DWORD) {
  if (!gDriver || gDriver->Done) return;
  // Looks among the top-level windows by class name, then maps the handle back to the toolkit
  // form. A window not yet visible counts as not found and is tried again at the next tick.
  HWND wnd = FindWindowW(L"TMessageForm", nullptr);
  auto* form = wnd && IsWindowVisible(wnd) ? dynamic_cast<TMessageForm*>(FindControl(wnd)) : nullptr;
  if (!form) {
    // At 30 ms a tick the limit is passed at the 201st miss, after about six seconds.
    if (++gDriver->Ticks > 200) gDriver->Done = true;
    return;
  }
  // Set before the check and the click, so that a tick arriving while either runs returns at once
  // and the form is handled a single time.
  gDriver->Done = true;
  if (gDriver->Check) gDriver->Check(form);
  if (auto* button = dynamic_cast<TButton*>(form->FindComponent(gDriver->Press))) button->Click();
}

int RunDialog(const std::function<int()>& show, TDialogDriver& driver) {
  gDriver = &driver;
  // Started before show, which does not return until the dialog closes; from then on only the
  // timer can act on it.
  const UINT_PTR timer = tk::SetThreadTimer(30, &DriveDialog);
  const int result = show();
  tk::KillThreadTimer(timer);
  // The driver is a local of the test, so the pointer must not outlive this call.
  gDriver = nullptr;
  EXPECT_TRUE(driver.Done);
  return result;
}

TEST(MessageDialog, TheButtonPressedIsTheResult) {
  struct Row {
    const char* name;
    const char* press;
    int result;
  };
  const Row rows[] = {{"yes", "Yes", mrYes}, {"no", "No", mrNo}, {"cancel", "Cancel", mrCancel}};
  testsupport::ForEachRow(rows, [](const Row& r) {
    TDialogDriver driver{nullptr, r.press};
    EXPECT_EQ(
        RunDialog([] { return MessageDlg("Save the changes?", mtConfirmation, mbYesNoCancel); }, driver),
        r.result);
  });
}

TEST(MessageDialog, AWarningHasItsCaptionIconTextAndButtons) {
  // Filled inside the dialog and compared after it has closed, when the form can no longer be
  // asked.
  WideString caption, text;
  bool icon = false;
  std::vector<std::string> buttons;
  std::string defaultButton, cancelButton;
  TDialogDriver driver{[&](TMessageForm* form) {
                         caption = form->Caption();
                         icon = form->FindComponent("Image") != nullptr;
                         text = As<TLabel>(form->FindComponent("Message"))->Caption();
                         // Walks the components in order, so the list of names also shows the
                         // order in which the buttons were made.
                         for (int i = 0; i < form->ComponentCount(); ++i) {
                           auto* button = dynamic_cast<TButton*>(form->Components(i));
                           if (!button) continue;
                           buttons.push_back(button->Name());
                           if (button->Default()) defaultButton = button->Name();
                           if (button->Cancel()) cancelButton = button->Name();
                         }
                       },
                       "OK"};
  EXPECT_EQ(RunDialog([] { return MessageDlg("Disk almost full & more", mtWarning, mbOKCancel); }, driver),
            mrOk);
  EXPECT_EQ(caption, u"Warning");
  EXPECT_TRUE(icon);
  // The ampersand comes through as given, neither doubled nor dropped.
  EXPECT_EQ(text, u"Disk almost full & more");
  EXPECT_EQ(buttons, (std::vector<std::string>{"OK", "Cancel"}));
  EXPECT_EQ(defaultButton, "OK");
  EXPECT_EQ(cancelButton, "Cancel");
}

TEST(MessageDialog, ShowMessageIsAPlainDialogWithTheApplicationsTitle) {
  WideString caption;
  // Starts as true, so the expected false can come only from the check having run.
  bool icon = true;
  TDialogDriver driver{[&](TMessageForm* form) {
                         caption = form->Caption();
                         icon = form->FindComponent("Image") != nullptr;
                       },
                       "OK"};
  RunDialog(
      [] {
        // ShowMessage has no result, so the wrapper returns 0 to fit RunDialog, and nobody looks
        // at it.
        ShowMessage("SkinControls v8.20");
        return 0;
      },
      driver);
  EXPECT_EQ(caption, Application->WideTitle());
  EXPECT_FALSE(icon);
}

TEST(MessageDialog, ALongTextWrapsAndTheButtonsStayBelowItInsideTheForm) {
  // Two runs of 200 letters with a space between them give the text one place to break at a word.
  // The form is only created, not shown, so no driver is needed.
  TOwned<TMessageForm> form(
      CreateMessageDialog(std::string(400, 'w').insert(200, " "), mtError, {mbAbort, mbRetry, mbIgnore}));
  auto* label = As<TLabel>(form->FindComponent("Message"));
  // Just under two lines is the bar to pass; a text left on one line would fail it.
  EXPECT_GT(label->Height(), 2 * form->Canvas()->TextHeight("W") - 2);
  const TRect client = form->ClientRect();
  // Starting from 0, this makes the first button keep clear of the left edge and each later one
  // begin to the right of where the one before ends.
  int previousRight = 0;
  for (const char* name : {"Abort", "Retry", "Ignore"}) {
    auto* button = As<TButton>(form->FindComponent(name));
    EXPECT_GE(button->Top(), label->Top() + label->Height()) << name;
    EXPECT_LE(button->Left() + button->Width(), client.Right) << name;
    EXPECT_LE(button->Top() + button->Height(), client.Bottom) << name;
    EXPECT_GT(button->Left(), previousRight) << name;
    previousRight = button->Left() + button->Width();
  }
  EXPECT_EQ(ClassNameOf(form->Handle()), L"TMessageForm");
}

}  // namespace
}  // namespace tk
