// RTF import of tables. RTF gives a table row by row, each row with cell edges of its own; the table's
// columns are the union of the edges of all its rows (edges within a twip of each other are one), so the
// grid is made once the table has ended and every edge is known. Until then each completed row keeps its
// cells' documents and the look its definition gives them. Every path keeps the text: cells a row filled
// past its definition, merge marks that point nowhere, rows past the caps and text after the last row all
// come in as cells or paragraphs.
#include "richtext/tables/RTFTableImport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/formats/RTFSectionProperties.h"
#include "richtext/model/TableCaps.h"
#include "richtext/tables/TableItemInfo.h"

namespace tk {
namespace {

// Cells a row filled past its definition get a width of their own: an inch.
constexpr Int64 kUndefinedCellWidth = 1440;
// The table's and its cells' lengths stay within what their arithmetic takes.
constexpr double kMaxImportedLength = 32767;

// Twips to pixels, rounded (halves to even) and kept within the lengths' range.
Longint TwipsToPixels(double twips, double f) {
  return static_cast<Longint>(std::clamp(std::nearbyint(twips * f), -kMaxImportedLength, kMaxImportedLength));
}

Longint ClampLength(Int64 v) {
  return static_cast<Longint>(std::clamp<Int64>(v, -Int64{32767}, Int64{32767}));
}

// RTF border sides: 0 left, 1 top, 2 right, 3 bottom.
bool HasLine(const TRPRTFParaBorder& border, int side) {
  const TRPRTFBorderSide* s = border.FindSide(side);
  return s && s->Type != 0;
}

// The colour of the left side when it has a line, else the top side's; and of the right, else the bottom.
std::pair<TColor, TColor> BorderColorPair(const TRPRTFParaBorder& border) {
  const auto pick = [&](int first, int second) {
    if (HasLine(border, first)) return border.FindSide(first)->Color;
    const TRPRTFBorderSide* s = border.FindSide(second);
    return s ? s->Color : clNone;
  };
  return {pick(0, 1), pick(2, 3)};
}

// What a table cell takes from its RTF cell.
struct TImportedLook {
  TColor Color = clNone, BorderColor = clNone, BorderLightColor = clNone;
  bool Visible[4] = {};  // RTF side order
  Longint BestWidth = 0, BestHeight = 0;
  TRPCellVAlign VAlign = rpcTop;
};

// One RTF cell of a completed row.
struct TImportedCell {
  Int64 Left = 0, Right = 0;  // among the table's edges, in twips
  int Row = 0, LastRow = 0;   // the rows it spans, counted among the completed rows
  // Borrowed: the cell this one was merged into (the top-left cell of the area); nil for a cell of its own.
  TImportedCell* Owner = nullptr;
  // Its content; nil when the row filled no cell for it.
  TOwned<TRPTableCellData> Content;
  TImportedLook Look;
};

struct TImportedRow {
  std::vector<std::unique_ptr<TImportedCell>> Cells;  // left to right
  Int64 Left = 0, Right = 0;
};

// One table being read.
struct TTableInfo {
  TCustomRPData* Parent = nullptr;  // borrowed: the document the table goes into
  // The row being read, one cell per RTF cell; the cells of completed rows and the paragraphs of rows
  // past the caps were made in its row and go before it.
  TOwned<TRPTableItemInfo> Buffer;
  TOwned<TRPTableCellData> Overflow;
  std::vector<TImportedRow> Rows;
  TOwned<TRPTableItemInfo> Table;
  std::set<Int64> Edges;
  int Column = 0;       // the buffer cell being filled
  Int64 Positions = 0;  // rows x columns, as taken from the import's budget
  bool Overflowed = false;
  bool PageBreak = false;
  Byte Alignment = 0;
  int HeadingRows = 0;  // the completed rows up to the last heading row
  bool Visible[4] = {true, true, true, true};
  Int64 VSpacingSum = 0, TopSpacing = 0, BottomSpacing = 0, HSpacingSum = 0;
  Int64 PaddingSum = 0, PaddingCount = 0;
  Int64 BestWidth = 0;
  Int64 BorderWidthSum = 0, BorderSides = 0, CellBorderWidthSum = 0, CellBorderSides = 0;
  bool HSpacingGiven = false, VSpacingGiven = false, CellWidthsGiven = false;
  bool UniformCellBorderColors = true, OwnSizes = false;

