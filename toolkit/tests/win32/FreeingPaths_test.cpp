// Forms and controls freed every way a program frees them, inside the very messages that reach them: by
// their release, by a close a user makes with the form freed in its OnClose (itself, or its owner with
// it), by a click whose handler frees the control's parent, by the control's own handler of a key or a
// mouse message, by a form's own OnShow or OnHide, and a modal dialog whose owner goes while it is shown.
// Nothing of a freed object may be read after: the program's runs have the page heap on, where such a read
// ends the run with its stack.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Table.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "toolkit/tests/win32/FreeingFixtures.h"
#include "toolkit/tests/win32/XdoTool.h"

namespace tk {
namespace {

using controlstest::BringToForeground;
using controlstest::MakeKeyOrMessageClose;
using controlstest::PumpUntil;
using controlstest::TFreeWatch;
using controlstest::TUserClose;

// What a form's OnClose does.
enum class TOnClose { FreeTheForm, AnswerCaFree, FreeTheOwner };

struct TCloseHandler {
  TOnClose what = TOnClose::FreeTheForm;
  TCustomForm* form = nullptr;
  TCustomForm* owner = nullptr;
  void Close(TObject*, TCloseAction& action) {
    switch (what) {
      case TOnClose::FreeTheForm:
        Free(form);
        return;
      case TOnClose::AnswerCaFree:
        action = caFree;
        return;
      case TOnClose::FreeTheOwner:
        Free(owner);
        return;
    }
  }
};

// The point of the form's title where the system puts its close button, on the screen.
bool CloseButtonPoint(HWND wnd, POINT& found) {
  RECT r{};
  GetWindowRect(wnd, &r);
  for (int y = r.top; y < r.top + 40; ++y)
    for (int x = r.right - 1; x > r.right - 80; --x)
      if (SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
        found = {x - 2, y + 2};
        return SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(found.x, found.y)) == HTCLOSE;
      }
  return false;
}

void MakeUserClose(HWND wnd, TUserClose close) {
  if (close != TUserClose::CloseButton) return MakeKeyOrMessageClose(wnd, close);
  POINT p{};
  ASSERT_TRUE(BringToForeground(wnd));
  ASSERT_TRUE(CloseButtonPoint(wnd, p));
  ASSERT_TRUE(
      controlstest::XdoTool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1"));
}

TForm* ShownForm(TComponent* owner, int left) {
  auto* form = Create<TForm>(owner, CreateNew);
  form->SetBounds(left, 80, 320, 200);
  form->Show();
  return form;
}

struct TUserCloseRow {
  const char* name;
  TUserClose close;
  TOnClose onClose;
};
const TUserCloseRow userCloseRows[] = {
    {"close button, freed in OnClose", TUserClose::CloseButton, TOnClose::FreeTheForm},
    {"close button, caFree", TUserClose::CloseButton, TOnClose::AnswerCaFree},
    {"close button, its owner freed in OnClose", TUserClose::CloseButton, TOnClose::FreeTheOwner},
    {"Alt+F4, freed in OnClose", TUserClose::AltF4, TOnClose::FreeTheForm},
    {"Alt+F4, caFree", TUserClose::AltF4, TOnClose::AnswerCaFree},
    {"Alt+F4, its owner freed in OnClose", TUserClose::AltF4, TOnClose::FreeTheOwner},
    {"WM_CLOSE sent, freed in OnClose", TUserClose::CloseSent, TOnClose::FreeTheForm},
    {"WM_CLOSE sent, caFree", TUserClose::CloseSent, TOnClose::AnswerCaFree},
    {"WM_CLOSE sent, its owner freed in OnClose", TUserClose::CloseSent, TOnClose::FreeTheOwner},
    {"WM_CLOSE posted, freed in OnClose", TUserClose::ClosePosted, TOnClose::FreeTheForm},
    {"WM_CLOSE posted, caFree", TUserClose::ClosePosted, TOnClose::AnswerCaFree},
    {"WM_CLOSE posted, its owner freed in OnClose", TUserClose::ClosePosted, TOnClose::FreeTheOwner},
    {"SC_CLOSE, freed in OnClose", TUserClose::SystemCommandClose, TOnClose::FreeTheForm},
    {"SC_CLOSE, caFree", TUserClose::SystemCommandClose, TOnClose::AnswerCaFree},
    {"SC_CLOSE, its owner freed in OnClose", TUserClose::SystemCommandClose, TOnClose::FreeTheOwner},
};

class AFormFreedByACloseAUserMakes : public testing::TestWithParam<TUserCloseRow> {};

TEST_P(AFormFreedByACloseAUserMakes, IsNotReadAfter) {
  const TUserCloseRow& row = GetParam();
  TForm* owner = ShownForm(nullptr, 40);
  TOwned<TForm> ownerKept(owner);  // freed here unless the row frees it
  TForm* form = ShownForm(owner, 400);
  TFreeWatch formWatch(form);
  TFreeWatch ownerWatch(owner);
  TCloseHandler handler{row.onClose, form, owner};
  form->OnClose = TCloseEvent(&handler, &TCloseHandler::Close);
  const HWND wnd = form->Handle();
  MakeUserClose(wnd, row.close);
  EXPECT_TRUE(PumpUntil([&] { return formWatch.Freed && !IsWindow(wnd); })) << "the form is gone";
  if (row.onClose == TOnClose::FreeTheOwner) {
    EXPECT_TRUE(ownerWatch.Freed);
    (void)ownerKept.release();
  }
}

INSTANTIATE_TEST_SUITE_P(FreeingPaths, AFormFreedByACloseAUserMakes, testing::ValuesIn(userCloseRows),
                         testsupport::RowName<TUserCloseRow>);

struct TReleaseRow {
  const char* name;
  void (*free)(TForm* form);
};
const TReleaseRow releaseRows[] = {
    {"Release", [](TForm* form) { form->Release(); }},
    {"Close answered caFree",
     [](TForm* form) {
       form->OnClose = TCloseEvent(+[](TObject*, TCloseAction& action) { action = caFree; });
       form->Close();
     }},
};

class AFormReleased : public testing::TestWithParam<TReleaseRow> {};

TEST_P(AFormReleased, IsNotReadAfter) {
  TForm* form = ShownForm(nullptr, 400);
  TFreeWatch watch(form);
  GetParam().free(form);
  EXPECT_TRUE(PumpUntil([&] { return watch.Freed; }));
}

INSTANTIATE_TEST_SUITE_P(FreeingPaths, AFormReleased, testing::ValuesIn(releaseRows),
                         testsupport::RowName<TReleaseRow>);

// A click whose handler frees the clicked control's parent, the control with it.
struct TParentFreeing {
  TWinControl* parent = nullptr;
  void Click(TObject*) { Free(parent); }
};

struct TControlRow {
  const char* name;
  bool windowed;  // a button of its own window, or a label drawn on its parent's
};
const TControlRow controlRows[] = {{"button", true}, {"label", false}};

class AControlFreedWithItsParentByItsOwnClick : public testing::TestWithParam<TControlRow> {};

TEST_P(AControlFreedWithItsParentByItsOwnClick, IsNotReadAfter) {
  TOwned<TForm> form(ShownForm(nullptr, 400));
  auto* panel = Create<TPanel>(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(0, 0, 200, 100);
  TParentFreeing freeing{panel};
  TFreeWatch watch(panel);
  if (GetParam().windowed) {
    auto* button = Create<TButton>(form.get());
    button->SetParent(panel);
    button->SetBounds(10, 10, 80, 24);
    button->OnClick = TNotifyEvent(&freeing, &TParentFreeing::Click);
    SendMessageW(button->Handle(), BM_CLICK, 0, 0);
  } else {
    auto* label = Create<TLabel>(form.get());
    label->SetParent(panel);
    label->SetBounds(10, 10, 80, 24);
    label->SetCaption(u"Free");
    label->OnClick = TNotifyEvent(&freeing, &TParentFreeing::Click);
    controlstest::Click(panel->Handle(), 20, 20);
  }
  EXPECT_TRUE(PumpUntil([&] { return watch.Freed; }));
}

INSTANTIATE_TEST_SUITE_P(FreeingPaths, AControlFreedWithItsParentByItsOwnClick,
                         testing::ValuesIn(controlRows), testsupport::RowName<TControlRow>);

// A control freed by its own handler of a key or a mouse message, delivered every way a message comes.
struct THandlerFreeing {
  TWinControl* control = nullptr;
  void Go() {
    TWinControl* going = control;
    control = nullptr;
    Free(going);
  }
  void Notify(TObject*) { Go(); }
  void Key(TObject*, Word&, TShiftState) { Go(); }
  void Char(TObject*, WideChar&) { Go(); }
  void Popup(TObject*, TPoint, bool&) { Go(); }
};

enum class TDelivery { Sent, Posted, Notified };

struct THandlerRow {
  const char* name;
  void (*wire)(TForm* form, TEdit* edit, THandlerFreeing& freeing);
  UINT msg;
  WPARAM wParam;
  TDelivery delivery;
};

void OnKeyDown(TForm*, TEdit* edit, THandlerFreeing& f) {
  edit->OnKeyDown = TKeyEvent(&f, &THandlerFreeing::Key);
}
void OnKeyUp(TForm*, TEdit* edit, THandlerFreeing& f) {
  edit->OnKeyUp = TKeyEvent(&f, &THandlerFreeing::Key);
}
void OnKeyPress(TForm*, TEdit* edit, THandlerFreeing& f) {
  edit->OnKeyPress = TKeyPressEvent(&f, &THandlerFreeing::Char);
}
void KeyPreview(TForm* form, TEdit*, THandlerFreeing& f) {
  form->SetKeyPreview(true);
  form->OnKeyDown = TKeyEvent(&f, &THandlerFreeing::Key);
}
void OnMouseEnter(TForm*, TEdit* edit, THandlerFreeing& f) {
  edit->OnMouseEnter = TNotifyEvent(&f, &THandlerFreeing::Notify);
}
void OnContextPopup(TForm*, TEdit* edit, THandlerFreeing& f) {
  edit->OnContextPopup = TContextPopupEvent(&f, &THandlerFreeing::Popup);
}
void OnChange(TForm*, TEdit* edit, THandlerFreeing& f) {
  edit->OnChange = TNotifyEvent(&f, &THandlerFreeing::Notify);
}

const THandlerRow handlerRows[] = {
    {"OnKeyDown, sent", OnKeyDown, WM_KEYDOWN, 'A', TDelivery::Sent},
    {"OnKeyDown, posted", OnKeyDown, WM_KEYDOWN, 'A', TDelivery::Posted},
    {"OnKeyDown, notified", OnKeyDown, WM_KEYDOWN, 'A', TDelivery::Notified},
    {"OnKeyUp, sent", OnKeyUp, WM_KEYUP, 'A', TDelivery::Sent},
    {"OnKeyUp, posted", OnKeyUp, WM_KEYUP, 'A', TDelivery::Posted},
    {"OnKeyPress, sent", OnKeyPress, WM_CHAR, 'a', TDelivery::Sent},
    {"OnKeyPress, posted", OnKeyPress, WM_CHAR, 'a', TDelivery::Posted},
    {"the form's key preview, sent", KeyPreview, WM_KEYDOWN, 'A', TDelivery::Sent},
    {"the form's key preview, posted", KeyPreview, WM_KEYDOWN, 'A', TDelivery::Posted},
    {"OnMouseEnter, sent", OnMouseEnter, WM_MOUSEMOVE, 0, TDelivery::Sent},
    {"OnMouseEnter, posted", OnMouseEnter, WM_MOUSEMOVE, 0, TDelivery::Posted},
    {"OnContextPopup by the right button, sent", OnContextPopup, WM_RBUTTONUP, 0, TDelivery::Sent},
    {"OnContextPopup by the right button, posted", OnContextPopup, WM_RBUTTONUP, 0, TDelivery::Posted},
    // The system neither posts nor notifies a message that carries text: only a send reaches the edit.
    {"OnChange by WM_SETTEXT, sent", OnChange, WM_SETTEXT, 0, TDelivery::Sent},
};

class AControlFreedByItsOwnHandler : public testing::TestWithParam<THandlerRow> {};

TEST_P(AControlFreedByItsOwnHandler, IsNotReadAfter) {
  const THandlerRow& row = GetParam();
  TOwned<TForm> form(ShownForm(nullptr, 400));
  auto* other = Create<TEdit>(form.get());
  other->SetParent(form.get());
  auto* edit = Create<TEdit>(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(10, 40, 120, 24);
  ASSERT_TRUE(BringToForeground(form->Handle()));
  other->SetFocus();
  THandlerFreeing freeing{edit};
  TFreeWatch watch(edit);
  row.wire(form.get(), edit, freeing);
  const HWND wnd = edit->Handle();
  static const wchar_t kNewText[] = L"changed";
  const LPARAM lParam = row.msg == WM_KEYDOWN || row.msg == WM_CHAR ? 1
                        : row.msg == WM_KEYUP                       ? LPARAM(0xC0000001)
                        : row.msg == WM_SETTEXT                     ? LPARAM(kNewText)
                                                                    : MAKELPARAM(5, 5);
  switch (row.delivery) {
    case TDelivery::Sent:
      SendMessageW(wnd, row.msg, row.wParam, lParam);
      break;
    case TDelivery::Posted:
      PostMessageW(wnd, row.msg, row.wParam, lParam);
      break;
    case TDelivery::Notified:
      SendNotifyMessageW(wnd, row.msg, row.wParam, lParam);
      break;
  }
  EXPECT_TRUE(PumpUntil([&] { return watch.Freed; })) << "the handler ran";
  EXPECT_FALSE(IsWindow(wnd));
}

INSTANTIATE_TEST_SUITE_P(FreeingPaths, AControlFreedByItsOwnHandler, testing::ValuesIn(handlerRows),
                         testsupport::RowName<THandlerRow>);

// A form freed by its own OnShow or OnHide, each way it is shown or hidden.
struct TShowHideRow {
  const char* name;
  bool shownFirst;
  bool onShow;  // else OnHide
  void (*act)(TForm* form);
};
const TShowHideRow showHideRows[] = {
    {"OnShow, by Show", false, true, [](TForm* form) { form->Show(); }},
    {"OnShow, by Visible", false, true, [](TForm* form) { form->SetVisible(true); }},
    {"OnHide, by Hide", true, false, [](TForm* form) { form->Hide(); }},
    {"OnHide, by Close", true, false, [](TForm* form) { form->Close(); }},
    {"OnHide, by WM_CLOSE posted", true, false,
     [](TForm* form) { PostMessageW(form->Handle(), WM_CLOSE, 0, 0); }},
};

class AFormFreedByItsOwnShowOrHide : public testing::TestWithParam<TShowHideRow> {};

TEST_P(AFormFreedByItsOwnShowOrHide, IsNotReadAfter) {
  const TShowHideRow& row = GetParam();
  auto* form = Create<TForm>(nullptr, CreateNew);
  form->SetBounds(400, 80, 320, 200);
  if (row.shownFirst) form->Show();
  THandlerFreeing freeing{form};
  TFreeWatch watch(form);
  (row.onShow ? form->OnShow : form->OnHide) = TNotifyEvent(&freeing, &THandlerFreeing::Notify);
  row.act(form);
  EXPECT_TRUE(PumpUntil([&] { return watch.Freed; })) << "the handler ran";
}

INSTANTIATE_TEST_SUITE_P(FreeingPaths, AFormFreedByItsOwnShowOrHide, testing::ValuesIn(showHideRows),
                         testsupport::RowName<TShowHideRow>);

// A modal dialog whose owner goes while it is shown: by a timer's handler, freed or released.
struct TOwnerGoing {
  static inline TForm* owner = nullptr;
  static inline bool release = false;
  static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
    tk::KillThreadTimer(id);
    if (!owner) return;
    if (release)
      owner->Release();
    else
      Free(owner);
    owner = nullptr;
  }
};

// A modal dialog freed by its own OnClose when its modal result ends it.
struct TSelfFreeingDialog {
  TForm* dialog = nullptr;
  void Close(TObject*, TCloseAction&) { Free(dialog); }
  static inline TForm* ending = nullptr;
  static void CALLBACK End(HWND, UINT, UINT_PTR id, DWORD) {
    tk::KillThreadTimer(id);
    if (ending) ending->SetModalResult(mrOk);
    ending = nullptr;
  }
};

struct TModalRow {
  const char* name;
  int how;  // 0: its owner freed, 1: its owner released, 2: freed by its OnClose
};
const TModalRow modalRows[] = {
    {"its owner freed", 0}, {"its owner released", 1}, {"freed by its OnClose", 2}};

class AModalDialogFreedWhileShown : public testing::TestWithParam<TModalRow> {};

TEST_P(AModalDialogFreedWhileShown, EndsItsLoopWithoutReadingIt) {
  const TModalRow& row = GetParam();
  TForm* owner = ShownForm(nullptr, 40);
  TOwned<TForm> ownerKept(owner);
  auto* dialog = Create<TForm>(owner, CreateNew);
  dialog->SetBounds(400, 80, 320, 200);
  TFreeWatch watch(dialog);
  TSelfFreeingDialog selfFreeing{dialog};
  if (row.how == 2) {
    dialog->OnClose = TCloseEvent(&selfFreeing, &TSelfFreeingDialog::Close);
    TSelfFreeingDialog::ending = dialog;
    tk::SetThreadTimer(100, &TSelfFreeingDialog::End);
  } else {
    (void)ownerKept.release();
    TOwnerGoing::owner = owner;
    TOwnerGoing::release = row.how == 1;
    tk::SetThreadTimer(100, &TOwnerGoing::Fire);
  }
  const int result = dialog->ShowModal();
  EXPECT_TRUE(PumpUntil([&] { return watch.Freed; }));
  EXPECT_EQ(result, mrCancel) << "a dialog that went has no answer of its own";
  // The windows the dialog disabled are enabled again.
  if (row.how == 2) {
    EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
  }
}

INSTANTIATE_TEST_SUITE_P(FreeingPaths, AModalDialogFreedWhileShown, testing::ValuesIn(modalRows),
                         testsupport::RowName<TModalRow>);

// Run as the other program of the test below: a window of its own process, brought to the front, until the
// test closes it.
const char kOtherProgramVariable[] = "ZELMO_FREEING_OTHER_PROGRAM";

[[maybe_unused]] const bool kOtherProgramRan = [] {
  if (GetEnvironmentVariableA(kOtherProgramVariable, nullptr, 0) == 0) return false;
  const HWND window = CreateWindowExW(0, L"STATIC", L"another program", WS_POPUP | WS_VISIBLE | WS_CAPTION,
                                      100, 100, 200, 100, nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(window);
  MSG message;
  while (IsWindow(window) && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.hwnd == window && message.message == WM_CLOSE) break;
    DispatchMessageW(&message);
  }
  ExitProcess(0);
}();

// The other program's process and its window, once it stands in front.
struct TOtherProgram {
  PROCESS_INFORMATION process{};
  HWND window = nullptr;

  TOtherProgram() {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(program) + L"\"";
    SetEnvironmentVariableA(kOtherProgramVariable, "1");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const BOOL started = CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &process);
    SetEnvironmentVariableA(kOtherProgramVariable, nullptr);
    if (!started) return;
    PumpUntil([this] {
      const HWND front = GetForegroundWindow();
      DWORD owner = 0;
      GetWindowThreadProcessId(front, &owner);
      if (owner == process.dwProcessId) window = front;
      return window != nullptr;
    });
  }
  ~TOtherProgram() {
    if (!process.hProcess) return;
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
};

// The focused control freed while another window of the program is in front: the screen forgets it, and
// the next form freed does not ask the freed control for its form.
TEST(FreeingPaths, TheScreenForgetsItsActiveControlWhenTheControlGoes) {
  TOwned<TForm> form(ShownForm(nullptr, 40));
  TOwned<TForm> second(ShownForm(nullptr, 400));
  auto* edit = Create<TEdit>(form.get());
  edit->SetParent(form.get());
  ASSERT_TRUE(BringToForeground(form->Handle()));
  edit->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return Screen->ActiveControl() == edit; }));
  const HWND other = CreateWindowExW(0, L"STATIC", L"another window", WS_POPUP | WS_VISIBLE | WS_CAPTION, 100,
                                     100, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(BringToForeground(other));
  Free(edit);
  EXPECT_EQ(Screen->ActiveControl(), nullptr);
  second.reset();
  DestroyWindow(other);
}

// The same with another program's window in front, a process of its own: the form takes the focus its
// child had, and nothing reads the freed control.
TEST(FreeingPaths, TheScreenForgetsItsActiveControlWhileAnotherProgramIsInFront) {
  TOwned<TForm> form(ShownForm(nullptr, 40));
  TOwned<TForm> second(ShownForm(nullptr, 400));
  auto* edit = Create<TEdit>(form.get());
  edit->SetParent(form.get());
  ASSERT_TRUE(BringToForeground(form->Handle()));
  edit->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return Screen->ActiveControl() == edit; }));
  const TOtherProgram other;
  ASSERT_NE(other.window, nullptr) << "the other program's window did not come to the front";
  const TWinControl* const freed = edit;
  Free(edit);
  EXPECT_NE(Screen->ActiveControl(), freed);
  second.reset();
}

}  // namespace
}  // namespace tk
