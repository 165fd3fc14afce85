// Forms among the program's other windows: the task windows a modal loop disables and enables again,
// the application's modal level, centred positions, the hint window's size and showing, and the
// screen's menu font and work area as the system gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/controls/HintWindow.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// CreateNew makes a plain TForm without looking for a definition. The form is returned unshown,
// and the caller's TOwned frees it.
TOwned<TForm> MakeForm(const TRect& bounds) {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  form->SetBoundsRect(bounds);
  return form;
}

TEST(FormPlacement, TaskWindowsAreDisabledOnlyWhenShownAndEnabledAndComeBackAsTheyWere) {
  auto active = MakeForm(Rect(10, 10, 110, 110));
  auto shown = MakeForm(Rect(120, 10, 220, 110));
  auto disabled = MakeForm(Rect(230, 10, 330, 110));
  auto hidden = MakeForm(Rect(340, 10, 440, 110));
  for (TForm* f : {active.get(), shown.get(), disabled.get()}) f->Show();
  // Gives the form a window without showing it, so that there is a handle to look for in the list.
  hidden->HandleNeeded();
  // Goes straight to the system, so this window is visible but already disabled before the call
  // under test.
  EnableWindow(disabled->Handle(), FALSE);

  // The result holds just the windows this call disabled. That record is what lets
  // EnableTaskWindows leave alone a window that was disabled for another reason.
  const std::vector<HWND> list = DisableTaskWindows(active->Handle());
  EXPECT_TRUE(IsWindowEnabled(active->Handle()));
  EXPECT_FALSE(IsWindowEnabled(shown->Handle()));
  EXPECT_NE(std::find(list.begin(), list.end(), shown->Handle()), list.end());
  for (HWND left : {active->Handle(), disabled->Handle(), hidden->Handle()})
    EXPECT_EQ(std::find(list.begin(), list.end(), left), list.end());

  // A window that went in between is skipped.
  HWND gone = shown->Handle();
  shown.reset();
  EXPECT_FALSE(IsWindow(gone));
  // The list still holds the handle of the destroyed window, so the call has to cope with a dead
  // entry and go on to the rest.
  EnableTaskWindows(list);
  EXPECT_FALSE(IsWindowEnabled(disabled->Handle()));
  EXPECT_TRUE(IsWindowEnabled(hidden->Handle()));
  // The list may hold windows other than these forms, so whatever is still alive in it is checked.
  for (HWND wnd : list) {
    if (IsWindow(wnd)) {
      EXPECT_TRUE(IsWindowEnabled(wnd));
    }
  }
}

TEST(FormPlacement, ShowModalRaisesTheApplicationsModalLevelForItsLoopOnly) {
  auto form = MakeForm(Rect(100, 100, 300, 250));
  // Levels are compared with this value and not with zero, so the test does not depend on the
  // level it starts at.
  const int before = Application->ModalLevel();
  // A level of -1 after the loop would mean that OnIdle did not run.
  struct Probe {
    TForm* form;
    int level = -1;
    void OnIdle(TObject*, bool& done) {
      level = Application->ModalLevel();
      // Ends the modal loop from inside; without it ShowModal would wait for a user.
      form->SetModalResult(mrCancel);
      done = false;
    }
  } probe{form.get()};
  Application->OnIdle = TIdleEvent(&probe, &Probe::OnIdle);
  EXPECT_EQ(form->ShowModal(), mrCancel);
  // The probe lives on this stack frame, so the application must not keep the handler beyond the
  // test.
  Application->OnIdle = nullptr;
  EXPECT_EQ(probe.level, before + 1);
  EXPECT_EQ(Application->ModalLevel(), before);
  // The bracket nests.
  Application->ModalStarted();
  Application->ModalStarted();
  EXPECT_EQ(Application->ModalLevel(), before + 2);
  Application->ModalFinished();
  Application->ModalFinished();
  EXPECT_EQ(Application->ModalLevel(), before);
}

// Integer division drops a half: edges 0 and 101 give 50. The checks therefore allow a difference
// of one pixel.
TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// Screen coordinates of the whole window, frame included, in the same system as the work area. The
// handle must be that of a live window.
TRect WindowRect(HWND wnd) {
  RECT r;
  GetWindowRect(wnd, &r);
  return {r.left, r.top, r.right, r.bottom};
}

