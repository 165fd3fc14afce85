// The dialog hook's rules: which windows it skins as they are made and activated, what it leaves in the
// system's look, and how its providers go.
#include <gtest/gtest.h>

#include <vector>

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/MnuWnd.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/forms/tests/win32/DialogTestWindows.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/MessageDialog.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {

// A form of a class the hook never skins.
class TfcPopup : public TForm {
  // CreateNew lets the form be made without a definition. The two MDI classes below leave it out,
  // so their test adds definitions before it makes them.
  TK_CLASS(TfcPopup)
  explicit TfcPopup(TComponent* owner) : TForm(owner, CreateNew) {}
};
TK_IMPLEMENT_CLASS(TfcPopup, TForm)

// An MDI frame and its child forms, read from their definitions.
class THookedMdiFrame : public TForm {
  TK_CLASS(THookedMdiFrame)
  explicit THookedMdiFrame(TComponent* owner) : TForm(owner) {}
};
TK_IMPLEMENT_CLASS(THookedMdiFrame, TForm)

class THookedMdiChild : public TForm {
  TK_CLASS(THookedMdiChild)
  explicit THookedMdiChild(TComponent* owner) : TForm(owner) {}
};
TK_IMPLEMENT_CLASS(THookedMdiChild, TForm)

namespace dialogtests {
namespace {

using testsupport::ForEachRow;

// Asks through a skin command sent to the window, so forms and system dialogs can be checked alike
// without knowing which handler serves them.
bool Served(HWND wnd) { return QueryWindowSkinCommand(wnd, CmdIsHandled); }

// ---- the windows the hook takes

enum class TWindowKind { Form, MessageForm, ExcludedForm, Dialog };

struct TAcceptRow {
  const char* name;
  TWindowKind kind;
  Longint tag;
  TskSkinningRules rules;
  bool skinned;
};

const TskSkinningRules kAllRules{srStdForms, srStdDialogs, srThirdParty};

// The message form rows show which rule such a form falls under: srStdDialogs alone gets it
// skinned and srStdForms alone does not, the opposite of a plain form. Of the negative tags, -1,
// -66 and -98 keep a form unskinned, while -99 leaves it skinned.
const std::vector<TAcceptRow> kAcceptRows = {
    {"a form tagged 0", TWindowKind::Form, 0, kAllRules, true},
    {"a form tagged -98", TWindowKind::Form, -98, kAllRules, false},
    {"a form tagged -1", TWindowKind::Form, -1, kAllRules, false},
    {"a form tagged -66", TWindowKind::Form, -66, kAllRules, false},
    {"a form tagged -99, outside the mask", TWindowKind::Form, -99, kAllRules, true},
    {"a form without the forms' rule", TWindowKind::Form, 0, {srStdDialogs}, false},
    {"a message form with the dialogs' rule", TWindowKind::MessageForm, 0, {srStdDialogs}, true},
    {"a message form with the forms' rule only", TWindowKind::MessageForm, 0, {srStdForms}, false},
    {"a form of an excluded class", TWindowKind::ExcludedForm, 0, kAllRules, false},
    {"a system dialog", TWindowKind::Dialog, 0, {srStdDialogs}, true},
    {"a system dialog without the dialogs' rule", TWindowKind::Dialog, 0, {srStdForms}, false},
};

using HookSkinning = DialogHookTest;

// The rules are set before the row's window is made, since the hook decides as windows are made
// and activated. A system dialog has no tag and returns early; it is checked both by its provider
// and by its own answer.
TEST_F(HookSkinning, FormsAndDialogsAreSkinnedAsTheirTagClassAndTheManagersRulesAllow) {
  ForEachRow(kAcceptRows, [&](const TAcceptRow& row) {
    manager_->SetSkinningRules(row.rules);
    if (row.kind == TWindowKind::Dialog) {
      HWND dialog = MakeDialog({{L"Button", BS_PUSHBUTTON | WS_VISIBLE}});
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(FindDialogProvider(dialog) != nullptr, row.skinned);
      EXPECT_EQ(Served(dialog), row.skinned);
      return;
    }
    TOwned<TForm> form;
    if (row.kind == TWindowKind::MessageForm)
      form = Own<TForm>(CreateMessageDialog("Text", mtInformation, {mbOK}));
    else if (row.kind == TWindowKind::ExcludedForm)
      form = Own<TForm>(new TfcPopup(nullptr));
    else
      form = Own(Create<TForm>(nullptr, CreateNew));
    // The tag goes in before the form is shown, so that it is in place when the hook looks at the
    // form.
    form->SetTag(row.tag);
    form->SetBounds(40, 40, 300, 200);
    form->Show();
    EXPECT_EQ(Served(form->Handle()), row.skinned);
  });
}

// What the hook sees as a window is made: the CREATESTRUCT's class is an atom or a name.
struct TCreateRow {
  // The defaults describe a top-level dialog window with popups skinned and no handler expected,
  // so a short row such as the desktop atom's says that nothing should happen.
  const char* name;
  ULONG_PTR classValue;  // 0: the name "#32770"
  DWORD style = kDialogStyle;
  DWORD exStyle = WS_EX_DLGMODALFRAME;
  bool popupsSkinned = true;
  bool child = false;
  bool dialogSkinned = false;
  bool menuHandler = false;
};

// The atoms are the numbers in the system's class names: "#32768" is 0x8000, "#32769" is 0x8001
// and "#32770" is 0x8002. The list is built at run time because its last row needs 64-bit
// pointers. There the value 0x100008000 cut to its low 32 bits would read as 0x8000, the menu's
// atom; taken whole, it is an address, so the row expects a skinned dialog and no menu handler.
std::vector<TCreateRow> CreateRows() {
  std::vector<TCreateRow> rows = {
      {"the dialog atom", 0x8002, kDialogStyle, WS_EX_DLGMODALFRAME, true, false, true, false},
      {"the desktop atom", 0x8001},
      {"another atom", 0xC123},
      {"the popup-menu atom", 0x8000, kDialogStyle, WS_EX_DLGMODALFRAME, true, false, false, true},
      {"the popup-menu atom without skinned popups", 0x8000, kDialogStyle, WS_EX_DLGMODALFRAME, false},
      {"a class name", 0, kDialogStyle, WS_EX_DLGMODALFRAME, true, false, true, false},
      {"a class name without an extended style", 0, kDialogStyle, 0},
      {"a class name of a child window", 0, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT, true, true},
  };
  // A name's address is no atom for its low half: only the whole value tells.
  if (sizeof(ULONG_PTR) == 8)
    rows.push_back({"a name at an address whose low half is the popup-menu atom",
                    static_cast<ULONG_PTR>(0x100008000ULL), kDialogStyle, WS_EX_DLGMODALFRAME, true, false,
                    true, false});
  return rows;
}

// The hook's event is called by hand with a made-up CREATESTRUCT and the handle of a real,
// unskinned dialog window. That way a row can present a class value or style that the window
// itself was not made with.
TEST_F(HookSkinning, AWindowMadeIsSkinnedByItsClassAtomOrName) {
  ForEachRow(CreateRows(), [&](const TCreateRow& row) {
    manager_->SetSkinnedPopups(row.popupsSkinned);
    HWND wnd = MakeUnskinnedDialogWindow(kDialogStyle);
    // For a child row the new child takes the place of its parent as the window the event is
    // about; the parent just gives it somewhere to live.
    if (row.child) {
      HWND child = CreateWindowExW(row.exStyle, L"#32770", L"", row.style, 0, 0, 50, 50, wnd, nullptr,
                                   nullptr, nullptr);
      ASSERT_NE(child, nullptr);
      wnd = child;
    }
    static const wchar_t kName[] = L"#32770";
    CREATESTRUCTW cs{};
    // An atom travels in the pointer itself, while a 0 in the row is replaced by the address of a
    // real name.
    cs.lpszClass = row.classValue ? reinterpret_cast<LPCWSTR>(row.classValue) : kName;
    cs.style = static_cast<LONG>(row.style);
    cs.dwExStyle = row.exStyle;
    CBT_CREATEWNDW cbt{&cs, nullptr};
    DialogHookEvent(HCBT_CREATEWND, reinterpret_cast<WPARAM>(wnd), reinterpret_cast<LPARAM>(&cbt));
    EXPECT_EQ(FindDialogProvider(wnd) != nullptr, row.dialogSkinned);
    EXPECT_EQ(PopupMenuHandlers().size(), row.menuHandler ? 1u : 0u);
    // The handler list is shared by the rows. Emptying it here lets the next row expect exactly 0
    // or 1.
    FreePopupMenuHandlers();
  });
}

// What the timer saw while the test's popup menu was open.
struct TOpenMenuSeen {
  bool open = false;
  size_t handlers = 0;
  bool handlerOnMenuWindow = false;
};
// A timer callback gets no context from the test, so what it saw is handed back through this
// variable.
TOpenMenuSeen menuSeen;

// TrackPopupMenu does not return while the menu is open, so the look at the menu has to come from
// a timer served by the menu's own message loop. Ticks that arrive before the menu window is
// visible return and leave the timer running. The first one that finds it stops the timer, takes
// its notes and ends the menu, which lets the test go on.
void CALLBACK InspectOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND menuWnd = FindWindowW(L"#32768", nullptr);
  if (!menuWnd || !IsWindowVisible(menuWnd)) return;
  tk::KillThreadTimer(timer);
  menuSeen.open = true;
  menuSeen.handlers = PopupMenuHandlers().size();
  // The size and the slot are tested before the handler is read, so an empty list or an empty slot
  // gives false.
  menuSeen.handlerOnMenuWindow =
      menuSeen.handlers && PopupMenuHandlers()[0] && PopupMenuHandlers()[0]->HandledWnd == menuWnd;
  EndMenu();
}

TEST_F(HookSkinning, APopupMenuWindowGetsItsHandlerOnlyWhilePopupsAreSkinned) {
  HWND owner = MakeUnskinnedDialogWindow(kDialogStyle | WS_VISIBLE);
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, L"First");
  AppendMenuW(menu, MF_STRING, 2, L"Second");
  ScopeGuard destroyMenu([menu] { DestroyMenu(menu); });
  for (bool skinned : {true, false}) {
    SCOPED_TRACE(skinned ? "skinned popups" : "popups in the system's look");
    manager_->SetSkinnedPopups(skinned);
    menuSeen = {};
    // The system wants a popup menu's owner in the foreground, or the menu may not close as it
    // should.
    SetForegroundWindow(owner);
    const UINT_PTR timer = tk::SetThreadTimer(20, &InspectOpenMenu);
    TrackPopupMenu(menu, TPM_RETURNCMD, 60, 60, 0, owner, nullptr);
    // Covers a menu that closed without the callback having seen it; the timer would otherwise
    // still be ticking in the next pass.
    tk::KillThreadTimer(timer);
    ASSERT_TRUE(menuSeen.open);
    EXPECT_EQ(menuSeen.handlers, skinned ? 1u : 0u);
    EXPECT_EQ(menuSeen.handlerOnMenuWindow, skinned);
    FreePopupMenuHandlers();
  }
}

// ---- the limit of skinned dialogs

// What the timer found in the dialog the test opened, before it closed it.
struct TFoundDialog {
  HWND wnd = nullptr;
  bool skinned = false;
  bool holdsToolBar = false;
  RECT rect{};
};

TFoundDialog found;
std::vector<HWND> knownDialogs;

// Looks for the dialog the test's modal call opened; once there, notes what the hook made of it and
// closes it.
void CALLBACK InspectOpenedDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  // The dialogs the test made itself are passed in, so that the search can tell the newly opened
  // one from them. Until it is there the timer keeps running.
  found.wnd = FindOpenedDialog(knownDialogs);
  if (!found.wnd) return;
  tk::KillThreadTimer(timer);
  found.skinned = FindDialogProvider(found.wnd) != nullptr;
  found.holdsToolBar = HasChildOfClass(found.wnd, u"toolbarwindow32");
  GetWindowRect(found.wnd, &found.rect);
  // Posted rather than sent, so the callback returns before the dialog starts to close. Both ids
  // go out because a message box and a file dialog need not have the same buttons.
  PostMessageW(found.wnd, WM_COMMAND, IDCANCEL, 0);
  PostMessageW(found.wnd, WM_COMMAND, IDOK, 0);
}

