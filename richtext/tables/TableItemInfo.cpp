// The table item: construction and defaults, its registration as item kind -60, the cells' place and
// colours, and the item operations of a table in a document.
#include "richtext/tables/TableItemInfo.h"

#include <algorithm>
#include <cstdlib>

#include "richtext/editing/EditRPData.h"
#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/ItemRegistry.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/StyleUsage.h"
#include "richtext/tables/RTFTableImport.h"
#include "richtext/tables/TableCursors.h"
#include "toolkit/classes/GraphicsTypeInfo.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

// Builds the table item, registers it with the item factory, and answers the document that holds
// it: where cells and borders lie, which colours show, and what happens on insertion, undo and
// style clean-up. The grid in Rows holds the cells; FormattingInfo holds the column and row
// positions the hit tests read, so empty lists there mean no row or column is found. Inserting
// sets Rows->HostData and the rptsAttached flag, and SetColor picks an undoable or a direct change
// by that flag. Control searches and style passes go through GetContentData, so an open cell
// editor's document stands in for its cell.
TK_IMPLEMENT_CLASS(TRPTableItemFormattingInfo, TObject)
TK_IMPLEMENT_CLASS(TRPTableItemInfo, TRPFullLineItemInfo)
TK_IMPLEMENT_CLASS(ERPTableInplaceError, ERichPaneError)

TK_PROPERTIES(
    TRPTableItemInfo, TK_PROPERTY(Options, Options, Options, TK_DEFAULT(rptoDefaultOptions)),
    TK_PROPERTY(PrintOptions, PrintOptions, PrintOptions, TK_DEFAULT(rptoDefaultPrintOptions)),
    TK_PROPERTY(BestWidth, BestWidth, SetBestWidth, TK_DEFAULT(0)),
    TK_PROPERTY(Color, Color, SetColor, TK_DEFAULT(clWindow), TK_TYPE(&ColorTypeInfo)),
    TK_PROPERTY(BackgroundStyle, GetBackgroundStyle, SetBackgroundStyle, TK_DEFAULT(rpbsColor)),
    TK_PROPERTY(HeadingRowCount, HeadingRowCount, SetHeadingRowCount, TK_DEFAULT(0)),
    TK_PROPERTY(TextRowSeparator, TextRowSeparator, TextRowSeparator),
    TK_PROPERTY(TextColSeparator, TextColSeparator, TextColSeparator),
    TK_PROPERTY(BorderWidth, BorderWidth, SetBorderWidth, TK_DEFAULT(0)),
    TK_PROPERTY(BorderColor, BorderColor, SetBorderColor, TK_DEFAULT(clWindowText), TK_TYPE(&ColorTypeInfo)),
    TK_PROPERTY(BorderLightColor, BorderLightColor, SetBorderLightColor, TK_DEFAULT(clBtnHighlight),
                TK_TYPE(&ColorTypeInfo)),
    TK_PROPERTY(BorderStyle, BorderStyle, SetBorderStyle, TK_DEFAULT(rptbRaised)),
    TK_PROPERTY(BorderVSpacing, BorderVSpacing, SetBorderVSpacing, TK_DEFAULT(2)),
    TK_PROPERTY(BorderHSpacing, BorderHSpacing, SetBorderHSpacing, TK_DEFAULT(2)),
    TK_PROPERTY(VisibleBorders, GetVisibleBorders, SetVisibleBorders, TK_STORED(IsVisibleBordersStored)),
    TK_PROPERTY(CellBorderWidth, CellBorderWidth, SetCellBorderWidth, TK_DEFAULT(0)),
    TK_PROPERTY(CellBorderColor, CellBorderColor, SetCellBorderColor, TK_DEFAULT(clWindowText),
                TK_TYPE(&ColorTypeInfo)),
    TK_PROPERTY(CellBorderLightColor, CellBorderLightColor, SetCellBorderLightColor,
                TK_DEFAULT(clBtnHighlight), TK_TYPE(&ColorTypeInfo)),
    TK_PROPERTY(CellPadding, CellPadding, SetCellPadding, TK_DEFAULT(1)),
    TK_PROPERTY(CellBorderStyle, CellBorderStyle, SetCellBorderStyle, TK_DEFAULT(rptbLowered)),
    TK_PROPERTY(VRuleWidth, VRuleWidth, SetVRuleWidth, TK_DEFAULT(0)),
    TK_PROPERTY(VRuleColor, VRuleColor, SetVRuleColor, TK_DEFAULT(clWindowText), TK_TYPE(&ColorTypeInfo)),
    TK_PROPERTY(HRuleWidth, HRuleWidth, SetHRuleWidth, TK_DEFAULT(0)),
    TK_PROPERTY(HRuleColor, HRuleColor, SetHRuleColor, TK_DEFAULT(clWindowText), TK_TYPE(&ColorTypeInfo)),
    TK_PROPERTY(CellVSpacing, CellVSpacing, SetCellVSpacing, TK_DEFAULT(2)),
    TK_PROPERTY(CellHSpacing, CellHSpacing, SetCellHSpacing, TK_DEFAULT(2)),
    TK_PROPERTY(VOutermostRule, VOutermostRule, SetVOutermostRule, TK_DEFAULT(false)),
    TK_PROPERTY(HOutermostRule, HOutermostRule, SetHOutermostRule, TK_DEFAULT(false)),
    TK_PROPERTY(OnCellEditing, OnCellEditing, OnCellEditing),
    TK_PROPERTY(OnCellEndEdit, OnCellEndEdit, OnCellEndEdit),
    TK_PROPERTY(OnDrawBorder, OnDrawBorder, OnDrawBorder))

