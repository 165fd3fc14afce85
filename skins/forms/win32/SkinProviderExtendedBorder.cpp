// The shadowed border around the provider's window image when a layered border window shows it.
#include <algorithm>
#include <cmath>

#include "skins/core/win32/BitmapNineSlice.h"
#include "skins/core/win32/MaskItemCopies.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/ShadowedFrameCorners.h"
#include "skins/forms/win32/SkinProvider.h"

namespace tk {

namespace {

// Skins older than this get their shadow's half-transparent pixels made stronger.
constexpr double kFirstShadowedSkinVersion = 7.51;

// The stronger alpha older skins' shadows need where their colour shows.
void StrengthenShadow(TBitmap* bmp) {
  // Works in place, pixel by pixel. Opaque pixels and pure greys stay as they are; the others
  // become slightly darker and less transparent.
  for (int y = 0; y < bmp->Height(); ++y)
    for (int x = 0; x < bmp->Width(); ++x) {
      const Cardinal p = ReadPixel32(bmp, x, y);
      const int alpha = int(p >> 24);
      if (alpha >= 255) continue;
      int c[3] = {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)};
      // The spread between the strongest and weakest channel measures how coloured the pixel is.
      // Zero means grey, and skipping it also keeps the division below from dividing by zero.
      const int spread = std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
      if (spread <= 0) continue;
      // Integer division takes a sixteenth off: 160 becomes 150, while values under 16 do not
      // change. The spread was taken before this, so the darkening does not affect the alpha.
      for (int& channel : c) channel -= channel / 16;
      // The more colour, the larger the rise. Alpha 100 with spread 51 gives 310 / sqrt(5) + 100,
      // rounded to 239; with spread 5 it gives only 143; with spread 255 the sum is 410 and is
      // capped at 255.
      const int raised =
          std::min(255, int(std::lround((510 - 2 * alpha) / std::sqrt(255.0 / spread) + alpha)));
      WritePixel32(bmp, x, y,
                   Cardinal(raised) << 24 | Cardinal(c[2]) << 16 | Cardinal(c[1]) << 8 | Cardinal(c[0]));
    }
}

}  // namespace

// Draws the shadow for the form's current activity into the window image. Depending on BorderMode,
// the shadow bitmap either frames the whole window, with the title painted again over it, or
// surrounds a frame whose corners are then cut. Without a shadow bitmap the image stays untouched.
void TsSkinProvider::PaintExtendedBorder(int state) {
  TsSkinManager* manager = SkinData()->GetSkinManager();
  TBitmap* shadowBmp = FormIsActive ? manager->ActiveShadowBitmap.get() : manager->InactiveShadowBitmap.get();
  if (!shadowBmp) return;
  TBitmap* cache = SkinData()->CacheBitmap.get();
  const TsSkinModel& model = manager->Model();
  const TsMaskData* exBorder = model.MaskOrNil(model.ConstIndexes.ExBorderItem);
  const TRect shadow = GetShadowMargins();
  const TRect whole{0, 0, cache->Width(), cache->Height()};
  const TRect source{0, 0, shadowBmp->Width(), shadowBmp->Height()};
  const int edge = exBorder ? (exBorder->DrawMode & 1) : 1;
  const TRect edgeModes{edge, edge, edge, edge};
  if (manager->CommonSkinData().BorderMode == 1) {
    const int caption = CaptionHeight(true);
    // Half of what lies below the caption limits the margins, so the top and bottom slices cannot
    // overlap in a low window. At height 230 and caption 30, half is 100: the top margin is at
    // most 130 and the bottom one at most 100, together 230.
    const int half = (cache->Height() - caption) / 2;
    const TRect margins =
        exBorder ? TRect{exBorder->BorderLeft, std::min<int>(exBorder->BorderTop, half + caption),
                         exBorder->BorderRight, std::min<int>(exBorder->BorderBottom, half)}
                 : TRect{};
    const TRect inner{BorderWidthFull(true) + shadow.Left, shadow.Top + StdFrameWidth(true) + caption,
                      BorderWidthFull(true) + shadow.Right, BorderWidthFull(true) + shadow.Bottom + 2};
    PaintBitmapNineSlice(cache, shadowBmp, whole, source, margins, inner, edgeModes, 0, false);
    // The border only frames the title: the title goes over it.
    PaintTitleArea(MakeBackgroundCache(cache, 0, 0), state);
    PaintTitleText(state);
    if (OldSkinCompat && manager->CommonSkinData().Version < kFirstShadowedSkinVersion)
      StrengthenShadow(cache);
    return;
  }
  // Without a mask the bitmap is split around its middle: a width of 41 gives margins of 20 and
  // leaves one column to stretch. The width sets the top and bottom margins too.
  const int half = (shadowBmp->Width() - 1) / 2;
  const TRect margins = exBorder ? TRect{exBorder->BorderLeft, exBorder->BorderTop, exBorder->BorderRight,
                                         exBorder->BorderBottom}
                                 : TRect{half, half, half, half};
  // The whole shadow is kept aside for the frame's corners, which show it where the skin cuts them.
  TOwned<TBitmap> border = CreateBmp32(cache->Width(), cache->Height());
  PaintBitmapNineSlice(border.get(), shadowBmp, whole, source, margins, shadow, edgeModes, 1, true);
  PaintBitmapNineSlice(cache, shadowBmp, whole, source, margins, shadow, edgeModes, 0, false);
  // Needs both bitmaps finished, since it fills the cache's corners from the border copy.
  CutFrameCorners(border.get());
}

