// Painting a formatted document into a canvas: paragraph backgrounds and borders, page breaks and
// checkpoints, text runs with the selection drawn over them, non-text items, paragraph and line-break
// marks, and the misspelling underlines.
#include <algorithm>

#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/layout/PaintRanges.h"
#include "richtext/layout/WordPainters.h"
#include "richtext/layout/win32/Scroller.h"
#include "richtext/model/CharPlacement.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"
#include "richtext/model/win32/Background.h"
#include "richtext/model/win32/BiDiText.h"
#include "richtext/model/win32/GdiTextMeasurer.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

constexpr WideChar kParagraphMark = 0x00B6;
// The line-break arrow of the Symbol font.
constexpr char kLineBreakArrow = static_cast<char>(0xBF);

TRPTextDrawStates FocusedState(bool focused) {
  TRPTextDrawStates s;
  if (focused) s.Include(rptsControlFocused);
  return s;
}

// Width of text in the form of `options` in the canvas's font.
Longint TextWidthOf(TCanvas* canvas, const AnsiString& text, Byte options) {
  if (text.empty()) return 0;
  return (options & rpioUnicode) ? canvas->TextExtent(RawUnicodeToWide(text)).cx
                                 : canvas->TextExtent(text).cx;
}

// One pass of PaintTo: the canvas, the offsets that turn document into canvas coordinates, and the text
// style applied last (-1 when the next run must apply its own).
class TPainter {
 public:
  TPainter(TCustomRPFormattedData& data, TCanvas* canvas, const TRect& rect)
      : d_(data),
        canvas_(canvas),
        style_(data.GetRPStyle()),
        ho_(Clamp32(Int64{data.GetHOffs()} + rect.Left)),
        vo_(Clamp32(Int64{data.GetVOffs()} + rect.Top)),
        bottom_(Clamp32(Int64{data.GetVOffs()} + rect.Bottom)),
        sel_(PaintSelectionOf(data)),
        options_(data.GetOptions()),
        special_(options_.Contains(rpoShowSpecialCharacters)) {
    auto* scroller = dynamic_cast<TRPScroller*>(data.GetParentControl());
    focused_ = scroller && scroller->IsFocusedInChain();
    canUseCustomPPI_ = (data.GetFlags() & rpdfStylePPI) != 0;
  }

  void Run() {
    if (!style_ || d_.DrawItems.Count() == 0) return;
    canvas_->Brush()->SetStyle(bsClear);
    first_ = FirstPaintedDrawItem(d_, vo_);
    last_ = PaintParagraphBackgrounds();
    PaintTextBackgrounds();
    PaintSoftPageBreaks();
    for (int n = first_; n <= last_; ++n) PaintDrawItem(n);
    PaintWordPainters();
    if (d_.NotAddedCP && options_.Contains(rpoShowCheckpoints)) {
      style_->DrawCheckpoint(canvas_, 0, d_.DocumentHeight - vo_, 0, d_.GetAreaWidth(), &d_, -1, ho_,
                             d_.NotAddedCP->RaiseEvent, d_.GetParentControl());
    }
    d_.PaintOverlay(canvas_, ho_, vo_, first_, last_);
  }

 private:
  TPoint ClientPos(const TRPDrawLineInfo* d) const {
    return {Clamp32(Int64{d->Left} - ho_), Clamp32(Int64{d->Top} - vo_)};
  }

