// TMetafile: EMF and placeable WMF files, the clipboard, drawing and recording.
#include "toolkit/graphics/Metafile.h"

#include <cstring>
#include <vector>

#include "toolkit/base/Endian.h"
#include "toolkit/graphics/GdiObjects.h"
#include "toolkit/graphics/ScreenDevice.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

TK_IMPLEMENT_CLASS(TMetafile, TGraphic)
TK_IMPLEMENT_CLASS(TMetafileCanvas, TCanvas)

namespace {
const char* const SInvalidMetafile = "Metafile is not valid";
const char* const SOutOfResources = "Out of system resources";

constexpr Cardinal kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
constexpr size_t kWmfHeaderSize = 18;
constexpr size_t kEmfHeaderMin = 88;            // ENHMETAHEADER up to nDescription's offset
constexpr Cardinal kEmfSignature = 0x464D4520;  // " EMF"
// More than any real document holds; a larger announced size is not to be believed.
constexpr Cardinal kMaxMetafileSize = 256u * 1024 * 1024;
constexpr int kDefaultInch = 1440;

[[noreturn]] void Invalid() { throw EInvalidGraphic(SInvalidMetafile); }

// Reads `count` more bytes onto `data`; the stream must hold them.
void ReadMore(TStream* stream, std::vector<Byte>& data, size_t count) {
  const Int64 remaining = stream->Size() - stream->Position();
  if (!LengthFits(Int64(count), remaining) || count > kMaxMetafileSize) Invalid();
  const size_t have = data.size();
  data.resize(have + count);
  if (count) stream->ReadBuffer(data.data() + have, static_cast<Longint>(count));
}

Word PlaceableChecksum(const Byte* header) {
  Word sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= LoadU16LE(header + 2 * i);
  return sum;
}
}  // namespace

TMetafile::~TMetafile() {
  if (handle_) DeleteEnhMetaFile(handle_);
}

void TMetafile::NewImage(HENHMETAFILE handle) {
  if (handle_ && handle_ != handle) DeleteEnhMetaFile(handle_);
  handle_ = handle;
  Changed(this);
}

void TMetafile::SetHandle(HENHMETAFILE value) {
  if (value == handle_) return;
  if (value) {
    ENHMETAHEADER header{};
    if (GetEnhMetaFileHeader(value, sizeof header, &header)) {
      mmWidth_ = header.rclFrame.right - header.rclFrame.left;
      mmHeight_ = header.rclFrame.bottom - header.rclFrame.top;
    }
  }
  NewImage(value);
}

HENHMETAFILE TMetafile::ReleaseHandle() {
  HENHMETAFILE handle = handle_;
  handle_ = nullptr;
  return handle;
}

void TMetafile::Assign(TPersistent* source) {
  if (!source) {
    NewImage(nullptr);
    return;
  }
  if (!Is<TMetafile>(source)) return TGraphic::Assign(source);
  auto* other = static_cast<TMetafile*>(source);
  if (other == this) return;
  HENHMETAFILE copy = other->handle_ ? CopyEnhMetaFileA(other->handle_, nullptr) : nullptr;
  if (other->handle_ && !copy) throw EOutOfResources(SOutOfResources);
  enhanced_ = other->enhanced_;
  mmWidth_ = other->mmWidth_;
  mmHeight_ = other->mmHeight_;
  inch_ = other->inch_;
  NewImage(copy);
}

void TMetafile::SetMMWidth(int value) {
  if (value == mmWidth_) return;
  mmWidth_ = value;
  Changed(this);
}

void TMetafile::SetMMHeight(int value) {
  if (value == mmHeight_) return;
  mmHeight_ = value;
  Changed(this);
}

int TMetafile::GetWidth() const { return MulDiv(mmWidth_, ScreenLogPixels(), 2540); }
int TMetafile::GetHeight() const { return MulDiv(mmHeight_, ScreenLogPixels(), 2540); }
void TMetafile::DoSetWidth(int value) { SetMMWidth(MulDiv(value, 2540, ScreenLogPixels())); }
void TMetafile::DoSetHeight(int value) { SetMMHeight(MulDiv(value, 2540, ScreenLogPixels())); }

void TMetafile::LoadFromStream(TStream* stream) {
  std::vector<Byte> data;
  ReadMore(stream, data, 4);
  if (LoadU32LE(data.data()) == kPlaceableKey) {
    ReadMore(stream, data, kPlaceableSize - 4 + kWmfHeaderSize);
    const Byte* placeable = data.data();
    if (PlaceableChecksum(placeable) != LoadU16LE(placeable + 20)) Invalid();
    const Byte* wmf = placeable + kPlaceableSize;
    const Word headerWords = LoadU16LE(wmf + 2);
    const Cardinal words = LoadU32LE(wmf + 6);  // the whole file, in 16-bit words
    if (LoadU16LE(wmf) > 2 || headerWords != kWmfHeaderSize / 2 || words < headerWords ||
        words > kMaxMetafileSize / 2)
      Invalid();
    ReadMore(stream, data, size_t{words} * 2 - kWmfHeaderSize);
    // Reading on may have moved the bytes.
    placeable = data.data();

    const auto left = static_cast<int16_t>(LoadU16LE(placeable + 6)),
               top = static_cast<int16_t>(LoadU16LE(placeable + 8));
    const auto right = static_cast<int16_t>(LoadU16LE(placeable + 10)),
               bottom = static_cast<int16_t>(LoadU16LE(placeable + 12));
    int inch = LoadU16LE(placeable + 14);
    if (inch == 0) inch = kDefaultInch;
    const int mmWidth = MulDiv(right - left, 2540, inch), mmHeight = MulDiv(bottom - top, 2540, inch);
    METAFILEPICT picture{MM_ANISOTROPIC, mmWidth, mmHeight, nullptr};
    TWindowDC screen;
    HENHMETAFILE handle = SetWinMetaFileBits(static_cast<UINT>(data.size() - kPlaceableSize),
                                             data.data() + kPlaceableSize, screen.Get(), &picture);
    if (!handle) Invalid();
    inch_ = inch;
    enhanced_ = false;
    mmWidth_ = mmWidth;
    mmHeight_ = mmHeight;
    NewImage(handle);
    return;
  }
  // An EMF starts with its header record: type 1, the record's size, and the whole file's size.
  if (LoadU32LE(data.data()) != EMR_HEADER) Invalid();
  ReadMore(stream, data, kEmfHeaderMin - 4);
  const Cardinal recordSize = LoadU32LE(data.data() + 4);
  const Cardinal fileSize = LoadU32LE(data.data() + 48);
  if (LoadU32LE(data.data() + 40) != kEmfSignature || recordSize < kEmfHeaderMin || recordSize > fileSize ||
      fileSize > kMaxMetafileSize || fileSize % 4 != 0)
    Invalid();
  ReadMore(stream, data, fileSize - kEmfHeaderMin);
  HENHMETAFILE handle = SetEnhMetaFileBits(fileSize, data.data());
  if (!handle) Invalid();
  enhanced_ = true;
  inch_ = 0;
  SetHandle(handle);
}

