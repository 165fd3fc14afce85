// Drawing one page of a print copy onto a canvas: the page's colour, paragraph backgrounds and borders,
// text runs and non-text items at the printer's resolution, inside the page's clip region.
#include <algorithm>

#include "richtext/layout/LayoutMath.h"
#include "richtext/layout/PrintableData.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/UnicodeText.h"
#include "richtext/model/win32/Background.h"
#include "richtext/model/win32/GraphicRoutines.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// One DrawPage pass.
class TPageDrawer {
 public:
  TPageDrawer(TCustomPrintableRPData& data, int pageNo, TCanvas* canvas, bool preview, bool correction)
      : d_(data), pageNo_(pageNo), canvas_(canvas), preview_(preview), correction_(correction) {}

  // Page geometry and colour mode are read first, because the drawing steps below share them as
  // fields. The background goes down before SetPageClip, so the margin clip does not cut it. The
  // guards unwind in reverse order: the clip region returns first, then the background bitmap is
  // freed, so that bitmap exists for as long as items are drawn.
  void Run() {
    style_ = d_.GetRPStyle();
    d_.GetDeviceInfo(canvas_, res_);
    d_.GetPageDrawRange(pageNo_, first_, firstPart_, last_);
    pageTop_ = d_.GetPageTop(pageNo_);
    pageLeft_ = d_.GetPageLeft(pageNo_);
    mode_ = d_.GetColorMode();
    canvas_->Brush()->SetStyle(bsClear);
    // The page's background picture lives only while the page is drawn, also when drawing fails.
    ScopeGuard dropBackground([&] {
      Free(d_.PageBackgroundBitmap);
      d_.PageBackgroundBitmap = nullptr;
    });
    if (!DrawPageBackground()) DrawPageColor();
    d_.SetPageClip(canvas_, pageNo_, preview_, correction_);
    // Also when an item fails: the canvas gets its clip region back before the error goes on.
    ScopeGuard restore([&] {
      d_.RestorePageClip(canvas_, pageNo_, preview_);
      d_.CurDrawItem = nullptr;
    });
    // last_ is inclusive, and an empty range (last_ below first_) draws no items.
    for (int i = first_; i <= last_ && i < d_.DrawItems.Count(); ++i) DrawItem(i);
  }

 private:
  // The viewer's background picture, rendered at screen size over the document's colour for the content
  // area and printed scaled to the device; kept for the items printed through bitmaps over it. False when
  // there is no picture to print.
  bool DrawPageBackground() {
    TRPBackground* background = d_.GetPageBackground();
    if (!background || !background->IsVisible()) return false;
    // The bitmap is sized in screen pixels: an area 4800 device pixels wide at 600 dpi becomes 768
    // at 96 dpi.
    const Longint width = DeviceToScreenX(d_.GetAreaWidth(), res_);
    const Longint height = DeviceToScreenY(d_.GetAreaHeight(), res_);
    if (width <= 0 || height <= 0) return false;
    // Paper does not scroll.
    if (background->Style == bsTiledAndScrolled) background->Style = bsTiled;
    d_.PageBackgroundBitmap = Create<TBitmap>();
    TBitmap* bitmap = d_.PageBackgroundBitmap;
    bitmap->SetSize(width, height);
    TColor color = d_.GetColor();
    if (color != clNone) color = ApplyColorModeToBack(color, mode_);
    // Without a colour a transparent picture lies on white paper.
    FillWhite(bitmap);
    background->Draw(bitmap->Canvas(), {0, 0, width, height}, 0, 0, 0, 0, width, height, color, false);
    // PrintGraphic takes the height before the width.
    PrintGraphic(canvas_, pageLeft_, d_.GetPageTopOffset(), preview_, bitmap, res_, height, width);
    canvas_->Brush()->SetStyle(bsClear);
    return true;
  }

