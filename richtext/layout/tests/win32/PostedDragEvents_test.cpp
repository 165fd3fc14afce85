// The drag-drop and end-drag records a cell editor posts to the viewer control: the drag's source or
// target is borrowed, so the record holds it through a free notification, and an object freed before the
// message arrives takes its event with it.
#include <gtest/gtest.h>

#include <vector>

#include "richtext/layout/win32/RPMessageData.h"
#include "richtext/layout/win32/RichPane.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::Pump;

class TDropCountingPane : public TRichPane {
 public:
  using TRichPane::TRichPane;
  std::vector<TObject*> Dropped, Ended;
  void DragDrop(TObject* source, int, int) override { Dropped.push_back(source); }
  void DoEndDrag(TObject* target, int, int) override { Ended.push_back(target); }
};

class PostedDragEvents : public controlstest::TFormTest {
 protected:
  PostedDragEvents() : TFormTest({100, 100, 400, 300}) {}
  void SetUp() override {
    TFormTest::SetUp();
    form_->Show();
    pane_ = Add<TDropCountingPane>({10, 10, 200, 150});
    pane_->HandleNeeded();
  }
  // A record of `kind` for `object`; false when it could not hold the object.
  bool Post(TRPMessageKind kind, TObject* object) {
    TOwned<TRPDNDMessageData> data{Create<TRPDNDMessageData>()};
    data->Kind = static_cast<Byte>(kind);
    data->Obj = object;
    if (!data->HoldObject()) return false;
    return pane_->PostRPMessage(std::move(data));
  }
  TDropCountingPane* pane_ = nullptr;
};

TEST_F(PostedDragEvents, AnObjectFreedBeforeTheMessageTakesItsEventAlong) {
  TOwned<TComponent> kept{Create<TComponent>(nullptr)};
  auto* gone = Create<TComponent>(nullptr);
  ASSERT_TRUE(Post(TRPMessageKind::DragDrop, gone));
  ASSERT_TRUE(Post(TRPMessageKind::EndDrag, gone));
  ASSERT_TRUE(Post(TRPMessageKind::DragDrop, kept.get()));
  ASSERT_TRUE(Post(TRPMessageKind::EndDrag, nullptr));
  Free(gone);
  Pump(50);
  EXPECT_EQ(pane_->Dropped, (std::vector<TObject*>{kept.get()}));
  EXPECT_EQ(pane_->Ended, (std::vector<TObject*>{nullptr}));
}

TEST_F(PostedDragEvents, AnObjectThatCannotBeWatchedIsNotPosted) {
  TOwned<TObject> plain{Create<TObject>()};
  EXPECT_FALSE(Post(TRPMessageKind::DragDrop, plain.get()));
  Pump(30);
  EXPECT_TRUE(pane_->Dropped.empty());
}

}  // namespace
}  // namespace tk
