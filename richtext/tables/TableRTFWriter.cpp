// A table as RTF: per row its definition (its keywords, then one cell definition per cell that starts in
// the row, a vertically merged one marked \clvmgf or \clvmrg) and the cells' contents written by the cells'
// own documents; tables in cells as nested tables. The own keywords \richpanetbw,
// \richpanecbw and \richpanecbh keep the pixel and percent sizes that twips cannot.
#include "richtext/tables/TableRTFWriter.h"

#include <algorithm>

#include "richtext/formats/RTFFontTable.h"
#include "richtext/formats/RTFWriter.h"
#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RTFItemContext.h"
#include "richtext/tables/TableCellData.h"
#include "toolkit/rtl/Format.h"

namespace tk {

bool RTFAutofitAllTables = false;

namespace {

void AddBorderColors(TRPColorList* colors, TRPTableBorderStyle style, TColor color, TColor lightColor) {
  switch (style) {
    case rptbRaised:
    case rptbLowered:
      colors->AddUniqueColor(clBtnHighlight);
      colors->AddUniqueColor(clBtnShadow);
      colors->AddUniqueColor(clBtnFace);
      break;
    case rptbColor:
      colors->AddUniqueColor(color);
      break;
    case rptbRaisedColor:
    case rptbLoweredColor:
      colors->AddUniqueColor(color);
      colors->AddUniqueColor(lightColor);
      break;
  }
}

// A percent width (a negative BestWidth) in the fiftieths of a percent of \trftsWidth2 and \clftsWidth2.
Longint FiftiethsOfPercent(TRPHTMLLength bestWidth) { return Clamp32(-Int64{bestWidth} * 50); }

// Writes one table of the RTF output.
class TRPTableRTFWriter {
 public:
  TRPTableRTFWriter(TRPTableItemInfo& table, TStream* stream, TCustomRPData* rpData,
                    TRPRTFItemContext& context)
      : FTable(table),
        FRows(*table.Rows),
        FStream(stream),
        FData(rpData),
        FContext(context),
        FF(context.TwipsPerPixel),
        FNested(context.NestingLevel > 0),
        FDepth(context.NestingLevel + 1) {}

  // A top-level row is one group, its definition before its cells. A nested row writes its cells first
  // and its definition after them in the nested-table destination, as RTF 1.7 has it: readers that do not
  // know nested tables skip that destination, and would lose the cells' text were it inside.
  void WriteRow(int row) {
    if (FNested) {
      WriteCells(row);
      Write("{\\*\\nesttableprops");
      WriteDefinition(row);
      // The enclosing cell's paragraph level again, so that its \cell (\nestcell) ends that cell.
      Write(Format("\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\itap%d", {FDepth - 1}));
    } else {
      Write("{");
      WriteDefinition(row);
      WriteCells(row);
      Write("\\row}");
    }
  }

 private:
  void Write(std::string_view s) { WriteStreamString(FStream, s); }

  void WriteDefinition(int row) {
    WriteRowProps(row);
    for (int col = 0; col < FRows.GetColCount(); ++col) WriteCellDefinition(row, col);
  }

  void WriteCells(int row) {
    Write(Format("\\pard\\intbl\\itap%d{", {FDepth}));
    for (int col = 0; col < FRows.GetColCount(); ++col) WriteCellContent(row, col);
    Write(Format("}\\pard\\intbl\\itap%d", {FDepth}));
  }

  // Round(pixels x F), within 32 bits.
  Longint Twips(double pixels) const { return RoundScaledLength(pixels * FF); }
  int ColorIndex(TColor color) const { return ColorListIndex(FContext.ColorList, color); }

  AnsiString RowAlignment() const {
    TRPStyle* style = FData ? FData->GetRPStyle() : nullptr;
    if (!style || FTable.ParaNo < 0 || FTable.ParaNo >= style->ParaStyles()->Count()) return {};
    switch (style->ParaStyles()->GetItem(FTable.ParaNo)->Alignment) {
      case rpaRight:
        return "\\trqr";
      case rpaCenter:
        return "\\trqc";
      default:
        return {};
    }
  }

