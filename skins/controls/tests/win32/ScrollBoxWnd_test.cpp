// The scroll-box handler over a real toolkit scrolling control with the generated test skin: what it takes
// from the control beneath (nothing when the control accepts no children, but the frame paint after a
// move), and the picture it paints: the face with its frame, the children left out where they lie.
#include "skins/controls/win32/ScrollBoxWnd.h"

#include <gtest/gtest.h>

#include <memory>

#include "skins/controls/tests/win32/RecordingWindows.h"
#include "skins/controls/tests/win32/TestHandlerWindows.h"
#include "skins/controls/win32/ScrollHandlers.h"
#include "skins/core/SkinColors.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "tests/support/Table.h"
#include "toolkit/controls/ScrollingWinControl.h"
#include "tools/samples/PrintedPixels.h"

namespace tk {
namespace {

using skintests::TRecorded;
using testsupport::ForEachRow;

constexpr Cardinal kFacePixel = SwapRB(0x102030);  // the generator's ONESTATE section

class ScrollBoxWnd : public skintests::SkinnedTest {
 protected:
  void SetUp() override {
    SkinnedTest::SetUp();
    if (SkinApplied()) form_ = skintests::MakeHostForm();
  }
  void TearDown() override {
    DropBox();
    SkinnedTest::TearDown();
  }

  // A 150 x 100 box with a sunken two-pixel edge at (10, 10) of the host, a 40 x 20 child at (10, 10) of
  // its client area, a recorder under its handler.
  void MakeBox(bool acceptsChildren) {
    box_ = new TScrollingWinControl(form_.get());
    box_->SetParent(form_.get());
    box_->SetBounds(10, 10, 150, 100);
    TControlStyle style = box_->ControlStyle();
    if (acceptsChildren)
      style.Include(csAcceptsControls);
    else
      style.Exclude(csAcceptsControls);
    box_->SetControlStyle(style);
    SetWindowLongPtrW(box_->Handle(), GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    SetWindowPos(box_->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    auto* child = new TEdit(box_);
    child->SetParent(box_);
    child->SetBounds(10, 10, 40, 20);
    TControlStyle childStyle = child->ControlStyle();
    childStyle.Include(csOpaque);
    child->SetControlStyle(childStyle);
    recorder_ = std::make_unique<skintests::TWindowProcRecorder>(box_);
    data_ = skintests::MakeSkinData(box_, manager_.get(), "ONESTATE");
    handler_ =
        Create<TskScrollBoxWnd>(box_->Handle(), data_.get(), manager_.get(), AnsiString("ONESTATE"), true);
    recorder_->Clear();
  }
  void DropBox() {
    if (handler_) DetachScrollHandler(box_->Handle(), /*freeIt=*/true, /*frameChanged=*/false, handler_);
    // The handler gave the recorder's WindowProc back; the control's own follows.
    if (recorder_) recorder_->Remove();
    recorder_.reset();
    data_.reset();
    delete box_;
    box_ = nullptr;
  }
  bool PassedOn(UINT msg) const { return !recorder_->Seen(msg).empty(); }

  TScrollingWinControl* box_ = nullptr;
  std::unique_ptr<skintests::TWindowProcRecorder> recorder_;
  std::unique_ptr<TsCommonData> data_;
  TskScrollWnd* handler_ = nullptr;
};

// A box that accepts children paints its background and keeps the border command; one that does not
// passes everything on. Either paints its frame (WM_NCPAINT) once a move has been answered.
TEST_F(ScrollBoxWnd, WhatReachesTheControlBeneath) {
  struct Row {
    const char* name;
    bool acceptsChildren;
  };
  const Row rows[] = {{"a box accepting children", true}, {"a box accepting none", false}};
  ForEachRow(rows, [&](const Row& r) {
    MakeBox(r.acceptsChildren);
    SendMessageW(box_->Handle(), SkinCommandMessage, SkinCommandParam(CmdBorderToCache), 0);
    EXPECT_EQ(PassedOn(SkinCommandMessage), !r.acceptsChildren);
    TOwned<TBitmap> canvas = CreateBmp32(150, 100);
    const LRESULT erased = SendMessageW(box_->Handle(), WM_ERASEBKGND, WPARAM(canvas->Canvas()->Handle()), 0);
    EXPECT_EQ(PassedOn(WM_ERASEBKGND), !r.acceptsChildren);
    if (r.acceptsChildren) {
      EXPECT_EQ(erased, 1);
    }

    recorder_->Clear();
    SetWindowPos(box_->Handle(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    bool moving = false, framePainted = false;
    for (const TRecorded& m : recorder_->All()) {
      if (m.Msg == WM_WINDOWPOSCHANGING) moving = true;
      if (m.Msg == WM_WINDOWPOSCHANGED) break;
      if (moving && m.Msg == WM_NCPAINT && m.WParam == 0) framePainted = true;
    }
    EXPECT_TRUE(framePainted) << "WM_NCPAINT between WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED";
    DropBox();
  });
}

// The printed box is its face, frame and client background alike, but where the child lies: the client
// background lands in the client area, two pixels in from the window's edge. On screen, the frame paint
// gives the window the face's two-pixel frame where the system draws its sunken edge.
TEST_F(ScrollBoxWnd, PaintsItsFaceAroundTheChildren) {
  MakeBox(true);
  RECT window{};
  GetWindowRect(box_->Handle(), &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  const skintests::TPixels face(size_t(w * h), kFacePixel);
  EXPECT_EQ(skintests::DifferingArea(skintests::Printed(box_->Handle()), face, w), Rect(12, 12, 52, 32));

  form_->Show();
  SendMessageW(box_->Handle(), WM_NCPAINT, 1, 0);
  TOwned<TBitmap> shown = CreateBmp32(w, h);
  HDC dc = GetWindowDC(box_->Handle());
  BitBlt(shown->Canvas()->Handle(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
  ReleaseDC(box_->Handle(), dc);
  GdiFlush();
  for (const TPoint p : {Point(0, 0), Point(1, 1), Point(w - 1, h - 1), Point(w - 2, 5)})
    EXPECT_EQ(ReadPixel32(shown.get(), p.X, p.Y) & 0xFFFFFF, kFacePixel) << p.X << ", " << p.Y;
}

}  // namespace
}  // namespace tk
