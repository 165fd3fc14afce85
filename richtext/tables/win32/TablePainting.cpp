// Drawing a table from its screen layout: the table's background, the rules between columns and rows, the
// table's border, then every cell that the clip box shows with its background, its content and its
// border. Borders are drawn line by line so that each side can be hidden; only the lines that fall inside
// both the border's rectangle and the clip box are drawn, so a huge width costs no more than a visible one.
#include <algorithm>
#include <cstdlib>

#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/win32/Background.h"
#include "richtext/tables/TableBorderLines.h"
#include "richtext/tables/TableItemInfo.h"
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
  TLineDrawer(TCanvas* canvas, const TRect& clip) : canvas_(canvas), clip_(clip) {}

  void Horizontal(Int64 y, Int64 x1, Int64 x2) {
    if (y < Int64{clip_.Top} - 1 || y > Int64{clip_.Bottom} + 1) return;
    const Int64 from = std::max<Int64>(std::min(x1, x2), Int64{clip_.Left} - 1);
    const Int64 to = std::min<Int64>(std::max(x1, x2), Int64{clip_.Right} + 1);
    if (from > to) return;
    canvas_->MoveTo(static_cast<int>(from), static_cast<int>(y));
    canvas_->LineTo(static_cast<int>(to + 1), static_cast<int>(y));
  }

  void Vertical(Int64 x, Int64 y1, Int64 y2) {
    if (x < Int64{clip_.Left} - 1 || x > Int64{clip_.Right} + 1) return;
    const Int64 from = std::max<Int64>(std::min(y1, y2), Int64{clip_.Top} - 1);
    const Int64 to = std::min<Int64>(std::max(y1, y2), Int64{clip_.Bottom} + 1);
    if (from > to) return;
    canvas_->MoveTo(static_cast<int>(x), static_cast<int>(from));
    canvas_->LineTo(static_cast<int>(x), static_cast<int>(to + 1));
  }

  // Line k of a side lies k pixels inside the rectangle. The lines that fall inside both the rectangle
  // and the clip box, of n.
  TRPLineRange TopLines(const TRect& r, Int64 n) const { return Rows(n, r.Top, +1, r); }
  TRPLineRange BottomLines(const TRect& r, Int64 n) const { return Rows(n, r.Bottom, -1, r); }
  TRPLineRange LeftLines(const TRect& r, Int64 n) const { return Columns(n, r.Left, +1, r); }
  TRPLineRange RightLines(const TRect& r, Int64 n) const { return Columns(n, r.Right, -1, r); }

  // Of n lines from `first` on, those the clip box shows across the lines' direction.
  TRPLineRange VisibleColumns(Int64 n, Int64 first) const {
    return LinesWithin(n, first, +1, Int64{clip_.Left} - 1, Int64{clip_.Right} + 1);
  }
  TRPLineRange VisibleRows(Int64 n, Int64 first) const {
    return LinesWithin(n, first, +1, Int64{clip_.Top} - 1, Int64{clip_.Bottom} + 1);
  }

 private:
  TRPLineRange Rows(Int64 n, Int64 first, int step, const TRect& r) const {
    return LinesWithin(n, first, step, std::max<Int64>(r.Top, Int64{clip_.Top} - 1),
                       std::min<Int64>(r.Bottom, Int64{clip_.Bottom} + 1));
  }
  TRPLineRange Columns(Int64 n, Int64 first, int step, const TRect& r) const {
    return LinesWithin(n, first, step, std::max<Int64>(r.Left, Int64{clip_.Left} - 1),
                       std::min<Int64>(r.Right, Int64{clip_.Right} + 1));
  }

  TCanvas* canvas_;
  TRect clip_;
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

// Clips the canvas to a rectangle for the life of the object, the former clip region back afterwards.
class TClipScope {
 public:
  TClipScope(TCanvas* canvas, const TRect& r) : dc_(canvas->Handle()), saved_(CreateRectRgn(0, 0, 0, 0)) {
    hadRegion_ = GetClipRgn(dc_, saved_) == 1;
    IntersectClipRect(dc_, r.Left, r.Top, r.Right, r.Bottom);
  }
  ~TClipScope() {
    SelectClipRgn(dc_, hadRegion_ ? saved_ : nullptr);
    DeleteObject(saved_);
  }
  TClipScope(const TClipScope&) = delete;
  TClipScope& operator=(const TClipScope&) = delete;