  TRPTableRow* BufferRow() const { return Buffer->Rows->GetRow(0); }
};

class TTableBuilder : public TRPRTFTableBuilder {
 public:
  explicit TTableBuilder(TRPRTFImportHost& host) : FHost(host) {}
  // The innermost table first: its documents lie in the cells of the ones around it.
  ~TTableBuilder() override {
    while (!FStack.empty()) FStack.pop_back();
  }

  void HandleTableEvent(TRPRTFTableEventKind kind) override;
  void Finish() override {
    FIgnored = 0;
    while (!FStack.empty()) EndTable();
  }

 private:
  void StartTable();
  void EndCell();
  void EndRow();
  void EndTable();

  // The row's edges placed among the table's (each past the one before, but where the cell ending there
  // is merged into the one before: there an edge on or left of the one before is that edge); false,
  // placing none, when the table would pass a cap.
  bool PlaceEdges(TTableInfo& t, std::vector<Int64>& edges, const TRPRTFRowProperties& row);
  void AddRowRecords(TTableInfo& t, const TRPRTFRowProperties& row, const std::vector<Int64>& edges,
                     std::vector<TOwned<TRPTableCellData>>& filled);
  void AddRowProperties(TTableInfo& t, const TRPRTFRowProperties& row, int rowNo);
  TImportedLook LookOf(TTableInfo& t, const TRPRTFRowProperties& row, const TRPRTFCellProperties* cell,
                       const TImportedCell& placed);
  // The grid from the completed rows; false when it has no row or no column.
  bool BuildGrid(TTableInfo& t);
  void FinishProperties(TTableInfo& t);
  void ApplyLook(TRPTableCellData* cell, const TImportedLook& look);
  // Moves the document's items, in order, into the current document as paragraphs.
  void PlaceItemsOf(TCustomRPData* document);