namespace {

// Tables join the item factory after the rich-text component's own kinds, and the RTF import builds them.
const TUnitRegistration kTablesUnit({TUnitId::RichTextTables,
                                     [] {
                                       RegisterItemType(rpsnTable, &TRPTableItemInfo::ClassInfo);
                                       RegisterRTFTableBuilder(&MakeRTFTableBuilder);
                                     },
                                     [] { RegisterRTFTableBuilder(nullptr); }});

// The extra string property that keeps the background picture's file name.
constexpr int kFileNameProperty = 3;

}  // namespace

// ------------------------------------------------------------------------------------------ formatting info

TRPTableItemFormattingInfo::TRPTableItemFormattingInfo(bool withCells) {
  // Cells exists only on request. A table's own formatting info is made without it in InitTable,
  // so code handed that object must expect a null list there.
  if (withCells) Cells.reset(Create<TRPList>());
}

void TRPTableItemFormattingInfo::Clear() {
  ColumnWidths.Clear();
  RowSizes.Clear();
  ColumnLefts.Clear();
  RowTops.Clear();
}

// Empties the same four lists as Clear and likewise leaves TableWidth and TableHeight as they
// were. With no entries, GetRowAt and GetColumnAt answer -1 and GetSoftPageBreakOffset falls back
// to TableHeight.
void TRPTableItemFormattingInfo::ResetCounts() {
  ColumnWidths.SetCount(0);
  RowSizes.SetCount(0);
  ColumnLefts.SetCount(0);
  RowTops.SetCount(0);
}

// ------------------------------------------------------------------------------------------- construction

TRPTableItemInfo::TRPTableItemInfo(TCustomRPData* rpData) : TRPTableItemInfo(1, 1, rpData) {}

TRPTableItemInfo::TRPTableItemInfo(int rowCount, int colCount, TCustomRPData* rpData)
    : TRPFullLineItemInfo(rpData) {
  InitTable(rowCount, colCount, rpData);
}

TRPTableItemInfo* TRPTableItemInfo::CreateWithSize(int rowCount, int colCount, TCustomRPData* rpData) {
  return Create<TRPTableItemInfo>(rowCount, colCount, rpData);
}

// Shared set-up for the constructors. FormattingInfo is made before the grid, which receives this
// table while the table is still under construction.
void TRPTableItemInfo::InitTable(int rowCount, int colCount, TCustomRPData* rpData) {
  FormattingInfo.reset(Create<TRPTableItemFormattingInfo>(/*withCells=*/false));
  StyleNo = rpsnTable;
  Rows.reset(Create<TRPTableRows>(rowCount, colCount, rpData, this));
  LoadTableCursors();
}

