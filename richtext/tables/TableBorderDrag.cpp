// Committing a dragged column or row border: the new best widths (percentages in a percent column) and
// heights of the cells that end at the border, as one undo step of the editing document.
#include <algorithm>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/EditorHost.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/tables/TableItemInfo.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// -(part * 100 / whole) as a best width, at least 1 percent (-1); part * 100 is taken in 64 bits.
TRPHTMLLength PercentOf(Int64 part, Int64 whole) {
  return Clamp32(std::min<Int64>(-(part * 100 / whole), -1));
}

}  // namespace

// ------------------------------------------------------------------------------------------ undo groups

bool TRPTableItemInfo::CanChangeDocument() {
  if (!IsInEditor()) return false;
  auto* root = dynamic_cast<TRPEditRPData*>(GetDocument()->GetAbsoluteRootData());
  // Asked as a change from outside: the table still holds the mouse while a drag ends.
  return root && (!root->EditorHost() || root->EditorHost()->CanChange(/*fromOutside=*/true));
}

void TRPTableItemInfo::BeginTableUndoGroup() {
  TRPEditRPData* edit = (State & rptsAttached) ? GetEditData() : nullptr;
  if (!edit) return;
  edit->BeginUndoGroup(TRPUndoType::rputModifyItem, /*finishInner=*/true);
  edit->SetUndoGroupMode(true);
}

void TRPTableItemInfo::EndTableUndoGroup() {
  TRPEditRPData* edit = (State & rptsAttached) ? GetEditData() : nullptr;
  if (!edit) return;
  edit->SetUndoGroupMode(false);
  // A change that changed nothing leaves no step.
  edit->UndoList->DropEmptyLastGroup();
}

// ----------------------------------------------------------------------------------------------- columns

void TRPTableItemInfo::ResizeCol(int col, Longint newWidth, bool changeTableWidth) {
  LayOutIfChanged();
  const TRPTableItemFormattingInfo& info = *FormattingInfo;
  const int colCount = Rows->GetColCount();
  // The lists are read at col - 1 .. col + 1: a column the layout has not placed changes nothing.
  if (col < 0 || col >= colCount || info.ColumnLefts.Count() < colCount ||
      info.ColumnWidths.Count() < colCount)
    return;
  const int itemNo = GetMyItemNo();
  TRPEditRPData* edit = GetEditData();
  Longint paraWidth = 0;
  if (edit && itemNo >= 0) edit->SaveItemParaWidth(itemNo, paraWidth);
  const bool last = col == colCount - 1;
  {
    BeginTableUndoGroup();
    ScopeGuard ended([&] { EndTableUndoGroup(); });
    if (Rows->ColumnHasPercentWidth(col)) {
      const Int64 room = Int64{info.TableWidth} - GetFixedWidth();
      // Columns without room (negative spacings can leave none) have no percentage to take.
      if (room > 0) {
        const Int64 a = last ? Int64{newWidth} - (Int64{BorderWidth} + BorderHSpacing + CellBorderWidth) / 2
                             : Int64{newWidth} - (Int64{CellBorderWidth} + CellHSpacing / 2);
        bool single = false;
        Rows->ForEachCell([&](TRPTableCellData* cell, int r, int c) {
          if (c == col && cell->ColSpan == 1) {
            SetCellBestWidth(itemNo, PercentOf(a, room), r, c);
            single = true;
          }
        });
        Rows->ForEachCell([&](TRPTableCellData* cell, int r, int c) {
          if (c >= col || Int64{c} + cell->ColSpan - 1 != col) return;
          SetCellBestWidth(itemNo, single ? 0 : PercentOf(a + info.ColumnLefts[col] - cell->Left, room), r,
                           c);
        });
      }
    } else {
      ApplyColWidth(col, newWidth, /*isNext=*/false);
      if (!changeTableWidth && !last && !Rows->ColumnHasPercentWidth(col + 1))
        ApplyColWidth(col + 1, newWidth, /*isNext=*/true);
    }
  }
  FormattingInfo->TableWidth = 0;
  if (!edit || itemNo < 0) return;
  edit->ReformatIfParaWidthChanged(itemNo, paraWidth);
  edit->NotifyChanged(/*clearRedo=*/true);
}

