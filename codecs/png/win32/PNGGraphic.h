// TPNGGraphic: the second PNG reader, a bitmap that decodes a PNG into its own pixels (1, 4, 8, 24 or 32
// bits per pixel) and draws 32-bit pictures blended by their alpha; registered for "png" after the chunk
// codec, so that files opened by extension come here. Also the icon routines the skin engine uses.
#pragma once

#include <memory>

#include "codecs/png/ColorManager.h"
#include "codecs/png/PngReader.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

class TPNGGraphic : public TBitmap, private TPngBitmapTarget {
  TK_CLASS(TPNGGraphic)

  TPNGGraphic();
  ~TPNGGraphic() override;

  // Decodes the PNG that starts at the stream's position.
  void LoadFromStream(TStream* stream) override;
  // Takes the image facts of another TPNGGraphic, then the bitmap.
  void Assign(TPersistent* source) override;

  TColorManager* ColorConverter() { return FColorConverter.get(); }
  const TPngImageInfo& ImageInfo() const { return FImageInfo; }
  // Draw adds a fading mirror image below the picture.
  bool DrawReflection = false;

 protected:
  void Draw(TCanvas* canvas, const TRect& r) override;

 private:
  TColorPixelBits TargetPixelBits() override;
  void SetTargetPixelBits(TColorPixelBits bits) override;
  void SetTargetPalette(const std::vector<TColorEntry>& entries) override;
  // The palette is given again once the image exists: an empty bitmap has no colour table to take it.
  void SetTargetSize(int width, int height) override;
  void FillTarget(Cardinal rgb) override;
  void SetTargetTransparentColor(Cardinal rgb) override;
  Byte* TargetRow(int row) override { return static_cast<Byte*>(TBitmap::ScanLine(row)); }
  void ReportProgress(TPngProgress stage, Byte percent, const TRect& area,
                      const AnsiString& message) override;

  std::unique_ptr<TColorManager> FColorConverter;
  TPngImageInfo FImageInfo;
  std::vector<TColorEntry> FPendingPalette;
};

// An icon whose mask makes transparent every pixel equal to the first pixel of scan line 0; the bitmap
// becomes 32-bit. The caller destroys the icon.
HICON MakeMaskedIconFromBitmap(TBitmap* bitmap);
// An icon of the bitmap's pixels with their alpha (a bitmap that is not 32-bit first gets alpha 0 on
// fuchsia pixels and 255 elsewhere); its mask is white where alpha is 0. The caller destroys the icon.
HICON MakeAlphaIconFromBitmap(TBitmap* bitmap, TColor backColor);
// In a 32-bit bitmap, white with alpha 0 becomes 0.
void ClearTransparentWhitePixels(TBitmap* bitmap);

}  // namespace tk
