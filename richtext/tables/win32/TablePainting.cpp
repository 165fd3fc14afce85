// Drawing a table from a layout, the screen's or a print layout's: the table's background, the rules
// between columns and rows, the table's border, then every cell that the clip box shows with its
// background, its content and its border. A printed part draws its heading rows and then its own rows
// moved up below them, its cells' print copies drawing their content and its pictures scaled to the printer.
// Borders are drawn line by line so that each side can be hidden (on paper, as one stroke per side when the
// table asks for it); only the lines that fall inside both the border's rectangle and the clip box are
// drawn, so a huge width costs no more than a visible one.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/layout/PrintableData.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/win32/Background.h"
#include "richtext/tables/GridAxis.h"
#include "richtext/tables/TableBorderLines.h"
#include "richtext/tables/TableItemInfo.h"
#include "richtext/tables/TablePrinting.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// The two colours of a border's sides: the top and left ones, the bottom and right ones.
struct TBevel {
  TColor TopLeft, BottomRight;
};

bool IsBtnHighlight(TColor color) {
  return color != clNone && ColorToRGB(color) == ColorToRGB(clBtnHighlight);
}

TBevel BevelOf(TRPTableBorderStyle style, const TRPTableBorderColors& colors) {
  // The light side would not show on a background of the light colour itself.
  const TColor light = IsBtnHighlight(colors.Background) ? clBtnFace : clBtnHighlight;
  switch (style) {
    case rptbRaised:
      return {light, clBtnShadow};
    case rptbLowered:
      return {clBtnShadow, light};
    case rptbRaisedColor:
      return {colors.Light, colors.Dark};
    default:
      return {colors.Dark, colors.Light};
  }
}

// Draws on a canvas whose clip box is known: horizontal and vertical lines, both ends included, cut to the
// clip box widened by a pixel (coordinates far outside it would not fit the device's).
class TLineDrawer {
 public:
  TLineDrawer(TCanvas* canvas, const TRect& clip) : FCanvas(canvas), FClip(clip) {}

  void Horizontal(Int64 y, Int64 x1, Int64 x2) { Line(/*vertical=*/false, y, x1, x2); }
  void Vertical(Int64 x, Int64 y1, Int64 y2) { Line(/*vertical=*/true, x, y1, y2); }

  // Line k of a side lies k pixels inside the rectangle. The lines that fall inside both the rectangle
  // and the clip box, of n.
  TRPLineRange TopLines(const TRect& r, Int64 n) const { return Rows(n, r.Top, +1, r); }
  TRPLineRange BottomLines(const TRect& r, Int64 n) const { return Rows(n, r.Bottom, -1, r); }
  TRPLineRange LeftLines(const TRect& r, Int64 n) const { return Columns(n, r.Left, +1, r); }
  TRPLineRange RightLines(const TRect& r, Int64 n) const { return Columns(n, r.Right, -1, r); }

  // Of n lines from `first` on, those the clip box shows across the lines' direction.
  TRPLineRange VisibleColumns(Int64 n, Int64 first) const {
    return LinesWithin(n, first, +1, Int64{FClip.Left} - 1, Int64{FClip.Right} + 1);
  }
  TRPLineRange VisibleRows(Int64 n, Int64 first) const {
    return LinesWithin(n, first, +1, Int64{FClip.Top} - 1, Int64{FClip.Bottom} + 1);
  }

 private:
  // A line at `at` across its direction (an x for a vertical one) from `a` to `b`.
  void Line(bool vertical, Int64 at, Int64 a, Int64 b) {
    const Int64 acrossLow = vertical ? FClip.Left : FClip.Top,
                acrossHigh = vertical ? FClip.Right : FClip.Bottom;
    if (at < acrossLow - 1 || at > acrossHigh + 1) return;
    const Int64 from = std::max<Int64>(std::min(a, b), Int64{vertical ? FClip.Top : FClip.Left} - 1);
    const Int64 to = std::min<Int64>(std::max(a, b), Int64{vertical ? FClip.Bottom : FClip.Right} + 1);
    if (from > to) return;
    const int fixed = static_cast<int>(at), start = static_cast<int>(from), stop = static_cast<int>(to + 1);
    if (vertical) {
      FCanvas->MoveTo(fixed, start);
      FCanvas->LineTo(fixed, stop);
    } else {
      FCanvas->MoveTo(start, fixed);
      FCanvas->LineTo(stop, fixed);
    }
  }

  TRPLineRange Rows(Int64 n, Int64 first, int step, const TRect& r) const {
    return LinesWithin(n, first, step, std::max<Int64>(r.Top, Int64{FClip.Top} - 1),
                       std::min<Int64>(r.Bottom, Int64{FClip.Bottom} + 1));
  }
  TRPLineRange Columns(Int64 n, Int64 first, int step, const TRect& r) const {
    return LinesWithin(n, first, step, std::max<Int64>(r.Left, Int64{FClip.Left} - 1),
                       std::min<Int64>(r.Right, Int64{FClip.Right} + 1));
  }