TEST(FormPlacement, CentredPositionsUseTheWorkAreaOrTheMainForm) {
  RECT work;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  const TRect workArea{work.left, work.top, work.right, work.bottom};
  auto form = MakeForm(Rect(5, 5, 305, 205));
  // The form starts at (5, 5), so the centre checks pass only if showing it really moves it. Its
  // width of 300 must survive the move.
  form->SetPosition(poScreenCenter);
  form->Show();
  const TPoint centre = Centre(WindowRect(form->Handle()));
  EXPECT_NEAR(centre.X, Centre(workArea).X, 1);
  EXPECT_NEAR(centre.Y, Centre(workArea).Y, 1);
  EXPECT_EQ(RectWidth(WindowRect(form->Handle())), 300);

  // Over the main form when there is one (none in this test program): else as on the screen.
  auto options = MakeForm(Rect(0, 0, 200, 100));
  options->SetPosition(poMainFormCenter);
  options->Show();
  const TRect over = Application->MainForm() && Application->MainForm()->HandleAllocated()
                         ? WindowRect(Application->MainForm()->Handle())
                         : workArea;
  const TPoint optionsCentre = Centre(WindowRect(options->Handle()));
  EXPECT_NEAR(optionsCentre.X, Centre(over).X, 1);
  EXPECT_NEAR(optionsCentre.Y, Centre(over).Y, 1);

  // Bigger than the work area: the caption stays reachable at its top left corner.
  auto huge = MakeForm(Rect(0, 0, RectWidth(workArea) + 400, RectHeight(workArea) + 400));
  huge->SetPosition(poScreenCenter);
  huge->Show();
  const TRect hugeRect = WindowRect(huge->Handle());
  // Plain centring would break this: with 400 pixels too many, half of them, 200, would lie to the
  // left of the work area and 200 above it.
  EXPECT_GE(hugeRect.Left, workArea.Left);
  EXPECT_GE(hugeRect.Top, workArea.Top);
}

TEST(FormPlacement, HintWindowsSizeTheirTextAndShowWhereTold) {
  TOwned<THintWindow> hint(Create<THintWindow>(nullptr));
  const AnsiString text = "Translates the selected text into the target language of the project";
  const TRect wide = hint->CalcHintRect(1000, text, nullptr);
  const TRect narrow = hint->CalcHintRect(120, text, nullptr);
  EXPECT_EQ(wide.Left, 0);
  EXPECT_EQ(wide.Top, 0);
  EXPECT_GT(RectWidth(wide), RectWidth(narrow));
  // Wrapped, the text takes several lines.
  EXPECT_GE(RectHeight(narrow), 2 * RectHeight(wide) - 4);
  EXPECT_LE(RectWidth(narrow), 120 + 6);

  int data = 7;
  // The calculated rectangle starts at (0, 0), so the offset is also the screen position expected
  // of the window below.
  TRect at = wide;
  OffsetRect(at, 200, 150);
  hint->ActivateHintData(at, text, &data);
  HWND wnd = hint->Handle();
  EXPECT_TRUE(IsWindowVisible(wnd));
  EXPECT_NE(GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(hint->HintText(), AnsiToWide(text));
  const TRect shown = WindowRect(wnd);
  EXPECT_EQ(shown.Left, 200);
  EXPECT_EQ(shown.Top, 150);
  // At least and not exactly the calculated width, which leaves the window room to be wider than
  // its text rectangle.
  EXPECT_GE(RectWidth(shown), RectWidth(wide));
  // The window does not take the focus from the application.
  EXPECT_NE(GetActiveWindow(), wnd);
  hint->ReleaseHandle();
  // Uses the handle saved earlier, so that the question is about the window that was released.
  EXPECT_FALSE(IsWindow(wnd));
}

TEST(FormPlacement, ScreenGivesTheSystemsMenuFontAndWorkArea) {
  NONCLIENTMETRICSW metrics{};
  // The system reads cbSize to tell which layout of the structure it is given, so it must be set
  // before the call.
  metrics.cbSize = sizeof(metrics);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
  TFont* font = Screen->MenuFont();
  EXPECT_EQ(font->Name(), WideToAnsi(reinterpret_cast<const WideChar*>(metrics.lfMenuFont.lfFaceName)));
  EXPECT_EQ(font->Height(), metrics.lfMenuFont.lfHeight);
  EXPECT_EQ(font->Color(), clMenuText);

  RECT work;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  const TRect expected{work.left, work.top, work.right, work.bottom};
  EXPECT_EQ(Screen->WorkAreaRect(), expected);
  auto form = MakeForm(Rect(50, 50, 150, 150));
  const TMonitorInfo monitor = Screen->MonitorFromWindow(form->Handle());
  // SPI_GETWORKAREA describes the primary monitor, whose top left corner is (0, 0). The form at
  // (50, 50) lies on that monitor, so both areas must agree.
  EXPECT_EQ(monitor.WorkareaRect, expected);
  EXPECT_TRUE(PtInRect(monitor.BoundsRect, TPoint{60, 60}));
}

}  // namespace
}  // namespace tk
