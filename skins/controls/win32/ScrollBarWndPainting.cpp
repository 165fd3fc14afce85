// The stand-alone scroll-bar handler's painting: the tracks into the skin data's cache, the arrows and the
// thumb over them, the whole copied to the control in one pass.
#include <algorithm>

#include "skins/controls/win32/ScrollBarWnd.h"
#include "skins/core/SkinData.h"
#include "skins/core/SkinModel.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/PixelRoutines.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/ScrollBar.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

namespace {

// Builds the bar's image off screen and copies it to the device context in one step. PaintBar
// obtains the context and decides whether the bar can be drawn; RenderBar then fixes the order:
// tracks into the skin data's cache bitmap, arrows over them, the thumb last. ParentCache carries
// the image so far to the arrows and the thumb as their background, and the arrow rectangles
// stored while the arrows are painted are read again for the thumb. A disabled bar goes through a
// second bitmap, gets no thumb and is faded towards its parent's background.
TsSkinManager* BarManager(const TsCommonData* data) { return data ? data->GetSkinManager() : nullptr; }

// The glyph item `index` when the manager has one there.
const TsMaskData* BarGlyphMask(TsSkinManager* manager, int index) {
  return manager && manager->Model().IsValidMaskIndex(index) ? &manager->Model().Mask(index) : nullptr;
}

}  // namespace

void TskSBWnd::PaintBar(TMessage& Message) {
  Message.Result = 0;
  PAINTSTRUCT ps{};
  // Validates the update region even when nothing is drawn below; without the pair BeginPaint and
  // EndPaint the system would keep sending WM_PAINT.
  BeginPaint(HandledWnd, &ps);
  HDC given = reinterpret_cast<HDC>(Message.WParam);
  // A context passed in wParam, as PrintBar does, takes precedence. One from GetDC is not clipped
  // to the update region, so the whole bar is copied even if only a part was invalid.
  HDC dc = given ? given : GetDC(HandledWnd);
  const int saved = SaveDC(dc);
  bool ready = !SkinData->CheckUpdating();
  if (ScrollBarCtrl) {
    const TComponentState state = ScrollBarCtrl->ComponentState();
    ready =
        ready && ControlIsReady(ScrollBarCtrl) && !state.Contains(csDestroying) && !state.Contains(csLoading);
  } else {
    // Has to come before RenderBar, because the thumb and track rectangles are worked out from
    // Info and DrawnPos.
    LoadInfoFromControl();
  }
  if (ready) RenderBar(dc);
  // Gives a caller's context back in the state it came in; only a context obtained here is
  // released.
  RestoreDC(dc, saved);
  if (!given) ReleaseDC(HandledWnd, dc);
  EndPaint(HandledWnd, &ps);
}

