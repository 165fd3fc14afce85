// A skin section's whole item: its background (SectionBackgrounds.h), its four corner images and its
// border mask, into a bitmap or straight onto a device context, by section index or by name.
//   PaintSectionItem(button, "BUTTON", behind, -1, -1, manager, bmp, TPoint{}, TRect{0, 0, 75, 25}, hot);
#pragma once

#include "skins/core/SkinData.h"
#include "skins/core/win32/SkinGraphics.h"

namespace tk {

class TControl;

// The background of state `state` (the last one for a state beyond it) of section `sectionIndex`, its
// corner images and its border mask into `r` of `bmp`, whose origin lies at `offset` in `cache`'s
// coordinates. Nothing for a nil bitmap, an empty `r` or one reaching outside `bmp`, no manager (nil: the
// default one) or an invalid section.
void PaintSectionItem(int sectionIndex, const AnsiString& sectionName, const TsBackgroundCache& cache,
                      int hotPatternIndex, int patternIndex, TsSkinManager* manager, TBitmap* bmp,
                      TPoint offset, const TRect& r, int state);
// The section's corner images in `state` at the corners of `r`, over what `bmp` already shows there.
void PaintSectionCorners(TsSkinManager* manager, int sectionIndex, TBitmap* bmp, const TRect& r, int state);
// The same painted into a bitmap of r's size and copied to `dc` at `r`; `origin` is that bitmap's place in
// the cache's coordinates. The context is left as it was.
void PaintSectionItemToDC(int sectionIndex, const AnsiString& sectionName, const TsBackgroundCache& cache,
                          TsSkinManager* manager, HDC dc, TPoint origin, const TRect& r, int state);
// The background with the caller's pattern indexes and the border of item `borderMaskIndex` in place of the
// section's, no corner images.
void PaintSectionItemMask(int sectionIndex, int borderMaskIndex, int patternIndex, TsSkinManager* manager,
                          TBitmap* bmp, TPoint offset, const TRect& r, int state,
                          const TsBackgroundCache& cache, const AnsiString& sectionName, int hotPatternIndex);
// Section `name`, else `fallbackName`, painted over the whole of `bmp`; answers its index, -1 when neither
// names a section. With `dc`, the context's pixels at `r` are what lies behind; without, nothing is known
// to. `owner` is the control painted for.
int PaintNamedSectionItem(TBitmap* bmp, const AnsiString& name, const AnsiString& fallbackName, HDC dc,
                          TControl* owner, const TRect& r, TsSkinManager* manager, int state);
// The item for skins drawn with alpha: the transparency goes into the pixels' alpha; an item over the whole
// bitmap comes out premultiplied.
void PaintSectionItemAlpha(int sectionIndex, int state, TsSkinManager* manager, TBitmap* bmp, TPoint offset,
                           const TRect& r);

}  // namespace tk
