// TPNGObject: the chunk codec's picture class, registered for "PNG"; it draws the decoded image plain, with
// its key colour transparent or blended by its alpha, and converts from and to bitmaps and the clipboard.
#pragma once

#include "codecs/png/PngFile.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/DibSection.h"
#include "toolkit/graphics/Graphic.h"

namespace tk {

class TBitmap;

class TPNGObject : public TGraphic, public TPngFile {
  TK_CLASS(TPNGObject)

  TPNGObject() = default;
  ~TPNGObject() override;

  // nil empties; another TPNGObject is copied; a bitmap is taken with its transparency.
  void Assign(TPersistent* source) override;
  void LoadFromStream(TStream* stream) override;
  void SaveToStream(TStream* stream) override;
  void LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) override;
  void SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) override;
  // Replaces the chunks with IHDR, PLTE (below 16 bits per pixel), tRNS (when transparent), IDAT and IEND
  // holding the bitmap's pixels.
  void AdoptBitmapHandle(HBITMAP handle, bool transparent, TColor transparentColor);

  void ImageBufferPrepared() override;

 protected:
  void AssignTo(TPersistent* dest) override;
  void Draw(TCanvas* canvas, const TRect& r) override;
  bool GetEmpty() const override { return ChunkList.Count() == 0; }
  int GetWidth() const override { return HasHeader() ? int(HeaderChunk()->Width) : 0; }
  int GetHeight() const override { return HasHeader() ? int(HeaderChunk()->Height) : 0; }
  // A PNG's size is its image's: EPngError.
  void DoSetWidth(int value) override;
  void DoSetHeight(int value) override;
  HPALETTE GetPalette() override;
  bool GetTransparent() const override;

 private:
  // The bitmap information of the image buffer, with its colour table.
  TDibInfo BufferInfo() const;
  void DrawKeyedBitmap(HDC dc, const TRect& r, Cardinal key);
  void DrawWithAlpha(HDC dc, const TRect& r);

  HPALETTE FPaletteHandleCache = nullptr;
};

}  // namespace tk
