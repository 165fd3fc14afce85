// Menus, popup menus and actions with the control core: a form's menu bar and its commands and
// shortcuts, a control's context menu, an action list answering a form's shortcut, and an action's
// caption reaching a control.
#include <gtest/gtest.h>

#include "toolkit/controls/Action.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using namespace controlstest;

// A windowed control that adds no behaviour, so what the tests see comes from the base class.
class TPlainControl : public TCustomControl {
  TK_CLASS(TPlainControl)

  explicit TPlainControl(TComponent* owner) : TCustomControl(owner) {}
};
TK_IMPLEMENT_CLASS(TPlainControl, TCustomControl)

TOwned<TForm> MakeForm() {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  form->SetBounds(120, 120, 320, 240);
  return form;
}

// Owner and parent are separate roles: the owner frees the item, while the parent is the entry it
// is listed under.
TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const AnsiString& caption) {
  auto* item = new TMenuItem(owner);
  item->SetCaption(caption);
  parent->Add(item);
  return item;
}

TEST(MenuForm, AFormShowsItsMenuBarAndRunsItsCommands) {
  auto form = MakeForm();
  auto* bar = new TMainMenu(form.get());
  TMenuItem* file = AddItem(form.get(), bar->Items(), "&File");
  TMenuItem* open = AddItem(form.get(), file, "&Open");
  TEventCounter opened;
  open->OnClick = TNotifyEvent(&opened, &TEventCounter::Notify);
  form->SetMenu(bar);
  form->Show();
  HWND wnd = form->Handle();
  EXPECT_EQ(GetMenu(wnd), bar->Handle());
  EXPECT_EQ(GetMenuItemCount(GetMenu(wnd)), 1);

  // From here the bar is changed while the form is on screen; the window's menu must follow each
  // step, going from 1 entry to 2, then back to 1 when File is hidden.
  AddItem(form.get(), bar->Items(), "&Help");
  EXPECT_EQ(GetMenuItemCount(GetMenu(wnd)), 2);
  file->SetVisible(false);
  EXPECT_EQ(GetMenuItemCount(GetMenu(wnd)), 1);
  file->SetVisible(true);

  // A high word of 0 and a zero lParam are how Windows reports a choice from a menu, so this
  // stands for picking Open with the mouse.
  SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(open->Command(), 0), 0);
  EXPECT_EQ(opened.Count, 1);
  EXPECT_EQ(opened.LastSender, open);

  // The form lets go of the bar before its window goes, so the bar's menu survives it.
  HMENU handle = bar->Handle();
  // The handle was read beforehand so that it can still be tested once the window has no menu.
  form->SetMenu(nullptr);
  EXPECT_EQ(GetMenu(wnd), nullptr);
  EXPECT_TRUE(IsMenu(handle));
}

TEST(MenuForm, AFormRunsTheMenuItemAndTheActionOfAShortCut) {
  auto form = MakeForm();
  auto* bar = new TMainMenu(form.get());
  TMenuItem* file = AddItem(form.get(), bar->Items(), "&File");
  TMenuItem* refresh = AddItem(form.get(), file, "&Refresh");
  refresh->SetShortCut(TextToShortCut("F5"));
  TEventCounter refreshed, saved;
  refresh->OnClick = TNotifyEvent(&refreshed, &TEventCounter::Notify);
  form->SetMenu(bar);
  auto* list = new TActionList(form.get());
  auto* save = new TAction(form.get());
  save->SetActionList(list);
  save->SetShortCut(TextToShortCut("F6"));
  save->SetOnExecute(TNotifyEvent(&saved, &TEventCounter::Notify));
  form->Show();
  // The keys are pressed after the form has become active; if it never does, the test stops here
  // instead of reporting misleading shortcut failures.
  ASSERT_TRUE(PumpUntil([&] { return form->Active(); }));

  // F5 belongs to a menu item and F6 to an action that is in no menu, so the two presses take
  // different routes from the same form.
  PressKey(form->Handle(), VK_F5);
  EXPECT_EQ(refreshed.Count, 1);
  PressKey(form->Handle(), VK_F6);
  EXPECT_EQ(saved.Count, 1);
  PressKey(form->Handle(), VK_F7);
  // F7 is bound to nothing, so the sum stays at 1 + 1 = 2.
  EXPECT_EQ(refreshed.Count + saved.Count, 2);
}

