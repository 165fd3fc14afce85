// TBitmap: a raster image held as a DIB section (or a device-dependent bitmap when asked for), with a
// memory-DC canvas whose drawing marks the bitmap changed, pixel formats converted in place, scan-line
// access, key-colour transparency, BMP files and the clipboard.
#pragma once

#include <memory>
#include <span>

#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Graphic.h"
#include "toolkit/platform/Resources.h"

namespace tk {

enum TBitmapHandleType { bmDIB, bmDDB };
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
// tmAuto takes the bottom-left pixel as the key colour; tmFixed the colour set.
enum TTransparentMode { tmAuto, tmFixed };

class TBitmapCanvas;
struct TDibColor;
struct TDibImage;
struct TDibInfo;

class TBitmap : public TGraphic {
  TK_CLASS(TBitmap)

  TBitmap();
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // From another bitmap: a copy of its image, palette and transparency. From nil: empty. Other graphics
  // convert themselves through their AssignTo, or EConvertError.
  void Assign(TPersistent* source) override;

  // The canvas over a memory DC holding the image; drawing on it fires this bitmap's OnChange once per
  // operation.
  TCanvas* Canvas();

  // The image's handle, owned by the bitmap; nil while it is empty. With a size step its bitmap may be
  // larger than Width x Height (see SetSizeStep): draw from it with the image's size.
  HBITMAP Handle();
  // Takes ownership of a DIB section or DDB; the palette stays.
  void SetHandle(HBITMAP value);
  bool HandleAllocated() const { return handle_ != nullptr; }
  // Gives the handle, of the image's own size, to the caller; the bitmap is empty afterwards (its palette
  // stays).
  HBITMAP ReleaseHandle();
  // Gives the palette to the caller; the bitmap has none afterwards.
  HPALETTE ReleasePalette();
  TBitmapHandleType HandleType() const { return handle_ && !isDib_ ? bmDDB : bmDIB; }
  // Converts the image between a DIB section and a device-dependent bitmap.
  void SetHandleType(TBitmapHandleType value);
  // A monochrome mask, white where the key colour is; owned by the bitmap, rebuilt after changes.
  HBITMAP MaskHandle();
  HBITMAP ReleaseMaskHandle();
  // Draw selects no palette into the target.
  bool IgnorePalette() const { return ignorePalette_; }
  void SetIgnorePalette(bool value);

  // pfDevice for a device-dependent bitmap; pfCustom for a DIB of unusual bit fields.
  TPixelFormat PixelFormat() const;
  // Converts the image in place: 8, 24 and 32 bits keep every colour (24 to 32 leaves alpha 0); to fewer
  // bits the image keeps its colours when they fit the table, else takes the nearest.
  void SetPixelFormat(TPixelFormat value);

  // The row's first byte, row 0 being the top row. Rows are padded to 32 bits; for a bottom-up DIB the
  // address decreases from one row to the next, so the distance between rows is negative. With a size
  // step the distance is that of the memory's rows, which may be longer than the image's: step from one
  // row to the next by ScanLine, never by Width. A device-dependent bitmap becomes a DIB first. Bad rows
  // raise EInvalidGraphicOperation.
  void* ScanLine(int row);

  // Lets go of the canvas's memory DC, so that the handle can be selected into another DC (an image list
  // copying it, say); the canvas takes a new one when next drawn on.
  void Dormant() { FreeContext(); }

  // Keeps the overlapping part of the image; new area is white, also where a smaller size had cut the
  // image before. An empty size frees the image's memory.
  void SetSize(int width, int height);

  // For an image resized again and again, as a window's picture while its frame is dragged: with a step
  // of n pixels the image's memory is made with both sides rounded up to multiples of n, and SetSize keeps
  // that memory and its handle for every size that fits in it, unless the size would use less than a
  // quarter of it. Whatever reads the bitmap sees Width x Height alone: copies, saves, scan lines, the
  // mask, transparency and the canvas, which is clipped to the image. Only the handle's bitmap is larger.
  // 0, the default, gives every size memory of its own size. The step takes effect at the next new memory.
  int SizeStep() const { return sizeStep_; }
  void SetSizeStep(int pixels);
  // For a picture made again with each window that shows it, as a skinned window's cache: a 24- or 32-bit
  // image's memory, when the bitmap is freed or made anew, is kept a while for the next such bitmap of its
  // size (see KeptDibs.h), and a new image takes kept memory first. Off by default: the handle is deleted.
  bool KeepsMemory() const { return keepsMemory_; }
  void SetKeepsMemory(bool value) { keepsMemory_ = value; }
  // The memory's size in pixels: at least Width x Height.
  TSize Capacity() const { return {capacityWidth_, capacityHeight_}; }

  TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode value);
  // The key colour: the bottom-left pixel in tmAuto, else the colour set. Setting one makes it tmFixed;
  // clDefault returns to tmAuto.
  TColor TransparentColor();
  void SetTransparentColor(TColor value);

  void LoadFromStream(TStream* stream) override;
  // Reads a BMP file as LoadFromStream does into a 32-bit image, whatever the file's form, and returns the
  // form the file stored (pf32bit: its fourth bytes are the image's; any other: they are 0). Paletted and
  // run-length coded rows go through the colour table straight into the image's memory, so that a small
  // file of a large picture costs the 32-bit picture's memory and no copy of the file's own form.
  TPixelFormat LoadFromStream32(TStream* stream);
  void SaveToStream(TStream* stream) override;
  // The stored form: the BMP file's size (4 bytes, little-endian; 0 for an empty bitmap), then the file.
  void ReadData(TStream* stream) override;
  void WriteData(TStream* stream) override;
  // A bitmap resource (a DIB without the file header), checked like a file; EResNotFound when missing.
  void LoadFromResourceName(platform::HModule instance, const platform::TResName& name);
  void LoadFromResourceID(platform::HModule instance, Word id);
  // CF_BITMAP (with its palette) and CF_DIB; the data is copied, never adopted.
  void LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) override;
  // CF_BITMAP: a device-dependent copy, and a copy of the palette; both belong to the caller.
  void SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) override;

  void Changed(TObject* sender) override;

 protected:
  void Draw(TCanvas* canvas, const TRect& r) override;
  bool GetEmpty() const override { return width_ == 0 || height_ == 0; }
  int GetWidth() const override { return width_; }
  int GetHeight() const override { return height_; }
  void DoSetWidth(int value) override { SetSize(value, height_); }
  void DoSetHeight(int value) override { SetSize(width_, value); }
  HPALETTE GetPalette() override { return palette_; }
  // Takes ownership of `value`; an image of up to 8 bits takes its colours as the colour table.
  void DoSetPalette(HPALETTE value) override;

 private:
  friend class TBitmapCanvas;

  // Takes the canvas's memory DC off the image, so that the handle can be replaced or read.
  void FreeContext();
  // Deletes `image`, once this bitmap's, or keeps its memory (see SetKeepsMemory); no DC holds it.
  void FreeImage(HBITMAP image) const;
  // Replaces the image (the old one is deleted) and reads its dimensions and form.
  void NewImage(HBITMAP handle);
  // Makes a new image of `format` and size in memory rounded up to `step` (0: exactly the size), copying
  // the overlap of the old one.
  void Recreate(TPixelFormat format, int width, int height, int step);
  // Changes the image's size within its memory: the area it gains is whitened.
  void ResizeWithinCapacity(int width, int height);
  // Whether the memory is larger than the image.
  bool HasSpareRoom() const { return handle_ && (capacityWidth_ != width_ || capacityHeight_ != height_); }
  void FreeMask();
  // Takes a checked DIB read from a file or the clipboard as the new image, with its palette.
  void AdoptDib(const TDibImage& image);
  // Takes `image`, a DIB section, as the new image, with a palette of `colors` (none when empty).
  void AdoptImage(HBITMAP image, std::span<const TDibColor> colors);
  // The header, masks and colour table of the DIB (which must be one).
  TDibInfo DibInfo();

  std::unique_ptr<TBitmapCanvas> canvas_;
  HBITMAP handle_ = nullptr;
  HPALETTE palette_ = nullptr;
  HBITMAP mask_ = nullptr;
  int width_ = 0;  // the image; its memory is capacityWidth_ x capacityHeight_
  int height_ = 0;
  int capacityWidth_ = 0;
  int capacityHeight_ = 0;
  int sizeStep_ = 0;
  bool keepsMemory_ = false;
  bool isDib_ = false;
  DIBSECTION dib_{};
  TPixelFormat emptyFormat_ = pfDevice;  // the format an empty bitmap takes when it gets a size
  TTransparentMode transparentMode_ = tmAuto;
  TColor transparentColor_ = clDefault;
  bool ignorePalette_ = false;
};

}  // namespace tk
