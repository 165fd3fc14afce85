// The rmBorder outline on a real skinned form, drawn on a recording DC in place of the desktop's: each
// edge moves as its code says, no further than the form's Constraints allow, the form moves once at the
// button-up, and a drag whose capture is lost ends without moving anything.
#include <gtest/gtest.h>

#include <vector>

#include "skins/core/win32/SkinBindings.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/InteractionBindings.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

using testsupport::ForEachRow;

struct TOutlineCalls {
  HDC Dc = nullptr;
  std::vector<TRect> Outlines{};  // each closed five-point polyline, as a rectangle
  int Released = 0;
  bool OpenOutline = false;  // a polyline that was not a closed rectangle
};
TOutlineCalls outline;

HDC WINAPI GiveRecordingDc(HWND, HRGN, DWORD) { return outline.Dc; }
int WINAPI RecordRelease(HWND, HDC dc) {
  if (dc == outline.Dc) ++outline.Released;
  return 1;
}
BOOL WINAPI RecordPolyline(HDC, const POINT* p, int count) {
  const bool closed = count == 5 && p[0].x == p[4].x && p[0].y == p[4].y && p[0].y == p[1].y &&
                      p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
  if (!closed) outline.OpenOutline = true;
  outline.Outlines.push_back(TRect{p[0].x, p[0].y, p[2].x, p[2].y});
  return TRUE;
}
BOOL WINAPI FullWindowDragging(UINT, UINT, PVOID value, UINT) {
  *static_cast<BOOL*>(value) = TRUE;
  return TRUE;
}

class OutlineDragging : public formtests::SkinnedForms {
 protected:
  void SetUp() override {
    SkinnedForms::SetUp();
    saved_ = InteractionBindings();
    outline = TOutlineCalls{};
    outline.Dc = CreateCompatibleDC(nullptr);
    InteractionBindings().GetDCEx = &GiveRecordingDc;
    InteractionBindings().ReleaseDC = &RecordRelease;
    InteractionBindings().Polyline = &RecordPolyline;
    InteractionBindings().SystemParametersInfoW = &FullWindowDragging;
    if (!SkinApplied()) return;
    MakeForm({});
    provider_->SetResizeMode(rmBorder);
    form_->Constraints()->SetMinWidth(150);
    form_->Constraints()->SetMinHeight(120);
  }
  void TearDown() override {
    if (GetCapture()) ReleaseCapture();
    InteractionBindings() = saved_;
    DeleteDC(outline.Dc);
    SkinnedForms::TearDown();
  }
  HWND Wnd() const { return form_->Handle(); }
  TRect WindowRect() const {
    RECT r{};
    GetWindowRect(Wnd(), &r);
    return TRect{r.left, r.top, r.right, r.bottom};
  }
  // The mouse at `screen`, in the form's client coordinates as a captured mouse message carries it.
  void Mouse(UINT msg, TPoint screen) {
    POINT p{screen.X, screen.Y};
    ScreenToClient(Wnd(), &p);
    SendMessageW(Wnd(), msg, 0, MAKELPARAM(p.x, p.y));
  }
  // Presses `code` at `from`, moves once there and once by (dx, dy).
  void DragBy(Longint code, TPoint from, int dx, int dy) {
    SendMessageW(Wnd(), WM_NCLBUTTONDOWN, WPARAM(code), MAKELPARAM(from.X, from.Y));
    Mouse(WM_MOUSEMOVE, from);
    Mouse(WM_MOUSEMOVE, Point(from.X + dx, from.Y + dy));
  }

  TInteractionBindings saved_;
  // The outline is the way of a desktop without composition; with it the provider keeps the system's move.
  formtests::TCompositionAnswer compositionOff_{false};
};

