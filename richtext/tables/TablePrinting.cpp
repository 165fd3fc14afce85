// Tables on paper: the print draw item with its print layout and print copies, and the cutting of a table
// into parts of whole rows that the row blocks (TableRowBlocks.cpp) keep together.
#include "richtext/tables/TablePrinting.h"

#include <algorithm>

#include "richtext/layout/LayoutMath.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/tables/TableRows.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Lays a table out for a print device and cuts it into page parts of whole rows.
// CreatePrintingDrawItem builds the draw item with a list of print copies of the cells, and LayOut
// fills in the row positions that all the splitting arithmetic reads. InitSplit then puts the body
// rows into one part, and each SplitAtHeight shortens the last part and appends the rest as a new
// one, so the calls must come in that order. A copy shares its cell's items, and cell and copy
// point at each other so that either can be detached from the other.
TK_IMPLEMENT_CLASS(TCellPtblRPData, TRectPtblRPData)
TK_IMPLEMENT_CLASS(TRPTablePrintPart, TRPMultiDrawItemPart)
TK_IMPLEMENT_CLASS(TRPTablePrintInfo, TRPMultiDrawItemInfo)

// ----------------------------------------------------------------------------------- the print copy

TCellPtblRPData::TCellPtblRPData(TCustomPrintableRPData* parent, TRPTableCellData* cell)
    : TRectPtblRPData(parent->Host(), parent, cell->GetContentData()), FCell(cell) {
  cell->PrintCopies.push_back(this);
}

// The cell's list must not keep a pointer to a dead copy. After SourceGone there is no cell left
// to unregister from.
void TCellPtblRPData::BeforeDestruction() {
  if (FCell) std::erase(FCell->PrintCopies, this);
  TRectPtblRPData::BeforeDestruction();
}

// Source and shared items change together, so a copy doesn't read one holder's items against
// another's data.
void TCellPtblRPData::Follow(TCustomRPData* holder) {
  SourceData = holder;
  SetSharedItems(holder);
}

void TRPTableCellData::PrintCopiesFollow(TCustomRPData* holder) {
  for (TCellPtblRPData* copy : PrintCopies) copy->Follow(holder);
}

// Clearing FCell keeps BeforeDestruction away from the cell later. The shared items are detached
// before Clear, so that Clear doesn't work on items the copy only borrowed.
void TCellPtblRPData::SourceGone() {
  FCell = nullptr;
  SourceData = nullptr;
  DetachSharedItems();
  Clear();
}

// ----------------------------------------------------------------------------------- the table's side

TRPDrawLineInfo* TRPTableItemInfo::CreatePrintingDrawItem(TCustomRPData* rpData,
                                                          const TRPScreenAndDevice& res) {
  auto* printData = dynamic_cast<TCustomPrintableRPData*>(rpData);
  if (!printData) return nullptr;
  // The item stays owned here until release, so an exception while copying cells frees it.
  TOwned<TRPTablePrintInfo> d(Create<TRPTablePrintInfo>(this, res));
  TRPList& copies = *d->FormattingInfo->Cells;
  for (int r = 0; r < Rows->Count(); ++r)
    for (int c = 0; c < Rows->GetColCount(); ++c) {
      TRPTableCellData* cell = GetCell(r, c);
      // A cell that says nothing prints its background and border only.
      if (!cell || (cell->ColSpan == 1 && cell->RowSpan == 1 && !cell->HasData(/*forSaving=*/true))) {
        // The null entry keeps the list in step with the grid: with 4 columns, row 2, column 1 is
        // entry 2 * 4 + 1 = 9.
        copies.Add(nullptr);
        continue;
      }
      auto* copy = Create<TCellPtblRPData>(printData, cell);
      copies.Add(copy);
      copy->Color = GetCellColor(cell);
      copy->ParentBackground = cell->Color == clNone;
    }
  return d.release();
}

// ------------------------------------------------------------------------------------ the draw item

TRPTablePrintInfo::TRPTablePrintInfo(TRPTableItemInfo* table, const TRPScreenAndDevice& res)
    : Table(table),
      DeviceRecord(res),
      FormattingInfo(Create<TRPTableItemFormattingInfo>(/*withCells=*/true)),
      RepeatHeadings(table->HeadingRowsRepeatable()) {}

void TRPTablePrintInfo::LayOut(Longint docWidth, TCanvas* canvas) {
  // CalcLayout measures with the table's DeviceInfo, which is swapped for the print device only
  // until this method returns. The results go into this item's own FormattingInfo.
  TemporaryChange<const TRPScreenAndDevice*> scaled(Table->DeviceInfo, &DeviceRecord);
  Table->CalcLayout(docWidth, FormattingInfo.get(), canvas, /*force=*/false, /*reformatEditor=*/false);
  Width = FormattingInfo->TableWidth;
  Height = FormattingInfo->TableHeight;
}

