// TJPEGImage: decoding, compression and the conversions to and from bitmaps.
#include "toolkit/graphics/JPEGImage.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Palette.h"
#include "toolkit/imaging/JpegFile.h"
#include "toolkit/imaging/StoredImage.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Holds a picture as JPEG bytes, as a decoded bitmap or as both, and derives the missing form when
// it is needed: DIBNeeded decodes, JPEGNeeded compresses. Loaded bytes are decoded at once, so a
// decoding error surfaces during the load and the previous picture stays. Assigning a bitmap
// discards the bytes, and the next save compresses anew. Drawing, palette and clipboard output all
// work on the bitmap.
TK_IMPLEMENT_CLASS(TJPEGImage, TGraphic)

namespace {
const char* const SChangeJPGSize = "Cannot change the size of a JPEG image";
const char* const SInvalidJPEGData = "Invalid JPEG data";

// Reads `count` bytes of a stream, which must hold them.
std::vector<Byte> ReadBytes(TStream* stream, Int64 count) {
  const Int64 remaining = stream->Size() - stream->Position();
  // Checked before the buffer is allocated; the Longint limit is there because ReadBuffer is given
  // the count in that type.
  if (!LengthFits(count, remaining) || count > std::numeric_limits<Longint>::max())
    throw EInvalidGraphic(SInvalidJPEGData);
  std::vector<Byte> data(static_cast<size_t>(count));
  if (count) stream->ReadBuffer(data.data(), static_cast<Longint>(count));
  return data;
}
}  // namespace

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

bool TJPEGImage::GetEmpty() const { return data_.empty() && !bitmap_; }

// Works on a local bitmap and sets the members only at the end, so an exception on the way leaves
// the previous picture and its size in place.
void TJPEGImage::Decode() {
  TJpegDecoder decoder(data_);
  decoder.ReadHeader();
  const int width = decoder.Width(), height = decoder.Height();
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(decoder.Grey() ? pf8bit : pf24bit);
  if (decoder.Grey()) bitmap->SetPalette(CreateGreyPalette());
  bitmap->SetSize(width, height);
  auto* first = static_cast<Byte*>(bitmap->ScanLine(0));
  // The distance between rows is measured from their addresses, which covers padding and
  // direction: ten 24-bit pixels take 30 bytes, padded to 32, and rows stored bottom-up give -32.
  // A single row has no second address, and 0 serves.
  const std::ptrdiff_t stride = height > 1 ? static_cast<Byte*>(bitmap->ScanLine(1)) - first : 0;
  decoder.ReadRows(first, stride);
  // Colour data is decoded at 24 bits first and reduced afterwards; a grey picture already has 8
  // bits.
  if (pixelFormat_ == jf8Bit && !decoder.Grey()) bitmap->SetPixelFormat(pf8bit);
  bitmap_ = std::move(bitmap);
  width_ = width;
  height_ = height;
  grayscale_ = decoder.Grey();
}

void TJPEGImage::SetData(std::vector<Byte> data) {
  std::vector<Byte> old = std::exchange(data_, std::move(data));
  // Decode reads data_, so the new bytes must be in place before it runs; the guard puts the old
  // ones back if it throws.
  ScopeGuard keepOld([&] { data_ = std::move(old); });
  Decode();
  // Dismissed before Changed, so an exception from a change handler does not pair the old bytes
  // with the new bitmap.
  keepOld.Dismiss();
  Changed(this);
}

void TJPEGImage::DIBNeeded() {
  if (!bitmap_ && !data_.empty()) Decode();
}

void TJPEGImage::JPEGNeeded() {
  // Existing bytes are kept, so saving a loaded picture writes the same data without a second
  // lossy compression. The bitmap may exist and still be empty, because Bitmap creates one on
  // request.
  if (!data_.empty() || !bitmap_ || bitmap_->Empty()) return;
  TBitmap rgb;
  // The conversion to 24 bits happens on a copy, leaving the displayed bitmap in its own format.
  rgb.Assign(bitmap_.get());
  rgb.SetPixelFormat(pf24bit);
  const auto* first = static_cast<const Byte*>(rgb.ScanLine(0));
  const std::ptrdiff_t stride = rgb.Height() > 1 ? static_cast<const Byte*>(rgb.ScanLine(1)) - first : 0;
  data_ = EncodeJpeg(first, stride, rgb.Width(), rgb.Height(), quality_, grayscale_, progressive_);
}

