// TBitmap: image handles, pixel formats, scan lines, transparency, files and the clipboard.
#include "toolkit/graphics/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "toolkit/base/Endian.h"
#include "toolkit/graphics/DibSection.h"
#include "toolkit/graphics/GdiObjects.h"
#include "toolkit/graphics/KeptDibs.h"
#include "toolkit/graphics/Palette.h"
#include "toolkit/imaging/BmpFile.h"
#include "toolkit/imaging/ImageLimits.h"
#include "toolkit/imaging/StoredImage.h"
#include "toolkit/rtl/Checked.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ResourceStream.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Keeps an image in one GDI bitmap, a DIB section or a device bitmap, beside an optional palette,
// a cached mask and a canvas made on demand. Changes of format and most changes of size go through
// Recreate, loaded images through AdoptDib and AdoptImage; these end in NewImage, which takes the
// handle over and records its description. The memory may be larger than the image, so code that
// hands pixels out checks HasSpareRoom first. GDI selects a bitmap into one DC at a time, so
// FreeContext must come before the handle is selected elsewhere, replaced or deleted.
TK_IMPLEMENT_CLASS(TBitmap, TGraphic)

namespace {
const char* const SScanLine = "Scan line index out of range";
const char* const SInvalidPixelFormat = "Invalid pixel format";
const char* const SInvalidBitmapData = "Stored bitmap data is not valid";

// Bits per pixel in memory, so pf15bit counts as 16. Formats without a fixed depth (pfDevice,
// pfCustom) give 0, which is why Recreate tests `bits &&` before it takes a format for an indexed
// one.
int BitsOf(TPixelFormat format) {
  switch (format) {
    case pf1bit:
      return 1;
    case pf4bit:
      return 4;
    case pf8bit:
      return 8;
    case pf15bit:
    case pf16bit:
      return 16;
    case pf24bit:
      return 24;
    case pf32bit:
      return 32;
    default:
      return 0;
  }
}

// The format a DIB of the screen's depth has.
TPixelFormat ScreenPixelFormat() {
  TWindowDC screen;
  // Depth is bits per plane times planes: a screen of 4 planes with 1 bit each counts as 4 bits.
  switch (GetDeviceCaps(screen.Get(), BITSPIXEL) * GetDeviceCaps(screen.Get(), PLANES)) {
    case 1:
      return pf1bit;
    case 4:
      return pf4bit;
    case 8:
      return pf8bit;
    case 15:
      return pf15bit;
    case 16:
      return pf16bit;
    case 24:
      return pf24bit;
    default:
      return pf32bit;
  }
}

// The top-left `width` x `height` pixels of a bitmap (not selected into a DC) of `memory` pixels, as
// BGRX, top row first; GetDIBits converts any form.
std::vector<TDibColor> ReadPixels(HBITMAP bitmap, TSize memory, int width, int height) {
  // The negative height asks for the top row first.
  TDibInfo info(memory.cx, -memory.cy, 32);
  std::vector<TDibColor> pixels(static_cast<size_t>(memory.cx) * static_cast<size_t>(memory.cy));
  TWindowDC screen;
  GetDIBits(screen.Get(), bitmap, 0, static_cast<UINT>(memory.cy), pixels.data(), BitmapInfoOf(info),
            DIB_RGB_COLORS);
  // With equal widths the rows lie end to end, so cutting off the tail is enough. Otherwise the
  // spare pixels at the end of each row are skipped: for an image 50 wide in memory 64 wide, row y
  // starts at y * 64 and 50 pixels are taken.
  if (width == memory.cx) {
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    return pixels;
  }
  std::vector<TDibColor> image;
  image.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * memory.cx;
    image.insert(image.end(), row, row + width);
  }
  return image;
}

// The memory an image of `width` x `height` takes with sides rounded up to multiples of `step`; the
// image's own size when the rounded one would pass the limits.
TSize CapacityFor(int width, int height, int step) {
  if (step <= 0) return {width, height};
  // Rounds up in 64 bits, so that adding the step cannot overflow: side 100 with step 64 gives 163
  // / 64 * 64 = 128.
  const auto up = [step](int side) { return static_cast<Int64>((side + Int64{step} - 1) / step * step); };
  const Int64 w = up(width), h = up(height);
  if (w > MaxImageSide || h > MaxImageSide || w * h > MaxImagePixels) return {width, height};
  return {static_cast<int>(w), static_cast<int>(h)};
}