  TCanvas* FCanvas;  // borrowed
  TRect FClip;
};

Int64 Inside(Int64 v, Int64 low, Int64 high) { return std::clamp(v, low, std::max(low, high)); }

template <class F>
void ForEachLine(TRPLineRange range, F draw) {
  for (Int64 k = range.First; k <= range.Last; ++k) draw(k);
}

// n concentric single-line frames drawn inward from r (right and bottom inclusive), the top and left sides
// in one colour, the bottom and right ones in another, each side only where `sides` shows it. Line k of a
// side runs from k pixels inside one corner to k pixels inside the other, kept inside r.
void DrawBevel(TLineDrawer& lines, TCanvas* canvas, const TRect& r, Int64 n, TBevel colors,
               const TRPTableSides& sides) {
  auto fromLeft = [&](Int64 k) { return Inside(Int64{r.Left} + k, r.Left, r.Right); };
  auto toRight = [&](Int64 k) { return Inside(Int64{r.Right} - k, r.Left, r.Right); };
  auto fromTop = [&](Int64 k) { return Inside(Int64{r.Top} + k, r.Top, r.Bottom); };
  auto toBottom = [&](Int64 k) { return Inside(Int64{r.Bottom} - k, r.Top, r.Bottom); };
  canvas->Pen()->SetColor(colors.TopLeft);
  if (sides.Top)
    ForEachLine(lines.TopLines(r, n),
                [&](Int64 k) { lines.Horizontal(Int64{r.Top} + k, fromLeft(k), toRight(k)); });
  if (sides.Left)
    ForEachLine(lines.LeftLines(r, n),
                [&](Int64 k) { lines.Vertical(Int64{r.Left} + k, fromTop(k), toBottom(k)); });
  canvas->Pen()->SetColor(colors.BottomRight);
  if (sides.Bottom)
    ForEachLine(lines.BottomLines(r, n),
                [&](Int64 k) { lines.Horizontal(Int64{r.Bottom} - k, fromLeft(k), toRight(k)); });
  if (sides.Right)
    ForEachLine(lines.RightLines(r, n),
                [&](Int64 k) { lines.Vertical(Int64{r.Right} - k, fromTop(k), toBottom(k)); });
}

// n lines along each shown side, every one the side's full length (the corners overlap).
void DrawOverlappingSides(TLineDrawer& lines, const TRect& r, Int64 n, const TRPTableSides& sides) {
  if (sides.Left)
    ForEachLine(lines.LeftLines(r, n), [&](Int64 k) { lines.Vertical(Int64{r.Left} + k, r.Top, r.Bottom); });
  if (sides.Right)
    ForEachLine(lines.RightLines(r, n),
                [&](Int64 k) { lines.Vertical(Int64{r.Right} - k, r.Top, r.Bottom); });
  if (sides.Top)
    ForEachLine(lines.TopLines(r, n), [&](Int64 k) { lines.Horizontal(Int64{r.Top} + k, r.Left, r.Right); });
  if (sides.Bottom)
    ForEachLine(lines.BottomLines(r, n),
                [&](Int64 k) { lines.Horizontal(Int64{r.Bottom} - k, r.Left, r.Right); });
}

TRPTableSides SidesOf(const TRPBooleanRect* visible) {
  if (!visible) return {true, true, true, true};
  return {visible->Left, visible->Top, visible->Right, visible->Bottom};
}