TEST_F(OutlineDragging, EachEdgeMovesByItsCodeWithinTheConstraintsAndTheFormMovesAtTheRelease) {
  struct Row {
    const char* name;
    Longint code;
    int dx, dy;
    TRect grow;  // added to the window rectangle's left, top, right, bottom
  };
  const Row rows[] = {
      {"caption: a move", HTCAPTION, 30, 20, {30, 20, 30, 20}},
      {"left", HTLEFT, -30, 20, {-30, 0, 0, 0}},
      {"right", HTRIGHT, 30, 20, {0, 0, 30, 0}},
      {"top", HTTOP, 30, -20, {0, -20, 0, 0}},
      {"bottom", HTBOTTOM, 30, 20, {0, 0, 0, 20}},
      {"top left", HTTOPLEFT, -30, -20, {-30, -20, 0, 0}},
      {"top right", HTTOPRIGHT, 30, -20, {0, -20, 30, 0}},
      {"bottom left", HTBOTTOMLEFT, -30, 20, {-30, 0, 0, 20}},
      {"bottom right", HTBOTTOMRIGHT, 30, 20, {0, 0, 30, 20}},
      // 420 x 320 shrinks no further than 150 x 120, measured from the edge that stays.
      {"left past the minimum width", HTLEFT, 400, 0, {270, 0, 0, 0}},
      {"top past the minimum height", HTTOP, 0, 400, {0, 200, 0, 0}},
      {"bottom right past both", HTBOTTOMRIGHT, -400, -400, {0, 0, -270, -200}},
  };
  ForEachRow(rows, [&](const Row& row) {
    const TRect before = WindowRect();
    outline = TOutlineCalls{.Dc = outline.Dc};
    const TPoint from = Point(before.Left + 200, before.Top + 10);
    DragBy(row.code, from, row.dx, row.dy);
    EXPECT_TRUE(::tk::FrameDragging);
    EXPECT_EQ(WindowRect(), before) << "the form waits for the release";
    Mouse(WM_LBUTTONUP, Point(from.X + row.dx, from.Y + row.dy));
    const TRect expected{before.Left + row.grow.Left, before.Top + row.grow.Top,
                         before.Right + row.grow.Right, before.Bottom + row.grow.Bottom};
    EXPECT_EQ(WindowRect(), expected);
    EXPECT_FALSE(::tk::FrameDragging);
    EXPECT_EQ(outline.Released, 1);
    EXPECT_NE(GetCapture(), Wnd());
    ASSERT_GE(outline.Outlines.size(), 3u);
    EXPECT_FALSE(outline.OpenOutline);
    EXPECT_EQ(outline.Outlines.front(), before) << "the outline starts where the form is";
    EXPECT_EQ(outline.Outlines.back(), expected) << "the last outline is erased where it was drawn";
    form_->SetBounds(60, 60, 420, 320);
  });
}

TEST_F(OutlineDragging, ALostCaptureCancelsTheDrag) {
  TOwned<TForm> other(Create<TForm>(nullptr, CreateNew));
  other->HandleNeeded();
  struct Row {
    const char* name;
    void (*lose)(HWND form, HWND other);
  };
  const Row rows[] = {
      {"another window takes the capture", [](HWND, HWND to) { SetCapture(to); }},
      {"the system cancels the mode", [](HWND form, HWND) { SendMessageW(form, WM_CANCELMODE, 0, 0); }},
  };
  ForEachRow(rows, [&](const Row& row) {
    const TRect before = WindowRect();
    outline = TOutlineCalls{.Dc = outline.Dc};
    const TPoint from = Point(before.Left + 200, before.Top + 10);
    DragBy(HTBOTTOMRIGHT, from, 40, 30);
    ASSERT_TRUE(::tk::FrameDragging);
    const size_t drawn = outline.Outlines.size();
    row.lose(Wnd(), other->Handle());
    EXPECT_FALSE(::tk::FrameDragging);
    EXPECT_EQ(outline.Released, 1);
    ASSERT_EQ(outline.Outlines.size(), drawn + 1);
    EXPECT_EQ(outline.Outlines.back(), outline.Outlines[drawn - 1]) << "the outline is erased";
    Mouse(WM_LBUTTONUP, Point(from.X + 40, from.Y + 30));
    EXPECT_EQ(WindowRect(), before);
    ReleaseCapture();
  });
}

}  // namespace
}  // namespace tk
