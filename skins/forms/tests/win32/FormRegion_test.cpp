// The window region of skinned forms under Wine, read back with GetWindowRgn: the generated skin's frame
// mask cuts fuchsia triangles of 4 pixels into the four corners and its title mask triangles of 6 into
// the top ones; a maximized form is cut to its work area instead, a docked one not at all (given a parent
// by hand or docked by the toolkit, and cut again once it floats).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/RegionWithHoles.h"
#include "skins/forms/win32/SkinProvider.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using formtests::SkinnedForms;
using testsupport::ForEachRow;

// What the generator drew: every margin 6 pixels; the corner pixels whose distances from the two edges add
// up to less than the cut are fuchsia.
constexpr int kMargin = 6, kFrameCut = 4, kTitleCut = 6;

bool CornerHole(int x, int y, int w, int h) {
  const int dx = std::min(x, w - 1 - x);
  if (dx >= kMargin) return false;
  if (y < kMargin && dx + y < std::max(kFrameCut, kTitleCut)) return true;
  const int fromBottom = h - 1 - y;
  return fromBottom < kMargin && dx + fromBottom < kFrameCut;
}

// The pixels of the window `w` x `h` its region lets through differ from `inside` at the first point
// named; empty when they agree everywhere.
std::string FirstDifference(HRGN region, int w, int h, const std::function<bool(int, int)>& inside) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((PtInRegion(region, x, y) != 0) != inside(x, y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return {};
}

class FormRegion : public SkinnedForms, public formtests::CompositionOnAndOff {
 protected:
  // The window's region; nil when it has none.
  HRGN WindowRegion() {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(form_->Handle(), region) != ERROR) return region;
    DeleteObject(region);
    return nullptr;
  }
  // Where `region` (then freed) differs from the whole form less the skin's cut corners; empty when it
  // agrees everywhere.
  std::string CornerCutDifference(HRGN region) {
    const int w = form_->Width(), h = form_->Height();
    std::string at = FirstDifference(region, w, h, [&](int x, int y) { return !CornerHole(x, y, w, h); });
    DeleteObject(region);
    return at;
  }
};

TEST_P(FormRegion, TheFrameAndTitleMasksCutTheCorners) {
  struct Row {
    const char* name;
    TWindowState state;
    int maxWidth;  // a size constraint, 0 for none
  };
  const Row rows[] = {
      {"normal", wsNormal, 0},
      {"maximized with a size constraint", wsMaximized, 5000},
  };
  ForEachRow(rows, [&](const Row& r) {
    MakeForm({});
    form_->Constraints()->SetMaxWidth(r.maxWidth);
    form_->SetWindowState(r.state);
    ASSERT_EQ(IsZoomed(form_->Handle()) != 0, r.state == wsMaximized);
    provider_->BuildRegionRects();
    provider_->UpdateFormRegion(false);
    HRGN region = WindowRegion();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(CornerCutDifference(region), "");
    EXPECT_FALSE(provider_->RegionDirty);
  });
}

// As a form's show sets its region, before anything painted its frame: the holes are those of its width
// now, whatever was worked out before.
TEST_P(FormRegion, TheRegionSetAloneCutsTheCornersOfThePresentWidth) {
  MakeForm({});
  form_->SetBounds(form_->Left(), form_->Top(), form_->Width() + 40, form_->Height());
  SetWindowRgn(form_->Handle(), CreateRectRgn(0, 0, 5, 5), FALSE);
  provider_->RegionRects.assign(1, TRect{});
  provider_->UpdateFormRegion(false);
  HRGN region = WindowRegion();
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(CornerCutDifference(region), "");
}

// Another library that owns the form's region answers the owner query from the form's window procedure;
// until the form's first paint the skin leaves the region to it.
TEST_P(FormRegion, AFormWhoseRegionAnotherLibraryOwnsGetsNoneFromTheSkin) {
  MakeForm({});
  struct TRegionOwner {
    TWndMethod previous;
    void Proc(TMessage& m) {
      if (m.Msg == kRegionOwnerQuery && m.WParam == kRegionOwnerAnswer)
        m.Result = LRESULT(kRegionOwnerAnswer);
      else
        previous(m);
    }
  } owner{form_->WindowProc};
  form_->WindowProc = TWndMethod(&owner, &TRegionOwner::Proc);
  ScopeGuard restore([&] { form_->WindowProc = owner.previous; });
  SetWindowRgn(form_->Handle(), nullptr, FALSE);
  provider_->FirstPaintDone = false;
  provider_->UpdateFormRegion(false);
  EXPECT_EQ(WindowRegion(), nullptr) << "the skin set a region another library owns";
}

TEST_P(FormRegion, AMaximizedFormWithoutConstraintsShowsItsWorkAreaOnly) {
  MakeForm({.state = wsMaximized});
  provider_->BuildRegionRects();
  provider_->UpdateFormRegion(false);
  HRGN region = WindowRegion();
  ASSERT_NE(region, nullptr);
  const int w = form_->Width(), h = form_->Height(), f = GetSystemMetrics(SM_CXFRAME);
  EXPECT_EQ(
      FirstDifference(region, w, h, [&](int x, int y) { return x >= f && y >= f && x < w - f && y < h - f; }),
      "");
  DeleteObject(region);
}