void TskSBWnd::RenderBar(HDC dc) {
  SkinData->PrepareCacheBmp();
  TBitmap* cache = SkinData->CacheBitmap.get();
  // The skin data of a bar without toolkit control has no control to take the size from.
  if (!ScrollBarCtrl) cache->SetSize(ClientSize().cx, ClientSize().cy);
  const bool enabled = BarEnabled();
  // A disabled bar needs a bitmap of its own, as the fade below changes the target; the cache then
  // keeps the plain tracks.
  TOwned<TBitmap> faded = enabled ? TOwned<TBitmap>() : CreateBmpLike(cache);
  TBitmap* target = enabled ? cache : faded.get();
  // Without the first track's section the control keeps the image it shows.
  if (!PaintTracks()) return;
  if (target != cache)
    BitBlt(target->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
           SRCCOPY);
  // The arrows and the thumb stand on the bar's own image of the tracks.
  ParentCache = MakeBackgroundCache(target, 0, 0);
  if (Vertical()) {
    PaintArrowTop(target);
    PaintArrowBottom(target);
  } else {
    PaintArrowLeft(target);
    PaintArrowRight(target);
  }
  if (enabled) {
    PaintThumb(target);
  } else {
    TsBackgroundCache behind;
    SkinData->GetParentBackgroundCache(behind);
    // The bar's place in its parent lines the faded pixels up with the part of the parent's
    // background that lies behind them.
    FadeToParentBackground(target, 1, behind, PlaceInParent(), behind.Color);
  }
  BitBlt(dc, 0, 0, target->Width(), target->Height(), target->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// Returns false only when the first track has an area but its manager or section is missing;
// RenderBar then returns before its final copy. An empty first track skips that test.
bool TskSBWnd::PaintTracks() {
  TsSkinManager* manager = BarManager(SkinData);
  TBitmap* cache = SkinData->CacheBitmap.get();
  TsBackgroundInfo info;
  if (ScrollBarCtrl)
    GetControlBackgroundInfo(info, ScrollBarCtrl->Parent(), false);
  else
    GetWndBackgroundInfo(info, GetParent(HandledWnd), false);
  const TsBackgroundCache behind = BackgroundInfoToCache(info);
  const bool enabled = BarEnabled();
  const std::uint32_t hot = SkinData->IsHot() ? 1 : 0;
  // A track's own state wins over the skin data's hot state: own 2 stays 2, own 0 with hot 1 gives
  // 1, and a disabled bar always gives 0.
  auto trackState = [&](std::uint32_t own) { return enabled ? int(own ? own : hot) : 0; };
  // Both tracks have their origin at the control's place in the parent: the cache is the whole control.
  const TPoint origin = PlaceInParent();
  const bool vertical = Vertical();
  const TRect track1 = GetTrack1Rect();
  if (RectWidth(track1) > 0 && RectHeight(track1) > 0) {
    if (!manager) return false;
    const TsConstIndexes& ci = manager->Model().ConstIndexes;
    const int section = vertical ? ci.ScrollBar1V : ci.ScrollBar1H;
    if (!manager->Model().IsValidSectionIndex(section)) return false;
    PaintSectionItemMask(section, vertical ? ci.ScrollBar1VMask : ci.ScrollBar1HMask,
                         vertical ? ci.ScrollBar1VBg : ci.ScrollBar1HBg, manager, cache, origin, track1,
                         trackState(Track1State), behind, vertical ? "SCROLLBAR1V" : "SCROLLBAR1H",
                         vertical ? ci.ScrollBar1VBgHot : ci.ScrollBar1HBgHot);
  }
  const TRect track2 = GetTrack2Rect();
  if (manager && !IsRectEmpty(track2)) {
    const TsConstIndexes& ci = manager->Model().ConstIndexes;
    PaintSectionItemMask(vertical ? ci.ScrollBar2V : ci.ScrollBar2H,
                         vertical ? ci.ScrollBar2VMask : ci.ScrollBar2HMask,
                         vertical ? ci.ScrollBar2VBg : ci.ScrollBar2HBg, manager, cache, origin, track2,
                         trackState(Track2State), behind, vertical ? "SCROLLBAR2V" : "SCROLLBAR2H",
                         vertical ? ci.ScrollBar2VBgHot : ci.ScrollBar2HBgHot);
  }
  return true;
}

// The items of one arrow's section, as the skin's constant indexes name them.
struct TskSBWnd::TArrowItems {
  // Pointers to members rather than index values: the tables can be constants, while PaintArrow
  // reads the indexes from the current manager's model at each call.
  Longint TsConstIndexes::*Section;
  Longint TsConstIndexes::*Mask;
  Longint TsConstIndexes::*Pattern;
  Longint TsConstIndexes::*HotPattern;
  Longint TsConstIndexes::*Glyph;
  const char* Name;
};

namespace {

constexpr TskSBWnd::TArrowItems kArrowTopItems{
    &TsConstIndexes::ScrollBtnTop,      &TsConstIndexes::ScrollBtnTopMask, &TsConstIndexes::ScrollBtnTopBg,
    &TsConstIndexes::ScrollBtnTopBgHot, &TsConstIndexes::ArrowTop,         "SCROLLBTNTOP"};
constexpr TskSBWnd::TArrowItems kArrowBottomItems{
    &TsConstIndexes::ScrollBtnBottom,   &TsConstIndexes::ScrollBtnBottomMask,
    &TsConstIndexes::ScrollBtnBottomBg, &TsConstIndexes::ScrollBtnBottomBgHot,
    &TsConstIndexes::ArrowBottom,       "SCROLLBTNBOTTOM"};
constexpr TskSBWnd::TArrowItems kArrowLeftItems{
    &TsConstIndexes::ScrollBtnLeft,      &TsConstIndexes::ScrollBtnLeftMask, &TsConstIndexes::ScrollBtnLeftBg,
    &TsConstIndexes::ScrollBtnLeftBgHot, &TsConstIndexes::ArrowLeft,         "SCROLLBTNLEFT"};
constexpr TskSBWnd::TArrowItems kArrowRightItems{
    &TsConstIndexes::ScrollBtnRight,   &TsConstIndexes::ScrollBtnRightMask,
    &TsConstIndexes::ScrollBtnRightBg, &TsConstIndexes::ScrollBtnRightBgHot,
    &TsConstIndexes::ArrowRight,       "SCROLLBTNRIGHT"};

}  // namespace

// The arrow's body fills SkinRect, which may be lengthened for the skin, while the glyph is
// centred in SystemRect, the arrow's plain system size. Target and ParentCache share the same
// origin, hence the empty offset for the body.
void TskSBWnd::PaintArrow(TBitmap* Target, const TArrowItems& Items, const TRect& SkinRect,
                          const TRect& SystemRect, std::uint32_t State) {
  TsSkinManager* manager = BarManager(SkinData);
  if (!manager) return;
  const TsConstIndexes& ci = manager->Model().ConstIndexes;
  PaintSectionItemMask(ci.*Items.Section, ci.*Items.Mask, ci.*Items.Pattern, manager, Target, TPoint{},
                       SkinRect, int(State), ParentCache, Items.Name, ci.*Items.HotPattern);
  const TsMaskData* glyph = BarGlyphMask(manager, ci.*Items.Glyph);
  // Only an item of the master bitmap has a place worked out for it.
  if (!glyph || glyph->Bitmap) return;
  // A glyph 7 by 4 in an arrow 17 by 17 gets the offsets 5 and 6; for the bottom arrow of a bar
  // 200 high that is the point 5, 189.
  GlyphPos = Point(SystemRect.Left + (RectWidth(SystemRect) - MaskStateWidth(*glyph)) / 2,
                   SystemRect.Top + (RectHeight(SystemRect) - MaskStateHeight(*glyph)) / 2);
  // A glyph clearly larger than an arrow at the bar's start gets a negative place and is left out,
  // as is one without a state image.
  if (GlyphPos.X >= 0 && GlyphPos.Y >= 0 && MaskStateWidth(*glyph) > 0 && MaskStateHeight(*glyph) > 0)
    DrawMaskGlyph(Target, GlyphPos, int(State), ParentCache, *glyph, 1);
}

void TskSBWnd::PaintArrowTop(TBitmap* Target) {
  PaintArrow(Target, kArrowTopItems, GetSkinArrow1Rect(), GetArrow1Rect(), Arrow1State);
}
void TskSBWnd::PaintArrowBottom(TBitmap* Target) {
  PaintArrow(Target, kArrowBottomItems, GetSkinArrow2Rect(), GetArrow2Rect(), Arrow2State);
}
void TskSBWnd::PaintArrowLeft(TBitmap* Target) {
  PaintArrow(Target, kArrowLeftItems, GetSkinArrow1Rect(), GetArrow1Rect(), Arrow1State);
}
void TskSBWnd::PaintArrowRight(TBitmap* Target) {
  PaintArrow(Target, kArrowRightItems, GetSkinArrow2Rect(), GetArrow2Rect(), Arrow2State);
}

void TskSBWnd::PaintThumb(TBitmap* Target) {
  TsSkinManager* manager = BarManager(SkinData);
  const TRect r = GetThumbRect();
  const bool vertical = Vertical();
  const TSize s = ClientSize();
  // Reads the rectangles stored by GetArrow1Rect and GetArrow2Rect, so the arrows have to be
  // painted before the thumb.
  const int room = vertical ? s.cy - RectHeight(Arrow1Rect) - RectHeight(Arrow2Rect)
                            : s.cx - RectWidth(Arrow1Rect) - RectWidth(Arrow2Rect);
  const int w = RectWidth(r), h = RectHeight(r);
  // The thumb is dropped when it does not fit between the arrows: a bar 40 high with arrows of 17
  // leaves 6, less than the shortest thumb of 14.
  if (!manager || room < (vertical ? h : w) || w <= 0 || h <= 0) return;
  TBitmap* cache = SkinData->CacheBitmap.get();
  TOwned<TBitmap> thumb = CreateBmp32(w, h);
  // The thumb's bitmap starts with what the cache shows beneath it, so pixels the mask leaves open
  // keep the track. The offset passed below tells the painter where this small bitmap lies within
  // the cache.
  BitBlt(thumb->Canvas()->Handle(), 0, 0, w, h, cache->Canvas()->Handle(), r.Left, r.Top, SRCCOPY);
  ParentCache = MakeBackgroundCache(cache, 0, 0);
  const TsConstIndexes& ci = manager->Model().ConstIndexes;
  PaintSectionItemMask(vertical ? ci.SliderV : ci.SliderH, vertical ? ci.SliderVMask : ci.SliderHMask,
                       vertical ? ci.SliderVBg : ci.SliderHBg, manager, thumb.get(), Point(r.Left, r.Top),
                       Rect(0, 0, w, h), int(ThumbState), ParentCache,
                       vertical ? "SCROLLSLIDERV" : "SCROLLSLIDERH",
                       vertical ? ci.SliderVBgHot : ci.SliderHBgHot);
  // Has to precede the glyph, which this copy would otherwise cover.
  BitBlt(Target->Canvas()->Handle(), r.Left, r.Top, w, h, thumb->Canvas()->Handle(), 0, 0, SRCCOPY);
  DrawThumbGlyph(Target, r);
}

// Relies on PaintThumb having returned already when there is no manager, as the model is read here
// without a test.
void TskSBWnd::DrawThumbGlyph(TBitmap* Target, const TRect& R) {
  TsSkinManager* manager = BarManager(SkinData);
  const bool vertical = Vertical();
  const TsConstIndexes& ci = manager->Model().ConstIndexes;
  const TsMaskData* glyph = BarGlyphMask(manager, vertical ? ci.SliderVGlyph : ci.SliderHGlyph);
  if (!glyph) return;
  int gw = 0, gh = 0;
  if (!glyph->Bitmap) {
    // State counts of 0 or a missing height leave no state image: nothing to place.
    gw = MaskStateWidth(*glyph);
    gh = MaskStateHeight(*glyph);
  } else {
    const int iw = glyph->Bitmap->Width(), ih = glyph->Bitmap->Height();
    if (vertical ? ih / 2 >= RectHeight(R) : iw / 2 >= RectWidth(R)) return;
    // One state's image is taken as a third of the bitmap's width and half its height: 30 by 20
    // gives 10 by 10.
    gw = iw / 3;
    gh = ih / 2;
  }
  if (gw <= 0 || gh <= 0) return;
  const int pressed = ThumbState == 2 ? 1 : 0;
  // Centres the glyph and moves it one pixel right and down while the thumb is pressed. For a
  // thumb at 0, 100 of 17 by 30 and a glyph of 7 by 8 the place is 5, 111, or 6, 112 when pressed.
  GlyphPos = Point(R.Left + (RectWidth(R) - gw) / 2 + pressed, R.Top + (RectHeight(R) - gh) / 2 + pressed);
  DrawMaskGlyph(Target, GlyphPos, int(ThumbState), ParentCache, *glyph, 1);
}

}  // namespace tk
