// A skinned dialog shown and hidden with the manager's dialog animations: its picture fades in a layered
// window of its own, the real calls recorded and the pauses between frames taken without waiting.
#include <gtest/gtest.h>

#include <vector>

#include "skins/core/win32/AnimationRunning.h"
#include "skins/forms/tests/win32/SkinnedDialogs.h"
#include "skins/forms/win32/AnimationFrames.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/FormAnimations.h"
#include "skins/forms/win32/HideTimer.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Window.h"

namespace tk {
namespace {

using dialogtests::SkinnedDialogs;
using dialogtests::TDialogChild;
using dialogtests::TDialogSpec;

// One record per frame handed to a layered window, kept in call order, so a test can check which
// window was painted, how opaque it was and whether the animation flag was up at that moment.
struct TDialogLayeredCall {
  HWND wnd;
  Byte alpha;
  COLORREF probed;  // the picture's pixel at the probe
  bool running;     // AnimationRunning during the call
};
std::vector<TDialogLayeredCall> dialogLayeredCalls;
// Read at every recorded call, so it has to be set before the animation whose pixels matter; it is
// relative to the top left of the source picture.
POINT dialogProbe{0, 0};
std::vector<DWORD> dialogSleeps;

// Stands in for UpdateLayeredWindow: it notes the call and reports success, so the animation
// carries on although nothing reaches the screen. The pixel is read here, during the call, from
// the source picture being handed over.
BOOL WINAPI RecordDialogLayered(HWND wnd, HDC, POINT*, SIZE*, HDC source, POINT*, COLORREF,
                                BLENDFUNCTION* blend, DWORD) {
  dialogLayeredCalls.push_back(
      {wnd, blend->SourceConstantAlpha, GetPixel(source, dialogProbe.x, dialogProbe.y), AnimationRunning()});
  return TRUE;
}

void RecordDialogSleep(DWORD ms) { dialogSleeps.push_back(ms); }

std::vector<int> DialogAlphas() {
  std::vector<int> out;
  for (const TDialogLayeredCall& c : dialogLayeredCalls) out.push_back(c.alpha);
  return out;
}

class DialogAnimations : public SkinnedDialogs {
 protected:
  // Both hooks are in place before a test makes its dialog, because showing the dialog already
  // runs the animation.
  void SetUp() override {
    SkinnedDialogs::SetUp();
    savedLayered_ = SetUpdateLayeredWindowBinding(&RecordDialogLayered);
    savedSleep_ = AnimationSleep();
    AnimationSleep() = &RecordDialogSleep;
    dialogLayeredCalls.clear();
    dialogSleeps.clear();
  }
  // The hide timer can outlive the dialog's hiding, so it is freed first, while the recorders are
  // still bound. The running flag is global and is lowered here so that a failed test can't pass
  // it on to the next.
  void TearDown() override {
    if (HideTimer()) Free(HideTimer());
    SkinnedDialogs::TearDown();
    SetUpdateLayeredWindowBinding(savedLayered_);
    AnimationSleep() = savedSleep_;
    SetAnimationRunning(false);
  }