// Does not return null: an empty picture gets an empty bitmap. The result stays owned by the
// picture and is replaced by the next decode or assignment.
TBitmap* TJPEGImage::Bitmap() {
  DIBNeeded();
  if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();
  return bitmap_.get();
}

void TJPEGImage::Assign(TPersistent* source) {
  if (Is<TJPEGImage>(source)) {
    auto* other = static_cast<TJPEGImage*>(source);
    if (other == this) return;
    quality_ = other->quality_;
    grayscale_ = other->grayscale_;
    progressive_ = other->progressive_;
    // Must precede SetData, whose decoding consults the pixel format.
    pixelFormat_ = other->pixelFormat_;
    if (!other->data_.empty()) {
      SetData(other->data_);
    } else {
      data_.clear();
      bitmap_.reset();
      width_ = height_ = 0;
      if (other->bitmap_)
        Assign(other->bitmap_.get());
      else
        Changed(this);
    }
    return;
  }
  if (Is<TBitmap>(source)) {
    auto bitmap = std::make_unique<TBitmap>();
    // Copied before anything is discarded, so the source may even be this picture's own bitmap.
    bitmap->Assign(source);
    data_.clear();
    width_ = bitmap->Width();
    height_ = bitmap->Height();
    bitmap_ = std::move(bitmap);
    Changed(this);
    return;
  }
  TGraphic::Assign(source);
}

void TJPEGImage::AssignTo(TPersistent* dest) {
  if (Is<TBitmap>(dest)) {
    dest->Assign(Bitmap());
    return;
  }
  TGraphic::AssignTo(dest);
}

void TJPEGImage::LoadFromStream(TStream* stream) {
  // Takes everything from the current position to the end, so nothing else may follow the picture;
  // ReadData uses a size prefix instead.
  SetData(ReadBytes(stream, stream->Size() - stream->Position()));
}

void TJPEGImage::SaveToStream(TStream* stream) {
  JPEGNeeded();
  if (!data_.empty()) stream->WriteBuffer(data_.data(), CheckedCast<Longint>(data_.size()));
}

void TJPEGImage::ReadData(TStream* stream) { SetData(ReadSizePrefixedFile(stream, SInvalidJPEGData)); }

void TJPEGImage::WriteData(TStream* stream) {
  JPEGNeeded();
  WriteSizePrefixedFile(stream, data_.data(), data_.size());
}

void TJPEGImage::LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) {
  TBitmap bitmap;
  bitmap.LoadFromClipboardFormat(format, data, palette);
  // The picture arrives without JPEG bytes; they are made by the first save.
  Assign(&bitmap);
}

void TJPEGImage::SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) {
  Bitmap()->SaveToClipboardFormat(format, data, palette);
}

void TJPEGImage::SetCompressionQuality(int value) {
  // 0 becomes 1 and 150 becomes 100. The value is used when JPEGNeeded next compresses; bytes
  // already held are not redone.
  value = std::clamp(value, 1, 100);
  if (value == quality_) return;
  quality_ = value;
}

void TJPEGImage::SetGrayscale(bool value) {
  if (value == grayscale_) return;
  grayscale_ = value;
  Changed(this);
}

void TJPEGImage::SetPixelFormat(TJPEGPixelFormat value) {
  if (value == pixelFormat_) return;
  pixelFormat_ = value;
  if (bitmap_ && !grayscale_) {
    if (!data_.empty())
      Decode();  // from the data again, so that 24 bits come back at full quality
    else
      bitmap_->SetPixelFormat(value == jf8Bit ? pf8bit : pf24bit);
  }
  Changed(this);
}

void TJPEGImage::Draw(TCanvas* canvas, const TRect& r) {
  if (Empty()) return;
  DrawGraphic(Bitmap(), canvas, r);
}

void TJPEGImage::DoSetWidth(int) { throw EInvalidGraphicOperation(SChangeJPGSize); }
void TJPEGImage::DoSetHeight(int) { throw EInvalidGraphicOperation(SChangeJPGSize); }

HPALETTE TJPEGImage::GetPalette() {
  // Asking an empty picture for its palette must not make Bitmap create a bitmap, after which
  // GetEmpty would return false.
  if (Empty()) return nullptr;
  return Bitmap()->Palette();
}

}  // namespace tk
