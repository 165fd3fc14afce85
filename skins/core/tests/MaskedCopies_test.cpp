// The skin painters' copy routines on one 6 x 4 source (two image rows over their two mask rows), one row
// of the table per routine and cache: ready or not, filling from it or not, over key and masked pixels.
// Expected pixels are worked by hand from the blend formulas; >> on a negative product rounds down.
#include "skins/core/MaskedCopies.h"

#include <gtest/gtest.h>

#include "skins/core/tests/TestPlanes.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

using testplanes::TTestPlane;

constexpr Cardinal S = 0xFFC08040u;            // an opaque image pixel
constexpr Cardinal T = 0x20C08040u;            // the same, nearly transparent
constexpr Cardinal K = 0x00FF00FFu;            // the key
constexpr Cardinal D = 0x10204080u;            // what the destination holds
constexpr TColor kColor = TColor(0x40336699);  // the cache's colour; 0x40996633 as a pixel

// Rows 2 and 3 are the masks of rows 0 and 1: black shows the image, white keeps the destination, and the
// last mask keeps red, halves green and shows blue.
TTestPlane Source() {
  return {
      {S, S, S, K, K, K}, {S, K, T, S, S, S}, {0, 0x808080, 0xFFFFFF, 0, 0, 0}, {0x00FF8000, 0, 0, 0, 0, 0}};
}

// Cache pixel (x, y) names its place, so that the offset shows; destination column 5 lies beyond it.
TTestPlane CachePlane() {
  TTestPlane cache(6, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) cache.At(x, y) = 0x7F000000u | Cardinal(x) << 8 | Cardinal(y);
  return cache;
}

using TCopy = void (*)(const TPixelPlane& dst, const TPixelPlane& src, const TPlaneCache& cache);

struct Row {
  const char* name;
  bool ready;
  TColor color;
  TCopy copy;
  Cardinal top[6];     // destination row 0 afterwards
  Cardinal bottom[3];  // destination row 1, columns 0 to 2
};

constexpr TRect kAll{0, 0, 6, 2};
constexpr TRect kAllInclusive{0, 0, 5, 1};

