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
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/SelfPostedMessages.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::Pump;
using controlstest::PumpUntil;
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

// The ways another thread (or process) delivers a message; each waits until the window's thread has
// handled it, the main thread pumping meanwhile.
enum class TWay { Send, Timeout, Notify, Callback, Post };

struct TWayRow {
  const char* name;
  TWay way;
};
const TWayRow kWays[] = {{"SendMessage", TWay::Send},
                         {"SendMessageTimeout", TWay::Timeout},
                         {"SendNotifyMessage", TWay::Notify},
                         {"SendMessageCallback", TWay::Callback},
                         {"PostMessage", TWay::Post}};

void CALLBACK IgnoreAnswer(HWND, UINT, ULONG_PTR, LRESULT) {}

void DeliverFromAnotherThread(TWay way, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::atomic<bool> done{false};
  std::thread sender([&] {
    DWORD_PTR answer = 0;
    switch (way) {
      case TWay::Send:
        SendMessageW(wnd, msg, wParam, lParam);
        break;
      case TWay::Timeout:
        SendMessageTimeoutW(wnd, msg, wParam, lParam, SMTO_NORMAL, 5000, &answer);
        break;
      case TWay::Notify:
        SendNotifyMessageW(wnd, msg, wParam, lParam);
        break;
      case TWay::Callback:
        SendMessageCallbackW(wnd, msg, wParam, lParam, IgnoreAnswer, 0);
        break;
      case TWay::Post:
        PostMessageW(wnd, msg, wParam, lParam);
        break;
    }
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

}  // namespace
}  // namespace tk