// A new image's pixel memory white, as a white brush leaves it (the alpha byte of 32 bits zero), its row
// padding zero: kept memory holds its last image.
void WhitenDib(void* bits, TSize memory, int bitCount) {
  // `used` serves the 24-bit case alone: 5 pixels take 15 bytes of a 16-byte row, which leaves one
  // byte of padding. Recreate calls this for 24 and 32 bits only.
  const size_t stride = BytesPerScanline(memory.cx, bitCount, 32), used = size_t{3} * memory.cx;
  auto* row = static_cast<Byte*>(bits);
  for (int y = 0; y < memory.cy; ++y, row += stride)
    if (bitCount == 32) {
      std::fill_n(reinterpret_cast<Cardinal*>(row), memory.cx, Cardinal{0x00FFFFFF});
    } else {
      std::memset(row, 0xFF, used);
      std::memset(row + used, 0, stride - used);
    }
}

// The image's rows of a DIB section copied into the zeroed pixel memory of `to`, which is the image's
// size: the bits of its pixels alone, so that the padding stays zero as in an image made at that size.
void CopyImageRows(const DIBSECTION& from, const TDibInfo& to, void* toBits) {
  const int height = std::abs(to.Header.biHeight);
  // Rows are counted over the full height of the source's memory, not the image's: in a bottom-up
  // section the top row is the last one of the memory.
  const TDibRows source{static_cast<Byte*>(from.dsBm.bmBits), from.dsBm.bmHeight, from.dsBm.bmWidthBytes,
                        from.dsBmih.biHeight > 0};
  const TDibRows target{static_cast<Byte*>(toBits), height, to.Stride(), to.Header.biHeight > 0};
  // Whole bytes are copied and the last one is masked. A 1-bit image 13 pixels wide has 13 bits in
  // 2 bytes; 13 % 8 = 5, so the mask is 0xFF << 3 = 0xF8 and keeps the five high bits. The width
  // must not be 0, or `bytes - 1` would fall before the row.
  const size_t bits = static_cast<size_t>(to.Header.biWidth) * to.Header.biBitCount, bytes = (bits + 7) / 8;
  // Pixels of fewer than 8 bits fill a byte from its high bits on.
  const Byte lastByteMask = bits % 8 ? Byte(0xFF << (8 - bits % 8)) : Byte(0xFF);
  for (int y = 0; y < height; ++y) {
    std::memcpy(target.Row(y), source.Row(y), bytes);
    target.Row(y)[bytes - 1] &= lastByteMask;
  }
}

// The colour table of a DIB section of up to 8 bits.
std::vector<TDibColor> ReadColorTable(HBITMAP bitmap) {
  // GDI reads a colour table only through a DC the bitmap is selected into, so callers free the
  // canvas's DC first.
  TMemoryDC dc;
  TSelectGuard select(dc.Get(), bitmap);
  TDibColor colors[256];
  const UINT n = GetDIBColorTable(dc.Get(), 0, 256, GdiColors(colors));
  return {colors, colors + n};
}

// The distinct colours of the pixels, or nothing when there are more than `limit`.
std::vector<TDibColor> DistinctColors(const std::vector<TDibColor>& pixels, size_t limit) {
  // Colours come out in the order they first appear, and the fourth byte of a pixel does not
  // count. With a limit of 16, an image of exactly 16 colours gives them all, while a seventeenth
  // gives an empty list, which sends Recreate to its default colours.
  std::unordered_set<Cardinal> seen;
  std::vector<TDibColor> colors;
  for (const TDibColor& p : pixels) {
    const Cardinal key = Cardinal(p.rgbRed) << 16 | Cardinal(p.rgbGreen) << 8 | p.rgbBlue;
    if (!seen.insert(key).second) continue;
    if (colors.size() == limit) return {};
    colors.push_back({p.rgbBlue, p.rgbGreen, p.rgbRed, 0});
  }
  return colors;
}

// The masks mean something only in a section stored with kDibBitFields, which PixelFormat checks
// first.
bool MasksAre(const DIBSECTION& dib, DWORD r, DWORD g, DWORD b) {
  return dib.dsBitfields[0] == r && dib.dsBitfields[1] == g && dib.dsBitfields[2] == b;
}
}  // namespace