TEST(MaskedCopies, EveryCopyRoutineOverCacheFillAndKeyPixels) {
  const Row rows[] = {
      {"masked, ready cache, filling: keys show the cache, all opaque",
       true,
       kColor,
       [](auto& d, auto& s, auto& c) { CopyMaskedRect(kAll, kAll, d, s, c, true, 2); },
       {0xFFC08040, 0xFF706060, 0xFF20407F, 0xFF000401, 0xFF000501, D},
       {0xFF206040, 0xFF000202, 0xFFC08040}},
      {"masked, ready cache, not filling: keys blend too",
       true,
       kColor,
       [](auto& d, auto& s, auto& c) { CopyMaskedRect(kAll, kAll, d, s, c, false, 2); },
       {0xFFC08040, 0xFF706060, 0xFF20407F, 0xFFFF00FF, 0xFFFF00FF, 0xFFFF00FF},
       {0xFF206040, 0xFFFF00FF, 0xFFC08040}},
      {"masked, no cache, filling: keys take the colour and its alpha",
       false,
       kColor,
       [](auto& d, auto& s, auto& c) { CopyMaskedRect(kAll, kAll, d, s, c, true, 2); },
       {0x10C08040, 0x10706060, 0x1020407F, 0x40996633, 0x40996633, 0x40996633},
       {0x10206040, 0x40996633, 0x10C08040}},
      {"masked, no cache, not filling: keys left out, alpha kept",
       false,
       kColor,
       [](auto& d, auto& s, auto& c) { CopyMaskedRect(kAll, kAll, d, s, c, false, 2); },
       {0x10C08040, 0x10706060, 0x1020407F, D, D, D},
       {0x10206040, D, 0x10C08040}},
      {"alpha masked, ready cache: keys take the cache pixel with its alpha",
       true,
       kColor,
       [](auto& d, auto& s, auto& c) { CopyMaskedRectAlpha(kAll, kAll, d, s, c, 2); },
       {0xFFBF7F3F, 0x7F6F5F5F, 0x101F3F7F, 0x7F000401, 0x7F000501, D},
       {0x101F3F7F, 0x7F000202, 0xFFBF7F3F}},
      {"alpha masked, no cache: keys turn transparent",
       false,
       kColor,
       [](auto& d, auto& s, auto& c) { CopyMaskedRectAlpha(kAll, kAll, d, s, c, 2); },
       {0xFFBF7F3F, 0x7F6F5F5F, 0x101F3F7F, 0x00204080, 0x00204080, 0x00204080},
       {0x101F3F7F, 0x00204080, 0xFFBF7F3F}},
      {"transparent copy, ready cache, filling",
       true,
       kColor,
       [](auto& d, auto& s, auto& c) { CopyTransparentRect(d, s, 0, 0, kAllInclusive, clFuchsia, c, true); },
       {S, S, S, 0x7F000401, 0x7F000501, D},
       {S, 0x7F000202, T}},
      {"transparent copy, ready cache, not filling: keys left out",
       true,
       kColor,
       [](auto& d, auto& s, auto& c) { CopyTransparentRect(d, s, 0, 0, kAllInclusive, clFuchsia, c, false); },
       {S, S, S, D, D, D},
       {S, D, T}},
      {"transparent copy, no cache: keys take the colour, transparent",
       false,
       kColor,
       [](auto& d, auto& s, auto& c) { CopyTransparentRect(d, s, 0, 0, kAllInclusive, clFuchsia, c, true); },
       {S, S, S, 0x00996633, 0x00996633, 0x00996633},
       {S, 0x00996633, T}},
      {"skipping a colour",
       false,
       kColor,
       [](auto& d, auto& s, auto&) { CopyRectSkipColor(d, s, 0, 0, kAllInclusive, clFuchsia); },
       {S, S, S, D, D, D},
       {S, D, T}},
      {"glyph, normal: keys and full mask red left out, alpha raised",
       false,
       kColor,
       [](auto& d, auto& s, auto&) { CopyGlyphMasked(kAllInclusive, kAllInclusive, d, s, 1, 2); },
       {0xFEC08040, 0x86706060, D, D, D, D},
       {D, D, 0xFEC08040}},
      {"glyph, faded: every weight raised by 100",
       false,
       kColor,
       [](auto& d, auto& s, auto&) { CopyGlyphMasked(kAllInclusive, kAllInclusive, d, s, 0, 2); },
       {0xFE816759, 0x86314779, D, D, D, D},
       {D, D, 0xFE816759}},
      {"glyph without mask rows skips the key",
       false,
       kColor,
       [](auto& d, auto& s, auto&) {
         CopyGlyphMasked(kAllInclusive, TRect{0, 0, 5, 0}, d, s, 1, 0);
       },
       {S, S, S, D, D, D},
       {D, D, D}},
      {"master over a ready cache of fuchsia: keys show the cache pixel",
       true,
       clFuchsia,
       [](auto& d, auto& s, auto& c) { CopyMasterRectOverBackground(kAll, kAll, d, s, 2, c); },
       {0x10C08040, 0x10706060, 0x1020407F, 0x7F000401, 0x7F000501, D},
       {0x10206040, 0x7F000202, 0x10C08040}},
      {"master over a ready cache of a colour: keys take its red, green and blue",
       true,
       kColor,
       [](auto& d, auto& s, auto& c) { CopyMasterRectOverBackground(kAll, kAll, d, s, 2, c); },
       {0x10C08040, 0x10706060, 0x1020407F, 0x10996633, 0x10996633, 0x10996633},
       {0x10206040, 0x10996633, 0x10C08040}},
      {"master over a colour: keys take it with its alpha",
       false,
       kColor,
       [](auto& d, auto& s, auto& c) { CopyMasterRectOverBackground(kAll, kAll, d, s, 2, c); },
       {0x10C08040, 0x10706060, 0x1020407F, 0x40996633, 0x40996633, 0x40996633},
       {0x10206040, 0x40996633, 0x10C08040}},
      {"master over fuchsia without a cache: keys left out",
       false,
       clFuchsia,
       [](auto& d, auto& s, auto& c) { CopyMasterRectOverBackground(kAll, kAll, d, s, 2, c); },
       {0x10C08040, 0x10706060, 0x1020407F, D, D, D},
       {0x10206040, D, 0x10C08040}},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    TTestPlane src = Source(), cachePlane = CachePlane(), dst(6, 2, D);
    TPlaneCache cache{cachePlane.Plane(), 1, 1, row.color, row.ready};
    row.copy(dst.Plane(), src.Plane(), cache);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(dst.At(x, 0), row.top[x]) << "column " << x;
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dst.At(x, 1), row.bottom[x]) << "row 1 column " << x;
  });
}

