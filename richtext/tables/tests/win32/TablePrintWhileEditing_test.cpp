// A table paginated for printing while one of its cells is edited in place, under Wine onto the recording
// bitmap printer: the print copy of the edited cell holds the cell's text whether the editor opens or closes
// between the pagination and the printing, and the pagination and the editor go in either order.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/win32/PrintComponent.h"
#include "richtext/model/RPStyle.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/win32/TableCellEditor.h"
#include "toolkit/controls/BitmapPrinterOutput.h"
#include "toolkit/controls/Printer.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// Pixels of the text's red on the page: the only ink, as the table draws no borders.
int RedPixels(TBitmap* page) {
  int count = 0;
  for (int y = 0; y < page->Height(); ++y)
    for (int x = 0; x < page->Width(); ++x) {
      const auto rgb = static_cast<int>(ColorToRGB(page->Canvas()->Pixel(x, y)));
      count += (rgb & 0xFF) > 150 && ((rgb >> 8) & 0xFF) < 100 && ((rgb >> 16) & 0xFF) < 100;
    }
  return count;
}

class TablePrintWhileEditing : public controlstest::TFormTest {
 protected:
  TablePrintWhileEditing() : TFormTest({100, 100, 600, 500}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    style_->Color = clWhite;
    TFontInfo* font = style_->TextStyles()->GetItem(0);
    font->FontName = "Arial";
    font->Size = 12;
    font->Color = clRed;
    form_->Show();
    auto output = std::make_unique<TBitmapPrinterOutput>(400, 400, 0, 0);
    output_ = output.get();
    output_->SetResolution(96, 96);
    old_ = SetPrinter(Create<TPrinter>(std::move(output)));
  }
  void TearDown() override {
    print_.reset();
    form_.reset();
    style_.reset();
    Free(SetPrinter(old_));
  }

  // An editor holding a 1 x 2 table without borders, its first cell's editor open with "typed" in it.
  void MakeEditor() {
    main_ = Add<TRichPaneEdit>({10, 10, 460, 360});
    main_->SetStyle(style_.get());
    main_->HandleNeeded();
    table_ = TRPTableItemInfo::CreateWithSize(1, 2, main_->RPData());
    table_->BorderWidth = 0;
    table_->CellBorderWidth = 0;
    main_->RPData()->AddItem("", table_);
    main_->Format();
    controlstest::Pump(20);
  }
  TRPTableInplaceEdit* OpenCell() {
    table_->EditCellAt(0, 0);
    return table_->InplaceEditor;
  }
  void CloseCell() {
    table_->DestroyCellEditor(/*notify=*/true);
    controlstest::Pump(20);  // the editor is freed
  }
  void Paginate() {
    print_.reset(Create<TRPPrint>(nullptr));
    print_->AssignSource(main_);
    ASSERT_EQ(print_->FormatPages(), 1);
  }
  // The red pixels of the page printed from the last pagination.
  int PrintedRed() {
    print_->Print("Table", 1, false);
    return output_->PageCount() == 1 ? RedPixels(output_->Pages(0)) : -1;
  }

  TOwned<TRPStyle> style_;
  TOwned<TRPPrint> print_;
  TRichPaneEdit* main_ = nullptr;
  TRPTableItemInfo* table_ = nullptr;
  TBitmapPrinterOutput* output_ = nullptr;  // the printer's
  TPrinter* old_ = nullptr;
};

TEST_F(TablePrintWhileEditing, TheEditedCellPrintsItsTextAndGoesInEitherOrder) {
  enum TStep { kOpen, kType, kPaginate, kPrint, kClose, kFreePagination };
  const struct {
    const char* Name;
    std::initializer_list<TStep> Steps;
  } cases[] = {
      {"paginated while open, printed after it closed", {kOpen, kType, kPaginate, kClose, kPrint}},
      {"paginated while open, printed while open", {kOpen, kType, kPaginate, kPrint, kClose, kPrint}},
      {"paginated before it opened, printed while open", {kOpen, kType, kClose, kPaginate, kOpen, kPrint}},
      {"paginated while open, the pagination freed first",
       {kOpen, kType, kPaginate, kFreePagination, kClose}},
      {"paginated while open, the editor closed first", {kOpen, kType, kPaginate, kClose, kFreePagination}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeEditor();
    for (TStep step : c.Steps) switch (step) {
        case kOpen:
          ASSERT_NE(OpenCell(), nullptr);
          break;
        case kType:
          table_->InplaceEditor->InsertText("typed");
          break;
        case kPaginate:
          Paginate();
          break;
        case kPrint:
          EXPECT_GT(PrintedRed(), 20) << "the cell's text is on the page";
          break;
        case kClose:
          CloseCell();
          break;
        case kFreePagination:
          print_.reset();
          break;
      }
    if (table_->InplaceEditor) CloseCell();
    EXPECT_EQ(table_->GetCell(0, 0)->GetItemText(0), "typed");
    print_.reset();
    Free(main_);
  }
}

}  // namespace
}  // namespace tk