TEST_P(FormRegion, ADockedFormHasNoRegion) {
  TOwned<TForm> host = Own(Create<TForm>(nullptr, CreateNew));
  host->SetBounds(0, 0, 600, 500);
  host->Show();
  MakeForm({});
  SetWindowRgn(form_->Handle(), CreateRectRgn(0, 0, 10, 10), FALSE);
  form_->SetDragKind(dkDock);
  form_->SetParent(host.get());
  provider_->BuildRegionRects();
  provider_->UpdateFormRegion(false);
  EXPECT_EQ(WindowRegion(), nullptr);
  form_.reset();
}

// Docked through the toolkit's docking, the form's new child window has no region; floated back, its
// top-level window is cut at the corners again.
TEST_P(FormRegion, AFormDockedAndFloatedAgainLosesAndRegainsItsRegion) {
  TOwned<TForm> host = Own(Create<TForm>(nullptr, CreateNew));
  host->SetBounds(0, 0, 600, 500);
  host->SetDockSite(true);
  host->Show();
  MakeForm({});
  ScopeGuard formFirst([&] { form_.reset(); });  // a docked form is the host's child
  form_->SetDragKind(dkDock);
  const TRect floating = form_->BoundsRect();
  ASSERT_TRUE(form_->ManualDock(host.get()));
  ASSERT_EQ(form_->Parent(), host.get());
  provider_->BuildRegionRects();
  provider_->UpdateFormRegion(false);
  EXPECT_EQ(WindowRegion(), nullptr);
  ASSERT_TRUE(form_->ManualFloat(floating));
  ASSERT_EQ(form_->Parent(), nullptr);
  provider_->BuildRegionRects();
  provider_->UpdateFormRegion(false);
  HRGN region = WindowRegion();
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(CornerCutDifference(region), "");
}

// WM_NCPAINT's work brings a dirty region up to date first: the corner region for a framed form, none for
// a form without a frame.
TEST_P(FormRegion, PaintingTheFrameMendsADirtyRegion) {
  struct Row {
    const char* name;
    TFormBorderStyle style;
    bool cut;
  };
  const Row rows[] = {{"a sizeable form", bsSizeable, true}, {"a form without border", bsNone, false}};
  ForEachRow(rows, [&](const Row& r) {
    MakeForm({.style = r.style});
    SetWindowRgn(form_->Handle(), CreateRectRgn(0, 0, 5, 5), FALSE);
    provider_->RegionDirty = true;
    provider_->PaintNonClient();
    HRGN region = WindowRegion();
    EXPECT_EQ(region != nullptr, r.cut);
    if (!region) return;
    EXPECT_EQ(CornerCutDifference(region), "");
  });
}

// How many WM_MEASUREITEM `wnd` is sent while `work` runs.
int MeasuresDuring(HWND wnd, const std::function<void()>& work) {
  static HWND watched = nullptr;
  static int measures = 0;
  watched = wnd;
  measures = 0;
  HHOOK hook = SetWindowsHookExW(
      WH_CALLWNDPROC,
      [](int code, WPARAM w, LPARAM l) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(l);
        if (code == HC_ACTION && sent->hwnd == watched && sent->message == WM_MEASUREITEM) ++measures;
        return CallNextHookEx(nullptr, code, w, l);
      },
      nullptr, GetCurrentThreadId());
  work();
  UnhookWindowsHookEx(hook);
  return measures;
}

// The client area in screen coordinates.
RECT ClientOnScreen(HWND wnd) {
  RECT r{};
  GetClientRect(wnd, &r);
  MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Setting the region changes the frame in name only: the client area stays, and the owner-drawn menu bar
// is not measured again as it is for a real frame change (at every step of a drag, that cost as much as
// the region).
TEST_P(FormRegion, SettingTheRegionKeepsTheClientAreaWithoutMeasuringTheMenuBar) {
  MakeForm({.menu = true});
  const HWND wnd = form_->Handle();
  const RECT client = ClientOnScreen(wnd);
  EXPECT_GT(MeasuresDuring(wnd,
                           [&] {
                             SetWindowPos(
                                 wnd, nullptr, 0, 0, 0, 0,
                                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
                           }),
            0);
  SetWindowRgn(wnd, CreateRectRgn(0, 0, 5, 5), FALSE);
  EXPECT_EQ(MeasuresDuring(wnd, [&] { provider_->UpdateFormRegion(false); }), 0);
  const RECT after = ClientOnScreen(wnd);
  EXPECT_TRUE(EqualRect(&client, &after));
  HRGN region = WindowRegion();
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(CornerCutDifference(region), "");
}

INSTANTIATE_TEST_SUITE_P(Composition, FormRegion, testing::Bool(), formtests::CompositionName);

}  // namespace
}  // namespace tk
