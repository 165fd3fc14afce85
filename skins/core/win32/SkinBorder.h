// A skinned control's border painted from its section's border item into its cache bitmap, and the
// transparent corners of that cache filled from what lies behind the control.
//   TRect client = r;
//   PaintSkinBorder(dc, r, 2, skinData, hot ? 1 : 0, client);   // then paint inside `client`
#pragma once

#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TsCommonData;

// All four corner bits of PaintCornersFromParent.
inline constexpr int kAllCorners = 15;

// Paints the border of `data`'s owner in `state` into its cache bitmap over `r` (the background under
// the border item's transparent parts first) and answers in `clientRect` what lies inside it. An
// `extraWidth` above 0 widens the frame to that width in the background colour; its strips go to `dc`
// too when `dc` is not the cache's. Without a border item only that frame is painted, on `dc`, and
// `clientRect` stays as passed.
void PaintSkinBorder(HDC dc, const TRect& r, int extraWidth, TsCommonData* data, int state,
                     TRect& clientRect);

// The fuchsia corners (`corners`: the bits of MaskPainting.h) of `data`'s cache bitmap take what lies
// behind its owner control, per its border item in `state`.
void PaintCornersFromParent(TsCommonData* data, int state, int corners);

}  // namespace tk
