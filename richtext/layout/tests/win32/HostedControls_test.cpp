// Hosted controls in the viewer under Wine: a button in a document takes its place in the pane and moves
// with scrolling, prints as its picture (painted, or the one the print component's handler gives), and
// a document that names a control class which may not live in documents creates no control.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/PrintComponent.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/ControlItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/controls/BitmapPrinterOutput.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Printer.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// The box of the pixels of a page that are not white (Right and Bottom exclusive); empty when blank.
TRect MarkedBox(TBitmap* page, TColor only = clNone) {
  TRect box{page->Width(), page->Height(), 0, 0};
  for (int y = 0; y < page->Height(); ++y)
    for (int x = 0; x < page->Width(); ++x) {
      const TColor c = page->Canvas()->Pixel(x, y);
      if (only != clNone ? c != only : c == clWhite) continue;
      box.Left = std::min<Longint>(box.Left, x);
      box.Top = std::min<Longint>(box.Top, y);
      box.Right = std::max<Longint>(box.Right, x + 1);
      box.Bottom = std::max<Longint>(box.Bottom, y + 1);
    }
  return box;
}

class HostedControlsTest : public controlstest::TFormTest {
 public:
  HostedControlsTest() : TFormTest({100, 100, 400, 300}) {}

  // OnPrintComponent: a red picture of the control's size.
  void RedPicture(TCustomRPPrint*, TControl* printMe, TBitmap*& image) {
    image = Create<TBitmap>();
    image->SetSize(printMe->Width(), printMe->Height());
    image->Canvas()->Brush()->SetColor(clRed);
    image->Canvas()->FillRect(TRect{0, 0, printMe->Width(), printMe->Height()});
  }

 protected:
  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    style_->Color = clWhite;
    form_->Show();
    pane_ = Add<TRichPane>({10, 10, 250, 150});
    pane_->SetStyle(style_.get());
    pane_->HandleNeeded();
  }
  void TearDown() override {
    form_.reset();
    style_.reset();
    UnregisterDocumentControlClass(&TButton::ClassInfo);
    if (oldPrinter_) Free(SetPrinter(oldPrinter_));
  }

  // Text lines, then a 75 x 25 button, then more lines, so that the pane scrolls.
  TButton* AddButton(int linesBefore, int linesAfter) {
    for (int i = 0; i < linesBefore; ++i) pane_->AddTextWTag(u"before", 0, 0, {});
    auto* button = Create<TButton>(nullptr);
    button->SetBounds(0, 0, 75, 25);
    button->SetCaption(u"OK");
    item_ = TRPControlItemInfo::CreateWithControl(pane_->RPData(), button, 0);
    pane_->RPData()->AddItem("button", item_);
    for (int i = 0; i < linesAfter; ++i) pane_->AddTextWTag(u"after", 0, 0, {});
    pane_->Format();
    return button;
  }

  const TRPDrawLineInfo* ItemDrawItem() {
    return pane_->RPData()->DrawItems[static_cast<int>(item_->DrawItemNo)];
  }

  TBitmapPrinterOutput* UsePrinter() {
    auto output = std::make_unique<TBitmapPrinterOutput>(400, 300, 0, 0);
    TBitmapPrinterOutput* raw = output.get();
    oldPrinter_ = SetPrinter(Create<TPrinter>(std::move(output)));
    return raw;
  }

  TOwned<TRPStyle> style_;
  TRichPane* pane_ = nullptr;
  TRPControlItemInfo* item_ = nullptr;
  TPrinter* oldPrinter_ = nullptr;
};

TEST_F(HostedControlsTest, TheControlSitsAtItsItemAndMovesWithScrolling) {
  TButton* button = AddButton(3, 30);
  ASSERT_EQ(button->Parent(), pane_);
  EXPECT_TRUE(button->Visible());
  const TRPDrawLineInfo* d = ItemDrawItem();
  EXPECT_EQ(button->Left(), d->Left + 1);
  EXPECT_EQ(button->Top(), d->Top + 1);
  pane_->ScrollTo(3, true);
  const Longint scrolled = pane_->RPData()->GetVOffs();
  ASSERT_GT(scrolled, 0);
  EXPECT_EQ(button->Top(), d->Top + 1 - scrolled);
  EXPECT_EQ(button->Left(), d->Left + 1);
  // Hiding the item hides the control at once.
  item_->SetIntProperty(14, 0);
  EXPECT_FALSE(button->Visible());
}

TEST_F(HostedControlsTest, TheControlPrintsAsItsPicture) {
  AddButton(0, 0);
  TBitmapPrinterOutput* output = UsePrinter();
  auto print = Own(Create<TRPPrint>(nullptr));
  print->AssignSource(pane_);
  ASSERT_EQ(print->FormatPages(), 1);
  print->Print("painted", 1, false);
  print->OnPrintComponent = TRPPrintComponentEvent(this, &HostedControlsTest::RedPicture);
  print->Print("from the handler", 1, false);
  ASSERT_EQ(output->PageCount(), 2);
  // 20 mm at 96 dpi, the pane's 5-pixel margin and the item's spacing of 1.
  const int left = MMToDevice(20, 96) + 5 + 1;
  const TRect painted = MarkedBox(output->Pages(0));
  EXPECT_EQ(painted.Left, left);
  EXPECT_EQ(painted.Right - painted.Left, 75);
  EXPECT_EQ(painted.Bottom - painted.Top, 25);
  const TRect red = MarkedBox(output->Pages(1), clRed);
  EXPECT_EQ(red, painted) << "the handler's picture takes the control's place";
}

TEST_F(HostedControlsTest, DocumentsCreateOnlyAllowedControlClasses) {
  RegisterDocumentControlClass(&TButton::ClassInfo);
  AddButton(1, 1);
  TMemoryStream rpf;
  ASSERT_TRUE(pane_->RPData()->WriteRPF(&rpf, false, nullptr, nullptr, clNone));
  UnregisterDocumentControlClass(&TButton::ClassInfo);
  auto* other = Add<TRichPane>({10, 160, 250, 290});
  other->SetStyle(style_.get());
  TColor color = clNone;
  rpf.SetPosition(0);
  EXPECT_FALSE(other->RPData()->LoadRPFFromStream(&rpf, color, nullptr, nullptr));
  EXPECT_EQ(other->RPData()->GetRPFWarnings() & 0x02, 0x02) << "control not created";
  EXPECT_EQ(other->ControlCount(), 0);
  // Once the program allows the class, the same data makes a button in the pane.
  RegisterDocumentControlClass(&TButton::ClassInfo);
  rpf.SetPosition(0);
  ASSERT_TRUE(other->RPData()->LoadRPFFromStream(&rpf, color, nullptr, nullptr));
  ASSERT_EQ(other->ControlCount(), 1);
  auto* button = dynamic_cast<TButton*>(other->Controls(0));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Caption(), u"OK");
  EXPECT_EQ(button->Width(), 75);
}

}  // namespace
}  // namespace tk
