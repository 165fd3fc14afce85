// The background and item of a skinned control: the section painters (SectionBackgrounds.h,
// SectionItems.h) driven by the control's skin link, with its own colour, patterns, border and colour
// shifts.
//   PaintSkinDataItem(data, behind, true, data->CacheBitmap.get(), TPoint{}, r, data->IsHot() ? 1 : 0);
#pragma once

#include "skins/core/win32/SkinGraphics.h"

namespace tk {

class TsCommonData;

// The control's section background in `state` into `r` of `bmp` (whose origin lies at `offset` in
// `cache`'s coordinates): with CustomColor set, the owner's colour (a form provider's form's) in place of
// the section's.
void PaintSkinDataBackground(TsCommonData* skinData, const TsBackgroundCache& cache, int state, TBitmap* bmp,
                             TPoint offset, const TRect& r);
// The control's whole item: the background, the section's corner images and the control's border (with
// `updateCorners`, its fuchsia corners showing `cache`), then its hue and saturation shifts over the whole
// bitmap. Nothing without a bitmap, a manager or a resolved section, or for `r` reaching outside `bmp`.
void PaintSkinDataItem(TsCommonData* skinData, const TsBackgroundCache& cache, bool updateCorners,
                       TBitmap* bmp, TPoint offset, const TRect& r, int state);

}  // namespace tk
