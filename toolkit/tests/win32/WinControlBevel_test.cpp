// Bevels of windowed controls: with a BevelKind the bevels take their room from the client area at the
// chosen edges (also when they change on a live window) and are drawn in the window's frame.
#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// Paints its client area white, so the frame's pixels stand apart.
class TBevelled : public TCustomControl {
  TK_CLASS(TBevelled)

  explicit TBevelled(TComponent* owner) : TCustomControl(owner) {}

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(clWhite);
    Canvas()->FillRect(ClientRect());
  }
};
TK_IMPLEMENT_CLASS(TBevelled, TCustomControl)

class WinControlBevel : public testing::Test {
 protected:
  void SetUp() override {
    form_.reset(Create<TForm>(nullptr, CreateNew));
    form_->SetBorderStyle(bsNone);
    form_->SetBounds(100, 100, 300, 200);
    control_ = new TBevelled(form_.get());
    control_->SetParent(form_.get());
    control_->SetBounds(10, 10, 100, 60);
  }

  // How far the client area lies inside the window at the left, top, right and bottom.
  TRect ClientInsets() {
    RECT window, client;
    GetWindowRect(control_->Handle(), &window);
    GetClientRect(control_->Handle(), &client);
    MapWindowPoints(control_->Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    return {client.left - window.left, client.top - window.top, window.right - client.right,
            window.bottom - client.bottom};
  }

  TColor WindowPixel(int x, int y) {
    HDC dc = GetWindowDC(control_->Handle());
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(control_->Handle(), dc);
    return static_cast<TColor>(c);
  }

  void ShowAndPaint() {
    form_->Show();
    RedrawWindow(control_->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    controlstest::Pump(30);
  }

  TOwned<TForm> form_;
  TBevelled* control_ = nullptr;
};

TEST_F(WinControlBevel, TheBevelTakesItsRoomFromTheClientArea) {
  const TBevelEdges all{beLeft, beTop, beRight, beBottom};
  struct Row {
    const char* name;
    TBevelKind kind;
    TBevelCut inner, outer;
    int width;
    TBevelEdges edges;
    TRect insets;
  };
  const Row rows[] = {
      {"no kind, no bevel", bkNone, bvRaised, bvLowered, 2, all, {0, 0, 0, 0}},
      {"tile, both bevels", bkTile, bvRaised, bvLowered, 1, all, {2, 2, 2, 2}},
      {"soft, the outer one three wide", bkSoft, bvNone, bvRaised, 3, all, {3, 3, 3, 3}},
      {"flat, left and top only", bkFlat, bvLowered, bvLowered, 2, {beLeft, beTop}, {4, 4, 0, 0}},
      {"a space takes room too", bkTile, bvSpace, bvNone, 2, all, {2, 2, 2, 2}},
      {"no bevels of any cut", bkTile, bvNone, bvNone, 1, all, {0, 0, 0, 0}},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    control_->HandleNeeded();
    HWND wnd = control_->Handle();
    control_->SetBevelKind(bkNone);
    control_->SetBevelInner(r.inner);
    control_->SetBevelOuter(r.outer);
    control_->SetBevelWidth(r.width);
    control_->SetBevelEdges(r.edges);
    control_->SetBevelKind(r.kind);
    EXPECT_EQ(control_->Handle(), wnd);  // the window stays, its frame is measured again
    EXPECT_EQ(ClientInsets(), r.insets);
    EXPECT_EQ(control_->ClientWidth(), 100 - r.insets.Left - r.insets.Right);
    EXPECT_EQ(control_->ClientHeight(), 60 - r.insets.Top - r.insets.Bottom);
  });
  // A new window keeps the bevel.
  control_->SetBevelKind(bkTile);
  control_->SetBevelInner(bvRaised);
  control_->SetBevelOuter(bvRaised);
  control_->SetBevelWidth(1);
  control_->SetBevelEdges(all);
  control_->RecreateWnd();
  EXPECT_EQ(ClientInsets(), (TRect{2, 2, 2, 2}));
}

TEST_F(WinControlBevel, TheBevelIsDrawnInTheFrame) {
  // The system's edges: an outer ring in the light and dark shadow colours, an inner one in the highlight
  // and shadow colours; lowered ones the other way round.
  struct Row {
    const char* name;
    TBevelCut inner, outer;
    int width;
    TColor topLeft, bottomRight;
  };
  const Row rows[] = {
      {"lowered outer", bvNone, bvLowered, 1, clBtnShadow, clBtnHighlight},
      {"raised outer, two wide", bvNone, bvRaised, 2, cl3DLight, cl3DDkShadow},
      {"raised inner", bvRaised, bvNone, 1, clBtnHighlight, clBtnShadow},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    control_->SetBevelKind(bkTile);
    control_->SetBevelInner(r.inner);
    control_->SetBevelOuter(r.outer);
    control_->SetBevelWidth(r.width);
    ShowAndPaint();
    for (int i = 0; i < r.width; ++i) {
      EXPECT_EQ(WindowPixel(i, i), ColorToRGB(r.topLeft)) << i;
      EXPECT_EQ(WindowPixel(99 - i, 59 - i), ColorToRGB(r.bottomRight)) << i;
      EXPECT_EQ(WindowPixel(50, i), ColorToRGB(r.topLeft)) << i;
    }
    // Inside the bevel the client area paints itself.
    EXPECT_EQ(WindowPixel(r.width, r.width), ColorToRGB(clWhite));
    EXPECT_EQ(controlstest::ClientPixel(control_->Handle(), 0, 0), ColorToRGB(clWhite));
  });
}

// A control with the system's sunken client edge around its client area.
class TBordered : public TBevelled {
  TK_CLASS(TBordered)

  explicit TBordered(TComponent* owner) : TBevelled(owner) {}

 protected:
  void CreateParams(TCreateParams& params) override {
    TBevelled::CreateParams(params);
    params.ExStyle |= WS_EX_CLIENTEDGE;
  }
};
TK_IMPLEMENT_CLASS(TBordered, TBevelled)

TEST_F(WinControlBevel, AFrameOfTheSystemIsPaintedWithOrWithoutABevel) {
  // Frameless windows leave WM_NCPAINT out; a window with a frame of the system's still gets it painted.
  delete control_;
  control_ = new TBordered(form_.get());
  control_->SetParent(form_.get());
  control_->SetBounds(10, 10, 100, 60);
  for (const TBevelKind kind : {bkNone, bkTile}) {
    control_->SetBevelKind(kind);
    control_->SetBevelOuter(bvRaised);
    control_->SetBevelInner(bvNone);
    ShowAndPaint();
    EXPECT_EQ(WindowPixel(0, 0), ColorToRGB(clBtnShadow)) << kind;
    EXPECT_EQ(WindowPixel(99, 59), ColorToRGB(clBtnHighlight)) << kind;
    if (kind == bkTile) {
      EXPECT_EQ(WindowPixel(2, 2), ColorToRGB(cl3DLight));
    }
    EXPECT_EQ(controlstest::ClientPixel(control_->Handle(), 0, 0), ColorToRGB(clWhite)) << kind;
  }
}

}  // namespace
}  // namespace tk
