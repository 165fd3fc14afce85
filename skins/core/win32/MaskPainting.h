// The painters of the skin's image items: a border item cut into nine parts and fitted to a rectangle of any
// size, a glyph placed at a point, and the transparent corners of a control's image filled from what lies
// behind the control. An item whose counts leave it no state image, or without a manager, draws nothing.
//   DrawSkinMask(cache, TRect{0, 0, 200, 30}, behind, manager->Model().Mask(index), state, true);
#pragma once

#include "skins/core/SkinData.h"
#include "skins/core/win32/SkinGraphics.h"

namespace tk {

// State image `state` (the last one for a state beyond it) of border item `mask` into `r` of `bmp`:
// corners as they are, edges and (with DrawMode bit 4) the centre tiled or (bit 1) stretched. Nothing in
// state 0 with bit 2, or for a rectangle narrower or lower than 2 pixels; margins wider than `r` shrink.
// Without bit 4 the centre keeps what `bmp` held. With `updateCorners`, the fuchsia pixels of an item
// whose corners hold any show `cache`.
void DrawSkinMask(TBitmap* bmp, const TRect& r, const TsBackgroundCache& cache, const TsMaskData& mask,
                  int state, bool updateCorners);
// The same for skins drawn with alpha: the parts keep and raise the destination's alpha, and the corners of
// an item without mask rows always show `cache`.
void DrawSkinMaskAlpha(TBitmap* bmp, const TRect& r, const TsBackgroundCache& cache, const TsMaskData& mask,
                       int state);
// The looks of a glyph: as it is, and paler (an inactive form's or a disabled button's).
inline constexpr int kGlyphNormal = 1, kGlyphInactive = 2;
// State image `state` of glyph item `mask` with its top-left corner at `p` (columns and rows left of or
// above `bmp` cut off). `mode` kGlyphNormal is the normal look, any other a paler one.
void DrawMaskGlyph(TBitmap* bmp, TPoint p, int state, const TsBackgroundCache& cache, const TsMaskData& mask,
                   int mode);

// The corners of a control's `width` x `height` image in `bmp` where border item `mask`'s state image
// `state` is fuchsia take what lies behind the control (`behind`, in the image's coordinates). `corners` is
// a set of bits: 1 top-left, 2 bottom-left, 4 top-right, 8 bottom-right. An item of its own bitmap with no
// state count is read as three states over their mask rows.
enum : int {
  kCornerBitTopLeft = 1,
  kCornerBitBottomLeft = 2,
  kCornerBitTopRight = 4,
  kCornerBitBottomRight = 8
};
void PaintCornersFromParent(TBitmap* bmp, int width, int height, const TsMaskData& mask, int state,
                            int corners, const TsBackgroundCache& behind);

}  // namespace tk