  // Paragraphs from the first painted one down to the painted area's bottom; answers the last draw item
  // to paint (the last one above the first line that starts below the area).
  int PaintParagraphBackgrounds() {
    const int count = d_.DrawItems.Count();
    int n = first_, last = first_;
    while (n < count && d_.DrawItems[n]->Top < bottom_) {
      int paraLast;
      const TRect r = ParagraphPaintRect(d_, n, paraLast);
      const int itemNo = d_.DrawItems[n]->ItemNo;
      TCustomRPItemInfo* item = d_.GetItem(itemNo);
      TParaInfo* para = d_.GetItemParaStyle(itemNo);
      if (item->StyleNo != rpsnBreak &&
          (para->Border.Style != rpbNone || para->Background.Color != clNone || style_->OnDrawParaBack)) {
        TRect client{Clamp32(Int64{r.Left} - ho_), Clamp32(Int64{r.Top} - vo_), Clamp32(Int64{r.Right} - ho_),
                     Clamp32(Int64{r.Bottom} - vo_)};
        TRect back = client;
        para->Background.BorderOffsets.InflateRect(back);
        style_->DrawRPData = &d_;
        style_->DrawItemNo = d_.DrawItems[paraLast]->ItemNo;
        style_->DrawParaBack(canvas_, item->ParaNo, back, false, rpcmColor);
        para->Border.Draw(client, canvas_);
      }
      last = paraLast;
      n = paraLast + 1;
    }
    // Lines of the last paragraph that start below the area need no painting.
    while (last > first_ && d_.DrawItems[last]->Top >= bottom_) --last;
    canvas_->Brush()->SetStyle(bsClear);
    return std::min(last, count - 1);
  }

  void PaintTextBackgrounds() {
    if (!style_->OnDrawTextBack) return;
    for (int n = first_; n <= last_; ++n) {
      const TRPDrawLineInfo* d = d_.DrawItems[n];
      TCustomRPItemInfo* item = d_.GetItem(d->ItemNo);
      if (item->StyleNo < 0) continue;
      const Longint styleNo = d_.GetActualStyleNo(item);
      TRPTextDrawStates state;
      if (IsHovered(item, d->ItemNo)) state.Include(rptsHover);
      const TPoint p = ClientPos(d);
      style_->DrawTextBack(canvas_, d->ItemNo, styleNo, &d_, p.X, p.Y, d->Width, d->Height, state);
    }
  }

  // The automatic page breaks from the first painted item down to the painted area's bottom, one pixel
  // above the line (or the place inside an item) where each new page starts.
  void PaintSoftPageBreaks() {
    if (d_.SoftPageBreaks.empty() || !options_.Contains(rpoShowPageBreaks)) return;
    const int firstItem = d_.DrawItems[first_]->ItemNo;
    for (int i = 0; i < static_cast<int>(d_.SoftPageBreaks.size()); ++i) {
      if (d_.SoftPageBreaks[static_cast<size_t>(i)].ItemNo < firstItem) continue;
      const Longint y = d_.GetSoftPageBreakY(i);
      if (y < 0) continue;
      if (y > bottom_) break;
      style_->DrawPageBreak(canvas_, Clamp32(Int64{y} - 1 - vo_), ho_, rppbSoftPageBreak, d_.GetAreaWidth(),
                            d_.GetParentControl());
    }
    canvas_->Brush()->SetStyle(bsClear);
  }

  // The run or item belongs to the jump that the pointer is over.
  bool IsHovered(TCustomRPItemInfo* item, int itemNo) const {
    if (d_.HoveredJump < 0 || !d_.IsJumpItem(itemNo)) return false;
    return item->JumpID == d_.HoveredJump;
  }

  void PaintDrawItem(int n) {
    TRPDrawLineInfo* d = d_.DrawItems[n];
    TCustomRPItemInfo* item = d_.GetItem(d->ItemNo);
    if (d->StartsLine) StartLineBand(n, item);
    const bool firstOfItem = n == 0 || d_.DrawItems[n - 1]->ItemNo != d->ItemNo;
    if (firstOfItem && item->GetPageBreakBefore() && options_.Contains(rpoShowPageBreaks)) {
      style_->DrawPageBreak(canvas_, Clamp32(Int64{LineTop(n)} - 1 - vo_), ho_, rppbPageBreak,
                            d_.GetAreaWidth(), d_.GetParentControl());
      lastStyle_ = -1;
    }
    if (firstOfItem && item->Checkpoint && options_.Contains(rpoShowCheckpoints)) {
      const TPoint p = ClientPos(d);
      style_->DrawCheckpoint(canvas_, p.X, p.Y, 0, d_.GetAreaWidth(), &d_, d->ItemNo, ho_,
                             item->Checkpoint->RaiseEvent, d_.GetParentControl());
      lastStyle_ = -1;
    }
    if (item->StyleNo < 0)
      PaintNonText(n, d, item);
    else
      PaintText(n, d, item);
    if (special_ && (VisibleSpecialCharacters & 4)) PaintLineMark(n, d);
  }