TEST(MaskedCopies, CopiesClipToBothPlanesAndTheMaskRows) {
  TTestPlane src = Source(), dst(4, 3, D);
  // Past the destination's edges on every side, and asking for rows whose masks lie below the source.
  CopyMaskedRect(TRect{-1, -1, 5, 3}, TRect{0, 0, 6, 4}, dst.Plane(), src.Plane(), TPlaneCache(), false, 2);
  EXPECT_EQ(dst.At(0, 0), D);            // source (1, 1), the key, left out
  EXPECT_EQ(dst.At(1, 0), 0x10C08040u);  // the nearly transparent pixel shown by its black mask
  EXPECT_EQ(dst.At(3, 0), 0x10C08040u);
  EXPECT_EQ(dst.At(0, 1), D);  // the source's rows 2 and 3 are masks, not images
  CopyTransparentRect(dst.Plane(), src.Plane(), 3, -1, TRect{0, 0, 5, 1}, clFuchsia, TPlaneCache(), false);
  EXPECT_EQ(dst.At(3, 0), S);  // source (0, 1)
  EXPECT_EQ(dst.At(2, 0), 0x10C08040u);
}

TEST(MaskedCopies, TransparentCopyIntoTheCacheItselfMakesItsPixelsOpaque) {
  TTestPlane src = Source(), cachePlane = CachePlane();
  TPlaneCache cache{cachePlane.Plane(), 1, 1, kColor, true};
  CopyTransparentRect(cachePlane.Plane(), src.Plane(), 0, 0, TRect{0, 1, 2, 1}, clFuchsia, cache, true);
  EXPECT_EQ(cachePlane.At(0, 0), S);
  EXPECT_EQ(cachePlane.At(1, 0), 0x7F000100u);  // the key left the cache's pixel
  EXPECT_EQ(cachePlane.At(2, 0), 0xFFC08040u);  // T made opaque
}

TEST(MaskedCopies, TransparentPixelsFilledFromAnotherImage) {
  TTestPlane image = Source(), behind = CachePlane();
  FillTransparentFromSource(image.Plane(), behind.Plane(), TRect{0, 0, 6, 2}, TPoint{1, 1});
  const Cardinal top[] = {S, S, S, 0x7F000401, 0x7F000501, K};  // the last lies beyond what lies behind
  for (int x = 0; x < 6; ++x) EXPECT_EQ(image.At(x, 0), top[x]) << x;
  EXPECT_EQ(image.At(1, 1), 0x7F000202u);
  // Against a reference image: where the reference is fuchsia, whatever the destination holds.
  TTestPlane dst(3, 1, D), ref({{0x12FF00FF, 0, 0xFF00FF}});
  FillTransparentFromSource(dst.Plane(), behind.Plane(), TRect{0, 0, 3, 1}, TPoint{0, 2}, ref.Plane(),
                            TPoint{0, 0});
  EXPECT_EQ(dst.At(0, 0), 0x7F000002u);
  EXPECT_EQ(dst.At(1, 0), D);
  EXPECT_EQ(dst.At(2, 0), 0x7F000202u);
}

