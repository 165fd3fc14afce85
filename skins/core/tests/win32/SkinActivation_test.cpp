// The activation of a skin beyond its broadcast, under the real toolkit: the dialog hook set by the default
// manager's first apply and taken off with the skin (the system calls recorded and passed through), the
// forms held still around a change, the hot control followed as the toolkit moves the mouse between skinned
// controls, and the application window's hook: its registration, the popup menus' background requests
// (only for items posted here and menu windows of this thread) and the wait for a form animation.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "skins/core/tests/win32/CommandSpies.h"
#include "skins/core/tests/win32/SkinMessages.h"
#include "skins/core/tests/win32/TestSkinFolder.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/ApplicationWindowHook.h"
#include "skins/core/win32/DialogHook.h"
#include "skins/core/win32/FormLocking.h"
#include "skins/core/win32/HotControl.h"
#include "skins/core/win32/PostedMenuItems.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinBroadcast.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinControlMessages.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedForms.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/SelfPostedMessages.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

using testsupport::ForEachRow;

// The services and bindings a test changes, put back when it ends.
struct TSavedSkinState {
  TSkinManagerServices services = SkinManagerServices();
  TSkinBindings bindings = SkinBindings();
  ~TSavedSkinState() {
    SkinManagerServices() = services;
    SkinBindings() = bindings;
    SetAnimationRunning(false);
  }
};

// ---- the dialog hook

// The thread-hook calls the library made, each passed on to the system.
struct THookCalls {
  int set = 0, removed = 0, passedOn = 0;
  int id = 0;
  DWORD thread = 0;
  HOOKPROC proc = nullptr;
};
THookCalls hookCalls;

HHOOK WINAPI RecordSetHook(int id, HOOKPROC proc, HINSTANCE module, DWORD thread) {
  ++hookCalls.set;
  hookCalls.id = id;
  hookCalls.proc = proc;
  hookCalls.thread = thread;
  return ::SetWindowsHookExW(id, proc, module, thread);
}
BOOL WINAPI RecordUnhook(HHOOK hook) {
  ++hookCalls.removed;
  return ::UnhookWindowsHookEx(hook);
}
LRESULT WINAPI RecordCallNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  ++hookCalls.passedOn;
  return ::CallNextHookEx(hook, code, wParam, lParam);
}

void NoLoad(TsSkinManager*, const TSkinSource&) {}

// A skin directory of folder skins Blue and Green, read by a loader that reads nothing: the sequence of a
// skin change without its pictures.
struct TFolderSkins {
  testsupport::TempFolder temp;
  TFolderSkins() {
    for (const char* name : {"Blue", "Green"}) {
      std::filesystem::create_directory(temp.Dir() / name);
      std::ofstream(temp.Dir() / name / "Options.dat") << "[GLOBALINFO]\r\nVERSION=8\r\n";
    }
  }
  TOwned<TsSkinManager> Manager() const {
    TOwned<TsSkinManager> manager = Own(Create<TsSkinManager>(nullptr));
    manager->SetSkinDirectory(temp.Dir().u16string() + u"\\");
    return manager;
  }
};

struct THookFixture {
  TSavedSkinState saved;
  TFolderSkins skins;
  THookFixture() {
    hookCalls = {};
    SkinManagerServices() = {};
    SkinManagerServices().LoadSkin = &NoLoad;
    RegisterSkinBroadcast();
    SkinBindings().SetWindowsHookExW = &RecordSetHook;
    SkinBindings().UnhookWindowsHookEx = &RecordUnhook;
    SkinBindings().CallNextHookEx = &RecordCallNext;
  }
};

