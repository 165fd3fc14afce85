// Painting the skinned bars of a window.
#include "skins/controls/win32/ScrollBarPainting.h"

#include <algorithm>

#include "skins/controls/win32/ScrollBar.h"
#include "skins/controls/win32/ScrollBarRects.h"
#include "skins/controls/win32/ScrollHandlers.h"
#include "skins/controls/win32/ScrollTracking.h"
#include "skins/controls/win32/ScrollWnd.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/SkinModel.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinConstants.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/WinControl.h"

namespace tk {

namespace {

// One skinned piece of a bar: its section with the items painted from it.
struct TBarPiece {
  const char* Name;
  // Indexes into the skin model. Glyph is -1 for the track halves, which are painted without one.
  int Section, Mask, Pattern, HotPattern, Glyph;
};

// The pieces of one orientation: first and second track half, first and second arrow, thumb.
struct TBarPieces {
  TBarPiece Track1, Track2, Arrow1, Arrow2, Thumb;
};

TBarPieces PiecesOf(const TsConstIndexes& c, bool horizontal) {
  if (horizontal)
    return {{"SCROLLBAR1H", c.ScrollBar1H, c.ScrollBar1HMask, c.ScrollBar1HBg, c.ScrollBar1HBgHot, -1},
            {"SCROLLBAR2H", c.ScrollBar2H, c.ScrollBar2HMask, c.ScrollBar2HBg, c.ScrollBar2HBgHot, -1},
            {"SCROLLBTNLEFT", c.ScrollBtnLeft, c.ScrollBtnLeftMask, c.ScrollBtnLeftBg, c.ScrollBtnLeftBgHot,
             c.ArrowLeft},
            {"SCROLLBTNRIGHT", c.ScrollBtnRight, c.ScrollBtnRightMask, c.ScrollBtnRightBg,
             c.ScrollBtnRightBgHot, c.ArrowRight},
            {"SCROLLSLIDERH", c.SliderH, c.SliderHMask, c.SliderHBg, c.SliderHBgHot, c.SliderHGlyph}};
  return {
      {"SCROLLBAR1V", c.ScrollBar1V, c.ScrollBar1VMask, c.ScrollBar1VBg, c.ScrollBar1VBgHot, -1},
      {"SCROLLBAR2V", c.ScrollBar2V, c.ScrollBar2VMask, c.ScrollBar2VBg, c.ScrollBar2VBgHot, -1},
      {"SCROLLBTNTOP", c.ScrollBtnTop, c.ScrollBtnTopMask, c.ScrollBtnTopBg, c.ScrollBtnTopBgHot, c.ArrowTop},
      {"SCROLLBTNBOTTOM", c.ScrollBtnBottom, c.ScrollBtnBottomMask, c.ScrollBtnBottomBg,
       c.ScrollBtnBottomBgHot, c.ArrowBottom},
      {"SCROLLSLIDERV", c.SliderV, c.SliderVMask, c.SliderVBg, c.SliderVBgHot, c.SliderVGlyph}};
}

// Goes through the owner's skin data, so a non-null answer also proves that the bar, its owner and
// that data exist. TBarPainter::Paint and CanPaintBar rely on this.
TsSkinManager* ManagerOf(const TskScrollBar* bar) {
  return bar && bar->Owner && bar->Owner->SkinData ? bar->Owner->SkinData->GetSkinManager() : nullptr;
}

// What lies behind the window's non-client area, in window coordinates, as the window itself answers it.
TsBackgroundCache WindowBackground(HWND wnd, TsBackgroundInfo& info) {
  GetWndBackgroundInfo(info, wnd, /*paintNow=*/false);
  TsBackgroundCache cache = BackgroundInfoToCache(info);
  // A longer class name is cut to 15 characters, which still cannot equal the nine of MDICLIENT.
  char name[16] = {};
  GetClassNameA(wnd, name, sizeof(name));
  // An MDI client (its handler a TskMDIWnd) answers with its form's picture, whose origin is the form
  // window's.
  if (lstrcmpiA(name, "MDICLIENT") == 0)
    if (const HWND form = GetParent(wnd)) {
      RECT own{}, outer{};
      GetWindowRect(wnd, &own);
      GetWindowRect(form, &outer);
      // Moves the origin from the form to the client window: a client at screen (108, 150) in a
      // form at (100, 100) adds 8 to X and 50 to Y.
      cache.X += own.left - outer.left;
      cache.Y += own.top - outer.top;
    }
  return cache;
}

// The look of one bar as it is painted.
struct TBarLook {
  int PressedPart = sbpNone;
  int ThumbPos = NoThumbOverride;  // in the bar's rectangle's coordinates
  bool Dragging = false;
};

// Paints one bar once, with a fresh object for each painting. Paint settles the hover and pressed
// parts, then creates bmp_ and behind_, which the piece helpers and FadeDisabled use, so these can
// run only from there. Pieces are placed in bitmap coordinates, where 0 is the bar's own start,
// while rect_ stays in the coordinates of the target DC.
class TBarPainter {
 public:
  TBarPainter(TskScrollBar* bar, HWND wnd, const TRect& rect, const TBarLook& look)
      : bar_(bar), wnd_(wnd), rect_(rect), look_(look), manager_(ManagerOf(bar)) {}