void CutShadowedFrameCorners(TsSkinManager* manager, TBitmap* cache, TBitmap* border, const TRect& shadow,
                             int titleMask, int borderMask) {
  const TsSkinModel& model = manager->Model();
  // The frame's right and bottom edges inside the image, with the shadow's share taken off.
  const int right = cache->Width() - shadow.Right, bottom = cache->Height() - shadow.Bottom;
  const auto cut = [&](int maskIndex, int code, int width, int height) {
    const bool atRight = code == kCornerTopRight || code == kCornerBottomRight;
    const bool atBottom = code == kCornerBottomLeft || code == kCornerBottomRight;
    // With an image 300 wide, a right shadow of 20 and a corner 8 wide, right is 280 and x is 272.
    // The source point is the same x and y, because the border bitmap has the image's size.
    const int x = atRight ? right - width : shadow.Left, y = atBottom ? bottom - height : shadow.Top;
    FillTransparentFromSource(cache, border, TRect{x, y, x + width, y + height}, TPoint{x, y}, maskIndex,
                              manager, code);
  };
  // The title's mask shapes the top corners when there is one. Otherwise the border mask does,
  // limited to 8 pixels each way; with neither, the top corners stay square.
  if (const TsMaskData* mask = model.MaskOrNil(titleMask)) {
    cut(titleMask, kCornerTopLeft, mask->BorderLeft, mask->BorderTop);
    cut(titleMask, kCornerTopRight, mask->BorderRight, mask->BorderTop);
  } else if (const TsMaskData* form = model.MaskOrNil(borderMask)) {
    cut(borderMask, kCornerTopLeft, std::min<int>(form->BorderLeft, 8), std::min<int>(form->BorderTop, 8));
    cut(borderMask, kCornerTopRight, std::min<int>(form->BorderRight, 8), std::min<int>(form->BorderTop, 8));
  }
  // The bottom corners depend on the border mask alone and use its full margins, without the limit
  // of 8.
  if (const TsMaskData* form = model.MaskOrNil(borderMask)) {
    cut(borderMask, kCornerBottomLeft, form->BorderLeft, form->BorderBottom);
    cut(borderMask, kCornerBottomRight, form->BorderRight, form->BorderBottom);
  }
}

void TsSkinProvider::CutFrameCorners(TBitmap* border) {
  TsSkinManager* manager = SkinData()->GetSkinManager();
  const TsSkinModel& model = manager->Model();
  const int title = TitleSectionIndex();
  // An invalid title section yields -1, which leaves the top corners to the border mask.
  const int titleMask =
      model.IsValidSectionIndex(title)
          ? model.GetMaskIndex(model.GeneralData()[size_t(title)].SectionName, "BORDERSMASK")
          : -1;
  CutShadowedFrameCorners(manager, SkinData()->CacheBitmap.get(), border, GetShadowMargins(), titleMask,
                          SkinData()->BorderMaskIndex);
}

}  // namespace tk
