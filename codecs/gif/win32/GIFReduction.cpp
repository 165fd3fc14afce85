// Colour reduction of toolkit bitmaps.
#include "codecs/gif/win32/GIFReduction.h"

#include <algorithm>
#include <vector>

#include "codecs/gif/GIFTypes.h"
#include "codecs/gif/win32/DIB.h"
#include "codecs/gif/win32/GIFPalettes.h"
#include "toolkit/graphics/GdiObjects.h"
#include "toolkit/graphics/Palette.h"

namespace tk {

TImageBuffer ReadImage24(TBitmap* bitmap) {
  TImageBuffer image;
  const int w = bitmap->Width(), h = bitmap->Height();
  // The buffer returned here has no pixels; ReduceToPalette recognises it by its zero width.
  if (w <= 0 || h <= 0) return image;
  // The product is taken in 64 bits, since 65536 x 65536 would overflow an int, and is checked
  // before anything is converted or allocated.
  if (Int64{w} * h > MaxFramePixels) RaiseGIF(sImageTooLarge);
  TDIBReader reader(bitmap, pf24bit);
  image.SetSize(w, h);
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const Byte*>(reader.RowPointer(y));
    for (int x = 0; x < w; ++x) {
      Byte* p = image.Pixel(x, y);
      // DIB pixels are blue, green, red and the buffer wants red first: row bytes 10, 20, 30
      // become 30, 20, 10, 255.
      p[0] = row[3 * x + 2], p[1] = row[3 * x + 1], p[2] = row[3 * x], p[3] = 255;
    }
  }
  return image;
}

TOwned<TBitmap> ReduceToPalette(TBitmap* bitmap, TReductionMethod method, TDitherMethod dither,
                                int quantizeBits, HPALETTE palette) {
  auto result = Own(Create<TBitmap>());
  if (method == rdNone) {
    result->Assign(bitmap);
    result->SetPixelFormat(pf24bit);
    return result;
  }
  if (Int64{bitmap->Width()} * bitmap->Height() > SmallStartPixels) result->SetPixelFormat(pf1bit);
  const TImageBuffer image = ReadImage24(bitmap);
  // This comparison relies on the enum's order: a method placed after rdPalette yields an empty
  // bitmap, though the source has been converted by then.
  if (method > rdPalette || image.Width == 0) return result;
  std::vector<TGIFColor> given;
  // Only these two methods bring a ready palette; for the others `given` stays empty.
  if (method == rdWindowsHalftone) {
    TPaletteHandle halftone(SystemHalftonePalette());
    given = PaletteGIFColors(halftone.Get());
  } else if (method == rdPalette) {
    given = PaletteGIFColors(palette);
  }
  std::vector<TGIFColor> colors;
  std::vector<Byte> indices;
  if (!ReduceToIndices(image, method, dither, quantizeBits, given, colors, indices)) return result;
  TPaletteHandle reduced(MakePaletteHandle(colors, 0));
  {
    // Height comes before width in this call, unlike SetSize. `reduced` is declared outside the
    // block so that it outlives the writer.
    TDIBWriter writer(result.get(), reduced.Get(), image.Height, image.Width, pf8bit);
    for (int y = 0; y < image.Height; ++y) {
      auto* row = static_cast<Byte*>(writer.RowPointer(y));
      // The indices are packed without padding, while DIB rows are padded to four bytes, hence the
      // copy row by row. At width 5, row 2 starts at index 10.
      std::copy_n(indices.data() + static_cast<size_t>(y) * static_cast<size_t>(image.Width), image.Width,
                  row);
    }
    writer.HandOver();
  }
  return result;
}

HPALETTE QuantizedPaletteOf(TBitmap* bitmap, int colors, int colorBits, bool withSystemColors) {
  // ReadImage24 leaves the caller's bitmap at 24 bits a pixel.
  return MakePaletteHandle(QuantizedPalette(ReadImage24(bitmap), colors, colorBits, withSystemColors), 0);
}

HPALETTE SystemHalftonePalette() {
  TWindowDC screen;
  if (!screen.Get()) RaiseGraphicsCallFailure();
  return CheckGraphicsCall(CreateHalftonePalette(screen.Get()));
}

}  // namespace tk
