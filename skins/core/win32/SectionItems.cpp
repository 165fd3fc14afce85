// A skin section's whole item.
#include "skins/core/win32/SectionItems.h"

#include <algorithm>

#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/ScratchBitmaps.h"
#include "skins/core/win32/SectionBackgrounds.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

// `r` has an area and lies inside `bmp`.
bool FitsIn(TBitmap* bmp, const TRect& r) {
  // A rectangle over the edge is refused, not cut: in a bitmap 100 wide, Right 100 passes and 101
  // fails. PaintSectionBackground by itself would clip it.
  return bmp && r.Left >= 0 && r.Top >= 0 && r.Right > r.Left && r.Bottom > r.Top &&
         r.Right <= bmp->Width() && r.Bottom <= bmp->Height();
}

// DefaultManager may be null as well, so callers test the result.
TsSkinManager* ManagerOf(TsSkinManager* manager) { return manager ? manager : DefaultManager; }

// Clamps to 0..States - 1: with 3 states, 5 becomes 2. The outer max turns a negative state, or
// the -1 that comes from a section with no states, into 0.
int LastState(const TsGeneralData& section, int state) {
  return std::max(0, std::min<int>(state, section.States - 1));
}

}  // namespace

void PaintSectionCorners(TsSkinManager* manager, int sectionIndex, TBitmap* bmp, const TRect& r, int state) {
  manager = ManagerOf(manager);
  if (!manager || !bmp || !manager->Model().IsValidSectionIndex(sectionIndex)) return;
  const TsSkinModel& model = manager->Model();
  const TsGeneralData& section = model.GeneralData()[size_t(sectionIndex)];
  // The corners are drawn against the bitmap's own pixels, so the section's background has to be
  // in it before this call.
  const TsBackgroundCache itself = MakeBackgroundCache(bmp, 0, 0);
  const struct {
    int index;
    bool right, bottom;
  } corners[] = {{section.ImgTopLeft, false, false},
                 {section.ImgTopRight, true, false},
                 {section.ImgBottomLeft, false, true},
                 {section.ImgBottomRight, true, true}};
  for (const auto& corner : corners)
    if (const TsMaskData* image = model.MaskOrNil(corner.index)) {
      // Right and bottom corners are set back by the image's own size: with r.Right 100 and a
      // state 8 wide, the image starts at 92.
      const TPoint at{corner.right ? r.Right - MaskStateWidth(*image) : r.Left,
                      corner.bottom ? r.Bottom - MaskStateHeight(*image) : r.Top};
      DrawMaskGlyph(bmp, at, state, itself, *image, 1);
    }
}

void PaintSectionItem(int sectionIndex, const AnsiString& sectionName, const TsBackgroundCache& cache,
                      int hotPatternIndex, int patternIndex, TsSkinManager* manager, TBitmap* bmp,
                      TPoint offset, const TRect& r, int state) {
  manager = ManagerOf(manager);
  if (!manager || !FitsIn(bmp, r) || !manager->Model().IsValidSectionIndex(sectionIndex)) return;
  const TsSkinModel& model = manager->Model();
  const TsGeneralData& section = model.GeneralData()[size_t(sectionIndex)];
  // Clamped here because the corner and border painters are handed the number as it is, while the
  // background only tells normal from hot.
  state = LastState(section, state);
  PaintSectionBackground(sectionIndex, sectionName, cache, clFuchsia, hotPatternIndex, patternIndex, manager,
                         bmp, offset, r, state);
  PaintSectionCorners(manager, sectionIndex, bmp, r, state);
  // The border goes last, over background and corners. It needs the cache in the bitmap's
  // coordinates, so it is shifted here; PaintSectionBackground gets cache and offset apart and
  // shifts for itself.
  if (const TsMaskData* border = model.MaskOrNil(section.BordersMaskIndex))
    DrawSkinMask(bmp, r, ShiftedCache(cache, offset), *border, state, true);
}

// Paints the item at 0,0 of a scratch bitmap of r's size and copies it to the context. r only
// places the result in dc; origin says where the item's top left corner lies in the cache's
// coordinates.
void PaintSectionItemToDC(int sectionIndex, const AnsiString& sectionName, const TsBackgroundCache& cache,
                          TsSkinManager* manager, HDC dc, TPoint origin, const TRect& r, int state) {
  manager = ManagerOf(manager);
  if (!manager || !dc || !manager->Model().IsValidSectionIndex(sectionIndex)) return;
  if (r.Left < 0 || r.Top < 0 || r.Right <= r.Left || r.Bottom <= r.Top) return;
  const int w = r.Right - r.Left, h = r.Bottom - r.Top;
  TScratchBmp32 item(w, h);
  PaintSectionItem(sectionIndex, sectionName, cache, -1, -1, manager, item.get(), origin, TRect{0, 0, w, h},
                   state);
  const int saved = SaveDC(dc);
  BitBlt(dc, r.Left, r.Top, w, h, item->Canvas()->Handle(), 0, 0, SRCCOPY);
  RestoreDC(dc, saved);
}

