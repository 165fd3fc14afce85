// TGIFHeader: the signature, the logical screen descriptor and the global colour table of a GIF file.
#pragma once

#include <memory>

#include "codecs/gif/GIFColorMap.h"
#include "codecs/gif/GIFItem.h"

namespace tk {

// The logical screen. Its size is kept in 32 bits: frames may grow it beyond what the file can hold
// (Left + Width of a frame reaches 131070), and saving checks it.
struct TGIFScreenDescriptor {
  Longint ScreenWidth = 0;
  Longint ScreenHeight = 0;
  Byte PackedFields = 0;  // 0x80 global table, 0x70 colour resolution, 0x08 sorted, 0x07 table size
  Byte BackgroundColorIndex = 0;
  Byte AspectRatio = 0;
};

class TGIFHeader : public TGIFItem {
  TK_CLASS(TGIFHeader)

  explicit TGIFHeader(TGIFPictureCore* picture);

  void Assign(TPersistent* source) override;
  TGIFVersion RequiredVersion() const override;
  void SaveToStream(TStream* stream) override;
  void LoadFromStream(TStream* stream) override;

  void Clear();
  Cardinal ScreenBackground() { return ColorTable->ColorAt(ScreenDescriptor.BackgroundColorIndex); }
  int IndexBits() const { return ColorTable->IndexBits(); }
  int ColorResolution() const { return IndexBits() - 1; }
  void UpdatePackedFields();

  TGIFScreenDescriptor ScreenDescriptor;
  std::unique_ptr<TGIFGlobalColorMap> ColorTable;
};

}  // namespace tk