bool Meets(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TRect Intersection(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

TRect RectOf(Int64 left, Int64 top, Int64 right, Int64 bottom) {
  return {Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)};
}

// Coordinates every device takes (the graphics system's limit is 2^27).
bool FitsDevice(const TRect& r) {
  auto fits = [](int v) { return std::abs(Int64{v}) < (Int64{1} << 26); };
  return fits(r.Left) && fits(r.Top) && fits(r.Right) && fits(r.Bottom);
}

void FillWith(TCanvas* canvas, const TRect& r, TColor color) {
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(color);
  canvas->FillRect(r);
}

// One stroke per shown side, n pixels wide inside r (right and bottom inclusive), each the side's full
// length; the bottom and right ones go last and lie over the others at the corners. A printer halftones one
// wide stroke evenly, where n single lines of a mixed colour come out as n separately dithered lines.
void DrawSideStrokes(TCanvas* canvas, const TRect& clip, const TRect& r, Int64 n, TBevel colors,
                     const TRPTableSides& sides) {
  const Int64 right = Int64{r.Right} + 1, bottom = Int64{r.Bottom} + 1;
  const Int64 across = std::min(n, right - r.Left), down = std::min(n, bottom - r.Top);
  auto stroke = [&](Int64 left, Int64 top, Int64 strokeRight, Int64 strokeBottom, TColor color) {
    const TRect band = RectOf(left, top, strokeRight, strokeBottom);
    if (Meets(band, clip)) FillWith(canvas, Intersection(band, clip), color);
  };
  if (sides.Top) stroke(r.Left, r.Top, right, r.Top + down, colors.TopLeft);
  if (sides.Left) stroke(r.Left, r.Top, r.Left + across, bottom, colors.TopLeft);
  if (sides.Bottom) stroke(r.Left, bottom - down, right, bottom, colors.BottomRight);
  if (sides.Right) stroke(right - across, r.Top, right, bottom, colors.BottomRight);
}

// A background colour as painted: none stays none; paper asked for white backgrounds gets white.
TColor BackColor(const TRPTableItemInfo& table, TColor color, TRPColorMode colorMode, bool printing) {
  if (color == clNone) return clNone;
  if (printing && table.PrintOptions.Contains(rptoWhiteBackground)) return clWhite;
  return ApplyColorModeToBack(color, colorMode);
}

// What lies under a picture printed without a colour, rendered by the print data at screen resolution:
// what the page has under the table (level 0), and over that the table's background (level 1) under a
// cell. The picture asks relative to its place, which lies at offset in the table.
class TPrintedUnderlay : public IRPBackgroundUnderlay {
 public:
  TPrintedUnderlay(TCustomPrintableRPData* data, TPoint offset, int level, const TRPScreenAndDevice& res)
      : FData(data), FOffset(offset), FLevel(level), FRes(res) {}
  void DrawItemPartToBitmap(int x, int y, TBitmap* bitmap) override {
    FData->DrawItemPartToBitmap(Clamp32(Int64{FOffset.X} + x), Clamp32(Int64{FOffset.Y} + y), bitmap, FRes,
                                FLevel, /*addItemPos=*/true);
  }

 private:
  TCustomPrintableRPData* FData;  // borrowed
  TPoint FOffset;
  int FLevel;
  const TRPScreenAndDevice& FRes;
};

// Clips the canvas to a rectangle for the life of the object, the former clip region back afterwards.
class TClipScope {
 public:
  TClipScope(TCanvas* canvas, const TRect& r) : FDc(canvas->Handle()), FSaved(CreateRectRgn(0, 0, 0, 0)) {
    FHadRegion = GetClipRgn(FDc, FSaved) == 1;
    IntersectClipRect(FDc, r.Left, r.Top, r.Right, r.Bottom);
  }
  ~TClipScope() {
    SelectClipRgn(FDc, FHadRegion ? FSaved : nullptr);
    DeleteObject(FSaved);
  }
  TClipScope(const TClipScope&) = delete;
  TClipScope& operator=(const TClipScope&) = delete;

 private:
  HDC FDc;
  HRGN FSaved;
  bool FHadRegion = false;
};

}  // namespace

// ------------------------------------------------------------------------------------------------ borders

