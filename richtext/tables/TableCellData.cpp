// Table cells: their properties, what their content holds, and their parking in the undo list.
#include "richtext/tables/TableCellData.h"

#include <algorithm>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/layout/ControlData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/layout/ViewerHost.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/TableRows.h"
#include "toolkit/classes/Filer.h"
#include "toolkit/classes/GraphicsTypeInfo.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Math.h"

namespace tk {

// Implements a table cell as a small document of its own that hangs in a table row. Measuring,
// alignment and saving ask GetContentData for the document that holds the content, because an open
// cell editor has it in place of the cell. The way outward runs from DataList to the row and from
// there to the table and its document, and origins, offsets, focus and item events travel along
// it. A cell held by an undo record has UndoOwner set and no DataList, so the row and table
// lookups answer nil and item events and options go to UndoOwner instead. MoveToUndoList and
// MoveFromUndoList switch between the two states, and the order of their steps matters.
TK_IMPLEMENT_CLASS(TRPTableStoreSubRPData, TRPStoreSubRPData)
TK_IMPLEMENT_CLASS(TRPTableCellData, TRPItemFormattedData)

TK_PROPERTIES(TRPTableCellData,
              TK_PROPERTY(Color, Color, SetColor, TK_DEFAULT(clNone), TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(BorderColor, BorderColor, BorderColor, TK_DEFAULT(clNone), TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(BorderLightColor, BorderLightColor, BorderLightColor, TK_DEFAULT(clNone),
                          TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(BestWidth, BestWidth, SetBestWidth, TK_DEFAULT(0)),
              TK_PROPERTY(BestHeight, BestHeight, SetBestHeight, TK_DEFAULT(0)),
              TK_PROPERTY(VisibleBorders, GetVisibleBorders, SetVisibleBorders,
                          TK_STORED(IsVisibleBordersStored)),
              TK_PROPERTY(VAlign, VAlign, VAlign, TK_DEFAULT(rpcVDefault)),
              TK_PROPERTY(BackgroundStyle, GetBackgroundStyle, SetBackgroundStyle, TK_DEFAULT(rpbsColor)),
              TK_PROPERTY(BackgroundImageFileName, BackgroundImageFileName, BackgroundImageFileName),
              TK_PROPERTY(Hint, Hint, Hint))

TRPStoreSubRPData* TRPTableStoreSubRPData::Duplicate() const {
  return Create<TRPTableStoreSubRPData>(Row, Col);
}

// Only the sign and zero matter for ordering: (1, 4) against (2, 0) gives -1 by row alone, and (2,
// 5) against (2, 3) gives 2 by column.
int TRPTableStoreSubRPData::Compare(const TRPStoreSubRPData* other) const {
  const auto* o = As<TRPTableStoreSubRPData>(other);
  return Row != o->Row ? Row - o->Row : Col - o->Col;
}

TRPTableCellData::TRPTableCellData(TRPTableRow* row) : TRPItemFormattedData(row) {}

void TRPTableCellData::AfterConstruction() {
  // The item list exists from the base's AfterConstruction on.
  TRPItemFormattedData::AfterConstruction();
  // This empty item in styles 0 and 0 is the state that HasData(true) reports as nothing to save,
  // so the two must stay in step.
  AddText(AnsiString(), 0, 0);
  // Clears the state bits left by the construction so far, so a new cell starts neither selected
  // nor marked as formatting.
  State = 0;
}

namespace {
const char* const SCellDataUnreadable = "Table cell content could not be read";
}  // namespace

void TRPTableCellData::DefineProperties(TFiler* filer) {
  TRPItemFormattedData::DefineProperties(filer);
  // A cell still as AfterConstruction left it writes no "Data"; a reader gets the same content
  // simply by creating the cell.
  filer->DefineBinaryProperty("Data", TStreamProc(this, &TRPTableCellData::ReadData),
                              TStreamProc(this, &TRPTableCellData::WriteData), HasData(/*forSaving=*/true));
  Background.DefineImageProperty(filer, this);
}

void TRPTableCellData::ReadData(TStream* stream) {
  if (ReadRPFBinaryProperty(this, stream)) return;
  // Half of a cell is no cell: it is left as a new one is, and the stream's reader fails.
  Clear();
  // Clear leaves no items, so the empty text item is put back before the exception leaves; the
  // cell then still has the content of a new one.
  AddText(AnsiString(), 0, 0);
  throw ERichPaneError(SCellDataUnreadable);
}

// While the editor is open the content is the editor's: what the user sees is what is stored.
void TRPTableCellData::WriteData(TStream* stream) { WriteRPFBinaryProperty(GetContentData(), stream); }

void TRPTableCellData::SetColor(TColor value) {
  Color = value;
  NotifyViewChanged();
}

// Fields and Background are written directly, not through SetColor or SetBackgroundStyle, so
// NotifyViewChanged does not run here; a caller that changes a visible cell has to see to the
// repaint.
void TRPTableCellData::CopyCellAttributes(const TRPTableCellData* source, bool withSizes, Longint colDivisor,
                                          Longint rowDivisor) {
  Color = source->Color;
  BorderColor = source->BorderColor;
  BorderLightColor = source->BorderLightColor;
  VisibleBorders.SetValues(source->VisibleBorders.Left, source->VisibleBorders.Top,
                           source->VisibleBorders.Right, source->VisibleBorders.Bottom);
  VAlign = source->VAlign;
  Background.SetStyle(source->GetBackgroundStyle());
  Background.AssignImage(source->GetBackgroundImage(), /*copy=*/true);
  BackgroundImageFileName = source->BackgroundImageFileName;
  Hint = source->Hint;
  if (!withSizes) return;
  // With a divisor of 2, 101 pixels become 50 and -50 percent becomes -25. A size of 1 or -1
  // becomes 0, which means automatic.
  BestWidth = DivideCellSize(source->BestWidth, colDivisor);
  BestHeight = DivideCellSize(source->BestHeight, rowDivisor);
}

void TRPTableCellData::CopyGeometry(const TRPTableCellData* source) {
  Left = source->Left;
  Top = source->Top;
  Width = source->Width;
  Height = source->Height;
}

// DataList is cast unchecked, so whatever is put there for a cell in a table must be its
// TRPTableRow.
TRPTableRow* TRPTableCellData::GetRow() const {
  return UndoOwner ? nullptr : static_cast<TRPTableRow*>(DataList);
}

TRPTableItemInfo* TRPTableCellData::GetTable() const {
  TRPTableRow* row = GetRow();
  return row && row->OwnerRows ? row->OwnerRows->OwnerTable : nullptr;
}

// Judges the editor's document while one is open, so text typed but not yet handed back to the
// cell counts. No items at all means no data, and two or more mean data even if all are empty.
bool TRPTableCellData::HasData(bool forSaving) {
  TCustomRPData* d = GetContentData();
  if (d->GetItemCount() != 1) return d->GetItemCount() > 1;
  const TCustomRPItemInfo* item = d->GetItem(0);
  // A negative style number marks a non-text item, which counts as content whatever its text.
  if (item->StyleNo < 0) return true;
  if (!d->GetItemText(0).empty()) return true;
  // An empty text item says something to a file only when it carries a style of its own.
  return forSaving && (item->StyleNo != 0 || item->ParaNo != 0);
}

Longint TRPTableCellData::GetContentMinWidth(const TRPScreenAndDevice* res, TCanvas* canvas) {
  auto* d = static_cast<TCustomRPFormattedData*>(GetContentData());
  if (d->GetItemCount() == 0) return 0;
  if (d->GetItemCount() == 1 && d->IsTextItem(0) && d->GetItemText(0).empty()) {
    const TParaInfo* para = d->GetItemParaStyle(0);
    const Longint indents = Clamp32(Int64{para->FirstIndent} + para->LeftIndent + para->RightIndent);
    // The indents are in screen pixels and are scaled for the device: 20 with ppixScreen 96 and
    // ppixDevice 600 gives 125.
    return res ? MulDiv(indents, res->ppixDevice, res->ppixScreen) : indents;
  }
  const Longint width = d->CalcDocumentMinWidth(res, canvas);
  return width == 0 ? 10 : width;
}

// BestHeight acts as a floor. A document 60 high in an editor with margins of 4 and 4 counts as
// 52; a BestHeight of 80 raises that to 80, and a BestHeight of 40 leaves 52, or gives 40 when
// ignoreContentHeight is set.
Longint TRPTableCellData::GetContentHeight(bool ignoreContentHeight) {
  auto* d = static_cast<TCustomRPFormattedData*>(GetContentData());
  // An editor's document holds the cell's padding as its margins, which the row adds on its own.
  const Longint margins = d == this ? 0 : Clamp32(Int64{d->GetTopMargin()} + d->GetBottomMargin());
  const Longint content =
      BestHeight != 0 && ignoreContentHeight ? 0 : std::max(0, Clamp32(Int64{d->DocumentHeight} - margins));
  return std::max(content, BestHeight);
}

// A cell without a row, such as a parked one, falls back to centred like a row that has no
// default.
TRPCellVAlign TRPTableCellData::GetRealVAlign() const {
  if (VAlign != rpcVDefault) return VAlign;
  TRPTableRow* row = GetRow();
  if (!row || row->DefaultVAlign == rpcVDefault) return rpcMiddle;
  return row->DefaultVAlign;
}

void TRPTableCellData::ForgetInLiveSpelling() {
  // A parked cell was left when it was parked; the document it is parked under may be gone by now.
  if (UndoOwner) return;
  TCustomRPData* holder = GetAbsoluteParentData();
  auto* root = holder ? dynamic_cast<TRichPaneRPData*>(holder->GetAbsoluteRootData()) : nullptr;
  if (root && root->Host()) root->Host()->LiveSpellingForgetData(this);
}

// The spelling walk is told first, because finding the control goes through the parents and
// ForgetInLiveSpelling does nothing once UndoOwner is set. The items are told next, while the cell
// can still reach its table; clearing DataList last cuts that link.
void TRPTableCellData::MoveToUndoList(TCustomRPData* owner) {
  ForgetInLiveSpelling();
  for (int i = 0; i < GetItemCount(); ++i) GetItem(i)->MovingToUndoList(i, this);
  // The outermost document: a cell editor's document goes with its editor, while the history it handed on
  // to the document around it still holds the cell.
  UndoOwner = owner ? owner->GetAbsoluteRootData() : nullptr;
  DataList = nullptr;
}

void TRPTableCellData::MoveFromUndoList() {
  // Cleared before the items are told, since GetRow answers nil for as long as UndoOwner is set,
  // even if DataList already names a row.
  UndoOwner = nullptr;
  for (int i = 0; i < GetItemCount(); ++i) GetItem(i)->MovingFromUndoList(i, this);
}

TRPOptions TRPTableCellData::GetOptions() {
  TRPOptions options = UndoOwner ? UndoOwner->GetOptions() : TRPItemFormattedData::GetOptions();
  options.Exclude(rpoClientTextWidth);
  return options;
}

void TRPTableCellData::DoItemAction(TRPItemAction action, TCustomRPItemInfo* item, AnsiString& text,
                                    TCustomRPData* rpData) {
  TCustomRPData* target = UndoOwner ? UndoOwner : GetAbsoluteParentData();
  if (target) target->DoItemAction(action, item, text, rpData);
}

void TRPTableCellData::DoControlAction(TRPControlAction action, int itemNo, TObject* control) {
  if (UndoOwner) {
    // A parked cell's table has no item number to offer in that document, hence -1. In the other
    // branch the table's number replaces itemNo, which counts items of the cell and would mean
    // nothing to the document around it.
    UndoOwner->DoControlAction(action, -1, control);
  } else if (TRPTableItemInfo* table = GetTable(); table && table->GetDocument()) {
    table->GetDocument()->DoControlAction(action, table->GetMyItemNo(), control);
  }
}

AnsiString TRPTableCellData::DoItemHint(TCustomRPFormattedData* rpData, int itemNo, const AnsiString& hint) {
  // The item's own hint wins over the cell's; the choice is made before the parent is asked, so
  // the parent receives the final text.
  const AnsiString& shown = hint.empty() ? Hint : hint;
  auto* parent = dynamic_cast<TCustomRPFormattedData*>(GetAbsoluteParentData());
  return parent ? parent->DoItemHint(rpData, itemNo, shown) : shown;
}

TRPMarkerList* TRPTableCellData::GetMarkers(bool allowCreate) {
  TRPTableItemInfo* table = GetTable();
  if (UndoOwner || (table && table->GetMyItemNo() < 0)) return nullptr;
  return TRPItemFormattedData::GetMarkers(allowCreate);
}

// ------------------------------------------------------------------------------ the cell inside its table

Longint TRPTableCellData::GetPadding() const {
  const TRPTableItemInfo* table = GetTable();
  return table ? table->CellPadding : 0;
}

// Computed in 64 bits so that a huge padding cannot overflow. The result can be negative: Width 8
// with a padding of 5 gives -2.
Longint TRPTableCellData::GetAreaWidth() { return Clamp32(Int64{Width} - Int64{2} * GetPadding()); }
Longint TRPTableCellData::GetAreaHeight() { return Clamp32(Int64{Height} - Int64{2} * GetPadding()); }

// Content 40 high in a height of 100 moves by 30 when centred and 60 at the bottom; content 120
// high moves by -10 and -20. rpcVDefault counts as top here, so callers resolve it with
// GetRealVAlign first.
Longint GetVAlignShift(Int64 contentHeight, Int64 height, TRPCellVAlign vAlign) {
  const Int64 room = height - contentHeight;
  switch (vAlign) {
    case rpcMiddle:
      return Clamp32(room / 2);
    case rpcBottom:
      return Clamp32(room);
    default:
      return 0;
  }
}

Longint TRPTableCellData::GetVAlignOffset() {
  auto* content = static_cast<TCustomRPFormattedData*>(GetContentData());
  // An editor's document lies inside the padding already; the cell's own content starts below it.
  const Int64 padding = content == this ? GetPadding() : 0;
  // Its two paddings would move as content of their height does; that share is not the content's.
  const TRPCellVAlign vAlign = GetRealVAlign();
  // Height includes both paddings but the cell's own DocumentHeight does not. With Height 100,
  // padding 5 and content 40, centring gives 30 - 5 = 25, and bottom gives 60 - 10 = 50, the same
  // as placing 40 in the inner 90. An editor's document of 50, margins included, also gives 25
  // when centred.
  return Clamp32(Int64{GetVAlignShift(content->DocumentHeight, Height, vAlign)} -
                 GetVAlignShift(0, 2 * padding, vAlign));
}

// The getter is passed as a member pointer so that both origins share one sum. The call through it
// is virtual: when the document around the table is itself a cell, its override runs and adds the
// next table outward.
void TRPTableCellData::ContentOrigin(TDocumentOrigin documentOrigin, Longint& x, Longint& y) {
  x = y = 0;
  TRPTableItemInfo* table = GetTable();
  auto* doc = table ? dynamic_cast<TCustomRPFormattedData*>(table->GetDocument()) : nullptr;
  const int itemNo = doc ? table->GetMyItemNo() : -1;
  Longint itemX = 0, itemY = 0;
  // Leaves x and y at the 0 set above when the table has no item number or its item has no
  // position yet.
  if (itemNo < 0 || !doc->GetItemPosition(itemNo, itemX, itemY)) return;
  (doc->*documentOrigin)(x, y);
  const Int64 padding = table->CellPadding;
  x = Clamp32(Int64{x} + itemX + Left + padding);
  y = Clamp32(Int64{y} + itemY + Top + padding + GetVAlignOffset());
}

void TRPTableCellData::GetDrawOrigin(Longint& x, Longint& y) {
  ContentOrigin(&TCustomRPFormattedData::GetDrawOrigin, x, y);
}

void TRPTableCellData::GetOriginOffset(Longint& x, Longint& y) {
  ContentOrigin(&TCustomRPFormattedData::GetOriginOffset, x, y);
}

Longint TRPTableCellData::GetHOffs() {
  const TRPTableItemInfo* table = GetTable();
  // Negative because a scroll offset runs against the position: ViewLeft 100, padding 5 and Left
  // 50 give -155. It is only as fresh as the table's cached ViewLeft.
  return table ? Clamp32(-(Int64{table->ViewLeft} + table->CellPadding + Left)) : 0;
}

Longint TRPTableCellData::GetVOffs() {
  const TRPTableItemInfo* table = GetTable();
  return table ? Clamp32(-(Int64{GetVAlignOffset()} + table->ViewTop + table->CellPadding + Top)) : 0;
}

TColor TRPTableCellData::GetColor() {
  TRPTableItemInfo* table = GetTable();
  return table ? table->GetCellColor(this) : TRPItemFormattedData::GetColor();
}

int TRPTableCellData::GetParentInfo(TRPStoreSubRPData*& location) {
  TRPTableItemInfo* table = GetTable();
  if (!table) return TRPItemFormattedData::GetParentInfo(location);
  int row, col;
  table->FindCellPosition(this, row, col);
  location = Create<TRPTableStoreSubRPData>(row, col);
  return table->GetMyItemNo();
}

void TRPTableCellData::SetFocusedItemNo(int itemNo) {
  TRPItemFormattedData::SetFocusedItemNo(itemNo);
  TRPTableItemInfo* table = GetTable();
  if (!table) return;
  int row, col;
  // The position is looked up at each call and not kept in the cell, so it cannot go stale when
  // rows or columns change.
  table->FindCellPosition(this, row, col);
  table->SetFocusedCell(row, col);
}

void TRPTableCellData::BeforeInvalidateDrawItem(int drawItemNo) {
  TRPItemFormattedData::BeforeInvalidateDrawItem(drawItemNo);
  TRPTableItemInfo* table = GetTable();
  if (!table) return;
  // The surrounding document goes first: if it is a cell too, its own table refreshes before this
  // one, so cached positions are renewed from the outside in.
  if (auto* doc = dynamic_cast<TCustomRPFormattedData*>(table->GetDocument()))
    doc->BeforeInvalidateDrawItem(drawItemNo);
  table->UpdateCachedPosition();
}

// Stops at the first protected item; a document without items passes. Text items are judged by
// their text style, with the number resolved by GetActualStyleNo, and the others by their own
// flag.
bool HasNoDeleteProtectedItems(TCustomRPData* rpData) {
  TRPStyle* style = rpData->GetRPStyle();
  if (!style) return true;
  for (int i = 0; i < rpData->GetItemCount(); ++i) {
    const TCustomRPItemInfo* item = rpData->GetItem(i);
    if (item->StyleNo >= 0) {
      const Longint styleNo = rpData->GetActualStyleNo(item);
      if ((*style->TextStyles())[styleNo]->Protection.Contains(rpprDeleteProtect)) return false;
    } else if (item->IsDeleteProtected()) {
      return false;
    }
  }
  return true;
}

}  // namespace tk
