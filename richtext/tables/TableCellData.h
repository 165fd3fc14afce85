// TRPTableCellData, a table cell: a document of its own with the cell's properties, its place in the grid
// (spans and rectangle) and its parking in the undo list; TRPTableStoreSubRPData, a cell's place in its
// table as the document model's sub-document walks keep it.
//
//   auto* cell = Create<TRPTableCellData>(row);   // one empty text item in styles 0 and 0
//   cell->SetBestWidth(-50);                       // half the table's width
//   cell->HasData(/*forSaving=*/true);             // false until something is typed
#pragma once

#include <vector>

#include "richtext/model/ParaParts.h"
#include "richtext/model/StyleUsage.h"
#include "richtext/tables/ItemFormattedData.h"
#include "richtext/tables/TableBackground.h"
#include "toolkit/base/ColorValues.h"

namespace tk {

class TCellPtblRPData;
class TRPTableItemInfo;
class TRPTableRow;

// State bits of a cell document, beside the formatted document's own (richtext/layout/FormattedData.h).
// The cell is one of its table's selected cells. A cell is never an editing document, whose 0x40 hides
// the caret.
constexpr Cardinal rpstCellSelected = 0x0040;
// The table formats the cell: as with hidden controls, the cell's controls wait for the table to place it.
constexpr Cardinal rpstCellFormatting = rpstControlsHidden;

// A preferred width: above 0 pixels, below 0 percent of the width it is taken of (-50 is 50 %), 0 automatic.
using TRPHTMLLength = Longint;

// Vertical alignment of a cell's content; rpcVDefault takes its row's.
enum TRPCellVAlign : Byte { rpcTop, rpcMiddle, rpcBottom, rpcVDefault };
TK_ENUM_INFO(TRPCellVAlign, rpcTop, rpcMiddle, rpcBottom, rpcVDefault)

// How far content of contentHeight moves down in a room of height by vAlign (negative when it overflows).
Longint GetVAlignShift(Int64 contentHeight, Int64 height, TRPCellVAlign vAlign);

// A cell's place in its table.
class TRPTableStoreSubRPData : public TRPStoreSubRPData {
  TK_CLASS(TRPTableStoreSubRPData)

  TRPTableStoreSubRPData(Longint row, Longint col) : Row(row), Col(col) {}

  Longint Row;
  Longint Col;

  TRPStoreSubRPData* Duplicate() const override;
  // By row, then by column; `other` must be a table cell's place.
  int Compare(const TRPStoreSubRPData* other) const override;
};

class TRPTableCellData : public TRPItemFormattedData {
  TK_CLASS(TRPTableCellData)
  TK_PUBLISHED_PROPERTIES

  // A cell of `row` (nil: none yet) holding one empty text item in text style 0 and paragraph style 0.
  explicit TRPTableCellData(TRPTableRow* row);
  void AfterConstruction() override;

  TColor Color = clNone;             // clNone lets the table's colour show
  TColor BorderColor = clNone;       // clNone: the table's CellBorderColor
  TColor BorderLightColor = clNone;  // clNone: the table's CellBorderLightColor
  TRPHTMLLength BestWidth = 0;
  Longint BestHeight = 0;  // pixels, a minimum; 0 automatic
  TRPBooleanRect VisibleBorders{true};
  TRPCellVAlign VAlign = rpcVDefault;
  AnsiString BackgroundImageFileName;
  AnsiString Hint;

  // The cell covers RowSpan rows and ColSpan columns from its own position; the positions it covers hold
  // no cell.
  Longint RowSpan = 1;
  Longint ColSpan = 1;
  // The cell's rectangle inside the table as the layout left it: padding included on both sides, and for
  // a spanned cell the spacing between its columns or rows.
  Longint Left = 0, Top = 0, Width = 0, Height = 0;

  // The document the cell is parked under while an undo record holds it: the outermost document around the
  // table, which outlives every history that can hold the cell; nil while the cell is in its table.
  // Borrowed.
  TCustomRPData* UndoOwner = nullptr;

