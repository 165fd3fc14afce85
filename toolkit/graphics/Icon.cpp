// TIcon: ICO files, handles and drawing.
#include "toolkit/graphics/Icon.h"

#include <algorithm>

#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/DibSection.h"
#include "toolkit/graphics/GdiObjects.h"
#include "toolkit/imaging/IconFile.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Keeps an icon in two forms, either of which may be missing: the bytes of an ICO file and a
// system handle. Loading stores only the bytes, and the first call that needs a handle picks one
// image from them and creates it. NewImage replaces both forms and the cached size together, then
// reports the change. Saving writes stored bytes back unaltered and otherwise builds a file with
// one image from the handle's bitmaps.
TK_IMPLEMENT_CLASS(TIcon, TGraphic)

namespace {
const char* const SInvalidIcon = "Icon image is not valid";
const char* const SChangeIconSize = "Cannot change the size of an icon";
const char* const SIconToClipboard = "Clipboard does not support Icons";
}  // namespace

TIcon::~TIcon() { FreeHandle(); }

void TIcon::FreeHandle() {
  if (handle_) DestroyIcon(handle_);
  handle_ = nullptr;
}

// Takes over `handle` and destroys the previous one first, so the current handle must not be
// passed in; SetHandle filters out that case.
void TIcon::NewImage(HICON handle, std::vector<Byte> data) {
  FreeHandle();
  handle_ = handle;
  data_ = std::move(data);
  width_ = height_ = 0;
  if (handle_) {
    ICONINFO info{};
    if (GetIconInfo(handle_, &info)) {
      BITMAP bm{};
      GetObjectA(info.hbmMask, sizeof(bm), &bm);
      width_ = bm.bmWidth;
      // For a 32 by 32 monochrome icon the mask bitmap is 32 by 64, so 64 / 2 gives the height 32.
      height_ = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;  // a monochrome icon's mask holds both halves
      // GetIconInfo creates both bitmaps for its caller, so they would leak on every new image if
      // not deleted here.
      if (info.hbmColor) DeleteObject(info.hbmColor);
      if (info.hbmMask) DeleteObject(info.hbmMask);
    }
  } else if (!data_.empty()) {
    const auto entries = ReadIconDirectory(data_);
    width_ = entries.front().Width;
    height_ = entries.front().Height;
  }
  Changed(this);
}