  // In line selection mode a selected line is filled over its whole height, the paragraph's spacing
  // above its first line and below its last one included.
  void StartLineBand(int n, TCustomRPItemInfo* item) {
    lineBand_ = style_->SelectionStyle == rpssLines && sel_.Exists() &&
                d_.GetParaBiDiMode(item->ParaNo) == rpbdUnspecified;
    if (!lineBand_) return;
    int first, last;
    d_.GetLineDrawItems(n, first, last);
    Int64 top = d_.DrawItems[first]->Top, bottom = top;
    for (int i = first; i <= last; ++i) {
      const TRPDrawLineInfo* d = d_.DrawItems[i];
      top = std::min<Int64>(top, d->Top);
      bottom = std::max<Int64>(bottom, Int64{d->Top} + d->Height + d->LineGap);
    }
    const TParaInfo* para = d_.GetItemParaStyle(d_.DrawItems[n]->ItemNo);
    if (n == 0 || (item->StartsParagraph() && d_.DrawItems[n - 1]->ItemNo != d_.DrawItems[n]->ItemNo))
      top -= para->SpaceBefore;
    if (LineMarkAfter(d_, last) == TRPLineMark::Paragraph) bottom += para->SpaceAfter;
    bandTop_ = Clamp32(top - vo_);
    bandBottom_ = Clamp32(bottom - vo_);
  }

  Longint LineTop(int n) const {
    int first, last;
    d_.GetLineDrawItems(n, first, last);
    Longint top = d_.DrawItems[first]->Top;
    for (int i = first + 1; i <= last; ++i) top = std::min(top, d_.DrawItems[i]->Top);
    return top;
  }

  // What an item's own painting needs to know of how it is shown.
  TRPItemDrawStates ItemDrawState(int n, TCustomRPItemInfo* item) const {
    TRPItemDrawStates state = 0;
    if (IsNonTextSelected(sel_, n)) state |= rpidsSelected;
    // A table whose selection lies among its cells shows that selection itself.
    if (item == d_.PartialSelectedItem) state |= rpidsCurrent;
    if (IsHovered(item, d_.DrawItems[n]->ItemNo)) state |= rpidsHover;
    if (focused_) state |= rpidsControlFocused;
    if (canUseCustomPPI_) state |= rpidsStylePPI;
    if (d_.GetParaBiDiMode(item->ParaNo) == rpbdRightToLeft) state |= rpidsRightToLeft;
    if (options_.Contains(rpoShowSpecialCharacters)) state |= rpidsShowSpecialCharacters;
    return state;
  }

