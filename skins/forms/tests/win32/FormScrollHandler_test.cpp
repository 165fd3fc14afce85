// The scroll bars of a skinned provider's own form: a scroll handler serves them while the provider draws
// the form's frame, and goes when it stops.
#include <gtest/gtest.h>

#include "skins/controls/tests/win32/BarSteps.h"
#include "skins/controls/win32/ScrollBarRects.h"
#include "skins/controls/win32/ScrollHandlers.h"
#include "skins/controls/win32/ScrollWnd.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk::formtests {
namespace {

using FormScrollHandler = ComposedForms;

TEST_P(FormScrollHandler, AnAutoScrollFormsBarsAreTheSkinsWhileTheProviderDrawsItsFrame) {
  TsSkinProvider* provider = MakeForm({});
  ASSERT_TRUE(form_->AutoScroll());
  ASSERT_NE(provider->ScrollHandler.get(), nullptr);
  EXPECT_EQ(GetScrollHandler(form_->Handle()), provider->ScrollHandler.get());
  EXPECT_FALSE(provider->ScrollHandler->Detached);
  provider->SetDrawNonClientArea(false);
  EXPECT_EQ(provider->ScrollHandler.get(), nullptr);
  EXPECT_EQ(GetScrollHandler(form_->Handle()), nullptr);
}

// What a user sees of an AutoScroll form's own bars: the skin's from the first paint through every step
// (BarSteps.h), and nothing else inside the frame: no room kept for the system's bars beside them, which
// showed as a strip of black and white.
TEST_P(FormScrollHandler, AnAutoScrollFormsBarsAreTheSkinsThroughEveryStepAndNothingElse) {
  MakeForm({});
  auto* distant = Create<TPanel>(form_.get());
  distant->SetParent(form_.get());
  distant->SetBounds(1600, 1500, 60, 40);
  const HWND wnd = form_->Handle();
  SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  for (const skintests::TBarStep& step : skintests::kBarSteps) {
    SCOPED_TRACE(step.name);
    step.take(wnd);
    skintests::ExpectTheSkinsBar(wnd);
    const TRect bars = GetSizeBoxRect(wnd);
    EXPECT_GT(RectWidth(bars), 0) << "both bars";
    RECT r{};
    GetWindowRect(wnd, &r);
    const skintests::TPixels shown = skintests::ScreenArea(TRect{r.left, r.top, r.right, r.bottom});
    // The corners the window's region cuts away show what lies behind the window.
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    ScopeGuard freeRegion([&] { DeleteObject(region); });
    const bool cut = GetWindowRgn(wnd, region) != ERROR;
    const int w = r.right - r.left;
    int black = 0;
    for (size_t i = 0; i < shown.size(); ++i)
      black += shown[i] == 0 && (!cut || PtInRegion(region, int(i) % w, int(i) / w));
    EXPECT_EQ(black, 0) << "black pixels in the form";
  }
}

INSTANTIATE_TEST_SUITE_P(Composition, FormScrollHandler, testing::Bool(), CompositionName);

}  // namespace
}  // namespace tk::formtests
