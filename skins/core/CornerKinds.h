// The corner kinds of a load's border items: whether a corner of an item's first state image holds
// transparent (fuchsia) pixels, scanned over the image's rows, once per image and geometry however many
// items share them, within a bound on the pixels all scans of the load read.
//   TCornerKinds corners;
//   mask.CornerKind = corners.KindOf(mask, plane);   // for each border item of the load
#pragma once

#include <map>
#include <tuple>

#include "skins/core/Resampler.h"
#include "skins/core/SkinData.h"

namespace tk {

// The corner kind a border item gets when it loads: 2 for BUTTON_HUGE's BORDERSMASK; 1 when a corner area
// of its first state image (the margins' width and height at each corner) holds a fuchsia pixel
// (0x00FF00FF; of a 24-bit image, one of those colour bytes); else 0, also for an item without a state
// image. The areas are clipped to `image`; an image of another pixel size has no fuchsia pixels.
Word GetCornerKind(const TsMaskData& mask, const TPixelPlane& image);
// The pixels that scan reads at most.
Int64 CornerScanPixels(const TsMaskData& mask, const TPixelPlane& image);

class TCornerKinds {
 public:
  // Far more than the scans of any skin read (a few hundred items with corners of a few pixels), and
  // little work: past it the load raises ESkinLoadError, as items over a large image may ask for seconds.
  static constexpr Int64 MaxScannedPixels = Int64{32} << 20;

  // GetCornerKind, once for each image, rectangle, state size and margins.
  Word KindOf(const TsMaskData& mask, const TPixelPlane& image);
  Int64 ScannedPixels() const { return FScanned; }

 private:
  using TKey =
      std::tuple<const Byte*, Longint, Longint, Longint, Longint, Longint, Longint, int, int, int, int>;
  std::map<TKey, Word> FKinds;
  Int64 FScanned = 0;
};

}  // namespace tk
