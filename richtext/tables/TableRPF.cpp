// A table's RPF record and the component stream inside it: the carriers, the cell list "C" and the rows'
// alignments "RowVAlign". A read checks everything a stream claims before it allocates for it: the grid's
// size against the table caps and the read's budget, every entry against the positions still free, the
// nesting against rpMaxTableNesting; anything else fails the read, which then leaves an empty grid.
#include "richtext/tables/TableRPF.h"

#include <algorithm>
#include <vector>

#include "richtext/model/CustomRPData.h"
#include "richtext/model/RPComponentStreams.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/StyleLimits.h"
#include "richtext/model/TableCaps.h"
#include "richtext/tables/TablePrinting.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

TK_IMPLEMENT_CLASS(TD, TComponent)
TK_PROPERTIES(TD, TK_READONLY_PROPERTY(C, GetCell))
TK_IMPLEMENT_CLASS(TRPTableSW, TComponent)
TK_PROPERTIES(TRPTableSW, TK_READONLY_PROPERTY(T, GetTable))

namespace {

const char* const SWrongEndOfCellsList = "Wrong end of cells list";
const char* const STableSizeRefused = "Table size out of range";
const char* const SWrongRowVAlign = "Wrong row alignment list";

// Lengths read from streams stay within this, so that sums and products of them (borders times two plus a
// width, a width times the twips per pixel) stay within 32 bits.
constexpr TRPValueRange kLoadedLengthRange{-32767, 32767};

// A run of the table's rows that a save writes.
struct TRowBlock {
  int First = 0, Count = 0;
};

// The rows a save writes, in order: the heading rows (when a page part starts below them), then the saved
// range, both within the grid.
std::vector<TRowBlock> SavedRowBlocks(const TRPTableItemInfo& table) {
  const int rowCount = table.Rows->Count();
  if (!table.RPFSavingPart) return {{0, rowCount}};
  const int first = std::clamp(table.RPFPartStartRow, 0, rowCount);
  const int count = std::clamp(table.RPFPartRowCount, 0, rowCount - first);
  const int heading = static_cast<int>(std::clamp<Longint>(table.HeadingRowCount, 0, rowCount));
  std::vector<TRowBlock> blocks;
  if (heading > 0 && first >= heading) blocks.push_back({0, heading});
  blocks.push_back({first, count});
  return blocks;
}

void WriteTableRecord(TRPTableItemInfo* table, TStream* stream, TCustomRPData* rpData, Longint paraNo,
                      const AnsiString& name, bool forceSameAsPrev) {
  const bool binary = rpData->GetRPFOptions().Contains(rpfoSaveBinary);
  WriteRPFItemHeader(stream, table, rpData, table->GetExtraPropertyCount() + 3, paraNo, forceSameAsPrev,
                     MakeRPFItemOptions(table->ItemOptions, forceSameAsPrev),
                     binary ? rpfReadModeBinary : rpfReadModeText, "");
  WriteStreamLine(stream, name);
  table->SaveExtraProperties(stream);
  WriteStreamLine(stream, "1");
  TOwned<TRPTableSW> carrier(Create<TRPTableSW>(nullptr));
  carrier->Table = table;
  if (binary)
    WriteComponentBlock(stream, carrier.get());
  else
    WriteStreamLine(stream, ComponentToHex(carrier.get()));
}

// The table data of a record: the carrier's stream, read into the table. False when the table would
// nest deeper than the cap or the stream is not a whole, sound table.
bool ReadTableData(TRPTableItemInfo* table, std::string_view data, bool binary) {
  if (table->GetNestingLevel() >= rpMaxTableNesting) return false;
  table->RPFPartStartRow = 0;
  // A separator is written whenever it is not empty (an empty string is every string property's default
  // in a component stream): one the stream leaves out was empty.
  table->TextRowSeparator.clear();
  table->TextColSeparator.clear();
  TOwned<TRPTableSW> carrier(Create<TRPTableSW>(nullptr));
  carrier->Table = table;
  if (!(binary ? LoadComponentInto(data, carrier.get()) : LoadComponentIntoFromHex(data, carrier.get())))
    return false;
  table->ClampLoadedValues();
  return table->Rows->CheckInvariants().empty();
}

}  // namespace

// ------------------------------------------------------------------------------------------------ carriers

