// Hosted controls in the viewer under Wine: a button in a document takes its place in the pane and moves
// with scrolling, prints as its picture (painted, or the one the print component's handler gives), a
// document that names a control class which may not live in documents creates no control, the viewer's
// events give and save controls, and the pane and its print control go in any order with controls inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "richtext/formats/RPDataFormats.h"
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

// A button that counts its destructions, so that a control freed twice or never shows.
class TCountedButton : public TButton {
  TK_CLASS(TCountedButton)
  explicit TCountedButton(TComponent* owner) : TButton(owner) {}
  ~TCountedButton() override { ++Freed; }
  static inline int Freed = 0;
};
TK_IMPLEMENT_CLASS(TCountedButton, TButton)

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
  // OnRPFControlNeeded: a button captioned with the record's name.
  void GiveButton(TCustomRichPane*, const AnsiString& name, const TRPTag&, TControl*& control) {
    auto* button = Create<TCountedButton>(nullptr);
    button->SetBounds(0, 0, 60, 20);
    button->SetCaption(WideString(name.begin(), name.end()));
    control = button;
  }
  // OnSaveComponentToFile: the caption in the requested format.
  void SaveCaption(TCustomRichPane*, TComponent* saveMe, TRPSaveFormat format, AnsiString& out) {
    const WideString caption = static_cast<TButton*>(saveMe)->Caption();
    const AnsiString text(caption.begin(), caption.end());
    switch (format) {
      case TRPSaveFormat::rpsfText:
        out = "[" + text + "]";
        break;
      case TRPSaveFormat::rpsfHTML:
        out = "<button>" + text + "</button>";
        break;
      default:
        out = "{\\b " + text + "}";
        break;
    }
  }

 protected:
  void SetUp() override {
    TCountedButton::Freed = 0;
    style_.reset(Create<TRPStyle>(nullptr));
    style_->Color = clWhite;
    NewForm();
  }
  // A shown form with an empty pane.
  void NewForm() {
    TFormTest::SetUp();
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

  // Text lines, then a 75 x 25 button, then more lines, so that the pane scrolls. A plain button is of a
  // class that RPF reading can make by name.
  TButton* AddButton(int linesBefore, int linesAfter, bool counted = true) {
    for (int i = 0; i < linesBefore; ++i) pane_->AddTextWTag(u"before", 0, 0, {});
    TButton* button = counted ? Create<TCountedButton>(nullptr) : Create<TButton>(nullptr);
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
  // Scrolled back, the control is where it started.
  pane_->ScrollTo(0, true);
  EXPECT_EQ(button->Top(), d->Top + 1);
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
  ASSERT_EQ(output->PageCount(), 1);
  // 20 mm at 96 dpi, the pane's 5-pixel margin and the item's spacing of 1.
  const int left = MMToDevice(20, 96) + 5 + 1;
  const TRect painted = MarkedBox(output->Pages(0));
  EXPECT_EQ(painted.Left, left);
  EXPECT_EQ(painted.Right - painted.Left, 75);
  EXPECT_EQ(painted.Bottom - painted.Top, 25);
  EXPECT_EQ(MarkedBox(output->Pages(0), clRed).Right, 0) << "the painted button has no red";

  print->OnPrintComponent = TRPPrintComponentEvent(this, &HostedControlsTest::RedPicture);
  print->Print("from the handler", 1, false);
  ASSERT_EQ(output->PageCount(), 1);
  const TRect red = MarkedBox(output->Pages(0), clRed);
  EXPECT_EQ(red, painted) << "the handler's picture takes the control's place";
}

TEST_F(HostedControlsTest, DocumentsCreateOnlyAllowedControlClasses) {
  RegisterDocumentControlClass(&TButton::ClassInfo);
  AddButton(1, 1, false);
  TMemoryStream rpf;
  ASSERT_TRUE(WriteRPF(pane_->RPData(), &rpf, false, nullptr, nullptr, clNone));
  UnregisterDocumentControlClass(&TButton::ClassInfo);
  struct Case {
    const char* Name;
    bool Allowed;
    bool IgnoreUnknown;
    bool Loads;
    int Controls;
  } cases[] = {
      {"a class outside the allow-list refuses the record", false, false, false, 0},
      {"rpfoIgnoreUnknownCtrls reads on without the control", false, true, true, 0},
      {"an allowed class makes the control", true, false, true, 1},
  };
  for (const Case& c : cases) {
    auto* other = Add<TRichPane>({10, 160, 250, 290});
    other->SetStyle(style_.get());
    TRPFOptions options = other->RPFOptions();
    if (c.IgnoreUnknown) options.Include(rpfoIgnoreUnknownCtrls);
    other->SetRPFOptions(options);
    if (c.Allowed) RegisterDocumentControlClass(&TButton::ClassInfo);
    TColor color = clNone;
    rpf.SetPosition(0);
    EXPECT_EQ(LoadRPFFromStream(other->RPData(), &rpf, color, nullptr, nullptr), c.Loads) << c.Name;
    EXPECT_EQ(other->RPData()->GetRPFWarnings() & rpfwUnknownCtrls, c.Allowed ? 0 : rpfwUnknownCtrls)
        << c.Name;
    EXPECT_EQ(other->ControlCount(), c.Controls) << c.Name;
    if (c.Loads) {
      // The text around it arrives either way; an empty control record is dropped.
      EXPECT_EQ(other->GetItemCount(), 2 + c.Controls) << c.Name;
    }
    if (c.Controls) {
      auto* button = dynamic_cast<TButton*>(other->Controls(0));
      ASSERT_NE(button, nullptr) << c.Name;
      EXPECT_EQ(button->Caption(), u"OK");
      EXPECT_EQ(button->Width(), 75);
    }
    UnregisterDocumentControlClass(&TButton::ClassInfo);
    Free(other);
  }
}

TEST_F(HostedControlsTest, TheViewersEventsGiveAndSaveControls) {
  // A record without a body asks OnRPFControlNeeded for its control, whatever the allow-list holds.
  AddButton(0, 0);
  TRPFOptions noBodies = pane_->RPFOptions();
  noBodies.Exclude(rpfoSaveControlsBody);
  pane_->SetRPFOptions(noBodies);
  TMemoryStream rpf;
  ASSERT_TRUE(WriteRPF(pane_->RPData(), &rpf, false, nullptr, nullptr, clNone));
  auto* other = Add<TRichPane>({10, 160, 250, 290});
  other->SetStyle(style_.get());
  TColor color = clNone;
  rpf.SetPosition(0);
  EXPECT_FALSE(LoadRPFFromStream(other->RPData(), &rpf, color, nullptr, nullptr) && other->GetItemCount() > 0)
      << "without a handler the record has no control and is dropped";
  other->Clear();
  other->OnRPFControlNeeded = TRPRPFControlNeededEvent(this, &HostedControlsTest::GiveButton);
  rpf.SetPosition(0);
  ASSERT_TRUE(LoadRPFFromStream(other->RPData(), &rpf, color, nullptr, nullptr));
  ASSERT_EQ(other->ControlCount(), 1);
  auto* given = dynamic_cast<TButton*>(other->Controls(0));
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->Caption(), u"button") << "the record's name reaches the handler";
  EXPECT_FALSE(given->Visible()) << "hidden until formatting places it";
  other->Format();
  EXPECT_TRUE(given->Visible());

  // Text, HTML and RTF of a control are what OnSaveComponentToFile gives; nothing without a handler.
  AnsiString text;
  item_->AsText(0, pane_->RPData(), "button", u"", false, false, text);
  EXPECT_EQ(text, "");
  pane_->OnSaveComponentToFile = TRPSaveComponentToFileEvent(this, &HostedControlsTest::SaveCaption);
  item_->AsText(0, pane_->RPData(), "button", u"", false, false, text);
  EXPECT_EQ(text, "[OK]");
  TMemoryStream html;
  item_->SaveToHTML(&html, pane_->RPData(), 0, "button", "", 0, false);
  EXPECT_EQ(AnsiString(static_cast<const char*>(html.Memory()), static_cast<size_t>(html.Size())),
            "<button>OK</button>");
}

