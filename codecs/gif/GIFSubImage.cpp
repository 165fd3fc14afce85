// TGIFSubImage, TGIFImageList and TGIFTrailer.
#include "codecs/gif/GIFSubImage.h"

#include <algorithm>
#include <cstring>

#include "codecs/gif/GIFDecoder.h"
#include "codecs/gif/GIFEncoder.h"
#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/GIFStreamIO.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Reads, stores and writes the frames of a GIF, one byte per pixel. The list peeks at each block's
// first byte and steps back, so that the frame or trailer reads it again itself; a frame then
// takes its extensions, descriptor, local table and compressed pixels in that order. Pixel memory
// is booked in the picture's AllocatedPixels when allocated and given back on release. Resizing,
// remapping or clearing a frame also drops its rendered bitmap.
TK_IMPLEMENT_CLASS(TGIFSubImage, TGIFItem)
TK_IMPLEMENT_CLASS(TGIFImageList, TGIFList)
TK_IMPLEMENT_CLASS(TGIFTrailer, TGIFItem)

TGIFSubImage::TGIFSubImage(TGIFPictureCore* picture)
    : TGIFItem(picture),
      ColorTable(std::make_unique<TGIFLocalColorMap>(this)),
      ExtensionList(std::make_unique<TGIFExtensionList>(this)) {}

TGIFSubImage::~TGIFSubImage() {
  if (Picture) Picture->Frames->Remove(this);
  Clear();
}

TGIFVersion TGIFSubImage::RequiredVersion() const {
  return ColorTable->Sorted || ExtensionList->Count() > 0 ? vn89a : vn87a;
}

// Falls back from the local table to the global one; when both are empty the empty local table is
// returned, so the result is never null.
TGIFColorMap* TGIFSubImage::EffectiveColorTable() const {
  if (ColorTable->Count > 0) return ColorTable.get();
  if (Picture && Picture->GlobalColorTable()->Count > 0) return Picture->GlobalColorTable();
  return ColorTable.get();
}

void TGIFSubImage::AllocatePixels() {
  // The frame's old pixels are given back first, so a resize is charged for the new size alone.
  ReleasePixels();
  // 64 bits are needed: 65535 x 65535 is 4,294,836,225, beyond a 32-bit int.
  const Int64 count = Int64{Width()} * Height();
  if (count > MaxFramePixels || (Picture && Picture->AllocatedPixels + count > Picture->PixelBudget))
    RaiseGIF(sImageTooLarge);
  PixelData.assign(static_cast<size_t>(count), 0);
  PixelCount = count;
  if (Picture) Picture->AllocatedPixels += count;
}

void TGIFSubImage::ReleasePixels() {
  // Subtracts what is really held, so a second release takes off 0.
  if (Picture) Picture->AllocatedPixels -= static_cast<Int64>(PixelData.size());
  PixelData.clear();
  PixelData.shrink_to_fit();
  PixelCount = 0;
}

void TGIFSubImage::EnsurePixels() {
  if (PixelData.empty()) AllocatePixels();
  // A frame of zero width or height allocates nothing and ends here with the error.
  if (PixelCount == 0) RaiseGIF(sImageEmpty);
}

Byte* TGIFSubImage::PixelRow(int row) {
  if (row < 0 || row >= Height()) RaiseGIF(sInvalidPixelCoordinates);
  EnsurePixels();
  return PixelData.data() + Int64{row} * Width();
}

Byte TGIFSubImage::PixelAt(int x, int y) {
  if (x < 0 || x >= Width()) RaiseGIF(sInvalidPixelCoordinates);
  return PixelRow(y)[x];
}

// The map covers all 256 byte values, so no pixel needs a range check. The transparent index has
// to move with the pixels: if map[3] is 0, pixels of 3 become 0 and a transparent index of 3 does
// too.
void TGIFSubImage::MapPixels(std::span<const Byte, 256> map) {
  for (Byte& p : PixelData) p = map[p];
  if (HasTransparency && GraphicControlExtension)
    GraphicControlExtension->GCExtension.TransparentColorIndex =
        map[GraphicControlExtension->GCExtension.TransparentColorIndex];
  DropRenderedBitmap();
}