  void PaintNonText(int n, TRPDrawLineInfo* d, TCustomRPItemInfo* item) {
    const TPoint p = ClientPos(d);
    const TRPItemDrawStates state = ItemDrawState(n, item);
    if (item->GetBoolProperty(TRPItemBoolProperty::ibpFullLine)) {
      Int64 width = options_.Contains(rpoClientTextWidth) ? d_.GetAreaWidth() : d_.GetScrollRangeWidth();
      const Int64 max = Int64{d_.GetMaxTextWidth()} + d_.GetLeftMargin() + d_.GetRightMargin();
      if (d_.GetMaxTextWidth() > 0 && max < width) width = max;
      item->PaintFullWidth(p.X, Clamp32(width - d_.GetRightMargin() - ho_), p.Y, canvas_, state, style_);
    } else {
      if (lineBand_ && item->StyleNo != rpsnListMarker && IsNonTextSelected(sel_, n)) {
        const TColor color = focused_ ? style_->SelColor : style_->InactiveSelColor;
        if (color != clNone) {
          canvas_->Brush()->SetStyle(bsSolid);
          canvas_->Brush()->SetColor(color);
          canvas_->FillRect({p.X, bandTop_, Clamp32(Int64{p.X} + d->Width), bandBottom_});
        }
      }
      item->Paint(p.X, p.Y, canvas_, state, style_, d);
    }
    if (item->GetBoolProperty(TRPItemBoolProperty::ibpChangesFont)) lastStyle_ = -1;
    canvas_->Brush()->SetStyle(bsClear);
  }

  void ApplyStyleOf(Longint styleNo, TCustomRPItemInfo* item) {
    if (styleNo == lastStyle_) return;
    style_->ApplyStyle(canvas_, styleNo, d_.GetParaBiDiMode(item->ParaNo), canUseCustomPPI_);
    lastStyle_ = styleNo;
  }

  // The characters of draw item n as drawn: a soft hyphen that ends a soft-wrapped line shows.
  AnsiString DisplayText(int n, const TRPDrawLineInfo* d, TCustomRPItemInfo* item, Longint styleNo) {
    const bool endsWrappedLine = n + 1 < d_.DrawItems.Count() && d_.DrawItems[n + 1]->StartsLine &&
                                 d_.DrawItems[n + 1]->ItemNo == d->ItemNo;
    const AnsiString run =
        CopyItemText(d_.GetItemText(d->ItemNo), d->CharOffset, d->Length, item->ItemOptions);
    return PrepareItemTextForDisplay(run, *style_->TextStyles()->GetItem(styleNo), endsWrappedLine, special_,
                                     /*removeZeroWidth=*/false);
  }

  void PaintText(int n, TRPDrawLineInfo* d, TCustomRPItemInfo* item) {
    const Longint styleNo = d_.GetActualStyleNo(item);
    ApplyStyleOf(styleNo, item);
    const AnsiString text = DisplayText(n, d, item, styleNo);
    const Byte options = item->ItemOptions;
    const int length = GetItemTextLength(text, options);
    const bool hover = IsHovered(item, d->ItemNo);
    const TRPRunSelection sel = RunSelection(sel_, n, length);
    const TPoint p = ClientPos(d);
    if (sel.Kind != TRPRunSelectionKind::Whole)
      DrawPiece(d, item, styleNo, text, 1, length, p.X, p.Y, false, hover);
    if (sel.Kind == TRPRunSelectionKind::Whole) {
      DrawPiece(d, item, styleNo, text, 1, length, p.X, p.Y, true, hover);
    } else if (sel.Kind == TRPRunSelectionKind::Part &&
               !DrawSelectedBiDiPart(d, item, styleNo, text, sel.From, sel.To, p, hover)) {
      const Longint before = TextWidthOf(canvas_, CopyItemText(text, 1, sel.From - 1, options), options);
      DrawPiece(d, item, styleNo, CopyItemText(text, sel.From, sel.To - sel.From + 1, options), sel.From,
                length, Clamp32(Int64{p.X} + before), p.Y, true, hover);
    }
  }

  // The selected characters from..to of a run with a text direction, each visual stretch of them over its
  // own background; false when the run is drawn left to right or the system's placement of it does not
  // match its width (then the caller paints them the ordinary way).
  bool DrawSelectedBiDiPart(const TRPDrawLineInfo* d, TCustomRPItemInfo* item, Longint styleNo,
                            const AnsiString& text, int from, int to, TPoint p, bool hover) {
    if (d_.GetItemBiDiMode(d->ItemNo) == rpbdUnspecified) return false;
    TRPTextDrawStates state = FocusedState(focused_);
    state.Include(rptsSelected);
    if (hover) state.Include(rptsHover);
    style_->ApplyStyleColor(canvas_, styleNo, state, false, rpcmColor);
    const bool drawn = DrawBiDiTextIfNeeded(Clamp32(Int64{p.X} + d->JustifyExtra), p.Y,
                                            Clamp32(Int64{d->Width} - d->JustifyExtra), d->Height, text,
                                            canvas_, from, to, item->ItemOptions, true);
    canvas_->Brush()->SetStyle(bsClear);
    return drawn;
  }