// The pane and the print control that shows its document go in any order; each hosted control is freed
// once, by its item.
TEST_F(HostedControlsTest, TeardownWithControlsInside) {
  enum class Order { FormFreesPane, PaneAlone, PrintBeforePane, PaneBeforePrint, PrintAfterForm };
  struct Case {
    const char* Name;
    Order How;
  } cases[] = {
      {"the form frees the pane", Order::FormFreesPane},
      {"the pane is freed alone", Order::PaneAlone},
      {"the print control goes before its source", Order::PrintBeforePane},
      {"the source goes before the print control", Order::PaneBeforePrint},
      {"the print control outlives the form", Order::PrintAfterForm},
  };
  UsePrinter();
  for (const Case& c : cases) {
    if (!form_) NewForm();
    TCountedButton::Freed = 0;
    TButton* button = AddButton(2, 2);
    TOwned<TRPPrint> print;
    if (c.How != Order::FormFreesPane && c.How != Order::PaneAlone) {
      print.reset(Create<TRPPrint>(nullptr));
      print->AssignSource(pane_);
      ASSERT_EQ(print->FormatPages(), 1) << c.Name;
    }
    switch (c.How) {
      case Order::FormFreesPane:
        form_.reset();
        break;
      case Order::PaneAlone:
        Free(pane_);
        EXPECT_EQ(form_->ControlCount(), 0) << c.Name;
        break;
      case Order::PrintBeforePane:
        print.reset();
        EXPECT_EQ(TCountedButton::Freed, 0) << c.Name << ": the source's control stays";
        EXPECT_EQ(button->Parent(), pane_) << c.Name;
        Free(pane_);
        break;
      case Order::PaneBeforePrint:
        Free(pane_);
        EXPECT_EQ(print->GetPagesCount(), 0) << c.Name << ": the copy forgets the pages of the gone source";
        EXPECT_EQ(print->PrintControl()->GetItemCount(), 0) << c.Name;
        print.reset();
        break;
      case Order::PrintAfterForm:
        form_.reset();
        print.reset();
        break;
    }
    EXPECT_EQ(TCountedButton::Freed, 1) << c.Name;
    form_.reset();
  }
}

}  // namespace
}  // namespace tk