 private:
  HDC dc_;
  HRGN saved_;
  bool hadRegion_ = false;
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
  const TRPTableSides sides = SidesOf(visibleBorders);
  // Right and bottom are the last pixels drawn.
  const TRect inner{rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1};
  pen->SetWidth(1);
  pen->SetStyle(psSolid);
  if (style != rptbColor) {
    const TBevel bevel = BevelOf(style, colors);
    DrawBevel(lines, canvas, inner, width,
              {ApplyColorModeToText(bevel.TopLeft, how.ColorMode),
               ApplyColorModeToText(bevel.BottomRight, how.ColorMode)},
              sides);
    return;
  }
  if (colors.Dark == clNone) return;
  const TColor color = ApplyColorModeToText(colors.Dark, how.ColorMode);
  pen->SetColor(color);
  if (sides.Left && sides.Top && sides.Right && sides.Bottom) {
    // A frame at least half as wide as the rectangle covers all of it.
    const Int64 side = std::min<Int64>(Int64{rect.Right} - rect.Left, Int64{rect.Bottom} - rect.Top);
    if (2 * Int64{width} >= side) {
      if (Meets(rect, clip)) FillWith(canvas, Intersection(rect, clip), color);
      return;
    }
    // One frame drawn inside the rectangle, where the device's coordinates reach that far.
    if (FitsDevice(rect)) {
      pen->SetWidth(width);
      pen->SetStyle(psInsideFrame);
      canvas->Brush()->SetStyle(bsClear);
      canvas->Rectangle(rect);
      pen->SetWidth(1);
      pen->SetStyle(psSolid);
      return;
    }
  }
  if (Options.Contains(rptoOverlappingCorners))
    DrawOverlappingSides(lines, inner, width, sides);
  else
    DrawBevel(lines, canvas, inner, width, {color, color}, sides);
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
  TTablePainter(TRPTableItemInfo& table, Longint left, Longint top, TCanvas* canvas, TRPItemDrawStates state,
                const TRect& clip, TRPColorMode colorMode)
      : t_(table),
        info_(*table.FormattingInfo),
        left_(left),
        top_(top),
        canvas_(canvas),
        state_(state),
        clip_(clip),
        lines_(canvas, clip) {
    how_.ClipRect = clip;
    how_.ColorMode = colorMode;
    how_.DrawGridLines = !table.Options.Contains(rptoHideGridLines);
    how_.Editable = table.IsEditable();
    TCustomRPData* doc = table.GetDocument();
    if (TRPStyle* style = doc ? doc->GetRPStyle() : nullptr)
      selColor_ = (state & rpidsControlFocused) ? style->SelColor : style->InactiveSelColor;
    auto* formatted = dynamic_cast<TCustomRPFormattedData*>(doc);
    docColor_ = formatted ? formatted->GetColor() : clNone;
    // The layout lists may be shorter than the grid until the next layout: only what both know is drawn.
    rowCount_ = std::min({table.Rows->Count(), info_.RowTops.Count(), info_.RowSizes.Count()});
    colCount_ = std::min({table.Rows->GetColCount(), info_.ColumnLefts.Count(), info_.ColumnWidths.Count()});
    // A table nested deeper than any reader or insert allows shows its cells without their content, so
    // that painting never recurses past that depth.
    paintContent_ = table.GetNestingLevel() < rpMaxTableNesting;
  }

  void Run() {
    frame_ = RectOf(left_, top_, Int64{left_} + info_.TableWidth, Int64{top_} + info_.TableHeight);
    firstRow_ =
        TRPTableItemInfo::FindFirstVisible(Clamp32(Int64{clip_.Top} - top_ - t_.BorderWidth), info_.RowTops);
    PaintBackground();
    canvas_->Pen()->SetWidth(1);
    canvas_->Pen()->SetStyle(psSolid);
    verticalRules_ = t_.VRuleWidth != 0 && t_.VRuleColor != clNone;
    horizontalRules_ = t_.HRuleWidth != 0 && t_.HRuleColor != clNone;
    if (verticalRules_) PaintVerticalRules();
    if (horizontalRules_) PaintHorizontalRules();
    t_.DrawBorder(canvas_, frame_, t_.BorderWidth, {t_.BorderLightColor, t_.BorderColor, docColor_},
                  t_.BorderStyle, how_, &t_.VisibleBorders, -1, -1);
    if (rowCount_ > 0 && colCount_ > 0) PaintCells();
    canvas_->Pen()->SetWidth(1);
    canvas_->Pen()->SetStyle(psSolid);
    canvas_->Brush()->SetStyle(bsClear);
  }

 private:
  // The table's picture stretched or tiled over the whole table, or its colour.
  void PaintBackground() {
    if (!Meets(frame_, clip_)) return;
    const TColor color = t_.Color == clNone ? clNone : ApplyColorModeToBack(t_.Color, how_.ColorMode);
    const TRect shown = Intersection(frame_, clip_);
    if (TRPBackground* picture = t_.Background.Get(); picture && picture->IsVisible())
      picture->Draw(canvas_, shown, 0, 0, frame_.Left, frame_.Top, frame_.Right - frame_.Left,
                    frame_.Bottom - frame_.Top, color, /*clip=*/true);
    else if (color != clNone)
      FillWith(canvas_, shown, color);
  }