TEST(DialogHook, TheDefaultManagersFirstApplySetsTheHookAndRemovingTheSkinTakesItOffOnceEach) {
  THookFixture f;
  TOwned<TsSkinManager> manager = f.skins.Manager();
  ASSERT_TRUE(manager->IsDefault());
  struct TRow {
    const char* name;
    void (*act)(TsSkinManager*);
    int set, removed;
  };
  const TRow rows[] = {
      {"the first skin applied", [](TsSkinManager* m) { m->SetSkinName(u"Blue"); }, 1, 0},
      {"another skin", [](TsSkinManager* m) { m->SetSkinName(u"Green"); }, 1, 0},
      {"applied again", [](TsSkinManager* m) { m->UpdateSkin(true); }, 1, 0},
      {"repainted", [](TsSkinManager* m) { m->RepaintForms(true); }, 1, 0},
      {"the skin removed", [](TsSkinManager* m) { m->SetActive(false); }, 1, 1},
      {"removed again", [](TsSkinManager* m) { m->RemoveSkin(); }, 1, 1},
      {"active again", [](TsSkinManager* m) { m->SetActive(true); }, 2, 1},
  };
  ForEachRow(rows, [&](const TRow& row) {
    row.act(manager.get());
    EXPECT_EQ(hookCalls.set, row.set);
    EXPECT_EQ(hookCalls.removed, row.removed);
    const bool installed = row.set > row.removed;
    EXPECT_EQ(manager->HookInstalled, installed);
    EXPECT_EQ(DialogHook != nullptr, installed);
    EXPECT_EQ(DialogProviders() != nullptr, installed);
  });
  EXPECT_EQ(hookCalls.id, WH_CBT);
  EXPECT_EQ(hookCalls.thread, GetCurrentThreadId());
  EXPECT_EQ(hookCalls.proc, &DialogHookProc);

  // The installed hook sees the windows made on the thread and passes each event on.
  const int before = hookCalls.passedOn;
  TOwned<TForm> form = Own(Create<TForm>(nullptr, CreateNew));
  form->HandleNeeded();
  EXPECT_GT(hookCalls.passedOn, before);

  manager.reset();
  EXPECT_EQ(hookCalls.removed, 2) << "the manager takes its hook with it";
  EXPECT_EQ(DialogHook, nullptr);
}

TEST(DialogHook, OnlyTheDefaultManagerAtRunTimeSetsIt) {
  THookFixture f;
  TOwned<TsSkinManager> first = f.skins.Manager();
  TOwned<TsSkinManager> second = f.skins.Manager();
  ASSERT_FALSE(second->IsDefault());
  second->SetSkinName(u"Blue");
  EXPECT_EQ(hookCalls.set, 0) << "a manager that is not the default";
  EXPECT_FALSE(second->HookInstalled);

  first->SetDesigning(true);
  first->SetSkinName(u"Blue");
  EXPECT_EQ(hookCalls.set, 0) << "the default manager while designed";
  first->SetDesigning(false);

  // The default moves on: the manager that set the hook takes it off before the new default sets its own.
  first->UpdateSkin(false);
  ASSERT_EQ(hookCalls.set, 1);
  second->SetIsDefault(true);
  EXPECT_EQ(hookCalls.removed, 1);
  EXPECT_EQ(hookCalls.set, 2);
  EXPECT_FALSE(first->HookInstalled);
  EXPECT_TRUE(second->HookInstalled);
  second.reset();
  EXPECT_EQ(hookCalls.removed, 2);
}

// A provider the dialog hook made for a dialog: its window, and whether it was freed.
class TDialogProvider : public TObject {
 public:
  TDialogProvider(HWND w, bool* f) : wnd(w), freed(f) {}
  ~TDialogProvider() override { *freed = true; }
  HWND wnd;
  bool* freed;
};

TEST(DialogHook, TheHooksDialogsGetTheSkinWhileTheyShowAndTheirProvidersGoWithTheHook) {
  THookFixture f;
  static int handlersFreed = 0;
  handlersFreed = 0;
  SkinManagerServices().DialogWindow = [](TObject* p) { return static_cast<TDialogProvider*>(p)->wnd; };
  SkinManagerServices().FreePopupMenuHandlers = [] { ++handlersFreed; };
  TOwned<TsSkinManager> manager = f.skins.Manager();
  manager->SetSkinName(u"Blue");
  ASSERT_NE(DialogProviders(), nullptr);
  skintests::TSpyWindow shown, hidden;
  ShowWindow(shown.Handle(), SW_SHOWNOACTIVATE);
  bool freed[2] = {};
  DialogProviders()->push_back(Own<TObject>(Create<TDialogProvider>(shown.Handle(), &freed[0])));
  DialogProviders()->push_back(nullptr);  // a provider that left
  DialogProviders()->push_back(Own<TObject>(Create<TDialogProvider>(hidden.Handle(), &freed[1])));

  manager->SetSkinName(u"Green");
  EXPECT_EQ(shown.Count(CmdSetNewSkin), 1);
  EXPECT_EQ(shown.Count(CmdRefresh), 1);
  EXPECT_EQ(hidden.Count(CmdSetNewSkin) + hidden.Count(CmdRefresh), 0) << "a hidden dialog";

  manager->SetActive(false);
  EXPECT_TRUE(freed[0] && freed[1]);
  EXPECT_EQ(handlersFreed, 1);
  EXPECT_EQ(DialogProviders(), nullptr);
  EXPECT_EQ(shown.Count(CmdRemoveSkin), 0) << "its provider went with the hook, before the skin";
}