void TRPTableItemInfo::DrawBorder(TCanvas* canvas, const TRect& rect, Longint width,
                                  const TRPTableBorderColors& colors, TRPTableBorderStyle style,
                                  const TRPTableBorderDrawing& how, TRPBooleanRect* visibleBorders, int row,
                                  int col) {
  const TRect& clip = how.ClipRect;
  if (rect.Right < clip.Left || rect.Left > clip.Right || rect.Bottom < clip.Top || rect.Top > clip.Bottom)
    return;
  if (OnDrawBorder) {
    bool doDefault = true;
    OnDrawBorder(this, canvas, rect.Left, rect.Top, rect.Right, rect.Bottom, width, colors.Light, colors.Dark,
                 colors.Background, style, how.Printing, visibleBorders, row, col, doDefault);
    if (!doDefault) return;
  }
  TLineDrawer lines(canvas, clip);
  const bool gridLines = how.DrawGridLines && how.Editable && !how.Printing;
  TPen* pen = canvas->Pen();
  if (gridLines && (width == 0 || (visibleBorders && !visibleBorders->IsAll(true)))) {
    pen->SetWidth(1);
    pen->SetStyle(psDot);
    pen->SetColor(clBtnFace);
    canvas->Brush()->SetStyle(bsClear);
    const TRPTableSides sides =
        width == 0 ? TRPTableSides{true, true, true, true} : GetGridLineSides(row, col, *visibleBorders);
    const Int64 right = Int64{rect.Right} - 1, bottom = Int64{rect.Bottom} - 1;
    if (sides.Top) lines.Horizontal(rect.Top, rect.Left, right);
    if (sides.Bottom) lines.Horizontal(bottom, rect.Left, right);
    if (sides.Left) lines.Vertical(rect.Left, rect.Top, bottom);
    if (sides.Right) lines.Vertical(right, rect.Top, bottom);
    pen->SetStyle(psSolid);
  }
  if (width <= 0) return;
  Int64 n = ScaleY(width);
  const TRPTableSides sides = SidesOf(visibleBorders);
  // On paper each side may be one wide stroke; a device finer than the screen then gets it a pixel wider
  // and a pixel further up and left, so that lengths rounded apart by the scaling leave no hairline of
  // paper between a border and what it borders.
  const bool strokes = how.Printing && PrintOptions.Contains(rptoHalftoneBorders);
  const bool finer = how.Printing && DeviceInfo && DeviceInfo->ppiyDevice > DeviceInfo->ppiyScreen;
  TRect outer = rect;
  if (finer && (strokes || style == rptbColor)) {
    ++n;
    outer.Left = Clamp32(Int64{outer.Left} - 1);
    outer.Top = Clamp32(Int64{outer.Top} - 1);
  }
  // Right and bottom are the last pixels drawn; strokes, like lines, reach a pixel past the clip box.
  const TRect inner{outer.Left, outer.Top, outer.Right - 1, outer.Bottom - 1};
  const TRect reach =
      RectOf(Int64{clip.Left} - 1, Int64{clip.Top} - 1, Int64{clip.Right} + 1, Int64{clip.Bottom} + 1);
  pen->SetWidth(1);
  pen->SetStyle(psSolid);
  if (style != rptbColor) {
    const TBevel bevel = BevelOf(style, colors);
    const TBevel shown{ApplyColorModeToText(bevel.TopLeft, how.ColorMode),
                       ApplyColorModeToText(bevel.BottomRight, how.ColorMode)};
    if (strokes)
      DrawSideStrokes(canvas, reach, inner, n, shown, sides);
    else
      DrawBevel(lines, canvas, inner, n, shown, sides);
    return;
  }
  if (colors.Dark == clNone) return;
  const TColor color = ApplyColorModeToText(colors.Dark, how.ColorMode);
  pen->SetColor(color);
  if (sides.Left && sides.Top && sides.Right && sides.Bottom) {
    // A frame at least half as wide as the rectangle covers all of it.
    const Int64 side = std::min<Int64>(Int64{outer.Right} - outer.Left, Int64{outer.Bottom} - outer.Top);
    if (2 * n >= side) {
      if (Meets(outer, clip)) FillWith(canvas, Intersection(outer, clip), color);
      return;
    }
    // One frame drawn inside the rectangle, where the device's coordinates reach that far.
    if (FitsDevice(outer)) {
      pen->SetWidth(static_cast<int>(n));
      pen->SetStyle(psInsideFrame);
      canvas->Brush()->SetStyle(bsClear);
      canvas->Rectangle(outer);
      pen->SetWidth(1);
      pen->SetStyle(psSolid);
      return;
    }
  }
  if (strokes)
    DrawSideStrokes(canvas, reach, inner, n, {color, color}, sides);
  else if (Options.Contains(rptoOverlappingCorners))
    DrawOverlappingSides(lines, inner, n, sides);
  else
    DrawBevel(lines, canvas, inner, n, {color, color}, sides);
}

// ---------------------------------------------------------------------------------------------- the table

void TRPTableItemInfo::PaintFullWidth(Longint left, Longint, Longint top, TCanvas* canvas,
                                      TRPItemDrawStates state, TRPStyle*) {
  PaintTable(left, top, canvas, state, canvas->ClipRect(), rpcmColor);
}

namespace {

// One paint of a table: what every cell and rule of it shares.
class TTablePainter {
 public:
  // printed: the rows of a print layout, else the screen layout from the first row the clip box shows.
  TTablePainter(TRPTableItemInfo& table, Longint left, Longint top, TCanvas* canvas, TRPItemDrawStates state,
                const TRect& clip, TRPColorMode colorMode, const TRPTableItemInfo::TPrintedRows* printed)
      : FTable(table),
        FInfo(printed ? *printed->Info : *table.FormattingInfo),
        FPrinted(printed),
        FLeft(left),
        FTop(top),
        FCanvas(canvas),
        FState(state),
        FClip(clip),
        FLines(canvas, clip) {
    FHow.ClipRect = clip;
    FHow.ColorMode = colorMode;
    FHow.DrawGridLines = !table.Options.Contains(rptoHideGridLines);
    FHow.Editable = table.IsEditable();
    FHow.Printing = printed != nullptr;
    TCustomRPData* doc = table.GetDocument();
    if (TRPStyle* style = doc ? doc->GetRPStyle() : nullptr)
      FSelColor = (state & rpidsControlFocused) ? style->SelColor : style->InactiveSelColor;
    auto* formatted = dynamic_cast<TCustomRPFormattedData*>(doc);
    FDocColor = formatted ? formatted->GetColor() : clNone;
    // The layout lists may be shorter than the grid until the next layout: only what both know is drawn.
    FRowCount = std::min({table.Rows->Count(), FInfo.RowTops.Count(), FInfo.RowSizes.Count()});
    FColCount = std::min({table.Rows->GetColCount(), FInfo.ColumnLefts.Count(), FInfo.ColumnWidths.Count()});
    // A table nested deeper than any reader or insert allows shows its cells without their content, so
    // that painting never recurses past that depth.
    FPaintContent = table.GetNestingLevel() < rpMaxTableNesting;
    FBodyEnd = FRowCount;
    if (printed && FRowCount > 0) {
      FFirstRow = std::clamp(printed->FirstRow, 0, FRowCount);
      FBodyEnd =
          static_cast<int>(std::clamp<Int64>(Int64{FFirstRow} + printed->RowCount, FFirstRow, FRowCount));
      FHeadingRows = std::clamp(printed->HeadingRows, 0, FFirstRow);
      FShift = Int64{FInfo.RowTops[FFirstRow]} - FInfo.RowTops[FHeadingRows];
    }
  }