  void WriteRowProps(int row) {
    const TRPTableItemInfo& t = FTable;
    const double gaph = (2 * (Int64{t.CellPadding} + t.CellBorderWidth) + t.CellHSpacing) / 2.0;
    Write(Format("\\trowd%s\\trgaph%d\\trleft%d\\itap%d", {RowAlignment(), Twips(gaph), 0, FDepth}));
    if (row < t.HeadingRowCount) Write("\\trhdr");
    if (const Longint h = FRows.GetRow(row)->GetMaxBestHeight(); h > 0) Write(Format("\\trrh%d", {Twips(h)}));
    const Longint pad = Twips(t.CellPadding);
    Write(Format("\\trpaddl%d\\trpaddt%d\\trpaddr%d\\trpaddb%d\\trpaddfl3\\trpaddft3\\trpaddfr3\\trpaddfb3",
                 {pad, pad, pad, pad}));
    const Longint hs = Twips(t.CellHSpacing / 2.0);
    Write(Format("\\trspdl%d\\trspdr%d\\trspdfl3\\trspdfr3", {hs, hs}));
    const Longint top = row == 0 ? t.BorderVSpacing : t.CellVSpacing;
    const Longint bottom = row == FRows.Count() - 1 ? t.BorderVSpacing : t.CellVSpacing;
    Write(Format("\\trspdt%d\\trspdft3\\trspdb%d\\trspdfb3", {Twips(top / 2.0), Twips(bottom / 2.0)}));
    if (t.BestWidth > 0) {
      Write(Format("\\trwWidth%d\\trftsWidth3", {Twips(Int64{t.BestWidth} + 2 * Int64{t.BorderWidth})}));
    } else if (t.BestWidth < 0) {
      Write(Format("\\trwWidth%d\\trftsWidth2", {FiftiethsOfPercent(t.BestWidth)}));
    } else {
      Write("\\trftsWidth1");
      if (RTFAutofitAllTables || t.Options.Contains(rptoRTFAllowAutofit)) Write("\\trautofit1");
    }
    if (!t.PrintOptions.Contains(rptoRowsSplit)) Write("\\trkeep\\trkeepfollow");
    Write(Format("\\richpanetbw%d", {t.BestWidth}));
    WriteRTFBorders(FStream, {t.BorderStyle, t.BorderWidth, t.BorderColor, t.BorderLightColor}, "tr",
                    &t.VisibleBorders, FF, FContext.ColorList);
    if (FData) Write(FData->DoSaveRTFExtra(rp_rtfs_RowProps, &FTable, row, -1, false));
  }

  // The covering cell of (row, col) when it starts in this column; nil for a position covered from the
  // left, which has neither definition nor content.
  TRPTableCellData* StartingCell(int row, int col, int& cellRow, int& cellCol) const {
    TRPTableCellData* cell = FRows.FindCoveringCell(row, col, cellRow, cellCol);
    return cellCol == col ? cell : nullptr;
  }

  void WriteCellDefinition(int row, int col) {
    int cellRow, cellCol;
    TRPTableCellData* cover = StartingCell(row, col, cellRow, cellCol);
    if (!cover) return;
    const TRPTableItemInfo& t = FTable;
    const bool own = cellRow == row;
    if (own && cover->RowSpan > 1) Write("\\clvmgf");
    if (!own) Write("\\clvmrg");
    if (own) {
      if (cover->BestWidth < 0)
        Write(Format("\\clwWidth%d\\clftsWidth2", {FiftiethsOfPercent(cover->BestWidth)}));
      else if (cover->BestWidth == 0)
        Write("\\clftsWidth1");
      else if (t.Options.Contains(rptoRTFSaveCellPixelBestWidth))
        Write(Format("\\clwWidth%d\\clftsWidth3", {Twips(cover->BestWidth)}));
      else
        Write("\\clwWidth0");
      Write(Format("\\richpanecbw%d\\richpanecbh%d", {cover->BestWidth, cover->BestHeight}));
    }
    const TColor color = cover->BorderColor != clNone ? cover->BorderColor : t.CellBorderColor;
    const TColor light = cover->BorderLightColor != clNone ? cover->BorderLightColor : t.CellBorderLightColor;
    WriteRTFBorders(FStream, {t.CellBorderStyle, t.CellBorderWidth, color, light}, "cl",
                    &cover->VisibleBorders, FF, FContext.ColorList);
    if (const TColor back = FTable.GetCellColor(cover); back != clNone)
      Write(Format("\\clcbpat%d", {ColorIndex(back)}));
    switch (cover->GetRealVAlign()) {
      case rpcMiddle:
        Write("\\clvertalc");
        break;
      case rpcBottom:
        Write("\\clvertalb");
        break;
      default:
        break;
    }
    if (FData) Write(FData->DoSaveRTFExtra(rp_rtfs_CellProps, &FTable, row, col, false));
    Write(Format("\\cellx%d", {CellRightEdge(cellCol + cover->ColSpan - 1)}));
  }

  // The right edge of column col in the screen layout, half the spacing beyond its content.
  Longint CellRightEdge(int col) const {
    const TRPTableItemFormattingInfo& info = *FTable.FormattingInfo;
    const int n = std::min(info.ColumnLefts.Count(), info.ColumnWidths.Count());
    if (n == 0) return 0;
    col = std::min(col, n - 1);
    const Int64 edge = Int64{info.ColumnLefts.GetItem(col)} + info.ColumnWidths.GetItem(col);
    return RoundScaledLength(static_cast<double>(edge) * FF + FF * FTable.CellHSpacing / 2);
  }

  void WriteCellContent(int row, int col) {
    int cellRow, cellCol;
    TRPTableCellData* cover = StartingCell(row, col, cellRow, cellCol);
    if (!cover) return;
    Write("{");
    if (cellRow == row) FContext.WriteNestedDocument(FStream, cover->GetContentData(), FDepth);
    Write(FNested ? "\\nestcell}" : "\\cell}");
  }

