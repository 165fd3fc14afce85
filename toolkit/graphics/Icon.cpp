// TIcon: ICO files, handles and drawing.
#include "toolkit/graphics/Icon.h"

#include <algorithm>
#include <cstring>

#include "toolkit/base/Endian.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/DibSection.h"
#include "toolkit/graphics/GdiObjects.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

TK_IMPLEMENT_CLASS(TIcon, TGraphic)

namespace {
const char* const SInvalidIcon = "Icon image is not valid";
const char* const SChangeIconSize = "Cannot change the size of an icon";
const char* const SIconToClipboard = "Clipboard does not support Icons";
const char* const SOutOfResources = "Out of system resources";

constexpr size_t kHeaderSize = 6, kEntrySize = 16;
constexpr size_t kMaxEntries = 256;
constexpr int kMaxIconSide = 256;
const Byte kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

[[noreturn]] void Invalid() { throw EReadError(SInvalidIcon); }

void Put16(std::vector<Byte>& out, Word v) {
  out.resize(out.size() + 2);
  StoreU16LE(out.data() + out.size() - 2, v);
}
void Put32(std::vector<Byte>& out, Cardinal v) {
  out.resize(out.size() + 4);
  StoreU32LE(out.data() + out.size() - 4, v);
}

// Checks a DIB icon image: its header, and colour, colour-mask and transparency-mask sizes within `size`.
void CheckDibImage(const Byte* image, size_t size) {
  if (size < sizeof(BITMAPINFOHEADER) || LoadU32LE(image) != sizeof(BITMAPINFOHEADER)) Invalid();
  const Longint width = static_cast<Longint>(LoadU32LE(image + 4));
  const Longint doubled = static_cast<Longint>(LoadU32LE(image + 8));  // the colour and the mask rows
  const int bits = LoadU16LE(image + 14);
  const Cardinal used = LoadU32LE(image + 32);
  if (width <= 0 || width > kMaxIconSide || doubled <= 0 || doubled > 2 * kMaxIconSide) Invalid();
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) Invalid();
  if (bits <= 8 && used > (Cardinal{1} << bits)) Invalid();
  const size_t colors = bits <= 8 ? (used ? used : size_t{1} << bits) : 0;
  const size_t rows = static_cast<size_t>(doubled / 2);
  const size_t need = sizeof(BITMAPINFOHEADER) + colors * 4 +
                      rows * static_cast<size_t>(BytesPerScanline(width, bits, 32)) +
                      rows * static_cast<size_t>(BytesPerScanline(width, 1, 32));
  if (need > size) Invalid();
}
}  // namespace

TIcon::~TIcon() { FreeHandle(); }

void TIcon::FreeHandle() {
  if (handle_) DestroyIcon(handle_);
  handle_ = nullptr;
}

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
      height_ = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;  // a monochrome icon's mask holds both halves
      if (info.hbmColor) DeleteObject(info.hbmColor);
      if (info.hbmMask) DeleteObject(info.hbmMask);
    }
  } else if (!data_.empty()) {
    const auto entries = ReadDirectory(data_);
    width_ = entries.front().Width;
    height_ = entries.front().Height;
  }
  Changed(this);
}

std::vector<TIcon::Entry> TIcon::ReadDirectory(const std::vector<Byte>& data) {
  if (data.size() < kHeaderSize) Invalid();
  const Byte* p = data.data();
  const Word count = LoadU16LE(p + 4);
  if (LoadU16LE(p) != 0 || LoadU16LE(p + 2) != 1 || count == 0 || count > kMaxEntries) Invalid();
  if (data.size() < kHeaderSize + count * kEntrySize) Invalid();
  std::vector<Entry> entries;
  for (size_t i = 0; i < count; ++i) {
    const Byte* e = p + kHeaderSize + i * kEntrySize;
    Entry entry{e[0] ? e[0] : 256, e[1] ? e[1] : 256, LoadU16LE(e + 6), LoadU32LE(e + 12), LoadU32LE(e + 8)};
    if (entry.Offset < kHeaderSize + count * kEntrySize || !FitsWithin(entry.Offset, entry.Size, data.size()))
      Invalid();
    const Byte* image = p + entry.Offset;
    if (entry.Size >= sizeof kPngSignature && std::memcmp(image, kPngSignature, sizeof kPngSignature) == 0) {
      entry.BitCount = 32;
    } else {
      CheckDibImage(image, entry.Size);
      entry.BitCount = LoadU16LE(image + 14);
    }
    entries.push_back(entry);
  }
  return entries;
}

