// The message gate of the toolkit's window procedures: a form's own release, sends and posts of this
// thread, and the same private and pointer messages from another thread in every way it can send them.
#include "toolkit/controls/MessageGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "tests/support/Table.h"
#include "toolkit/classes/BasicAction.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/OutsideMessages.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/SelfPostedMessages.h"
#include "toolkit/controls/Window.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "toolkit/tests/win32/DeliveryWays.h"

namespace tk {
namespace {

using controlstest::Pump;
using controlstest::PumpUntil;
using gatetest::Deliver;
using gatetest::kWays;
using gatetest::TWay;
using gatetest::TWayRow;
using testsupport::ForEachRow;

// An action that counts the forms and controls it is offered to: a call through it from a message means
// the message's pointer was followed.
class TRecordingAction : public TBasicAction {
 public:
  explicit TRecordingAction(TComponent* owner) : TBasicAction(owner) {}
  bool HandlesTarget(TObject*) override {
    ++Offers;
    return false;
  }
  int Offers = 0;
};

// Tells when a component goes.
class TFreeWatch : public TComponent {
 public:
  explicit TFreeWatch(TComponent* watched) : TComponent(nullptr) { watched->FreeNotification(this); }
  bool Freed = false;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove) Freed = true;
  }
};

// Delivers the message from another thread, and waits until the window's thread has handled it, the main
// thread pumping meanwhile.
void DeliverFromAnotherThread(TWay way, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::atomic<bool> done{false};
  std::thread sender([&] {
    Deliver(way, wnd, msg, wParam, lParam);
    // Sends of one thread are handled in their order: when this one is answered, the one before was.
    SendMessageW(wnd, WM_NULL, 0, 0);
    done = true;
  });
  PumpUntil([&] { return done.load(); }, 10000);
  sender.join();
  Pump(50);  // a posted message comes after the sends
}

class MessageGate : public testing::Test {
 protected:
  void SetUp() override {
    form_ = Own(Create<TForm>(nullptr, CreateNew));
    form_->SetBounds(50, 50, 200, 150);
    auto* panel = Create<TPanel>(form_.get());
    panel->SetParent(form_.get());
    form_->HandleNeeded();
    watch_ = Own(Create<TFreeWatch>(form_.get()));
    action_ = Own(Create<TRecordingAction>(nullptr));
  }
  void TearDown() override {
    if (watch_->Freed) form_.release();
  }

  TOwned<TForm> form_;
  TOwned<TFreeWatch> watch_;
  TOwned<TRecordingAction> action_;
};

TEST_F(MessageGate, ReleaseFreesTheFormThroughItsOwnPost) {
  form_->Release();
  EXPECT_FALSE(watch_->Freed) << "not before the loop takes the post";
  EXPECT_TRUE(PumpUntil([&] { return watch_->Freed; }));
}

// CM_RELEASE as another program delivers it, with the values it likes (a guessed token among them), or as
// a send of this thread that is no private one: the form stays.
TEST_F(MessageGate, AForgedReleaseFreesNothing) {
  const HWND wnd = form_->Handle();
  ForEachRow(kWays, [&](const TWayRow& row) {
    for (LPARAM token : {LPARAM(0), LPARAM(1), LPARAM(-1)})
      DeliverFromAnotherThread(row.way, wnd, CM_RELEASE, 0, token);
    EXPECT_FALSE(watch_->Freed);
  });
  PostMessageW(wnd, CM_RELEASE, 0, 0);
  SendMessageW(wnd, CM_RELEASE, 0, 0);
  Pump(50);
  EXPECT_FALSE(watch_->Freed) << "this thread's plain post and send";
  // The form's own release still works after the forgeries.
  form_->Release();
  EXPECT_TRUE(PumpUntil([&] { return watch_->Freed; }));
}

