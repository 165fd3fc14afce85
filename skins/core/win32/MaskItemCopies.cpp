// The copy routines in the forms the mask painters call.
#include "skins/core/win32/MaskItemCopies.h"

#include "skins/core/win32/SkinManager.h"

namespace tk {

// The item's own bitmap wins even when it has a manager, so SrcRect is then read as a place in
// that bitmap.
TBitmap* MaskSourceBitmap(const TsMaskData& mask) {
  if (mask.Bitmap) return mask.Bitmap;
  return mask.SkinManager ? mask.SkinManager->MasterBitmap() : nullptr;
}

int NineSliceMaskOffset(const TsMaskData& mask) {
  // A rectangle from row 10 to row 50 gives 20: the mask of image row 12 is in row 32.
  return mask.MaskKind > 0 ? (mask.SrcRect.Bottom - mask.SrcRect.Top) / 2 : 0;
}

int StateMaskOffset(const TsMaskData& mask) { return mask.MaskKind > 0 ? MaskStateHeight(mask) : 0; }

void CopyMasterRectOverBackground(const TRect& dstRect, const TRect& srcRect, TBitmap* dst,
                                  const TsMaskData& mask, const TsBackgroundCache& cache) {
  // This form reads the master bitmap even if the item has one of its own, so an item without a
  // manager paints nothing.
  if (!mask.SkinManager) return;
  CopyMasterRectOverBackground(dstRect, srcRect, dst, mask.SkinManager->MasterBitmap(), StateMaskOffset(mask),
                               cache);
}

void FillTransparentFromSource(TBitmap* dst, TBitmap* src, const TRect& dstRect, TPoint srcOrigin,
                               int maskIndex, TsSkinManager* manager, int cornerCode) {
  if (maskIndex == -1) return FillTransparentFromSource(dst, src, dstRect, srcOrigin);
  if (!manager) manager = DefaultManager;
  // The index is checked before Masks() is subscripted with it, which also keeps other negative
  // numbers from becoming huge as size_t.
  if (!manager || !manager->Model().IsValidMaskIndex(maskIndex)) return;
  const TsMaskData& mask = manager->Model().Masks()[size_t(maskIndex)];
  const int w = MaskStateWidth(mask), h = MaskStateHeight(mask);
  TBitmap* image = MaskSourceBitmap(mask);
  if (w <= 0 || h <= 0 || !image) return;
  TPoint corner{mask.SrcRect.Left, mask.SrcRect.Top};
  // Moves from the state's left edge to its right border: with Left 100, a state 20 wide and
  // BorderRight 4, the corner starts at column 116. The state's number plays no part, as the first
  // image is the reference.
  if (cornerCode == kCornerTopRight || cornerCode == kCornerBottomRight) corner.X += w - mask.BorderRight;
  if (cornerCode == kCornerBottomLeft || cornerCode == kCornerBottomRight) corner.Y += h - mask.BorderBottom;
  FillTransparentFromSource(Plane32(dst), Plane32(src), dstRect, srcOrigin, Plane32(image), corner);
}

}  // namespace tk