int TRPTablePrintInfo::RowCount() const {
  // The smallest of the three counts keeps every row index below it valid in the table and in both
  // layout lists.
  return std::min({Table->Rows->Count(), FormattingInfo->RowTops.Count(), FormattingInfo->RowSizes.Count()});
}

int TRPTablePrintInfo::FirstBodyRow() const {
  return RepeatHeadings ? static_cast<int>(std::clamp<Longint>(Table->HeadingRowCount, 0, RowCount())) : 0;
}

Int64 TRPTablePrintInfo::RowBottom(int row) const {
  return Int64{FormattingInfo->RowTops[row]} + FormattingInfo->RowSizes[row];
}

Int64 TRPTablePrintInfo::Frame() const {
  // The height a part needs besides its own rows: what lies above the first body row plus what
  // lies below the last row. With the first body row at 25, the last row's bottom at 185 and a
  // Height of 190, that is 25 + 5 = 30.
  return Int64{FormattingInfo->RowTops[FirstBodyRow()]} + Height - RowBottom(RowCount() - 1);
}

bool TRPTablePrintInfo::InitSplit() {
  // Repeated headings that take up all the rows leave no body to cut, so such a table isn't split.
  const int rows = RowCount();
  if (!Table->PrintOptions.Contains(rptoRowsSplit) || (RepeatHeadings && Table->HeadingRowCount >= rows))
    return false;
  const int first = FirstBodyRow();
  PartsList.Clear();
  PartsList.Add(Create<TRPTablePrintPart>(first, rows - first, Height));
  return true;
}

bool TRPTablePrintInfo::CanStartOnPage(Longint remainingHeight) {
  const int first = FirstBodyRow(), rows = RowCount();
  if (first >= rows) return false;
  // The first body block must fit together with the space below the last row. With a last bottom
  // of 185, a Height of 190 and a block ending at 65, the remaining height must exceed 70.
  return RowBottom(Table->GetRowBlockEnd(first)) < Int64{remainingHeight} + RowBottom(rows - 1) - Height;
}

bool TRPTablePrintInfo::SplitAtHeight(Longint pageHeight) {
  if (PartsList.Count() == 0) throw ERichPaneError(SInternalPrintingError);
  TRPTablePrintPart& part = Part(PartsList.Count() - 1);
  const int rows = RowCount(), first = FirstBodyRow();
  // False means the last part stays as it is: it has one row, it fits the page, or there are no
  // body rows.
  if (part.RowCount <= 1 || pageHeight >= part.Height || first >= rows) return false;
  const int start = part.StartRow, end = start + part.RowCount;
  if (start < 0 || end > rows) throw ERichPaneError(SInternalPrintingError);
  // The page limit turned into a table coordinate that row bottoms can be compared with: a page of
  // 100, a start row at 25 and a frame of 30 give 95.
  const Int64 frame = Frame(), room = Int64{pageHeight} + FormattingInfo->RowTops[start] - frame;
  // The search starts at the second row, so the first is kept even if it is too tall and each cut
  // makes progress.
  int notFitting = start + 1;
  while (notFitting < end && RowBottom(notFitting) < room) ++notFitting;
  // The part is taller than the page, so its last row can't lie within the room; getting here
  // means heights and rows disagree.
  if (notFitting >= end) throw ERichPaneError(SInternalPrintingError);
  // The block that holds the first row not fitting moves on whole; the first block stays however tall.
  int cut = Table->GetRowBlockStart(notFitting);
  // GetRowBlockEnd gives the block's last row, hence the + 1: if rows 4 to 6 form the first block,
  // the cut falls at 7.
  if (cut <= start + 1) cut = Table->GetRowBlockEnd(start) + 1;
  const int kept = cut - start;
  // One block fills the whole part, so there is nothing to move on.
  if (kept == part.RowCount) return false;
  if (kept > part.RowCount) throw ERichPaneError(SInternalPrintingError);
  part.RowCount = kept;
  // Both parts are charged the frame. With 20-high rows from 25 to 185 and a room of 95, three
  // rows stay (bottom 85): 30 + 85 - 25 = 90 here and 30 + 185 - 85 = 130 for the rest.
  part.Height = Clamp32(frame + RowBottom(cut - 1) - FormattingInfo->RowTops[start]);
  PartsList.Add(Create<TRPTablePrintPart>(
      cut, rows - cut, Clamp32(frame + RowBottom(rows - 1) - FormattingInfo->RowTops[cut])));
  return true;
}

}  // namespace tk