TRPTableItemInfo::~TRPTableItemInfo() {
  // Must come first: closing the editor and signing off from the document both need a grid that
  // still knows its cells and host.
  ReleaseLinks();
  // The cells' items still reach the table and its document through the grid while they go.
  Rows->Clear();
  Rows.reset();
}

// Cuts what outside objects still hold of this table: the cell editor, closed without
// notification, then the document's XOR drawer entry and mouse capture. A document that kept
// either would call into a destroyed item. Without a formatted document only the editor and the
// layout lists are dealt with.
void TRPTableItemInfo::ReleaseLinks() {
  DestroyCellEditor(/*notify=*/false);
  if (auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument())) {
    doc->UnregisterXorDrawer(XorLineDrawer(), this);
    doc->ReleaseCaptureItem(this);
  }
  FormattingInfo->Clear();
}

// ---------------------------------------------------------------------------------------------- the grid

bool TRPTableItemInfo::FindCellPosition(const TCustomRPData* cell, int& row, int& col) const {
  // Compares by address, row by row, so the cost grows with the size of the grid. The cell passed
  // must not be null, because a slot without a cell would match it. On a miss both results are -1.
  for (int r = 0; r < Rows->Count(); ++r) {
    const TRPTableRow* owner = Rows->GetRow(r);
    for (int c = 0; c < owner->Count(); ++c)
      if (owner->GetCellAt(c) == cell) {
        row = r;
        col = c;
        return true;
      }
  }
  row = col = -1;
  return false;
}

bool TRPTableItemInfo::FindControlCell(TObject* control, int& row, int& col, int& itemNo) const {
  row = col = itemNo = -1;
  Rows->ForEachCell([&](TRPTableCellData* cell, int r, int c) {
    // ForEachCell offers no early exit here, so once a cell has matched, this test turns the
    // remaining calls into no-ops and keeps the first hit from being overwritten.
    if (itemNo >= 0) return;
    itemNo = cell->GetContentData()->FindControlItemNo(control);
    if (itemNo < 0) return;
    row = r;
    col = c;
  });
  return itemNo >= 0;
}

int TRPTableItemInfo::GetMyItemNo() {
  TCustomRPData* doc = GetDocument();
  if (!doc) return -1;
  // The cached number is only a hint and is checked against the item actually at that place. If
  // the cache says 5 and an item is inserted before the table, item 5 is no longer this table, and
  // the search stores 6.
  if (FItemNoCache < 0 || FItemNoCache >= doc->GetItemCount() || doc->GetItem(FItemNoCache) != this)
    FItemNoCache = doc->FindItemNo(this);
  return FItemNoCache;
}

bool TRPTableItemInfo::IsInEditor() const { return GetEditData() != nullptr; }

// Counts the tables around a document by walking outwards from cell to table to holding document.
// A top-level document gives 0; a cell of a table that itself sits in a cell of a top-level table
// gives 2.
int TRPTableItemInfo::GetNestingLevelOf(const TCustomRPData* rpData) {
  int level = 0;
  // A cell editor's document stands for the cell it edits: what is pasted there nests in that cell.
  while (rpData) {
    auto* cell = dynamic_cast<const TRPTableCellData*>(const_cast<TCustomRPData*>(rpData)->GetSourceData());
    const TRPTableItemInfo* outer = cell ? cell->GetTable() : nullptr;
    if (!outer) break;
    ++level;
    rpData = outer->GetDocument();
  }
  return level;
}

// Looks inwards, where GetNestingLevelOf looks outwards. A table with no tables in its cells gives
// 1, and one whose cell holds such a table gives 2.
int TRPTableItemInfo::GetNestedDepth() const {
  int inner = 0;
  Rows->ForEachCell([&](TRPTableCellData* cell, int, int) {
    for (int i = 0; i < cell->GetItemCount(); ++i)
      if (auto* table = dynamic_cast<const TRPTableItemInfo*>(cell->GetItem(i)))
        inner = std::max(inner, table->GetNestedDepth());
  });
  return inner + 1;
}

// ------------------------------------------------------------------------------------------------ colours

void TRPTableItemInfo::SetColor(TColor value) {
  // An attached table hands the change to the undoable property write and returns. The direct
  // assignment below is for a table whose rptsAttached flag is down; AfterPropertyChange raises
  // that flag again.
  if (State & rptsAttached)
    return SetIntPropertyUndoable("Color", value, /*affectsWidth=*/false, /*affectsSize=*/false);
  if (Color == value) return;
  Color = value;
  NotifyLookChanged();
  CellEditorLookChanged();
}