  void Run() {
    FFrame = RectOf(FLeft, FTop, Int64{FLeft} + FInfo.TableWidth, Int64{FTop} + FrameHeight());
    if (!FPrinted)
      FFirstRow = TRPTableItemInfo::FindFirstVisible(
          Clamp32(Int64{FClip.Top} - FTop - FTable.ScaleY(FTable.BorderWidth)), FInfo.RowTops);
    PaintBackground();
    FCanvas->Pen()->SetWidth(1);
    FCanvas->Pen()->SetStyle(psSolid);
    FVerticalRules = FTable.VRuleWidth != 0 && FTable.VRuleColor != clNone;
    FHorizontalRules = FTable.HRuleWidth != 0 && FTable.HRuleColor != clNone;
    if (FVerticalRules) PaintVerticalRules();
    if (FHorizontalRules) PaintHorizontalRules();
    FTable.DrawBorder(FCanvas, FFrame, FTable.BorderWidth,
                      {FTable.BorderLightColor, FTable.BorderColor, FDocColor}, FTable.BorderStyle, FHow,
                      &FTable.VisibleBorders, -1, -1);
    if (FRowCount > 0 && FColCount > 0) PaintCells();
    FCanvas->Pen()->SetWidth(1);
    FCanvas->Pen()->SetStyle(psSolid);
    FCanvas->Brush()->SetStyle(bsClear);
  }

 private:
  // The table's picture stretched or tiled over the whole table, or its colour.
  void PaintBackground() {
    if (!Meets(FFrame, FClip)) return;
    const TColor color = BackColor(FTable, FTable.Color, FHow.ColorMode, FHow.Printing);
    const TRect shown = Intersection(FFrame, FClip);
    if (TRPBackground* picture = FTable.Background.Get(); picture && picture->IsVisible())
      DrawPicture(picture, shown, FFrame, color, /*underlayLevel=*/0);
    else if (color != clNone)
      FillWith(FCanvas, shown, color);
  }

  // The part `shown` of a picture that lies over `place`: on paper scaled from its screen size to the
  // printer's, what lies under a transparent one without a colour rendered to that level first.
  void DrawPicture(TRPBackground* picture, const TRect& shown, const TRect& place, TColor color,
                   int underlayLevel) {
    if (!FPrinted) {
      picture->Draw(FCanvas, shown, 0, 0, place.Left, place.Top, place.Right - place.Left,
                    place.Bottom - place.Top, color, /*clip=*/true);
      return;
    }
    const TRPScreenAndDevice& res = *FTable.DeviceInfo;
    TPrintedUnderlay under(FPrinted->PrintData,
                           {DeviceToScreenX(place.Left - FLeft, res), DeviceToScreenY(place.Top - FTop, res)},
                           underlayLevel, res);
    picture->Print(FCanvas, shown, place, FPrinted->PrintData ? &under : nullptr, nullptr,
                   /*canStretch=*/FPrinted->Preview, color, res);
  }

  // The rules between columns (vertical ones) or between rows, as wide as Width lines each, running from
  // From to To; Outer is the distance of an outermost rule from the table's edge, Gap the spacing between
  // two cells, a rule centred in it.
  struct TRules {
    TGridAxis Axis;
    Int64 Width, From, To, Outer, Gap;
  };
  // The pen takes the rules' colour.
  TRules StartRules(TGridAxis axis) {
    const TRPTableItemInfo& t = FTable;
    const bool cols = IsCols(axis);
    const auto scale = [&](Int64 v) -> Int64 { return cols ? t.ScaleX(v) : t.ScaleY(v); };
    FCanvas->Pen()->SetColor(ApplyColorModeToText(cols ? t.VRuleColor : t.HRuleColor, FHow.ColorMode));
    // Rules stop short of the outermost rules that cross them.
    const bool crossed = cols ? FHorizontalRules && t.HOutermostRule : FVerticalRules && t.VOutermostRule;
    const Int64 inset =
        crossed ? scale(Int64{t.BorderWidth} + (cols ? t.BorderVSpacing : t.BorderHSpacing) / 2) : 0;
    return {axis,
            std::abs(scale(cols ? t.VRuleWidth : t.HRuleWidth)),
            Int64{cols ? FFrame.Top : FFrame.Left} + inset,
            Int64{cols ? FFrame.Bottom : FFrame.Right} - inset,
            scale(Int64{t.BorderWidth} + (cols ? t.BorderHSpacing : t.BorderVSpacing) / 2),
            scale(Int64{cols ? t.CellHSpacing : t.CellVSpacing} + 2 * Int64{t.CellBorderWidth})};
  }
  // A rule centred on `at`, an x for vertical rules and a y for horizontal ones.
  void DrawRule(const TRules& rules, Int64 at) {
    const Int64 first = at - rules.Width / 2;
    if (IsCols(rules.Axis))
      ForEachLine(FLines.VisibleColumns(rules.Width, first),
                  [&](Int64 k) { FLines.Vertical(first + k, rules.From, rules.To - 1); });
    else
      ForEachLine(FLines.VisibleRows(rules.Width, first),
                  [&](Int64 k) { FLines.Horizontal(first + k, rules.From, rules.To - 1); });
  }

