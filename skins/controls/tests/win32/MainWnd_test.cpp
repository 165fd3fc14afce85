// The base skin handler over real windows with the generated test skin active: the messages it takes
// whatever the skin (printing, text, destruction), the sub-commands it answers for the window, and those
// it leaves alone when they come from another manager.
#include "skins/controls/win32/MainWnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "skins/controls/tests/win32/TestHandlerWindows.h"
#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/HotControl.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using skintests::kWindowKinds;
using skintests::TTestWindow;
using skintests::TWindowKind;
using skintests::TWindowKindRow;
using testsupport::ForEachRow;

// A handler that counts the look calls its descendants make.
class TLookCountingWnd : public TskMainWnd {
 public:
  using TskMainWnd::TskMainWnd;
  void SaveNativeLook() override { ++saves; }
  void RestoreNativeLook() override { ++restores; }
  int saves = 0, restores = 0;
};

class MainWnd : public skintests::SkinnedTest {
 protected:
  void SetUp() override {
    SkinManagerServices() = {};
    SkinnedTest::SetUp();
    if (!SkinApplied()) return;
    ASSERT_EQ(DefaultManager, manager_.get());
    ASSERT_GE(manager_->Model().GetSectionIndex("EDIT"), 0);
    form_ = skintests::MakeHostForm();
  }

  TLookCountingWnd* Attach(const TTestWindow& w) {
    return Create<TLookCountingWnd>(w.Wnd(), w.SkinData(), nullptr, AnsiString("EDIT"), false);
  }
  static LRESULT Command(HWND wnd, TSkinCommand command, LPARAM lParam) {
    return SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(command), lParam);
  }
};

// What the window paints into a fresh 32-bit bitmap, sent `msg` with the bitmap's DC.
std::vector<std::uint32_t> PaintedBy(HWND wnd, UINT msg, WPARAM flags) {
  RECT r{};
  GetClientRect(wnd, &r);
  TOwned<TBitmap> bmp = CreateBmp32(r.right, r.bottom);
  PatBlt(bmp->Canvas()->Handle(), 0, 0, r.right, r.bottom, WHITENESS);
  SendMessageW(wnd, msg, WPARAM(bmp->Canvas()->Handle()), msg == WM_PRINT ? LPARAM(flags) : 0);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) pixels.push_back(ReadPixel32(bmp.get(), x, y) & 0xFFFFFF);
  return pixels;
}

// WM_PRINT reaches the window as WM_PAINT with the DC to print into, and paints what WM_PAINT paints.
TEST_F(MainWnd, PrintingPaintsAsPaintingDoes) {
  ForEachRow(kWindowKinds, [&](const TWindowKindRow& kind) {
    TTestWindow w(form_.get(), kind.kind);
    SetWindowTextW(w.Wnd(), L"printed");
    w.RecordUnder();
    TskMainWnd* handler = Attach(w);
    ScopeGuard freeHandler([&] { DetachWndHandler(w.Wnd(), true, false, handler); });

    const auto painted = PaintedBy(w.Wnd(), WM_PAINT, 0);
    w.ClearSeen();
    const auto printed = PaintedBy(w.Wnd(), WM_PRINT, PRF_CLIENT);
    EXPECT_EQ(printed, painted);
    EXPECT_NE(std::count(painted.begin(), painted.end(), 0xFFFFFFu), std::ptrdiff_t(painted.size()))
        << "the text was painted";
    EXPECT_TRUE(w.SeenUnder(WM_PRINT).empty());
    ASSERT_EQ(w.SeenUnder(WM_PAINT).size(), 1u);
    EXPECT_NE(w.SeenUnder(WM_PAINT)[0].WParam, 0u) << "with the DC to print into";
  });
}

// WM_SETTEXT is passed on once, and the handler's cached caption follows it.
TEST_F(MainWnd, SettingTheTextPassesItOnOnceAndCachesIt) {
  ForEachRow(kWindowKinds, [&](const TWindowKindRow& kind) {
    TTestWindow w(form_.get(), kind.kind);
    w.RecordUnder();
    TskMainWnd* handler = Attach(w);
    ScopeGuard freeHandler([&] { DetachWndHandler(w.Wnd(), true, false, handler); });
    EXPECT_EQ(handler->CaptionText, w.Edit() ? u"toolkit" : w.Unicode() ? u"wide" : u"ansi");

    EXPECT_TRUE(SetWindowTextW(w.Wnd(), L"new text"));
    EXPECT_EQ(w.SeenUnder(WM_SETTEXT).size(), 1u);
    EXPECT_EQ(handler->CaptionText, u"new text");
  });
}