// The canvas of a bitmap: a memory DC made on demand with the image (and its palette) selected.
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}
  ~TBitmapCanvas() override { FreeContext(); }

  // Selects the DC's original bitmap and palette back before deleting it, which leaves the image
  // free for another DC or for deletion. Does nothing when no DC exists; CreateHandle makes a new
  // one when it is next needed.
  void FreeContext() {
    if (!dc_) return;
    TCanvasLock lock(*this);
    SetHandle(nullptr);
    if (oldBitmap_) SelectObject(dc_, oldBitmap_);
    if (oldPalette_) SelectPalette(dc_, oldPalette_, TRUE);
    DeleteDC(dc_);
    dc_ = nullptr;
    oldBitmap_ = nullptr;
    oldPalette_ = nullptr;
  }

 protected:
  void CreateHandle() override {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) throw EOutOfResources(SOutOfResources);
    // The DC's own bitmap is remembered for FreeContext to put back.
    if (bitmap_->handle_) oldBitmap_ = SelectObject(dc, bitmap_->handle_);
    if (bitmap_->HasSpareRoom()) {
      // Drawing reaches the image alone. As the meta region, the clip stays when a painter selects a clip
      // region of its own or none.
      HRGN image = CreateRectRgn(0, 0, bitmap_->width_, bitmap_->height_);
      SelectClipRgn(dc, image);
      // SelectClipRgn works on a copy of the region, so this one can go at once.
      DeleteObject(image);
      SetMetaRgn(dc);
    }
    if (bitmap_->palette_) {
      // TRUE selects it as a background palette, so that drawing into memory does not take the
      // system palette from the window in front.
      oldPalette_ = SelectPalette(dc, bitmap_->palette_, TRUE);
      RealizePalette(dc);
    }
    dc_ = dc;
    SetHandle(dc);
  }

 private:
  TBitmap* bitmap_;  // the owner
  HDC dc_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  HPALETTE oldPalette_ = nullptr;
};

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
  // The canvas goes first: its DC holds the image and the palette, and GDI does not delete a
  // bitmap that is still selected.
  canvas_.reset();
  FreeMask();
  if (handle_) FreeImage(handle_);
  if (palette_) DeleteObject(palette_);
}

TCanvas* TBitmap::Canvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<TBitmapCanvas>(this);
    // Drawing on the canvas reports to Changed, which drops the mask made from the old pixels.
    canvas_->OnChange = TNotifyEvent(this, &TBitmap::Changed);
  }
  return canvas_.get();
}

// For an image no longer selected in any DC: with keepsMemory_ set it goes to KeepOrDeleteDib,
// where Recreate may find memory again through TakeKeptDib.
void TBitmap::FreeImage(HBITMAP image) const {
  if (keepsMemory_)
    KeepOrDeleteDib(image);
  else
    DeleteObject(image);
}

void TBitmap::FreeContext() {
  if (canvas_) canvas_->FreeContext();
}

void TBitmap::FreeMask() {
  if (mask_) DeleteObject(mask_);
  mask_ = nullptr;
}

// The mask is derived from the pixels and the transparent colour, so any change makes it stale;
// MaskHandle builds it again when asked.
void TBitmap::Changed(TObject* sender) {
  FreeMask();
  TGraphic::Changed(sender);
}

// Takes ownership of `handle`, deletes the image held before and sets size and capacity from the
// new bitmap. Callers that have passed the old handle on, or freed it, clear handle_ first so that
// it is not deleted here. The canvas's DC must be gone by now.
void TBitmap::NewImage(HBITMAP handle) {
  if (handle_ && handle_ != handle) DeleteObject(handle_);
  handle_ = handle;
  isDib_ = false;
  dib_ = {};
  width_ = height_ = 0;
  // GetObject fills a whole DIBSECTION only for a DIB section; for a device bitmap it returns a
  // smaller size, and the plain BITMAP is asked for instead.
  if (handle && GetObjectA(handle, sizeof(dib_), &dib_) == sizeof(dib_) && dib_.dsBm.bmBits) {
    isDib_ = true;
    width_ = dib_.dsBm.bmWidth;
    height_ = dib_.dsBm.bmHeight;
  } else if (handle) {
    dib_ = {};
    BITMAP bm{};
    GetObjectA(handle, sizeof(bm), &bm);
    width_ = bm.bmWidth;
    height_ = bm.bmHeight;
  }
  capacityWidth_ = width_;
  capacityHeight_ = height_;
}

// Describes the image alone, without the spare room of its memory; meant for DIB sections, since
// it reads dib_.
TDibInfo TBitmap::DibInfo() {
  TDibInfo info;
  info.Header = DibHeaderOf(dib_.dsBmih);
  info.Header.biSize = sizeof(TDibHeader);
  info.Header.biSizeImage = 0;
  info.Header.biWidth = width_;
  // The sign is kept, so the rows stay in the order they have in memory and Assign can copy them
  // as one block.
  info.Header.biHeight = dib_.dsBmih.biHeight > 0 ? height_ : -height_;
  if (info.Header.biCompression == kDibBitFields) {
    std::copy_n(dib_.dsBitfields, 3, info.Masks);
  } else if (info.Header.biBitCount <= 8) {
    // ReadColorTable selects the image into a DC of its own.
    FreeContext();
    const auto colors = ReadColorTable(handle_);
    std::copy(colors.begin(), colors.end(), info.Colors);
    info.Header.biClrUsed = static_cast<DWORD>(colors.size());
  }
  return info;
}