// ---- the forms held still around a change

// A form provider as the manager sees one: the manager it belongs to, whether it paints its form's frame.
class TTestProvider : public TObject {
 public:
  TsSkinManager* manager = nullptr;
  bool drawsFrame = true;
  int framesRefreshed = 0;
  // Any of its flags in a skin change is set.
  bool InChange() const {
    for (auto flag :
         {TFormChangeFlag::Animating, TFormChangeFlag::RedrawLocked, TFormChangeFlag::ChangeCover})
      if (FormChangeFlag(this, flag)) return true;
    return false;
  }
};

void FillProviderServices() {
  TSkinManagerServices& s = SkinManagerServices();
  s.ProviderManager = [](TObject* p) { return static_cast<TTestProvider*>(p)->manager; };
  s.ProviderDrawsNonClient = [](TObject* p) { return static_cast<TTestProvider*>(p)->drawsFrame; };
  s.RefreshProviderFrame = [](TObject* p) { ++static_cast<TTestProvider*>(p)->framesRefreshed; };
}

// A registered form served by a provider: it answers the provider's sub-command, records WM_SETREDRAW and
// notes, at every skin command the broadcast brings, whether it was held still then.
class TProvidedForm : public TForm {
 public:
  explicit TProvidedForm(TsSkinManager* manager) : TForm(nullptr, CreateNew) {
    provider.manager = manager;
    SetBounds(60, 60, 200, 150);
    RegisterSkinnedForm(this);
  }
  ~TProvidedForm() override { UnregisterSkinnedForm(this); }

  void WndProc(TMessage& message) override {
    if (message.Msg == WM_SETREDRAW) redraws.push_back(message.WParam != 0);
    if (message.Msg == SkinCommandMessage) {
      const Word command = HIWORD(message.WParam);
      if (command == CmdGetProvider) {
        message.Result = LRESULT(&provider);
        return;
      }
      if (command == CmdSetNewSkin || command == CmdRefresh)
        heldDuring.push_back(FormChangeFlag(&provider, TFormChangeFlag::RedrawLocked) && AnimationRunning());
    }
    TForm::WndProc(message);
  }

  TTestProvider provider;
  std::vector<bool> redraws;
  std::vector<bool> heldDuring;
};

struct TLockFixture {
  TSavedSkinState saved;
  TFolderSkins skins;
  TOwned<TsSkinManager> manager = skins.Manager();
  TLockFixture() {
    SkinManagerServices() = {};
    SkinManagerServices().LoadSkin = &NoLoad;
    RegisterSkinBroadcast();
    FillProviderServices();
  }
  TOwned<TProvidedForm> Form(TsSkinManager* owner) {
    TOwned<TProvidedForm> form = Own(Create<TProvidedForm>(owner));
    form->Show();
    Application->ProcessMessages();
    return form;
  }
};