// The sub-commands the base handler answers itself, with the skin active.
TEST_F(MainWnd, AnswersTheWindowsSubCommands) {
  ForEachRow(kWindowKinds, [&](const TWindowKindRow& kind) {
    TTestWindow w(form_.get(), kind.kind);
    w.RecordUnder();
    TskMainWnd* handler = Attach(w);
    ScopeGuard freeHandler([&] { DetachWndHandler(w.Wnd(), true, false, handler); });

    struct Answer {
      const char* name;
      TSkinCommand command;
      LRESULT expected;
    };
    const Answer answers[] = {
        {"served by the library", CmdIsHandled, 1},
        {"its skin data", CmdGetCommonData, LRESULT(handler->SkinData)},
        {"the application", CmdGetApplication, LRESULT(Application)},
        {"not updating", CmdIsUpdating, 0},
    };
    ForEachRow(answers, [&](const Answer& a) {
      w.ClearSeen();
      EXPECT_EQ(Command(w.Wnd(), a.command, 0), a.expected);
      EXPECT_TRUE(w.SeenUnder(SkinCommandMessage).empty()) << "answered, not passed on";
    });

    handler->SkinData->IsUpdating = true;
    EXPECT_EQ(Command(w.Wnd(), CmdIsUpdating, 0), 1);
    handler->SkinData->IsUpdating = false;
  });
}

// Sent from another thread, a sub-command is answered 0: the skin's command number is none the gate admits
// from outside (a pointer answer would mean nothing there, and the number is the library's own), while the
// window's own thread still gets its answers.
TEST_F(MainWnd, PointerAnswersAreNotGivenToAnotherThread) {
  TTestWindow w(form_.get(), TWindowKind::WideEdit);
  TskMainWnd* handler = Attach(w);
  ScopeGuard freeHandler([&] { DetachWndHandler(w.Wnd(), true, false, handler); });
  auto fromAnotherThread = [&](TSkinCommand command) {
    std::atomic<bool> done{false};
    LRESULT answer = -1;
    std::thread sender([&] {
      answer = Command(w.Wnd(), command, 0);
      done = true;
    });
    // The window's thread takes the message while it waits.
    while (!done) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      Sleep(1);
    }
    sender.join();
    return answer;
  };
  EXPECT_EQ(fromAnotherThread(CmdGetCommonData), 0);
  EXPECT_EQ(fromAnotherThread(CmdGetApplication), 0);
  EXPECT_EQ(fromAnotherThread(CmdIsHandled), 0);
  EXPECT_EQ(Command(w.Wnd(), CmdGetCommonData, 0), LRESULT(handler->SkinData));
}

// Sub-commands 1 and 2 of another manager are passed on and change nothing; of the window's own manager
// they resolve the skin again, or restore the native look.
TEST_F(MainWnd, SkinChangesOfAnotherManagerChangeNothing) {
  TOwned<TsSkinManager> other(Create<TsSkinManager>(nullptr));
  ForEachRow(kWindowKinds, [&](const TWindowKindRow& kind) {
    TTestWindow w(form_.get(), kind.kind);
    w.RecordUnder();
    TLookCountingWnd* handler = Attach(w);
    ScopeGuard freeHandler([&] {
      TskMainWnd* h = handler;
      DetachWndHandler(w.Wnd(), true, false, h);
    });
    TsCommonData* data = handler->SkinData;
    ASSERT_EQ(handler->saves, 1);
    data->SectionIndex = -1;
    data->BackgroundChanged = false;

    for (TSkinCommand command : {CmdSetNewSkin, CmdRemoveSkin}) {
      w.ClearSeen();
      Command(w.Wnd(), command, LPARAM(other.get()));
      EXPECT_EQ(w.SeenUnder(SkinCommandMessage).size(), 1u) << "passed on";
    }
    EXPECT_EQ(data->SectionIndex, -1);
    EXPECT_FALSE(data->BackgroundChanged);
    EXPECT_EQ(handler->restores, 0);

    Command(w.Wnd(), CmdSetNewSkin, LPARAM(manager_.get()));
    EXPECT_EQ(data->SectionIndex, manager_->Model().GetSectionIndex("EDIT"));
    EXPECT_TRUE(data->BackgroundChanged);
    Command(w.Wnd(), CmdRemoveSkin, LPARAM(manager_.get()));
    EXPECT_EQ(handler->restores, 1);
  });
}

// Destroying the window detaches the handler (not freed: its keeper frees it) and leaves nothing of ours
// on the window; freeing it afterwards does not touch the destroyed window.
TEST_F(MainWnd, DestroyingTheWindowDetachesTheHandler) {
  ForEachRow(kWindowKinds, [&](const TWindowKindRow& kind) {
    if (kind.kind == TWindowKind::ToolkitEdit) return;  // the edit's skin data goes with it
    TTestWindow w(form_.get(), kind.kind);
    TLookCountingWnd* handler = Attach(w);
    DestroyWindow(w.Wnd());
    EXPECT_TRUE(handler->Detached);
    EXPECT_EQ(handler->restores, 1);
    Free(handler);
  });
}

