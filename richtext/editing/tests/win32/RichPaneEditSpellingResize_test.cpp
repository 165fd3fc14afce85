// The editor control under Wine: live spelling started by a change marks the words of a test checker and
// stops cleanly when the control goes mid-walk; a picture clicked with the mouse shows its handles, a
// dragged handle resizes it in one undo step, and Escape cancels a drag.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/DrawLines.h"
#include "richtext/layout/LiveSpelling.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::Pump;
using controlstest::PumpUntil;

// A checker for which every word with a "q" is misspelt; it runs on the spelling thread.
class TChecker {
 public:
  std::atomic<int> Asked{0};
  void Check(TCustomRichPane*, const AnsiString& word, Longint, bool& misspelled) {
    ++Asked;
    misspelled = word.find('q') != AnsiString::npos;
  }
};

class EditorSpellingResizeTest : public controlstest::TFormTest {
 protected:
  EditorSpellingResizeTest() : TFormTest({120, 120, 620, 520}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    style_->TextStyles()->GetItem(0)->FontName = "Arial";
    form_->Show();
    edit_ = Add<TRichPaneEdit>({10, 10, 460, 360});
    edit_->SetStyle(style_.get());
    edit_->HandleNeeded();
    edit_->Format();
    Pump(20);
  }
  void TearDown() override {
    form_.reset();
    style_.reset();
  }

  std::string Marks(int itemNo) {
    std::string r;
    for (const auto& p : edit_->GetItem(itemNo)->WordPaintList)
      r += (r.empty() ? "" : " ") + std::to_string(p->StartOffs) + ":" + std::to_string(p->Length);
    return r;
  }
  LRESULT Send(UINT msg, WPARAM wParam, Longint x, Longint y) {
    return SendMessageW(edit_->Handle(), msg, wParam, MAKELPARAM(x, y));
  }

  TOwned<TRPStyle> style_;
  TRichPaneEdit* edit_ = nullptr;
  TChecker checker_;
};

TEST_F(EditorSpellingResizeTest, AChangeStartsLiveSpellingThatMarksMisspeltWords) {
  edit_->OnSpellingCheck = TRPSpellingCheckEvent(&checker_, &TChecker::Check);
  ASSERT_EQ(edit_->LiveSpellingMode(), rplspOnChange);
  edit_->InsertText("hello qworld and more");
  ASSERT_TRUE(PumpUntil([&] { return Marks(0) == "7:6"; }, 5000)) << Marks(0);
  // The marks move with an edit before them.
  edit_->EditData()->SetSelectionBounds(0, 1, 0, 1);
  edit_->InsertText("x");
  ASSERT_TRUE(PumpUntil([&] { return Marks(0) == "8:6"; }, 5000)) << Marks(0);
  edit_->StopLiveSpelling();
  EXPECT_EQ(Marks(0), "");
}

TEST_F(EditorSpellingResizeTest, DestroyingTheEditorMidWalkStopsTheThread) {
  for (int i = 0; i < 400; ++i) edit_->AddText("alpha qbeta gamma delta epsilon", 0, i == 0 ? 0 : -1);
  edit_->Format();
  edit_->OnSpellingCheck = TRPSpellingCheckEvent(&checker_, &TChecker::Check);
  edit_->StartLiveSpelling();
  ASSERT_NE(edit_->LiveSpelling(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return checker_.Asked >= 10; }, 5000));
  ASSERT_TRUE(edit_->LiveSpelling()->Running());
  Free(edit_);  // mid-walk
  edit_ = nullptr;
  const int asked = checker_.Asked;
  Pump(200);
  EXPECT_EQ(checker_.Asked, asked);
}

class EditorResizeTest : public EditorSpellingResizeTest {
 protected:
  void SetUp() override {
    EditorSpellingResizeTest::SetUp();
    edit_->Clear();  // without the empty item that formatting an empty editor left
    edit_->AddText("ab", 0, 0);
    auto* bitmap = Create<TBitmap>();
    bitmap->SetWidth(100);
    bitmap->SetHeight(50);
    picture_ = TRPGraphicItemInfo::CreateWithImage(edit_->RPData(), bitmap, 0);
    picture_->Spacing = 0;
    picture_->ParaNo = -1;
    edit_->RPData()->AddItem("", picture_);
    edit_->AddText("cd", 0, -1);
    edit_->Format();
    Pump(20);
    ASSERT_TRUE(edit_->EditData()->GetItemClientPosition(1, left_, top_));
  }
  // Presses the bottom-right handle and moves it by (dx, dy); Escape before the release when asked.
  void DragCorner(Longint dx, Longint dy, bool escape) {
    const Longint x = left_ + 100 - 3, y = top_ + 50 - 3;
    Send(WM_MOUSEMOVE, 0, x, y);
    EXPECT_EQ(edit_->Cursor(), -8);  // crSizeNWSE over the handle
    Send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    Send(WM_MOUSEMOVE, MK_LBUTTON, x + dx, y + dy);
    if (escape) SendMessageW(edit_->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    Send(WM_LBUTTONUP, 0, x + dx, y + dy);
  }

  TRPGraphicItemInfo* picture_ = nullptr;
  Longint left_ = 0, top_ = 0;
};

TEST_F(EditorResizeTest, AClickShowsTheHandlesAndADragResizesInOneUndoStep) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, left_ + 40, top_ + 20);
  Send(WM_LBUTTONUP, 0, left_ + 40, top_ + 20);
  ASSERT_NE(edit_->EditData()->ItemResizer, nullptr);
  EXPECT_EQ(edit_->EditData()->ItemResizer->ItemNo(), 1);
  DragCorner(100, 10, false);
  EXPECT_EQ(picture_->ImageWidth, 200);
  EXPECT_EQ(picture_->ImageHeight, 100);
  EXPECT_TRUE(edit_->Modified());
  edit_->Undo();
  EXPECT_EQ(picture_->GetImageWidth(nullptr), 100);
  EXPECT_EQ(picture_->GetImageHeight(nullptr), 50);
  EXPECT_EQ(edit_->CurrentUndoType(), TRPUndoType::rputNone);
}

TEST_F(EditorResizeTest, EscapeCancelsADrag) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, left_ + 40, top_ + 20);
  Send(WM_LBUTTONUP, 0, left_ + 40, top_ + 20);
  ASSERT_NE(edit_->EditData()->ItemResizer, nullptr);
  DragCorner(100, 10, true);
  EXPECT_EQ(picture_->GetImageWidth(nullptr), 100);
  EXPECT_EQ(picture_->GetImageHeight(nullptr), 50);
  EXPECT_EQ(edit_->CurrentUndoType(), TRPUndoType::rputNone);
  EXPECT_NE(edit_->Cursor(), crCross);
}

TEST_F(EditorResizeTest, NoHandlesWithNoImageResize) {
  TRPEditorOptions options = edit_->EditorOptions();
  options.Include(rpoNoImageResize);
  edit_->SetEditorOptions(options);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, left_ + 40, top_ + 20);
  Send(WM_LBUTTONUP, 0, left_ + 40, top_ + 20);
  EXPECT_EQ(edit_->EditData()->GetSelectedWholeItem(), 1);
  EXPECT_EQ(edit_->EditData()->ItemResizer, nullptr);
}

}  // namespace
}  // namespace tk