TEST(MaskedCopies, CornersShowWhatLiesBehindThroughTheirImagesKey) {
  TTestPlane corner({{K, 0x12FF00FF, S}}), behind = CachePlane();
  TTestPlane fromPixels(4, 2, D), fromColour(4, 2, D);
  const TRect r{1, 1, 4, 2};
  FillCornerFromBackground(fromPixels.Plane(), r, corner.Plane(), TPoint{0, 0},
                           TPlaneCache{behind.Plane(), 2, 0, kColor, true});
  FillCornerFromBackground(fromColour.Plane(), r, corner.Plane(), TPoint{0, 0},
                           TPlaneCache{TPixelPlane(), 0, 0, kColor, false});
  const Cardinal pixels[] = {D, 0x7F000301, 0x7F000401, D}, colour[] = {D, 0xFF996633, 0xFF996633, D};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(fromPixels.At(x, 1), pixels[x]) << x;
    EXPECT_EQ(fromColour.At(x, 1), colour[x]) << x;
    EXPECT_EQ(fromPixels.At(x, 0), D) << x;
  }
}

TEST(MaskedCopies, StretchedPartsBlendByTheirMask) {
  TTestPlane dst(3, 1, D), image({{S, S, S}}), mask({{0, 0x808080, 0xFFFFFF}});
  BlendStretchedPart(dst.Plane(), 0, 0, image.Plane(), mask.Plane());
  EXPECT_EQ(dst.At(0, 0), 0xFFC08040u);
  EXPECT_EQ(dst.At(1, 0), 0xFF706060u);
  EXPECT_EQ(dst.At(2, 0), 0xFF20407Fu);
  struct AlphaRow {
    const char* name;
    Cardinal before, mask, after;
  };
  const AlphaRow rows[] = {
      {"no mask copies opaque", D, 0, 0xFFC08040},
      {"a full mask leaves the pixel", D, 0xFF0000, D},
      {"the destination's alpha limits the weight", 0x40204080, 0x800000, 0x7F976F4F},
      {"a higher alpha stays", 0xC0204080, 0x800000, 0xC06F5F5F},
  };
  testsupport::ForEachRow(rows, [](const AlphaRow& row) {
    TTestPlane d({{row.before}}), i({{S}}), m({{row.mask}});
    BlendStretchedPartAlpha(d.Plane(), 0, 0, i.Plane(), m.Plane());
    EXPECT_EQ(d.At(0, 0), row.after);
  });
}

TEST(MaskedCopies, ColourThroughARenderingLeavesItsWhiteOut) {
  TTestPlane dst(4, 1, D), rendering({{0, 0, 0x808080, 0xFFFFFFFF, 0x00FFFFFF}});
  BlendColorThroughMask(dst.Plane(), -1, 0, rendering.Plane(), TColor(0x0000C0));
  EXPECT_EQ(dst.At(0, 0), 0xFFC00000u);  // the rendering's first column lies left of the bitmap
  EXPECT_EQ(dst.At(1, 0), 0xFF702040u);  // red (128 * (0x20 - 0xC0) + 0xC0 * 256) >> 8
  EXPECT_EQ(dst.At(2, 0), D);
  EXPECT_EQ(dst.At(3, 0), D);
}

TEST(MaskedCopies, OnePixelCentreBlendsOnSignedChannels) {
  struct CentreRow {
    const char* name;
    Cardinal before, pixel;
    int e;
    Cardinal after;
  };
  const CentreRow rows[] = {
      {"a full mask draws nothing", D, S, 255, D},
      {"no mask fills opaque", D, S, 0, 0xFFC08040},
      // Blue: 0x40 - ((128 * (0x40 - 0x80) + 255) >> 8) = 64 - (-7937 >> 8) = 64 + 32; on unsigned
      // arithmetic the negative product wraps and blue comes out wrong.
      {"blue darker than the destination", D, S, 128, 0xFF706060},
      {"blue lighter than the destination", 0x10204010, S, 128, 0xFF706028},
  };
  testsupport::ForEachRow(rows, [](const CentreRow& row) {
    TTestPlane d(2, 2, row.before);
    BlendCentrePixel(d.Plane(), TRect{0, 0, 2, 2}, row.pixel, row.e);
    EXPECT_EQ(d.At(1, 1), row.after);
  });
}

}  // namespace
}  // namespace tk
