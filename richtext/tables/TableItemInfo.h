// TRPTableItemInfo, the document item that holds a table (item kind -60): its grid, its table-wide
// properties, the geometry of its last layout (TRPTableItemFormattingInfo) and the item operations the
// document reaches it through.
//
//   auto* table = TRPTableItemInfo::CreateWithSize(3, 2, document);  // three rows of two cells
//   table->Rows->MergeCells(0, 0, 2, 2, /*allowEmptyRowsCols=*/false, /*recalcBestWidth=*/true);
//   table->GetCell(1, 1);                                            // nil: covered by the merged cell
//   document->AddItem("", table);                                    // the document owns it from here on
#pragma once

#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/ParaParts.h"
#include "richtext/model/RPLists.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/TableCaps.h"
#include "richtext/tables/TableBackground.h"
#include "richtext/tables/TableRows.h"
#include "toolkit/classes/Set.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TCanvas;
class TCustomPrintableRPData;
class TD;
class TReader;
class TRPEditRPData;
class TRPStyleUsageData;
class TRPTableInplaceEdit;
class TRPUndoCellModify;
class TRPUndoMultiCellsModify;
class TWriter;

// The item kind of tables.
constexpr Longint rpsnTable = -60;

// The tallest a cell editor gets: the window system's coordinates stay in range, and a taller cell
// scrolls inside its editor.
constexpr Longint kMaxCellEditorHeight = 10000;

enum TRPTableOption : Byte {
  rptoEditing,
  rptoRowSizing,
  rptoColSizing,
  rptoRowSelect,
  rptoColSelect,
  rptoNoCellSelect,
  rptoRTFSaveCellPixelBestWidth,
  rptoRTFAllowAutofit,
  rptoHideGridLines,
  rptoOverlappingCorners,
  rptoCellBelowBorders,
  rptoIgnoreContentWidth,
  rptoIgnoreContentHeight,
};
TK_ENUM_INFO(TRPTableOption, rptoEditing, rptoRowSizing, rptoColSizing, rptoRowSelect, rptoColSelect,
             rptoNoCellSelect, rptoRTFSaveCellPixelBestWidth, rptoRTFAllowAutofit, rptoHideGridLines,
             rptoOverlappingCorners, rptoCellBelowBorders, rptoIgnoreContentWidth, rptoIgnoreContentHeight)
using TRPTableOptions = TSet<TRPTableOption>;
// A new table's options: editing, sizing and selecting rows and columns.
constexpr TRPTableOptions rptoDefaultOptions{rptoEditing, rptoRowSizing, rptoColSizing, rptoRowSelect,
                                             rptoColSelect};

enum TRPTablePrintOption : Byte { rptoHalftoneBorders, rptoRowsSplit, rptoWhiteBackground };
TK_ENUM_INFO(TRPTablePrintOption, rptoHalftoneBorders, rptoRowsSplit, rptoWhiteBackground)
using TRPTablePrintOptions = TSet<TRPTablePrintOption>;
constexpr TRPTablePrintOptions rptoDefaultPrintOptions{rptoHalftoneBorders, rptoRowsSplit};

enum TRPTableBorderStyle : Byte { rptbRaised, rptbLowered, rptbColor, rptbRaisedColor, rptbLoweredColor };
TK_ENUM_INFO(TRPTableBorderStyle, rptbRaised, rptbLowered, rptbColor, rptbRaisedColor, rptbLoweredColor)

// State bits of a table (TRPTableItemInfo::State).
constexpr Word rptsAttached = 0x0001;        // in a document; undo is recorded only while set
constexpr Word rptsInEditor = 0x0002;        // the root document is an editing document
constexpr Word rptsChanged = 0x0004;         // the layout must be computed again
constexpr Word rptsPaddingChanged = 0x0008;  // CellPadding changed while a cell editor is open
constexpr Word rptsResizingColumn = 0x0010;  // the dragged border is a column's (else a row's)
constexpr Word rptsResizeShift = 0x0020;     // Shift was held when the drag started
constexpr Word rptsFirstInsertion = 0x0040;  // the cells' items are still to be announced as inserted
constexpr Word rptsEditorChanging = 0x0080;  // inside the cell editor's change notification
constexpr Word rptsMultiCellSelection = 0x0100;

// The cell walk's directions after the caret's TRPGetOutDirection values: the next and the previous cell in
// reading order (Tab and Shift+Tab).
constexpr int rpdNextCell = 6;
constexpr int rpdPreviousCell = 7;

using TRPCellEditingEvent =
    TMethodPtr<void(TRPTableItemInfo* Sender, int Row, int Col, bool Automatic, bool& AllowEdit)>;
using TRPCellEndEditEvent = TMethodPtr<void(TRPTableItemInfo* Sender, int Row, int Col, bool Clearing)>;
using TRPTableDrawBorderEvent = TMethodPtr<void(
    TRPTableItemInfo* Sender, TCanvas* Canvas, Longint Left, Longint Top, Longint Right, Longint Bottom,
    Longint Width, TColor LightColor, TColor Color, TColor BackgroundColor, TRPTableBorderStyle Style,
    bool Printing, TRPBooleanRect* VisibleBorders, int Row, int Col, bool& DoDefault)>;

// The cell editor cannot be closed now: a cell selection started inside it is still in progress.
TK_DECLARE_EXCEPTION(ERPTableInplaceError, ERichPaneError)

// The four sides of a border rectangle.
struct TRPTableSides {
  bool Left = false, Top = false, Right = false, Bottom = false;
  bool Any() const { return Left || Top || Right || Bottom; }
};

// The colours of one border: its light and dark colour and the colour behind it (a raised border on a
// clBtnHighlight background draws its light side in clBtnFace).
struct TRPTableBorderColors {
  TColor Light = clNone, Dark = clNone, Background = clNone;
};