  TUpdateLayeredWindow savedLayered_ = nullptr;
  TAnimationSleep savedSleep_ = nullptr;
};

TEST_P(DialogAnimations, ShowingFadesThePictureWithItsChildrenInAWindowOfItsOwn) {
  TskDialogShow* show = manager_->AnimEffects()->DialogShow();
  show->Time = 48;  // four steps: five frames of 255 / 5
  show->Mode = atFading;
  TDialogSpec spec;
  spec.Children = {TDialogChild{L"Static", SS_BLACKRECT | WS_VISIBLE, 0, 20, 20, 40, 20}};
  ASSERT_TRUE(MakeDialog(spec));

  const HWND child = GetDlgItem(dialog_, 100);
  RECT r{};
  GetWindowRect(child, &r);
  RECT window{};
  GetWindowRect(dialog_, &window);
  ASSERT_FALSE(dialogLayeredCalls.empty());
  // An opening call at 0, the five frames in steps of 51, then a closing call at full opacity:
  // seven calls, but only five frame pauses.
  EXPECT_EQ(DialogAlphas(), (std::vector<int>{0, 51, 102, 153, 204, 255, 255}));
  const HWND animWnd = dialogLayeredCalls.front().wnd;
  for (const TDialogLayeredCall& c : dialogLayeredCalls) {
    EXPECT_EQ(c.wnd, animWnd);
    EXPECT_NE(c.wnd, dialog_);
    EXPECT_TRUE(c.running);
  }
  // The window is already gone when the dialog has been made, so the show animation runs to its
  // end inside that call.
  EXPECT_FALSE(IsWindow(animWnd));
  EXPECT_FALSE(AnimationRunning());
  std::vector<DWORD> pauses(5, kAnimationFrameDelay);
  if (GetParam()) pauses.push_back(48);
  EXPECT_EQ(dialogSleeps, pauses);

  // The children are in the picture: its pixel at the rectangle's centre is the rectangle's own.
  TOwned<TBitmap> own = CreateBmp32(r.right - r.left, r.bottom - r.top);
  SendMessageW(child, WM_PRINT, WPARAM(own->Canvas()->Handle()), PRF_CLIENT | PRF_NONCLIENT);
  const Cardinal ownPixel = ReadPixel32(own.get(), own->Width() / 2, own->Height() / 2);
  // The bitmap holds red in the high byte and a COLORREF holds it in the low one, so the channels
  // are swapped to compare with GetPixel: 0xFF8000 becomes RGB(255, 128, 0).
  const COLORREF rectangle = RGB(ownPixel >> 16 & 0xFF, ownPixel >> 8 & 0xFF, ownPixel & 0xFF);
  // The picture covers the whole window, frame included, so the probe is measured from the
  // window's corner and not from the client area's.
  dialogProbe = POINT{(r.left + r.right) / 2 - window.left, (r.top + r.bottom) / 2 - window.top};
  TBitmap* cache = handler_->SkinData->CacheBitmap.get();
  // If the cached image already had this colour here, the final check would pass even with the
  // child left out.
  ASSERT_NE(rectangle, COLORREF(dialogtests::PixelColor(cache, dialogProbe.x, dialogProbe.y)));
  dialogLayeredCalls.clear();
  // The probe's place is known only once the dialog exists, so the animation is run a second time
  // to record it.
  AnimShowDialog(handler_, 0, 255, atFading);
  ASSERT_FALSE(dialogLayeredCalls.empty());
  EXPECT_EQ(dialogLayeredCalls.back().probed, rectangle);
}

TEST_P(DialogAnimations, ABorderWindowShowsTheFramesAndKeepsTheDialogsImage) {
  manager_->SetExtendedBorders(true);
  if (!manager_->ExtendedBorders()) GTEST_SKIP() << "no layered windows";
  TskDialogShow* show = manager_->AnimEffects()->DialogShow();
  show->Time = 24;
  show->Mode = atAero;
  ASSERT_TRUE(MakeDialog({}));
  ASSERT_NE(handler_->BorderWindow, nullptr);
  ASSERT_NE(handler_->BorderWindow->BorderWnd, nullptr);
  const HWND borderWnd = handler_->BorderWindow->BorderWnd->Handle();
  ASSERT_FALSE(dialogLayeredCalls.empty());
  // The frames (0, then 85, 170, 255) go to the border window; it shows the dialog's image after them.
  const std::vector<int> alphas = DialogAlphas();
  // With a time of 24 there are two steps, hence three frames of 255 / 3 = 85. Only the first five
  // calls are compared, as the border window may be updated again afterwards.
  EXPECT_EQ(std::vector<int>(alphas.begin(), alphas.begin() + 5), (std::vector<int>{0, 85, 170, 255, 255}));
  for (const TDialogLayeredCall& c : dialogLayeredCalls) EXPECT_EQ(c.wnd, borderWnd);
  EXPECT_TRUE(IsWindowVisible(borderWnd));
  EXPECT_FALSE(AnimationRunning());
  EXPECT_FALSE(handler_->BorderWindow->Frozen);
}

TEST_P(DialogAnimations, HidingFadesTheCancelledDialogsCoverOnTheTimer) {
  TskFormHide* hide = manager_->AnimEffects()->DialogHide();
  hide->Time = 48;
  hide->Mode = atFading;
  ASSERT_TRUE(MakeDialog({}));
  // Cancelling makes the cover window, which the later hiding fades in the dialog's place.
  SendMessageW(dialog_, WM_COMMAND, IDCANCEL, 0);
  TForm* cover = handler_->CoverWindow.get();
  ASSERT_NE(cover, nullptr);

  dialogLayeredCalls.clear();
  ShowWindow(dialog_, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(dialog_));
  EXPECT_EQ(handler_->CoverWindow, nullptr);
  TskHideTimer* timer = HideTimer();
  ASSERT_NE(timer, nullptr);
  // The cover has passed from the handler to the timer, which keeps it alive for the fade; the raw
  // pointer is good only until the last step.
  EXPECT_EQ(timer->AnimWindow.get(), cover);
  EXPECT_EQ(timer->TargetWnd, nullptr);
  ASSERT_FALSE(dialogLayeredCalls.empty());
  EXPECT_EQ(dialogLayeredCalls.front().wnd, cover->Handle());
  EXPECT_EQ(dialogLayeredCalls.front().alpha, 255);
  EXPECT_FALSE(AnimationRunning());
  // Stepping by hand replaces waiting for the timer: five steps take the cover from 255 to 0, and
  // the timer then lets go of it.
  for (int i = 0; i < 5; ++i) timer->DoStep();
  EXPECT_EQ(timer->AnimWindow, nullptr);
  EXPECT_EQ(DialogAlphas().back(), 0);
}

INSTANTIATE_TEST_SUITE_P(Composition, DialogAnimations, testing::Bool(), dialogtests::CompositionName);

}  // namespace
}  // namespace tk