// Both shared variables are set before the modal call, since the timer reads them while that call
// is running. Clearing the result keeps one row's dialog from passing as the next one's.
void OpenAndInspect(TOpened opened, const std::vector<HWND>& shown) {
  found = {};
  knownDialogs = shown;
  OpenModally(opened, &InspectOpenedDialog, 20);
}

struct TLimitRow {
  const char* name;
  int shown;
  TOpened opened;
  bool skinned;
};

// Beside one dialog the message box is the second and still gets the skin; beside two it is the
// third and doesn't. The file dialog is also the third but holds a tool bar.
const std::vector<TLimitRow> kLimitRows = {
    {"a message box beside one skinned dialog", 1, TOpened::MessageBox, true},
    {"a message box beside two skinned dialogs", 2, TOpened::MessageBox, false},
    {"a file-open dialog beside two skinned dialogs", 2, TOpened::OpenDialog, true},
};

TEST_F(HookSkinning, PastTwoVisibleSkinnedDialogsOnlyOneWithAToolBarIsSkinned) {
  ForEachRow(kLimitRows, [&](const TLimitRow& row) {
    std::vector<HWND> shown;
    for (int i = 0; i < row.shown; ++i)
      shown.push_back(MakeDialog({{L"Button", BS_PUSHBUTTON | WS_VISIBLE}}));
    // The row means something only if exactly this many dialogs are visible beforehand.
    ASSERT_EQ(CountVisibleDialogs(), row.shown);
    OpenAndInspect(row.opened, shown);
    ASSERT_NE(found.wnd, nullptr);
    EXPECT_EQ(found.skinned, row.skinned);
    if (row.opened == TOpened::OpenDialog) {
      EXPECT_TRUE(found.holdsToolBar) << "what lets it past the limit";
    }
    // The limit counts visible dialogs, so hiding them is enough to start the next row from 0.
    // Left visible, the first row's dialog would make the second row count 3 instead of 2.
    for (HWND wnd : shown) ShowWindow(wnd, SW_HIDE);
  });
}