  // The table's height, or on paper that of the frame around the painted rows: the rows left out above
  // them (between the heading rows and the part) and below them take nothing.
  Int64 FrameHeight() const {
    if (!FPrinted || FRowCount == 0) return FInfo.TableHeight;
    const int last = FRowCount - 1, lastPainted = std::max(FBodyEnd - 1, FFirstRow);
    return Int64{FInfo.TableHeight} - FShift - (RowBottom(last) - RowBottom(lastPainted));
  }
  Int64 RowBottom(int row) const { return Int64{FInfo.RowTops[row]} + FInfo.RowSizes[row]; }
  // Where row r's cells begin on the canvas: the part's own rows follow its heading rows.
  Int64 RowY(int row) const { return Int64{FInfo.RowTops[row]} + FTop - (row >= FHeadingRows ? FShift : 0); }
  // The rows painted, in order: the heading rows, then the part's (on screen, from the first visible).
  template <class F>
  void ForEachPaintedRow(F paint) {
    for (int r = 0; r < FHeadingRows; ++r)
      if (!paint(r)) return;
    for (int r = FFirstRow; r < FBodyEnd; ++r)
      if (!paint(r)) return;
  }

  void PaintVerticalRules() {
    const TRules rules = StartRules(TGridAxis::Cols);
    const Int64 w = rules.Width;
    const TRPIntegerList& lefts = FInfo.ColumnLefts;
    const int firstCol = TRPTableItemInfo::FindFirstVisible(
        Clamp32(Int64{FClip.Left} - FLeft -
                FTable.ScaleX(Int64{FTable.BorderWidth} + FTable.CellHSpacing + FTable.BorderHSpacing)),
        lefts);
    if (FTable.VOutermostRule && firstCol == 0) DrawRule(rules, FLeft + rules.Outer);
    for (int c = firstCol + 1; c < FColCount; ++c) {
      const Int64 x = Int64{lefts[c]} + FLeft - (rules.Gap + 1) / 2;
      if (x > Int64{FClip.Right} + w) break;
      DrawRule(rules, x);
    }
    if (FTable.VOutermostRule) DrawRule(rules, Int64{FLeft} + FInfo.TableWidth - rules.Outer - (w % 2));
  }

  void PaintHorizontalRules() {
    const TRules rules = StartRules(TGridAxis::Rows);
    const Int64 w = rules.Width;
    if (FTable.HOutermostRule && (FFirstRow <= 1 || FPrinted))
      DrawRule(rules, Int64{FFrame.Top} + rules.Outer);
    bool first = true;
    ForEachPaintedRow([&](int r) {
      // A rule above every row but row 0; on paper the part's first row follows the top border instead.
      const bool atTop = FPrinted ? std::exchange(first, false) : r == 0;
      if (atTop) return true;
      const Int64 y = RowY(r) - (rules.Gap + 1) / 2;
      if (y > Int64{FClip.Bottom} + w) return false;
      DrawRule(rules, y);
      return true;
    });
    if (FTable.HOutermostRule) DrawRule(rules, Int64{FFrame.Bottom} - rules.Outer - 1 + (w % 2 == 0 ? 1 : 0));
  }

  void PaintCells() {
    const Int64 s = FTable.ScaleY(FTable.CellBorderWidth);
    // Cells of rows above that reach down into the first painted row (a printed part never cuts them).
    if (!FPrinted && FFirstRow > 0 && FFirstRow < FRowCount) {
      for (int c = FColCount - 1; c >= 0; --c) {
        int cellRow, cellCol;
        FTable.Rows->FindCoveringCell(FFirstRow, c, cellRow, cellCol);
        if (cellRow < FFirstRow && cellCol < FColCount) PaintCell(cellRow, cellCol);
        c = cellCol;
      }
    }
    ForEachPaintedRow([&](int r) {
      if (RowY(r) - s > FClip.Bottom) return false;
      for (int c = 0; c < FColCount; ++c) {
        if (Int64{FInfo.ColumnLefts[c]} + FLeft - s > FClip.Right) break;
        if (FTable.GetCell(r, c)) PaintCell(r, c);
      }
      return true;
    });
  }