void TGIFSubImage::SetFrameBounds(int left, int top, int width, int height) {
  left = std::clamp(left, 0, 0xFFFF);
  top = std::clamp(top, 0, 0xFFFF);
  width = std::clamp(width, 0, 0xFFFF);
  height = std::clamp(height, 0, 0xFFFF);
  // Only a change of size replaces the pixels, with zeroed ones; a mere move keeps them.
  if (width != Width() || height != Height()) {
    DropRenderedBitmap();
    ReleasePixels();
    // Set before AllocatePixels, which takes its size from the descriptor.
    Descriptor.Width = static_cast<Word>(width);
    Descriptor.Height = static_cast<Word>(height);
    AllocatePixels();
  }
  Descriptor.Left = static_cast<Word>(left);
  Descriptor.Top = static_cast<Word>(top);
  Descriptor.Width = static_cast<Word>(width);
  Descriptor.Height = static_cast<Word>(height);
  if (!Picture) return;
  TGIFScreenDescriptor& s = Picture->HeaderItem->ScreenDescriptor;
  bool exceeded = false;
  if (s.ScreenWidth < left + width) {
    // A screen still at 0 takes its size from the frame silently. Otherwise it grows with
    // warnings: a width of 100 and a frame at 50 that is 80 wide give 130.
    if (s.ScreenWidth > 0) {
      Warn(1, sWidthTooSmall);
      exceeded = true;
    }
    s.ScreenWidth = left + width;
  }
  if (s.ScreenHeight < top + height) {
    if (s.ScreenHeight > 0) {
      Warn(1, sHeightTooSmall);
      exceeded = true;
    }
    s.ScreenHeight = top + height;
  }
  if (exceeded) Warn(1, sExceedsScreen);
}

void TGIFSubImage::Clear() {
  ExtensionList->Clear();
  ColorTable->Clear();
  ReleasePixels();
  Descriptor.Height = 0;
  Descriptor.Width = 0;
  HasTransparency = false;
  // The extension was owned by the list emptied above, so this pointer would dangle.
  GraphicControlExtension = nullptr;
  DropRenderedBitmap();
}

void TGIFSubImage::UpdatePackedFields() {
  Byte& packed = Descriptor.PackedFields;
  if (ColorTable->Count == 0) {
    // 0x58 keeps the interlace and reserved bits and clears the table flag, sorted flag and size.
    packed &= 0x58;
    return;
  }
  // With IndexBits 4, a sorted table and no kept bits this gives 0x80 + 0x20 + 3 = 0xA3.
  packed =
      static_cast<Byte>((packed & 0x58) | 0x80 | (ColorTable->Sorted ? 0x20 : 0) | (ColorResolution() & 7));
}

void TGIFSubImage::LoadFromStream(TStream* stream) {
  Clear();
  ExtensionList->LoadFromStream(stream, this);
  Byte b = 0;
  if (!TryReadByte(stream, b)) return;
  StepBack(stream);
  // Extensions followed by the trailer, a zero byte or the end of the stream leave a frame without
  // pixels.
  if (b == 0x3B || b == 0) return;
  Byte d[10];
  ReadExact(stream, d, 10);
  Descriptor = {d[0], LoadU16LE(d + 1), LoadU16LE(d + 3), LoadU16LE(d + 5), LoadU16LE(d + 7), d[9]};
  if (Descriptor.Width == 0 || Descriptor.Height == 0) {
    // Such frames take the logical screen's size; a screen grown beyond the format is kept to its limit.
    if (Picture) {
      Descriptor.Height = static_cast<Word>(std::clamp<Longint>(Picture->ScreenHeight(), 0, 0xFFFF));
      Descriptor.Width = static_cast<Word>(std::clamp<Longint>(Picture->ScreenWidth(), 0, 0xFFFF));
    }
    Warn(1, sExceedsScreen);
  }
  // The size field counts powers of two: 0 means 2 colours, 7 means 256.
  if (d[9] & 0x80) ColorTable->LoadFromStream(stream, 2 << (d[9] & 7));
  DecodeFrame(this, stream);
  if (Picture && TGIFPictureCore::RenderOnLoad) Picture->FrameLoaded(this);
}

