// TTrayIcon through a recording shell binding and the shell's callback messages sent to the shared
// window: the record handed to the shell, clicks against double clicks, the default menu item, icon
// cycling, minimising to the tray, the re-made taskbar, the owner window's hook and stale ids.
#include "unicode_controls/win32/TrayIcon.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/classes/MethodTable.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/MessageGate.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Icon.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using namespace controlstest;

// TShellRecorder stands in for the shell call, so the tests examine copied records in Calls rather
// than a real notification area; one test leaves it out and uses the system's own. Input takes the
// opposite path: Shell sends WM_TRAYNOTIFY from a second thread to the window of
// TrayIconHandler(), then reads the queue so that the icon has acted before the assertions. Small
// log structs receive the icon's events. The recorder is declared before the icons, so the calls
// made while an icon is destroyed are still recorded.
struct TShellCall {
  DWORD Message;
  // A copy taken during the call, so it keeps what the shell was given even after the icon changes
  // its own record.
  NOTIFYICONDATAW Data;
};

// Records every shell call instead of making it, for the life of a test.
class TShellRecorder {
 public:
  // The binding is a plain function that finds its object through current_, so only one recorder
  // may live at a time. The former binding is kept for the destructor to put back.
  TShellRecorder() : old_(SetShellNotifyIconBinding(&Record)) { current_ = this; }
  ~TShellRecorder() {
    SetShellNotifyIconBinding(old_);
    current_ = nullptr;
  }
  TShellRecorder(const TShellRecorder&) = delete;
  TShellRecorder& operator=(const TShellRecorder&) = delete;

  std::vector<TShellCall> Calls;
  int Count(DWORD message) const {
    int n = 0;
    for (const TShellCall& c : Calls) n += c.Message == message;
    return n;
  }
  // Searches from the newest call backwards and gives null when there was none. The result points
  // into Calls, so a later shell call that grows the vector can leave it dangling: copy what is
  // needed first.
  const TShellCall* Last(DWORD message) const {
    for (auto it = Calls.rbegin(); it != Calls.rend(); ++it)
      if (it->Message == message) return &*it;
    return nullptr;
  }

 private:
  // Answers TRUE each time, so the icon under test sees every shell call succeed.
  static BOOL WINAPI Record(DWORD message, NOTIFYICONDATAW* data) {
    current_->Calls.push_back({message, *data});
    return TRUE;
  }
  static inline TShellRecorder* current_ = nullptr;
  TShellNotifyIcon old_;
};

using TrayPtr = TOwned<TTrayIcon>;
TrayPtr NewTray(TComponent* owner = nullptr) { return TrayPtr(Create<TTrayIcon>(owner)); }

// What the shell does for a mouse action over icon `id`: a notification from its own thread to the shared
// window, whose handler acts on it once its own post comes back.
void Shell(UINT id, UINT notification) {
  // Needs at least one living icon, since TrayIconHandler() is dereferenced here.
  const HWND handler = TrayIconHandler()->Handle();
  // The second thread matters: the same message sent by the program's own thread does nothing.
  // SendNotifyMessageW does not wait for a window of another thread, so the join cannot block
  // although this thread reads no messages meanwhile.
  std::thread([&] { SendNotifyMessageW(handler, WM_TRAYNOTIFY, id, notification); }).join();
  // Takes in the sent message and then the handler's own post, so the events that are not put on a
  // timer have run when Shell returns.
  Application->ProcessMessages();
}
void Shell(TTrayIcon* tray, UINT notification) { Shell(tray->Id(), notification); }

TEST(TrayIcon, TheRecordNamesTheSharedWindowAndASmallId) {
  TShellRecorder shell;
  auto tray = NewTray();
  // Both icons are alive at once, so the ids compared below are in use at the same time.
  auto other = NewTray();
  EXPECT_NE(tray->Id(), other->Id());
  EXPECT_LT(tray->Id(), 0x8000u);
  tray->SetIconVisible(true);
  const TShellCall* add = shell.Last(NIM_ADD);
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->Data.cbSize, sizeof(NOTIFYICONDATAW));
  EXPECT_EQ(add->Data.hWnd, TrayIconHandler()->Handle());
  EXPECT_EQ(add->Data.uID, tray->Id());
  EXPECT_EQ(add->Data.uFlags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));
  EXPECT_EQ(add->Data.uCallbackMessage, 0x800u);
  const UINT added = add->Data.uID;  // the recorder's later calls may move its records
  // The icon is still visible here, so its destruction has to take it out of the tray under the id
  // it was added with.
  tray.reset();
  const TShellCall* removed = shell.Last(NIM_DELETE);
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->Data.uID, added);
}

