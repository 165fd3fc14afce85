// The editor control's style commands and picture insertion where they add to the editing document: the
// conversions each command hands the document (protected styles kept, the conversion events asked with
// the root editor, templates finding or appending styles), rpoClearTagOnStyleApp from EditorOptions,
// refusals, and pictures and their properties as undo steps.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/StyleTemplates.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

class TCountingEdit : public TRichPaneEdit {
 public:
  using TRichPaneEdit::TRichPaneEdit;
  int Beeps = 0;
  void HostBeep() override { ++Beeps; }
};

// What the conversion events were asked, and their answer: style + Shift.
struct TConversionLog {
  std::vector<std::pair<Longint, bool>> Calls;  // style, applied to text
  TCustomRichPaneEdit* Sender = nullptr;
  Longint Shift = 1;
  void Convert(TCustomRichPaneEdit* sender, Longint styleNo, Longint, bool appliedToText,
               Longint& newStyleNo) {
    Sender = sender;
    Calls.emplace_back(styleNo, appliedToText);
    newStyleNo = styleNo + Shift;
  }
};

class RichPaneEditStyles : public controlstest::TFormTest {
 protected:
  RichPaneEditStyles() : TFormTest({120, 120, 520, 420}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    while (style_->TextStyles()->Count() < 3) style_->TextStyles()->Add();
    style_->TextStyles()->GetItem(2)->Protection = {rpprStyleProtect};
    while (style_->ParaStyles()->Count() < 3) style_->ParaStyles()->Add();
    form_->Show();
    edit_ = Add<TCountingEdit>({10, 10, 360, 260});
    edit_->SetStyle(style_.get());
    edit_->HandleNeeded();
  }
  void TearDown() override {
    form_.reset();
    style_.reset();
  }

  // Paragraphs of (text, style) items; item i of `items` starts a paragraph when its paragraph number is
  // not -1.
  void Fill(std::initializer_list<std::pair<const char*, Longint>> items) {
    edit_->Clear();
    bool first = true;
    for (auto [text, styleNo] : items) {
      edit_->AddText(text, styleNo, first ? 0 : -1);
      first = false;
    }
    edit_->Format();
  }
  Longint StyleOf(int itemNo) { return edit_->GetItemStyle(itemNo); }
  TRPEditRPData* Data() { return edit_->EditData(); }

  TOwned<TRPStyle> style_;
  TCountingEdit* edit_ = nullptr;
};

TEST_F(RichPaneEditStyles, ApplyTextStyleKeepsProtectedStyles) {
  Fill({{"ab", 0}, {"cd", 2}, {"ef", 0}});
  edit_->SelectAll();
  edit_->ApplyTextStyle(1);
  ASSERT_EQ(edit_->GetItemCount(), 3);
  EXPECT_EQ(StyleOf(0), 1);
  EXPECT_EQ(StyleOf(1), 2);
  EXPECT_EQ(StyleOf(2), 1);
  EXPECT_EQ(edit_->GetCurTextStyleNo(), 1);
  EXPECT_EQ(edit_->CurrentUndoType(), TRPUndoType::rputTextStyle);
  edit_->Undo();
  EXPECT_EQ(StyleOf(0), 0);
  EXPECT_EQ(StyleOf(2), 0);
  // The conversion is the command's alone.
  EXPECT_FALSE(Data()->StyleConversion);
}

TEST_F(RichPaneEditStyles, ConversionEventsAnswerEveryStyleMet) {
  Fill({{"ab", 0}, {"cd", 1}});
  TConversionLog log;
  // Without a handler nothing happens.
  edit_->SelectAll();
  edit_->ConvertTextStyles(0);
  EXPECT_EQ(StyleOf(0), 0);

  edit_->OnStyleConversion = {&log, &TConversionLog::Convert};
  edit_->SelectAll();
  edit_->ConvertTextStyles(0);
  EXPECT_EQ(log.Sender, edit_);
  // The current style (not applied to text: the caret's, at the end) and each item's style, last first.
  EXPECT_EQ(log.Calls, (std::vector<std::pair<Longint, bool>>{{1, false}, {1, true}, {0, true}}));
  EXPECT_EQ(StyleOf(0), 1);
  EXPECT_EQ(StyleOf(1), 2);

  TConversionLog paras;
  Fill({{"ab", 0}, {"cd", 0}});
  edit_->OnParaStyleConversion = {&paras, &TConversionLog::Convert};
  edit_->SelectAll();
  edit_->ConvertParaStyles(0);
  EXPECT_EQ(paras.Calls.size(), 2u);
  EXPECT_EQ(Data()->GetItemPara(0), 1);
  EXPECT_EQ(Data()->GetItemPara(1), 1);
  EXPECT_EQ(edit_->CurrentUndoType(), TRPUndoType::rputParaStyle);
  edit_->Undo();
  EXPECT_EQ(Data()->GetItemPara(0), 0);
  EXPECT_EQ(Data()->GetItemPara(1), 0);
}

