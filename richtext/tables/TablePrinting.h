// A table on paper: TRPTablePrintInfo, its print draw item, which holds a print layout of its own with a
// print copy of every cell that says something and which pagination may cut into parts of whole rows;
// TRPTablePrintPart, one such part; TCellPtblRPData, the print copy of one cell.
//
//   auto* d = static_cast<TRPTablePrintInfo*>(table->CreatePrintingDrawItem(printData, res));
//   d->InitSplit();          // one part of every body row, when the table may be split at all
//   d->SplitAtHeight(1000);  // the last part cut where its rows stop fitting a page of 1000 pixels
#pragma once

#include "richtext/layout/PrintableData.h"
#include "richtext/model/ScreenAndDevice.h"
#include "richtext/tables/TableItemInfo.h"

namespace tk {

// A cell's content printed into its rectangle of the table; it reads the cell's style sheet. It shares the
// items of the cell's content document: the cell tells its copies when it goes, and they let go of them.
class TCellPtblRPData : public TRectPtblRPData {
  TK_CLASS(TCellPtblRPData)

  // The print copy of cell's content for the printable document parent.
  TCellPtblRPData(TCustomPrintableRPData* parent, TRPTableCellData* cell);
  void BeforeDestruction() override;

  // The cell goes: the copy shares an empty list from now on and reads nothing of the cell.
  void SourceGone();
  // The cell's content moved into holder: the copy shares its items and reads its style sheet.
  void Follow(TCustomRPData* holder);
  TRPStyle* GetRPStyle() override { return SourceData ? SourceData->GetRPStyle() : nullptr; }

 private:
  TRPTableCellData* FCell;  // borrowed; nil once the cell has gone
};

// RowCount body rows from StartRow, printed below the heading rows when the table repeats them.
class TRPTablePrintPart : public TRPMultiDrawItemPart {
  TK_CLASS(TRPTablePrintPart)

  TRPTablePrintPart(int startRow, int rowCount, Longint height)
      : TRPMultiDrawItemPart(height), StartRow(startRow), RowCount(rowCount) {}

  int StartRow;
  int RowCount;
  Longint GetPartStart() const override { return StartRow; }
};

class TRPTablePrintInfo : public TRPMultiDrawItemInfo {
  TK_CLASS(TRPTablePrintInfo)

  // The draw item of table (borrowed) for a printer of the resolution res.
  TRPTablePrintInfo(TRPTableItemInfo* table, const TRPScreenAndDevice& res);

  TRPTableItemInfo* Table;  // borrowed
  // The table's DeviceInfo while it lays out and prints this draw item.
  TRPScreenAndDevice DeviceRecord;
  // The print layout, with the print copies of the cells.
  TOwned<TRPTableItemFormattingInfo> FormattingInfo;
  // The heading rows begin every part, as they form a block of their own.
  bool RepeatHeadings = false;

  // The print layout in docWidth device pixels; the draw item takes its size.
  void LayOut(Longint docWidth, TCanvas* canvas);
  // The first body row: after the heading rows when they repeat, else 0.
  int FirstBodyRow() const;
  TRPTablePrintPart& Part(int n) { return static_cast<TRPTablePrintPart&>(PartsList.GetItem(n)); }

  // The size is the print layout's.
  void SetSize(Longint, Longint) override {}
  // False when the table prints whole: rows may not be split, or every row is a heading row.
  bool InitSplit() override;
  // Whether the table's top down to the end of its first block of body rows, with the frame below, fits
  // into remainingHeight.
  bool CanStartOnPage(Longint remainingHeight) override;
  // Cuts the last part before the first block of rows that does not fit a page of pageHeight (the first
  // block stays even when taller than the page). ERichPaneError "Internal printing error" without a part
  // or with a part the rows do not match.
  bool SplitAtHeight(Longint pageHeight) override;

 private:
  // The rows the print layout placed.
  int RowCount() const;
  Int64 RowBottom(int row) const;
  // What a part takes besides its body rows: the top border and the heading rows, the bottom spacing
  // and border.
  Int64 Frame() const;
};

}  // namespace tk
