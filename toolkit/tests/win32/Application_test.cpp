// The application object: its hidden window and title, window hooks, message boxes and the exception
// box, the main form's minimise, synchronised calls served by the loop, the end of the session, hints,
// the mouse's control, and the screen's cursors and forms.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/classes/Thread.h"
#include "toolkit/controls/HintWindow.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/controls/ShortCuts.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/SysInfo.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::PumpUntil;

TEST(Application, WindowIsAHiddenOwnerNamedTApplicationWithTheTitle) {
  HWND wnd = Application->Handle();
  wchar_t cls[64];
  GetClassNameW(wnd, cls, 64);
  EXPECT_STREQ(cls, L"TApplication");
  EXPECT_EQ(GetParent(wnd), nullptr);
  // The Application object is shared by the tests of this process, so the old title is kept here
  // and put back below; otherwise later tests would see this one's title.
  const WideString saved = Application->WideTitle();
  Application->SetWideTitle(u"Zelmo \u0416");
  wchar_t text[64];
  GetWindowTextW(wnd, text, 64);
  EXPECT_STREQ(text, L"Zelmo \u0416");
  // The 8-bit title keeps what the ANSI code page has.
  const testsupport::PerCodePage<AnsiString> title = {"Zelmo ?", "Zelmo \xC6", "Zelmo \x84\x47"};
  // U+0416 is the single byte C6 in Windows-1251 and the pair 84 47 in Shift-JIS, and it becomes a
  // question mark where the code page has no such letter. The expected value therefore depends on
  // the code page the test runs under.
  EXPECT_EQ(Application->Title(), title.Current());
  Application->SetWideTitle(saved);
  // Forms are owned by it, so they have no taskbar buttons of their own.
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  EXPECT_EQ(GetWindow(form->Handle(), GW_OWNER), wnd);
}

TEST(Application, HooksSeeTheWindowsMessagesFirst) {
  struct THook {
    int seen = 0;
    bool Hook(TMessage& m) {
      // Returning false passes the message on to the window's own handling. The hook claims a
      // single message number, so whatever else reaches the window meanwhile neither counts nor
      // changes.
      if (m.Msg != WM_USER + 40) return false;
      ++seen;
      // With true returned, this result goes back to the sender, which is how SendMessageW below
      // gets 5.
      m.Result = 5;
      return true;
    }
  } hook;
  const TWindowHook method(&hook, &THook::Hook);
  Application->HookMainWindow(method);
  EXPECT_EQ(SendMessageW(Application->Handle(), WM_USER + 40, 0, 0), 5);
  // The hook object lives on this test's stack, so it must be taken out before the test returns.
  // The same method value is passed in both calls, naming the entry to remove.
  Application->UnhookMainWindow(method);
  // With the hook gone, the window's own answer to this message is 0, and the count stays at the
  // one call from before.
  EXPECT_EQ(SendMessageW(Application->Handle(), WM_USER + 40, 0, 0), 0);
  EXPECT_EQ(hook.seen, 1);
}

