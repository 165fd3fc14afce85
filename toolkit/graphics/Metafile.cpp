// TMetafile: EMF and placeable WMF files, the clipboard, drawing and recording.
#include "toolkit/graphics/Metafile.h"

#include <vector>

#include "toolkit/graphics/GdiObjects.h"
#include "toolkit/graphics/ScreenDevice.h"
#include "toolkit/imaging/MetafileFile.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Holds one enhanced metafile handle with its size in 0.01 mm and the settings for writing it.
// Windows metafiles are converted to enhanced ones on the way in, and converted back on saving
// when enhanced_ is false. New images pass through NewImage, which frees the old handle and
// signals the change; SetHandle first takes the size from the metafile's own frame. The canvas
// records into a device context of its own and hands over the result only in its destructor, so
// the metafile shows nothing of the recording until then.
TK_IMPLEMENT_CLASS(TMetafile, TGraphic)
TK_IMPLEMENT_CLASS(TMetafileCanvas, TCanvas)

namespace {
const char* const SInvalidMetafile = "Metafile is not valid";

[[noreturn]] void Invalid() { throw EInvalidGraphic(SInvalidMetafile); }
}  // namespace

TMetafile::~TMetafile() {
  if (handle_) DeleteEnhMetaFile(handle_);
}

// Takes ownership of `handle`. Callers with a new image set the size fields first, because Changed
// may run listeners that read them.
void TMetafile::NewImage(HENHMETAFILE handle) {
  if (handle_ && handle_ != handle) DeleteEnhMetaFile(handle_);
  handle_ = handle;
  Changed(this);
}

void TMetafile::SetHandle(HENHMETAFILE value) {
  if (value == handle_) return;
  if (value) {
    ENHMETAHEADER header{};
    // The frame is in 0.01 mm, so one from 0 to 2540 is an inch wide. If the header can't be read,
    // or `value` is nil, the previous size stays.
    if (GetEnhMetaFileHeader(value, sizeof header, &header)) {
      mmWidth_ = header.rclFrame.right - header.rclFrame.left;
      mmHeight_ = header.rclFrame.bottom - header.rclFrame.top;
    }
  }
  NewImage(value);
}

// The caller must delete the handle returned. The size fields stay and no change is signalled.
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
  // Copied before any field is touched, so a failure leaves this metafile as it was. The nil file
  // name makes a copy in memory.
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

// An inch is 2540 units of 0.01 mm: at 96 pixels per inch, 5080 units give 192 pixels. MulDiv
// rounds to nearest, so setting 100 pixels stores 2646, which reads back as 100.
int TMetafile::GetWidth() const { return MulDiv(mmWidth_, ScreenLogPixels(), 2540); }
int TMetafile::GetHeight() const { return MulDiv(mmHeight_, ScreenLogPixels(), 2540); }
void TMetafile::DoSetWidth(int value) { SetMMWidth(MulDiv(value, 2540, ScreenLogPixels())); }
void TMetafile::DoSetHeight(int value) { SetMMHeight(MulDiv(value, 2540, ScreenLogPixels())); }

void TMetafile::LoadFromStream(TStream* stream) {
  const TMetafileFile file = ReadMetafileFile(stream);
  if (file.Enhanced) {
    // The fields change only after the system has accepted the data, so a rejected file leaves the
    // old image in place.
    HENHMETAFILE handle = SetEnhMetaFileBits(static_cast<UINT>(file.Records.size()), file.Records.data());
    if (!handle) Invalid();
    enhanced_ = true;
    inch_ = 0;
    SetHandle(handle);
    return;
  }
  // Only the mapping mode and the suggested size matter here; the records come from the buffer, so
  // the metafile handle is nil.
  METAFILEPICT picture{MM_ANISOTROPIC, file.MMWidth, file.MMHeight, nullptr};
  TWindowDC screen;
  HENHMETAFILE handle =
      SetWinMetaFileBits(static_cast<UINT>(file.Records.size()), file.Records.data(), screen.Get(), &picture);
  if (!handle) Invalid();
  inch_ = file.Inch;
  enhanced_ = false;
  mmWidth_ = file.MMWidth;
  mmHeight_ = file.MMHeight;
  // NewImage rather than SetHandle: the size from the file must not be replaced by the converted
  // metafile's frame.
  NewImage(handle);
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
  // The first call, without a buffer, only asks for the size. Converting before the header is
  // written means that a failure here leaves the stream untouched.
  const UINT size = GetWinMetaFileBits(handle_, 0, nullptr, MM_ANISOTROPIC, screen.Get());
  if (!size) throw EOutOfResources(SOutOfResources);
  std::vector<Byte> bits(size);
  GetWinMetaFileBits(handle_, size, bits.data(), MM_ANISOTROPIC, screen.Get());
  WritePlaceableHeader(stream, mmWidth_, mmHeight_, inch_ ? inch_ : kMetafileDefaultInch);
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
  // The struct is copied so that the memory can be unlocked at once. Its hMF still belongs to the
  // clipboard: the bits are read from it and it is not deleted.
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
  // The receiver gets its own copy, or nil when there is no image.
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
    // The text ends with one null and c_str() supplies the second: "A" and "B" give A, null, B,
    // null, null.
    text = createdBy;
    text.push_back('\0');
    text += description;
    text.push_back('\0');
  }
  // The frame is in 0.01 mm. Without a size, nil is passed and GDI uses the smallest frame around
  // what was drawn.
  RECT frame{0, 0, metafile->MMWidth(), metafile->MMHeight()};
  HDC dc =
      CreateEnhMetaFileA(referenceDevice, nullptr, frame.right > 0 && frame.bottom > 0 ? &frame : nullptr,
                         text.empty() ? nullptr : text.c_str());
  if (!dc) throw EOutOfResources(SOutOfResources);
  SetHandle(dc);
}

TMetafileCanvas::~TMetafileCanvas() {
  HDC dc = Handle();
  // The canvas lets go of the device context first, since CloseEnhMetaFile makes it invalid.
  SetHandle(nullptr);
  HENHMETAFILE handle = CloseEnhMetaFile(dc);
  // Read before SetHandle, which overwrites both with the recorded frame.
  const int mmWidth = metafile_->MMWidth(), mmHeight = metafile_->MMHeight();
  metafile_->SetHandle(handle);
  // A size set before recording stays; otherwise the recorded frame gives it.
  if (mmWidth > 0 && mmHeight > 0) {
    metafile_->mmWidth_ = mmWidth;
    metafile_->mmHeight_ = mmHeight;
  }
}

}  // namespace tk