HICON TIcon::Handle() {
  if (handle_ || data_.empty()) return handle_;
  const auto entries = ReadDirectory(data_);
  const int wanted = GetSystemMetrics(SM_CXICON);
  // The system's size at the most colours; else the largest image.
  const Entry* best = &entries.front();
  auto better = [wanted](const Entry& a, const Entry& b) {
    const bool aFits = a.Width == wanted, bFits = b.Width == wanted;
    if (aFits != bFits) return aFits;
    if (a.Width != b.Width) return a.Width > b.Width;
    return a.BitCount > b.BitCount;
  };
  for (const Entry& e : entries)
    if (better(e, *best)) best = &e;
  HICON handle =
      CreateIconFromResourceEx(const_cast<Byte*>(data_.data() + best->Offset), static_cast<DWORD>(best->Size),
                               TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
  if (!handle) Invalid();
  handle_ = handle;
  return handle_;
}

void TIcon::SetHandle(HICON value) {
  if (value == handle_) return;
  NewImage(value, {});
}

HICON TIcon::ReleaseHandle() {
  HICON handle = Handle();
  handle_ = nullptr;
  return handle;
}

void TIcon::LoadSystemIcon(LPCSTR id) {
  HICON shared = LoadIconA(nullptr, id);
  if (!shared) throw EOutOfResources(SOutOfResources);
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
  if (!other->data_.empty())
    NewImage(nullptr, other->data_);
  else
    NewImage(other->handle_ ? CopyIcon(other->handle_) : nullptr, {});
}

void TIcon::LoadFromStream(TStream* stream) {
  const Int64 available = stream->Size() - stream->Position();
  std::vector<Byte> data(kHeaderSize);
  if (available < static_cast<Int64>(kHeaderSize)) Invalid();
  stream->ReadBuffer(data.data(), kHeaderSize);
  const Word count = LoadU16LE(data.data() + 4);
  if (count == 0 || count > kMaxEntries || available < static_cast<Int64>(kHeaderSize + count * kEntrySize))
    Invalid();
  data.resize(kHeaderSize + count * kEntrySize);
  stream->ReadBuffer(data.data() + kHeaderSize, static_cast<Longint>(count * kEntrySize));
  // The file ends where its furthest image ends.
  Int64 end = static_cast<Int64>(data.size());
  for (size_t i = 0; i < count; ++i) {
    const Byte* e = data.data() + kHeaderSize + i * kEntrySize;
    end = std::max(end, Int64{LoadU32LE(e + 12)} + Int64{LoadU32LE(e + 8)});
  }
  if (end > available) Invalid();
  const size_t have = data.size();
  data.resize(static_cast<size_t>(end));
  stream->ReadBuffer(data.data() + have, static_cast<Longint>(end - static_cast<Int64>(have)));
  ReadDirectory(data);
  NewImage(nullptr, std::move(data));
}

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
    GetDIBits(screen.Get(), color.Get(), 0, static_cast<UINT>(height), colorBits.data(), colorInfo.Info(),
              DIB_RGB_COLORS);
  }
  GetDIBits(screen.Get(), mask.Get(), 0, static_cast<UINT>(height), maskBits.data(), maskInfo.Info(),
            DIB_RGB_COLORS);
  // An image without alpha is opaque wherever the mask is clear.
  bool hasAlpha = false;
  for (size_t i = 3; i < colorBits.size(); i += 4) hasAlpha |= colorBits[i] != 0;
  if (!hasAlpha) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const Byte m = maskBits[static_cast<size_t>(y) * maskInfo.Stride() + x / 8] & (0x80 >> (x % 8));
        colorBits[(static_cast<size_t>(y) * width + x) * 4 + 3] = m ? 0 : 255;
      }
  }
  std::vector<Byte> out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 1);
  const size_t imageSize = sizeof(BITMAPINFOHEADER) + colorBits.size() + maskBits.size();
  out.push_back(Byte(width < 256 ? width : 0));
  out.push_back(Byte(height < 256 ? height : 0));
  out.push_back(0);
  out.push_back(0);
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, static_cast<Cardinal>(imageSize));
  Put32(out, static_cast<Cardinal>(kHeaderSize + kEntrySize));
  BITMAPINFOHEADER header = colorInfo.Header;
  header.biHeight = 2 * height;
  const Byte* h = reinterpret_cast<const Byte*>(&header);
  out.insert(out.end(), h, h + sizeof header);
  out.insert(out.end(), colorBits.begin(), colorBits.end());
  out.insert(out.end(), maskBits.begin(), maskBits.end());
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