TEST(Application, MessageBoxReturnsTheButtonAndTakesTheTitle) {
  const WideString saved = Application->WideTitle();
  Application->SetTitle("Zelmo Translator Pro");
  // MessageBox does not return until its box is closed, so the watcher that presses the button and
  // records the texts has to exist before the call.
  controlstest::TMessageBoxWatcher watcher(IDCANCEL);
  // The caption passed is empty, and the title set above is expected in its place.
  EXPECT_EQ(Application->MessageBox("Continue?", "", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
  ASSERT_EQ(watcher.Texts.size(), 1u);
  EXPECT_EQ(watcher.Texts[0], L"Continue?");
  EXPECT_EQ(watcher.Captions[0], L"Zelmo Translator Pro");
  Application->SetWideTitle(saved);
}

TEST(Application, ExceptionBoxEndsTheMessageWithAFullStop) {
  // A full stop is added unless the message already ends in a full stop or an exclamation mark. A
  // question mark does not count as an ending, so "Why?" is shown as "Why?.".
  const struct {
    const char* name;
    const char* message;
    const wchar_t* shown;
  } rows[] = {
      {"plain", "Bad value", L"Bad value."},
      {"full stop", "Done.", L"Done."},
      {"exclamation", "Stop!", L"Stop!"},
      {"question mark", "Why?", L"Why?."},
  };
  testsupport::ForEachRow(rows, [](const auto& row) {
    controlstest::TMessageBoxWatcher watcher;
    try {
      throw EConvertError(row.message);
    } catch (...) {
      // The exception is not passed as an argument, so the call has to be made inside the catch
      // block, while the exception is still the one being handled.
      Application->HandleException(nullptr);
    }
    ASSERT_EQ(watcher.Texts.size(), 1u);
    EXPECT_EQ(watcher.Texts[0], row.shown);
  });
}

TEST(Application, MinimizingTheMainFormMinimizesTheApplication) {
  // The form made below has to become the main form, which it cannot while another form holds that
  // place.
  if (Application->MainForm()) GTEST_SKIP() << "another form is the main form";
  TForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_EQ(Application->MainForm(), form);
  form->SetBounds(100, 100, 200, 150);
  form->Show();
  EXPECT_TRUE(IsWindowVisible(Application->Handle()));
  SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  // Minimising and restoring may finish through further messages, so the queue is pumped before
  // the window states are read.
  controlstest::Pump(50);
  EXPECT_TRUE(IsIconic(Application->Handle()));
  EXPECT_FALSE(IsWindowVisible(form->Handle()));
  // The low four bits of the command are the system's own.
  SendMessageW(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE | 2, 0);
  controlstest::Pump(50);
  EXPECT_FALSE(IsIconic(Application->Handle()));
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  // Freeing the main form clears Application->MainForm, which leaves the place open for tests that
  // need to create their own. With no form showing, the application's window hides again as well.
  Free(form);
  EXPECT_EQ(Application->MainForm(), nullptr);
  controlstest::Pump(20);
  EXPECT_FALSE(IsWindowVisible(Application->Handle()));
}

// A worker that has the main thread count for it.
class TCountingThread : public TThread {
 public:
  // The thread is created suspended, so a test can finish its setup before Resume lets Execute
  // run.
  TCountingThread() : TThread(true) {}
  // The worker writes this and the main thread polls it, hence the atomic. It is set after the
  // last Synchronize has returned, so a reader that sees 1 also sees the full count.
  std::atomic<int> done{0};
  // A plain int is enough because Count runs on the main thread and the tests read it there.
  int count = 0;

 protected:
  void Execute() override {
    // Synchronize blocks the worker until the main thread has run Count, so Execute gets through
    // its 20 rounds only while the main thread keeps serving calls.
    for (int i = 0; i < 20; ++i) Synchronize(TThreadMethod(this, &TCountingThread::Count));
    done = 1;
  }

 private:
  void Count() { ++count; }
};

TEST(Application, SynchronisedCallsAreServedByTheLoopAndInModalLoops) {
  auto* thread = Create<TCountingThread>();
  thread->Resume();
  // The main thread must pump while it waits. A plain wait for the thread would never end, as the
  // worker would be waiting for the main thread in turn. The time limit turns such a hang into a
  // failure.
  ASSERT_TRUE(PumpUntil([&] { return thread->done.load() == 1; }, 10000));
  EXPECT_EQ(thread->count, 20);
  Free(thread);
  // Inside a modal form: its loop serves them too.
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  auto* second = Create<TCountingThread>();
  struct TEnd {
    TForm* form;
    TCountingThread* thread;
    // The handler runs in the idle time of the modal loop and closes the form once the worker is
    // through. Setting done to false asks for further idle calls, so the flag is polled even when
    // no message arrives to wake the loop.
    void OnIdle(TObject*, bool& done) {
      if (thread->done.load()) form->SetModalResult(mrOk);
      done = false;
    }
  } end{form.get(), second};
  // The handler is in place before the worker starts and before ShowModal blocks, since nothing
  // else in this test would end the modal loop.
  Application->OnIdle = TIdleEvent(&end, &TEnd::OnIdle);
  second->Resume();
  form->ShowModal();
  // `end` is a local object, so the application must not keep a handler that points into it.
  Application->OnIdle = nullptr;
  EXPECT_EQ(second->count, 20);
  Free(second);
}

TEST(Application, HintsComeFromTheControlAfterCMHintShow) {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, 200, 100);
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(0, 0, 200, 100);
  panel->SetHint("Short text|Longer text for the status bar");
  panel->SetShowHint(true);
  form->Show();
  struct TSpy {
    TWndMethod old;
    AnsiString seen;
    bool refuse = false;
    void Proc(TMessage& m) {
      // LParam carries the hint's details and the control may edit them in place. Changing HintStr
      // changes what is shown, and a result of 1 refuses the hint altogether.
      if (m.Msg == CM_HINTSHOW) {
        auto* info = reinterpret_cast<THintInfo*>(m.LParam);
        // Recorded before the change below, so it holds the text as the application offered it:
        // the part of the hint in front of the bar.
        seen = info->HintStr;
        if (refuse) {
          m.Result = 1;
          return;
        }
        info->HintStr += " (changed)";
      }
      old(m);
    }
  } spy{panel->WindowProc, {}, false};
  panel->WindowProc = TWndMethod(&spy, &TSpy::Proc);
  // The form has no border and the panel fills it from 0,0, so the client point 50,50 lies well
  // inside the panel.
  const TPoint inside = panel->ClientToScreen({50, 50});
  Application->ActivateHint(inside);
  EXPECT_EQ(spy.seen, "Short text");
  THintWindow* hint = Application->HintWindow();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(IsWindowVisible(hint->Handle()));
  EXPECT_EQ(hint->HintText(), u"Short text (changed)");
  Application->CancelHint();
  // Cancelling hides the hint window but does not destroy it; the same pointer is used again after
  // the refused hint.
  EXPECT_FALSE(IsWindowVisible(hint->Handle()));
  spy.refuse = true;
  Application->ActivateHint(inside);
  EXPECT_FALSE(IsWindowVisible(hint->Handle()));
  // The spy is destroyed before the form that was declared above it, so the panel gets its own
  // window procedure back while both still exist.
  panel->WindowProc = spy.old;
  Application->CancelHint();
}

TEST(Application, ShortAndLongHints) {
  // The split is at the first bar only: "a|b|c" gives "a" and "b|c". Without a bar the whole text
  // serves as both the short and the long hint.
  const struct {
    const char* name;
    const char* hint;
    const char* shortHint;
    const char* longHint;
  } rows[] = {
      {"both", "Open|Opens a file", "Open", "Opens a file"},
      {"no bar", "Open", "Open", "Open"},
      {"second bar stays", "a|b|c", "a", "b|c"},
      {"empty", "", "", ""},
  };
  testsupport::ForEachRow(rows, [](const auto& row) {
    EXPECT_EQ(GetShortHint(row.hint), row.shortHint);
    EXPECT_EQ(GetLongHint(row.hint), row.longHint);
  });
}

TEST(Application, MouseControlChangesSendLeaveThenEnterUpTheParents) {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  auto* outer = new TPanel(form.get());
  outer->SetParent(form.get());
  auto* inner = new TPanel(form.get());
  inner->SetParent(outer);
  // What the form hears, in order. Inner sits in outer and outer in the form, so an entry for
  // inner shows that the message went up through two parents.
  std::vector<std::pair<UINT, TControl*>> formSaw;
  struct TSpy {
    TWndMethod old;
    std::vector<std::pair<UINT, TControl*>>* log;
    void Proc(TMessage& m) {
      // LParam names the control that the mouse entered or left, which need not be the one whose
      // window procedure receives the message.
      if (m.Msg == CM_MOUSEENTER || m.Msg == CM_MOUSELEAVE)
        log->emplace_back(m.Msg, reinterpret_cast<TControl*>(m.LParam));
      old(m);
    }
  } spy{form->WindowProc, &formSaw};
  form->WindowProc = TWndMethod(&spy, &TSpy::Proc);
  Application->SetMouseControl(inner);
  EXPECT_TRUE(inner->MouseInControl());
  // Moving from inner to its own parent still counts as leaving inner, and the leave message comes
  // before outer's enter message.
  Application->SetMouseControl(outer);
  EXPECT_FALSE(inner->MouseInControl());
  EXPECT_TRUE(outer->MouseInControl());
  // Null sends the last leave message, and the application no longer refers to a panel that is
  // about to be destroyed.
  Application->SetMouseControl(nullptr);
  form->WindowProc = spy.old;
  const std::vector<std::pair<UINT, TControl*>> expected = {
      {CM_MOUSEENTER, inner}, {CM_MOUSELEAVE, inner}, {CM_MOUSEENTER, outer}, {CM_MOUSELEAVE, outer}};
  EXPECT_EQ(formSaw, expected);
}

TEST(Application, WorkAfterStartupWaitsForTheLoopsFirstIdleTime) {
  std::vector<int> done;
  TOwned<TComponent> a(Create<TComponent>(nullptr)), b(Create<TComponent>(nullptr));
  Application->AfterStartup(a.get(), [&] { done.push_back(0); });  // no start announced: at once
  EXPECT_EQ(done, (std::vector<int>{0}));
  Application->Initialize();
  // Initialize has announced a start, so from here on the work is queued instead of run at once.
  Application->AfterStartup(a.get(), [&] { done.push_back(1); });
  Application->AfterStartup(b.get(), [&] { done.push_back(2); });
  Application->AfterStartup(a.get(), [&] { done.push_back(3); });
  // Work is cancelled by its owner: piece 2 is dropped, while pieces 1 and 3, which belong to the
  // other component, stay in their order.
  Application->CancelAfterStartup(b.get());
  Application->ProcessMessages();  // handling messages is not idling
  EXPECT_EQ(done, (std::vector<int>{0}));
  // Turns of the loop until one finds nothing to do.
  controlstest::TurnTheLoopUntil([&] { return done.size() >= 3; });
  EXPECT_EQ(done, (std::vector<int>{0, 1, 3}));
  Application->AfterStartup(a.get(), [&] { done.push_back(4); });  // started: at once again
  EXPECT_EQ(done, (std::vector<int>{0, 1, 3, 4}));
}

// The waiting work does not hold up what comes meanwhile: a message that arrives while one piece runs is
// handled before the next piece.
TEST(Application, MessagesThatComeDuringTheWorkAfterStartupGoFirst) {
  constexpr UINT kArrived = WM_APP + 41;
  struct TRecorder {
    std::vector<std::string> seen;
    // The loop calls this with a message it has taken from the queue. The bool is left alone, so
    // the message goes on to its window as usual.
    void OnMessage(MSG& msg, bool&) {
      if (msg.message == kArrived) seen.push_back("message");
    }
  } recorder;
  TOwned<TComponent> owner(Create<TComponent>(nullptr));
  Application->OnMessage = TMessageEvent(&recorder, &TRecorder::OnMessage);
  Application->Initialize();
  Application->AfterStartup(owner.get(), [&] {
    recorder.seen.push_back("first");
    // Posted, not sent: a sent message would be handled inside this piece of work and would never
    // pass through the loop, where OnMessage could record it.
    PostMessageW(Application->Handle(), kArrived, 0, 0);
  });
  Application->AfterStartup(owner.get(), [&] { recorder.seen.push_back("second"); });
  controlstest::TurnTheLoopUntil([&] { return recorder.seen.size() >= 3; });
  // The recorder is local, so the handler is removed before the test ends.
  Application->OnMessage = nullptr;
  EXPECT_EQ(recorder.seen, (std::vector<std::string>{"first", "message", "second"}));
}

TEST(Application, DuringAStartTheApplicationWindowShowsAfterTheFirstForm) {
  if (IsWindowVisible(Application->Handle())) GTEST_SKIP() << "a form of another test is showing";
  // After Initialize the application counts as starting, which is what delays its own window until
  // the loop is idle.
  Application->Initialize();
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  form->SetBounds(100, 100, 200, 150);
  form->Show();
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  EXPECT_FALSE(IsWindowVisible(Application->Handle())) << "the taskbar button waits for the first idle time";
  controlstest::TurnTheLoopUntil([] { return IsWindowVisible(Application->Handle()) != FALSE; });
  EXPECT_TRUE(IsWindowVisible(Application->Handle()));
  form.reset();
  controlstest::Pump(20);
  EXPECT_FALSE(IsWindowVisible(Application->Handle()));
}

TEST(Screen, CursorsFormsAndMonitors) {
  // With a null instance LoadCursorW returns the system's shared cursors, so loading one again
  // gives the same handle and the handles can be compared directly.
  EXPECT_EQ(Screen->Cursors(crArrow), LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
  EXPECT_EQ(Screen->Cursors(crHandPoint), LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));
  EXPECT_EQ(Screen->Cursors(crIBeam), LoadCursorW(nullptr, MAKEINTRESOURCEW(32513)));
  // The program's own identifiers; an unknown one is the arrow.
  HCURSOR cross = LoadCursorW(nullptr, MAKEINTRESOURCEW(32515));
  Screen->SetCursors(101, cross);
  EXPECT_EQ(Screen->Cursors(101), cross);
  EXPECT_EQ(Screen->Cursors(106), Screen->Cursors(crArrow));
  Screen->SetCursors(101, nullptr);
  EXPECT_EQ(Screen->Cursors(101), Screen->Cursors(crArrow));
  // A system cursor taken away stays away until it is set again.
  Screen->SetCursors(crIBeam, nullptr);
  EXPECT_EQ(Screen->Cursors(crIBeam), Screen->Cursors(crArrow));
  // The I-beam is set back because Screen is shared with the other tests.
  Screen->SetCursors(crIBeam, LoadCursorW(nullptr, MAKEINTRESOURCEW(32513)));
  // Forms of other tests may still exist, so the count is checked against its value here and not
  // against a fixed number.
  const int before = Screen->FormCount();
  {
    TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
    EXPECT_EQ(Screen->FormCount(), before + 1);
    const TMonitorInfo monitor = Screen->MonitorFromWindow(form->Handle());
    // This expects the form's monitor to be the primary one and to make up the whole screen.
    EXPECT_EQ(monitor.BoundsRect, Rect(0, 0, Screen->Width(), Screen->Height()));
    EXPECT_TRUE(monitor.Primary);
  }
  EXPECT_EQ(Screen->FormCount(), before);
  EXPECT_FALSE(Screen->HintFont()->Name().empty());
}

TEST(ShortCuts, TextFormBothWays) {
  // A shortcut is a key code with modifier bits added: 24616 is 40, the code of VK_DOWN, plus
  // 24576 for Shift and Ctrl together. The text puts Shift before Ctrl.
  const struct {
    const char* name;
    TShortCut shortCut;
    const char* text;
  } rows[] = {
      {"ctrl shift down", 24616, "Shift+Ctrl+Down"},
      {"ctrl letter", scCtrl | 'A', "Ctrl+A"},
      {"function key", VK_F5, "F5"},
      {"alt delete", scAlt | VK_DELETE, "Alt+Del"},
      {"digit", scShift | '1', "Shift+1"},
      {"enter", VK_RETURN, "Enter"},
  };
  testsupport::ForEachRow(rows, [](const auto& row) {
    EXPECT_EQ(ShortCutToText(row.shortCut), row.text);
    EXPECT_EQ(TextToShortCut(row.text), row.shortCut);
  });
  // Reading is more lenient than writing: neither letter case nor the order of the modifiers
  // matters. Text without a known key gives 0, even if its modifiers are valid.
  EXPECT_EQ(TextToShortCut("ctrl+shift+down"), 24616);
  EXPECT_EQ(TextToShortCut("Ctrl+"), 0);
  EXPECT_EQ(TextToShortCut("Ctrl+Nothing"), 0);
  Word key = 0;
  TShiftState shift;
  ShortCutToKey(24616, key, shift);
  EXPECT_EQ(key, VK_DOWN);
  EXPECT_EQ(shift, (TShiftState{ssShift, ssCtrl}));
  // ssLeft is a mouse button and has no place in a shortcut, so it drops out and the value equals
  // the one for Shift and Ctrl alone.
  EXPECT_EQ(ShortCut(VK_DOWN, {ssShift, ssCtrl, ssLeft}), 24616);
}

// Run only as the child of the test below, since the end of the session terminates the application for
// good. The system asks every top-level window, the hidden ones too: a form answers through its
// CloseQuery; when the session does end, the main form closes the normal way and the application ends.
TEST(SessionEnd, DISABLED_ChildEndsItsSession) {
  ASSERT_EQ(Application->MainForm(), nullptr);
  TForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_EQ(Application->MainForm(), form);
  struct Queries {
    int asked = 0;
    bool allow = false;
    void CloseQuery(TObject*, bool& canClose) {
      // The count shows which messages put the question to the form, and `allow` is switched by
      // the test between them.
      ++asked;
      canClose = allow;
    }
  } queries;
  form->OnCloseQuery = TCloseQueryEvent(&queries, &Queries::CloseQuery);
  form->Show();
  EXPECT_EQ(SendMessageW(form->Handle(), WM_QUERYENDSESSION, 0, 0), 0);
  EXPECT_EQ(queries.asked, 1);
  queries.allow = true;
  EXPECT_EQ(SendMessageW(form->Handle(), WM_QUERYENDSESSION, 0, 0), 1);
  // The application's own window agrees without asking the form again: the count checked below is
  // still 2.
  EXPECT_EQ(SendMessageW(Application->Handle(), WM_QUERYENDSESSION, 0, 0), 1);

  // Another program refused: the session goes on.
  SendMessageW(Application->Handle(), WM_ENDSESSION, FALSE, 0);
  EXPECT_FALSE(Application->Terminated());
  EXPECT_EQ(queries.asked, 2);
  EXPECT_TRUE(IsWindowVisible(form->Handle()));

  // Here the session really ends. The main form is closed in the normal way, so its CloseQuery is
  // asked a third time, and it still allows the closing.
  SendMessageW(Application->Handle(), WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(queries.asked, 3);
  EXPECT_TRUE(Application->Terminated());
  MSG msg;
  // PM_NOREMOVE only looks: a quit message has to be waiting in the queue for the message loop to
  // find.
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST(SessionEnd, EndingTheSessionClosesTheMainFormAndTerminates) {
  // The test runs its own program again, its path quoted in case it contains spaces. The filter
  // has to match the full name of the test above, and the extra flag is needed because a DISABLED_
  // name is skipped otherwise.
  const std::string command = "\"" + ParamStr(0) +
                              "\" --gtest_also_run_disabled_tests "
                              "--gtest_filter=SessionEnd.DISABLED_ChildEndsItsSession";
  // Google Test exits with a nonzero code when a test fails, so 0 here stands for the child's
  // checks as a whole.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
}  // namespace tk
