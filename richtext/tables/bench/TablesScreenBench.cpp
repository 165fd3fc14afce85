// Benchmark, on a real editor window under Wine: one screen of a 10,000-row table painted beside the same
// screen of a 100-row table (the goal: within 1.5 times), and one character typed into an open cell editor
// whose height stays the same, as a fraction of formatting the whole document (the goal: below 1 %).
#include <algorithm>
#include <cstdio>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/model/RPStyle.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/win32/TableCellEditor.h"
#include "tests/support/WallClockBench.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {
namespace {

constexpr int kCols = 4;
constexpr int kScreenWidth = 640, kScreenHeight = 900;

struct TBench {
  TOwned<TRPStyle> Style{Create<TRPStyle>(nullptr)};
  TOwned<TForm> Form{Create<TForm>(nullptr, CreateNew)};
  TRichPaneEdit* Editor = nullptr;
  TRPTableItemInfo* Table = nullptr;

  TBench() {
    Form->SetBorderStyle(bsNone);
    Form->SetBoundsRect({0, 0, kScreenWidth + 20, kScreenHeight + 20});
    Form->Show();
    Editor = new TRichPaneEdit(Form.get());
    Editor->SetParent(Form.get());
    Editor->SetBoundsRect({0, 0, kScreenWidth, kScreenHeight});
    Editor->SetStyle(Style.get());
    Editor->HandleNeeded();
  }

  // A paragraph, a table of short texts and a paragraph, formatted. Every text has as many characters
  // whatever the row count, so that both tables show as much text on a screen.
  void Build(int rows) {
    Editor->Clear();
    Editor->AddText("before the table", 0, 0);
    Table = TRPTableItemInfo::CreateWithSize(rows, kCols, Editor->RPData());
    Table->Rows->ForEachCell([](TRPTableCellData* cell, int r, int c) {
      char text[32];
      std::snprintf(text, sizeof text, "row %05d column %d", r, c);
      cell->SetItemText(0, text);
    });
    Editor->RPData()->AddItem("", Table);
    Editor->AddText("after the table", 0, 0);
    Editor->Format();
  }

  // Painting what the window shows, scrolled to the middle of the table, into a bitmap of its size.
  double PaintScreenSeconds() {
    Editor->ScrollToPixelY(std::max<int>(0, Table->GetHeight() / 2 - kScreenHeight / 2), /*redraw=*/false);
    const TRect client = Editor->ClientRect();
    auto bitmap = Own(Create<TBitmap>());
    bitmap->SetSize(client.Right, client.Bottom);
    return testsupport::BestWallSeconds(30, [&] {
      Editor->RPData()->PaintBackground(bitmap->Canvas(), client);
      Editor->RPData()->PaintTo(bitmap->Canvas(), client);
    });
  }
};

int Run() {
  TUnitScope units;
  TBench bench;

  bench.Build(100);
  const double small = bench.PaintScreenSeconds();
  bench.Build(10000);
  const double large = bench.PaintScreenSeconds();
  std::printf("one screen (%d x %d px) of a table of %d columns, scrolled to its middle:\n", kScreenWidth,
              kScreenHeight, kCols);
  std::printf("  100 rows:    %8.3f ms\n", small * 1000);
  std::printf("  10,000 rows: %8.3f ms  (10,000 / 100 = %.2f, goal within 1.5)\n", large * 1000,
              large / small);

  // Typing into a cell of the 10,000-row table: each character is taken back untimed, so that the cell
  // keeps its one line and its height.
  const double format = testsupport::BestWallSeconds(3, [&] { bench.Editor->Format(); });
  TRPTableItemInfo::TCellEditorOpening opening;
  opening.CaretAtEnd = true;
  bench.Table->OpenCellEditor(-1, 5000, 1, opening);
  TRPTableInplaceEdit* cell = bench.Table->InplaceEditor;
  if (!cell) {
    std::printf("the cell editor did not open\n");
    return 1;
  }
  double typed = 1e9;
  for (int i = 0; i < 50; ++i) {
    typed = std::min(typed, testsupport::BestWallSeconds(1, [&] { cell->InsertText("x"); }));
    cell->Undo();
  }
  std::printf("formatting the 10,000-row document: %8.2f ms\n", format * 1000);
  std::printf("one character typed in a cell:      %8.3f ms  (%.3f %% of the format, goal below 1 %%)\n",
              typed * 1000, typed / format * 100);
  return 0;
}

}  // namespace
}  // namespace tk

int main() { return tk::Run(); }