TEST(FormLocking, AnAppliedSkinHoldsTheManagersShownFormsStillAndRepaintsThemWhole) {
  TLockFixture f;
  TOwned<TsSkinManager> other = f.skins.Manager();
  TOwned<TProvidedForm> served = f.Form(f.manager.get());
  TOwned<TProvidedForm> otherManagers = f.Form(other.get());
  TOwned<TProvidedForm> hidden = f.Form(f.manager.get());
  hidden->Hide();
  TOwned<TProvidedForm> minimized = f.Form(f.manager.get());
  ShowWindow(minimized->Handle(), SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(minimized->Handle()));

  f.manager->SetSkinName(u"Blue");
  // Held during the apply and during the refresh, let go in between by nobody; then redrawn.
  EXPECT_EQ(served->heldDuring, (std::vector<bool>{true, true}));
  EXPECT_EQ(served->redraws, (std::vector<bool>{false, true}));
  EXPECT_EQ(served->provider.framesRefreshed, 1);
  EXPECT_FALSE(served->provider.InChange());
  EXPECT_FALSE(AnimationRunning());
  for (TProvidedForm* form : {otherManagers.get(), hidden.get(), minimized.get()}) {
    EXPECT_EQ(form->heldDuring, (std::vector<bool>{false, false}));
    EXPECT_TRUE(form->redraws.empty());
  }

  // Without the skin-change animation the forms are held all the same, but no animation is said to run.
  served->heldDuring.clear();
  served->redraws.clear();
  f.manager->AnimEffects()->SkinChanging()->Active = false;
  f.manager->RepaintForms(true);
  EXPECT_EQ(served->heldDuring, (std::vector<bool>{false}));
  EXPECT_EQ(served->redraws, (std::vector<bool>{false, true}));
}

// What the skin-change animation was asked to show, one record per form.
struct TChangeAnimation {
  TObject* provider;
  Word time;
  Byte alpha;
  TskAnimType mode;
};
std::vector<TChangeAnimation> changeAnimations;
void RecordChangeAnimation(TObject* provider, Word time, Byte alpha, TskAnimType mode) {
  changeAnimations.push_back({provider, time, alpha, mode});
}

TEST(FormLocking, EachHeldFormShowsTheNewSkinThroughTheChangeAnimation) {
  TLockFixture f;
  SkinManagerServices().AnimateSkinChange = &RecordChangeAnimation;
  changeAnimations.clear();
  TskSkinChanging* changing = f.manager->AnimEffects()->SkinChanging();
  changing->Time = 120;
  changing->Mode = atAero;
  TOwned<TProvidedForm> framed = f.Form(f.manager.get());
  framed->SetAlphaBlend(true);
  framed->SetAlphaBlendValue(200);
  TOwned<TProvidedForm> plain = f.Form(f.manager.get());
  plain->provider.drawsFrame = false;  // the system's frame: the change shows at once

  f.manager->SetSkinName(u"Blue");
  ASSERT_EQ(changeAnimations.size(), 2u);
  for (const TChangeAnimation& a : changeAnimations) {
    const bool isFramed = a.provider == &framed->provider;
    EXPECT_TRUE(isFramed || a.provider == &plain->provider);
    EXPECT_EQ(a.time, isFramed ? 120 : 0);
    EXPECT_EQ(a.alpha, isFramed ? 200 : 255);
    EXPECT_EQ(a.mode, isFramed ? atAero : atFading);
  }

  changeAnimations.clear();
  changing->Active = false;
  f.manager->RepaintForms(true);
  EXPECT_TRUE(changeAnimations.empty());
}

TEST(FormLocking, AFailedBroadcastOrLoadLeavesNoFormWaiting) {
  TLockFixture f;
  TOwned<TProvidedForm> form = f.Form(f.manager.get());
  f.manager->SetSkinName(u"Blue");
  form->redraws.clear();

  SkinManagerServices().Broadcast = [](TsSkinManager*, TSkinCommand) { throw std::runtime_error("broken"); };
  EXPECT_THROW(f.manager->UpdateSkin(true), std::runtime_error);
  EXPECT_EQ(form->redraws, (std::vector<bool>{false, true}));
  EXPECT_FALSE(form->provider.InChange());
  EXPECT_FALSE(AnimationRunning());
  RegisterSkinBroadcast();

  // An animated change prepares the forms before the load; a skin that is not there is never applied.
  f.manager->SetExtendedBorders(true);
  if (!f.manager->ExtendedBorders()) GTEST_SKIP() << "no layered windows";
  f.manager->SetSkinName(u"Missing");
  EXPECT_FALSE(f.manager->Active());
  EXPECT_FALSE(form->provider.InChange());
  EXPECT_FALSE(AnimationRunning());
}

// ---- the hot control

// What a control was told of the mouse by the manager, each record naming it.
struct TMouseTold {
  std::vector<int> commands;
  int foreign = 0;
  void Note(const TMessage& m, const TsSkinManager* manager) {
    if (m.Msg != SkinCommandMessage) return;
    const int command = HIWORD(m.WParam);
    if (command != CmdMouseEnter && command != CmdMouseLeave) return;
    commands.push_back(command);
    foreign += reinterpret_cast<TsSkinManager*>(m.LParam) != manager;
  }
};

