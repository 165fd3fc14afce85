// TJPEGImage: JPEG files over libjpeg, decoded into a bitmap for drawing and compressed from a bitmap on
// demand.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/graphics/Graphic.h"

namespace tk {

class TBitmap;

enum TJPEGPixelFormat { jf24Bit, jf8Bit };

class TJPEGImage : public TGraphic {
  TK_CLASS(TJPEGImage)

  TJPEGImage();
  ~TJPEGImage() override;
  TJPEGImage(const TJPEGImage&) = delete;
  TJPEGImage& operator=(const TJPEGImage&) = delete;

  // From another JPEG image: its data. From a bitmap: a copy, compressed when the data is first needed
  // (with the quality set by then). Other graphics convert through their AssignTo.
  void Assign(TPersistent* source) override;

  // Reads the rest of the stream as one JPEG file; bad data raises EInvalidGraphic.
  void LoadFromStream(TStream* stream) override;
  // Writes the JPEG data: the file loaded, or the bitmap assigned, compressed.
  void SaveToStream(TStream* stream) override;
  // Through a bitmap: CF_BITMAP and CF_DIB in, CF_BITMAP out.
  void LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) override;
  void SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) override;
  // The stored form: a 32-bit length, then the JPEG data, so that other data may follow.
  void ReadData(TStream* stream) override;
  void WriteData(TStream* stream) override;

  // The decoded image, owned by this object.
  TBitmap* Bitmap();
  // Compresses the bitmap now when there is no JPEG data yet.
  void JPEGNeeded();
  // Decodes the data now when there is no bitmap yet.
  void DIBNeeded();

  // 1..100 (default 90), used by the next compression.
  int CompressionQuality() const { return quality_; }
  void SetCompressionQuality(int value);
  // Compress to grey levels; set after loading when the file is grey.
  bool Grayscale() const { return grayscale_; }
  void SetGrayscale(bool value);
  bool ProgressiveEncoding() const { return progressive_; }
  void SetProgressiveEncoding(bool value) { progressive_ = value; }
  // jf8Bit gives an 8-bit bitmap for palette devices.
  TJPEGPixelFormat PixelFormat() const { return pixelFormat_; }
  void SetPixelFormat(TJPEGPixelFormat value);

 protected:
  void AssignTo(TPersistent* dest) override;
  void Draw(TCanvas* canvas, const TRect& r) override;
  bool GetEmpty() const override;
  int GetWidth() const override { return width_; }
  int GetHeight() const override { return height_; }
  // A JPEG image has the size of its data: raises EInvalidGraphicOperation.
  void DoSetWidth(int value) override;
  void DoSetHeight(int value) override;
  HPALETTE GetPalette() override;

 private:
  // Replaces the data with `data`, decoding it at once so that bad files fail on load.
  void SetData(std::vector<Byte> data);
  void Decode();

  std::vector<Byte> data_;
  std::unique_ptr<TBitmap> bitmap_;
  int width_ = 0;
  int height_ = 0;
  int quality_ = 90;
  bool grayscale_ = false;
  bool progressive_ = false;
  TJPEGPixelFormat pixelFormat_ = jf24Bit;
};

}  // namespace tk