  TCellPtblRPData* PrintCopyAt(int row, int col) const {
    if (!FPrinted || !FInfo.Cells) return nullptr;
    const Int64 n = Int64{row} * FTable.Rows->GetColCount() + col;
    return n < FInfo.Cells->Count() ? static_cast<TCellPtblRPData*>(FInfo.Cells->Items(static_cast<int>(n)))
                                    : nullptr;
  }

  // The cell's area with its padding: on screen its own size; on paper its print copy's with the padding,
  // or for a cell without one, the extent of the columns and rows it spans.
  TRect CellArea(TRPTableCellData* cell, int row, int col, Int64 x, Int64 y) const {
    if (!FPrinted) return RectOf(x, y, x + cell->Width, y + cell->Height);
    const Int64 padX = 2 * Int64{FTable.ScaleX(FTable.CellPadding)};
    const Int64 padY = 2 * Int64{FTable.ScaleY(FTable.CellPadding)};
    if (TCellPtblRPData* copy = PrintCopyAt(row, col))
      return RectOf(x, y, x + copy->Width + padX, y + copy->Height + padY);
    const int lastCol = static_cast<int>(std::min<Int64>(Int64{col} + cell->ColSpan, FColCount) - 1);
    const int lastRow = static_cast<int>(std::min<Int64>(Int64{row} + cell->RowSpan, FRowCount) - 1);
    return RectOf(
        x, y,
        x + Int64{FInfo.ColumnLefts[lastCol]} + FInfo.ColumnWidths[lastCol] + padX - FInfo.ColumnLefts[col],
        y + RowBottom(lastRow) + padY - FInfo.RowTops[row]);
  }

  void PaintCell(int row, int col) {
    TRPTableCellData* cell = FTable.GetCell(row, col);
    const Int64 x = Int64{FInfo.ColumnLefts[col]} + FLeft, y = RowY(row);
    const TRect area = CellArea(cell, row, col, x, y);
    TColor color = clNone;
    const bool wholeTable = FState & rpidsSelected;
    if (wholeTable) cell->State |= rpstCellSelected;
    ScopeGuard unselect([&] {
      if (wholeTable) cell->State &= ~rpstCellSelected;
    });
    if (wholeTable || (!FPrinted && FTable.IsCellInSelection(row, col))) color = FSelColor;
    const bool selected = color != clNone;
    if (!selected) color = cell->Color;
    TRPBackground* picture = selected ? nullptr : cell->Background.Get();
    if (picture && !picture->IsVisible()) picture = nullptr;
    TRect back = area;
    const Int64 bx = FTable.ScaleX(FTable.CellBorderWidth), by = FTable.ScaleY(FTable.CellBorderWidth);
    if (FTable.Options.Contains(rptoCellBelowBorders))
      back = RectOf(Int64{back.Left} - bx, Int64{back.Top} - by, Int64{back.Right} + bx,
                    Int64{back.Bottom} + by);
    if ((color != clNone || picture) && Meets(back, FClip)) {
      color = BackColor(FTable, color, FHow.ColorMode, FHow.Printing);
      // The picture at the cell's size from the corner of its rectangle.
      if (picture)
        DrawPicture(
            picture, Intersection(back, FClip),
            {back.Left, back.Top, back.Left + (area.Right - area.Left), back.Top + (area.Bottom - area.Top)},
            color, /*underlayLevel=*/1);
      else
        FillWith(FCanvas, Intersection(back, FClip), color);
    }
    if (FPaintContent) {
      if (FPrinted)
        PrintContent(cell, row, col, area);
      else
        PaintContent(cell, area);
    }
    const TRect border =
        RectOf(Int64{area.Left} - bx, Int64{area.Top} - by, Int64{area.Right} + bx, Int64{area.Bottom} + by);
    FTable.DrawBorder(
        FCanvas, border, FTable.CellBorderWidth,
        {cell->BorderLightColor != clNone ? cell->BorderLightColor : FTable.CellBorderLightColor,
         cell->BorderColor != clNone ? cell->BorderColor : FTable.CellBorderColor, FTable.Color},
        FTable.CellBorderStyle, FHow, &cell->VisibleBorders, row, col);
  }

  // The cell document paints what the clip box shows of it; it places itself from the table's ViewLeft
  // and ViewTop.
  void PaintContent(TRPTableCellData* cell, const TRect& area) {
    const TRect view{0, 0, FClip.Right, FClip.Bottom};
    if (FTable.Options.Contains(rptoIgnoreContentWidth) || FTable.Options.Contains(rptoIgnoreContentHeight)) {
      TClipScope scope(FCanvas, area);
      cell->PaintTo(FCanvas, view);
    } else {
      cell->PaintTo(FCanvas, view);
    }
  }