TEST_F(RichPaneEditStyles, TemplatesFindOrAppendStyles) {
  auto* bold = static_cast<TRPStyleTemplate*>(style_->StyleTemplates()->Add());
  bold->TextStyle.Style = {fsBold};
  bold->ValidTextProperties = {rpfiBold};
  bold->ParaStyle.SpaceBefore = 8;
  bold->ValidParaProperties = {rppiSpaceBefore};
  Fill({{"ab", 0}, {"cd", 0}});
  // The new styles go after those the sheet has.
  const int texts = style_->TextStyles()->Count(), paras = style_->ParaStyles()->Count();
  edit_->SelectAll();
  edit_->ApplyTextTemplate(0, false);
  ASSERT_EQ(style_->TextStyles()->Count(), texts + 1);
  EXPECT_EQ(StyleOf(0), texts);
  EXPECT_TRUE(style_->TextStyles()->GetItem(texts)->Style.Contains(fsBold));
  EXPECT_FALSE(style_->TextStyles()->GetItem(texts)->Standard);

  edit_->SelectAll();
  edit_->ApplyParaTemplate(0);
  ASSERT_EQ(style_->ParaStyles()->Count(), paras + 1);
  EXPECT_EQ(Data()->GetItemPara(0), paras);
  EXPECT_EQ(style_->ParaStyles()->GetItem(paras)->SpaceBefore, 8);
  // Applied again, the styles are found.
  edit_->SelectAll();
  edit_->ApplyTextTemplate(0, false);
  edit_->ApplyParaTemplate(0);
  EXPECT_EQ(style_->TextStyles()->Count(), texts + 1);
  EXPECT_EQ(style_->ParaStyles()->Count(), paras + 1);
}

TEST_F(RichPaneEditStyles, ClearTagOptionAndRefusals) {
  edit_->Clear();
  edit_->AddTextWTag(u"tagged", 0, 0, TRPTag(Longint{9}));
  edit_->Format();
  edit_->SelectAll();
  edit_->ApplyTextStyle(1);
  EXPECT_EQ(TagInt(edit_->GetItem(0)->Tag), 9);
  edit_->SetEditorOptions({rpoClearTagOnStyleApp});
  edit_->SelectAll();
  edit_->ApplyTextStyle(0);
  EXPECT_EQ(TagInt(edit_->GetItem(0)->Tag), 0);

  edit_->SetReadOnly(true);
  edit_->SelectAll();
  const int beeps = edit_->Beeps;
  edit_->ApplyParaStyle(1);
  edit_->ApplyTextStyle(1);
  EXPECT_EQ(Data()->GetItemPara(0), 0);
  EXPECT_EQ(StyleOf(0), 0);
  EXPECT_EQ(edit_->Beeps, beeps + 2);
}

TEST_F(RichPaneEditStyles, PicturesGoInAtTheCaretAsOneStep) {
  Fill({{"abcd", 0}});
  edit_->SetSelectionBounds(0, 3, 0, 3);
  auto* bitmap = Create<TBitmap>();
  bitmap->SetSize(16, 12);
  ASSERT_TRUE(edit_->InsertPicture("pic", bitmap, 1));
  ASSERT_EQ(edit_->GetItemCount(), 3);
  EXPECT_EQ(StyleOf(1), rpsnPicture);
  auto* picture = static_cast<TRPGraphicItemInfo*>(edit_->GetItem(1));
  EXPECT_EQ(picture->GetImage(), bitmap);
  EXPECT_EQ(picture->VAlign, 1);
  EXPECT_EQ(edit_->GetItemText(1), "pic");
  EXPECT_EQ(edit_->GetCaretItemIndex(), 1);
  EXPECT_EQ(edit_->GetCaretOffset(), 1);

  // Its size as a step of its own.
  edit_->SetItemExtraIntPropertyEd(1, 3, 40, true);
  Longint width = 0;
  ASSERT_TRUE(edit_->GetItem(1)->GetIntProperty(3, width));
  EXPECT_EQ(width, 40);
  EXPECT_EQ(edit_->CurrentUndoType(), TRPUndoType::rputModifyItem);
  edit_->Undo();
  ASSERT_TRUE(edit_->GetItem(1)->GetIntProperty(3, width));
  EXPECT_EQ(width, 0);
  edit_->Undo();
  ASSERT_EQ(edit_->GetItemCount(), 1);
  EXPECT_EQ(edit_->GetItemText(0), "abcd");

  // Refused: the picture is not taken (and freed).
  edit_->SetReadOnly(true);
  auto* refused = Create<TBitmap>();
  refused->SetSize(4, 4);
  EXPECT_FALSE(edit_->InsertPicture("", refused, 0));
  EXPECT_EQ(edit_->GetItemCount(), 1);
}

}  // namespace
}  // namespace tk