  void Paint(HDC dc);

 private:
  int Along(const TRect& r) const { return bar_->Horizontal() ? RectWidth(r) : RectHeight(r); }
  // The piece from `from` to `to` along the bar, across its whole thickness, in the bar bitmap.
  TRect Span(int from, int to) const {
    return bar_->Horizontal() ? TRect{from, 0, to, RectHeight(rect_)} : TRect{0, from, RectWidth(rect_), to};
  }
  int ArrowState(int part) const;
  void PaintTrack(const TBarPiece& piece, const TRect& r, int state);
  // An arrow or the thumb into its own bitmap over the bar's, with its glyph centred in `glyphRect`
  // (the piece's coordinates).
  void PaintButton(const TBarPiece& piece, const TRect& r, int state, const TRect& glyphRect);
  void PaintArrow(const TBarPiece& piece, const TRect& r, int state, bool atStart);
  void FadeDisabled();

  TskScrollBar* bar_;  // borrowed, as the manager
  HWND wnd_;
  TRect rect_;
  TBarLook look_;
  TsSkinManager* manager_;
  TOwned<TBitmap> bmp_;
  TsBackgroundCache behind_;
  int hoverPart_ = sbpNone;
  int pressedPart_ = sbpNone;
};

// States are 0 normal, 1 hot and 2 pressed. During a drag both arrows stay normal wherever the
// mouse is, and pressed wins over hot.
int TBarPainter::ArrowState(int part) const {
  if (look_.Dragging) return 0;
  if (pressedPart_ == part) return 2;
  return hoverPart_ == part ? 1 : 0;
}

void TBarPainter::PaintTrack(const TBarPiece& piece, const TRect& r, int state) {
  // A half can be empty, for instance the first one when the split falls at 0.
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  PaintSectionItemMask(piece.Section, piece.Mask, piece.Pattern, manager_, bmp_.get(),
                       TPoint{rect_.Left, rect_.Top}, r, state, behind_, piece.Name, piece.HotPattern);
}

void TBarPainter::PaintButton(const TBarPiece& piece, const TRect& r, int state, const TRect& glyphRect) {
  const int w = RectWidth(r), h = RectHeight(r);
  if (w <= 0 || h <= 0) return;
  TOwned<TBitmap> button = CreateBmp32(w, h);
  // The button is drawn over what the bar bitmap already holds at its place, so that see-through
  // parts of its mask show the track. The track therefore has to be painted before arrows and
  // thumb.
  const TsBackgroundCache underneath = MakeBackgroundCache(bmp_.get(), r.Left, r.Top);
  PaintSectionItemMask(piece.Section, piece.Mask, piece.Pattern, manager_, button.get(), TPoint(),
                       TRect{0, 0, w, h}, state, underneath, piece.Name, piece.HotPattern);
  DrawCenteredGlyph(button.get(), piece.Glyph, state, manager_, glyphRect);
  BitBlt(bmp_->Canvas()->Handle(), r.Left, r.Top, w, h, button->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TBarPainter::PaintArrow(const TBarPiece& piece, const TRect& r, int state, bool atStart) {
  // The glyph stands in a square of the system's arrow size at the bar's outer end of the button.
  const int s = ScrollArrowWidth, w = RectWidth(r), h = RectHeight(r);
  // A skin's button may be longer than the system's arrow. With s = 17 and a right button 25 wide,
  // the square is 8..25, so the glyph keeps to the outer end.
  TRect square;
  if (bar_->Horizontal())
    square = atStart ? TRect{0, 0, s, s} : TRect{w - s, 0, w, s};
  else
    square = atStart ? TRect{0, 0, s, s} : TRect{0, h - s, s, h};
  PaintButton(piece, r, state, square);
}

void TBarPainter::FadeDisabled() {
  TsBackgroundInfo info;
  const TsBackgroundCache again = WindowBackground(wnd_, info);
  TBitmap* bmp = bmp_.get();
  // The background is in window coordinates and the bar bitmap starts at 0, so the bar's place is
  // added: with again.X = 5 and rect_.Left = 283, blending reads from x = 288.
  if (again.Bitmap) {
    const int x = again.X + rect_.Left, y = again.Y + rect_.Top;
    BlendBitmapRect(bmp, 0, 0, again.Bitmap, TRect{x, y, x + bmp->Width() - 1, y + bmp->Height() - 1}, 0.4,
                    clFuchsia);
  } else {
    // The tint keeps `percent` of the bar: 40, as over a background bitmap.
    TintRectRounded(bmp, TRect{0, 0, bmp->Width(), bmp->Height()}, 40, again.Color, 0, 0);
  }
}

void TBarPainter::Paint(HDC dc) {
  const int length = Along(rect_);
  // The skin's arrow length shapes the painted buttons, while GetThumbGeometry below places the
  // thumb by the system's length, as the hit test does.
  const int arrow = GetScrollBarMetric(bar_, 0, /*fromSkin=*/true);
  if (length <= 0 || !manager_) return;
  const TsSkinModel& model = manager_->Model();
  const TBarPieces pieces = PiecesOf(model.ConstIndexes, bar_->Horizontal());
  TControl* owner = bar_->Owner->SkinData->OwnerControl;
  const bool enabled = IsScrollBarEnabled(bar_) && (!owner || owner->Enabled());
  // The hover and press state is shared by all windows, so a bar of another window than the active
  // one is painted with neither. A disabled bar shows no hover.
  if (ScrollActiveWnd == wnd_) {
    pressedPart_ = look_.PressedPart;
    if (ScrollHoverBar == bar_->BarKind && enabled) hoverPart_ = ScrollHoverPart;
  }
  const TThumbGeometry geometry = GetThumbGeometry(bar_, rect_);
  const int barStart = bar_->Horizontal() ? rect_.Left : rect_.Top;
  // Either position counts from the origin of rect_; subtracting the bar's start makes it a bitmap
  // coordinate. A bar starting at 20 with its thumb at 100 gives 80.
  const int thumbPos = (look_.ThumbPos != NoThumbOverride ? look_.ThumbPos : geometry.Pos) - barStart;

  bmp_ = CreateBmp32(RectWidth(rect_), RectHeight(rect_));
  TsBackgroundInfo info;
  behind_ = WindowBackground(wnd_, info);
  if (2 * arrow < length) {
    // The two halves meet under the middle of the thumb, which covers the seam: a thumb at 80 of
    // length 50 splits at 105. A pressed page part thus reaches up to the thumb without a gap.
    const int split = thumbPos + geometry.Size / 2;
    PaintTrack(pieces.Track1, Span(0, split), pressedPart_ == sbpPageUp ? 2 : 0);
    PaintTrack(pieces.Track2, Span(split, length), pressedPart_ == sbpPageDown ? 2 : 0);
    PaintArrow(pieces.Arrow1, Span(0, arrow), ArrowState(sbpLineUp), /*atStart=*/true);
    PaintArrow(pieces.Arrow2, Span(length - arrow, length), ArrowState(sbpLineDown), /*atStart=*/false);
    const SCROLLINFO& si = bar_->Info;
    const int track = length - 2 * arrow;
    // The range is taken here without the + 1, so a page that covers it all comes out longer than
    // the track and no thumb is drawn: for 0..99, page 100 and track 200, it is 202. With page 25
    // it is 51, and the thumb appears at the size from GetThumbGeometry. An empty range divides by
    // zero; MulDiv then gives -1 and MinThumbSize decides.
    const int check = std::max(MulDiv(int(si.nPage), track, si.nMax - si.nMin), bar_->MinThumbSize);
    if (enabled && check > 0 && check <= track) {
      const int state = look_.Dragging ? 2 : hoverPart_ == sbpThumb ? 1 : 0;
      const TRect r = Span(thumbPos, thumbPos + geometry.Size);
      PaintButton(pieces.Thumb, r, state, TRect{0, 0, RectWidth(r), RectHeight(r)});
    }
  } else {
    // Too short for two full arrows: each gets half and the thumb is left out. An odd pixel goes
    // to the second arrow, so a length of 31 splits into 15 and 16.
    const int half = length / 2;
    PaintTrack(pieces.Track1, Span(0, half), 0);
    PaintTrack(pieces.Track2, Span(half, length), 0);
    PaintArrow(pieces.Arrow1, Span(0, half), ArrowState(sbpLineUp), /*atStart=*/true);
    PaintArrow(pieces.Arrow2, Span(half, length), ArrowState(sbpLineDown), /*atStart=*/false);
  }
  // Fading works on the finished bitmap, so it has to come after all pieces and before the copy to
  // the DC.
  if (!enabled) FadeDisabled();
  BitBlt(dc, rect_.Left, rect_.Top, bmp_->Width(), bmp_->Height(), bmp_->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// The shared guards of both orientations' painting.
bool CanPaintBar(const TskScrollBar* bar, const TRect& rect) {
  // While the thumb is being tracked, ordinary painting is refused, so it cannot draw over the
  // dragged thumb. PaintDraggedBar does not pass through here.
  if (!bar || !bar->Owner || bar->Owner->ThumbTracking || !bar->Shown) return false;
  const TsSkinManager* manager = ManagerOf(bar);
  if (!manager) return false;
  const TsSkinModel& model = manager->Model();
  if (!model.IsValidSectionIndex(bar->Horizontal() ? model.ConstIndexes.ScrollBar1H
                                                   : model.ConstIndexes.ScrollBar1V))
    return false;
  // Two pixels are the least that gives each half of the short layout one pixel.
  return (bar->Horizontal() ? RectWidth(rect) : RectHeight(rect)) >= 2;
}

void PaintBarWithLook(TskScrollBar* bar, HWND wnd, HDC dc, const TRect& rect, const TBarLook& look) {
  // The thumb geometry is computed from Info, so it is refreshed before each painting; a stale
  // copy would put the thumb at an old position.
  bar->ReadInfo();
  TBarPainter(bar, wnd, rect, look).Paint(dc);
}

TRect InWindowCoordinates(HWND wnd, TRect r) {
  // A window DC has its origin at the window's top left corner. For a window at (100, 50), a bar
  // at screen (380, 60) lands at (280, 10).
  const TRect w = GetWndGeometry(wnd).WndRect;
  OffsetRect(r, -w.Left, -w.Top);
  return r;
}

void PaintSizeBox(TskScrollWnd* handler, HDC dc) {
  const HWND wnd = handler->HandledWnd;
  const TRect screenBox = GetSizeBoxRect(wnd);
  const TRect box = InWindowCoordinates(wnd, screenBox);
  const int w = RectWidth(box), h = RectHeight(box);
  TsSkinManager* manager = handler->SkinData->GetSkinManager();
  if (w <= 0 || h <= 0 || !manager) return;
  const TsSkinModel& model = manager->Model();
  TOwned<TBitmap> bmp = CreateBmp32(w, h);
  TsBackgroundInfo info;
  const TsBackgroundCache behind = WindowBackground(wnd, info);
  // With a background picture the box shows the part lying behind it. Otherwise it is filled with
  // one colour: the background's if the horizontal track section has a Transparency of 100, else
  // the skin's global colour.
  if (behind.Bitmap) {
    BitBlt(bmp->Canvas()->Handle(), 0, 0, w, h, behind.Bitmap->Canvas()->Handle(), behind.X + box.Left,
           behind.Y + box.Top, SRCCOPY);
  } else {
    const int track = model.ConstIndexes.ScrollBar1H;
    const bool seeThrough =
        model.IsValidSectionIndex(track) && model.GeneralData()[size_t(track)].Transparency == 100;
    FillRectSolid(bmp->Canvas()->Handle(), TRect{0, 0, w, h},
                  seeThrough ? behind.Color : model.GetGlobalColor());
  }
  if (const TsMaskData* grip = model.MaskOrNil(model.ConstIndexes.GripImage);
      grip && IsSizeGripCorner(wnd, screenBox)) {
    // The bitmap serves as its own background, so the grip is blended over the fill just painted.
    // It sits in the bottom right corner: a 12 by 12 grip in a 17 by 17 box starts at (5, 5).
    TsBackgroundCache self;
    self.Bitmap = bmp.get();
    self.Ready = true;
    DrawMaskGlyph(bmp.get(), TPoint{w - MaskStateWidth(*grip), h - MaskStateHeight(*grip)}, 0, self, *grip,
                  1);
  }
  BitBlt(dc, box.Left, box.Top, w, h, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

}  // namespace

void PaintScrollBars(HWND wnd, HDC dc, int thumbPosOverride) {
  TskScrollWnd* handler = ScrollHandlerWithBars(wnd);
  if (!handler) return;
  TsCommonData* data = handler->SkinData;
  // The flag is worked out anew at each painting; while it holds, nothing is drawn.
  data->IsUpdating = data->CheckUpdating();
  if (data->IsUpdating) return;
  TControl* owner = data->OwnerControl;
  if (owner && owner->ControlState().Contains(csCreating)) return;
  TWinControl* windowed = data->OwnerWindowed();
  if (!IsWindowVisible(wnd) && !(windowed && windowed->Showing())) return;
  // SendMessageW returns only after the window has handled the command, so this comes before the
  // bars ask for what lies behind them.
  if (data->BackgroundChanged) SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdBorderToCache), 0);
  const HDC target = dc ? dc : GetWindowDC(wnd);
  if (!target) return;
  for (TskScrollBar* bar : {handler->HorzBar.get(), handler->VertBar.get()})
    if (bar->Shown)
      PaintScrollBar(bar, wnd, target, InWindowCoordinates(wnd, GetBarRect(bar->BarKind, wnd)),
                     ScrollPressedBar == bar->BarKind ? ScrollPressedShown : sbpNone, thumbPosOverride);
  // The box is the corner between the two bars, so it needs both of them shown.
  if (handler->HorzBar->Shown && handler->VertBar->Shown) PaintSizeBox(handler, target);
  // Only a DC obtained here is released; one passed in stays the caller's.
  if (!dc) ReleaseDC(wnd, target);
}

void PaintScrollBar(TskScrollBar* bar, HWND wnd, HDC dc, const TRect& rect, int pressedPart,
                    int thumbPosOverride) {
  if (!bar) return;
  if (bar->Horizontal())
    PaintHorzBar(bar, wnd, dc, rect, pressedPart, thumbPosOverride);
  else
    PaintVertBar(bar, wnd, dc, rect, pressedPart, thumbPosOverride);
}

void PaintHorzBar(TskScrollBar* bar, HWND wnd, HDC dc, const TRect& rect, int pressedPart,
                  int thumbPosOverride) {
  if (!CanPaintBar(bar, rect)) return;
  PaintBarWithLook(bar, wnd, dc, rect, {pressedPart, thumbPosOverride, false});
}

void PaintVertBar(TskScrollBar* bar, HWND wnd, HDC dc, const TRect& rect, int pressedPart,
                  int thumbPosOverride) {
  // The vertical bar waits while the window answers a scroll message of ours.
  if (!CanPaintBar(bar, rect) || bar->Owner->InScrollNotify) return;
  PaintBarWithLook(bar, wnd, dc, rect, {pressedPart, thumbPosOverride, false});
}

// Goes straight to one bar without the updating and visibility checks of PaintScrollBars. The
// guards in CanPaintBar still apply.
void RepaintScrollBar(HWND wnd, TskScrollBar* bar, int pressedPart) {
  if (!bar) return;
  const TRect rect = InWindowCoordinates(wnd, GetBarRect(bar->BarKind, wnd));
  if (HDC dc = GetWindowDC(wnd)) {
    PaintScrollBar(bar, wnd, dc, rect, pressedPart, NoThumbOverride);
    ReleaseDC(wnd, dc);
  }
}

void PaintDraggedBar(TskScrollBar* bar, HWND wnd, int thumbPos) {
  if (!bar || !bar->Owner) return;
  const TRect screen = GetBarRect(bar->BarKind, wnd);
  const TRect rect = InWindowCoordinates(wnd, screen);
  // The shift is the window's screen origin along the bar. With the window's left edge at 100, a
  // dragged thumb at screen 350 is painted at 250.
  const int shift = bar->Horizontal() ? screen.Left - rect.Left : screen.Top - rect.Top;
  if (HDC dc = GetWindowDC(wnd)) {
    // Calls the painter directly because CanPaintBar refuses while the owner's ThumbTracking is
    // set. The bar's Shown flag is not consulted here either.
    PaintBarWithLook(bar, wnd, dc, rect, {sbpThumb, thumbPos - shift, true});
    ReleaseDC(wnd, dc);
  }
}

void DrawCenteredGlyph(TBitmap* bitmap, int maskIndex, int state, TsSkinManager* manager, const TRect& rect) {
  if (!bitmap || !manager) return;
  const TsMaskData* mask = manager->Model().MaskOrNil(maskIndex);
  if (!mask) return;
  // 0 for an item whose counts leave no state image: nothing to centre.
  const int w = MaskStateWidth(*mask), h = MaskStateHeight(*mask);
  if (w <= 0 || h <= 0) return;
  TsBackgroundCache self;
  self.Bitmap = bitmap;
  self.Ready = true;
  // Half of the spare room goes before the glyph: 9 pixels in a width of 17 start 4 in. A glyph
  // larger than the rectangle gets a negative offset and sticks out on both sides.
  const TPoint at{rect.Left + (RectWidth(rect) - w) / 2, rect.Top + (RectHeight(rect) - h) / 2};
  DrawMaskGlyph(bitmap, at, state, self, *mask, 1);
}

}  // namespace tk