  // The print copy draws itself into the cell's area less the padding, placed by its alignment; the table
  // knows which cell it draws while it does, for the backgrounds printed under its items.
  void PrintContent(TRPTableCellData* cell, int row, int col, const TRect& area) {
    TCellPtblRPData* copy = PrintCopyAt(row, col);
    if (!copy) return;
    copy->DX = FLeft;
    copy->DY = Clamp32(RowY(row) - FInfo.RowTops[row] +
                       GetVAlignShift(copy->DocumentHeight, copy->Height, cell->GetRealVAlign()));
    const TRPScreenAndDevice& res = *FTable.DeviceInfo;
    FTable.PaintingCell = cell;
    FTable.PaintingCellRect = {DeviceToScreenX(area.Left - FLeft, res), DeviceToScreenY(area.Top - FTop, res),
                               DeviceToScreenX(area.Right - FLeft, res),
                               DeviceToScreenY(area.Bottom - FTop, res)};
    ScopeGuard done([&] { FTable.PaintingCell = nullptr; });
    if (FTable.Options.Contains(rptoIgnoreContentWidth) || FTable.Options.Contains(rptoIgnoreContentHeight)) {
      TClipScope scope(FCanvas, area);
      copy->DrawPage(1, FCanvas, FPrinted->Preview, FPrinted->Correction);
    } else {
      copy->DrawPage(1, FCanvas, FPrinted->Preview, FPrinted->Correction);
    }
  }

  TRPTableItemInfo& FTable;
  TRPTableItemFormattingInfo& FInfo;
  const TRPTableItemInfo::TPrintedRows* FPrinted;  // borrowed, as the canvas
  Longint FLeft, FTop;
  TCanvas* FCanvas;
  TRPItemDrawStates FState;
  TRect FClip;
  TLineDrawer FLines;
  TRPTableBorderDrawing FHow;
  TColor FSelColor = clNone;
  TColor FDocColor = clNone;
  int FRowCount = 0, FColCount = 0, FFirstRow = 0;
  // The painted rows end before FBodyEnd; the first FHeadingRows rows go above them, which move up by
  // FShift to follow them.
  int FBodyEnd = 0, FHeadingRows = 0;
  Int64 FShift = 0;
  bool FPaintContent = true;
  bool FVerticalRules = false, FHorizontalRules = false;
  TRect FFrame;
};

}  // namespace

void TRPTableItemInfo::DrawTableBackgroundForCell(TCanvas* canvas, const TRect& rect, TPoint tableOrigin) {
  const TColor color = GetTableColor(/*useDocumentColor=*/false);
  if (TRPBackground* picture = Background.Get(); picture && picture->IsVisible()) {
    // The picture lies over the whole table.
    picture->Draw(canvas, rect, 0, 0, tableOrigin.X, tableOrigin.Y, FormattingInfo->TableWidth,
                  FormattingInfo->TableHeight, color, /*clip=*/true);
  } else if (color != clNone) {
    FillWith(canvas, rect, color);
  }
}

void TRPTableItemInfo::DrawBackgroundForPrinting(TCanvas* canvas, const TRect& rect, int level,
                                                 TRPColorMode colorMode, const TRect& itemRect) {
  if (level == 0) return;
  // A picture lies over what it belongs to, a colour fills all of rect.
  auto draw = [&](TRPBackground* picture, TColor color, const TRect& place) {
    color = BackColor(*this, color, colorMode, /*printing=*/true);
    if (picture && picture->IsVisible())
      picture->Draw(canvas, rect, 0, 0, place.Left, place.Top, place.Right - place.Left,
                    place.Bottom - place.Top, color, /*clip=*/true);
    else if (color != clNone)
      FillWith(canvas, rect, color);
  };
  draw(Background.Get(), Color, itemRect);
  if (level == 1 || !PaintingCell) return;
  const int dx = itemRect.Left - rect.Left, dy = itemRect.Top - rect.Top;
  const TRect cell{PaintingCellRect.Left + dx, PaintingCellRect.Top + dy, PaintingCellRect.Right + dx,
                   PaintingCellRect.Bottom + dy};
  draw(PaintingCell->Background.Get(), PaintingCell->Color, cell);
}

void TRPTableItemInfo::PaintTable(Longint left, Longint top, TCanvas* canvas, TRPItemDrawStates state,
                                  const TRect& clipRect, TRPColorMode colorMode) {
  // The lists are read by grid numbers: after a change of the grid they must match it first.
  LayOutIfChanged();
  ViewLeft = left;
  ViewTop = top;
  TTablePainter(*this, left, top, canvas, state, clipRect, colorMode, nullptr).Run();
}

void TRPTableItemInfo::PaintPrintedRows(Longint left, Longint top, TCanvas* canvas, const TRect& clipRect,
                                        TRPColorMode colorMode, const TPrintedRows& rows) {
  ViewLeft = left;
  ViewTop = top;
  TTablePainter(*this, left, top, canvas, 0, clipRect, colorMode, &rows).Run();
}

}  // namespace tk