  // Draws `piece`, characters from.. of the run's `length`, at (x, y); x is the draw item's left for a
  // piece that starts the run, which then takes the justification space as its leading space.
  void DrawPiece(const TRPDrawLineInfo* d, TCustomRPItemInfo* item, Longint styleNo, const AnsiString& piece,
                 int from, int length, Longint x, Longint y, bool selected, bool hover) {
    const Byte options = item->ItemOptions;
    const int count = GetItemTextLength(piece, options);
    const bool startsRun = from == 1;
    const bool endsRun = from + count - 1 >= length;
    TRPTextDrawStates state = FocusedState(focused_);
    if (selected) state.Include(rptsSelected);
    if (hover) state.Include(rptsHover);
    if (style_->OnDrawStyleText) {
      const int itemLength = GetItemTextLength(d_.GetItemText(d->ItemNo), options);
      if (startsRun) {
        state.Include(rptsDrawItemStart);
        if (d->CharOffset <= 1) state.Include(rptsItemStart);
      }
      if (endsRun) {
        state.Include(rptsDrawItemEnd);
        if (d->CharOffset + d->Length - 1 >= itemLength) state.Include(rptsItemEnd);
      }
    }
    style_->ApplyStyleColor(canvas_, styleNo, state, false, rpcmColor);
    Longint spaceBefore = 0;
    if (startsRun)
      spaceBefore = d->JustifyExtra;
    else
      x = Clamp32(Int64{x} + d->JustifyExtra);
    if (special_) state.Include(rptsSpecialCharacters);
    const bool band = selected && lineBand_;
    const Longint width =
        style_->OnDrawStyleText || band ? TextWidthOf(canvas_, piece, options) + spaceBefore : 0;
    if (band) canvas_->FillRect({x - 1, bandTop_, Clamp32(Int64{x} + width + 1), bandBottom_});
    style_->DrawStyleText(piece, canvas_, d->ItemNo, d->CharOffset + from - 1, styleNo, &d_, spaceBefore, x,
                          y, width, d->Height, state, false, false, rpcmColor,
                          d_.GetParaBiDiMode(item->ParaNo));
    canvas_->Brush()->SetStyle(bsClear);
  }

  // "¶" at a paragraph's end, the Symbol font's arrow at a line break, in the colours of the last style.
  void PaintLineMark(int n, const TRPDrawLineInfo* d) {
    const TRPLineMark mark = LineMarkAfter(d_, n);
    if (mark == TRPLineMark::None) return;
    TCustomRPItemInfo* item = d_.GetItem(d->ItemNo);
    const Longint styleNo = lastStyle_ >= 0 ? lastStyle_ : 0;
    ApplyStyleOf(styleNo, item);
    style_->ApplyStyleColor(canvas_, styleNo, FocusedState(focused_), false, rpcmColor);
    TFont* font = canvas_->Font();
    const AnsiString name = font->Name();
    if (font->Charset() == SYMBOL_CHARSET || name == "Symbol" || name == "Wingdings") {
      font->SetName("Arial");
      font->SetCharset(DEFAULT_CHARSET);
      lastStyle_ = -1;
    }
    if (mark == TRPLineMark::LineBreak) {
      font->SetName("Symbol");
      font->SetCharset(SYMBOL_CHARSET);
      lastStyle_ = -1;
    }
    const bool rtl = d_.GetParaBiDiMode(item->ParaNo) == rpbdRightToLeft;
    const TPoint p = ClientPos(d);
    canvas_->Brush()->SetStyle(bsClear);
    if (mark == TRPLineMark::Paragraph) {
      const WideString s(1, kParagraphMark);
      const TSize size = canvas_->TextExtent(s);
      canvas_->TextOut(rtl ? p.X - size.cx : p.X + d->Width, p.Y + d->Height - size.cy, s);
    } else {
      const AnsiString s(1, kLineBreakArrow);
      const TSize size = canvas_->TextExtent(s);
      canvas_->TextOut(rtl ? p.X - size.cx : p.X + d->Width, p.Y + d->Height - size.cy, s);
    }
  }

