// A cell edited in place: Edit opens the table's editor on it. A table nested in a cell of a viewer: the cell
// keeps the record of the inner cell edited in place, as a viewer keeps the one of its own tables, and
// passes the choice of its own cell up to its table. A cell that goes lets the live-spelling walk and its
// print copies go of it.
#include <utility>

#include "richtext/layout/FormattedData.h"
#include "richtext/tables/TableCellData.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/TablePrinting.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

TRPTableCellData::~TRPTableCellData() {
  ForgetInLiveSpelling();
  for (TCellPtblRPData* copy : std::exchange(PrintCopies, {})) copy->SourceGone();
  if (TRPTableItemInfo* table = GetTable()) table->ForgetInplaceCell(this);
}

TCustomRPData* TRPTableCellData::Edit() {
  if (TCustomRPData* content = GetContentData(); content != this) return content;
  int row, col;
  if (TRPTableItemInfo* table = GetTable(); table && table->FindCellPosition(this, row, col))
    table->EditCellAt(row, col);
  return GetContentData();
}

TCustomRPFormattedData* TRPTableCellData::GetActiveInplaceData() {
  return ActiveInplaceData ? dynamic_cast<TCustomRPFormattedData*>(ActiveInplaceData->GetContentData())
                           : nullptr;
}

void TRPTableCellData::SetInplaceEditing(TCustomRPData* document, TCustomRPItemInfo* item) {
  if (TRPTableItemInfo* table = GetTable()) table->TakeInplaceCell(this);
  TRPItemFormattedData::SetInplaceEditing(document, item);
  if (ActiveInplaceData && ActiveInplaceData != document) ClearInplaceEditing(ActiveInplaceData);
  ActiveInplaceData = document;
  ActiveInplaceItem = item;
}

void TRPTableCellData::ClearInplaceEditing(TCustomRPData* document) {
  TRPItemFormattedData::ClearInplaceEditing(document);
  TCustomRPData* content = GetContentData();
  // The inner table's leaving deselects its cell, whose deselection asks this cell again.
  if ((State | content->State) & rpstClearingInplace) return;
  if (!ActiveInplaceData ||
      (document != ActiveInplaceData && document != ActiveInplaceData->GetContentData()))
    return;
  State |= rpstClearingInplace;
  content->State |= rpstClearingInplace;
  ScopeGuard cleared([this, content] {
    State &= ~rpstClearingInplace;
    content->State &= ~rpstClearingInplace;
  });
  if (TCustomRPFormattedData* inner = GetActiveInplaceData()) inner->Deselect(nullptr, /*notify=*/true);
  ActiveInplaceData = nullptr;
  TCustomRPItemInfo* item = ActiveInplaceItem;
  ActiveInplaceItem = nullptr;
  if (item) item->MouseLeave();
}

void TRPTableCellData::AssignInplaceItem(TCustomRPData* document) {
  ActiveInplaceData = document;
  if (!document) ActiveInplaceItem = nullptr;
}

void TRPTableItemInfo::TakeInplaceCell(TRPTableCellData* cell) {
  int row, col;
  if (!FindCellPosition(cell, row, col)) return;
  if (auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument())) doc->SetInplaceEditing(cell, this);
  PartialRow = row;
  PartialCol = col;
}

void TRPTableItemInfo::ForgetInplaceCell(const TRPTableCellData* cell) {
  // While the cell that holds the table is itself going, it is no cell any more and keeps nothing.
  auto* host = dynamic_cast<TRPTableCellData*>(GetDocument());
  if (host && host->ActiveInplaceData == cell) host->AssignInplaceItem(nullptr);
}

}  // namespace tk