// Builds a bitmap of the given format and size, copies in what fits of the old image from the top
// left, and only then frees the old one, so a failed allocation leaves the old image in place.
// `step` rounds the memory up (see CapacityFor). Reporting the change is left to the callers.
void TBitmap::Recreate(TPixelFormat format, int width, int height, int step) {
  CheckImageSize(width, height);
  FreeContext();
  FreeMask();
  // An image without area has no bitmap. Its sides and format are remembered, so that PixelFormat
  // still answers and a later SetSize uses that format.
  if (width == 0 || height == 0) {
    NewImage(nullptr);
    width_ = width;
    height_ = height;
    emptyFormat_ = format;
    return;
  }
  HBITMAP old = handle_;
  const TPixelFormat oldFormat = PixelFormat();
  const int bits = BitsOf(format);
  std::vector<TDibColor> colors;
  // An indexed format needs colours, tried in turn: the old image's table if it fits, the distinct
  // colours of its pixels if they are few enough, then defaults. Going from a 256-entry table to
  // pf4bit, the limit is 16: the table is dropped, and the pixels decide whether their own colours
  // or the 16 system ones are used.
  if (bits && bits <= 8) {
    const size_t limit = size_t{1} << bits;
    if (old && isDib_ && dib_.dsBmih.biBitCount <= 8) colors = ReadColorTable(old);
    if (colors.size() > limit) colors.clear();
    if (colors.empty() && old)
      colors = DistinctColors(ReadPixels(old, {capacityWidth_, capacityHeight_}, width_, height_), limit);
    if (colors.empty()) {
      if (bits == 1)
        colors = {{0, 0, 0, 0}, {255, 255, 255, 0}};
      else if (bits == 4)
        colors.assign(SystemPalette16Colors().begin(), SystemPalette16Colors().end());
      else if (palette_)
        colors = PaletteColors(palette_);
      else {
        TPaletteHandle halftone(CreateScreenHalftonePalette());
        colors = PaletteColors(halftone.Get());
      }
    }
  }

  const TSize memory = CapacityFor(width, height, step);
  TBitmapHandle fresh;
  void* freshBits = nullptr;
  if (format == pfDevice) {
    TWindowDC screen;
    fresh.Reset(CreateCompatibleBitmap(screen.Get(), memory.cx, memory.cy));
    if (!fresh) throw EOutOfResources(SOutOfResources);
  } else {
    // pf15bit and pf16bit both have 16 bits, so the last argument tells them apart.
    const TDibInfo info(memory.cx, memory.cy, bits, colors, format == pf16bit);
    // Kept memory still holds an earlier image; the filling below covers all of it, spare room
    // included.
    if (keepsMemory_) fresh.Reset(TakeKeptDib(info, &freshBits));
    if (!fresh) fresh.Reset(CreateDibSection(info, &freshBits));
  }
  // A first image of 24 or 32 bits is whitened directly in memory, without a DC. The rest go
  // through GDI, which also finds the entry for white in an indexed image; an old image is then
  // drawn over the white.
  if (!old && freshBits && (bits == 24 || bits == 32)) {
    WhitenDib(freshBits, memory, bits);
  } else {
    TMemoryDC dst;
    TSelectGuard selectDst(dst.Get(), fresh.Get());
    // A white brush, not WHITENESS: in an indexed image all bits set is the last entry, not white.
    const RECT all{0, 0, memory.cx, memory.cy};
    FillRect(dst.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (old) {
      TMemoryDC src;
      TSelectGuard selectSrc(src.Get(), old);
      BitBlt(dst.Get(), 0, 0, std::min(width, width_), std::min(height, height_), src.Get(), 0, 0, SRCCOPY);
    }
  }
  // GDI may batch its drawing: it must be finished before the bits are touched directly.
  GdiFlush();
  if (format == pf32bit && oldFormat != pf32bit) {
    // Images without alpha come out fully transparent in the alpha byte, whatever GDI left there.
    auto* p = static_cast<Byte*>(freshBits);
    // Starts at the fourth byte of the first pixel and steps by whole pixels. A source that was
    // 32-bit already is passed over, as this would wipe its own alpha.
    for (size_t i = 3, n = size_t{4} * memory.cx * memory.cy; i < n; i += 4) p[i] = 0;
  }
  // The logical palette follows the new colour table, so that both describe the same colours.
  if (bits && bits <= 8) {
    if (palette_) DeleteObject(palette_);
    palette_ = CreatePaletteFromColors(colors);
  }
  if (old) {
    // Cleared so that NewImage does not delete an image FreeImage has already dealt with.
    handle_ = nullptr;
    FreeImage(old);
  }
  // NewImage takes the size of the whole memory; the image's own size is set after it, and the
  // difference is the spare room.
  NewImage(fresh.Release());
  width_ = width;
  height_ = height;
}

// Changes the size without touching the memory; SetSize makes sure the new size fits. The canvas's
// DC is dropped because its clip region was made for the old size.
void TBitmap::ResizeWithinCapacity(int width, int height) {
  FreeContext();
  FreeMask();
  const int oldWidth = width_, oldHeight = height_;
  width_ = width;
  height_ = height;
  if (width <= oldWidth && height <= oldHeight) return;
  // What a smaller size cut off earlier is still in the memory: the gained area is whitened as a new
  // image's is (see Recreate).
  TMemoryDC dc;
  TSelectGuard select(dc.Get(), handle_);
  const auto white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  // Two strips that do not overlap: growing from 50 x 40 to 60 x 45 whitens x 50 to 60 over all 45
  // rows, then rows 40 to 45 for x 0 to 50.
  const RECT right{oldWidth, 0, width, height}, below{0, oldHeight, std::min(oldWidth, width), height};
  if (width > oldWidth) FillRect(dc.Get(), &right, white);
  if (height > oldHeight) FillRect(dc.Get(), &below, white);
}

TPixelFormat TBitmap::PixelFormat() const {
  if (!handle_) return emptyFormat_;
  if (!isDib_) return pfDevice;
  const BITMAPINFOHEADER& h = dib_.dsBmih;
  switch (h.biBitCount) {
    case 1:
      return pf1bit;
    case 4:
      return pf4bit;
    case 8:
      return pf8bit;
    case 24:
      return pf24bit;
    case 16:
      // 16 bits without masks mean five bits per channel, the same as the masks tested here.
      if (h.biCompression != kDibBitFields || MasksAre(dib_, 0x7C00, 0x03E0, 0x001F)) return pf15bit;
      return MasksAre(dib_, 0xF800, 0x07E0, 0x001F) ? pf16bit : pfCustom;
    case 32:
      if (h.biCompression != kDibBitFields || MasksAre(dib_, 0xFF0000, 0xFF00, 0xFF)) return pf32bit;
      return pfCustom;
    default:
      return pfCustom;
  }
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  if (value == PixelFormat()) return;
  // pfCustom can be found in a foreign bitmap but not asked for, since it names no layout to
  // create.
  if (value == pfCustom) throw EInvalidGraphic(SInvalidPixelFormat);
  Recreate(value, width_, height_, sizeStep_);
  Changed(this);
}

void TBitmap::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  // The memory is reused while the new size fits and fills at least a quarter of it. With 128 x
  // 128 = 16384 pixels, 64 x 64 stays (4 * 4096 = 16384), while 60 x 60 (4 * 3600 = 14400) gets
  // smaller memory. The products are taken in 64 bits.
  const Int64 used = Int64{width} * height, memory = Int64{capacityWidth_} * capacityHeight_;
  if (sizeStep_ > 0 && handle_ && used > 0 && width <= capacityWidth_ && height <= capacityHeight_ &&
      4 * used >= memory)
    ResizeWithinCapacity(width, height);
  else
    Recreate(PixelFormat(), width, height, sizeStep_);
  Changed(this);
}