TColor TRPTableItemInfo::GetParaBackColor() {
  TCustomRPData* doc = GetDocument();
  if (!dynamic_cast<TCustomRPFormattedData*>(doc)) return clNone;
  TRPStyle* style = doc->GetRPStyle();
  return style ? style->ParaStyles()->GetItem(ParaNo)->Background.Color : clNone;
}

// The first colour found wins: the table's own, then its paragraph's background, then the
// document's. With useDocumentColor false the last step is skipped, so clNone tells the caller
// that neither table nor paragraph paints anything.
TColor TRPTableItemInfo::GetTableColor(bool useDocumentColor) {
  if (Color != clNone) return Color;
  const TColor para = GetParaBackColor();
  if (para != clNone || !useDocumentColor) return para;
  auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument());
  return doc ? doc->GetColor() : clNone;
}

TColor TRPTableItemInfo::GetCellColor(const TRPTableCellData* cell) {
  return cell->Color != clNone ? cell->Color : GetTableColor(/*useDocumentColor=*/true);
}

// The document's own colour does not count here, so a cell can be transparent although
// GetCellColor still returns a real colour for it.
bool TRPTableItemInfo::IsCellTransparent(const TRPTableCellData* cell) {
  return cell->Color == clNone && Color == clNone && GetParaBackColor() == clNone;
}

// Editing is allowed unless an OnCellEditing handler clears the flag, which it receives preset to
// true.
bool TRPTableItemInfo::AllowCellEditing(int row, int col, bool automatic) {
  bool allow = true;
  if (OnCellEditing) OnCellEditing(this, row, col, automatic, allow);
  return allow;
}

// ------------------------------------------------------------------------------------------ layout lists

int TRPTableItemInfo::IndexAt(Longint coord, const TRPIntegerList& starts, const TRPIntegerList& sizes) {
  // The shorter list sets the limit, so a half-filled layout is never read past its end. Starts
  // must ascend, since the loop stops at the first one beyond coord. Both edges count as inside:
  // with starts 0 and 50 and sizes of 40, coord 40 gives 0, 45 gives -1 and 50 gives 1.
  const int count = std::min(starts.Count(), sizes.Count());
  for (int i = 0; i < count; ++i) {
    const Longint start = starts[i];
    if (start > coord) break;
    if (coord <= Int64{start} + sizes[i]) return i;
  }
  return -1;
}

int TRPTableItemInfo::GetColumnAt(Longint x) const {
  return IndexAt(x, FormattingInfo->ColumnLefts, FormattingInfo->ColumnWidths);
}

int TRPTableItemInfo::GetRowAt(Longint y) const {
  return IndexAt(y, FormattingInfo->RowTops, FormattingInfo->RowSizes);
}

// Reaches half the zone to either side of the centre, but at least 2, so thin borders can still be
// hit: a zone of 10 reaches 5, a zone of 1 reaches 2.
bool TRPTableItemInfo::IsNear(Longint coord, Longint centre, Longint zoneWidth) {
  return std::abs(Int64{coord} - centre) <= std::max<Int64>(zoneWidth / 2, 2);
}

int TRPTableItemInfo::BorderAt(Longint coord, Longint extent, Longint outerZone, Longint innerZone,
                               const TRPIntegerList& starts, int count, Longint& neighbourStart,
                               Longint& centre) const {
  // Returns 0 for the first outer border, count for the last, 1 to count - 1 for the borders
  // between, and -1 for none, in which case the two output arguments keep their old values. Outer
  // borders are tested first and so win where zones overlap.
  if (coord < 0 || coord > extent) return -1;
  const Longint outerCentre = outerZone / 2;
  if (IsNear(coord, outerCentre, outerZone)) {
    neighbourStart = -1;
    centre = outerCentre;
    return 0;
  }
  // The border after the last column (row) needs that column's (row's) start.
  const int placed = std::min(count, starts.Count());
  // While fewer starts than columns (rows) are laid out, the last border is not reported; count >
  // 0 keeps the index below from becoming -1.
  if (placed == count && count > 0 && IsNear(coord, extent - outerCentre, outerZone)) {
    neighbourStart = starts[count - 1];
    centre = extent - outerCentre;
    return count;
  }
  for (int i = 1; i < placed; ++i)
    if (IsNear(coord, starts[i] - innerZone / 2, innerZone)) {
      neighbourStart = starts[i - 1];
      // The reported centre rounds the half zone up, while the hit test rounds it down. For a
      // start of 100 and a zone of 5, the test is around 98 and the centre given is 97.
      centre = starts[i] - (innerZone + 1) / 2;
      return i;
    }
  return -1;
}