// A skinned panel, whose skin link makes it the hot control when the mouse enters it.
class THotPanel : public TPanel {
 public:
  explicit THotPanel(TComponent* owner) : TPanel(owner), SkinData(Own(new TsCommonData(this, true))) {}
  void WndProc(TMessage& message) override {
    told.Note(message, DefaultManager);
    if (!HandleSkinControlMessage(message, SkinData.get())) TPanel::WndProc(message);
  }
  TOwned<TsCommonData> SkinData;
  TMouseTold told;
};

// A skinned graphic control, which makes itself the hot graphic control as skinned graphic controls do.
class THotGraphic : public TGraphicControl {
 public:
  explicit THotGraphic(TComponent* owner)
      : TGraphicControl(owner), SkinData(Own(new TsCommonData(this, true))) {}
  void WndProc(TMessage& message) override {
    told.Note(message, DefaultManager);
    if (message.Msg == CM_MOUSEENTER) {
      SkinData->MouseInside = true;
      SetHotGraphicControl(DefaultManager, this);
    } else if (message.Msg == CM_MOUSELEAVE) {
      SkinData->MouseInside = false;
      SetHotGraphicControl(DefaultManager, nullptr);
    }
    if (!HandleSkinControlMessage(message, SkinData.get())) TGraphicControl::WndProc(message);
  }
  TOwned<TsCommonData> SkinData;
  TMouseTold told;
};

class HotControl : public skintests::SkinnedTest {
 protected:
  void SetUp() override {
    SkinManagerServices() = {};
    RegisterHotControl();
    SkinBindings().MessageBoxIndirectW = &skintests::RecordMessageBox;
    SkinnedTest::SetUp();
    if (!SkinApplied()) return;
    ASSERT_EQ(DefaultManager, manager_.get());
    ASSERT_TRUE(manager_->CommonSkinData().Active);
    form_ = Own(Create<TForm>(nullptr, CreateNew));
    form_->SetBounds(40, 40, 300, 200);
    for (int i = 0; i < 2; ++i) {
      panels_[i] = new THotPanel(form_.get());
      panels_[i]->SetParent(form_.get());
      panels_[i]->SetBounds(10 + 100 * i, 10, 80, 40);
      panels_[i]->SkinData->SetSkinSection("PANEL");
    }
    graphic_ = new THotGraphic(form_.get());
    graphic_->SetParent(form_.get());
    graphic_->SetBounds(10, 100, 80, 40);
    graphic_->SkinData->SetSkinSection("PANEL");
    form_->Show();
    for (THotPanel* panel : panels_) panel->SkinData->ApplySkin();
    graphic_->SkinData->ApplySkin();
    Application->ProcessMessages();
    for (THotPanel* panel : panels_) ASSERT_TRUE(panel->SkinData->IsSkinned());
  }
  void TearDown() override {
    Application->SetMouseControl(nullptr);
    SkinnedTest::TearDown();
  }

  TSavedSkinState saved_;
  THotPanel* panels_[2] = {};  // owned by the form
  THotGraphic* graphic_ = nullptr;
};

TEST_F(HotControl, TheMouseMovingBetweenControlsTellsTheOneItLeftAndTheOneItEntered) {
  using Commands = std::vector<int>;
  THotPanel* first = panels_[0];
  THotPanel* second = panels_[1];
  Application->SetMouseControl(first);
  EXPECT_EQ(manager_->HotControl, first->Handle());
  EXPECT_EQ(first->told.commands, (Commands{CmdMouseEnter}));

  first->told = {};
  Application->SetMouseControl(second);
  EXPECT_EQ(manager_->HotControl, second->Handle());
  EXPECT_EQ(first->told.commands, (Commands{CmdMouseLeave}));
  EXPECT_EQ(second->told.commands, (Commands{CmdMouseEnter}));

  // Onto a graphic control: the windowed hot control is forgotten without a word to it.
  second->told = {};
  Application->SetMouseControl(graphic_);
  EXPECT_EQ(manager_->HotControl, nullptr);
  EXPECT_EQ(manager_->HotGraphicControl, graphic_);
  EXPECT_EQ(second->told.commands, Commands{});

  // Leaving it for a windowed control: the graphic control is told, the windowed one becomes hot.
  Application->SetMouseControl(first);
  EXPECT_EQ(manager_->HotGraphicControl, nullptr);
  EXPECT_EQ(graphic_->told.commands, (Commands{CmdMouseLeave}));
  EXPECT_EQ(manager_->HotControl, first->Handle());
  for (const TMouseTold* told : {&first->told, &second->told, &graphic_->told}) EXPECT_EQ(told->foreign, 0);
}