// The record's szTip has room for 128 wide characters with the terminator, so a hint of 200 leaves
// 127. With ShowHint off the tip is empty although the hint is set.
TEST(TrayIcon, TheTipIsCutTo127Characters) {
  struct Row {
    const char* name;
    AnsiString hint;
    bool showHint;
    std::wstring tip;
  };
  const Row rows[] = {
      {"long hint cut", AnsiString(200, 'h'), true, std::wstring(127, L'h')},
      {"short hint whole", "Translate", true, L"Translate"},
      {"empty hint", "", true, L""},
      {"ShowHint off", "Translate", false, L""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TShellRecorder shell;
    auto tray = NewTray();
    tray->SetShowHint(r.showHint);
    tray->SetHint(r.hint);
    EXPECT_EQ(shell.Count(NIM_MODIFY), 0);  // nothing in the tray to modify yet
    // The hint was set while the icon was hidden, so the add itself must carry it.
    tray->SetIconVisible(true);
    const TShellCall* add = shell.Last(NIM_ADD);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(std::wstring(add->Data.szTip), r.tip);
  });
}

TEST(TrayIcon, AShownIconTakesANewTip) {
  TShellRecorder shell;
  auto tray = NewTray();
  tray->SetIconVisible(true);
  tray->SetHint("Translate");
  const TShellCall* modify = shell.Last(NIM_MODIFY);
  ASSERT_NE(modify, nullptr);
  EXPECT_EQ(std::wstring(modify->Data.szTip), L"Translate");
  tray->SetHint("Translate");
  EXPECT_EQ(shell.Count(NIM_MODIFY), 1);  // the same tip again asks the shell nothing
  tray->SetIconVisible(false);
  tray->SetHint("Other");
  EXPECT_EQ(shell.Count(NIM_MODIFY), 1);  // removed from the tray
}

struct TClickLog {
  int Clicks = 0;
  int DblClicks = 0;
  void Click(TObject*) { ++Clicks; }
  void DblClick(TObject*) { ++DblClicks; }
};

TEST(TrayIcon, ClicksAndDoubleClicks) {
  struct Row {
    const char* name;
    bool dblHandler;
    std::vector<UINT> notifications;
    // clicksAtOnce is compared right after the last notification, clicksLater once the
    // double-click time has passed. A row with 0 and then 1 shows a click that was held back.
    int clicksAtOnce, clicksLater, dblClicks;
  };
  const Row rows[] = {
      {"click without OnDblClick: on release", false, {WM_LBUTTONDOWN, WM_LBUTTONUP}, 1, 1, 0},
      {"click with OnDblClick: after the double-click time", true, {WM_LBUTTONDOWN, WM_LBUTTONUP}, 0, 1, 0},
      {"double click with OnDblClick: only the double click",
       true,
       {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP},
       0,
       0,
       1},
      {"press without release: nothing", false, {WM_LBUTTONDOWN}, 0, 0, 0},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TShellRecorder shell;
    auto tray = NewTray();
    TClickLog log;
    tray->OnClick = TNotifyEvent(&log, &TClickLog::Click);
    if (r.dblHandler) tray->OnDblClick = TNotifyEvent(&log, &TClickLog::DblClick);
    // In the double-click row the first release starts the wait for a second press,
    // WM_LBUTTONDBLCLK ends it, and the last release must not count as a new click: 0 clicks at
    // once, 0 later, 1 double click.
    for (UINT n : r.notifications) Shell(tray.get(), n);
    EXPECT_EQ(log.Clicks, r.clicksAtOnce);
    // The 150 ms are a margin over the system's double-click time. With a setting of 500 ms each
    // row pumps for 650 ms, enough for a click still held back to arrive.
    Pump(GetDoubleClickTime() + 150);
    EXPECT_EQ(log.Clicks, r.clicksLater);
    EXPECT_EQ(log.DblClicks, r.dblClicks);
  });
}