// ---- the program's say

int dialogInitAsks = 0;
bool dialogInitAllows = false;

// The answer goes back through the reference, and the counter shows whether the hook asked at all.
void AskDialogInit(TskSysDlgData* data, bool& allowSkinning) {
  ++dialogInitAsks;
  EXPECT_NE(data->WindowHandle, nullptr);
  allowSkinning = dialogInitAllows;
}

TEST_F(HookSkinning, AVetoedDialogStaysUnskinnedAndIsAskedAgainAtItsNextActivation) {
  dialogInitAsks = 0;
  dialogInitAllows = false;
  manager_->OnSysDlgInit = TskSysDlgInit(&AskDialogInit);
  ScopeGuard noEvent([this] { manager_->OnSysDlgInit = nullptr; });
  HWND dialog = MakeDialog({{L"Button", BS_PUSHBUTTON | WS_VISIBLE}});
  ASSERT_NE(dialog, nullptr);
  // Kept as the mark to beat, as making and activating one dialog may ask more than once.
  const int asked = dialogInitAsks;
  EXPECT_GE(asked, 1);
  EXPECT_EQ(FindDialogProvider(dialog), nullptr);
  EXPECT_EQ(GetWndHandler(GetDlgItem(dialog, kFirstChildId)), nullptr);

  dialogInitAllows = true;
  // A second dialog takes the activation away first. Without that, SetActiveWindow on a dialog
  // that is already active would bring no new activation and so no new question.
  HWND other = MakeDialog({});
  SetActiveWindow(other);
  SetActiveWindow(dialog);
  EXPECT_GT(dialogInitAsks, asked);
  EXPECT_NE(FindDialogProvider(dialog), nullptr);
  EXPECT_NE(GetWndHandler(GetDlgItem(dialog, kFirstChildId)), nullptr) << "its children skinned at once";
}

