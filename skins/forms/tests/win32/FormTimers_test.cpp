// The skinned windows' timers, driven tick by tick: a title button's fade and its end when the mouse
// leaves, a dragged dialog's fade, and the minimise animation's steps and target at the taskbar, with the
// taskbar-button search run against tool bars of this process.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "skins/core/tests/win32/TestWindowClass.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinEffects.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/MinTimer.h"
#include "skins/forms/win32/MoveTimer.h"
#include "skins/forms/win32/SBAnimation.h"
#include "skins/forms/win32/TaskbarButton.h"
#include "skins/forms/win32/TitleButtons.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

// After the system headers the toolkit includes.
#include <commctrl.h>

namespace tk {
namespace {

using formtests::SkinnedForms;
using testsupport::ForEachRow;

// Filled by both recorders below in the order of their calls, so a test reads one sequence
// whichever way a window's alpha was set.
std::vector<int> shownAlphas;
// Filled by RecordLayeredPicture alone. An index means the same entry in both vectors only while
// no RecordLayeredAlpha call comes in between.
std::vector<HWND> shownWindows;  // of the pictures, beside their alphas

// Takes the place of UpdateLayeredWindow through its binding. Nothing is drawn; TRUE lets the
// caller go on as after a success. `blend` is read without a check, so a caller has to pass one.
BOOL WINAPI RecordLayeredPicture(HWND wnd, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION* blend,
                                 DWORD) {
  shownAlphas.push_back(blend->SourceConstantAlpha);
  shownWindows.push_back(wnd);
  return TRUE;
}

// The counterpart for SetLayeredWindowAttributes. It leaves the window out, so shownWindows does
// not grow with this call.
BOOL WINAPI RecordLayeredAlpha(HWND, COLORREF, BYTE alpha, DWORD) {
  shownAlphas.push_back(alpha);
  return TRUE;
}

// A plain window that counts the WM_MOUSELEAVE it gets.
int mouseLeaves = 0;
LRESULT CALLBACK CountingProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MOUSELEAVE) ++mouseLeaves;
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

// The static initializer registers the class on the first call and later calls reuse its result.
// The window is a popup without a frame, so a point in its client area is the screen point less
// `r`'s top left corner. The caller destroys it.
HWND MakeCountingWindow(const TRect& r) {
  static const bool registered = skintests::RegisterTestClass(L"FadeOwnerForTests", &CountingProc) != 0;
  EXPECT_TRUE(registered);
  return CreateWindowExW(0, L"FadeOwnerForTests", L"", WS_POPUP | WS_VISIBLE, r.Left, r.Top, RectWidth(r),
                         RectHeight(r), nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Runs the timers without waiting for them: the tests call the tick methods themselves, while the
// two layered-window bindings and the taskbar query are replaced for the length of a test. All
// three are shared beyond the fixture, hence the saved values.
class FormTimers : public SkinnedForms {
 protected:
  // The query is kept as a whole copy, so a test may overwrite single functions in it and need not
  // put them back.
  void SetUp() override {
    SkinnedForms::SetUp();
    shownAlphas.clear();
    shownWindows.clear();
    savedUpdate_ = SetUpdateLayeredWindowBinding(&RecordLayeredPicture);
    savedAlpha_ = SetLayeredWindowBinding(&RecordLayeredAlpha);
    savedQuery_ = TaskbarQuery();
  }
  // The real bindings and the query are back in place before the base fixture tears down.
  void TearDown() override {
    SetUpdateLayeredWindowBinding(savedUpdate_);
    SetLayeredWindowBinding(savedAlpha_);
    TaskbarQuery() = savedQuery_;
    SkinnedForms::TearDown();
  }

  // The form's own show is not what these tests watch.
  TsSkinProvider* MakeForm(const TFormSpec& spec) {
    // Both records are emptied after the form is made, so in a table test each row also starts
    // without the pictures of the row before.
    TsSkinProvider* provider = SkinnedForms::MakeForm(spec);
    shownAlphas.clear();
    shownWindows.clear();
    return provider;
  }

  TUpdateLayeredWindow savedUpdate_ = nullptr;
  TSetLayeredWindowAttributes savedAlpha_ = nullptr;
  TTaskbarQuery savedQuery_{};
  // The taskbar button's place is asked of the shell only without composition.
  formtests::TCompositionAnswer compositionOff_{false};
};

// The cursor is really moved, and the fade decides by its position whether the mouse is still over
// the button. The button is a copy with a place of its own, (10, 5) to (40, 25) in the owner
// window, so the first cursor position at (20, 15) is inside it.
TEST_F(FormTimers, AHotButtonFadesInAndStopsOnlyWhenTheMouseLeavesIt) {
  MakeForm({});
  provider_->SkinData()->BackgroundChanged = true;
  provider_->PaintFormCache();
  const TRect place{200, 200, 500, 400};
  HWND owner = MakeCountingWindow(place);
  ScopeGuard ownerGone([&] { DestroyWindow(owner); });
  // This local has to outlive the fade: Bind makes the fade its Animation, and freeing the fade
  // writes to that field again.
  CaptionBtnRec button = provider_->CloseBtn;
  button.Rect = TRect{10, 5, 40, 25};
  auto* fade = new TskSBAnimation(provider_);
  fade->Bind(nullptr, provider_->SkinData(), owner, &button);
  fade->MaxSteps = 10;
  SetCursorPos(place.Left + 20, place.Top + 15);
  mouseLeaves = 0;

  fade->SetState(1, true);
  for (int i = 0; i < 12; ++i) fade->FadeTick(nullptr);
  // The step is 255 / 10 = 25 in whole numbers. Nine steps give 225, and the tenth goes to 255
  // instead of 250. The ticks beyond that add no picture.
  const std::vector<int> rising{25, 50, 75, 100, 125, 150, 175, 200, 225, 255};
  EXPECT_EQ(shownAlphas, rising) << "a tenth more each tick, full once the steps are done";
  EXPECT_TRUE(fade->Enabled()) << "the mouse is still over it";
  EXPECT_EQ(mouseLeaves, 0);

  // (100, 100) in the owner is outside the button but still inside the 300 x 200 window, so it is
  // the button's rectangle that counts as left, not the window's.
  SetCursorPos(place.Left + 100, place.Top + 100);
  fade->FadeTick(nullptr);
  EXPECT_FALSE(fade->Enabled());
  EXPECT_EQ(mouseLeaves, 1);
  EXPECT_EQ(button.Animation, fade);
  Free(fade);
  EXPECT_EQ(button.Animation, nullptr) << "the button forgets a fade that is gone";
}

// The rows run in order on one form, as each retargets the fade that the first one created.
// Pressing takes a single step while the hot and normal states take ten, and going back to normal
// is the one change that falls.
TEST_F(FormTimers, WithGlowingAllowedAButtonsChangeIsFadedAndTheTitleLeftAlone) {
  MakeForm({});
  // The test ends by switching glowing off, so the guard switches it on again however the test is
  // left.
  ScopeGuard glowBack([&] { manager_->Effects()->SetAllowGlowing(true); });
  manager_->Effects()->SetAllowGlowing(true);
  provider_->SkinData()->BackgroundChanged = true;
  provider_->PaintFormCache();
  CaptionBtnRec& close = provider_->CloseBtn;
  ASSERT_FALSE(IsRectEmpty(close.Rect));
  TBitmap* cache = provider_->SkinData()->CacheBitmap.get();
  const TPoint centre{(close.Rect.Left + close.Rect.Right) / 2, (close.Rect.Top + close.Rect.Bottom) / 2};
  // Taken from the cached title before any change. The same pixel after each PaintCaptionButton
  // shows that the button's new state was not painted into the cache.
  const TColor before = cache->Canvas()->Pixel(centre.X, centre.Y);
  struct Row {
    int state, steps;
    bool rising;
  };
  const Row rows[] = {{1, 10, true}, {2, 1, true}, {0, 10, false}};
  TskSBAnimation* fade = nullptr;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    close.State = row.state;
    provider_->PaintCaptionButton(close.HitCode);
    ASSERT_NE(close.Animation, nullptr);
    if (!fade) fade = close.Animation;
    EXPECT_EQ(close.Animation, fade) << "later changes retarget the same fade";
    EXPECT_EQ(fade->TargetState, row.state);
    EXPECT_EQ(fade->MaxSteps, row.steps);
    EXPECT_EQ(fade->Rising, row.rising);
    EXPECT_EQ(cache->Canvas()->Pixel(centre.X, centre.Y), before) << "the title is not painted again";
  }
  manager_->Effects()->SetAllowGlowing(false);
  EXPECT_FALSE(provider_->FadesCaptionButtons());
  // Switching glowing off does not by itself take away the fade that the button already has, so it
  // is freed here.
  FreeButtonAnimation(close);
}

// Turns a fade round halfway. Here the button is the provider's own record and the form itself is
// the owner window.
TEST_F(FormTimers, AFadeOutEndsIdleWithItsWindowAndImageFreed) {
  MakeForm({});
  provider_->SkinData()->BackgroundChanged = true;
  provider_->PaintFormCache();
  CaptionBtnRec& button = provider_->CloseBtn;
  auto* fade = new TskSBAnimation(provider_);
  fade->Bind(nullptr, provider_->SkinData(), form_->Handle(), &button);
  fade->MaxSteps = 10;
  fade->SetState(1, true);
  fade->FadeTick(nullptr);
  fade->FadeTick(nullptr);
  ASSERT_NE(fade->AnimWnd, nullptr);
  // Drops the pictures of the fade in, so that the list below holds those of the fade out alone.
  shownAlphas.clear();
  fade->SetState(0, false);
  while (fade->Enabled()) fade->FadeTick(nullptr);
  // The fade in had reached 75, the third multiple of 25. The way down starts from that value and
  // takes the same steps; the fade ends after 25 without showing a picture at 0.
  const std::vector<int> falling{75, 75, 50, 25};
  EXPECT_EQ(shownAlphas, falling) << "down from where the fade in stood, never flashing dim first";
  // -1 stands for no target, which tells an idle fade from one heading for the normal state 0.
  EXPECT_EQ(fade->TargetState, -1);
  EXPECT_EQ(fade->AnimWnd, nullptr);
  EXPECT_EQ(fade->Image, nullptr);
  EXPECT_EQ(button.Animation, fade) << "the idle fade stays the button's";
}

// Draws a 6 x 6 glyph in a key colour with a 2 x 2 square of ink at (2, 2), then looks for that
// square in the fade's image. The glyph's place is the image's centre, (width - 6) / 2 from the
// left and likewise from the top. The square begins 2 pixels into it when hot and 3 when pressed.
TEST_F(FormTimers, AUserButtonsFadeShowsItsGlyphCentredAndPushedInWhilePressed) {
  constexpr Cardinal kKey = 0x00102030, kInk = 0x0080C040;  // as pixels read: blue low
  struct Row {
    const char* name;
    int state;
    int inkAt;  // the first inked pixel's offset from the glyph's place
  };
  const Row rows[] = {{"hot", 1, 2}, {"pressed: one pixel right and down", 2, 3}};
  ForEachRow(rows, [&](const Row& row) {
    MakeForm({});
    auto* button = static_cast<TsTitleButton*>(provider_->TitleButtons()->Add());
    TBitmap* glyph = button->Glyph();
    glyph->SetPixelFormat(pf24bit);
    glyph->SetSize(6, 6);
    // A brush colour has red in its low byte while a pixel read back has blue there, so the
    // constants are swapped for drawing: 0x102030 goes in as 0x302010.
    glyph->Canvas()->Brush()->SetColor(formtests::SwapRB(kKey));
    glyph->Canvas()->FillRect(TRect{0, 0, 6, 6});
    glyph->Canvas()->Brush()->SetColor(formtests::SwapRB(kInk));
    glyph->Canvas()->FillRect(TRect{2, 2, 4, 4});
    Relayout();
    provider_->SkinData()->BackgroundChanged = true;
    provider_->PaintFormCache();
    auto* fade = new TskSBAnimation(provider_);
    fade->Bind(nullptr, provider_->SkinData(), form_->Handle(), &button->BtnData);
    fade->MaxSteps = 10;
    fade->SetState(row.state, true);
    // SetState alone has to build the image, as no tick has run yet.
    ASSERT_NE(fade->Image, nullptr);
    TBitmap* image = fade->Image.get();
    const int x = (image->Width() - 6) / 2 + row.inkAt, y = (image->Height() - 6) / 2 + row.inkAt;
    // The ink has to be fully opaque, hence the 0xFF in the top byte. The two checks cover the
    // first and the last pixel of the square's diagonal.
    EXPECT_EQ(ReadPixel32(image, x, y), kInk | 0xFF000000);
    EXPECT_EQ(ReadPixel32(image, x + 1, y + 1), kInk | 0xFF000000);
    // The pixels diagonally before and after the square pin down its place, so a glyph shifted by
    // one fails. The mask drops the alpha, which does not matter for these two.
    EXPECT_NE(ReadPixel32(image, x - 1, y - 1) & 0xFFFFFF, kKey) << "the key colour is left out";
    EXPECT_NE(ReadPixel32(image, x + 2, y + 2) & 0xFFFFFF, kInk);
  });
}

// The first tick shows the starting 255, and each later one is 8 lower. Entry 31 is therefore 255
// - 31 * 8 = 7, less than a whole step above the target, so the next one has to stop at 0. The
// remaining ticks go on showing 0.
TEST_F(FormTimers, ADialogDraggedWithBlendValueZeroFadesByEightAndStopsAtZero) {
  HWND dialog = MakeCountingWindow(TRect{100, 100, 300, 200});
  ScopeGuard dialogGone([&] { DestroyWindow(dialog); });
  TOwned<TskMoveTimer> fade = Own(new TskMoveTimer(nullptr, true));
  fade->TargetAlpha = 0;
  fade->ShownAlpha = 255;
  fade->AlphaStep = TskMoveTimer::DialogAlphaStep(0);
  fade->AnimatedWnd = dialog;
  for (int i = 0; i < 40; ++i) fade->Tick();
  ASSERT_EQ(shownAlphas.size(), 40u);
  for (size_t i = 1; i < 32; ++i) EXPECT_EQ(shownAlphas[i - 1] - shownAlphas[i], 8) << "tick " << i;
  EXPECT_EQ(shownAlphas[31], 7);
  EXPECT_EQ(shownAlphas[32], 0) << "the last step stops at 0 and does not wrap";
  EXPECT_EQ(shownAlphas.back(), 0);
  // The window was made without extended styles and the recorders do not touch it, so the timer
  // itself must have set the layered style.
  EXPECT_TRUE(GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_EQ(TskMoveTimer::DialogAlphaStep(226), 0) << "a blend value above 225 does not fade";
}

// The number of steps is the time divided by the 15 ms interval, in whole numbers and at least
// one: 200 / 15 gives 13, 30 / 15 gives 2, and 14 / 15 would give 0 but counts as 1.
TEST_F(FormTimers, TheMinimiseAnimationTakesItsStepsFromTheEffectsTime) {
  struct Row {
    const char* name;
    Word time;
    int steps;
  };
  const Row rows[] = {
      {"the default 200 ms", 200, 13},
      {"below one frame interval", 14, 1},
      {"no time at all", 0, 1},
      {"two intervals", 30, 2},
  };
  TaskbarQuery().TaskbarRect = [](TRect&) { return false; };
  ForEachRow(rows, [&](const Row& row) {
    MakeForm({});
    // Set before the timer is created, which has worked out its steps by the time its constructor
    // returns.
    manager_->AnimEffects()->Minimizing()->Time = row.time;
    auto* timer = new TskMinTimer(provider_);
    EXPECT_EQ(timer->StepTotal, row.steps);
    EXPECT_EQ(timer->Interval(), 15u);
    EXPECT_EQ(timer->Provider, provider_);
  });
}

// With a taskbar but no button on it, the target is a rectangle without width or height: the
// form's centre along the taskbar, and the taskbar's inner edge across it. A bar along the top
// ending at 30, for example, gives (cx, 30).
TEST_F(FormTimers, WithoutAButtonTheFormGoesToThePointOnTheTaskbarsEdgeFacingIt) {
  struct Row {
    const char* name;
    TRect taskbar;
    int edge;
    bool horizontal;  // the point lies at the form's horizontal centre
    int across;       // and this far in on the other axis
  };
  const Row rows[] = {
      {"a taskbar at the top: below it", TRect{0, 0, 1280, 30}, 2, true, 30},
      {"at the bottom: its top", TRect{0, 994, 1280, 1024}, 8, true, 994},
      {"at the left: its right edge", TRect{0, 0, 40, 1024}, 1, false, 40},
      {"at the right: its left edge", TRect{1240, 0, 1280, 1024}, 4, false, 1240},
  };
  // Static because the lambda below captures nothing and can reach no ordinary local. Each row
  // sets it before its timer is created.
  static TRect injected;
  TaskbarQuery().TaskbarRect = [](TRect& r) { return r = injected, true; };
  TaskbarQuery().ButtonRect = [](TRect&) { return false; };
  ForEachRow(rows, [&](const Row& row) {
    injected = row.taskbar;
    MakeForm({});
    auto* timer = new TskMinTimer(provider_);
    RECT place{};
    GetWindowRect(form_->Handle(), &place);
    const int cx = (place.left + place.right) / 2, cy = (place.top + place.bottom) / 2;
    const TRect expected =
        row.horizontal ? TRect{cx, row.across, cx, row.across} : TRect{row.across, cy, row.across, cy};
    EXPECT_EQ(timer->TaskbarEdge, row.edge);
    EXPECT_EQ(timer->EndRect, expected);
    EXPECT_DOUBLE_EQ(timer->MoveX, double(expected.Left - cx) / timer->StepTotal);
    // Both sides move in by this much at every step, so together they close the whole width: a
    // form 390 wide with 13 steps loses 15 on each side a step.
    EXPECT_DOUBLE_EQ(timer->ShrinkX, double(place.right - place.left) / (2 * timer->StepTotal));
  });
}

// The button search succeeds throughout, so the second half shows that its answer is not used once
// there is no taskbar.
TEST_F(FormTimers, AFoundButtonIsTheTargetAndNoTaskbarMeansTheScreensOrigin) {
  static bool haveTaskbar;
  // The comma operator fills in the rectangle and then returns the flag. Even when it reports
  // failure the rectangle has been written, so the timer has to go by the result.
  TaskbarQuery().TaskbarRect = [](TRect& r) { return r = TRect{0, 994, 1280, 1024}, haveTaskbar; };
  TaskbarQuery().ButtonRect = [](TRect& r) { return r = TRect{300, 996, 340, 1022}, true; };
  MakeForm({});
  haveTaskbar = true;
  auto* timer = new TskMinTimer(provider_);
  EXPECT_EQ(timer->EndRect, (TRect{300, 996, 340, 1022}));
  EXPECT_EQ(timer->TaskbarEdge, 0);
  haveTaskbar = false;
  timer->ComputeTarget();
  EXPECT_EQ(timer->EndRect, TRect{});
}

DWORD pausedFor = 0;
// Adds up the pauses asked for instead of sleeping, which keeps the test quick and lets it check
// their sum.
void WINAPI RecordPause(DWORD ms) { pausedFor += ms; }

// Runs a minimise and then a restore on the same timer; RestoreNext, set at the end of the first,
// is what tells the two apart afterwards. The test sets the form state and AnimBusy by hand before
// enabling the timer, and each run has to clear both.
TEST_F(FormTimers, AMinimisedFormShrinksAwayIntoTheTaskbarAndGrowsBackOut) {
  TaskbarQuery().TaskbarRect = [](TRect& r) { return r = TRect{0, 994, 1280, 1024}, true; };
  TaskbarQuery().ButtonRect = [](TRect&) { return false; };
  auto* savedPause = MinTimerPause;
  ScopeGuard restore([&] { MinTimerPause = savedPause; });
  MinTimerPause = &RecordPause;
  pausedFor = 0;
  MakeForm({});
  auto* timer = new TskMinTimer(provider_);
  ASSERT_NE(timer->FrameWindow, nullptr);
  timer->FormImage->SetPixelFormat(pf32bit);
  timer->FormImage->SetSize(420, 320);
  provider_->FormStateFlags |= TsSkinProvider::Minimizing;
  provider_->AnimBusy = true;
  timer->SetEnabled(true);
  // Measured before the first tick, as the Pos fields change with every step.
  const double startWidth = timer->PosRight - timer->PosLeft;
  int ticks = 0;
  while (timer->Enabled() && ticks < 50) timer->Tick(), ++ticks;
  EXPECT_EQ(ticks, timer->StepTotal) << "one frame a step; the last one ends it";
  ASSERT_GE(shownAlphas.size(), 2u);
  // The last entry is left out of the strict comparison and checked by itself below. In between,
  // each frame has to be fainter than the one before.
  for (size_t i = 1; i + 1 < shownAlphas.size(); ++i) EXPECT_LT(shownAlphas[i], shownAlphas[i - 1]);
  EXPECT_EQ(shownAlphas.back(), 0) << "the emptied frame shown last";
  EXPECT_LT(timer->PosRight - timer->PosLeft, startWidth / 4);
  // The positions are fractions added up step by step, so the centre is allowed to be 2 pixels
  // off.
  EXPECT_NEAR((timer->PosTop + timer->PosBottom) / 2, 994, 2) << "its centre reached the taskbar";
  EXPECT_FALSE(provider_->HasFormState(TsSkinProvider::Minimizing));
  EXPECT_FALSE(provider_->AnimBusy);
  EXPECT_TRUE(timer->RestoreNext);

  // Without this the final 0 of the minimise run would stay at the front of the restore's record.
  shownAlphas.clear();
  provider_->FormStateFlags |= TsSkinProvider::Restoring;
  provider_->AnimBusy = true;
  timer->SetEnabled(true);
  ticks = 0;
  while (timer->Enabled() && ticks < 50) timer->Tick(), ++ticks;
  // Growing back may take one tick more than shrinking did.
  EXPECT_LE(ticks, timer->StepTotal + 1);
  ASSERT_FALSE(shownAlphas.empty());
  EXPECT_EQ(shownAlphas.back(), 255) << "the form's own image at its own alpha last";
  EXPECT_FALSE(provider_->HasFormState(TsSkinProvider::Restoring));
  EXPECT_FALSE(provider_->AnimBusy);
  EXPECT_FALSE(timer->RestoreNext);
  EXPECT_EQ(timer->FrameWindow, nullptr) << "the cover window is freed";
  EXPECT_TRUE(IsWindowVisible(form_->Handle()));
  EXPECT_EQ(pausedFor, 20u);
}

TEST_F(FormTimers, TheCoverWindowOfAnAnimationCutShortGoesWithTheTimer) {
  TaskbarQuery().TaskbarRect = [](TRect&) { return false; };
  MakeForm({});
  auto* timer = new TskMinTimer(provider_);
  ASSERT_NE(timer->FrameWindow, nullptr);
  // The handle is kept, not the window object, because the object is gone by the time of the
  // check.
  HWND cover = timer->FrameWindow->Handle();
  timer->Init();
  EXPECT_FALSE(IsWindow(cover)) << "a second Init takes a fresh snapshot";
  cover = timer->FrameWindow->Handle();
  Free(timer);
  EXPECT_FALSE(IsWindow(cover));
}

// The border window belongs to the provider's border form and the timer merely borrows it for its
// frames. During the animation the border is frozen; at the end its window is replaced by a new
// one, which has to survive the timer.
TEST_F(FormTimers, WithABorderWindowTheFramesAreShownInItAndItIsRebuiltAtTheEnd) {
  TaskbarQuery().TaskbarRect = [](TRect& r) { return r = TRect{0, 994, 1280, 1024}, true; };
  TaskbarQuery().ButtonRect = [](TRect&) { return false; };
  // Switched on before the form is made, so that the form comes with its border window.
  manager_->SetExtendedBorders(true);
  ScopeGuard noBorders([&] { manager_->SetExtendedBorders(false); });
  MakeForm({});
  TskBorderForm* border = provider_->ExtBorderForm.get();
  ASSERT_NE(BorderFormHandle(border), nullptr);
  TForm* window = border->BorderWnd.get();
  // Kept for after the animation, when the window object behind `window` has been freed and must
  // not be used.
  const HWND first = window->Handle();
  const TRect borderRect = window->BoundsRect();
  auto* timer = new TskMinTimer(provider_);
  EXPECT_EQ(timer->FrameWindow, window);
  EXPECT_EQ(timer->StartRect, borderRect) << "it starts where the border window stands";
  EXPECT_NE(borderRect, form_->BoundsRect());
  provider_->FormStateFlags |= TsSkinProvider::Minimizing;
  timer->SetEnabled(true);
  // Cleared after enabling the timer, so that the next check sees the picture of exactly one tick.
  shownAlphas.clear();
  shownWindows.clear();
  timer->Tick();
  EXPECT_TRUE(border->Frozen) << "its picture must not change under the frames";
  EXPECT_EQ(shownWindows, std::vector<HWND>{first});
  while (timer->Enabled()) timer->Tick();
  EXPECT_FALSE(border->Frozen);
  EXPECT_FALSE(IsWindow(first)) << "the window that showed the frames is freed";
  ASSERT_NE(BorderFormHandle(border), nullptr) << "and made anew by the position update";
  const HWND rebuilt = border->BorderWnd->Handle();
  int fullPictures = 0;
  // Reads both records by the same index, counting the pictures shown whole in the new window.
  // More than one would mean that it was drawn again needlessly, none that it stayed empty.
  for (size_t i = 0; i < shownWindows.size(); ++i)
    fullPictures += shownWindows[i] == rebuilt && shownAlphas[i] == 255;
  EXPECT_EQ(fullPictures, 1) << "the new window shows the form's picture once, whole";
  EXPECT_EQ(timer->FrameWindow, nullptr) << "the border window's is not ours to keep";
  Free(timer);
  EXPECT_TRUE(IsWindow(rebuilt)) << "nor ours to free";
}

// A tool bar of this process whose buttons carry pointers to window handles, as the shell's task tool
// bar does.
class FakeTaskToolbar {
 public:
  // The common controls have to be initialised before the class can be used, and a tool bar has to
  // be told the size of TBBUTTON before it is given any buttons.
  explicit FakeTaskToolbar(HWND parent) {
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    FWnd = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | TBSTYLE_LIST, 0, 0, 400, 30,
                           parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(FWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  }
  ~FakeTaskToolbar() { DestroyWindow(FWnd); }
  // The button stores the address, not the handle behind it, so the variable has to live as long
  // as the bar is searched. Null is allowed. Buttons are numbered from 0 in the order they are
  // added.
  void Add(HWND* data, BYTE state, BYTE style) {
    TBBUTTON button{};
    button.iBitmap = I_IMAGENONE;
    button.idCommand = 100 + count_++;
    button.fsState = state;
    button.fsStyle = style;
    button.dwData = reinterpret_cast<DWORD_PTR>(data);
    button.iString = reinterpret_cast<INT_PTR>(L"window");
    SendMessageW(FWnd, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
  }
  // The tool bar answers in its own coordinates, and the window's top left corner is added to get
  // to the screen. The search has to count from the same corner for the rectangles to be equal.
  TRect ScreenRectOf(int index) const {
    RECT item{}, bar{};
    SendMessageW(FWnd, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
    GetWindowRect(FWnd, &bar);
    return TRect{item.left + bar.left, item.top + bar.top, item.right + bar.left, item.bottom + bar.top};
  }
  HWND Handle() const { return FWnd; }

 private:
  HWND FWnd = nullptr;
  int count_ = 0;
};

TEST_F(FormTimers, TheButtonSearchFindsTheVisibleButtonOfOurWindowOnAToolBar) {
  MakeForm({});
  // Declared before the bar, whose buttons point at these two variables.
  HWND ours = form_->Handle(), other = GetDesktopWindow();
  FakeTaskToolbar bar(form_->Handle());
  bar.Add(&ours, TBSTATE_ENABLED | TBSTATE_HIDDEN, BTNS_BUTTON);  // hidden: skipped
  bar.Add(&ours, TBSTATE_ENABLED, BTNS_SEP);                      // a separator: skipped
  bar.Add(&other, TBSTATE_ENABLED, BTNS_BUTTON);
  bar.Add(nullptr, TBSTATE_ENABLED, BTNS_BUTTON);  // nothing to read behind it
  bar.Add(&ours, TBSTATE_ENABLED, BTNS_BUTTON);
  TRect r{};
  ASSERT_TRUE(FindToolbarButtonRect(bar.Handle(), ours, kTaskbarSearchBound, r));
  // Index 4 is the last button added; the four before it each have a different reason to be passed
  // over.
  EXPECT_EQ(r, bar.ScreenRectOf(4));
  EXPECT_FALSE(IsRectEmpty(r));

  // A made-up value that no button carries. `r` still holds the place found above, so the last
  // check shows that a failed search empties it.
  HWND absent = reinterpret_cast<HWND>(0x1234);
  EXPECT_FALSE(FindToolbarButtonRect(bar.Handle(), absent, kTaskbarSearchBound, r));
  EXPECT_EQ(r, TRect{});
}

// A message sent to another thread's window waits until that thread handles it. The window here
// belongs to a thread that sleeps on an event, so the search can come back in time only through a
// limit of its own.
TEST_F(FormTimers, AToolBarThatNeverAnswersEndsTheSearchWithinItsBound) {
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Written by the owner thread and polled by this one, hence atomic.
  std::atomic<HWND> hung{nullptr};
  std::thread owner([&] {
    hung = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    WaitForSingleObject(release, INFINITE);  // never pumps its messages
    DestroyWindow(hung);
  });
  // The order matters: the event wakes the thread, which destroys its window, as only the creating
  // thread can; then it is joined, and the handle is closed once nobody waits on it.
  ScopeGuard ownerEnds([&] {
    SetEvent(release);
    owner.join();
    CloseHandle(release);
  });
  while (!hung) Sleep(1);
  constexpr DWORD kBound = 200;
  // Starts with a rectangle that is not empty, so the last check can tell a cleared result from an
  // untouched one.
  TRect r{1, 2, 3, 4};
  const DWORD start = GetTickCount();
  EXPECT_FALSE(FindToolbarButtonRect(hung, form_ ? form_->Handle() : nullptr, kBound, r));
  // Ten times the bound, 2000 ms, leaves room for a slow machine. The subtraction is unsigned and
  // stays right when the tick count wraps.
  EXPECT_LT(GetTickCount() - start, 10 * kBound) << "a hung tool bar must not hold the search";
  EXPECT_EQ(r, TRect{});
}

}  // namespace
}  // namespace tk
