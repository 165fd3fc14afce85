// The corner kinds of a load's border items.
#include "skins/core/CornerKinds.h"

#include <algorithm>

#include "skins/core/PixelRects.h"
#include "skins/core/SkinLoadError.h"

namespace tk {

namespace {

// Decides whether a border item's corners hold transparent pixels, and bounds the work of finding
// out. One walk over the four corner areas serves both the pixel count and the scan, so the two
// agree on what is read. TCornerKinds remembers results by image and geometry, and adds the count
// to its total before a new scan may start.
const char* const STooManyScannedPixels =
    "The skin's border items ask for more than 32 Mi pixels of their corners to be scanned";

constexpr Cardinal kFuchsia = 0x00FF00FF;

bool IsForcedCorner(const TsMaskData& mask) {
  return mask.SectionName == "BUTTON_HUGE" && mask.ItemName == "BORDERSMASK";
}

// The four corner areas of the first state image, clipped to the image: [x0, x1) x [y0, y1) each.
struct TArea {
  Longint X0, X1, Y0, Y1;
  // Clipping can turn an area inside out: a corner 20 wide at column 90 of an image 50 wide gets
  // X0 90 and X1 50, which counts as 0.
  Int64 Pixels() const { return X1 > X0 && Y1 > Y0 ? Int64{X1 - X0} * (Y1 - Y0) : 0; }
};

template <class F>
void ForEachCorner(const TsMaskData& mask, const TPixelPlane& image, F f) {
  const Longint stateWidth = MaskStateWidth(mask), stateHeight = MaskStateHeight(mask);
  if (stateWidth <= 0 || stateHeight <= 0 || IsForcedCorner(mask)) return;
  const Longint left = mask.SrcRect.Left, top = mask.SrcRect.Top;
  // The right corner ends with the first state, not with the image: left 10, state width 20 and
  // BorderRight 5 give columns 25 to 29.
  const Longint rightStart = left + stateWidth - mask.BorderRight;
  const Longint bottomStart = top + stateHeight - mask.BorderBottom;
  const auto area = [&](Longint x0, Longint w, Longint y0, Longint h) {
    return TArea{std::max<Longint>(x0, 0), std::min<Longint>(x0 + w, image.Width), std::max<Longint>(y0, 0),
                 std::min<Longint>(y0 + h, image.Height)};
  };
  for (const TArea& a : {area(left, mask.BorderLeft, top, mask.BorderTop),
                         area(rightStart, mask.BorderRight, top, mask.BorderTop),
                         area(left, mask.BorderLeft, bottomStart, mask.BorderBottom),
                         area(rightStart, mask.BorderRight, bottomStart, mask.BorderBottom)})
    if (f(a)) return;
}

bool HoldsFuchsia(const TPixelPlane& image, const TArea& a) {
  // Needed before the search below, since std::find over a reversed range would run past the row.
  if (a.Pixels() == 0) return false;
  for (Longint y = a.Y0; y < a.Y1; ++y) {
    const Byte* row = image.Bits + y * image.Stride;
    if (image.PixelSize == 4) {
      const Cardinal* pixels = reinterpret_cast<const Cardinal*>(row);
      // The whole value is compared, so a 32-bit pixel with a nonzero top byte does not match.
      if (std::find(pixels + a.X0, pixels + a.X1, kFuchsia) != pixels + a.X1) return true;
      continue;
    }
    for (Longint x = a.X0; x < a.X1; ++x)
      if (row[3 * x] == 0xFF && row[3 * x + 1] == 0 && row[3 * x + 2] == 0xFF) return true;
  }
  return false;
}

bool Scannable(const TPixelPlane& image) {
  return image.Bits && image.Width > 0 && image.Height > 0 && (image.PixelSize == 3 || image.PixelSize == 4);
}

}  // namespace

Word GetCornerKind(const TsMaskData& mask, const TPixelPlane& image) {
  if (IsForcedCorner(mask)) return 2;
  if (!Scannable(image)) return 0;
  bool corner = false;
  ForEachCorner(mask, image, [&](const TArea& a) { return corner = HoldsFuchsia(image, a); });
  return corner ? 1 : 0;
}

Int64 CornerScanPixels(const TsMaskData& mask, const TPixelPlane& image) {
  Int64 pixels = 0;
  if (Scannable(image))
    ForEachCorner(mask, image, [&](const TArea& a) { return pixels += a.Pixels(), false; });
  return pixels;
}

Word TCornerKinds::KindOf(const TsMaskData& mask, const TPixelPlane& image) {
  // Names are not part of the key, so the forced item must be answered before the lookup or it
  // would share the entry of another item with equal geometry.
  if (IsForcedCorner(mask)) return 2;
  const TRect& r = mask.SrcRect;
  // The image is known by the address of its pixels, so they must stay in place and unchanged for
  // as long as this object is asked.
  const TKey key{image.Bits,
                 r.Left,
                 r.Top,
                 r.Right,
                 r.Bottom,
                 MaskStateWidth(mask),
                 MaskStateHeight(mask),
                 mask.BorderLeft,
                 mask.BorderTop,
                 mask.BorderRight,
                 mask.BorderBottom};
  const auto [at, isNew] = FKinds.try_emplace(key, Word{0});
  if (!isNew) return at->second;
  // Counts all four areas in full, though the scan may stop at its first hit.
  FScanned += CornerScanPixels(mask, image);
  if (FScanned > MaxScannedPixels) throw ESkinLoadError(STooManyScannedPixels);
  return at->second = GetCornerKind(mask, image);
}

}  // namespace tk