HICON TIcon::Handle() {
  if (handle_ || data_.empty()) return handle_;
  const auto entries = ReadIconDirectory(data_);
  const int wanted = GetSystemMetrics(SM_CXICON);
  // The system's size at the most colours; else the largest image.
  const TIconDirEntry* best = &entries.front();
  // With 32 wanted and entries of 48 pixels, 32 pixels at 8 bits and 32 pixels at 32 bits, the
  // loop moves from the first to the second on size and then to the third on depth. A full tie
  // keeps the earlier entry.
  auto better = [wanted](const TIconDirEntry& a, const TIconDirEntry& b) {
    const bool aFits = a.Width == wanted, bFits = b.Width == wanted;
    if (aFits != bFits) return aFits;
    if (a.Width != b.Width) return a.Width > b.Width;
    return a.BitCount > b.BitCount;
  };
  for (const TIconDirEntry& e : entries)
    if (better(e, *best)) best = &e;
  HICON handle =
      CreateIconFromResourceEx(const_cast<Byte*>(data_.data() + best->Offset), static_cast<DWORD>(best->Size),
                               TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
  if (!handle) throw EReadError(SInvalidIcon);
  handle_ = handle;
  return handle_;
}

void TIcon::SetHandle(HICON value) {
  // Without this test NewImage would destroy the handle and then store it again.
  if (value == handle_) return;
  NewImage(value, {});
}

HICON TIcon::ReleaseHandle() {
  // Going through Handle lets an icon that has only file data give one away. Clearing the field
  // without DestroyIcon is what passes ownership on.
  HICON handle = Handle();
  handle_ = nullptr;
  return handle;
}

void TIcon::LoadSystemIcon(LPCSTR id) {
  HICON shared = LoadIconA(nullptr, id);
  if (!shared) throw EOutOfResources(SOutOfResources);
  // LoadIcon returns a shared icon that must not be destroyed; the copy is one that FreeHandle may
  // destroy.
  SetHandle(CopyIcon(shared));
}

void TIcon::Assign(TPersistent* source) {
  if (!source) {
    NewImage(nullptr, {});
    return;
  }
  if (!Is<TIcon>(source)) return TGraphic::Assign(source);
  auto* other = static_cast<TIcon*>(source);
  if (other == this) return;
  // File bytes are preferred to the handle because they carry all the stored images; the copy then
  // creates its own handle on demand.
  if (!other->data_.empty())
    NewImage(nullptr, other->data_);
  else
    NewImage(other->handle_ ? CopyIcon(other->handle_) : nullptr, {});
}

void TIcon::LoadFromStream(TStream* stream) { NewImage(nullptr, ReadIconFile(stream)); }

void TIcon::ReadData(TStream* stream) {
  if (stream->Position() >= stream->Size())
    Assign(nullptr);
  else
    LoadFromStream(stream);
}

void TIcon::SaveToStream(TStream* stream) {
  if (!data_.empty()) {
    stream->WriteBuffer(data_.data(), CheckedCast<Longint>(data_.size()));
    return;
  }
  if (!handle_) return;
  // One 32-bit image: the colours with alpha, then the transparency mask, both bottom-up.
  ICONINFO info{};
  if (!GetIconInfo(handle_, &info)) throw EOutOfResources(SOutOfResources);
  TBitmapHandle color(info.hbmColor), mask(info.hbmMask);
  const int width = width_, height = height_;
  TDibInfo colorInfo(width, height, 32), maskInfo(width, height, 1);
  maskInfo.Colors[1] = {255, 255, 255, 0};
  maskInfo.Header.biClrUsed = 2;
  std::vector<Byte> colorBits(colorInfo.ImageSize()), maskBits(maskInfo.ImageSize());
  TWindowDC screen;
  if (color) {
    GetDIBits(screen.Get(), color.Get(), 0, static_cast<UINT>(height), colorBits.data(),
              BitmapInfoOf(colorInfo), DIB_RGB_COLORS);
  }
  GetDIBits(screen.Get(), mask.Get(), 0, static_cast<UINT>(height), maskBits.data(), BitmapInfoOf(maskInfo),
            DIB_RGB_COLORS);
  // An image without alpha is opaque wherever the mask is clear.
  bool hasAlpha = false;
  // The fourth byte of each 32-bit pixel is its alpha; a single non-zero one means the image
  // brings its own transparency.
  for (size_t i = 3; i < colorBits.size(); i += 4) hasAlpha |= colorBits[i] != 0;
  if (!hasAlpha) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Mask rows are padded, hence Stride, and the leftmost pixel is the highest bit: x = 10
        // reads byte 1 with 0x80 >> 2 = 0x20. Rows of 32-bit pixels need no padding, so the colour
        // offset uses the plain width.
        const Byte m = maskBits[static_cast<size_t>(y) * maskInfo.Stride() + x / 8] & (0x80 >> (x % 8));
        colorBits[(static_cast<size_t>(y) * width + x) * 4 + 3] = m ? 0 : 255;
      }
  }
  const std::vector<Byte> out = MakeIconFile(colorInfo.Header, colorBits, maskBits);
  stream->WriteBuffer(out.data(), CheckedCast<Longint>(out.size()));
}

void TIcon::LoadFromClipboardFormat(Word, HANDLE, HPALETTE) { throw EInvalidGraphic(SIconToClipboard); }
void TIcon::SaveToClipboardFormat(Word&, HANDLE&, HPALETTE&) { throw EInvalidGraphic(SIconToClipboard); }

void TIcon::Draw(TCanvas* canvas, const TRect& r) {
  if (Empty()) return;
  DrawIconEx(canvas->Handle(), r.Left, r.Top, Handle(), RectWidth(r), RectHeight(r), 0, nullptr, DI_NORMAL);
}

int TIcon::GetWidth() const { return width_; }
int TIcon::GetHeight() const { return height_; }
void TIcon::DoSetWidth(int) { throw EInvalidGraphicOperation(SChangeIconSize); }
void TIcon::DoSetHeight(int) { throw EInvalidGraphicOperation(SChangeIconSize); }

}  // namespace tk