// How a border is drawn: the visible area, the colour mode, and whether hidden sides get grid lines
// (drawGridLines asks for them; an editable table on screen shows them).
struct TRPTableBorderDrawing {
  TRect ClipRect;
  TRPColorMode ColorMode = rpcmColor;
  bool DrawGridLines = false;
  bool Editable = false;
  bool Printing = false;
};

// The geometry of one layout of a table, the screen's or a print copy's. Until the next layout after a
// change of the grid the lists may be shorter than the grid: readers bound their indexes by the lists.
class TRPTableItemFormattingInfo : public TObject {
  TK_CLASS(TRPTableItemFormattingInfo)

  explicit TRPTableItemFormattingInfo(bool withCells);

  TRPIntegerList ColumnWidths;  // content widths, without padding, spacing or borders
  TRPIntegerList RowSizes;      // content heights
  TRPIntegerList ColumnLefts;   // x of each column's cells inside the table
  TRPIntegerList RowTops;       // y of each row's cells inside the table
  Longint TableWidth = 0;
  Longint TableHeight = 0;
  // Print layouts only: one entry per grid position (row x column count + column), the print copy of the
  // cell there or nil. Owned.
  TOwned<TRPList> Cells;

  void Clear();
  void ResetCounts();
};

class TRPTableItemInfo : public TRPFullLineItemInfo {
  TK_CLASS(TRPTableItemInfo)
  TK_PUBLISHED_PROPERTIES

  // The factory's table: one row of one cell for rpData.
  explicit TRPTableItemInfo(TCustomRPData* rpData);
  static TRPTableItemInfo* CreateWithSize(int rowCount, int colCount, TCustomRPData* rpData);
  ~TRPTableItemInfo() override;
  // Drops what the table's document holds of it: the cell editor, the tracking line, the mouse capture;
  // and its screen layout, which no longer fits a table leaving its document.
  void ReleaseLinks();

  // ---- published properties
  TRPTableOptions Options = rptoDefaultOptions;
  TRPTablePrintOptions PrintOptions = rptoDefaultPrintOptions;
  TRPHTMLLength BestWidth = 0;  // above 0 pixels, below 0 percent of the available width, 0 automatic
  TColor Color = clWindow;
  Longint HeadingRowCount = 0;
  AnsiString TextRowSeparator = "\r\n";
  AnsiString TextColSeparator = "\r\n";
  Longint BorderWidth = 0;
  TColor BorderColor = clWindowText;
  TColor BorderLightColor = clBtnHighlight;
  TRPTableBorderStyle BorderStyle = rptbRaised;
  Longint BorderVSpacing = 2;
  Longint BorderHSpacing = 2;
  TRPBooleanRect VisibleBorders{true};
  Longint CellBorderWidth = 0;
  TColor CellBorderColor = clWindowText;
  TColor CellBorderLightColor = clBtnHighlight;
  Longint CellPadding = 1;
  TRPTableBorderStyle CellBorderStyle = rptbLowered;
  Longint VRuleWidth = 0;
  TColor VRuleColor = clWindowText;
  Longint HRuleWidth = 0;
  TColor HRuleColor = clWindowText;
  Longint CellVSpacing = 2;
  Longint CellHSpacing = 2;
  bool VOutermostRule = false;
  bool HOutermostRule = false;
  TRPCellEditingEvent OnCellEditing;
  TRPCellEndEditEvent OnCellEndEdit;
  TRPTableDrawBorderEvent OnDrawBorder;

  // Each setter stores the value and, when it changed, asks for a new layout; in a document it goes
  // through SetIntPropertyUndoable, which in an editing document makes the change one undo step.
  void SetBestWidth(TRPHTMLLength value) {
    StoreProperty("BestWidth", BestWidth, value, TPropertyReach::Width);
  }
  void SetColor(TColor value);
  void SetHeadingRowCount(Longint value) {
    StoreProperty("HeadingRowCount", HeadingRowCount, value, TPropertyReach::Look);
  }
  void SetBorderWidth(Longint value) {
    StoreProperty("BorderWidth", BorderWidth, value, TPropertyReach::Width);
  }
  void SetBorderColor(TColor value) {
    StoreProperty("BorderColor", BorderColor, value, TPropertyReach::Look);
  }
  void SetBorderLightColor(TColor value) {
    StoreProperty("BorderLightColor", BorderLightColor, value, TPropertyReach::Look);
  }
  void SetBorderStyle(TRPTableBorderStyle value) {
    StoreProperty("BorderStyle", BorderStyle, value, TPropertyReach::Look);
  }
  void SetBorderVSpacing(Longint value) {
    StoreProperty("BorderVSpacing", BorderVSpacing, value, TPropertyReach::Height);
  }
  void SetBorderHSpacing(Longint value) {
    StoreProperty("BorderHSpacing", BorderHSpacing, value, TPropertyReach::Width);
  }
  TRPBooleanRect* GetVisibleBorders() { return &VisibleBorders; }
  void SetVisibleBorders(TRPBooleanRect* value) { VisibleBorders.Assign(value); }
  bool IsVisibleBordersStored() const { return !VisibleBorders.IsAll(true); }
  void SetCellBorderWidth(Longint value) {
    StoreProperty("CellBorderWidth", CellBorderWidth, value, TPropertyReach::Width);
  }
  void SetCellBorderColor(TColor value) {
    StoreProperty("CellBorderColor", CellBorderColor, value, TPropertyReach::Look);
  }
  void SetCellBorderLightColor(TColor value) {
    StoreProperty("CellBorderLightColor", CellBorderLightColor, value, TPropertyReach::Look);
  }
  void SetCellPadding(Longint value);
  void SetCellBorderStyle(TRPTableBorderStyle value) {
    StoreProperty("CellBorderStyle", CellBorderStyle, value, TPropertyReach::Look);
  }
  void SetVRuleWidth(Longint value) { StoreProperty("VRuleWidth", VRuleWidth, value, TPropertyReach::Look); }
  void SetVRuleColor(TColor value) { StoreProperty("VRuleColor", VRuleColor, value, TPropertyReach::Look); }
  void SetHRuleWidth(Longint value) { StoreProperty("HRuleWidth", HRuleWidth, value, TPropertyReach::Look); }
  void SetHRuleColor(TColor value) { StoreProperty("HRuleColor", HRuleColor, value, TPropertyReach::Look); }
  void SetCellVSpacing(Longint value) {
    StoreProperty("CellVSpacing", CellVSpacing, value, TPropertyReach::Height);
  }
  void SetCellHSpacing(Longint value) {
    StoreProperty("CellHSpacing", CellHSpacing, value, TPropertyReach::Width);
  }
  void SetVOutermostRule(bool value) {
    StoreProperty("VOutermostRule", VOutermostRule, value, TPropertyReach::Look);
  }
  void SetHOutermostRule(bool value) {
    StoreProperty("HOutermostRule", HOutermostRule, value, TPropertyReach::Look);
  }