void PaintSectionItemMask(int sectionIndex, int borderMaskIndex, int patternIndex, TsSkinManager* manager,
                          TBitmap* bmp, TPoint offset, const TRect& r, int state,
                          const TsBackgroundCache& cache, const AnsiString& sectionName,
                          int hotPatternIndex) {
  manager = ManagerOf(manager);
  if (!manager || !FitsIn(bmp, r) || !manager->Model().IsValidSectionIndex(sectionIndex)) return;
  const TsSkinModel& model = manager->Model();
  state = LastState(model.GeneralData()[size_t(sectionIndex)], state);
  // The clamped state doubles as the hot flag, so a section with a single state paints its normal
  // look whatever state was asked for. The border comes from the caller's index, not from the
  // section, and no corners are drawn.
  PaintSectionBackgroundEx(sectionIndex, patternIndex, hotPatternIndex, manager, bmp, offset, r, state, cache,
                           sectionName);
  if (const TsMaskData* border = model.MaskOrNil(borderMaskIndex))
    DrawSkinMask(bmp, r, ShiftedCache(cache, offset), *border, state, true);
}

int PaintNamedSectionItem(TBitmap* bmp, const AnsiString& name, const AnsiString& fallbackName, HDC dc,
                          TControl* /*owner*/, const TRect& r, TsSkinManager* manager, int state) {
  manager = ManagerOf(manager);
  if (!manager) return -1;
  const TsSkinModel& model = manager->Model();
  int index = model.GetSectionIndex(name);
  if (!model.IsValidSectionIndex(index)) index = model.GetSectionIndex(fallbackName);
  // Without a bitmap the lookup still answers: the index found is returned and nothing is painted.
  if (!model.IsValidSectionIndex(index) || !bmp) return model.IsValidSectionIndex(index) ? index : -1;
  // The context's pixels stand behind the item in the bitmap itself, which the painters read in place.
  TsBackgroundCache behind{nullptr, 0, 0, clFuchsia, false};
  // With no context the cache stays not ready and clFuchsia, which the background painter takes as
  // nothing behind, painting the layers without a transparency blend.
  if (dc) {
    BitBlt(bmp->Canvas()->Handle(), 0, 0, r.Right - r.Left, r.Bottom - r.Top, dc, r.Left, r.Top, SRCCOPY);
    // GDI may batch the copy; it must reach the bitmap's memory before the painters read pixels
    // there directly.
    GdiFlush();
    behind = MakeBackgroundCache(bmp, 0, 0);
  }
  // The item fills the whole bitmap; r only chose which pixels of dc to fetch.
  PaintSectionItem(index, model.GeneralData()[size_t(index)].SectionName, behind, -1, -1, manager, bmp,
                   TPoint{}, TRect{0, 0, bmp->Width(), bmp->Height()}, state);
  return index;
}

void PaintSectionItemAlpha(int sectionIndex, int state, TsSkinManager* manager, TBitmap* bmp,
                           TPoint /*offset*/, const TRect& r) {
  manager = ManagerOf(manager);
  if (!manager || !FitsIn(bmp, r) || !manager->Model().IsValidSectionIndex(sectionIndex)) return;
  const TsSkinModel& model = manager->Model();
  const TsGeneralData& section = model.GeneralData()[size_t(sectionIndex)];
  state = LastState(section, state);
  const int w = r.Right - r.Left, h = r.Bottom - r.Top;
  // The background below overwrites r in place, so its earlier pixels are saved first for the
  // border to use as what lies behind.
  TScratchBmp32 saved(w, h);
  BitBlt(saved->Canvas()->Handle(), 0, 0, w, h, bmp->Canvas()->Handle(), r.Left, r.Top, SRCCOPY);
  GdiFlush();
  // The background has only normal and hot values, so higher states count as 1; the border still
  // gets the full state.
  PaintSectionBackgroundAlpha(sectionIndex, std::min(state, 1), r, clFuchsia, manager, bmp);
  // The negative offsets map bitmap coordinates to the saved copy, which starts at 0,0: with
  // r.Left 30, column 30 of the bitmap is column 0 there.
  if (const TsMaskData* border = model.MaskOrNil(section.BordersMaskIndex))
    DrawSkinMaskAlpha(bmp, r, MakeBackgroundCache(saved.get(), -r.Left, -r.Top), *border, state);
  // Done last, once background and border are both in, and only when r covers the whole bitmap;
  // after a partial paint the colours stay as drawn.
  if (r.Left == 0 && r.Top == 0 && r.Right == bmp->Width() && r.Bottom == bmp->Height())
    PremultiplyAlphaRect(bmp, r);
}

}  // namespace tk