TEST_F(HotControl, AGraphicControlThatStillHasTheMouseStaysHotAndOneThatGoesIsForgotten) {
  SetHotGraphicControl(manager_.get(), graphic_);
  ASSERT_EQ(manager_->HotGraphicControl, graphic_);
  graphic_->SkinData->MouseInside = true;
  SetHotGraphicControl(manager_.get(), nullptr);
  EXPECT_EQ(manager_->HotGraphicControl, graphic_) << "the mouse is still inside";
  EXPECT_TRUE(graphic_->told.commands.empty());

  Free(graphic_);
  graphic_ = nullptr;
  EXPECT_EQ(manager_->HotGraphicControl, nullptr) << "a graphic control that goes is not kept";
  SetHotControl(manager_.get(), panels_[0]->Handle());
  EXPECT_EQ(manager_->HotControl, panels_[0]->Handle());
}

// ---- the application window's hook

// The menus object of a manager, recording the menu windows it is asked to paint.
class TRecordingMenus : public TsSkinableMenus {
 public:
  using TsSkinableMenus::TsSkinableMenus;
  void PaintMenuBackground(HWND menuWnd) override { painted.push_back(menuWnd); }
  void UpdateActive(bool active) override { updates.push_back(active); }
  std::vector<HWND> painted;
  std::vector<bool> updates;
};

// A popup menu window of the system's class, made on the calling thread.
HWND MakeMenuWindow() {
  return CreateWindowExW(WS_EX_TOOLWINDOW, L"#32768", L"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr, nullptr,
                         nullptr);
}

struct TMenuHookFixture {
  TSavedSkinState saved;
  TFolderSkins skins;
  TOwned<TsSkinManager> manager = skins.Manager();
  TRecordingMenus* menus;
  TOwned<TMainMenu> menu = Own(Create<TMainMenu>(nullptr));
  TMenuItem* item;
  HWND menuWnd = MakeMenuWindow();

  TMenuHookFixture() {
    auto owned = std::make_unique<TRecordingMenus>(manager.get());
    menus = owned.get();
    manager->SetSkinableMenus(std::move(owned));
    TMenuItem* top = Create<TMenuItem>(menu.get());
    menu->Items()->Add(top);
    item = Create<TMenuItem>(menu.get());
    top->Add(item);
  }
  ~TMenuHookFixture() {
    DestroyWindow(menuWnd);
    while (TakePostedMenuItem(LPARAM(item))) {
    }
  }
  bool Hook(UINT msg, LPARAM lParam) {
    TMessage message{msg, 0, lParam, 0};
    return MainWindowHook(manager.get(), message);
  }
};