// The shell's notification is acted on after it returned, as the program's own work; the same message
// posted, or sent by the program's own thread, is no shell's and does nothing.
TEST(TrayIcon, OnlyTheShellsNotificationsClickAndTheClickRunsAfterThem) {
  struct Row {
    const char* name;
    std::function<void(HWND, UINT, UINT)> deliver;
    int clicks;
  };
  const Row rows[] = {
      {"sent as a notification by another thread",
       [](HWND wnd, UINT id, UINT n) {
         std::thread([&] { SendNotifyMessageW(wnd, WM_TRAYNOTIFY, id, n); }).join();
       },
       1},
      {"sent by another thread",
       [](HWND wnd, UINT id, UINT n) {
         // SendMessageW returns only once this thread has handled the message, so the queue is
         // read before the join. Joining first would leave the two threads waiting for each other.
         std::thread sender([&] { SendMessageW(wnd, WM_TRAYNOTIFY, id, n); });
         // The condition is false throughout, so this pumps for the full 50 ms.
         PumpUntil([&] { return false; }, 50);  // the send is handled while the queue is read
         sender.join();
       },
       1},
      {"posted", [](HWND wnd, UINT id, UINT n) { PostMessageW(wnd, WM_TRAYNOTIFY, id, n); }, 0},
      {"sent by the program's thread",
       [](HWND wnd, UINT id, UINT n) { SendMessageW(wnd, WM_TRAYNOTIFY, id, n); }, 0},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TShellRecorder shell;
    auto tray = NewTray();
    struct TClickThread {
      int Clicks = 0;
      bool InAnotherThreadsSend = false;
      void Click(TObject*) {
        ++Clicks;
        // Sticky: once a click has run inside another thread's send, a later click cannot clear
        // the flag.
        InAnotherThreadsSend = InAnotherThreadsSend || SentByAnotherThread();
      }
    } log;
    tray->OnClick = TNotifyEvent(&log, &TClickThread::Click);
    for (UINT n : {WM_LBUTTONDOWN, WM_LBUTTONUP}) r.deliver(TrayIconHandler()->Handle(), tray->Id(), n);
    // The delivery lambdas may return before the handler's own post has been read. This also gives
    // the posted row time to show that it causes no click.
    Pump(50);
    EXPECT_EQ(log.Clicks, r.clicks);
    EXPECT_FALSE(log.InAnotherThreadsSend);
  });
}

TEST(TrayIcon, ADoubleClickClicksTheFirstDefaultItem) {
  struct Row {
    const char* name;
    bool autoPopup, leftPopup;
    int clickedIndex;  // -1: none
  };
  const Row rows[] = {
      {"first default of two", true, false, 1},
      {"AutoPopup off", false, false, -1},
      {"LeftPopup on", true, true, -1},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TShellRecorder shell;
    TOwned<TPopupMenu> menu(Create<TPopupMenu>(nullptr));
    std::vector<int> clicked;
    // Overriding Click records which item was chosen without needing an OnClick handler on each
    // one.
    struct Item : TMenuItem {
      using TMenuItem::TMenuItem;
      std::vector<int>* Log = nullptr;
      int Index = 0;
      void Click() override { Log->push_back(Index); }
    };
    for (int i = 0; i < 3; ++i) {
      auto* item = new Item(menu.get());
      item->Log = &clicked;
      item->Index = i;
      item->SetCaption("item");
      // Items 1 and 2 are both default and item 0 is not, so the expected index 1 rules out taking
      // the first item as well as the last default.
      item->SetDefault(i >= 1);
      menu->Items()->Add(item);
    }
    menu->SetAutoPopup(r.autoPopup);
    auto tray = NewTray();
    tray->SetPopupMenu(menu.get());
    tray->SetLeftPopup(r.leftPopup);
    TClickLog log;
    tray->OnDblClick = TNotifyEvent(&log, &TClickLog::DblClick);
    if (r.leftPopup) {
      // The left press would show the menu; only the double click is sent.
      Shell(tray.get(), WM_LBUTTONDBLCLK);
    } else {
      for (UINT n : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) Shell(tray.get(), n);
    }
    // OnDblClick fires in every row; AutoPopup and LeftPopup decide only whether a menu item is
    // clicked as well.
    EXPECT_EQ(log.DblClicks, 1);
    if (r.clickedIndex < 0)
      EXPECT_TRUE(clicked.empty());
    else
      EXPECT_EQ(clicked, std::vector<int>{r.clickedIndex});
    // The menu goes before the icon that refers to it, which is the order that would leave a
    // dangling pointer if the icon were not told.
    menu.reset();
    EXPECT_EQ(tray->PopupMenu(), nullptr);  // the freed menu is forgotten
  });
}