// Takes effect when the image is next recreated; 0 or less asks for memory of exactly the image's
// size.
void TBitmap::SetSizeStep(int pixels) { sizeStep_ = std::max(0, pixels); }

void TBitmap::SetHandleType(TBitmapHandleType value) {
  // Without a bitmap there is nothing to convert, and the request is ignored.
  if (value == HandleType() || !handle_) return;
  Recreate(value == bmDDB ? pfDevice : ScreenPixelFormat(), width_, height_, sizeStep_);
  Changed(this);
}

// The bitmap stays the owner. The handle may be selected in the canvas's DC, and its memory may be
// larger than the image.
HBITMAP TBitmap::Handle() { return handle_; }

// Takes ownership of `value`; the former image is deleted in NewImage.
void TBitmap::SetHandle(HBITMAP value) {
  if (value == handle_) return;
  FreeContext();
  FreeMask();
  NewImage(value);
  Changed(this);
}

// The caller becomes the owner, and the bitmap is left empty.
HBITMAP TBitmap::ReleaseHandle() {
  // A handle that leaves the bitmap is the image alone.
  if (HasSpareRoom()) Recreate(PixelFormat(), width_, height_, 0);
  FreeContext();
  FreeMask();
  HBITMAP handle = handle_;
  // Cleared first, or NewImage would delete the handle about to be returned.
  handle_ = nullptr;
  NewImage(nullptr);
  return handle;
}

HPALETTE TBitmap::ReleasePalette() {
  // The palette must be out of the canvas's DC before it passes to the caller, who then owns it.
  FreeContext();
  HPALETTE palette = palette_;
  palette_ = nullptr;
  return palette;
}

// Takes ownership of `value`. In an indexed DIB the colour table is rewritten as well: the pixels
// keep their indices and so show the new colours.
void TBitmap::DoSetPalette(HPALETTE value) {
  if (value == palette_) return;
  FreeContext();
  if (palette_) DeleteObject(palette_);
  palette_ = value;
  if (value && isDib_ && dib_.dsBmih.biBitCount <= 8) {
    const auto colors = PaletteColors(value);
    TMemoryDC dc;
    TSelectGuard select(dc.Get(), handle_);
    SetDIBColorTable(dc.Get(), 0, static_cast<UINT>(std::min<size_t>(colors.size(), 256)),
                     GdiColors(colors.data()));
  }
  SetPaletteModified(true);
  Changed(this);
}

