// TGIFSubImage: one frame of a GIF picture (its extensions, image descriptor, local colour table and one
// byte per pixel), the picture's frame list and the trailer.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "codecs/gif/GIFColorMap.h"
#include "codecs/gif/GIFExtensions.h"
#include "codecs/gif/GIFItem.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

struct TGIFImageDescriptor {
  Byte Separator = 0x2C;
  Word Left = 0, Top = 0, Width = 0, Height = 0;
  Byte PackedFields = 0;  // 0x80 local table, 0x40 interlaced, 0x20 sorted, 0x18 reserved, 0x07 table size
};

// What a platform keeps for a frame beside its pixels (a rendered bitmap and mask, a palette handle):
// the portable frame only owns it and drops it when the pixels change.
class TGIFFrameCache {
 public:
  virtual ~TGIFFrameCache() = default;
};

class TGIFSubImage : public TGIFItem {
  TK_CLASS(TGIFSubImage)

  explicit TGIFSubImage(TGIFPictureCore* picture);
  ~TGIFSubImage() override;

  TGIFVersion RequiredVersion() const override;
  void SaveToStream(TStream* stream) override;
  void LoadFromStream(TStream* stream) override;
  void Assign(TPersistent* source) override;

  int Left() const { return Descriptor.Left; }
  int Top() const { return Descriptor.Top; }
  int Width() const { return Descriptor.Width; }
  int Height() const { return Descriptor.Height; }
  void SetLeft(int value) { SetFrameBounds(value, Top(), Width(), Height()); }
  void SetTop(int value) { SetFrameBounds(Left(), value, Width(), Height()); }
  void SetWidth(int value) { SetFrameBounds(Left(), Top(), value, Height()); }
  void SetHeight(int value) { SetFrameBounds(Left(), Top(), Width(), value); }
  void SetFrameBounds(int left, int top, int width, int height);
  TRect FrameRect() const { return {Left(), Top(), Left() + Width(), Top() + Height()}; }
  bool IsInterlaced() const { return Descriptor.PackedFields & 0x40; }
  int IndexBits() const { return ColorTable->IndexBits(); }
  int ColorResolution() const { return IndexBits() - 1; }
  bool IsEmpty() const { return PixelData.empty() || PixelCount == 0 || Width() == 0 || Height() == 0; }
  TGIFColorMap* EffectiveColorTable() const;

  // Zeroed pixels of Width x Height; GIFException "Image is too large" beyond the frame's pixel cap or the
  // picture's budget, checked before anything is allocated.
  void AllocatePixels();
  void ReleasePixels();
  void EnsurePixels();
  Byte* PixelRow(int row);
  Byte PixelAt(int x, int y);
  void MapPixels(std::span<const Byte, 256> map);

  void Clear();
  void UpdatePackedFields();
  // Drops what a platform rendered from the pixels.
  void DropRenderedBitmap() {
    RenderCache.reset();
    MaskPending = true;
  }
  void DropPaletteCache() { PaletteCache.reset(); }

  std::unique_ptr<TGIFFrameCache> RenderCache;   // rendered bitmap and mask, or none
  bool MaskPending = true;                       // the mask still has to be built
  std::unique_ptr<TGIFFrameCache> PaletteCache;  // the frame's palette, or none
  std::vector<Byte> PixelData;
  Int64 PixelCount = 0;
  std::unique_ptr<TGIFLocalColorMap> ColorTable;
  TGIFImageDescriptor Descriptor;
  std::unique_ptr<TGIFExtensionList> ExtensionList;
  bool HasTransparency = false;
  TGIFGraphicControlExtension* GraphicControlExtension = nullptr;  // owned through ExtensionList
};

// The frames of a picture.
class TGIFImageList : public TGIFList {
  TK_CLASS(TGIFImageList)

  using TGIFList::TGIFList;
  TGIFSubImage* Frame(int index) const { return static_cast<TGIFSubImage*>(ItemList(index)); }
  void LoadFromStream(TStream* stream, TGIFPictureCore* picture);
  void SaveToStream(TStream* stream) override;
};

class TGIFTrailer : public TGIFItem {
  TK_CLASS(TGIFTrailer)

  using TGIFItem::TGIFItem;
  void SaveToStream(TStream* stream) override;
  void LoadFromStream(TStream* stream) override;
};

}  // namespace tk
