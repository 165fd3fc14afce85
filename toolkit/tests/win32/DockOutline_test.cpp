// The outline a dock drag shows, read from the screen under Wine while a real mouse drags a form by its
// caption: where the form would float over no site, the site's area over a site (the floating one gone),
// and nothing left once the drag ends by a drop, by Escape, or after a handler raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/controls/Panel.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "toolkit/tests/win32/XdoTool.h"

namespace tk {
namespace {

using namespace controlstest;

COLORREF ScreenPixel(TPoint p) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, p.X, p.Y);
  ReleaseDC(nullptr, screen);
  return c;
}

// Points inside the frame an outline of `r` draws (4 pixels wide): along each of its four sides.
TRect WindowRectOf(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return {r.left, r.top, r.right, r.bottom};
}

TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

std::vector<TPoint> FramePoints(const TRect& r) {
  const int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2;
  return {{midX, r.Top + 1}, {midX, r.Bottom - 2}, {r.Left + 1, midY}, {r.Right - 2, midY}};
}

class DockOutline : public TFormTest {
 protected:
  DockOutline() : TFormTest(Bounds(40, 40, 420, 320)) {}

  void SetUp() override {
    TFormTest::SetUp();
    site_ = Add<TPanel>(Bounds(10, 10, 400, 300));
    site_->SetColor(clWhite);
    site_->SetDockSite(true);
    ShowAndPaint();
    client_.reset(Create<TForm>(nullptr, CreateNew));
    client_->SetDragKind(dkDock);
    client_->SetBounds(600, 100, 260, 180);
    client_->Show();
    Pump(50);
    ASSERT_TRUE(BringToForeground(client_->Handle()));
    RECT frame{};
    GetWindowRect(client_->Handle(), &frame);
    caption_ = {frame.left + 60,
                frame.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    siteArea_ = Bounds(site_->ClientOrigin().X, site_->ClientOrigin().Y, 400, 300);
  }
  void TearDown() override {
    client_.reset();
    TFormTest::TearDown();
  }

  // The floating outline with the mouse at `p`: the form's size, held where the caption was pressed.
  TRect FloatingAt(TPoint p) const {
    return Bounds(p.X - (caption_.X - 600), p.Y - (caption_.Y - 100), 260, 180);
  }

  // What the screen shows at `points` now.
  static std::vector<COLORREF> Read(const std::vector<TPoint>& points) {
    std::vector<COLORREF> colours;
    for (const TPoint& p : points) colours.push_back(ScreenPixel(p));
    return colours;
  }
  // Every point of `points` differs from `before`: an inverted frame stands there.
  static bool Shown(const std::vector<TPoint>& points, const std::vector<COLORREF>& before) {
    const std::vector<COLORREF> now = Read(points);
    for (size_t i = 0; i < now.size(); ++i)
      if (now[i] == before[i]) return false;
    return true;
  }

  // Presses the caption and drags to `to`, the button held.
  void PressAndDragTo(TPoint to) {
    ASSERT_TRUE(XdoTool(PressAndDrag(caption_, {-20, 10}, to)));
    Pump(50);
  }
  void MoveTo(TPoint to) {
    ASSERT_TRUE(XdoTool("mousemove " + At(to) + " sleep 0.3"));
    Pump(50);
  }

  TPanel* site_ = nullptr;
  TOwned<TForm> client_;
  TPoint caption_;
  TRect siteArea_;
  // Over nothing but the screen's background, away from both forms.
  const TPoint free_{760, 700};
  const TPoint freeToo_{1000, 460};
};

TEST_F(DockOutline, FollowsTheMouseOverNoSiteAndOverASiteAndGoesWithTheDrop) {
  const std::vector<TPoint> floating = FramePoints(FloatingAt(free_)), site = FramePoints(siteArea_);
  const std::vector<COLORREF> floatingBefore = Read(floating), siteBefore = Read(site);
  PressAndDragTo(free_);
  EXPECT_TRUE(Shown(floating, floatingBefore)) << "over no site: where the form would float";
  MoveTo(Centre(siteArea_));
  EXPECT_TRUE(Shown(site, siteBefore)) << "over a site: the site's area";
  EXPECT_EQ(Read(floating), floatingBefore) << "the floating outline is gone";
  ASSERT_TRUE(XdoTool("mouseup 1"));
  ASSERT_TRUE(PumpUntil([&] { return client_->HostDockSite() == site_; }));
  Pump(50);
  EXPECT_EQ(Read(floating), floatingBefore) << "nothing left after the drop";
}

TEST_F(DockOutline, NoneIsLeftAfterEscape) {
  const std::vector<TPoint> floating = FramePoints(FloatingAt(free_)), site = FramePoints(siteArea_);
  const std::vector<COLORREF> floatingBefore = Read(floating), siteBefore = Read(site);
  PressAndDragTo(free_);
  MoveTo(Centre(siteArea_));
  ASSERT_TRUE(XdoTool("key Escape sleep 0.3 mouseup 1"));
  Pump(100);
  EXPECT_EQ(client_->HostDockSite(), nullptr) << "cancelled";
  EXPECT_EQ(Read(floating), floatingBefore);
  EXPECT_EQ(Read(site), siteBefore);
}

// The application reports what the handler raised, which cancels the drag, as Escape does.
TEST_F(DockOutline, NoneIsLeftAfterAHandlerRaises) {
  struct TRaiser {
    int raised = 0;
    void DockOver(TObject*, TDragDockObject*, int, int, TDragState state, bool&) {
      if (state == dsDragLeave) return;
      ++raised;
      throw EInvalidOperation("refused by raising");
    }
  } raiser;
  site_->OnDockOver = TDockOverEvent(&raiser, &TRaiser::DockOver);
  TExceptionRecorder recorder;
  const TRect before = WindowRectOf(client_->Handle());
  const std::vector<TPoint> floating = FramePoints(FloatingAt(free_)), site = FramePoints(siteArea_);
  const std::vector<COLORREF> floatingBefore = Read(floating), siteBefore = Read(site);
  PressAndDragTo(free_);
  MoveTo(Centre(siteArea_));
  EXPECT_EQ(raiser.raised, 1);
  EXPECT_EQ(recorder.Count, 1) << "the application reported it";
  EXPECT_EQ(Read(floating), floatingBefore) << "the floating outline is gone";
  EXPECT_EQ(Read(site), siteBefore) << "no outline stands over the site that raised";
  ASSERT_TRUE(XdoTool("mousemove " + At(freeToo_) + " sleep 0.3 mouseup 1"));
  Pump(100);
  EXPECT_EQ(client_->HostDockSite(), nullptr);
  EXPECT_EQ(WindowRectOf(client_->Handle()), before) << "the drag was cancelled";
  EXPECT_EQ(Read(floating), floatingBefore);
  EXPECT_EQ(Read(site), siteBefore);
}

}  // namespace
}  // namespace tk