  static void FillWhite(TBitmap* bitmap) {
    TCanvas* c = bitmap->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWhite);
    c->FillRect({0, 0, bitmap->Width(), bitmap->Height()});
  }

  // Unless transparent, the content area gets the document's colour for the colour mode.
  void DrawPageColor() {
    const TColor color = d_.GetColor();
    if (d_.Transparent || color == clNone) return;
    canvas_->Pen()->SetStyle(psClear);
    canvas_->Brush()->SetStyle(bsSolid);
    canvas_->Brush()->SetColor(ApplyColorModeToBack(color, mode_));
    const Longint top = d_.GetPageTopOffset();
    // A filled rectangle leaves out its right and bottom edges, hence the extra pixel: left 100
    // and width 1000 give right 1101, which fills columns 100 to 1100.
    canvas_->FillRect({pageLeft_, top, Clamp32(Int64{pageLeft_} + d_.GetAreaWidth() + 1),
                       Clamp32(Int64{top} + d_.GetAreaHeight() + 1)});
    canvas_->Pen()->SetStyle(psSolid);
    canvas_->Brush()->SetStyle(bsClear);
  }

  // The height the item takes on the page where it begins: its first part when it is split, else
  // all of it.
  static Longint FirstPartHeight(TRPDrawLineInfo* d) {
    auto* multi = dynamic_cast<TRPMultiDrawItemInfo*>(d);
    return multi && multi->PartsList.Count() > 0 ? multi->PartsList.GetItem(0).Height : d->Height;
  }

  bool IsMultiWithParts(TRPDrawLineInfo* d) const {
    auto* multi = dynamic_cast<TRPMultiDrawItemInfo*>(d);
    return multi && multi->PartsList.Count() > 0;
  }

  // Draws one box for all lines the paragraph has on this page, starting at draw item i. It has to
  // run before the paragraph's text, which the background would otherwise cover.
  void DrawParagraphBack(int i) {
    TRPDrawLineInfo* d = d_.DrawItems[i];
    TCustomRPItemInfo* item = d_.GetItem(d->ItemNo);
    TParaInfo* para = d_.GetItemParaStyle(d->ItemNo);
    if (para->Border.Style == rpbNone && para->Background.Color == clNone && !style_->OnDrawParaBack) return;
    Int64 left = Int64{pageLeft_} + ScreenToDeviceX(d_.GetLeftMargin() + para->LeftIndent, res_);
    // Only a hanging first line widens the box: LeftIndent 40 with FirstIndent -15 starts it at 25
    // screen pixels from the margin, while a positive FirstIndent leaves it at 40.
    if (para->FirstIndent < 0) left += ScreenToDeviceX(para->FirstIndent, res_);
    const Int64 right =
        Int64{pageLeft_} + d_.GetAreaWidth() - ScreenToDeviceX(d_.GetRightMargin() + para->RightIndent, res_);
    Int64 top, bottom;
    // The page opens inside a split item, so the box starts with that part and not at the item's
    // own Top. The cast relies on firstPart_ being set only for items with parts.
    if (i == first_ && firstPart_ >= 0) {
      top = 0;
      auto* multi = static_cast<TRPMultiDrawItemInfo*>(d);
      bottom = multi->PartsList.GetItem(firstPart_).Height;
    } else {
      top = d->Top;
      // A split item at the page's end counts only with its first part, as the rest goes to later
      // pages.
      bottom = (i == last_ && IsMultiWithParts(d)) ? Int64{d->Top} + FirstPartHeight(d)
                                                   : Int64{d->Top} + d->Height + d->LineGap;
    }
    for (int j = i + 1; j <= last_; ++j) {
      TRPDrawLineInfo* dj = d_.DrawItems[j];
      // One item can span several draw items, so a new paragraph is looked for only where the item
      // number changes.
      if (dj->ItemNo != d_.DrawItems[j - 1]->ItemNo && d_.GetItem(dj->ItemNo)->StartsParagraph()) break;
      top = std::min<Int64>(top, dj->Top);
      if (j == last_ && IsMultiWithParts(dj))
        bottom = Int64{dj->Top} + FirstPartHeight(dj);
      else
        bottom = std::max<Int64>(bottom, Int64{dj->Top} + dj->Height + dj->LineGap);
    }
    TRect r{Clamp32(left), Clamp32(top - pageTop_), Clamp32(right), Clamp32(bottom - pageTop_)};
    // The background gets its own copy of the rectangle to adjust, so the border is still drawn
    // from the unchanged one.
    TRect back = r;
    para->Background.PrepareDrawScaled(back, res_);
    // DrawParaBack is not passed the document or the item, so the style must hold both before the
    // call.
    style_->DrawRPData = &d_;
    style_->DrawItemNo = d->ItemNo;
    style_->DrawParaBack(canvas_, item->ParaNo, back, true, mode_);
    para->Border.DrawScaled(r, canvas_, res_, mode_);
    canvas_->Brush()->SetStyle(bsClear);
  }

  void DrawItem(int i) {
    TRPDrawLineInfo* d = d_.DrawItems[i];
    TCustomRPItemInfo* item = d_.GetItem(d->ItemNo);
    const TRPBiDiMode paraBiDi = d_.GetParaBiDiMode(item->ParaNo);
    d_.CurDrawItem = d;
    // The page ends with the first part of a split draw item.
    if (i == last_ && i != first_ && IsMultiWithParts(d)) firstPart_ = 0;
    // The first draw item of the page gets its paragraph's background even when the paragraph
    // began on an earlier page. Later ones get it only where a new item starts a paragraph.
    if ((i == first_ || (item != d_.GetItem(d_.DrawItems[i - 1]->ItemNo) && item->StartsParagraph())) &&
        item->StyleNo != rpsnBreak)
      DrawParagraphBack(i);
    if (d_.IsJumpItem(d->ItemNo))
      d_.AddJumpRect(
          d_.GetNotificationData(), d->ItemNo,
          {Clamp32(Int64{d->Left} + pageLeft_), Clamp32(Int64{d->Top} - pageTop_),
           Clamp32(Int64{d->Left} + pageLeft_ + d->Width), Clamp32(Int64{d->Top} - pageTop_ + d->Height)});
    // A checkpoint stands where its item begins: not on the pages that show later parts of it.
    if (item->Checkpoint && d_.DrawItemStartsItem(i) && firstPart_ <= 0) PlaceCheckpoint(i, d, item);
    const Longint styleNo = d_.GetActualStyleNo(item);
    if (styleNo < 0) {
      // A part that opens the page sits at -pageTop_, while the first part of an item that ends
      // the page keeps the position given by its Top. CurItemY is also what PrintAsBitmap places
      // the item by.
      const bool atPageTop = firstPart_ > 0 || (firstPart_ == 0 && i == first_);
      d_.CurItemY = atPageTop ? -pageTop_ : Clamp32(Int64{d->Top} - pageTop_);
      const Longint x = Clamp32(Int64{d->Left} + pageLeft_);
      if (item->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbPrintAsBitmap, style_)) {
        PrintAsBitmap(d, item);
      } else {
        // Full-width items get the right edge they must reach: area 4800, page left 300 and a
        // margin of 100 device pixels give 5000. Others get 0.
        const Longint right =
            item->GetBoolProperty(TRPItemBoolProperty::ibpFullLine)
                ? Clamp32(Int64{d_.GetAreaWidth()} + pageLeft_ - ScreenToDeviceX(d_.GetRightMargin(), res_))
                : 0;
        item->Print(canvas_, x, d_.CurItemY, right, preview_, correction_, res_, d_.GetParentControl(), d,
                    firstPart_, mode_, &d_);
      }
      canvas_->Brush()->SetStyle(bsClear);
      if (firstPart_ != -1) {
        // The draw items after the part follow it.
        if (i == first_) pageTop_ = d_.GetPageBottom(pageNo_);
        firstPart_ = -1;
      }
      return;
    }
    style_->ApplyStyleColor(canvas_, styleNo, TRPTextDrawStates{}, true, mode_);
    style_->ApplyStyle(canvas_, styleNo, paraBiDi, false);
    const TFontInfo* font = style_->TextStyles()->GetItem(styleNo);
    const bool charSpacing =
        font->BiDiMode == rpbdUnspecified && paraBiDi == rpbdUnspecified && font->CharSpacing != 0;
    // Spacing is applied only when neither the style nor the paragraph sets a direction. GDI wants
    // it in device units.
    if (charSpacing) SetTextCharacterExtra(canvas_->Handle(), ScreenToDeviceX(font->CharSpacing, res_));
    const Longint x = Clamp32(Int64{d->Left} + pageLeft_), y = Clamp32(Int64{d->Top} - pageTop_);
    if (style_->OnDrawTextBack) {
      bool doDefault = true;
      style_->OnDrawTextBack(style_, canvas_, styleNo, x, y, d->Width, d->Height, TRPTextDrawStates{},
                             doDefault);
    }
    const AnsiString text =
        PrepareItemTextForDisplay(d_.DrawItems.GetDrawItemText(i, &d_), *font, d_.DrawItemEndsWrappedLine(i),
                                  /*showSpecial=*/false, /*removeZeroWidth=*/true);
    style_->DrawStyleText(text, canvas_, d->ItemNo, 1, styleNo, &d_, d->JustifyExtra, x, y, d->Width,
                          d->Height, TRPTextDrawStates{}, true, preview_ && correction_, mode_, paraBiDi);
    if (charSpacing) {
      // The extra spacing belongs to the device context and not to the font, so left set it would
      // spread the runs that follow.
      SetTextCharacterExtra(canvas_->Handle(), 0);
      canvas_->Refresh();
    }
    canvas_->Brush()->SetStyle(bsClear);
  }

  void PlaceCheckpoint(int i, const TRPDrawLineInfo* d, TCustomRPItemInfo* item) {
    // The caller rules out later parts, so only a first part that opens the page needs the
    // page-top position.
    d_.CurItemY = firstPart_ == 0 && i == first_ ? -pageTop_ : Clamp32(Int64{d->Top} - pageTop_);
    const Longint x = Clamp32(Int64{d->Left} + pageLeft_);
    // The position is recorded even when checkpoints are not shown; the option governs only the
    // drawing.
    d_.AddCheckpointPos(d_.GetNotificationData(), d->ItemNo, x, d_.CurItemY);
    if (d_.GetOptions().Contains(rpoShowCheckpoints))
      style_->DrawCheckpoint(canvas_, x, d_.CurItemY, pageLeft_, d_.GetAreaWidth(), &d_, d->ItemNo, 0,
                             item->Checkpoint->RaiseEvent, nullptr);
  }

  // Items that print through a bitmap at screen size (pictures, hosted controls): the bitmap gets what lies
  // under the item, the item draws itself (or the part of it on this page) into it, and the bitmap goes
  // to the page scaled to the device.
  void PrintAsBitmap(TRPDrawLineInfo* d, TCustomRPItemInfo* item) {
    // A whole item reports its height in screen pixels, but part heights are in device units and
    // need converting.
    const Longint height =
        firstPart_ < 0
            ? item->GetImageHeight(style_)
            : DeviceToScreenY(static_cast<TRPMultiDrawItemInfo*>(d)->PartsList.GetItem(firstPart_).Height,
                              res_);
    const Longint width = item->GetBoolProperty(TRPItemBoolProperty::ibpFullLine)
                              ? DeviceToScreenX(Clamp32(Int64{d_.GetAreaWidth()} -
                                                        ScreenToDeviceX(d_.GetRightMargin(), res_) - d->Left),
                                                res_)
                              : item->GetImageWidth(style_);
    if (width <= 0 || height <= 0) return;
    if (!work_) work_ = Own(Create<TBitmap>());
    work_->SetSize(width, height);
    // These coordinates are relative to the content area at screen size, like the page background
    // bitmap. Hence the top offset is taken off and pageLeft_ is left out; both count again when
    // the result is printed below.
    d_.DrawItemPartToBitmap(
        Clamp32(Int64{DeviceToScreenX(d->Left, res_)} + item->GetBorderWidth()),
        Clamp32(Int64{DeviceToScreenY(d_.CurItemY - d_.GetPageTopOffset(), res_)} + item->GetBorderHeight()),
        work_.get(), res_, -1, false);
    // An item that reports false leaves nothing on the page.
    if (!item->PrintToBitmap(work_.get(), preview_, d_.GetParentControl(), d, firstPart_, mode_)) return;
    PrintGraphic(canvas_, Clamp32(Int64{ScreenToDeviceX(item->GetBorderWidth(), res_)} + d->Left + pageLeft_),
                 Clamp32(Int64{ScreenToDeviceY(item->GetBorderHeight(), res_)} + d_.CurItemY), preview_,
                 work_.get(), res_, height, width);
  }

  TCustomPrintableRPData& d_;
  TOwned<TBitmap> work_;  // one work bitmap for the page's bitmap-printed items
  int pageNo_;
  TCanvas* canvas_;
  bool preview_, correction_;
  TRPStyle* style_ = nullptr;
  TRPScreenAndDevice res_;
  // firstPart_ is -1 while whole draw items are drawn, else the index of the part to draw. It
  // starts with the value for the page's first draw item, becomes 0 at a split last one, and
  // returns to -1 once a non-text item has been drawn.
  int first_ = 0, firstPart_ = -1, last_ = -1;
  Longint pageTop_ = 0, pageLeft_ = 0;
  TRPColorMode mode_ = rpcmPrinterColor;
};

}  // namespace

