// At the program's end the application window waits for the main form's hide animation, and never longer
// than the animation's time and a margin. Terminating the application cannot be undone, so each case runs
// in a process of its own (a death test that ends with the number of its failed checks).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/ApplicationWindowHook.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/ThreadTimers.h"

namespace tk {
namespace {

class THidingMainForm : public TForm {
 public:
  explicit THidingMainForm(TComponent* owner) : TForm(owner, CreateNew) {}
};

// The hide animation as the test runs it: three frames on a timer of the thread, or none when it hangs.
int hideStarts = 0, hideFrames = 0;
bool hideHangs = false;
void CALLBACK HideFrame(HWND, UINT, UINT_PTR timer, DWORD) {
  if (++hideFrames < 3) return;
  tk::KillThreadTimer(timer);
  SetAnimationRunning(false);
}
bool StartTestHide(TObject* provider) {
  if (!dynamic_cast<TsSkinProvider*>(provider)) return false;
  ++hideStarts;
  SetAnimationRunning(true);
  if (!hideHangs) tk::SetThreadTimer(1, &HideFrame);
  return true;
}

int failures = 0;
void Check(bool ok, const char* what) {
  if (ok) return;
  ++failures;
  std::fprintf(stderr, "failed: %s\n", what);
}

// Runs the application window's hook on the main form's hiding: before and after the program's end.
void HideMainFormAtTheEnd(bool hangs) {
  TOwned<TsSkinManager> manager = skintests::MakeTestSkinManager();
  SkinManagerServices().StartHideAnimation = &StartTestHide;
  TskFormHide* hide = manager->AnimEffects()->FormHide();
  hide->Active = true;
  hide->Time = 40;
  hideHangs = hangs;
  THidingMainForm* form = nullptr;
  Application->CreateForm(form);
  Check(Application->MainForm() == form, "the form is the main form");
  Create<TsSkinProvider>(form);
  form->Show();
  WINDOWPOS pos{};
  pos.hwnd = form->Handle();
  pos.flags = SWP_HIDEWINDOW;
  TMessage hidden{WM_WINDOWPOSCHANGED, 0, LPARAM(&pos), 0};
  Check(!MainWindowHook(manager.get(), hidden), "the hide passes on");
  Check(hideStarts == 0, "no animation before the end");
  Check(LayeredWindowsAvailable(), "layered windows");

  Application->Terminate();
  hide->Time = 0;
  MainWindowHook(manager.get(), hidden);
  Check(hideStarts == 0, "no animation of no time");
  hide->Time = 40;
  Check(!MainWindowHook(manager.get(), hidden), "the hide passes on at the end");
  Check(hideStarts == 1, "the animation started at the end");
  Check(AnimationRunning() == hangs, hangs ? "a hung animation is given up on" : "the wait saw the end");
  Check(hangs || hideFrames == 3, "every frame ran during the wait");
  std::fflush(stderr);
  std::_Exit(failures);
}

TEST(MainFormHideWait, TheApplicationWindowWaitsForTheHideAnimationAtTheEnd) {
  REQUIRE_TEST_SKINS();
  EXPECT_EXIT(HideMainFormAtTheEnd(false), testing::ExitedWithCode(0), "");
}

TEST(MainFormHideWait, AnAnimationThatNeverEndsIsGivenUpOn) {
  REQUIRE_TEST_SKINS();
  EXPECT_EXIT(HideMainFormAtTheEnd(true), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tk