  void SetBestWidth(TRPHTMLLength value) { BestWidth = value; }
  void SetBestHeight(Longint value) { BestHeight = value; }
  void SetColor(TColor value);
  TRPBooleanRect* GetVisibleBorders() { return &VisibleBorders; }
  void SetVisibleBorders(TRPBooleanRect* value) { VisibleBorders.Assign(value); }
  // All four sides drawn is the default, which a stream leaves out.
  bool IsVisibleBordersStored() const { return !VisibleBorders.IsAll(true); }
  // Copies the cell's look from source; withSizes also its best sizes divided by the divisors (towards
  // zero: a cell split in two gets half). Spans and geometry stay.
  void CopyCellAttributes(const TRPTableCellData* source, bool withSizes, Longint colDivisor,
                          Longint rowDivisor);
  void CopyGeometry(const TRPTableCellData* source);

  // The row that holds the cell (nil while parked), and the table (nil while parked or without a row).
  TRPTableRow* GetRow() const;
  TRPTableItemInfo* GetTable() const;
  // Whether the content says something. forSaving: anything but one empty text item in styles 0 and 0
  // (which a new cell holds); otherwise any non-text item or text.
  bool HasData(bool forSaving);
  // ---- measures of the layout
  // The narrowest the content can be (device pixels of res when given): 0 without items, the paragraph's
  // indents for one empty text item, else the document's minimum width (10 when that is 0).
  Longint GetContentMinWidth(const TRPScreenAndDevice* res, TCanvas* canvas);
  // The formatted content's height (none when a BestHeight is set and ignoreContentHeight), at least
  // BestHeight.
  Longint GetContentHeight(bool ignoreContentHeight);
  // VAlign, or the row's default when rpcVDefault (where the row's rpcVDefault means centred).
  TRPCellVAlign GetRealVAlign() const;

  // ---- background picture (TableCellBackground.cpp; pictures only in the Windows build)
  TRPItemBackground Background;
  TRPItemBackgroundStyle GetBackgroundStyle() const { return Background.GetStyle(); }
  void SetBackgroundStyle(TRPItemBackgroundStyle value);
  TGraphic* GetBackgroundImage() const { return Background.GetImage(); }
  // Takes a copy of the picture.
  void SetBackgroundImage(TGraphic* value) { AssignBackgroundImage(value, /*copy=*/true); }
  // The picture, copied or (copy false) taken over; the document that holds the table repaints it.
  void AssignBackgroundImage(TGraphic* picture, bool copy);
  TRPBackground* GetBackground() override { return Background.Get(); }
  // After a change of the cell's look: an editor open on the cell takes its colour and transparency and
  // paints again, and animated pictures in the view that shows the cell are placed again.
  void NotifyViewChanged();
  // What lies behind an item of the content (a picture with transparency, a control), layer over layer:
  // its paragraph's colour, the selection's, the cell's colour and picture, the table's, and what the
  // document around the table shows there. rect is in the content's coordinates (the item's image area
  // with forImage); the bitmap holds that area when pictures take part (TableCellItemBackground.cpp).
  void PrepareItemBackground(int itemNo, TRect& rect, bool forImage, TColor& color, TOwned<TBitmap>& bitmap,
                             bool& useBitmap) override;

  // ---- print copies (TablePrinting.cpp)
  // The print copies that share the content's items; the cell lets them go when it goes.
  // Borrowed: each copy is owned by its print draw item and leaves this list when freed.
  std::vector<TCellPtblRPData*> PrintCopies;
  // The content moved into holder (the cell's editor's document, or the cell back from it): the print
  // copies share holder's items from now on, as the document they shared may go.
  void PrintCopiesFollow(TCustomRPData* holder);

  // ---- parked for undo, and streamed (TableCellData.cpp)
  // Parking in the undo list under the document that holds the table, and coming back; the caller puts
  // the cell back into a row (its DataList). The control's live-spelling walk leaves a parked cell.
  void MoveToUndoList(TCustomRPData* owner);
  void MoveFromUndoList();

  // The content as the binary property "Data" (RPF of the document), written only when it says something.
  void DefineProperties(TFiler* filer) override;