int TRPTableItemInfo::GetBorderColumnAt(Longint x, Longint& neighbourStart, Longint& centre) const {
  // The outer zone spans the table border, the spacing and one cell border; the inner one spans
  // the gap and the cell borders on both sides of it. With all border widths 1 and spacings 2,
  // both come to 4. The sums are made in 64 bits and clamped, so huge widths cannot overflow.
  const Longint outer = Clamp32(Int64{BorderWidth} + BorderHSpacing + CellBorderWidth);
  const Longint inner = Clamp32(Int64{2} * CellBorderWidth + CellHSpacing);
  return BorderAt(x, FormattingInfo->TableWidth, outer, inner, FormattingInfo->ColumnLefts,
                  Rows->GetColCount(), neighbourStart, centre);
}

int TRPTableItemInfo::GetBorderRowAt(Longint y, Longint& neighbourStart, Longint& centre) const {
  const Longint outer = Clamp32(Int64{BorderWidth} + BorderVSpacing + CellBorderWidth);
  const Longint inner = Clamp32(Int64{2} * CellBorderWidth + CellVSpacing);
  return BorderAt(y, FormattingInfo->TableHeight, outer, inner, FormattingInfo->RowTops, Rows->Count(),
                  neighbourStart, centre);
}

Longint TRPTableItemInfo::GetSoftPageBreakOffset(Longint n) const {
  const TRPIntegerList& tops = FormattingInfo->RowTops;
  // The range test precedes the narrowing to int, so an oversized n cannot wrap into a valid row.
  // Any n that names no laid-out row yields the bottom of the table.
  return n >= 0 && n < tops.Count() ? tops[static_cast<int>(n)] : FormattingInfo->TableHeight;
}

// --------------------------------------------------------------------------------------- item operations

bool TRPTableItemInfo::GetBoolProperty(TRPItemBoolProperty prop) const {
  switch (prop) {
    case TRPItemBoolProperty::ibpChangesFont:
    case TRPItemBoolProperty::ibpUnicodeText:
    case TRPItemBoolProperty::ibpTextInTextOnly:
    case TRPItemBoolProperty::ibpHitFlag:
    case TRPItemBoolProperty::ibpHTMLDivPara:
      return true;
    default:
      return TRPFullLineItemInfo::GetBoolProperty(prop);
  }
}

void TRPTableItemInfo::Inserting(TCustomRPData* rpData, AnsiString& text, bool safe) {
  // The host is set before the cells are told of the insertion, so their items can already reach
  // the document through the grid.
  Rows->HostData = rpData;
  // Both flags are worked out afresh on each insertion, because the table may move between an
  // editor, a viewer and no document at all; a null rpData leaves both down.
  State &= ~(rptsAttached | rptsInEditor);
  if (rpData) {
    State |= rptsAttached;
    if (dynamic_cast<TRPEditRPData*>(rpData->GetRootData())) State |= rptsInEditor;
  }
  Rows->ForEachCell([&](TRPTableCellData* cell, int r, int) {
    // Every cell enters a document with at least one item, an empty text if it had none.
    if (cell->GetItemCount() == 0) cell->AddText(AnsiString(), 0, 0);
    cell->DataList = Rows->GetRow(r);
    cell->NotifyItemsInserting(cell);
  });
  TRPFullLineItemInfo::Inserting(rpData, text, safe);
}

