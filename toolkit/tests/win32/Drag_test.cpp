// Dragging a control onto another: the target accepts through OnDragOver, receives the drop, and the
// source hears where it ended; a drag let go elsewhere ends without a target.
#include <gtest/gtest.h>

#include "toolkit/controls/DragObject.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

struct TDragLog {
  std::vector<TDragState> states;
  TObject* dropped = nullptr;
  TObject* endTarget = reinterpret_cast<TObject*>(1);
  bool accept = true;
  void DragOver(TObject*, TObject*, int, int, TDragState state, bool& accept_) {
    states.push_back(state);
    accept_ = accept;
  }
  void DragDrop(TObject*, TObject* source, int, int) { dropped = source; }
  void EndDrag(TObject*, TObject* target, int, int) { endTarget = target; }
};

class Drag : public testing::Test {
 protected:
  void SetUp() override {
    form_.reset(Create<TForm>(nullptr, CreateNew));
    form_->SetBorderStyle(bsNone);
    form_->SetBounds(200, 200, 300, 100);
    source_ = new TPanel(form_.get());
    source_->SetParent(form_.get());
    source_->SetBounds(0, 0, 100, 100);
    target_ = new TPanel(form_.get());
    target_->SetParent(form_.get());
    target_->SetBounds(200, 0, 100, 100);
    target_->OnDragOver = TDragOverEvent(&log_, &TDragLog::DragOver);
    target_->OnDragDrop = TDragDropEvent(&log_, &TDragLog::DragDrop);
    source_->OnEndDrag = TEndDragEvent(&log_, &TDragLog::EndDrag);
    form_->Show();
    controlstest::Pump(20);
  }

  // Moves the mouse to a point of `control` and tells the drag.
  void MoveTo(TControl* control, int x, int y) {
    const TPoint p = control->ClientToScreen({x, y});
    SetCursorPos(p.X, p.Y);
    SendMessageW(GetCapture(), WM_MOUSEMOVE, MK_LBUTTON, 0);
  }

  TOwned<TForm> form_;
  TPanel* source_ = nullptr;
  TPanel* target_ = nullptr;
  TDragLog log_;
};

TEST_F(Drag, DroppedOnAnAcceptingTarget) {
  source_->BeginDrag(true);
  EXPECT_TRUE(source_->Dragging());
  MoveTo(target_, 10, 10);
  MoveTo(target_, 20, 20);
  SendMessageW(GetCapture(), WM_LBUTTONUP, 0, 0);
  EXPECT_FALSE(source_->Dragging());
  EXPECT_EQ(log_.states, (std::vector<TDragState>{dsDragEnter, dsDragMove, dsDragLeave}));
  EXPECT_EQ(log_.dropped, source_);
  EXPECT_EQ(log_.endTarget, target_);
}

TEST_F(Drag, RefusedOrCancelledDragsEndWithoutTarget) {
  log_.accept = false;
  source_->BeginDrag(true);
  MoveTo(target_, 10, 10);
  SendMessageW(GetCapture(), WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(log_.dropped, nullptr);
  EXPECT_EQ(log_.endTarget, nullptr);
  // A drag waiting for the mouse to move far enough starts only then; a cancel ends it.
  log_.accept = true;
  log_.endTarget = reinterpret_cast<TObject*>(1);
  MoveTo(source_, 10, 10);
  source_->BeginDrag(false, 50);
  MoveTo(source_, 12, 12);
  source_->EndDrag(false);
  EXPECT_FALSE(source_->Dragging());
  EXPECT_EQ(log_.endTarget, reinterpret_cast<TObject*>(1));
}

}  // namespace
}  // namespace tk