TEST(ApplicationWindowHook, PopupBackgroundsArePaintedOnlyForItemsPostedHereAndMenuWindowsOfThisThread) {
  TMenuHookFixture f;
  ASSERT_NE(f.menuWnd, nullptr);
  HWND otherWindow = Application->Handle();
  struct TRow {
    const char* name;
    bool skinnedPopups;
    UINT msg;
    enum { PostedItem, ForgedItem, MenuWindow, OtherWindow } what;
    bool handled, painted;
  };
  const TRow rows[] = {
      {"a posted item whose menu is not shown", true, kMenuItemBackgroundMessage, TRow::PostedItem, true,
       false},
      {"an item never posted", true, kMenuItemBackgroundMessage, TRow::ForgedItem, false, false},
      {"a menu window of this thread", true, kMenuWindowBackgroundMessage, TRow::MenuWindow, true, true},
      {"a window of another class", true, kMenuWindowBackgroundMessage, TRow::OtherWindow, false, false},
      {"a posted item without skinned popups", false, kMenuItemBackgroundMessage, TRow::PostedItem, false,
       false},
      {"a menu window without skinned popups", false, kMenuWindowBackgroundMessage, TRow::MenuWindow, false,
       false},
  };
  ForEachRow(rows, [&](const TRow& row) {
    f.manager->SetSkinnedPopups(row.skinnedPopups);
    f.menus->painted.clear();
    LPARAM lParam = 0;
    switch (row.what) {
      case TRow::PostedItem:
        PostMenuBackgroundRequest(f.item);
        lParam = LPARAM(f.item);
        break;
      case TRow::ForgedItem:
        lParam = LPARAM(f.menu->Items()->Items(0));
        break;
      case TRow::MenuWindow:
        lParam = LPARAM(f.menuWnd);
        break;
      case TRow::OtherWindow:
        lParam = LPARAM(otherWindow);
        break;
    }
    EXPECT_EQ(f.Hook(row.msg, lParam), row.handled);
    EXPECT_EQ(f.menus->painted, row.painted ? std::vector<HWND>{f.menuWnd} : std::vector<HWND>{});
    // The posts go to the application window too: the message loop must find nothing left to take.
    MSG msg;
    while (PeekMessageW(&msg, Application->Handle(), kMenuItemBackgroundMessage, kMenuItemBackgroundMessage,
                        PM_REMOVE)) {
    }
  });
}

TEST(ApplicationWindowHook, APostedItemIsTakenOncePerPostAndForgottenWhenItGoes) {
  TMenuHookFixture f;
  PostMenuBackgroundRequest(f.item);
  PostMenuBackgroundRequest(f.item);
  EXPECT_EQ(PostedMenuItemCount(), 2u);
  EXPECT_TRUE(f.Hook(kMenuItemBackgroundMessage, LPARAM(f.item)));
  EXPECT_TRUE(f.Hook(kMenuItemBackgroundMessage, LPARAM(f.item)));
  EXPECT_FALSE(f.Hook(kMenuItemBackgroundMessage, LPARAM(f.item))) << "a third message was never posted";

  PostMenuBackgroundRequest(f.item);
  const LPARAM stale = LPARAM(f.item);
  f.item->Parent()->Remove(f.item);
  Free(f.item);
  f.item = nullptr;
  EXPECT_EQ(PostedMenuItemCount(), 0u);
  EXPECT_FALSE(f.Hook(kMenuItemBackgroundMessage, stale)) << "the item went before its message came";
  Application->ProcessMessages();
}

TEST(ApplicationWindowHook, SkinnedPopupsTurnedOnReattachTheDefaultManagersMenus) {
  TMenuHookFixture f;
  TOwned<TsSkinManager> other = f.skins.Manager();
  auto owned = std::make_unique<TRecordingMenus>(other.get());
  TRecordingMenus* otherMenus = owned.get();
  other->SetSkinableMenus(std::move(owned));
  f.manager->SetSkinnedPopups(false);
  EXPECT_TRUE(f.menus->updates.empty()) << "turned off";
  f.manager->SetSkinnedPopups(true);
  f.manager->SetSkinnedPopups(true);
  EXPECT_EQ(f.menus->updates, std::vector<bool>{false}) << "once, as the skin is: not applied";
  other->SetSkinnedPopups(false);
  other->SetSkinnedPopups(true);
  EXPECT_TRUE(otherMenus->updates.empty()) << "not the default manager";
}