  // A rule of w lines centred on x (y), from `from` to `to`.
  void VerticalRule(Int64 x, Int64 w, Int64 from, Int64 to) {
    const Int64 first = x - w / 2;
    ForEachLine(lines_.VisibleColumns(w, first), [&](Int64 k) { lines_.Vertical(first + k, from, to - 1); });
  }
  void HorizontalRule(Int64 y, Int64 w, Int64 from, Int64 to) {
    const Int64 first = y - w / 2;
    ForEachLine(lines_.VisibleRows(w, first), [&](Int64 k) { lines_.Horizontal(first + k, from, to - 1); });
  }

  void PaintVerticalRules() {
    const Int64 w = std::abs(Int64{t_.VRuleWidth});
    canvas_->Pen()->SetColor(ApplyColorModeToText(t_.VRuleColor, how_.ColorMode));
    const Int64 inset =
        horizontalRules_ && t_.HOutermostRule ? Int64{t_.BorderWidth} + t_.BorderVSpacing / 2 : 0;
    const Int64 from = Int64{frame_.Top} + inset, to = Int64{frame_.Bottom} - inset;
    const Int64 outer = Int64{t_.BorderWidth} + t_.BorderHSpacing / 2;
    const TRPIntegerList& lefts = info_.ColumnLefts;
    const int firstCol = TRPTableItemInfo::FindFirstVisible(
        Clamp32(Int64{clip_.Left} - left_ - t_.BorderWidth - t_.CellHSpacing - t_.BorderHSpacing), lefts);
    if (t_.VOutermostRule && firstCol == 0) VerticalRule(left_ + outer, w, from, to);
    const Int64 gap = Int64{t_.CellHSpacing} + 2 * Int64{t_.CellBorderWidth};
    for (int c = firstCol + 1; c < colCount_; ++c) {
      const Int64 x = Int64{lefts[c]} + left_ - (gap + 1) / 2;
      if (x > Int64{clip_.Right} + w) break;
      VerticalRule(x, w, from, to);
    }
    if (t_.VOutermostRule) VerticalRule(Int64{left_} + info_.TableWidth - outer - (w % 2), w, from, to);
  }

  void PaintHorizontalRules() {
    const Int64 w = std::abs(Int64{t_.HRuleWidth});
    canvas_->Pen()->SetColor(ApplyColorModeToText(t_.HRuleColor, how_.ColorMode));
    const Int64 inset =
        verticalRules_ && t_.VOutermostRule ? Int64{t_.BorderWidth} + t_.BorderHSpacing / 2 : 0;
    const Int64 from = Int64{frame_.Left} + inset, to = Int64{frame_.Right} - inset;
    const Int64 outer = Int64{t_.BorderWidth} + t_.BorderVSpacing / 2;
    if (t_.HOutermostRule && firstRow_ <= 1) HorizontalRule(Int64{frame_.Top} + outer, w, from, to);
    const Int64 gap = Int64{t_.CellVSpacing} + 2 * Int64{t_.CellBorderWidth};
    for (int r = std::max(firstRow_, 1); r < rowCount_; ++r) {
      const Int64 y = Int64{info_.RowTops[r]} + top_ - (gap + 1) / 2;
      if (y > Int64{clip_.Bottom} + w) break;
      HorizontalRule(y, w, from, to);
    }
    if (t_.HOutermostRule)
      HorizontalRule(Int64{frame_.Bottom} - outer - 1 + (w % 2 == 0 ? 1 : 0), w, from, to);
  }

  void PaintCells() {
    const Int64 s = t_.CellBorderWidth;
    // Cells of rows above that reach down into the first painted row.
    if (firstRow_ > 0 && firstRow_ < rowCount_) {
      for (int c = colCount_ - 1; c >= 0; --c) {
        int cellRow, cellCol;
        t_.Rows->FindCoveringCell(firstRow_, c, cellRow, cellCol);
        if (cellRow < firstRow_ && cellCol < colCount_) PaintCell(cellRow, cellCol);
        c = cellCol;
      }
    }
    for (int r = firstRow_; r < rowCount_; ++r) {
      if (Int64{info_.RowTops[r]} + top_ - s > clip_.Bottom) break;
      for (int c = 0; c < colCount_; ++c) {
        if (Int64{info_.ColumnLefts[c]} + left_ - s > clip_.Right) break;
        if (t_.GetCell(r, c)) PaintCell(r, c);
      }
    }
  }