void TBitmap::SetIgnorePalette(bool value) {
  if (value == ignorePalette_) return;
  ignorePalette_ = value;
  Changed(this);
}

// Makes the mask on first need and keeps it until FreeMask; it stays the bitmap's own, unlike that
// of ReleaseMaskHandle. An empty bitmap gives nullptr.
HBITMAP TBitmap::MaskHandle() {
  if (mask_ || Empty()) return mask_;
  const COLORREF key = static_cast<COLORREF>(ColorToRGB(TransparentColor())) & 0xFFFFFF;
  // The image is read through the canvas's DC, where it may be selected already.
  HDC src = Canvas()->Handle();
  TBitmapHandle mask(CreateBitmap(width_, height_, 1, 1, nullptr));
  if (!mask) throw EOutOfResources(SOutOfResources);
  {
    TMemoryDC dst;
    TSelectGuard select(dst.Get(), mask.Get());
    // Colour to monochrome: pixels of the source's background colour become white, the rest black.
    const COLORREF oldBk = SetBkColor(src, key);
    BitBlt(dst.Get(), 0, 0, width_, height_, src, 0, 0, SRCCOPY);
    // The DC belongs to the canvas, so its background colour is put back.
    SetBkColor(src, oldBk);
  }
  mask_ = mask.Release();
  return mask_;
}

HBITMAP TBitmap::ReleaseMaskHandle() {
  HBITMAP mask = MaskHandle();
  // Forgotten without being deleted: the caller owns it, and the next MaskHandle makes another.
  mask_ = nullptr;
  return mask;
}

// Row 0 is the top one, whichever way the memory runs. A device bitmap is turned into a DIB first,
// which replaces the handle. The pointer holds only until the image is recreated or replaced, and
// writes through it do not reach Changed by themselves.
void* TBitmap::ScanLine(int row) {
  if (row < 0 || row >= height_ || !handle_) throw EInvalidGraphicOperation(SScanLine);
  if (!isDib_) SetHandleType(bmDIB);
  GdiFlush();
  // Counted over the capacity: in bottom-up memory of 64 rows holding a 40-row image, row 0 is the
  // last of the 64.
  const TDibRows rows{static_cast<Byte*>(dib_.dsBm.bmBits), capacityHeight_, dib_.dsBm.bmWidthBytes,
                      dib_.dsBmih.biHeight > 0};
  return rows.Row(row);
}

// The mode is set through the colour: clDefault stands for tmAuto, while tmFixed freezes the
// colour in force now.
void TBitmap::SetTransparentMode(TTransparentMode value) {
  if (value == transparentMode_) return;
  if (value == tmAuto)
    SetTransparentColor(clDefault);
  else
    SetTransparentColor(TransparentColor());
}

TColor TBitmap::TransparentColor() {
  if (transparentMode_ == tmFixed && transparentColor_ != clDefault) return transparentColor_;
  if (Empty()) return clDefault;
  // In automatic mode the bottom-left pixel of the image gives the colour.
  return Canvas()->Pixel(0, height_ - 1);
}

void TBitmap::SetTransparentColor(TColor value) {
  if (value == transparentColor_ && (value == clDefault) == (transparentMode_ == tmAuto)) return;
  transparentColor_ = value;
  transparentMode_ = value == clDefault ? tmAuto : tmFixed;
  Changed(this);
}

// Stretches the image over `r`. The canvas's copy mode applies only to an opaque image; a
// transparent one leaves out the pixels of its key colour.
void TBitmap::Draw(TCanvas* canvas, const TRect& r) {
  if (Empty()) return;
  HDC dst = canvas->Handle();
  HDC src = Canvas()->Handle();
  TPaletteGuard palette(dst, ignorePalette_ ? nullptr : palette_);
  if (Transparent()) {
    const COLORREF key = static_cast<COLORREF>(ColorToRGB(TransparentColor())) & 0xFFFFFF;
    TransparentBlt(dst, r.Left, r.Top, RectWidth(r), RectHeight(r), src, 0, 0, width_, height_, key);
  } else {
    // Shrinking drops rows and columns instead of combining their bits.
    SetStretchBltMode(dst, COLORONCOLOR);
    StretchBlt(dst, r.Left, r.Top, RectWidth(r), RectHeight(r), src, 0, 0, width_, height_,
               static_cast<DWORD>(canvas->CopyMode()));
  }
}