void TCustomPrintableRPData::DrawPage(int pageNo, TCanvas* canvas, bool preview, bool correction) {
  CurPageNo = pageNo;
  // Run uses the style without checking it, so a missing one has to stop here.
  if (!GetRPStyle()) throw ERichPaneError(SPrintStyleMissing);
  TPageDrawer(*this, pageNo, canvas, preview, correction).Run();
}

// Must be paired with RestorePageClip, which frees the region saved here. The host's first paint
// call comes before the margins are clipped, so it can draw into them, beneath the items.
void TPrintableRPData::SetPageClip(TCanvas* canvas, int pageNo, bool preview, bool correction) {
  TRect pageRect, printAreaRect;
  GetPageRects(pageNo, pageRect, printAreaRect);
  FPrintHost->DoPagePaint(false, pageNo, canvas, pageRect, printAreaRect);
  HDC dc = canvas->Handle();
  // GetClipRgn copies into an existing region, so a small one is made first. Its result is 1 only
  // if the device context had a clip region.
  HRGN saved = CreateRectRgn(0, 0, 1, 1);
  FSavedClip = saved;
  FSavedClipResult = GetClipRgn(dc, saved);
  // Intersecting can only narrow a clip region that is already set.
  if (FPrintHost->ClipMargins())
    IntersectClipRect(dc, printAreaRect.Left, printAreaRect.Top, printAreaRect.Right, printAreaRect.Bottom);
}

void TPrintableRPData::RestorePageClip(TCanvas* canvas, int pageNo, bool preview) {
  HDC dc = canvas->Handle();
  auto* saved = static_cast<HRGN>(FSavedClip);
  // Selecting a null region removes clipping, which is right when there was none before.
  SelectClipRgn(dc, FSavedClipResult == 1 ? saved : nullptr);
  // SelectClipRgn works with a copy, so the saved region can be deleted now.
  if (saved) DeleteObject(saved);
  FSavedClip = nullptr;
  FSavedClipResult = 0;
  TRect pageRect, printAreaRect;
  GetPageRects(pageNo, pageRect, printAreaRect);
  // The host's second call comes after the clip is restored, so it can paint over the finished
  // page, margins included.
  FPrintHost->DoPagePaint(true, pageNo, canvas, pageRect, printAreaRect);
}

}  // namespace tk