// Records the mouse events as text: "down right", "up middle", "move", "enter", "exit".
struct TMouseLog {
  std::vector<std::string> Events;
  // Set by Down and Up only; a move leaves the value of the last press or release.
  TShiftState LastShift;
  static const char* Name(TMouseButton b) { return b == mbLeft ? "left" : b == mbRight ? "right" : "middle"; }
  void Down(TObject*, TMouseButton b, TShiftState shift, int, int) {
    Events.push_back(std::string("down ") + Name(b));
    LastShift = shift;
  }
  void Up(TObject*, TMouseButton b, TShiftState shift, int, int) {
    Events.push_back(std::string("up ") + Name(b));
    LastShift = shift;
  }
  void Move(TObject*, TShiftState, int, int) { Events.push_back("move"); }
  void Enter(TObject*) { Events.push_back("enter"); }
  void Exit(TObject*) { Events.push_back("exit"); }
  // Binds the events to this object's address, so the log must not be moved or copied to another
  // place afterwards.
  void Attach(TTrayIcon* tray) {
    tray->OnMouseDown = TMouseEvent(this, &TMouseLog::Down);
    tray->OnMouseUp = TMouseEvent(this, &TMouseLog::Up);
    tray->OnMouseMove = TMouseMoveEvent(this, &TMouseLog::Move);
    tray->OnMouseEnter = TNotifyEvent(this, &TMouseLog::Enter);
    tray->OnMouseExit = TNotifyEvent(this, &TMouseLog::Exit);
  }
};

TEST(TrayIcon, MouseNotificationsUnderBothBehaviours) {
  struct Row {
    const char* name;
    // 0 is the classic behaviour and 1 is version 3. A right click ends in one "up right" under
    // both: classic takes it from WM_RBUTTONUP and ignores WM_CONTEXTMENU, version 3 does the
    // reverse.
    Byte behaviour;
    UINT notification;
    std::vector<std::string> events;
  };
  const Row rows[] = {
      {"right press", 0, WM_RBUTTONDOWN, {"down right"}},
      {"right release, classic", 0, WM_RBUTTONUP, {"up right"}},
      {"right release, version 3", 1, WM_RBUTTONUP, {}},
      {"context menu, classic", 0, WM_CONTEXTMENU, {}},
      {"context menu, version 3", 1, WM_CONTEXTMENU, {"up right"}},
      {"key select, version 3", 1, WM_USER + 1, {"up right"}},
      {"middle press", 0, WM_MBUTTONDOWN, {"down middle"}},
      {"middle release", 0, WM_MBUTTONUP, {"up middle"}},
      {"move", 0, WM_MOUSEMOVE, {"move"}},
      {"unknown notification", 0, WM_USER + 77, {}},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TShellRecorder shell;
    auto tray = NewTray();
    tray->SetNotifyBehaviour(r.behaviour);
    const TShellCall* version = shell.Last(NIM_SETVERSION);
    // A version call must be on record by now even for behaviour 0 and for an icon that is not in
    // the tray.
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->Data.uVersion, r.behaviour == 1 ? UINT(NOTIFYICON_VERSION) : 0u);
    TMouseLog log;
    log.Attach(tray.get());
    Shell(tray.get(), r.notification);
    // Compares the whole list, so an extra event fails too. The move row expects "move" without
    // "enter", because enter and exit events have not been asked for.
    EXPECT_EQ(log.Events, r.events);
    if (r.notification == WM_RBUTTONDOWN) {
      EXPECT_TRUE(log.LastShift.Contains(ssRight));
    }
  });
}

TEST(TrayIcon, ThePointerLeavingTheIconIsReportedOnce) {
  TShellRecorder shell;
  auto tray = NewTray();
  TMouseLog log;
  log.Attach(tray.get());
  tray->SetWantEnterExitEvents(true);
  // Leaving is judged by the real cursor, so the test moves it. The position must be set before
  // the first move notification, which ties the pointer to the icon.
  SetCursorPos(100, 100);
  Shell(tray.get(), WM_MOUSEMOVE);
  Shell(tray.get(), WM_MOUSEMOVE);
  Pump(100);  // resting still: no exit
  // The first move gives "enter" and "move", the second only "move", and 100 ms at rest add
  // nothing.
  EXPECT_EQ(log.Events, (std::vector<std::string>{"enter", "move", "move"}));
  SetCursorPos(300, 200);
  // The shell sends nothing when the pointer leaves, so no notification is delivered here: the
  // icon has to notice the new cursor position by itself while messages are pumped.
  ASSERT_TRUE(PumpUntil([&] { return log.Events.size() == 4; }));
  EXPECT_EQ(log.Events.back(), "exit");
  Pump(60);
  EXPECT_EQ(log.Events.size(), 4u);
  Shell(tray.get(), WM_MOUSEMOVE);
  // Coming back counts as a new entry. The four earlier events hold indexes 0 to 3, so index 4 is
  // the first one after the return.
  EXPECT_EQ(log.Events[4], "enter");
}