// Makes an independent copy without the source's spare room; nullptr empties the bitmap. Sources
// of other classes are left to TGraphic.
void TBitmap::Assign(TPersistent* source) {
  if (source && !Is<TBitmap>(source)) return TGraphic::Assign(source);
  auto* other = static_cast<TBitmap*>(source);
  if (other == this) return;
  FreeContext();
  FreeMask();
  HBITMAP copy = nullptr;
  if (other && other->handle_) {
    // The source's image must leave its canvas before it is selected or its colour table read
    // here.
    other->FreeContext();
    if (other->isDib_) {
      const TDibInfo info = other->DibInfo();
      void* bits = nullptr;
      copy = CreateDibSection(info, &bits);
      // Drawing still batched for the source has to reach its memory before that is read.
      GdiFlush();
      if (other->HasSpareRoom())
        CopyImageRows(other->dib_, info, bits);
      else
        std::memcpy(bits, other->dib_.dsBm.bmBits, info.ImageSize());
    } else if (!other->HasSpareRoom()) {
      copy = static_cast<HBITMAP>(CopyImage(other->handle_, IMAGE_BITMAP, 0, 0, 0));
      if (!copy) throw EOutOfResources(SOutOfResources);
    } else {
      TWindowDC screen;
      // Copying the handle whole would bring the spare room along, so just the image is drawn into
      // a bitmap of its size.
      TBitmapHandle image(CreateCompatibleBitmap(screen.Get(), other->width_, other->height_));
      if (!image) throw EOutOfResources(SOutOfResources);
      TMemoryDC src, dst;
      TSelectGuard selectSrc(src.Get(), other->handle_), selectDst(dst.Get(), image.Get());
      BitBlt(dst.Get(), 0, 0, other->width_, other->height_, src.Get(), 0, 0, SRCCOPY);
      copy = image.Release();
    }
  }
  if (palette_) DeleteObject(palette_);
  palette_ = other ? CopyPalette(other->palette_) : nullptr;
  NewImage(copy);
  if (other) {
    // A source without a bitmap may still have a side that is not zero, and NewImage has reset
    // both.
    if (!copy) {
      width_ = other->width_;
      height_ = other->height_;
    }
    emptyFormat_ = other->emptyFormat_;
    transparentMode_ = other->transparentMode_;
    transparentColor_ = other->transparentColor_;
    ignorePalette_ = other->ignorePalette_;
  }
  const bool transparent = other && other->Transparent();
  if (transparent != Transparent()) TGraphic::DoSetTransparent(transparent);
  Changed(this);
}

void TBitmap::AdoptDib(const TDibImage& image) {
  void* bits = nullptr;
  TBitmapHandle handle(CreateDibSection(image.Info, &bits));
  std::memcpy(bits, image.Bits.data(), image.Bits.size());
  const std::span<const TDibColor> colors(image.Info.Colors, image.Info.Header.biClrUsed);
  // Only an indexed image gets a palette from its table; the colours of a deeper one are not
  // needed to read its pixels.
  AdoptImage(handle.Release(), image.Info.Header.biBitCount <= 8 ? colors : std::span<const TDibColor>{});
}

void TBitmap::AdoptImage(HBITMAP image, std::span<const TDibColor> colors) {
  // Owned from the start, so the image is freed if making the palette throws.
  TBitmapHandle handle(image);
  FreeContext();
  FreeMask();
  if (palette_) DeleteObject(palette_);
  palette_ = nullptr;
  if (!colors.empty()) palette_ = CreatePaletteFromColors(colors);
  NewImage(handle.Release());
  Changed(this);
}

void TBitmap::LoadFromStream(TStream* stream) { AdoptDib(ReadBmpFile(stream)); }

// Loads the image as pf32bit and returns the format it was stored in. Images of up to 8 bits are
// unpacked straight into 32-bit memory, without an indexed bitmap or a palette in between.
TPixelFormat TBitmap::LoadFromStream32(TStream* stream) {
  {
    const std::vector<Byte> file = ReadBmpFileBytes(stream);
    const TBmpParts parts = ReadBmpParts(file);
    const TDibHeader& stored = parts.Layout.Info.Header;
    if (stored.biBitCount <= 8) {
      const TDibInfo info(stored.biWidth, stored.biHeight, 32);
      void* bits = nullptr;
      TBitmapHandle handle(CreateDibSection(info, &bits));
      UnpackPalettedRows32(parts, static_cast<Byte*>(bits), static_cast<std::size_t>(info.Stride()));
      AdoptImage(handle.Release(), {});
      return stored.biBitCount == 1 ? pf1bit : stored.biBitCount == 4 ? pf4bit : pf8bit;
    }
    // Other forms are taken as stored, and the file's bytes freed before the conversion, which holds the
    // image in both forms at once.
    AdoptDib(ReadBmpFile(std::span<const Byte>(file)));
  }
  // Noted before the conversion, after which PixelFormat would say pf32bit.
  const TPixelFormat format = PixelFormat();
  SetPixelFormat(pf32bit);
  return format;
}