// A handler given no skin data makes its own, of the section it was given, and frees it with itself; one
// given the control's skin data leaves it to the control.
TEST_F(MainWnd, AHandlerOwnsOnlyTheSkinDataItMadeItself) {
  ForEachRow(kWindowKinds, [&](const TWindowKindRow& kind) {
    TTestWindow w(form_.get(), kind.kind);
    TskMainWnd* handler = Attach(w);
    ASSERT_NE(handler->SkinData, nullptr);
    EXPECT_EQ(handler->OwnsSkinData(), w.SkinData() == nullptr);
    if (w.SkinData()) {
      EXPECT_EQ(handler->SkinData, w.SkinData());
    }
    EXPECT_EQ(handler->SkinData->SkinSection(), w.SkinData() ? w.SkinData()->SkinSection() : "EDIT");
    DetachWndHandler(w.Wnd(), true, false, handler);
    if (w.SkinData()) {
      EXPECT_EQ(w.SkinData()->OwnerControl, w.Edit()) << "still the control's";
    }
  });
}

// A handler with no procedure to pass to answers WM_DESTROY and WM_NCDESTROY as the system's default does,
// instead of sending them to the window again.
TEST_F(MainWnd, DestructionWithNothingToPassOnGoesToTheDefaultProcedure) {
  class TUnhookedWnd : public TskMainWnd {
   public:
    using TskMainWnd::TskMainWnd;

   protected:
    void Attach(bool) override {}
  };
  TTestWindow w(form_.get(), TWindowKind::WideEdit);
  w.RecordUnder();
  TOwned<TskMainWnd> handler(Create<TUnhookedWnd>(w.Wnd(), nullptr, nullptr, AnsiString("EDIT"), false));
  for (UINT msg : {UINT(WM_DESTROY), UINT(WM_NCDESTROY)}) {
    TMessage m{msg, 0, 0, 77};
    handler->WndProc(m);
    EXPECT_EQ(m.Result, 0);
    EXPECT_TRUE(w.SeenUnder(msg).empty());
  }
  EXPECT_TRUE(IsWindow(w.Wnd()));
}

// The mouse moving over handled windows makes each in turn the manager's hot control, which tells the
// window the mouse left and the one it entered, each naming the manager; a disabled window takes nothing.
TEST_F(MainWnd, TheMouseMovingOverHandledWindowsTellsTheOneItLeftAndTheOneItEntered) {
  RegisterHotControl();
  std::vector<std::unique_ptr<TTestWindow>> windows;
  std::vector<TskMainWnd*> handlers;
  ScopeGuard freeHandlers([&] {
    for (size_t i = 0; i < handlers.size(); ++i)
      DetachWndHandler(windows[i]->Wnd(), true, false, handlers[i]);
  });
  for (const TWindowKindRow& kind : kWindowKinds) {
    windows.push_back(std::make_unique<TTestWindow>(form_.get(), kind.kind));
    windows.back()->RecordUnder();
    handlers.push_back(Attach(*windows.back()));
  }
  const auto told = [&](size_t i) {
    std::vector<int> commands;
    for (const skintests::TRecorded& r : windows[i]->SeenUnder(SkinCommandMessage)) {
      const int command = HIWORD(r.WParam);
      if (command != CmdMouseEnter && command != CmdMouseLeave) continue;
      EXPECT_EQ(r.LParam, LPARAM(manager_.get()));
      commands.push_back(command);
    }
    return commands;
  };
  const auto moveOver = [&](size_t i) { SendMessageW(windows[i]->Wnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3)); };
  using Commands = std::vector<int>;

  moveOver(0);
  EXPECT_EQ(manager_->HotControl, windows[0]->Wnd());
  EXPECT_EQ(told(0), Commands{CmdMouseEnter});
  moveOver(1);
  EXPECT_EQ(manager_->HotControl, windows[1]->Wnd());
  EXPECT_EQ(told(0), (Commands{CmdMouseEnter, CmdMouseLeave}));
  EXPECT_EQ(told(1), Commands{CmdMouseEnter});
  moveOver(1);
  EXPECT_EQ(told(1), Commands{CmdMouseEnter}) << "moving within the hot window tells nobody";

  EnableWindow(windows[2]->Wnd(), FALSE);
  moveOver(2);
  EXPECT_EQ(manager_->HotControl, windows[1]->Wnd());
  EXPECT_EQ(told(2), Commands{});
  EnableWindow(windows[2]->Wnd(), TRUE);
  moveOver(2);
  EXPECT_EQ(told(1), (Commands{CmdMouseEnter, CmdMouseLeave}));
  EXPECT_EQ(told(2), Commands{CmdMouseEnter});
}

}  // namespace
}  // namespace tk