// The action update of the report: the form follows the message's pointer to offer the action to its
// controls. From another thread in any way, and posted by this one, the action is never reached; sent the
// toolkit's way by this thread, it is.
TEST_F(MessageGate, PrivateMessagesWithPointersReachTheFormOnlyFromThisThread) {
  const HWND wnd = form_->Handle();
  const auto pointer = reinterpret_cast<LPARAM>(action_.get());
  ForEachRow(kWays, [&](const TWayRow& row) {
    for (UINT msg : {CM_ACTIONUPDATE, CM_ACTIONEXECUTE})
      DeliverFromAnotherThread(row.way, wnd, msg, 0, pointer);
    DeliverFromAnotherThread(row.way, Application->Handle(), CM_ACTIONUPDATE, 0, pointer);
    EXPECT_EQ(action_->Offers, 0);
  });
  PostMessageW(wnd, CM_ACTIONUPDATE, 0, pointer);
  Pump(50);
  EXPECT_EQ(action_->Offers, 0) << "posted by this thread";
  SendPrivateMessage(wnd, CM_ACTIONUPDATE, 0, pointer);
  EXPECT_GT(action_->Offers, 0) << "this thread's own send";
}

// WM_NOTIFY's header is read from lParam: another thread's is refused, and a posted one never reaches a
// window; this thread's send does.
TEST_F(MessageGate, NotificationsReachTheParentOnlyAsThisThreadsSends) {
  struct TCount {
    int notifies = 0;
    TWndMethod previous;
    void Proc(TMessage& m) {
      if (m.Msg == WM_NOTIFY) ++notifies;
      previous(m);
    }
  } count{0, form_->WindowProc};
  form_->WindowProc = TWndMethod(&count, &TCount::Proc);
  ScopeGuard restore([&] { form_->WindowProc = count.previous; });
  const HWND wnd = form_->Handle();
  ForEachRow(kWays, [&](const TWayRow& row) {
    DeliverFromAnotherThread(row.way, wnd, WM_NOTIFY, 0, LPARAM(0x1000));
    EXPECT_EQ(count.notifies, 0);
  });
  PostMessageW(wnd, WM_NOTIFY, 0, LPARAM(0x1000));
  Pump(50);
  EXPECT_EQ(count.notifies, 0) << "posted by this thread";
  NMHDR header{nullptr, 0, 0};
  SendMessageW(wnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(count.notifies, 1) << "sent by this thread";
}

// ---- work asked for from outside

// A message of this test that another thread may send the utility window below (as the shell sends a tray
// icon's clicks): it carries nothing.
constexpr UINT kAskedWork = WM_APP + 0x123;
HWND askingWindow = nullptr;
const bool kAskedWorkAdmitted = [] {
  AdmitFromOutside(kAskedWork, [](HWND wnd) { return wnd == askingWindow; });
  return true;
}();

// The work another thread's message asks for, done inside that message as a tray menu's command is: a
// form with a page control whose tabs are inserted with pointer messages, a notification to the form, a
// private message; and meanwhile a third thread's notification to the form, which stays another's.
class TAskedWork {
 public:
  TAskedWork() : FWindow(AllocateHWnd(TWndMethod(this, &TAskedWork::WndProc))) { askingWindow = FWindow; }
  ~TAskedWork() {
    askingWindow = nullptr;
    DeallocateHWnd(FWindow);
  }
  HWND Window() const { return FWindow; }

  TOwned<TForm> Form;
  TPageControl* Pages = nullptr;
  int Notifies = 0;         // WM_NOTIFY that reached the form
  int ForeignNotifies = 0;  // of those, the third thread's
  int Actions = 0;          // CM_ACTIONUPDATE that reached the form

 private:
  void WndProc(TMessage& message) {
    if (message.Msg != kAskedWork) {
      message.Result = DefWindowProcW(FWindow, message.Msg, message.WParam, message.LParam);
      return;
    }
    Form = Own(Create<TForm>(nullptr, CreateNew));
    FFormProc = Form->WindowProc;
    Form->WindowProc = TWndMethod(this, &TAskedWork::FormProc);
    Pages = Create<TPageControl>(Form.get());
    Pages->SetParent(Form.get());
    for (int i = 0; i < 2; ++i) Create<TTabSheet>(Form.get())->SetPageControl(Pages);
    Form->HandleNeeded();
    Pages->HandleNeeded();
    NMHDR header{Form->Handle(), 0, 0};
    SendMessageW(Form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    SendPrivateMessage(Form->Handle(), CM_ACTIONUPDATE, 0, 0);
    // A modal loop would take a third thread's send meanwhile.
    std::atomic<bool> sent{false};
    std::thread third([&] {
      SendMessageW(Form->Handle(), WM_NOTIFY, 0, LPARAM(0x1000));
      sent = true;
    });
    while (!sent) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      Sleep(1);
    }
    third.join();
  }
  void FormProc(TMessage& message) {
    if (message.Msg == WM_NOTIFY) {
      ++Notifies;
      if (message.LParam == 0x1000) {
        ++ForeignNotifies;
        return;  // it points nowhere
      }
    }
    if (message.Msg == CM_ACTIONUPDATE) {
      ++Actions;
      return;  // it names no action
    }
    FFormProc(message);
  }

  HWND FWindow;
  TWndMethod FFormProc;
};

// Inside another thread's message, in every way it sends one, the program's own work is its own: the
// tabs are there, natively and in the toolkit, and its notification and private message reach the form;
// the third thread's notification does not.
TEST(MessageGateOutside, WorkAskedForByAnotherThreadIsThisThreads) {
  ForEachRow(kWays, [&](const TWayRow& row) {
    if (row.way == TWay::Post) return;
    TAskedWork work;
    DeliverFromAnotherThread(row.way, work.Window(), kAskedWork, 0, 0);
    ASSERT_TRUE(work.Pages);
    EXPECT_EQ(SendMessageW(work.Pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(work.Pages->PageCount(), 2);
    EXPECT_EQ(work.Notifies, 1);
    EXPECT_EQ(work.ForeignNotifies, 0);
    EXPECT_EQ(work.Actions, 1);
  });
}

// ---- procedures named by another thread

std::atomic<int> procedureCalls{0};

int CALLBACK RecordingWordBreak(LPWSTR, int, int, int) {
  ++procedureCalls;
  return 0;
}

// An edit calls its word-break procedure when a word is selected with a double click: one given by
// another thread, in any way, is never called; this thread's is.
TEST_F(MessageGate, EditsTakeNoWordBreakProcedureFromAnotherThread) {
  auto* edit = Create<TEdit>(form_.get());
  edit->SetParent(form_.get());
  edit->SetText(u"two words");
  const HWND wnd = edit->Handle();
  const auto doubleClick = [&] {
    SendMessageW(wnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 4));
    SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  };
  procedureCalls = 0;
  ForEachRow(kWays, [&](const TWayRow& row) {
    DeliverFromAnotherThread(row.way, wnd, EM_SETWORDBREAKPROC, 0,
                             reinterpret_cast<LPARAM>(&RecordingWordBreak));
    doubleClick();
    EXPECT_EQ(procedureCalls, 0);
  });
  SendMessageW(wnd, EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(&RecordingWordBreak));
  doubleClick();
  EXPECT_GT(procedureCalls, 0) << "this thread's own procedure";
  SendMessageW(wnd, EM_SETWORDBREAKPROC, 0, 0);
}

// The combo box's list and edit are gated like the box: another thread's item data, set on either, never
// replaces the program's objects.
TEST_F(MessageGate, ComboChildrenTakeNoItemDataFromAnotherThread) {
  auto* combo = Create<TComboBox>(form_.get());
  combo->SetParent(form_.get());
  combo->Items()->AddObject("one", action_.get());
  ForEachRow(kWays, [&](const TWayRow& row) {
    DeliverFromAnotherThread(row.way, combo->ListHandle(), LB_SETITEMDATA, 0, LPARAM(0x1000));
    DeliverFromAnotherThread(row.way, combo->Handle(), CB_SETITEMDATA, 0, LPARAM(0x1000));
    EXPECT_EQ(SendMessageW(combo->Handle(), CB_GETITEMDATA, 0, 0), reinterpret_cast<LRESULT>(action_.get()));
    EXPECT_EQ(combo->Items()->Objects(0), action_.get());
  });
}

}  // namespace
}  // namespace tk