  void PaintCell(int row, int col) {
    TRPTableCellData* cell = t_.GetCell(row, col);
    const Int64 x = Int64{info_.ColumnLefts[col]} + left_, y = Int64{info_.RowTops[row]} + top_;
    const TRect area = RectOf(x, y, x + cell->Width, y + cell->Height);
    TColor color = clNone;
    const bool wholeTable = state_ & rpidsSelected;
    if (wholeTable) cell->State |= rpstCellSelected;
    ScopeGuard unselect([&] {
      if (wholeTable) cell->State &= ~rpstCellSelected;
    });
    if (wholeTable || t_.IsCellInSelection(row, col)) color = selColor_;
    const bool selected = color != clNone;
    if (!selected) color = cell->Color;
    TRPBackground* picture = selected ? nullptr : cell->Background.Get();
    if (picture && !picture->IsVisible()) picture = nullptr;
    TRect back = area;
    if (t_.Options.Contains(rptoCellBelowBorders))
      back = RectOf(Int64{back.Left} - t_.CellBorderWidth, Int64{back.Top} - t_.CellBorderWidth,
                    Int64{back.Right} + t_.CellBorderWidth, Int64{back.Bottom} + t_.CellBorderWidth);
    if ((color != clNone || picture) && Meets(back, clip_)) {
      if (color != clNone) color = ApplyColorModeToBack(color, how_.ColorMode);
      // The picture at the cell's size from the corner of its rectangle.
      if (picture)
        picture->Draw(canvas_, Intersection(back, clip_), 0, 0, back.Left, back.Top, cell->Width,
                      cell->Height, color, /*clip=*/true);
      else
        FillWith(canvas_, Intersection(back, clip_), color);
    }
    if (paintContent_) PaintContent(cell, area);
    const Int64 s = t_.CellBorderWidth;
    const TRect border =
        RectOf(Int64{area.Left} - s, Int64{area.Top} - s, Int64{area.Right} + s, Int64{area.Bottom} + s);
    t_.DrawBorder(canvas_, border, t_.CellBorderWidth,
                  {cell->BorderLightColor != clNone ? cell->BorderLightColor : t_.CellBorderLightColor,
                   cell->BorderColor != clNone ? cell->BorderColor : t_.CellBorderColor, t_.Color},
                  t_.CellBorderStyle, how_, &cell->VisibleBorders, row, col);
  }

  // The cell document paints what the clip box shows of it; it places itself from the table's ViewLeft
  // and ViewTop.
  void PaintContent(TRPTableCellData* cell, const TRect& area) {
    const TRect view{0, 0, clip_.Right, clip_.Bottom};
    if (t_.Options.Contains(rptoIgnoreContentWidth) || t_.Options.Contains(rptoIgnoreContentHeight)) {
      TClipScope scope(canvas_, area);
      cell->PaintTo(canvas_, view);
    } else {
      cell->PaintTo(canvas_, view);
    }
  }

  TRPTableItemInfo& t_;
  TRPTableItemFormattingInfo& info_;
  Longint left_, top_;
  TCanvas* canvas_;
  TRPItemDrawStates state_;
  TRect clip_;
  TLineDrawer lines_;
  TRPTableBorderDrawing how_;
  TColor selColor_ = clNone;
  TColor docColor_ = clNone;
  int rowCount_ = 0, colCount_ = 0, firstRow_ = 0;
  bool paintContent_ = true;
  bool verticalRules_ = false, horizontalRules_ = false;
  TRect frame_;
};

}  // namespace

void TRPTableItemInfo::DrawTableBackgroundForCell(TCanvas* canvas, TRPTableCellData* cell,
                                                  const TRect& rect) {
  const TColor color = GetTableColor(/*useDocumentColor=*/false);
  if (TRPBackground* picture = Background.Get(); picture && picture->IsVisible()) {
    // The picture lies over the whole table: the cell's content starts at its place inside it.
    const Int64 originX = Int64{rect.Left} - cell->Left - CellPadding;
    const Int64 originY = Int64{rect.Top} - cell->Top - CellPadding - cell->GetVAlignOffset();
    picture->Draw(canvas, rect, 0, 0, Clamp32(originX), Clamp32(originY), FormattingInfo->TableWidth,
                  FormattingInfo->TableHeight, color, /*clip=*/true);
  } else if (color != clNone) {
    FillWith(canvas, rect, color);
  }
}

void TRPTableItemInfo::PaintTable(Longint left, Longint top, TCanvas* canvas, TRPItemDrawStates state,
                                  const TRect& clipRect, TRPColorMode colorMode) {
  ViewLeft = left;
  ViewTop = top;
  TTablePainter(*this, left, top, canvas, state, clipRect, colorMode).Run();
}

}  // namespace tk