// ---- the hook never stands in a window's way

int hookExceptions = 0;
// Stands in as the application's exception handler, so a raised exception shows up as a count.
void CountHookException(TObject*, Exception*) { ++hookExceptions; }

// The program's own code, asked while the dialog is skinned, raises.
void RaiseInDialogInit(TskSysDlgData*, bool&) { throw Exception("the program's dialog check failed"); }

bool laterHookRefuses = false;
HHOOK laterHook = nullptr;
// Called after the skin's hook: refuses the dialogs' creation while asked to.
LRESULT CALLBACK RefusingHook(int code, WPARAM wParam, LPARAM lParam) {
  // Other windows pass through even while refusing is switched on; the dialog's class is
  // recognised by its atom, 0x8002.
  if (code == HCBT_CREATEWND && laterHookRefuses) {
    const auto* cbt = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
    // A nonzero answer to HCBT_CREATEWND makes the system give up the window, and the call that
    // was making it returns null.
    if (reinterpret_cast<ULONG_PTR>(cbt->lpcs->lpszClass) == 0x8002) return 1;
  }
  return CallNextHookEx(laterHook, code, wParam, lParam);
}

struct TNextHookRow {
  const char* name;
  bool skinningRaises;
  bool laterHookRefuses;
};

// The four rows are the full combinations of the two flags, so each cause is seen alone, together
// with the other and absent.
const std::vector<TNextHookRow> kNextHookRows = {
    {"skinning raises", true, false},
    {"a later hook refuses the window", false, true},
    {"skinning raises and a later hook refuses", true, true},
    {"neither", false, false},
};