void TBitmap::ReadData(TStream* stream) {
  const std::vector<Byte> file = ReadSizePrefixedFile(stream, SInvalidBitmapData);
  // WriteData stores an empty bitmap as no bytes, which reads back as an empty one here.
  if (file.empty()) {
    Assign(nullptr);
    return;
  }
  AdoptDib(ReadBmpFile(std::span<const Byte>(file)));
}

void TBitmap::WriteData(TStream* stream) {
  // The size goes before the data, so the file is written to memory first to learn it.
  TMemoryStream file;
  SaveToStream(&file);
  WriteSizePrefixedFile(stream, file.Memory(), static_cast<std::size_t>(file.Size()));
}

void TBitmap::LoadFromResourceName(platform::HModule instance, const platform::TResName& name) {
  TResourceStream stream(instance, name, platform::TResName(platform::rtBitmap));
  // A bitmap resource has no file header, so it is read as a packed DIB, like CF_DIB data.
  AdoptDib(ReadPackedDib(
      std::span(static_cast<const Byte*>(stream.Memory()), static_cast<size_t>(stream.Size()))));
}

void TBitmap::LoadFromResourceID(platform::HModule instance, Word id) {
  LoadFromResourceName(instance, platform::TResName(id));
}

// Writes nothing for an empty bitmap. A DIB is stored in its own format, a device bitmap as 24
// bits, and spare room is left out in either case.
void TBitmap::SaveToStream(TStream* stream) {
  if (Empty() || !handle_) return;
  FreeContext();
  if (isDib_) {
    GdiFlush();
    const TDibInfo info = DibInfo();
    if (!HasSpareRoom()) {
      WriteBmpFile(stream, info, dib_.dsBm.bmBits);
      return;
    }
    // The vector starts zeroed, as CopyImageRows needs for the row padding.
    std::vector<Byte> image(info.ImageSize());
    CopyImageRows(dib_, info, image.data());
    WriteBmpFile(stream, info, image.data());
    return;
  }
  if (HasSpareRoom()) {
    // The copy Assign makes has no spare room, so the inner call goes straight on to the code
    // below.
    TBitmap image;
    image.Assign(this);
    image.SaveToStream(stream);
    return;
  }
  TDibInfo info(width_, height_, 24);
  std::vector<Byte> bits(info.ImageSize());
  TWindowDC screen;
  GetDIBits(screen.Get(), handle_, 0, static_cast<UINT>(height_), bits.data(), BitmapInfoOf(info),
            DIB_RGB_COLORS);
  WriteBmpFile(stream, info, bits.data());
}

void TBitmap::LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) {
  if (!data) throw EInvalidGraphic(SUnknownClipboardFormat);
  if (format == CF_DIB) {
    const SIZE_T size = GlobalSize(data);
    const void* memory = GlobalLock(data);
    if (!memory) throw EInvalidGraphic(SUnknownClipboardFormat);
    // The lambda unlocks the memory as soon as the image is read, also when reading throws. The
    // image is a copy, and `data` is not freed here.
    const TDibImage image = [&] {
      ScopeGuard unlock([&] { GlobalUnlock(data); });
      return ReadPackedDib(std::span(static_cast<const Byte*>(memory), size));
    }();
    AdoptDib(image);
    return;
  }
  if (format != CF_BITMAP) throw EInvalidGraphic(SUnknownClipboardFormat);
  BITMAP bm{};
  if (GetObjectA(data, sizeof(bm), &bm) != sizeof(bm)) throw EInvalidGraphic(SUnknownClipboardFormat);
  CheckImageSize(bm.bmWidth, bm.bmHeight);
  // The flag makes the copy a DIB section, whatever kind the clipboard's bitmap is.
  HBITMAP copy = static_cast<HBITMAP>(CopyImage(data, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!copy) throw EOutOfResources(SOutOfResources);
  // The present image is given up only now that the copy exists.
  FreeContext();
  FreeMask();
  if (palette_) DeleteObject(palette_);
  palette_ = CopyPalette(palette);
  NewImage(copy);
  Changed(this);
}

// Hands out copies the caller owns: a device bitmap and the palette. An empty bitmap leaves both
// null.
void TBitmap::SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) {
  format = CF_BITMAP;
  data = nullptr;
  palette = nullptr;
  if (Empty()) return;
  TWindowDC screen;
  TBitmapHandle copy(CreateCompatibleBitmap(screen.Get(), width_, height_));
  if (!copy) throw EOutOfResources(SOutOfResources);
  {
    TMemoryDC dst;
    TSelectGuard select(dst.Get(), copy.Get());
    BitBlt(dst.Get(), 0, 0, width_, height_, Canvas()->Handle(), 0, 0, SRCCOPY);
  }
  // Copied while `copy` still owns the bitmap, which is then freed if this throws.
  palette = CopyPalette(palette_);
  data = copy.Release();
}

}  // namespace tk