  // ---- state
  TOwned<TRPTableRows> Rows;                          // its HostData is the document that holds the table
  TOwned<TRPTableItemFormattingInfo> FormattingInfo;  // the screen layout
  Word State = rptsFirstInsertion;
  AnsiString BackgroundImageFileName;
  // The table's place in the view, where its cells scroll from; kept by painting and placing.
  Longint ViewLeft = 0, ViewTop = 0;
  // The table's place as last taken when a border drag, a selection or a cell editor started.
  Longint DocLeft = 0, DocTop = 0;
  int HitRow = 0, HitCol = 0;  // the cell last found under the mouse
  int SelStartRow = -1, SelStartCol = -1, SelRowOffs = 0, SelColOffs = 0;
  int BusyCount = 0;  // the table ignores the mouse while positive
  int FocusedRow = -1, FocusedCol = -1;
  int PartialRow = -1, PartialCol = -1;  // the cell that holds the caret or the inner selection
  bool MouseSelecting = false;
  Longint ResizeMin = 0;

  // ---- the grid
  // The cell at the position; nil where a merged cell covers it. The list's index error outside the grid.
  TRPTableCellData* GetCell(int row, int col) const { return Rows->GetRow(row)->GetCellAt(col); }
  // The position of a cell document of this table; false (and -1, -1) for any other document.
  bool FindCellPosition(const TCustomRPData* cell, int& row, int& col) const;
  // The cell (in row order) whose content has an item that hosts the control, with that item's number.
  bool FindControlCell(TObject* control, int& row, int& col, int& itemNo) const;
  // The document that holds the table; nil while it is in none.
  TCustomRPData* GetDocument() const { return Rows ? Rows->HostData : nullptr; }
  // The table's item number in its document (checked against the last answer first); -1 when absent.
  int GetMyItemNo();
  // Whether the table's document is an editing document.
  bool IsInEditor() const;
  // How many tables enclose this one (0 for a table of a document that is no cell).
  int GetNestingLevel() const { return GetNestingLevelOf(GetDocument()); }
  // How many tables enclose a document: 0 for one that is no table cell (nor a cell's editor).
  static int GetNestingLevelOf(const TCustomRPData* rpData);
  // The levels of tables this one holds, itself included: 1 without tables in its cells.
  int GetNestedDepth() const;
  // Whether the table may go into rpData without tables nested deeper than rpMaxTableNesting.
  bool FitsNestingIn(const TCustomRPData* rpData) const {
    return GetNestingLevelOf(rpData) + GetNestedDepth() <= rpMaxTableNesting;
  }
  bool FitsInto(TCustomRPData* rpData) const override { return FitsNestingIn(rpData); }

  // ---- colours
  // The colour behind a cell: its own, else the table's, else (in a formatted document) the table
  // paragraph's background, else that document's colour.
  TColor GetCellColor(const TRPTableCellData* cell);
  // The same chain without the cell; the document's colour only when useDocumentColor (else clNone).
  TColor GetTableColor(bool useDocumentColor);
  bool IsCellTransparent(const TRPTableCellData* cell);
  // OnCellEditing's answer, true without a handler.
  bool AllowCellEditing(int row, int col, bool automatic);

  // ---- layout lists (bounded by the lists' own counts)
  // The column (row) whose content range holds the coordinate; -1 when none.
  int GetColumnAt(Longint x) const;
  int GetRowAt(Longint y) const;
  // The border near x (y): 0 the outer left (top) one, the column (row) count the outer right (bottom)
  // one, i between columns (rows) i - 1 and i; -1 when none. neighbourStart is where the column (row)
  // before the border starts (-1 for the first border), centre the border's middle.
  int GetBorderColumnAt(Longint x, Longint& neighbourStart, Longint& centre) const;
  int GetBorderRowAt(Longint y, Longint& neighbourStart, Longint& centre) const;

  void SetChangedFlag() { State |= rptsChanged; }

  // ---- layout (TableLayout.h)
  // The resolution the table's lengths are scaled to while a minimum width or a print layout is computed;
  // nil on screen. Borrowed for the length of that call.
  const TRPScreenAndDevice* DeviceInfo = nullptr;
  // A length at DeviceInfo, saturated.
  Longint ScaleX(Int64 v) const;
  Longint ScaleY(Int64 v) const;
  // What the outer borders, the spacing and the cell borders take of a row's width.
  Longint GetFixedWidth() const;
  // Whether every column is ended by a cell with a pixel width and no cell asks for a percent: the table
  // is then as wide as its columns, whatever the room.
  bool HasPixelWidthsOnly() const;
  Longint GetMinWidth(const TRPScreenAndDevice* res, TCanvas* canvas, TCustomRPData* rpData) override;
  // The screen layout in docWidth, forced by a waiting change or by force, or a print draw item's own
  // print layout; no size change is answered.
  void UpdateForDocWidth(Longint docWidth, TRPDrawLineInfo* drawItem, bool printing, TCanvas* canvas,
                         TCustomRPData* rpData, const TRPScreenAndDevice* res, Longint& extra,
                         Longint& descent, bool force, bool reformatEditor) override;
  // The layout in availWidth into info; force lays the table out even at the width info already has.
  void CalcLayout(Longint availWidth, TRPTableItemFormattingInfo* info, TCanvas* canvas, bool force,
                  bool reformatEditor);
  // Lays the table out again in the width it was last given when a change is waiting, so that what reads
  // the layout lists by grid numbers finds them as long as the grid.
  void LayOutIfChanged();