  void PaintWordPainters() {
    for (int n = first_; n <= last_; ++n) {
      TRPDrawLineInfo* d = d_.DrawItems[n];
      TCustomRPItemInfo* item = d_.GetItem(d->ItemNo);
      if (item->StyleNo < 0 || item->WordPaintList.empty()) continue;
      const Longint styleNo = d_.GetActualStyleNo(item);
      ApplyStyleOf(styleNo, item);
      const AnsiString text = DisplayText(n, d, item, styleNo);
      const Byte options = item->ItemOptions;
      const TPoint p = ClientPos(d);
      const bool bidi = d_.GetItemBiDiMode(d->ItemNo) != rpbdUnspecified;
      if (bidi) canvas_->TextExtent(AnsiString("-"));  // the style's font selected before placing
      TRPGdiCharPlacer placer(canvas_->Handle());
      for (size_t i = 0; i < item->WordPaintList.size(); ++i) {
        TRPWordPainter* painter = item->WordPaintList[i].get();
        int from, to;
        if (!RangeInRun(painter->StartOffs, painter->Length, d->CharOffset, d->Length, from, to)) continue;
        Int64 left = Int64{p.X} + d->JustifyExtra;
        Int64 width;
        Longint bl, br;
        if (bidi && GetCharRangeBounds(placer, text, from, to - from + 1, options,
                                       Clamp32(Int64{d->Width} - d->JustifyExtra), bl, br)) {
          left += bl;
          width = Int64{br} - bl;
        } else {
          left += TextWidthOf(canvas_, CopyItemText(text, 1, from - 1, options), options);
          width = TextWidthOf(canvas_, CopyItemText(text, from, to - from + 1, options), options);
        }
        const TRect r{Clamp32(left), p.Y, Clamp32(left + width), Clamp32(Int64{p.Y} + d->Height)};
        DrawWordPainter(painter, canvas_, d, &d_, r, static_cast<int>(i));
      }
    }
  }

  TCustomRPFormattedData& d_;
  TCanvas* canvas_;
  TRPStyle* style_;
  Longint ho_, vo_, bottom_;
  TRPPaintSelection sel_;
  TRPOptions options_;
  bool special_;
  bool focused_ = false;
  bool canUseCustomPPI_ = false;
  int first_ = 0, last_ = -1;
  Longint lastStyle_ = -1;
  bool lineBand_ = false;  // the current line gets the line selection band
  Longint bandTop_ = 0, bandBottom_ = 0;
};

}  // namespace

void TCustomRPFormattedData::PaintTo(TCanvas* canvas, const TRect& rect) {
  TPainter(*this, canvas, rect).Run();
}

void TCustomRPFormattedData::PaintBackground(TCanvas* canvas, const TRect& rect) {
  const TColor color = GetColor();
  if (TRPBackground* background = GetBackground()) {
    background->Draw(canvas, rect, GetHOffs(), GetVOffs(), 0, 0, GetAreaWidth(), GetAreaHeight(), color,
                     false);
    return;
  }
  if (color == clNone) return;
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(color);
  canvas->FillRect({0, 0, rect.Right - rect.Left, rect.Bottom - rect.Top});
  canvas->Brush()->SetStyle(bsClear);
}

}  // namespace tk