  TRPTableItemInfo& FTable;
  const TRPTableRows& FRows;
  TStream* FStream;      // borrowed: written to
  TCustomRPData* FData;  // the document that holds the table; borrowed
  TRPRTFItemContext& FContext;
  const double FF;     // twips per pixel
  const bool FNested;  // the table lies in a cell of another
  const int FDepth;    // the RTF table depth, \itap
};

}  // namespace

AnsiString RTFBorderKind(TRPTableBorderStyle style, Longint widthTwips, TColor color,
                         const TRPColorList* colors) {
  switch (style) {
    case rptbRaised:
      return Format("\\brdroutset\\brdrw%d", {widthTwips});
    case rptbLowered:
      return Format("\\brdrinset\\brdrw%d", {widthTwips});
    default:
      return Format("\\brdrs\\brdrw%d\\brdrcf%d", {widthTwips, ColorListIndex(colors, color)});
  }
}

void WriteRTFBorders(TStream* stream, const TRPRTFBorder& border, const char* prefix,
                     const TRPBooleanRect* visibleBorders, double twipsPerPixel, const TRPColorList* colors) {
  if (border.Width <= 0) return;
  const Longint w = PixelsToTwips(border.Width, twipsPerPixel);
  // Raised and lowered colour borders light the upper-left sides, or the lower-right ones.
  TColor leftTop = border.Color, rightBottom = border.Color;
  if (border.Style == rptbRaisedColor) leftTop = border.LightColor;
  if (border.Style == rptbLoweredColor) rightBottom = border.LightColor;
  const TRPBooleanRect all{true};
  const TRPBooleanRect& v = visibleBorders ? *visibleBorders : all;
  const struct {
    bool Visible;
    const char* Side;
    TColor Color;
  } sides[] = {{v.Left, "l", leftTop},
               {v.Top, "t", leftTop},
               {v.Right, "r", rightBottom},
               {v.Bottom, "b", rightBottom}};
  for (const auto& side : sides)
    if (side.Visible)
      WriteStreamString(stream, Format("\\%sbrdr%s%s", {AnsiString(prefix), AnsiString(side.Side),
                                                        RTFBorderKind(border.Style, w, side.Color, colors)}));
}

void TRPTableItemInfo::CollectRTFTableEntries(TRPColorList* colors, TRPIntegerList* listOverrides,
                                              TCustomRPData*) {
  colors->AddUniqueColor(Color);
  AddBorderColors(colors, BorderStyle, BorderColor, BorderLightColor);
  AddBorderColors(colors, CellBorderStyle, CellBorderColor, CellBorderLightColor);
  if (VRuleWidth > 0) colors->AddUniqueColor(VRuleColor);
  if (HRuleWidth > 0) colors->AddUniqueColor(HRuleColor);
  Rows->ForEachCell([&](TRPTableCellData* cell, int, int) {
    colors->AddUniqueColor(cell->Color);
    // The background a cell is written with falls back to the paragraph's or the document's colour,
    // which would otherwise be missing from the table of colours.
    colors->AddUniqueColor(GetCellColor(cell));
    colors->AddUniqueColor(cell->BorderColor);
    colors->AddUniqueColor(cell->BorderLightColor);
    cell->GetContentData()->MakeRTFTables(colors, listOverrides, /*fill=*/false);
  });
}

void TRPTableItemInfo::LayOutForSaving() {
  const TRPTableItemFormattingInfo& info = *FormattingInfo;
  const int cols = Rows->GetColCount(), rows = Rows->Count();
  const bool listsFit = info.ColumnLefts.Count() == cols && info.ColumnWidths.Count() == cols &&
                        info.RowTops.Count() == rows && info.RowSizes.Count() == rows;
  if (info.TableWidth != 0 && listsFit && !(State & rptsChanged)) return;
  const Longint width = info.TableWidth == 0 || FLastAvailWidth <= 0 ? 600 : FLastAvailWidth;
  auto* doc = dynamic_cast<TCustomRPFormattedData*>(GetDocument());
  Longint extra, descent;
  UpdateForDocWidth(width, nullptr, /*printing=*/false, doc ? doc->GetCanvas() : nullptr, doc, nullptr, extra,
                    descent, /*force=*/true, /*reformatEditor=*/false);
}

void TRPTableItemInfo::SaveRTF(TStream* stream, TCustomRPData* rpData, const AnsiString&,
                               TRPRTFItemContext& context) {
  if (!Rows->IsEmpty()) {
    // Rows right after those of another table would join that table in every reader: an empty paragraph
    // (the paragraph this item's properties have just opened) parts them.
    if (Is<TRPTableItemInfo>(context.ItemBefore)) WriteStreamString(stream, "\\par ");
    LayOutForSaving();
    TRPTableRTFWriter writer(*this, stream, rpData, context);
    for (int r = 0; r < Rows->Count(); ++r) writer.WriteRow(r);
  }
  // What follows the table starts a paragraph of its own without a \par before it.
  if (rpData) rpData->State |= rpstFirstParaPending;
}

}  // namespace tk