  // ---- item operations
  bool GetBoolProperty(TRPItemBoolProperty prop) const override;
  bool GetStyledBoolProperty(TRPItemStyledBoolProperty, TRPStyle*) const override { return false; }
  void Inserting(TCustomRPData* rpData, AnsiString& text, bool safe) override;
  void Inserted(TCustomRPData* rpData, int itemNo) override;
  void BeforeLoading(TRPLoadFormat) override { State &= ~rptsFirstInsertion; }
  Longint GetHeight() const override { return FormattingInfo->TableHeight; }
  Longint GetWidth() const override { return FormattingInfo->TableWidth; }
  int GetExtraPropertyCount() const override;
  void SaveExtraProperties(TStream* stream) override;
  bool SetStrProperty(int propId, const AnsiString& value) override;
  bool GetStrProperty(int propId, AnsiString& value) const override;
  bool OwnsControl(TObject* control) const override {
    int row, col, itemNo;
    return FindControlCell(control, row, col, itemNo);
  }
  void MovingToUndoList(int itemNo, TCustomRPData* rpData) override;
  void MovingFromUndoList(int itemNo, TCustomRPData* rpData) override;
  void BeforePropertyChange() override { State &= ~rptsAttached; }
  void AfterPropertyChange() override;
  // The table paragraph's styles, then those of every cell's items.
  void MarkStylesInUse(TRPStyleUsageData* usage) override;
  void UpdateStyles(TRPStyleUsageData* usage) override;
  void UpdateCachedPosition() override;
  // Where row n starts; the table's height for a row the layout has not placed.
  Longint GetSoftPageBreakOffset(Longint n) const override;
  void BeginBusy() { ++BusyCount; }
  void EndBusy() { --BusyCount; }

  // ---- printing (TablePrinting.h; the drawing in win32/TablePrinting.cpp, what lies under a printed cell
  // in TablePainting.cpp)
  TRPDrawLineInfo* CreatePrintingDrawItem(TCustomRPData* rpData, const TRPScreenAndDevice& res) override;
  // Paints the draw item's print layout at (x, y): all its rows for part -1, else the part's rows below
  // the heading rows when the draw item repeats them.
  void Print(TCanvas* canvas, Longint x, Longint y, Longint right, bool preview, bool correction,
             const TRPScreenAndDevice& res, TObject* printControl, TRPDrawLineInfo* drawItem, int part,
             TRPColorMode colorMode, TCustomRPData* rpData) override;
  // The cell whose print copy draws itself (borrowed), and its rectangle in the table in screen pixels; nil
  // while none does.
  TRPTableCellData* PaintingCell = nullptr;
  TRect PaintingCellRect;
  // Rows of a print layout painted together: RowCount rows from FirstRow, directly below the first
  // HeadingRows rows; the frame fits exactly these rows.
  struct TPrintedRows {
    TRPTableItemFormattingInfo* Info = nullptr;  // borrowed: the print layout
    int FirstRow = 0, RowCount = 0, HeadingRows = 0;
    bool Preview = false, Correction = false;
    // Borrowed; renders what lies under a transparent picture printed without a colour. May be nil.
    TCustomPrintableRPData* PrintData = nullptr;
  };
  // Paints printed rows at (left, top) of a printer canvas; DeviceInfo is the print layout's.
  void PaintPrintedRows(Longint left, Longint top, TCanvas* canvas, const TRect& clipRect,
                        TRPColorMode colorMode, const TPrintedRows& rows);
  // What lies under a printed cell's items: from level 1 on the table's colour or picture (at itemRect),
  // from level 2 on also the background of the cell whose print copy draws itself.
  void DrawBackgroundForPrinting(TCanvas* canvas, const TRect& rect, int level, TRPColorMode colorMode,
                                 const TRect& itemRect) override;

  // ---- undo (TableItemInfoUndo.cpp)
  // The editing document that holds the table; nil in any other document.
  TRPEditRPData* GetEditData() const;
  // Whether the table is in a document and its root editor records undo.
  bool IsUndoActive() const;
  // The table's item number for undo records while it is in an editing document that records undo;
  // -1 otherwise.
  int GetUndoItemNo();
  // The undoable change of a published integer property of the cell at (row, col): in an editing
  // document one undo step (joining an open group), elsewhere a plain store. itemNo -1: the table's own.
  void SetCellIntPropertyUndoable(int itemNo, const AnsiString& propName, Longint value, int row, int col,
                                  bool affectsWidth, bool affectsSize);
  void SetCellBestWidth(int itemNo, TRPHTMLLength value, int row, int col) {
    SetCellIntPropertyUndoable(itemNo, "BestWidth", value, row, col, true, true);
  }
  void SetCellBestWidth(TRPHTMLLength value, int row, int col) { SetCellBestWidth(-1, value, row, col); }
  void SetCellBestHeight(int itemNo, Longint value, int row, int col) {
    SetCellIntPropertyUndoable(itemNo, "BestHeight", value, row, col, false, true);
  }
  void SetCellBestHeight(Longint value, int row, int col) { SetCellBestHeight(-1, value, row, col); }
  // The undoable change of the cell's four VisibleBorders flags; nothing when they are equal.
  void SetCellVisibleBorders(int itemNo, bool left, bool top, bool right, bool bottom, int row, int col);
  // The undoable form of the cell's CopyCellAttributes: its colours, borders, alignment, background picture
  // and style, and (withSizes) best sizes divided by the divisors become undo steps.
  void CopyCellAttributesUndoable(int itemNo, int row, int col, const TRPTableCellData* source,
                                  bool withSizes, Longint widthDivisor, Longint heightDivisor);
  // Hands the steps a cell's editor made back to that editor to replay (win32/TableCellEditing.cpp).
  void ReplayCellHistory(TRPUndoCellModify* record);