  // ---- the document slots a cell answers
  // The control's options without rpoClientTextWidth (a cell is as wide as its column); while parked, the
  // options of the document it is parked under.
  TRPOptions GetOptions() override;
  void DoItemAction(TRPItemAction action, TCustomRPItemInfo* item, AnsiString& text,
                    TCustomRPData* rpData) override;
  void DoControlAction(TRPControlAction action, int itemNo, TObject* control) override;
  bool PageBreaksAllowed() override { return false; }
  // An item without a hint of its own shows the cell's.
  AnsiString DoItemHint(TCustomRPFormattedData* rpData, int itemNo, const AnsiString& hint) override;
  // None while parked or while the table is in no document: the markers are the document family's.
  TRPMarkerList* GetMarkers(bool allowCreate) override;
  void DoSelect() override {}
  // The rectangle less the table's padding on both sides.
  Longint GetAreaWidth() override;
  Longint GetAreaHeight() override;
  Longint GetScrollRangeWidth() override { return GetAreaWidth(); }
  // Where the content starts below the cell's padding: 0 at the top, half the room left when centred, all
  // of it at the bottom.
  Longint GetVAlignOffset() override;
  // The document's origin (offset) plus the table's place in it and the content's place in the table.
  void GetDrawOrigin(Longint& x, Longint& y) override;
  void GetOriginOffset(Longint& x, Longint& y) override;
  // The content scrolls with the table's place in the view.
  Longint GetHOffs() override;
  Longint GetVOffs() override;
  // The colour the table gives the cell.
  TColor GetColor() override;
  // The table's item number and the cell's position (a new locator the caller frees).
  int GetParentInfo(TRPStoreSubRPData*& location) override;
  // The table becomes the document's focused item, the cell its table's.
  void SetFocusedItemNo(int itemNo) override;
  // The tables around the cell bring their places in the view up to date before the cell's draw item is
  // invalidated from them.
  void BeforeInvalidateDrawItem(int drawItemNo) override;
  // The table's cell editor, and while it edits this cell its document, which holds the content
  // (TableCellEditing.cpp).
  TObject* GetOwnInplaceEditor() override;
  TCustomRPData* GetContentData() override;
  // The document in which the cell is edited: the editor's while it is open; else the table opens its
  // editor on the cell (in an editor that allows it) and answers the editor's document, or the cell itself.
  TCustomRPData* Edit() override;

  // ---- a nested table's cell edited in place inside this cell (TableCellInplace.cpp)
  // The inner cell and the nested table that holds it; nil when none. Borrowed: a nested table forgets
  // them when it or the inner cell goes.
  TCustomRPData* ActiveInplaceData = nullptr;
  TCustomRPItemInfo* ActiveInplaceItem = nullptr;
  ~TRPTableCellData() override;
  TCustomRPFormattedData* GetActiveInplaceData() override;
  TCustomRPItemInfo* GetInplaceItem() override { return ActiveInplaceItem; }
  // The cell becomes its table's current one, then records document (a nested table's cell) of item,
  // the editing of another inner cell ending first.
  void SetInplaceEditing(TCustomRPData* document, TCustomRPItemInfo* item) override;
  // When document (or its content) is the inner cell: it loses its selection, and the nested table forgets
  // its current cell.
  void ClearInplaceEditing(TCustomRPData* document) override;
  // Forgets the record without telling anyone (nil), or records another inner cell of the same table.
  void AssignInplaceItem(TCustomRPData* document) override;

 private:
  // The colours that lie over any picture behind an item of the content: its paragraph's background, else
  // the selection colour while the cell or its whole table is selected; clNone when neither
  // (TableCellBackground.cpp).
  TColor ItemColorAbovePictures(int itemNo);
  // ---- the cell's own helpers (TableCellData.cpp)
  // Tells the control that shows the document that the cell leaves it, freed or parked: its live-spelling
  // walk must not stand in it. Nothing for a cell already parked.
  void ForgetInLiveSpelling();
  // The table's CellPadding; 0 without a table.
  Longint GetPadding() const;
  // Where the content starts, from the document origin that the getter answers for the document that
  // holds the table; 0, 0 while the table has no place in a formatted document.
  using TDocumentOrigin = void (TCustomRPFormattedData::*)(Longint& x, Longint& y);
  void ContentOrigin(TDocumentOrigin documentOrigin, Longint& x, Longint& y);
  void ReadData(TStream* stream);
  void WriteData(TStream* stream);
};

// A best size divided among the parts of a split cell, towards zero (-50 into -25 like pixels); a divisor
// below 1 leaves it whole.
inline Longint DivideCellSize(Longint size, Longint divisor) { return divisor > 0 ? size / divisor : size; }

// True when no item of the document is protected against deletion (by its text style or its own flag);
// true without a style sheet.
bool HasNoDeleteProtectedItems(TCustomRPData* rpData);

}  // namespace tk