// Requests posted from another thread reach the application window through the message loop: a forged
// item, a number that is no pointer at all and that thread's own menu window are all left alone.
TEST(ApplicationWindowHook, RequestsPostedFromAnotherThreadNamingNothingOfOursAreIgnored) {
  TMenuHookFixture f;
  ASSERT_TRUE(f.manager->IsDefault()) << "the first manager hooks the application window";
  const HWND app = Application->Handle();
  const HWND ours = f.menuWnd;
  const LPARAM forged = LPARAM(f.menu->Items()->Items(0));
  std::atomic<bool> seen{false};
  std::thread poster([&] {
    const HWND foreignMenu = MakeMenuWindow();
    PostMessageW(app, kMenuItemBackgroundMessage, 0, forged);
    PostMessageW(app, kMenuItemBackgroundMessage, 0, LPARAM(0x12345678));
    PostMessageW(app, kMenuWindowBackgroundMessage, 0, LPARAM(foreignMenu));
    // Last our own menu window, posted the toolkit's way: once it is painted, every post before it has
    // been refused or taken. The foreign window lives until then, so that it is refused as foreign, not
    // as gone.
    PostPrivateMessageCarrying(app, kMenuWindowBackgroundMessage, LPARAM(ours));
    while (!seen) Sleep(1);
    DestroyWindow(foreignMenu);
  });
  const ULONGLONG giveUp = GetTickCount64() + 60000;
  while (f.menus->painted.empty() && GetTickCount64() < giveUp) {
    Application->ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  seen = true;
  poster.join();
  EXPECT_EQ(f.menus->painted, std::vector<HWND>{ours});
}

TEST(ApplicationWindowHook, TheFirstManagerHooksTheApplicationWindowUntilItGoes) {
  TSavedSkinState saved;
  SkinManagerServices() = {};
  TOwned<TProvidedForm> form = Own(Create<TProvidedForm>(nullptr));
  form->HandleNeeded();
  struct TRepaintCount {
    int count = 0;
    TWndMethod previous;
    void Proc(TMessage& m) {
      if (m.Msg == SkinCommandMessage && HIWORD(m.WParam) == CmdRepaintFrame) ++count;
      previous(m);
    }
  } repaints{0, form->WindowProc};
  form->WindowProc = TWndMethod(&repaints, &TRepaintCount::Proc);
  ScopeGuard restore([&] { form->WindowProc = repaints.previous; });
  const auto activate = [&] {
    repaints.count = 0;
    Application->Perform(CM_ACTIVATE, 0, 0);
    return repaints.count;
  };

  TOwned<TsSkinManager> first = Own(Create<TsSkinManager>(nullptr));
  TOwned<TsSkinManager> second = Own(Create<TsSkinManager>(nullptr));
  EXPECT_EQ(activate(), 1) << "the first manager's hook, and only it";
  second->SetIsDefault(true);
  first->SetIsDefault(true);
  second->SetIsDefault(true);
  EXPECT_EQ(activate(), 1) << "the default moved; the first manager keeps the hook";
  second.reset();
  EXPECT_EQ(activate(), 1);
  first.reset();
  EXPECT_EQ(activate(), 0);

  TMessage theme{WM_THEMECHANGED, 0, 0, 0};
  TOwned<TsSkinManager> manager = Own(Create<TsSkinManager>(nullptr));
  EXPECT_TRUE(MainWindowHook(manager.get(), theme)) << "the theme change is kept from the skinned windows";
  struct TCommandRow {
    const char* name;
    WPARAM command;
    int lastShowCommand;
  };
  const TCommandRow commands[] = {{"minimize", SC_MINIMIZE, 2},
                                  {"restore", SC_RESTORE, 1},
                                  {"close", SC_CLOSE, 0},
                                  {"restore again", SC_RESTORE | 2, 1}};
  manager->CommonSkinData().Active = true;
  ForEachRow(commands, [&](const TCommandRow& row) {
    TMessage message{WM_SYSCOMMAND, row.command, 0, 0};
    EXPECT_FALSE(MainWindowHook(manager.get(), message));
    EXPECT_EQ(manager->LastShowCommand, row.lastShowCommand);
  });
}

// ---- the wait for an animation

// An animation of three frames, driven by a timer of the thread.
int frames = 0;
void CALLBACK AnimationFrame(HWND, UINT, UINT_PTR, DWORD) {
  if (++frames == 3) SetAnimationRunning(false);
}

TEST(AnimationWait, EndsWhenTheAnimationClearsItsFlagOrItsTimeIsOver) {
  TSavedSkinState saved;
  EXPECT_TRUE(WaitForAnimationEnd(0)) << "none runs";

  // The wait serves the timer that drives the frames.
  SetAnimationRunning(true);
  frames = 0;
  const UINT_PTR timer = tk::SetThreadTimer(1, &AnimationFrame);
  ScopeGuard kill([&] { tk::KillThreadTimer(timer); });
  EXPECT_TRUE(WaitForAnimationEnd(60000));
  EXPECT_EQ(frames, 3);

  // An animation that never ends is given up on.
  SetAnimationRunning(true);
  tk::KillThreadTimer(timer);
  EXPECT_FALSE(WaitForAnimationEnd(30));
  EXPECT_TRUE(AnimationRunning());
}

}  // namespace
}  // namespace tk