  // ---- properties and undoable changes (TableProperties.cpp)
  // The published integer (or enumerated) property of the table set to value: in an editing document
  // one undo step after the cell editor's steps so far, elsewhere a plain store; the table is flagged
  // changed either way, also when the value was already set.
  void SetIntPropertyUndoable(const AnsiString& propName, Longint value, bool affectsWidth, bool affectsSize);
  // The editing document hears of a change (clearRedo: a new action, not an undo or redo); nothing
  // outside an editing document.
  void NotifyDocumentChanged(bool clearRedo = true);
  // The minimal width of the table's paragraph before a change, and the reformatting that a change of it
  // needs afterwards; 0 and nothing outside an editing document.
  Longint SaveParaWidth(int itemNo);
  void ReformatForParaWidth(int itemNo, Longint saved);
  // The editor of the outermost document checks the spelling again from the table on.
  void RestartLiveSpelling();
  // The open cell editor follows the table: its margins the padding (formatted again when next placed),
  // its colour and transparency the cell's, its picture the table's (win32/TableCellEditorLook.cpp).
  void PadCellEditor();
  void CellEditorLookChanged();  // win32/TableCellEditorLook.cpp

  // ---- style commands in the cells, through a hidden editor (win32/TableStyleConversion.cpp; the host
  // build has no editor control and changes nothing)
  // The editor's style command (mode as the hook's) applied to every cell OnCellEditing allows, with
  // selectedOnly to the selected ones only: then as one undo step of its own, else inside the caller's.
  void ApplyStyleConversionInside(TCustomRPData* rpData, Longint userData, bool selectedOnly,
                                  Byte mode) override;
  // Undoes the cells' steps the record keeps, filing their inverse into rpData's undo destination.
  void ReplayMultiCellHistory(TRPUndoMultiCellsModify* record, TRPEditRPData* rpData);