void TRPTableItemInfo::ApplyColWidth(int col, Longint newWidth, bool isNext) {
  const TRPTableItemFormattingInfo& info = *FormattingInfo;
  const bool last = col == Rows->GetColCount() - 1;
  Int64 outer = newWidth;
  if (isNext) {
    // What is left for the column from the dragged border to its own right boundary.
    const Int64 right =
        last ? Int64{info.TableWidth} - (Int64{BorderWidth} + BorderHSpacing + CellBorderWidth) / 2
             : Int64{info.ColumnLefts[col + 1]} - CellBorderWidth - (Int64{CellHSpacing} + 1) / 2;
    outer = right - info.ColumnLefts[col - 1] - (Int64{CellHSpacing} + 1) / 2 - newWidth - CellBorderWidth;
  }
  const Int64 content =
      last ? outer - Int64{2} * CellPadding - (Int64{BorderWidth} + BorderHSpacing + CellBorderWidth + 1) / 2
           : outer - Int64{2} * CellPadding - CellBorderWidth - CellHSpacing / 2;
  const int itemNo = GetMyItemNo();
  bool single = false;
  Rows->ForEachCell([&](TRPTableCellData* cell, int r, int c) {
    if (c != col || cell->ColSpan != 1) return;
    SetCellBestWidth(itemNo, Clamp32(std::max<Int64>(content, 1)), r, c);
    single = true;
  });
  if (isNext) return;
  Rows->ForEachCell([&](TRPTableCellData* cell, int r, int c) {
    if (c >= col || Int64{c} + cell->ColSpan - 1 != col) return;
    const Int64 width = Int64{cell->Width} + newWidth - info.ColumnWidths[col] - Int64{2} * CellPadding;
    SetCellBestWidth(itemNo, single ? 0 : Clamp32(std::max<Int64>(width, 1)), r, c);
  });
}

// -------------------------------------------------------------------------------------------------- rows

void TRPTableItemInfo::ResizeRow(int row, Longint newHeight) {
  LayOutIfChanged();
  const TRPTableItemFormattingInfo& info = *FormattingInfo;
  const int rowCount = Rows->Count();
  if (row < 0 || row >= rowCount || info.RowTops.Count() < rowCount) return;
  const Int64 height =
      row == rowCount - 1
          ? Int64{newHeight} - Int64{2} * CellPadding -
                (Int64{BorderWidth} + BorderVSpacing + CellBorderWidth + 1) / 2
          : Int64{newHeight} - Int64{2} * CellPadding - (CellVSpacing / 2 + Int64{CellBorderWidth});
  const int itemNo = GetMyItemNo();
  {
    BeginTableUndoGroup();
    ScopeGuard ended([&] { EndTableUndoGroup(); });
    bool single = false;
    Rows->ForEachCell([&](TRPTableCellData* cell, int r, int c) {
      if (r != row || cell->RowSpan != 1) return;
      SetCellBestHeight(itemNo, Clamp32(std::max<Int64>(height, 0)), r, c);
      single = true;
    });
    Rows->ForEachCell([&](TRPTableCellData* cell, int r, int c) {
      if (r >= row || Int64{r} + cell->RowSpan - 1 != row) return;
      const Int64 spanned = height + info.RowTops[row] - cell->Top;
      SetCellBestHeight(itemNo, single ? 0 : Clamp32(std::max<Int64>(spanned, 0)), r, c);
    });
  }
  FormattingInfo->TableWidth = 0;
  TRPEditRPData* edit = GetEditData();
  if (!edit || itemNo < 0) return;
  edit->ReformatAfterItemChange(/*fullReformat=*/false, /*formatOption=*/false, /*updateCaret=*/false, itemNo,
                                /*secondFormatOption=*/false);
  edit->InvalidateHost();
  edit->NotifyChanged(/*clearRedo=*/true);
}

}  // namespace tk