// Against the system's own notification area, when the desktop has one.
TEST(TrayIcon, TheRealNotificationAreaTakesTheIcon) {
  if (!FindWindowW(L"Shell_TrayWnd", nullptr)) GTEST_SKIP() << "no notification area on this desktop";
  // No recorder in this test, so the calls below reach the system's shell.
  auto tray = NewTray();
  // The last character lies outside ASCII, so the tip has to pass through the conversion to wide
  // text.
  tray->SetHint("Zelmo \xE9");
  // The order is needed: the shell can modify or delete only an icon that was added before.
  EXPECT_TRUE(tray->ShowIcon());
  EXPECT_TRUE(tray->ModifyIcon());
  EXPECT_TRUE(tray->HideIcon());
}

// Frees its tray icon when clicked, as a Close command frees the form that owns the icon.
struct TClosingClick {
  TrayPtr Tray;
  int Clicks = 0;
  void Click(TObject*) {
    ++Clicks;
    // Destroys the icon while its click code is still on the call stack. Whatever runs after the
    // handler returns must not touch the icon again.
    Tray.reset();
  }
};

TEST(TrayIcon, AClickHandlerMayFreeTheIcon) {
  struct Row {
    const char* name;
    bool dblHandler;  // the click comes from the click timer rather than the release
  };
  const Row rows[] = {{"click on release", false}, {"click after the double-click time", true}};
  testsupport::ForEachRow(rows, [](const Row& r) {
    TShellRecorder shell;
    // A second icon holds the shared window, so it outlives the icon that is freed in the click.
    auto keeper = NewTray();
    TClosingClick closing;
    closing.Tray.reset(Create<TTrayIcon>(nullptr));
    closing.Tray->OnClick = TNotifyEvent(&closing, &TClosingClick::Click);
    TClickLog log;
    // Merely assigning OnDblClick moves the click from the release to the timer; no double click
    // is sent here.
    if (r.dblHandler) closing.Tray->OnDblClick = TNotifyEvent(&log, &TClickLog::DblClick);
    TMouseLog mouse;
    closing.Tray->OnMouseUp = TMouseEvent(&mouse, &TMouseLog::Up);
    Shell(closing.Tray.get(), WM_LBUTTONDOWN);
    Shell(closing.Tray.get(), WM_LBUTTONUP);
    // True at once in the first row, where the click ran inside Shell. The second row waits here
    // for the double-click time to pass.
    ASSERT_TRUE(PumpUntil([&] { return closing.Clicks == 1; }));
    EXPECT_EQ(closing.Tray, nullptr);
    // On release the click comes before the mouse-up and frees the icon, so none is reported. With
    // the timer the mouse-up has already been reported when the click frees the icon, which makes
    // one.
    EXPECT_EQ(mouse.Events.size(), r.dblHandler ? 1u : 0u);  // no mouse-up from a freed icon
    Pump(50);
    EXPECT_EQ(closing.Clicks, 1);
  });
}

TEST(TrayIcon, DisabledIgnoresTheMouseButNotBalloons) {
  TShellRecorder shell;
  auto tray = NewTray();
  TClickLog log;
  tray->OnClick = TNotifyEvent(&log, &TClickLog::Click);
  TEventCounter balloons;
  tray->OnBalloonHintClick = TNotifyEvent(&balloons, &TEventCounter::Notify);
  tray->SetEnabled(false);
  Shell(tray.get(), WM_LBUTTONDOWN);
  Shell(tray.get(), WM_LBUTTONUP);
  // This notification raises OnBalloonHintClick, which SetEnabled(false) does not hold back.
  Shell(tray.get(), WM_USER + 5);
  EXPECT_EQ(log.Clicks, 0);
  EXPECT_EQ(balloons.Count, 1);
  // The sender is the shared handler object, not the tray icon, so a handler cannot cast it to
  // TTrayIcon.
  EXPECT_EQ(balloons.LastSender, TrayIconHandler());
}

TEST(TrayIcon, ANotificationForAFreedIconIsIgnored) {
  TShellRecorder shell;
  auto keeper = NewTray();  // keeps the shared window
  auto tray = NewTray();
  const UINT stale = tray->Id();
  tray.reset();
  // Made after the other was freed, so an id handed out a second time would show up here.
  auto successor = NewTray();
  EXPECT_NE(successor->Id(), stale);
  TClickLog log;
  successor->OnClick = TNotifyEvent(&log, &TClickLog::Click);
  // A full press and release, which would count as a click if the stale id led to the successor.
  Shell(stale, WM_LBUTTONDOWN);
  Shell(stale, WM_LBUTTONUP);
  EXPECT_EQ(log.Clicks, 0);
}