TRPTableSW::TRPTableSW(TComponent* owner) : TComponent(owner), CellCarrier(Create<TD>(nullptr)) {}

void TRPTableSW::DefineProperties(TFiler* filer) {
  TComponent::DefineProperties(filer);
  if (!Table) return;
  filer->DefineProperty("C", TReaderProc(this, &TRPTableSW::ReadCells),
                        TWriterProc(this, &TRPTableSW::WriteCells), true);
  filer->DefineProperty("RowVAlign", TReaderProc(this, &TRPTableSW::ReadRowVAlign),
                        TWriterProc(this, &TRPTableSW::WriteRowVAlign), Table->HasRowVAlign());
}

// ------------------------------------------------------------------------------------------------- record

void TRPTableItemInfo::SaveRPF(TStream* stream, TCustomRPData* rpData, int, Longint paraNo,
                               const AnsiString& name, const TRPMultiDrawItemPart* part,
                               bool forceSameAsPrev) {
  const auto* rows = dynamic_cast<const TRPTablePrintPart*>(part);
  RPFSavingPart = rows != nullptr;
  RPFPartStartRow = rows ? rows->StartRow : 0;
  RPFPartRowCount = rows ? rows->RowCount : Rows->Count();
  WriteTableRecord(this, stream, rpData, paraNo, name, forceSameAsPrev);
}

bool TRPTableItemInfo::ReadRPFLine(std::string_view line, TCustomRPData*, Longint readMode, int lineNo,
                                   int lineCount, AnsiString& name, TRPFLineMode& lineMode,
                                   TRPFReaderState&) {
  const bool binary = readMode == rpfReadModeBinary;
  if (lineNo == 0) {
    name = AnsiString(line);
    return lineCount >= 3;  // a record without its "1" and its data holds no table
  }
  if (lineNo == lineCount - 1) return ReadTableData(this, line, binary);
  if (lineNo == lineCount - 2) {
    if (binary) lineMode = TRPFLineMode::BinaryNext;
    return true;
  }
  ReadPropertyLine(line);
  return true;
}

// -------------------------------------------------------------------------------------------------- cells

void TRPTableItemInfo::WriteCells(TWriter* writer, TD* cellCarrier) {
  BeginBusy();
  ScopeGuard busy([&] { EndBusy(); });
  const std::vector<TRowBlock> blocks = SavedRowBlocks(*this);
  Longint rowCount = 0;
  for (const TRowBlock& b : blocks) rowCount += b.Count;
  writer->WriteInteger(rowCount);
  if (rowCount <= 0) return;
  const int colCount = Rows->GetColCount();
  writer->WriteInteger(colCount);
  writer->WriteListBegin();
  for (const TRowBlock& b : blocks)
    for (int r = b.First; r < b.First + b.Count; ++r)
      for (int c = 0; c < colCount; ++c) {
        // A cell is written at the first position of it that the block shows: its own, or the block's first
        // row when it starts above the block; its rows end with the block's.
        int cellRow = r, cellCol = c;
        TRPTableCellData* cell = GetCell(r, c);
        if (!cell) cell = Rows->FindCoveringCell(r, c, cellRow, cellCol);
        if (cellCol != c || (cellRow != r && r != b.First)) continue;
        writer->WriteInteger(cell->ColSpan);
        writer->WriteInteger(std::min<Longint>(Longint{cellRow} + cell->RowSpan, b.First + b.Count) - r);
        cellCarrier->Cell = cell;
        writer->WriteComponent(cellCarrier);
      }
  cellCarrier->Cell = nullptr;
  writer->WriteListEnd();
}