void TRPTableItemInfo::Inserted(TCustomRPData* rpData, int itemNo) {
  TRPFullLineItemInfo::Inserted(rpData, itemNo);
  if (!(State & rptsFirstInsertion) || !rpData) return;
  // Inside a document that is not yet part of a control's document (a cell of a table not inserted yet),
  // the announcement waits for that table's.
  TRPStoreSubRPData* location = nullptr;
  const int parentItemNo = rpData->GetParentInfo(location);
  // GetParentInfo hands back a location object that this caller must release; only the item number
  // is of use here.
  Free(location);
  if (!(rpData->GetFlags() & rpdfRootData) && parentItemNo < 0) return;
  Rows->ForEachCell([](TRPTableCellData* cell, int, int) {
    // A nested table is announced by this call as well, which is how one that returned early above
    // gets its turn.
    for (int i = 0; i < cell->GetItemCount(); ++i) cell->GetItem(i)->Inserted(cell, i);
  });
  // Cleared only after the announcement, so an early return leaves it pending and a later
  // insertion does not repeat it.
  State &= ~rptsFirstInsertion;
}

int TRPTableItemInfo::GetExtraPropertyCount() const {
  // Must use the same condition as SaveExtraProperties, so that the announced count matches the
  // properties written.
  return TRPFullLineItemInfo::GetExtraPropertyCount() + (BackgroundImageFileName.empty() ? 0 : 1);
}

void TRPTableItemInfo::SaveExtraProperties(TStream* stream) {
  TRPFullLineItemInfo::SaveExtraProperties(stream);
  if (!BackgroundImageFileName.empty())
    WriteItemStrProperty(stream, kFileNameProperty, BackgroundImageFileName);
}

bool TRPTableItemInfo::SetStrProperty(int propId, const AnsiString& value) {
  if (propId != kFileNameProperty) return TRPFullLineItemInfo::SetStrProperty(propId, value);
  BackgroundImageFileName = value;
  return true;
}

bool TRPTableItemInfo::GetStrProperty(int propId, AnsiString& value) const {
  if (propId != kFileNameProperty) return TRPFullLineItemInfo::GetStrProperty(propId, value);
  value = BackgroundImageFileName;
  return true;
}

void TRPTableItemInfo::MovingToUndoList(int itemNo, TCustomRPData* rpData) {
  DestroyCellEditor(/*notify=*/false);
  // The cells are parked while HostData still names the document; it is cleared only afterwards.
  // An empty grid is skipped, having no range to park.
  if (!Rows->IsEmpty()) Rows->ParkCellsInUndo(0, 0, Rows->GetColCount(), Rows->Count());
  Rows->HostData = nullptr;
  TRPFullLineItemInfo::MovingToUndoList(itemNo, rpData);
}

void TRPTableItemInfo::MovingFromUndoList(int itemNo, TCustomRPData* rpData) {
  // Reverses the order of MovingToUndoList: the host comes back first, so the cells return to a
  // grid that already has its document.
  Rows->HostData = rpData;
  if (!Rows->IsEmpty()) Rows->RestoreCellsFromUndo(0, 0, Rows->GetColCount(), Rows->Count());
  TRPFullLineItemInfo::MovingFromUndoList(itemNo, rpData);
}

void TRPTableItemInfo::AfterPropertyChange() {
  State |= rptsAttached;
  SetChangedFlag();
}

void TRPTableItemInfo::MarkStylesInUse(TRPStyleUsageData* usage) {
  TRPFullLineItemInfo::MarkStylesInUse(usage);
  Rows->ForEachCell(
      [&](TRPTableCellData* cell, int, int) { cell->GetContentData()->MarkStylesInUseByItems(usage); });
}

void TRPTableItemInfo::UpdateStyles(TRPStyleUsageData* usage) {
  TRPFullLineItemInfo::UpdateStyles(usage);
  // Visits the same documents as MarkStylesInUse. If the two differed, a document could keep style
  // numbers that were never marked or never updated.
  Rows->ForEachCell([&](TRPTableCellData* cell, int, int) { cell->GetContentData()->UpdateStyles(usage); });
}

void TRPTableItemInfo::UpdateCachedPosition() {
  auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument());
  if (!doc) return;
  const int itemNo = GetMyItemNo();
  // Refreshes the position that PlaceAt also stores. If the table has no formatted document or is
  // not found in it, the previous values stay.
  if (itemNo >= 0) doc->GetItemClientPosition(itemNo, ViewLeft, ViewTop);
}

}  // namespace tk