void TMetafile::SaveToStream(TStream* stream) {
  if (!handle_) return;
  if (enhanced_) {
    const UINT size = GetEnhMetaFileBits(handle_, 0, nullptr);
    std::vector<Byte> bits(size);
    GetEnhMetaFileBits(handle_, size, bits.data());
    stream->WriteBuffer(bits.data(), CheckedCast<Longint>(bits.size()));
    return;
  }
  TWindowDC screen;
  const UINT size = GetWinMetaFileBits(handle_, 0, nullptr, MM_ANISOTROPIC, screen.Get());
  if (!size) throw EOutOfResources(SOutOfResources);
  std::vector<Byte> bits(size);
  GetWinMetaFileBits(handle_, size, bits.data(), MM_ANISOTROPIC, screen.Get());
  const int inch = inch_ ? inch_ : kDefaultInch;
  Byte header[kPlaceableSize] = {};
  auto put16 = [&header](size_t at, int v) {
    header[at] = Byte(v);
    header[at + 1] = Byte(v >> 8);
  };
  put16(0, kPlaceableKey & 0xFFFF);
  put16(2, kPlaceableKey >> 16);
  put16(10, MulDiv(mmWidth_, inch, 2540));
  put16(12, MulDiv(mmHeight_, inch, 2540));
  put16(14, inch);
  put16(20, PlaceableChecksum(header));
  stream->WriteBuffer(header, kPlaceableSize);
  stream->WriteBuffer(bits.data(), CheckedCast<Longint>(bits.size()));
}

void TMetafile::LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE) {
  if (!data) Invalid();
  if (format == CF_ENHMETAFILE) {
    HENHMETAFILE copy = CopyEnhMetaFileA(static_cast<HENHMETAFILE>(data), nullptr);
    if (!copy) Invalid();
    SetHandle(copy);
    return;
  }
  if (format != CF_METAFILEPICT) Invalid();
  const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(data));
  if (!picture) Invalid();
  METAFILEPICT copy = *picture;
  GlobalUnlock(data);
  const UINT size = GetMetaFileBitsEx(copy.hMF, 0, nullptr);
  if (!size || size > kMaxMetafileSize) Invalid();
  std::vector<Byte> bits(size);
  GetMetaFileBitsEx(copy.hMF, size, bits.data());
  TWindowDC screen;
  HENHMETAFILE handle = SetWinMetaFileBits(size, bits.data(), screen.Get(), &copy);
  if (!handle) Invalid();
  enhanced_ = false;
  SetHandle(handle);
}

void TMetafile::SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) {
  format = CF_ENHMETAFILE;
  palette = nullptr;
  data = handle_ ? CopyEnhMetaFileA(handle_, nullptr) : nullptr;
}

void TMetafile::Draw(TCanvas* canvas, const TRect& r) {
  if (!handle_) return;
  const RECT target{r.Left, r.Top, r.Right, r.Bottom};
  PlayEnhMetaFile(canvas->Handle(), handle_, &target);
}

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile, HDC referenceDevice, const AnsiString& createdBy,
                                 const AnsiString& description)
    : metafile_(metafile) {
  // "created by\0description\0\0" when either is given.
  std::string text;
  if (!createdBy.empty() || !description.empty()) {
    text = createdBy;
    text.push_back('\0');
    text += description;
    text.push_back('\0');
  }
  RECT frame{0, 0, metafile->MMWidth(), metafile->MMHeight()};
  HDC dc =
      CreateEnhMetaFileA(referenceDevice, nullptr, frame.right > 0 && frame.bottom > 0 ? &frame : nullptr,
                         text.empty() ? nullptr : text.c_str());
  if (!dc) throw EOutOfResources(SOutOfResources);
  SetHandle(dc);
}

TMetafileCanvas::~TMetafileCanvas() {
  HDC dc = Handle();
  SetHandle(nullptr);
  HENHMETAFILE handle = CloseEnhMetaFile(dc);
  const int mmWidth = metafile_->MMWidth(), mmHeight = metafile_->MMHeight();
  metafile_->SetHandle(handle);
  // A size set before recording stays; otherwise the recorded frame gives it.
  if (mmWidth > 0 && mmHeight > 0) {
    metafile_->mmWidth_ = mmWidth;
    metafile_->mmHeight_ = mmHeight;
  }
}

}  // namespace tk