void TGIFSubImage::SaveToStream(TStream* stream) {
  ExtensionList->SaveToStream(stream);
  // The extensions of a frame without pixels are still written.
  if (IsEmpty()) return;
  UpdatePackedFields();
  const TGIFImageDescriptor& d = Descriptor;
  Byte bytes[10] = {0x2C};
  StoreU16LE(bytes + 1, d.Left);
  StoreU16LE(bytes + 3, d.Top);
  StoreU16LE(bytes + 5, d.Width);
  StoreU16LE(bytes + 7, d.Height);
  bytes[9] = d.PackedFields;
  stream->WriteBuffer(bytes, 10);
  ColorTable->SaveToStream(stream);
  CompressFrame(this, stream);
}

void TGIFSubImage::Assign(TPersistent* source) {
  auto* frame = dynamic_cast<TGIFSubImage*>(source);
  if (!frame) {
    TGIFItem::Assign(source);
    return;
  }
  if (frame == this) return;
  Clear();
  if (frame->IsEmpty()) return;
  // Allocates and books pixels of the source's size, which may raise; the copy below then replaces
  // them.
  SetFrameBounds(frame->Left(), frame->Top(), frame->Width(), frame->Height());
  Descriptor.PackedFields = frame->Descriptor.PackedFields;
  HasTransparency = frame->HasTransparency;
  PixelData = frame->PixelData;
  ColorTable->Assign(frame->ColorTable.get());
  // Through a stream, so that the copies are new extension objects of this frame.
  auto buffer = Own(Create<TMemoryStream>());
  frame->ExtensionList->SaveToStream(buffer.get());
  // Plays the image separator that follows the extensions in a file, so the loader meets its usual
  // end.
  WriteByteTo(buffer.get(), 0x2C);
  buffer->SetPosition(0);
  ExtensionList->LoadFromStream(buffer.get(), this);
}

void TGIFImageList::LoadFromStream(TStream* stream, TGIFPictureCore* picture) {
  Byte b = 0;
  auto nextBlock = [&] {
    // Zero bytes between blocks are skipped; false means the stream ended.
    while (TryReadByte(stream, b))
      if (b != 0) return true;
    return false;
  };
  if (!nextBlock()) return;
  const Int64 size = stream->Size();
  while (b != 0x3B) {
    StepBack(stream);
    if (b != 0x21 && b != 0x2C) {
      Warn(1, sUnknownBlockType);
      break;
    }
    // Held here until loaded, so an error in the frame frees it and the list never gets it.
    auto frame = Own(Create<TGIFSubImage>(picture));
    frame->LoadFromStream(stream);
    Add(frame.release());
    const Int64 percent = size > 0 ? stream->Position() * 100 / size : 100;
    picture->ReportProgress(TGIFProgressStage::Running, static_cast<Byte>(std::clamp<Int64>(percent, 0, 100)),
                            TGIFPictureCore::RenderOnLoad, sLoading);
    if (!nextBlock()) return;
  }
  // Leaves the trailer, or the unknown byte, for TGIFTrailer to read and judge.
  StepBack(stream);
}

void TGIFImageList::SaveToStream(TStream* stream) {
  for (int i = 0; i < Count(); ++i) {
    Frame(i)->SaveToStream(stream);
    if (Picture)
      Picture->ReportProgress(TGIFProgressStage::Running, static_cast<Byte>(Int64{i + 1} * 100 / Count()),
                              false, sSaving);
  }
}

void TGIFTrailer::SaveToStream(TStream* stream) { WriteByteTo(stream, 0x3B); }

void TGIFTrailer::LoadFromStream(TStream* stream) {
  Byte b = 0;
  // A stream that simply ends gives no warning; only a wrong byte does.
  if (TryReadByte(stream, b) && b != 0x3B) Warn(1, sInvalidTrailer);
}

}  // namespace tk