// Chooses the first item of the popup menu once it shows (a thread timer runs inside the menu's loop).
struct TMenuChooser {
  bool Chose = false;
  int Ticks = 0;
};
// Lets the timer callback, which gets no user pointer, reach the test's local chooser; null while
// no test is waiting for a menu.
TMenuChooser* gChooser = nullptr;

void CALLBACK ChooseFirstItem(HWND, UINT, UINT_PTR, DWORD) {
  if (!gChooser || gChooser->Chose) return;
  HWND menu = FindWindowW(L"#32768", nullptr);
  if (!menu || !IsWindowVisible(menu)) {
    // Ticks count only while no menu is visible. Past 200 of them, about six seconds at 30 ms, the
    // loop is ended and Chose stays false.
    if (++gChooser->Ticks > 200) EndMenu();
    return;
  }
  // Set before the keys are posted, so a later tick while the menu is closing does not post them
  // again.
  gChooser->Chose = true;
  PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
}

TEST(MenuForm, AControlShowsItsPopupMenuForTheContextMenu) {
  auto form = MakeForm();
  auto* control = new TPlainControl(form.get());
  control->SetParent(form.get());
  control->SetBounds(10, 10, 100, 60);
  auto* popup = new TPopupMenu(form.get());
  TMenuItem* copy = AddItem(form.get(), popup->Items(), "&Copy");
  TEventCounter copied;
  copy->OnClick = TNotifyEvent(&copied, &TEventCounter::Notify);
  // The menu is the parent's: the control finds it up the chain.
  form->SetPopupMenu(popup);
  form->Show();

  TMenuChooser chooser;
  gChooser = &chooser;
  // The message sent below does not return until the menu has closed, so the timer has to be
  // running first.
  const UINT_PTR timer = tk::SetThreadTimer(30, &ChooseFirstItem);
  // WM_CONTEXTMENU carries screen coordinates, x in the low word and y in the high word, so the
  // control's point (5, 5) is converted.
  const TPoint at = control->ClientToScreen({5, 5});
  SendMessageW(control->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control->Handle()),
               MAKELPARAM(at.X, at.Y));
  tk::KillThreadTimer(timer);
  gChooser = nullptr;

  EXPECT_TRUE(chooser.Chose);
  EXPECT_EQ(copied.Count, 1);
  // Although the menu is set on the form, the component reported is the control that was asked.
  EXPECT_EQ(popup->PopupComponent(), control);
  EXPECT_EQ(popup->PopupPoint(), at);
}

TEST(MenuForm, AnActionsCaptionReachesItsButtonControlAndMenuItem) {
  auto form = MakeForm();
  auto* control = new TPlainControl(form.get());
  control->SetParent(form.get());
  auto* button = new TButton(form.get());
  button->SetParent(form.get());
  auto* action = new TAction(form.get());
  action->SetCaption("&Translate");
  action->SetHint("Translate|Translates the text");
  TEventCounter translated;
  action->SetOnExecute(TNotifyEvent(&translated, &TEventCounter::Notify));
  control->SetAction(action);
  button->SetAction(action);
  auto* popup = new TPopupMenu(form.get());
  TMenuItem* item = AddItem(form.get(), popup->Items(), "");
  item->SetAction(action);
  // The controls hold wide captions and the menu item a narrow one, so the same text is compared
  // in two literal forms.
  EXPECT_EQ(control->Caption(), u"&Translate");
  EXPECT_EQ(control->Hint(), "Translate|Translates the text");
  EXPECT_EQ(button->Caption(), u"&Translate");
  EXPECT_EQ(item->Caption(), "&Translate");

  // Changed after the links were made: the new caption must be passed on to all three, not just
  // copied when SetAction was called.
  action->SetCaption("&Translate now");
  EXPECT_EQ(control->Caption(), u"&Translate now");
  EXPECT_EQ(button->Caption(), u"&Translate now");
  EXPECT_EQ(item->Caption(), "&Translate now");
  // The button's window shows it too.
  wchar_t shown[64] = {};
  GetWindowTextW(button->Handle(), shown, 64);
  EXPECT_EQ(std::wstring(shown), L"&Translate now");

  button->Click();
  item->Click();
  // Neither the button nor the item has a click handler of its own here, so both clicks reach the
  // action's handler and add up to 2.
  EXPECT_EQ(translated.Count, 2);
  // Disabling the action once must disable its three clients.
  action->SetEnabled(false);
  EXPECT_FALSE(control->Enabled());
  EXPECT_FALSE(button->Enabled());
  EXPECT_FALSE(item->Enabled());
}

}  // namespace
}  // namespace tk