TEST_F(HookSkinning, AWindowIsMadeOrRefusedAsTheNextHookAnswersWhateverSkinningDid) {
  // The skin's hook goes on top of one the test puts under it.
  RemoveHook(manager_.get());
  // The hook installed last is called first. The skin's hook is therefore taken off, this one put
  // on, and the skin's installed again above it.
  laterHook = SetWindowsHookExW(WH_CBT, &RefusingHook, nullptr, GetCurrentThreadId());
  ScopeGuard unhook([] { UnhookWindowsHookEx(laterHook); });
  InstallHook(manager_.get());
  ASSERT_NE(DialogHook, nullptr);
  Application->OnException = TExceptionEvent(&CountHookException);
  ScopeGuard noHandler([] { Application->OnException = nullptr; });
  // The events belong to shared objects and would outlive the test, so guards clear them even
  // after a failed assertion.
  ScopeGuard noCheck([this] { manager_->OnSysDlgInit = nullptr; });

  ForEachRow(kNextHookRows, [&](const TNextHookRow& row) {
    hookExceptions = 0;
    laterHookRefuses = row.laterHookRefuses;
    manager_->OnSysDlgInit = row.skinningRaises ? TskSysDlgInit(&RaiseInDialogInit) : nullptr;
    HWND dialog = MakeDialog({{L"Button", BS_PUSHBUTTON | WS_VISIBLE}});
    // Whether there is a window depends on the later hook alone; the row in which skinning raises
    // and nothing refuses must still give a dialog.
    EXPECT_EQ(dialog != nullptr, !row.laterHookRefuses);
    EXPECT_EQ(hookExceptions > 0, row.skinningRaises) << "reported, not passed to the system";
    // After an exception the test leaves open how much of the skin the dialog got.
    if (dialog && !row.skinningRaises) {
      EXPECT_TRUE(Served(dialog));
    }
  });
}

// ---- MDI frames

// Child forms made before their frame shows get the skin with it.
TEST_F(HookSkinning, AnMdiFrameShownAfterItsChildrenBringsThemTheSkin) {
  // The test needs its frame as the application's main form and is skipped when that place is
  // taken.
  if (Application->MainForm()) GTEST_SKIP() << "another form is the main form";
  controlstest::TDefinitions definitions;
  definitions.Add("THookedMdiFrame",
                  "object HookedMdiFrame: THookedMdiFrame\n  FormStyle = fsMDIForm\nend\n");
  definitions.Add("THookedMdiChild",
                  "object HookedMdiChild: THookedMdiChild\n  FormStyle = fsMDIChild\nend\n");
  THookedMdiFrame* frame = nullptr;
  Application->CreateForm(frame);
  // The guard is declared before the list of children, so the children are freed first and the
  // frame after them. Messages still waiting are then worked off before the test ends.
  ScopeGuard freeFrame([&] {
    Free(frame);
    Application->ProcessMessages();
  });
  // Gives the frame its window without showing it, so that the child forms can be made while it is
  // still hidden.
  frame->HandleNeeded();
  std::vector<TOwned<THookedMdiChild>> children;
  for (int i = 0; i < 2; ++i) children.push_back(Own(Create<THookedMdiChild>(nullptr)));
  frame->Show();
  EXPECT_TRUE(Served(frame->Handle()));
  for (auto& child : children) EXPECT_TRUE(Served(child->Handle()));
}

// ---- the providers' list

TEST_F(HookSkinning, ASweepFreesTheProvidersOfGoneDialogsAndClosesUpTheList) {
  // Providers from elsewhere may already be in the list, so the test counts from here: three
  // dialogs and one form make before + 4.
  const size_t before = DialogProviders()->size();
  std::vector<HWND> made;
  for (int i = 0; i < 3; ++i) made.push_back(MakeDialog({{L"Edit", WS_VISIBLE}}, kDialogStyle));
  TOwned<TForm> form = Own(Create<TForm>(nullptr, CreateNew));
  form->Show();
  ASSERT_TRUE(Served(form->Handle()));
  ASSERT_EQ(DialogProviders()->size(), before + 4);

  // While this flag is up the list must not be swept, so the four providers stay although their
  // windows are destroyed below.
  DestroyingGlowWindows = true;
  ScopeGuard lowered([] { DestroyingGlowWindows = false; });
  for (HWND wnd : made) DestroyWindow(wnd);
  form.reset();
  EXPECT_EQ(DialogProviders()->size(), before + 4) << "no sweep while the glow windows go";

  DestroyingGlowWindows = false;
  // With the flag down, one more window made and destroyed is enough to set off the sweep, which
  // takes out the four left over.
  DestroyWindow(MakeUnskinnedDialogWindow());
  EXPECT_EQ(DialogProviders()->size(), before);
  // Freed providers must leave no empty slots behind, as the size alone would not show one.
  for (const TOwned<TObject>& slot : *DialogProviders()) EXPECT_NE(slot, nullptr);
}

}  // namespace
}  // namespace dialogtests
}  // namespace tk