// The number of images matters to the cycle test: with indexes 0, 1 and 2 the cycle wraps after 2,
// and an index beyond the end becomes 2.
TOwned<TImageList> ThreeImages() {
  TOwned<TImageList> list(Create<TImageList>(nullptr));
  const TColor colours[] = {clRed, clLime, clBlue};
  for (TColor c : colours) {
    TBitmap bitmap;
    bitmap.SetSize(16, 16);
    bitmap.Canvas()->Brush()->SetColor(c);
    bitmap.Canvas()->FillRect(TRect{0, 0, 16, 16});
    list->Add(&bitmap, nullptr);
  }
  return list;
}

struct TCycleLog {
  TTrayIcon* Tray = nullptr;
  std::vector<int> Shown, Next;
  void Cycle(TObject*, int next) {
    // Read while the event runs: the icon still has its present index and next is only announced.
    // For the first event that gives Shown 0 and Next 1.
    Shown.push_back(Tray->IconIndex());
    Next.push_back(next);
  }
};

TEST(TrayIcon, CyclesThroughTheImagesInOrder) {
  TShellRecorder shell;
  auto images = ThreeImages();
  auto tray = NewTray();
  tray->SetIconVisible(true);
  tray->SetIconList(images.get());
  TCycleLog log;
  log.Tray = tray.get();
  tray->OnCycle = TCycleEvent(&log, &TCycleLog::Cycle);
  tray->SetCycleInterval(10);
  tray->SetCycleIcons(true);
  // Five events cover a full round of three and two steps of the next, so the wrap from 2 to 0 is
  // seen.
  ASSERT_TRUE(PumpUntil([&] { return log.Next.size() >= 5; }));
  tray->SetCycleIcons(false);
  // More events than five may have come in before the cycling stopped, so only the first five are
  // compared.
  EXPECT_EQ(std::vector<int>(log.Shown.begin(), log.Shown.begin() + 5), (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_EQ(std::vector<int>(log.Next.begin(), log.Next.begin() + 5), (std::vector<int>{1, 2, 0, 1, 2}));

  tray->SetIconIndex(7);
  EXPECT_EQ(tray->IconIndex(), 2);  // beyond the last image: the last
  EXPECT_NE(shell.Last(NIM_MODIFY)->Data.hIcon, nullptr);
  // Frees the list while the icon still uses it. The icon has to drop the reference, and without a
  // list its index reads 0.
  images.reset();
  EXPECT_EQ(tray->IconList(), nullptr);
  EXPECT_EQ(tray->IconIndex(), 0);
}

// The program's main form, made once for the test program and owned by the application (which keeps
// its main form for good).
TForm* MainForm() {
  // Later calls return the same form in whatever state the last test left it, so each test sets
  // the visibility it needs and hides the form again at its end.
  if (!Application->MainForm()) {
    auto* form = Create<TForm>(Application, CreateNew);
    form->SetBoundsRect(TRect{10, 10, 210, 110});
    // The return below reads the form back from Application, so the new form has to be registered
    // there first.
    detail::RegisterCreatedForm(Application, form);
  }
  return Application->MainForm();
}

// A tray icon whose loaded notification a test can call, as the form reader does after the definition.
class TLoadableTrayIcon : public TTrayIcon {
 public:
  using TTrayIcon::Loaded;
  using TTrayIcon::TTrayIcon;
};

TEST(TrayIcon, MinimisingHidesTheFormAndTheTaskbarButtonAndAddsTheIcon) {
  TShellRecorder shell;
  TForm* form = MainForm();
  TrayPtr tray(new TTrayIcon(form));
  form->SetVisible(true);
  Application->UpdateVisible();
  ASSERT_TRUE(IsWindowVisible(Application->Handle()));
  // Hands the minimise message straight to Application without minimising a real window.
  Application->Perform(WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(shell.Count(NIM_ADD), 0);  // MinimizeToTray off
  tray->SetMinimizeToTray(true);
  Application->Perform(WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(shell.Count(NIM_ADD), 1);
  EXPECT_TRUE(tray->IconVisible());
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(IsWindowVisible(form->Handle()));
  EXPECT_FALSE(IsWindowVisible(Application->Handle()));

  tray->ShowMainForm();
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  // The form is active, not the hidden application window: the keys typed next reach it.
  EXPECT_EQ(GetForegroundWindow(), form->Handle());
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  // Leaves the form shared by the tests hidden for the next one.
  form->SetVisible(false);
}

TEST(TrayIcon, StartingHiddenLeavesNoWindowAndNoTaskbarButton) {
  struct Startup {
    bool Show;
    int Calls = 0;
    void Decide(TObject*, bool& show) {
      ++Calls;
      show = Show;
    }
  };
  struct Row {
    const char* name;
    bool show;
  };
  const Row rows[] = {{"OnStartup keeps the window", true}, {"OnStartup hides it", false}};
  testsupport::ForEachRow(rows, [](const Row& r) {
    TShellRecorder shell;
    TForm* form = MainForm();
    // Each row starts with the form and the application window showing, so in the row with false
    // their disappearance can only come from the start-up event.
    form->SetVisible(true);
    Application->UpdateVisible();
    Application->SetShowMainForm(true);
    TOwned<TLoadableTrayIcon> tray(new TLoadableTrayIcon(form));
    Startup startup{r.show};
    tray->OnStartup = TStartupEvent(&startup, &Startup::Decide);
    // The event is raised from Loaded, so OnStartup has to be assigned before this call.
    tray->Loaded();
    EXPECT_EQ(startup.Calls, 1);
    EXPECT_EQ(Application->ShowMainForm(), r.show);
    // Comparing with FALSE turns the BOOL, which may be any nonzero value, into a bool that can be
    // compared with r.show.
    EXPECT_EQ(IsWindowVisible(form->Handle()) != FALSE, r.show);
    EXPECT_EQ(IsWindowVisible(Application->Handle()) != FALSE, r.show);
    form->SetVisible(false);
    Application->SetShowMainForm(true);
  });
}

// The main window of the program as its definition makes it: a tray icon decides at start-up whether the
// window shows.
class TTrayTestForm : public TForm {
  TK_CLASS(TTrayTestForm)
  TK_PUBLISHED_FIELDS
  TK_PUBLISHED_METHODS
  explicit TTrayTestForm(TComponent* owner) : TForm(owner) {}
  // Filled in while the form is made, through the field table below; the tests never assign it.
  TTrayIcon* TrayIcon1 = nullptr;
  // Static because the start-up event runs while the form is being made, before a test has an
  // object to set it on.
  static inline bool StartShown = true;
  std::vector<std::string> Steps;
  void TrayIcon1Startup(TObject*, bool& show) {
    Steps.push_back("startup");
    show = StartShown;
  }
  void FormCreate(TObject*) { Steps.push_back("create"); }
};
// The tables list the field and the two handlers by name. The tests connect none of them by hand,
// yet find TrayIcon1 filled and both steps recorded.
TK_IMPLEMENT_CLASS(TTrayTestForm, TForm)
TK_FIELDS(TTrayTestForm, TK_FIELD(TrayIcon1))
TK_METHODS(TTrayTestForm, TK_METHOD(TrayIcon1Startup), TK_METHOD(FormCreate))

TEST(TrayIcon, TheDefinitionsStartupEventDecidesBeforeTheFormsCreateEvent) {
  struct Row {
    const char* name;
    bool show;
  };
  const Row rows[] = {{"shown at start", true}, {"started in the tray", false}};
  testsupport::ForEachRow(rows, [](const Row& r) {
    TShellRecorder shell;
    // The application's main form is not the form made below, yet the icon on that one decides
    // whether the main form shows.
    TForm* main = MainForm();
    main->SetVisible(true);
    Application->UpdateVisible();
    Application->SetShowMainForm(true);
    // Must come before Create, during which TrayIcon1Startup reads it.
    TTrayTestForm::StartShown = r.show;
    TOwned<TTrayTestForm> form(Create<TTrayTestForm>(nullptr));
    ASSERT_NE(form->TrayIcon1, nullptr);
    // The order counts: by the time the form's create event runs, the decision about showing has
    // been made.
    EXPECT_EQ(form->Steps, (std::vector<std::string>{"startup", "create"}));
    EXPECT_EQ(Application->ShowMainForm(), r.show);
    EXPECT_EQ(IsWindowVisible(main->Handle()) != FALSE, r.show);
    EXPECT_EQ(IsWindowVisible(Application->Handle()) != FALSE, r.show);
    // The streamed settings: the icon went into the tray with its tip.
    EXPECT_TRUE(form->TrayIcon1->MinimizeToTray());
    const TShellCall* add = shell.Last(NIM_ADD);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(std::wstring(add->Data.szTip), L"Zelmo Translator");
    // Each shell call is a message to another process: the read settings go in one add.
    EXPECT_EQ(shell.Count(NIM_ADD), 1);
    EXPECT_EQ(shell.Count(NIM_MODIFY), 0);
    main->SetVisible(false);
    Application->SetShowMainForm(true);
  });
}

TEST(TrayIcon, AStartingProgramAddsItsIconOnceTheLoopIsIdle) {
  TShellRecorder shell;
  TTrayTestForm::StartShown = true;
  // After Initialize the program counts as starting and the add waits for the loop. The test
  // before this one does not call it and finds its add on record as soon as the form is made.
  Application->Initialize();
  {
    TOwned<TTrayTestForm> form(Create<TTrayTestForm>(nullptr));
    EXPECT_EQ(shell.Count(NIM_ADD), 0);
    TurnTheLoopUntil([&] { return shell.Count(NIM_ADD) > 0; });
    EXPECT_EQ(shell.Count(NIM_ADD), 1);
    EXPECT_EQ(std::wstring(shell.Last(NIM_ADD)->Data.szTip), L"Zelmo Translator");
  }
  // An icon freed before the loop ran leaves nothing waiting.
  Application->Initialize();
  { TOwned<TTrayTestForm> form(Create<TTrayTestForm>(nullptr)); }
  // Taken after the form is gone, so that only calls made later can change the number.
  const size_t calls = shell.Calls.size();
  bool started = false;
  // Gives the loop something to reach: once this callback has run, start-up work queued before it
  // has had its turn, and an unchanged number of calls shows that the freed icon left none.
  Application->AfterStartup(nullptr, [&] { started = true; });
  TurnTheLoopUntil([&] { return started; });
  EXPECT_TRUE(started);
  EXPECT_EQ(shell.Calls.size(), calls);
}

TEST(TrayIcon, ARemadeTaskbarGetsTheVisibleIconBack) {
  TShellRecorder shell;
  // Registering a window message gives 0 on failure, and the steps below would then send message 0
  // and prove nothing.
  ASSERT_NE(TaskbarCreatedMessage(), 0u);
  auto tray = NewTray();
  Application->Perform(TaskbarCreatedMessage(), 0, 0);
  EXPECT_EQ(shell.Count(NIM_ADD), 0);  // not shown: nothing to bring back
  tray->SetIconVisible(true);
  // The shell broadcasts the message to every top-level window.
  PostMessageW(HWND_BROADCAST, TaskbarCreatedMessage(), 0, 0);
  // The first add came from SetIconVisible, the second from the broadcast. It was posted, so it
  // arrives only while messages are pumped.
  EXPECT_TRUE(PumpUntil([&] { return shell.Count(NIM_ADD) == 2; }));
}

TEST(TrayIcon, TheOwnersMinimiseGoesToTheTrayThroughTheHookThatSurvivesANewWindow) {
  TShellRecorder shell;
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  form->SetCaption(u"\u0416\u4E2D");  // the window stays wide: see IsWindowUnicode below
  // The form is the owner whose window messages the icon hooks. The raw pointer allows the
  // explicit delete further down, before the form goes.
  auto* tray = new TTrayIcon(form.get());
  TEventCounter minimised;
  tray->SetMinimizeToTray(true);
  tray->OnMinimizeToTray = TNotifyEvent(&minimised, &TEventCounter::Notify);
  // The result 1 shows that the hook took the command itself.
  EXPECT_EQ(SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0), 1);
  EXPECT_EQ(minimised.Count, 1);
  EXPECT_EQ(shell.Count(NIM_ADD), 1);
  EXPECT_TRUE(IsWindowUnicode(form->Handle()));

  // The old window handle goes away with its hook, so the icon has to hook the new window.
  // Otherwise the next minimise would pass it by and the count would stay at 1.
  form->RecreateWnd();
  form->HandleNeeded();
  ASSERT_TRUE(IsWindow(form->Handle()));
  EXPECT_EQ(SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0), 1);
  EXPECT_EQ(minimised.Count, 2);

  // The window's other hiding, by its owner's closing, is taken the same way; gone, the icon leaves the
  // owner's messages alone.
  EXPECT_EQ(SendMessageW(form->Handle(), WM_SHOWWINDOW, 0, SW_PARENTCLOSING), 1);
  EXPECT_EQ(minimised.Count, 3);
  // The owner's window lives on, so the icon must unhook itself here; the message sent next would
  // otherwise reach a freed object.
  delete tray;
  tray = nullptr;
  SendMessageW(form->Handle(), WM_SHOWWINDOW, 0, SW_PARENTCLOSING);
  EXPECT_EQ(minimised.Count, 3);
}

}  // namespace
}  // namespace tk