  TRPRTFImportHost& FHost;
  std::vector<std::unique_ptr<TTableInfo>> FStack;
  int FIgnored = 0;  // open tables nested past the cap, whose text goes into the deepest cell
  TTablePositionBudget FBudget;
};

void TTableBuilder::HandleTableEvent(TRPRTFTableEventKind kind) {
  switch (kind) {
    case rpf_tbl_TableStart:
      return StartTable();
    case rpf_tbl_TableEnd:
      if (FIgnored > 0) {
        --FIgnored;
        return;
      }
      if (!FStack.empty()) EndTable();
      return;
    case rpf_tbl_CellEnd:
      if (FIgnored == 0 && !FStack.empty()) EndCell();
      return;
    case rpf_tbl_RowEnd:
      if (FIgnored == 0 && !FStack.empty()) EndRow();
      return;
  }
}

void TTableBuilder::StartTable() {
  TCustomRPData* parent = FHost.CurrentDocument();
  const int level =
      TRPTableItemInfo::GetNestingLevelOf(FHost.TargetDocument()) + static_cast<int>(FStack.size());
  if (FIgnored > 0 || level >= rpMaxTableNesting) {
    ++FIgnored;
    return;
  }
  auto t = std::make_unique<TTableInfo>();
  t->Parent = parent;
  t->Table.reset(TRPTableItemInfo::CreateWithSize(0, 0, parent));
  TRPTableItemInfo* table = t->Table.get();
  table->BeforeLoading(TRPLoadFormat::rplfRTF);
  table->SetColor(clNone);
  table->SetBorderStyle(rptbRaisedColor);
  table->SetCellBorderStyle(rptbLoweredColor);
  table->SetBorderColor(clWindowText);
  table->SetBorderLightColor(clWindowText);
  table->SetCellBorderColor(clWindowText);
  table->SetCellBorderLightColor(clWindowText);
  t->Buffer.reset(TRPTableItemInfo::CreateWithSize(1, 1, parent));
  t->Buffer->BeforeLoading(TRPLoadFormat::rplfRTF);
  TRPTableCellData* cell = t->Buffer->GetCell(0, 0);
  cell->Clear();
  t->PageBreak = FHost.TakePageBreak();
  FStack.push_back(std::move(t));
  FHost.SetCurrentDocument(cell);
}

void TTableBuilder::EndCell() {
  TTableInfo& t = *FStack.back();
  if (FHost.CurrentDocument()->GetItemCount() == 0) FHost.AddEmptyParagraph();
  // No row has more cells than a definition may give; the text of further ones goes into the last.
  if (t.Column + 1 >= kRTFMaxCells) return;
  ++t.Column;
  TRPTableCellData* cell = t.BufferRow()->AddCell();
  cell->Clear();
  FHost.SetCurrentDocument(cell);
}

void TTableBuilder::EndRow() {
  TTableInfo& t = *FStack.back();
  static const TRPRTFRowProperties kUndefinedRow;
  const TRPRTFRowProperties* found = FHost.Reader().State().FindRowProps();
  const TRPRTFRowProperties& row = found ? *found : kUndefinedRow;
  TRPTableRow* buffer = t.BufferRow();
  const int defined = static_cast<int>(row.Cells.size());
  int filled = t.Column + (buffer->GetCellAt(t.Column)->GetItemCount() > 0 ? 1 : 0);
  // Cells past the definition get columns of their own only for what they hold: writers end rows with
  // an empty one too many.
  while (filled > defined && !buffer->GetCellAt(filled - 1)->HasData(false)) --filled;
  const int count = std::max(filled, defined);

  // A fresh buffer takes the next row; the filled cells leave it, and empty ones of a row that had
  // nothing to place go.
  TRPTableCellData* fresh = buffer->AddCell();
  fresh->Clear();
  FHost.SetCurrentDocument(fresh);
  std::vector<TOwned<TRPTableCellData>> cells;
  while (buffer->Count() > 1) cells.emplace_back(static_cast<TRPTableCellData*>(buffer->DetachAt(0)));
  cells.resize(static_cast<size_t>(filled));
  t.Column = 0;
  if (count == 0) return;

  std::vector<Int64> edges(static_cast<size_t>(count) + 1);
  edges[0] = row.Left;
  for (int i = 0; i < count; ++i)
    edges[i + 1] = i < defined ? Int64{row.Cells[i].RightBoundary} : edges[i] + kUndefinedCellWidth;
  if (!t.Overflowed && PlaceEdges(t, edges, row)) return AddRowRecords(t, row, edges, cells);
  // Past a cap the rest of the table comes in as paragraphs after it.
  t.Overflowed = true;
  if (!t.Overflow) {
    t.Overflow.reset(Create<TRPTableCellData>(buffer));
    t.Overflow->Clear();
  }
  for (auto& cell : cells) t.Overflow->MoveItemsFrom(cell.get());
}

bool TTableBuilder::PlaceEdges(TTableInfo& t, std::vector<Int64>& edges, const TRPRTFRowProperties& row) {
  std::vector<Int64> added;
  Int64 prev = std::numeric_limits<Int64>::min();
  for (size_t i = 0; i < edges.size(); ++i) {
    Int64& e = edges[i];
    // Writers repeat the edge of the cell a merged one belongs to: the merged cell takes no column.
    const bool merged = i >= 2 && i - 1 < row.Cells.size() && row.Cells[i - 1].HMerge == 2;
    const auto near = t.Edges.lower_bound(e - 1);
    if (merged && e <= prev + 1) {
      e = prev;
    } else if (near != t.Edges.end() && *near <= e + 1 && *near > prev) {
      e = *near;
    } else if (e > prev + 1) {
      t.Edges.insert(e);
      added.push_back(e);
    } else if (const auto next = t.Edges.upper_bound(prev); next != t.Edges.end()) {
      // An edge at or left of the one before: the cell still takes a column.
      e = *next;
    } else {
      e = prev + 2;
      t.Edges.insert(e);
      added.push_back(e);
    }
    prev = e;
  }
  const Int64 rows = static_cast<Int64>(t.Rows.size()) + 1;
  const Int64 cols = static_cast<Int64>(t.Edges.size()) - 1;
  if (IsTableSizeAllowed(rows, cols) && FBudget.Take(rows * cols - t.Positions)) {
    t.Positions = rows * cols;
    return true;
  }
  for (Int64 e : added) t.Edges.erase(e);
  return false;
}

void TTableBuilder::AddRowRecords(TTableInfo& t, const TRPRTFRowProperties& row,
                                  const std::vector<Int64>& edges,
                                  std::vector<TOwned<TRPTableCellData>>& filled) {
  const int rowNo = static_cast<int>(t.Rows.size());
  TImportedRow& placed = t.Rows.emplace_back();
  const size_t count = edges.size() - 1;
  placed.Left = edges.front();
  placed.Right = edges.back();
  const auto props = [&](size_t i) { return i < row.Cells.size() ? &row.Cells[i] : nullptr; };
  // Merged with the cell before: that cell reaches over this one's columns.
  TImportedCell* own = nullptr;
  for (size_t i = 0; i < count; ++i) {
    auto cell = std::make_unique<TImportedCell>();
    cell->Left = edges[i];
    cell->Right = edges[i + 1];
    cell->Row = cell->LastRow = rowNo;
    if (i < filled.size()) cell->Content = std::move(filled[i]);
    if (own && props(i) && props(i)->HMerge == 2) {
      cell->Owner = own;
      own->Right = cell->Right;
    } else if (own && i > filled.size() && !own->Content) {
      // Cells defined past the last one the row filled are one empty cell: a definition repeated row
      // after row would otherwise cost a document a cell, not a byte of text.
      cell->Owner = own;
      own->Right = cell->Right;
    } else {
      own = cell.get();
    }
    placed.Cells.push_back(std::move(cell));
  }
  // Merged with the cell above: the covering cell of the row above with the same columns reaches down.
  if (rowNo > 0) {
    const auto& above = t.Rows[static_cast<size_t>(rowNo) - 1].Cells;
    for (size_t i = 0; i < count; ++i) {
      TImportedCell& cell = *placed.Cells[i];
      if (cell.Owner || !props(i) || props(i)->VMerge != 2) continue;
      // The first cell above that starts there and has a width: merged cells that took no column end
      // where the next one starts.
      auto at = std::lower_bound(above.begin(), above.end(), cell.Left,
                                 [](const auto& c, Int64 left) { return c->Left < left; });
      while (at != above.end() && (*at)->Left == cell.Left && (*at)->Right == cell.Left) ++at;
      if (at == above.end() || (*at)->Left != cell.Left) continue;
      TImportedCell* top = (*at)->Owner ? (*at)->Owner : at->get();
      if (top->Left != cell.Left || top->Right != cell.Right || top->LastRow != rowNo - 1) continue;
      cell.Owner = top;
      top->LastRow = rowNo;
    }
  }
  for (size_t i = 0; i < count; ++i) {
    TImportedCell& cell = *placed.Cells[i];
    if (cell.Owner && cell.Owner->Owner) cell.Owner = cell.Owner->Owner;
    if (!cell.Owner) {
      cell.Look = LookOf(t, row, props(i), cell);
      continue;
    }
    // The text of a merged cell stays, after the text of the cell it was merged into.
    TImportedCell& owner = *cell.Owner;
    if (!cell.Content || !cell.Content->HasData(false)) {
      cell.Content.reset();
    } else if (!owner.Content) {
      owner.Content = std::move(cell.Content);
    } else {
      owner.Content->MoveItemsFrom(cell.Content.get());
      cell.Content.reset();
    }
  }
  AddRowProperties(t, row, rowNo);
}

void TTableBuilder::AddRowProperties(TTableInfo& t, const TRPRTFRowProperties& row, int rowNo) {
  if (row.HeadingRow) t.HeadingRows = rowNo + 1;
  if (row.AlignmentGiven) t.Alignment = row.Alignment;
  const auto spacingInTwips = [&](int side) { return row.SpacingInTwips[side] && row.Spacing[side] >= 0; };
  if (spacingInTwips(1)) {
    if (rowNo == 0) {
      t.TopSpacing = row.Spacing[1];
      t.Visible[1] = HasLine(row.Border, 1);
      t.Visible[0] = HasLine(row.Border, 0);
      t.Visible[2] = HasLine(row.Border, 2);
    } else {
      t.VSpacingSum += row.Spacing[1];
    }
  }
  t.Visible[3] = HasLine(row.Border, 3);
  if (rowNo > 0) t.VSpacingSum += t.BottomSpacing;
  if ((spacingInTwips(0) && row.Spacing[0] > 0) || (spacingInTwips(2) && row.Spacing[2] > 0))
    t.HSpacingGiven = true;
  if ((spacingInTwips(1) && row.Spacing[1] > 0) || (spacingInTwips(3) && row.Spacing[3] > 0))
    t.VSpacingGiven = true;
  if (spacingInTwips(3)) t.BottomSpacing = row.Spacing[3];
  for (int side : {0, 2})
    t.HSpacingSum += spacingInTwips(side)
                         ? Int64{row.Spacing[side]}
                         : Int64{row.GapH} - (row.PaddingInTwips[side] ? Int64{row.Padding[side]} : 0);
  for (int side = 0; side < 4; ++side) {
    if (HasLine(row.Border, side)) {
      t.BorderWidthSum += row.Border.FindSide(side)->Width;
      ++t.BorderSides;
    }
    if (row.PaddingInTwips[side]) t.PaddingSum += row.Padding[side];
    ++t.PaddingCount;
  }
  if (row.OwnSizes) {
    t.BestWidth = row.BestWidth;
    t.OwnSizes = true;
  } else if ((t.BestWidth <= 0 && row.BestWidth < t.BestWidth) ||
             (t.BestWidth >= 0 && row.BestWidth > t.BestWidth)) {
    t.BestWidth = row.BestWidth;
  }
  const auto [lightColor, darkColor] = BorderColorPair(row.Border);
  if (lightColor != clNone) t.Table->SetBorderLightColor(lightColor);
  if (darkColor != clNone) t.Table->SetBorderColor(darkColor);
}

TImportedLook TTableBuilder::LookOf(TTableInfo& t, const TRPRTFRowProperties& row,
                                    const TRPRTFCellProperties* cell, const TImportedCell& placed) {
  const double f = FHost.PixelsPerTwip();
  TImportedLook look;
  if (row.OwnSizes)
    look.BestHeight = ClampLength(cell ? cell->BestHeight : 0);
  else if (row.Height > 0)
    look.BestHeight = TwipsToPixels(row.Height, f);
  if (cell) {
    look.Color = cell->Color;
    for (int side = 0; side < 4; ++side) {
      look.Visible[side] = HasLine(cell->Border, side);
      if (!look.Visible[side]) continue;
      ++t.CellBorderSides;
      t.CellBorderWidthSum += cell->Border.FindSide(side)->Width;
    }
    std::tie(look.BorderColor, look.BorderLightColor) = BorderColorPair(cell->Border);
    if (look.BorderColor != look.BorderLightColor && look.BorderColor != clNone &&
        look.BorderLightColor != clNone)
      t.UniformCellBorderColors = false;
    look.VAlign = cell->VAlign == 1 ? rpcBottom : cell->VAlign == 2 ? rpcMiddle : rpcTop;
  }
  const Int64 given = cell ? cell->BestWidth : 0;
  if (row.OwnSizes) {
    look.BestWidth = ClampLength(given);
    return look;
  }
  if (given != 0) t.CellWidthsGiven = true;
  if (!t.CellWidthsGiven)
    look.BestWidth = TwipsToPixels(static_cast<double>(placed.Right - placed.Left), f);
  else
    look.BestWidth = given < 1 ? ClampLength(given / 50) : TwipsToPixels(static_cast<double>(given), f);
  return look;
}

void TTableBuilder::ApplyLook(TRPTableCellData* cell, const TImportedLook& look) {
  cell->Color = look.Color;
  cell->BorderColor = look.BorderColor;
  cell->BorderLightColor = look.BorderLightColor;
  cell->VisibleBorders.Left = look.Visible[0];
  cell->VisibleBorders.Top = look.Visible[1];
  cell->VisibleBorders.Right = look.Visible[2];
  cell->VisibleBorders.Bottom = look.Visible[3];
  cell->SetBestWidth(look.BestWidth);
  cell->SetBestHeight(look.BestHeight);
  cell->VAlign = look.VAlign;
}

bool TTableBuilder::BuildGrid(TTableInfo& t) {
  if (t.Edges.size() < 2 || t.Rows.empty()) return false;
  const std::vector<Int64> edges(t.Edges.begin(), t.Edges.end());
  const int cols = static_cast<int>(edges.size()) - 1;
  const auto column = [&](Int64 v) {
    return static_cast<int>(std::lower_bound(edges.begin(), edges.end(), v) - edges.begin());
  };
  // Rows all of whose positions belong to cells from above are left out.
  std::vector<int> gridRow(t.Rows.size(), -1);
  int rows = 0;
  for (size_t r = 0; r < t.Rows.size(); ++r) {
    const TImportedRow& row = t.Rows[r];
    const bool own = row.Left > edges.front() || row.Right < edges.back() ||
                     std::ranges::any_of(row.Cells, [](const auto& c) { return !c->Owner; });
    if (own) gridRow[r] = rows++;
  }
  TRPTableRows& grid = *t.Table->Rows;
  for (int r = 0; r < rows; ++r) {
    TRPTableRow* row = grid.AddRow(0);
    row->SetCapacity(cols);
    for (int c = 0; c < cols; ++c) row->InsertEmptyPosition(c);
  }
  std::vector<bool> covered(static_cast<size_t>(rows) * static_cast<size_t>(cols));
  for (TImportedRow& row : t.Rows)
    for (auto& placed : row.Cells) {
      if (placed->Owner) continue;
      const int top = gridRow[static_cast<size_t>(placed->Row)];
      int bottom = top;
      for (int r = placed->Row + 1; r <= placed->LastRow; ++r)
        if (gridRow[static_cast<size_t>(r)] >= 0) bottom = gridRow[static_cast<size_t>(r)];
      const int left = column(placed->Left), right = column(placed->Right);
      TRPTableRow* target = grid.GetRow(top);
      TRPTableCellData* cell = placed->Content.release();
      if (!cell) {
        // A cell the row defined but did not fill.
        cell = Create<TRPTableCellData>(target);
        cell->Clear();
      }
      target->PutCellAt(left, cell);
      cell->ColSpan = right - left;
      cell->RowSpan = bottom - top + 1;
      ApplyLook(cell, placed->Look);
      for (int r = top; r <= bottom; ++r)
        for (int c = left; c < right; ++c) covered[static_cast<size_t>(r) * cols + c] = true;
    }
  // Positions no RTF cell of their row reaches get an empty cell without borders a stretch: rows that
  // cover a part of a wide table would otherwise cost a document a position, the grid's size rather
  // than the text's.
  const auto isCovered = [&](int r, int c) { return covered[static_cast<size_t>(r) * cols + c]; };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols;) {
      if (isCovered(r, c)) {
        ++c;
        continue;
      }
      int end = c + 1;
      while (end < cols && !isCovered(r, end)) ++end;
      TRPTableRow* target = grid.GetRow(r);
      TRPTableCellData* cell = Create<TRPTableCellData>(target);
      target->PutCellAt(c, cell);
      cell->ColSpan = end - c;
      cell->VisibleBorders.SetAll(false);
      cell->Clear();
      c = end;
    }
  if (t.HeadingRows > 0) {
    int heading = 0;
    for (int r = 0; r < t.HeadingRows; ++r)
      if (gridRow[static_cast<size_t>(r)] >= 0) ++heading;
    t.Table->SetHeadingRowCount(heading);
  }
  return true;
}

void TTableBuilder::FinishProperties(TTableInfo& t) {
  TRPTableItemInfo& table = *t.Table;
  const double f = FHost.PixelsPerTwip();
  if (t.UniformCellBorderColors) table.SetCellBorderStyle(rptbColor);
  if (table.BorderColor == table.BorderLightColor) table.SetBorderStyle(rptbColor);
  // A table without borders counts no side: no average to take then.
  const auto average = [&](Int64 sum, Int64 count) {
    return count == 0 ? 0 : TwipsToPixels(static_cast<double>(sum) / static_cast<double>(count), f);
  };
  const Longint padding = average(t.PaddingSum, t.PaddingCount);
  table.SetCellPadding(padding);
  table.Rows->ForEachCell([&](TRPTableCellData* cell, int, int) {
    if (!t.OwnSizes && cell->BestWidth > 2 * padding) cell->SetBestWidth(cell->BestWidth - 2 * padding);
    if (cell->GetItemCount() == 0) FHost.AddDefaultEmptyParagraph(cell);
  });
  const Int64 rows = static_cast<Int64>(t.Rows.size());
  if (t.VSpacingGiven) {
    if (rows > 1) table.SetCellVSpacing(TwipsToPixels(static_cast<double>(t.VSpacingSum) / (rows - 1), f));
    table.SetBorderVSpacing(TwipsToPixels(static_cast<double>(t.TopSpacing + t.BottomSpacing), f));
  } else {
    table.SetCellVSpacing(-1);
    table.SetBorderVSpacing(-1);
  }
  const Longint hSpacing = t.HSpacingGiven ? TwipsToPixels(static_cast<double>(t.HSpacingSum) / rows, f) : -1;
  table.SetCellHSpacing(hSpacing);
  table.SetBorderHSpacing(hSpacing);
  if (t.OwnSizes) {
    table.SetBestWidth(ClampLength(t.BestWidth));
  } else if (t.BestWidth > 0) {
    const double borders =
        t.BorderSides == 0 ? 0.0 : static_cast<double>(t.BorderWidthSum) / static_cast<double>(t.BorderSides);
    table.SetBestWidth(TwipsToPixels(static_cast<double>(t.BestWidth) - borders, f));
  } else if (t.BestWidth < 0) {
    table.SetBestWidth(ClampLength(t.BestWidth / 50));
  }
  // Thin borders keep a pixel when they are more than a hairline.
  const auto borderWidth = [&](Int64 sum, Int64 count) {
    if (count == 0) return Longint{0};
    const double twips = static_cast<double>(sum) / static_cast<double>(count);
    const Longint width = TwipsToPixels(twips, f);
    return width == 0 && std::nearbyint(twips) > 4 ? Longint{1} : width;
  };
  table.SetCellBorderWidth(borderWidth(t.CellBorderWidthSum, t.CellBorderSides));
  table.SetBorderWidth(borderWidth(t.BorderWidthSum, t.BorderSides));
  if (!t.HSpacingGiven && !t.VSpacingGiven && table.BorderWidth == table.CellBorderWidth) {
    table.SetBorderWidth(0);
    table.SetBorderHSpacing(0);
    table.SetBorderVSpacing(0);
  }
  table.VisibleBorders.Left = t.Visible[0];
  table.VisibleBorders.Top = t.Visible[1];
  table.VisibleBorders.Right = t.Visible[2];
  table.VisibleBorders.Bottom = t.Visible[3];
  if (FHost.Settings().AutoHideTableGridLines) table.Options.Include(rptoHideGridLines);
}

void TTableBuilder::EndTable() {
  std::unique_ptr<TTableInfo> t = std::move(FStack.back());
  FStack.pop_back();
  FHost.SetCurrentDocument(t->Parent);
  if (t->PageBreak) FHost.RequestPageBreak();
  if (BuildGrid(*t)) {
    FinishProperties(*t);
    t->Table->ParaNo = FHost.TableParaStyle(t->Alignment);
    FHost.PlaceItem(t->Table.release(), {}, /*keepFlags=*/true);
  }
  if (t->Overflow) PlaceItemsOf(t->Overflow.get());
  // Text read after the last completed row (or in a table that completed none).
  TRPTableRow* buffer = t->BufferRow();
  for (int i = 0; i < buffer->Count(); ++i) PlaceItemsOf(buffer->GetCellAt(i));
}

void TTableBuilder::PlaceItemsOf(TCustomRPData* document) {
  std::vector<std::pair<AnsiString, TOwned<TCustomRPItemInfo>>> taken;
  taken.reserve(static_cast<size_t>(document->GetItemCount()));
  for (int i = document->GetItemCount(); i-- > 0;) {
    AnsiString text = document->GetItemText(i);
    taken.emplace_back(std::move(text), TOwned<TCustomRPItemInfo>(document->RemoveItemEntry(i)));
  }
  for (auto it = taken.rbegin(); it != taken.rend(); ++it)
    FHost.PlaceItem(it->second.release(), std::move(it->first), /*keepFlags=*/true);
}

}  // namespace

std::unique_ptr<TRPRTFTableBuilder> MakeRTFTableBuilder(TRPRTFImportHost& host) {
  return std::make_unique<TTableBuilder>(host);
}

}  // namespace tk