void TRPTableItemInfo::ReadCells(TReader* reader, TD* cellCarrier) {
  ReleaseLinks();
  const Longint rowCount = reader->ReadInteger();
  if (rowCount == 0) {
    Rows->Reset(0, 0);
    return;
  }
  const Longint colCount = reader->ReadInteger();
  if (!IsTableSizeAllowed(rowCount, colCount)) throw EReadError(STableSizeRefused);
  TTableReadBudgetScope budget;
  if (!budget.Budget().Take(Int64{rowCount} * colCount)) throw EReadError(STableSizeRefused);

  // Every position starts empty and gets the cell of the entry that covers it; a position no entry covers,
  // or one that two entries cover, is damage.
  ScopeGuard damaged([&] { Rows->Reset(0, 0); });
  Rows->Reset(0, 0);
  for (int r = 0; r < rowCount; ++r) {
    TRPTableRow* row = Rows->AddRow(0);
    for (int c = 0; c < colCount; ++c) row->InsertEmptyPosition(c);
  }
  std::vector<bool> covered(static_cast<size_t>(rowCount * colCount));
  const auto at = [&](Longint r, Longint c) { return covered[static_cast<size_t>(r * colCount + c)]; };
  reader->ReadListBegin();
  for (int r = 0; r < rowCount; ++r)
    for (int c = 0; c < colCount; ++c) {
      if (at(r, c)) continue;
      if (reader->EndOfList()) throw EReadError(SWrongEndOfCellsList);
      const Longint colSpan = reader->ReadInteger();
      const Longint rowSpan = reader->ReadInteger();
      if (colSpan < 1 || rowSpan < 1) throw EReadError(SWrongEndOfCellsList);
      // Spans reaching past the table end at its edge, as a merge clips them.
      const int cols = static_cast<int>(std::min(colSpan, colCount - c));
      const int rows = static_cast<int>(std::min(rowSpan, rowCount - r));
      for (int rr = r; rr < r + rows; ++rr)
        for (int cc = c; cc < c + cols; ++cc) {
          if (at(rr, cc)) throw EReadError(SWrongEndOfCellsList);
          covered[static_cast<size_t>(rr * colCount + cc)] = true;
        }
      TRPTableRow* row = Rows->GetRow(r);
      auto* cell = Create<TRPTableCellData>(row);
      row->PutCellAt(c, cell);
      cell->ColSpan = cols;
      cell->RowSpan = rows;
      cellCarrier->Cell = cell;
      ReadComponentInto(reader, cellCarrier);
    }
  cellCarrier->Cell = nullptr;
  if (!reader->EndOfList()) throw EReadError(SWrongEndOfCellsList);
  reader->ReadListEnd();
  damaged.Dismiss();
}

// ------------------------------------------------------------------------------------------ row alignment

bool TRPTableItemInfo::HasRowVAlign() const {
  for (const TRowBlock& b : SavedRowBlocks(*this))
    for (int r = b.First; r < b.First + b.Count; ++r)
      if (Rows->GetRow(r)->DefaultVAlign != rpcTop) return true;
  return false;
}

void TRPTableItemInfo::WriteRowVAlign(TWriter* writer) {
  writer->WriteListBegin();
  for (const TRowBlock& b : SavedRowBlocks(*this))
    for (int r = b.First; r < b.First + b.Count; ++r)
      writer->WriteInteger(Longint{Rows->GetRow(r)->DefaultVAlign});
  writer->WriteListEnd();
}

void TRPTableItemInfo::ReadRowVAlign(TReader* reader) {
  reader->ReadListBegin();
  for (int r = 0; r < Rows->Count(); ++r) {
    if (reader->EndOfList()) throw EReadError(SWrongRowVAlign);
    const Longint value = reader->ReadInteger();
    if (value < rpcTop || value > rpcVDefault) throw EReadError(SWrongRowVAlign);
    Rows->GetRow(r)->DefaultVAlign = static_cast<TRPCellVAlign>(value);
  }
  if (!reader->EndOfList()) throw EReadError(SWrongRowVAlign);
  reader->ReadListEnd();
}

// ---------------------------------------------------------------------------------------- loaded values

void TRPTableItemInfo::ClampLoadedValues() {
  for (Longint* length : {&BestWidth, &BorderWidth, &BorderVSpacing, &BorderHSpacing, &CellBorderWidth,
                          &CellPadding, &VRuleWidth, &HRuleWidth, &CellVSpacing, &CellHSpacing})
    *length = kLoadedLengthRange(*length);
  // A negative count would make a saved page part claim fewer rows than it holds.
  HeadingRowCount = std::max<Longint>(HeadingRowCount, 0);
  Rows->ForEachCell([](TRPTableCellData* cell, int, int) {
    cell->BestWidth = kLoadedLengthRange(cell->BestWidth);
    cell->BestHeight = kLoadedLengthRange(cell->BestHeight);
  });
}

}  // namespace tk