  // ---- operations on rows, columns and cells (TableOperations.cpp). An index, count or copy index out of
  // range raises "Invalid row or column index" before anything changes. An insertion that would take the
  // table past kMaxTableColumns or kMaxTablePositions changes nothing and answers false, as does a count
  // of 0. Each closes the cell editor and is one undo step in an editing document; the caller formats.
  // Count rows (columns) inserted before index with the attributes of copyIndex (-1: defaults); select
  // selects them where the document allows it.
  bool InsertLines(TGridAxis axis, int index, int count, int copyIndex, bool select);
  bool InsertRows(int index, int count, int copyIndex, bool select) {
    return InsertLines(TGridAxis::Rows, index, count, copyIndex, select);
  }
  bool InsertCols(int index, int count, int copyIndex, bool select) {
    return InsertLines(TGridAxis::Cols, index, count, copyIndex, select);
  }
  // A count past the end stops there. In an editor the cell editor opens again at the edited cell (moved
  // with its row or column) or at the first one after the deleted ones, within the table.
  void DeleteLines(TGridAxis axis, int index, int count, bool decreaseSize);
  void DeleteRows(int index, int count, bool decreaseHeight) {
    DeleteLines(TGridAxis::Rows, index, count, decreaseHeight);
  }
  void DeleteCols(int index, int count, bool decreaseWidth) {
    DeleteLines(TGridAxis::Cols, index, count, decreaseWidth);
  }
  // Deletes the rows, last first, all of whose positions cells from rows above cover.
  void DeleteRowsWithoutCells();
  // The grid's MergeCells, the merged cell given the combined best widths.
  void MergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool allowEmptyRowsCols);
  // The selected cells that OnCellEditing lets go are emptied.
  bool CanDeletePartialSelection() override;
  void DeletePartialSelection() override;
  // Every cell's text followed by TextColSeparator, but the row's last; every row by TextRowSeparator. A
  // covered position adds its separator alone.
  void AsText(Longint lineWidth, TCustomRPData* rpData, const AnsiString& itemText, const WideString& path,
              bool textOnly, bool unicode, AnsiString& text) override;

  // ---- bands of rows that a page may not cut (TableRowBlocks.cpp)
  // The HeadingRowCount rows (at most all) end where no cell of theirs reaches below: they can repeat.
  bool HeadingRowsRepeatable() const;
  // The last (first) row of the band that cells spanning rows tie the row into.
  int GetRowBlockEnd(int row) const;
  int GetRowBlockStart(int row) const;

  // ---- RTF and HTML (TableRTFWriter.cpp, TableHTMLWriter.cpp)
  // The table's colours, and every cell's entries, join the output's tables.
  void CollectRTFTableEntries(TRPColorList* colors, TRPIntegerList* listOverrides,
                              TCustomRPData* rpData) override;
  // Rows of cell definitions and contents; a table in a cell as a nested table.
  void SaveRTF(TStream* stream, TCustomRPData* rpData, const AnsiString& itemText,
               TRPRTFItemContext& context) override;
  // A table element with a tr per row and a td per cell.
  void SaveToHTML(TStream* stream, TCustomRPData* rpData, int itemNo, const AnsiString& itemText,
                  const AnsiString& path, Word options, bool useCSS) override;
  // The screen layout brought up to date for writers that read its column edges by grid numbers: a table
  // never laid out is laid out in 600 pixels, one changed since or whose lists do not fit the grid again.
  void LayOutForSaving();

  // ---- background picture (TableItemBackground.cpp, its undoable changes in TableBackgroundUndo.cpp, the
  // drawing behind a cell in TablePainting.cpp; pictures only in the Windows build)
  TRPItemBackground Background;
  TRPItemBackgroundStyle GetBackgroundStyle() const { return Background.GetStyle(); }
  void SetBackgroundStyle(TRPItemBackgroundStyle value);
  TGraphic* GetBackgroundImage() const { return Background.GetImage(); }
  // Takes a copy of the picture; in an editing document one undo step, which keeps the old picture.
  void SetBackgroundImage(TGraphic* value);
  // The undoable form of the cell's SetBackgroundImage at (row, col): the cell takes a copy.
  void SetCellBackgroundImage(TGraphic* value, int row, int col);
  // The picture, copied or (copy false) taken over.
  void AssignBackgroundImage(TGraphic* picture, bool copy);
  // What lies behind a transparent cell, for the editor laid over it: the table's colour (its own, else
  // its paragraph's background) or the part of its picture in rect of the canvas; nothing for clNone
  // without a picture. tableOrigin is where the table's top-left corner lies on the canvas.
  void DrawTableBackgroundForCell(TCanvas* canvas, const TRect& rect, TPoint tableOrigin);
  // After a change of the table's look: a new layout, and the view's animated pictures placed again.
  void NotifyLookChanged();
  // The picture as the binary property "BackgroundImg".
  void DefineProperties(TFiler* filer) override;

  // ---- storage in RPF: the record, and the component stream of the carriers (TableRPF.cpp)
  // The saved rows while a page part is saved (RPFSavingPart): the part's range, after the heading rows;
  // otherwise 0 and RowCount. Left as the last save left them.
  bool RPFSavingPart = false;
  int RPFPartStartRow = 0, RPFPartRowCount = 0;
  // The record: the header, the name, the extra properties, "1", then the carrier's stream as one line of
  // hex (text RPF) or as a binary block, of the whole table or, for a page part of its print draw item
  // (TRPTablePrintPart), of that part's rows, after the heading rows when it starts below them.
  void SaveRPF(TStream* stream, TCustomRPData* rpData, int itemNo, Longint paraNo, const AnsiString& name,
               const TRPMultiDrawItemPart* part, bool forceSameAsPrev) override;
  bool ReadRPFLine(std::string_view line, TCustomRPData* rpData, Longint readMode, int lineNo, int lineCount,
                   AnsiString& name, TRPFLineMode& lineMode, TRPFReaderState& readerState) override;
  // The table's part of the carrier's stream: "C", the cells, each streamed through cellCarrier, and
  // "RowVAlign", the rows' alignments.
  void WriteCells(TWriter* writer, TD* cellCarrier);
  void ReadCells(TReader* reader, TD* cellCarrier);
  bool HasRowVAlign() const;
  void WriteRowVAlign(TWriter* writer);
  void ReadRowVAlign(TReader* reader);
  // Brings what a stream or an import set into the ranges that keep the layout's arithmetic in 32 bits:
  // the table's lengths and the best sizes of its own cells (nested tables keep theirs when they are read).
  void ClampLoadedValues();

  // ---- painting (TablePainting.cpp; the drawing itself in the Windows build)
  // The table with its screen layout, at (left, top) of the canvas, as far as the canvas's clip box shows.
  void PaintFullWidth(Longint left, Longint right, Longint top, TCanvas* canvas, TRPItemDrawStates state,
                      TRPStyle* style) override;
  // Background, rules, the table's border and every cell that meets clipRect, from the screen layout.
  void PaintTable(Longint left, Longint top, TCanvas* canvas, TRPItemDrawStates state, const TRect& clipRect,
                  TRPColorMode colorMode);
  // One border rectangle: the table's for row and col -1, else that cell's. OnDrawBorder may take it over.
  void DrawBorder(TCanvas* canvas, const TRect& rect, Longint width, const TRPTableBorderColors& colors,
                  TRPTableBorderStyle style, const TRPTableBorderDrawing& how, TRPBooleanRect* visibleBorders,
                  int row, int col);
  // The table lies in an editor that may change it: hidden sides show dotted grid lines there.
  bool IsEditable() const;
  // Of the sides that VisibleBorders hides, those that get a grid line: every one that no neighbouring
  // border (the table's, or the cell's beyond a negative spacing) covers. Row and col -1: the table's.
  TRPTableSides GetGridLineSides(int row, int col, const TRPBooleanRect& visibleBorders) const;
  // The cell at (row, col) meets the rectangle of the multi-cell selection (TableSelection.cpp).
  bool IsCellInSelection(int row, int col) const;
  // The entry of a layout list (ColumnLefts, RowTops) where painting from v starts: the last entry below
  // v, 0 when none, the last one when v lies beyond it.
  static int FindFirstVisible(Longint v, const TRPIntegerList& list);

  // ---- cell editing: an editor control laid over one cell at a time (TableCellEditing.cpp; the control
  // is Windows's, win32/TableCellEditor.h, and the host build has none)
  struct TCellEditorOpening {
    bool JumpsActive = false;       // the editor's jumps are live (always when the main editor is read-only)
    bool CaretAtStart = false;      // the caret before the first item (wins over CaretAtEnd)
    bool CaretAtEnd = false;        // the caret after the last item
    bool RecordClickTime = false;   // the opening click and a quick second one form a double-click
    bool SkipEditingEvent = false;  // OnCellEditing is not asked
  };
  // Opens the editor on the cell at (row, col), a top-left position, when the table is in an editing
  // document and OnCellEditing allows it; itemNo is the table's number in its document (-1: looked up).
  void OpenCellEditor(int itemNo, int row, int col, const TCellEditorOpening& opening);
  // Closes the editor: with notify the document hears that the in-place editing ends; without, the
  // editor is cleared away (it neither reformats the cell nor moves the focus).
  void DestroyCellEditor(bool notify);
  // The open editor and its cell; nil and -1, -1 when none.
  TRPTableInplaceEdit* GetEditedCell(int& row, int& col) const;
  // The open editor as the cell's in-place editor, and its document while it edits `cell`; nil when none.
  TObject* GetInplaceEditorObject() const;
  TCustomRPData* GetEditorDataOf(const TRPTableCellData* cell) const;
  // The editor's content, selection and history go back into the cell; OnCellEndEdit follows.
  void CellEditorClosing(bool clearing);
  // The editor's content changed: the table is laid out again around it when its size changed.
  void CellEditorChanged(TRPTableInplaceEdit* editor, bool clearRedo);
  // Hands the editor's undo and redo steps over to the document's lists; final leaves the editor none.
  void TransferEditorUndo(bool final);
  // Places the editor (at most kMaxCellEditorHeight high; a taller cell scrolls inside it).
  void SetEditorBounds(Longint left, Longint top, Longint height, Longint width);
  void PlaceAt(Longint x, Longint y, bool applyTop) override;
  void MouseLeave() override;
  bool OwnsInplaceEditor(TObject* editor) const override {
    return editor && editor == GetInplaceEditorObject();
  }
  // Before the document records a step of its own, the cell's steps so far join its lists as one step,
  // the editor staying open with empty lists.
  void FinishInnerEditing(TCustomRPData*) override { TransferEditorUndo(/*final=*/false); }
  // Moves the open editor with the table placed at (x, y) of the view.
  void PlaceEditorAt(Longint x, Longint y);
  TRPTableInplaceEdit* InplaceEditor = nullptr;  // the open editor; its parent window frees it
  Longint TableParaMinWidth = 0;                 // of the table's paragraph section, as the editor opened
  Longint EditorDocMinWidth = 0;                 // of the editor's document, likewise

  // A document's selection as it was, for putting it back after its items moved.
  struct TSavedSelection {
    int StartItemNo = -1, EndItemNo = -1;
    Longint StartOffs = 0, EndOffs = 0;
    int PartialItemNo = -1;
  };
  static TSavedSelection SaveEditorSelection(TCustomRPFormattedData* rpData);
  static void RestoreEditorSelection(TCustomRPFormattedData* rpData, const TSavedSelection& saved);

  // ---- mouse, cell selection and border drags (TableSelection.cpp, TableMouse.cpp, TableBorderDrag.cpp;
  // the editor's part and the tracking line in win32/TableMouse.cpp)
  // The cell whose inner area (its rectangle less one pixel) holds a table point, as its own position;
  // CellAtPoint tries the cell last found first and remembers the answer.
  bool FindCellAt(Longint x, Longint y, int& row, int& col);
  bool CellAtPoint(Longint x, Longint y, int& row, int& col);
  // Whether a table point lies in the cell's rectangle less inset pixels on every side.
  static bool IsInsideCell(const TRPTableCellData* cell, Longint x, Longint y, Longint inset);
  // Selects the rectangle spanned by the covering cells of (startRow, startCol) and of the position the
  // offsets lead to, corners outside the grid brought to its edge; also a single cell.
  void Select(int startRow, int startCol, int rowOffs, int colOffs);
  void SelectRows(int startRow, int count) { Select(startRow, 0, count - 1, Rows->GetColCount() - 1); }
  void SelectCols(int startCol, int count) { Select(0, startCol, Rows->Count() - 1, count - 1); }
  // Removes the cell selection, closes the editor and ends the current cell.
  void Deselect();
  // The selected rectangle; with includeEditedCell and no selection, the edited cell's area. False when
  // there is neither.
  bool GetSelectionBounds(bool includeEditedCell, int& topRow, int& leftCol, int& colsSelected,
                          int& rowsSelected);
  // The covering cell of the position meets the selected rectangle.
  bool IsCellSelected(int row, int col) const;
  // Anchors a mouse selection at the cell; false where the document or the table allows none.
  bool StartCellSelection(int row, int col);
  // Every cell's selected flag from the rectangle; cells left out lose their own inner selection.
  void UpdateCellSelectionFlags();
  // The table lies wholly inside its document's selection.
  bool IsInsideDocumentSelection();
  // The outermost document of rpData (or its formatted root) is about to start dragging its selection.
  static bool IsDragStartPending(TCustomRPData* rpData);
  // A border drag committed as one undo step: the column's (row's) cells get the best width (height)
  // that puts its far border newWidth (newHeight) pixels from its start. Without changeTableWidth the
  // next column gives or takes what the dragged one takes or gives.
  void ResizeCol(int col, Longint newWidth, bool changeTableWidth);
  void ResizeRow(int row, Longint newHeight);
  // The editor closes for a border drag and opens again on its cell with its selection afterwards.
  // ERPTableInplaceError while a cell selection started inside it is in progress.
  void SuspendCellEditor();
  void ResumeCellEditor();
  // The table is in an editor whose root may change the document now.
  bool CanChangeDocument();
  // Around every undoable change of the table in an editing document: one undo step of type 13.
  void BeginTableUndoGroup();
  void EndTableUndoGroup();
  // The tracking line of a border drag at a client point of rpData, drawn in pen mode "not".
  void DrawXorLine(TCustomRPItemInfo* owner, TCustomRPFormattedData* rpData, Longint x, Longint y);
  void MouseDown(Byte button, Word shift, TCustomRPData* rpData, int itemNo, Longint x, Longint y) override;
  bool MouseMove(Word shift, Longint x, Longint y, int itemNo, TCustomRPData* rpData) override;
  void MouseUp(Byte button, Word shift, TCustomRPData* rpData, int itemNo, Longint x, Longint y) override;
  TCustomRPData* GetSubDocumentAt(Longint x, Longint y, Longint& originX, Longint& originY) override;
  bool HasInnerSelection() const override { return State & rptsMultiCellSelection; }
  void DeselectPartial() override { Deselect(); }
  struct TSavedEditorState {
    TSavedSelection Selection;
    int Row = -1, Col = -1;
    bool Valid = false;
  };
  TSavedEditorState SavedEditorState;  // the editor closed for a border drag
  int ResizeBorderNo = 0;              // the dragged border as GetBorderColumnAt (GetBorderRowAt) answered
  Longint ResizeMouseStart = 0;        // the mouse x (y) at the press
  Longint ResizeDelta = 0;             // the border's centre less the press position

  // ---- navigation: walks between cells, keyboard focus, sub-documents and jumps (TableNavigation.cpp)
  // The cell reached from the cell at (row, col) in a direction (a TRPGetOutDirection, or rpdNextCell,
  // rpdPreviousCell), as its own position. Left and Right walk in reading order across row ends, Up and Down
  // stay in the column; false at the table's edge, where the next and previous cell beep unless noBeep.
  bool GetCellTo(int row, int col, int direction, int& newRow, int& newCol, bool noBeep);
  // Makes the cell the edited one, opening the editors of the tables around it first; in a viewer it
  // becomes the document's in-place one. unquestioning opens it whatever rptoEditing and OnCellEditing say.
  void EditCellAt(int row, int col, bool unquestioning = false);
  // Makes the cell the current one (in an editor, edited) keeping the cell's own selection.
  void SetCurrentCell(int row, int col);
  // ---- a cell of this table edited in place inside the document's view (TableCellInplace.cpp)
  // The cell becomes the current one and the document's in-place one, so that the tables around learn it.
  void TakeInplaceCell(TRPTableCellData* cell);
  // A cell of this table that goes: a cell that holds the table forgets it as its in-place one.
  void ForgetInplaceCell(const TRPTableCellData* cell);

  // ---- the focused cell, sub-documents and jumps (TableNavigation.cpp)
  // Records the cell that holds the keyboard focus and makes the table its document's focused item.
  void SetFocusedCell(int row, int col);
  // A focused (current) cell outside the grid becomes -1, -1; a current cell snaps to its covering cell.
  void ValidateFocusedCell();
  void ValidatePartialCell();
  bool CurrentCellHasSelection();
  // The current cell's in-place editing ends.
  void ClearCurrentCell();
  bool MoveFocusInside(bool forward, TCustomRPData*& rpData, int& itemNo) override;
  void ClearFocus() override;
  bool AdjustFocus(TObject* control, TCustomRPData*& rpData, int& itemNo) override;
  TCustomRPData* GetSubDocument(TRPStoreSubRPData*& store, int position) override;
  // The cell a table cell's locator names, made the current one (in an editor, edited); nil for a
  // locator of another kind or outside the grid.
  TCustomRPData* GetSubDocumentFromStore(const TRPStoreSubRPData* store) override;
  bool SelectInside(Byte direction, Longint x) override;
  void BuildJumps(Longint left, Longint top, Longint& nextJumpId, TCustomRPData* rpData) override;

 private:
  // ---- made, and the look-ups of its grid (TableItemInfo.cpp)
  TRPTableItemInfo(int rowCount, int colCount, TCustomRPData* rpData);
  template <class T, class... Args>
  friend T* Create(Args&&... args);
  void InitTable(int rowCount, int colCount, TCustomRPData* rpData);
  template <class T>
  void Store(T& field, T value) {
    if (field == value) return;
    field = value;
    SetChangedFlag();
  }
  // What a property's change reaches beyond the look: the table's height, or its width (and so its height).
  enum class TPropertyReach : Byte { Look, Height, Width };
  template <class T>
  void StoreProperty(const char* name, T& field, T value, TPropertyReach reach) {
    if (State & rptsAttached)
      SetIntPropertyUndoable(name, static_cast<Longint>(value), reach == TPropertyReach::Width,
                             reach != TPropertyReach::Look);
    else
      Store(field, value);
  }
  // The first range start .. start + size that holds the coordinate, over the entries both lists have.
  static int IndexAt(Longint coord, const TRPIntegerList& starts, const TRPIntegerList& sizes);
  // A border zone's test: whether the coordinate lies near the centre.
  static bool IsNear(Longint coord, Longint centre, Longint zoneWidth);
  int BorderAt(Longint coord, Longint extent, Longint outerZone, Longint innerZone,
               const TRPIntegerList& starts, int count, Longint& neighbourStart, Longint& centre) const;
  // The main document's colour behind the table: the table paragraph's background (clNone when none).
  TColor GetParaBackColor();
  // ---- mouse and selection helpers
  // The selected rectangle's rows and columns, inclusive; false without a multi-cell selection.
  bool GetSelectionRect(int& top, int& left, int& bottom, int& right) const;
  TRPXorDrawProc XorLineDrawer() { return {this, &TRPTableItemInfo::DrawXorLine}; }
  // A press on a border starts a column (row) drag; false when it is no sizing border.
  bool StartBorderDrag(TCustomRPFormattedData* rpData, Word shift, Longint x, Longint y);
  // A press on the left (top) outer border selects the row (column) under it.
  void SelectRowOrColumnAt(TCustomRPFormattedData* rpData, Longint x, Longint y);
  // The editor just opened on (row, col) takes the press itself (Windows only); false when none is open
  // there.
  bool PassPressToCellEditor(int row, int col, Byte button, Word shift, Longint x, Longint y);
  // The open editor shows the selected look while the mouse selection covers several cells.
  void ShowSelectedLookInEditor(bool on);
  // The cursor over a border or the spacing at a table point.
  TCursor GetBorderCursor(TCustomRPFormattedData* rpData, Longint x, Longint y);
  void ApplyColWidth(int col, Longint newWidth, bool isNext);
  // After a deletion: the editor opens on the cell covering the position, the caret at its start.
  void ReopenCellEditorNear(int row, int col);
  int FItemNoCache = -1;
  Longint FLastAvailWidth = 0;  // the width of the last screen layout
};

}  // namespace tk
