// The second PNG reader's bitmap: loading through the portable reader, alpha drawing, registration and the
// icon routines.
#include "codecs/png/win32/PNGGraphic.h"

#include <algorithm>

#include "skins/core/SkinUtils.h"
#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/GraphicRegistry.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

// Decodes a PNG straight into a bitmap's own pixels. LoadFromStream hands this object to
// TPngReader as its target, and the reader sets pixel format, palette, size and rows through the
// target functions. A palette is remembered in FPendingPalette, because it may arrive before the
// bitmap has a size. Draw composites 32-bit pictures in a work bitmap and leaves other formats to
// TBitmap. The icon routines derive a 1-bit mask from 32-bit pixels and may convert the caller's
// bitmap on the way.
TK_IMPLEMENT_CLASS(TPNGGraphic, TBitmap)

namespace {

void RegisterSkinPng() {
  RegisterFileFormat("png", "Portable network graphics (SkinControls)", &TPNGGraphic::ClassInfo);
}
void UnregisterSkinPng() { UnregisterGraphicClass(&TPNGGraphic::ClassInfo); }
// C++ fixes no order between static objects of different source files, yet the class found for png
// depends on the order of registration. So the pair is entered under a unit id instead of
// registering directly.
const TUnitRegistration kSkinPngUnit({TUnitId::SkinPng, &RegisterSkinPng, &UnregisterSkinPng});

}  // namespace

TPNGGraphic::TPNGGraphic() : FColorConverter(std::make_unique<TColorManager>()) {}

TPNGGraphic::~TPNGGraphic() = default;

void TPNGGraphic::Assign(TPersistent* source) {
  // With a source of another class, or null, FImageInfo keeps its old values.
  if (auto* png = dynamic_cast<TPNGGraphic*>(source)) FImageInfo = png->FImageInfo;
  TBitmap::Assign(source);
}

void TPNGGraphic::LoadFromStream(TStream* stream) {
  TBitmap::Assign(nullptr);
  // Otherwise SetTargetSize would give the palette of the previous picture to the next one.
  FPendingPalette.clear();
  TPngReader reader(*FColorConverter, *this);
  // Runs also when the reader throws, so the facts read up to then are kept. It must be declared
  // after the reader: it is then destroyed first, while the reader still exists.
  ScopeGuard keepInfo([&] { FImageInfo = reader.ImageInfo(); });
  reader.LoadFromStream(stream);
}

namespace {

// The bitmap forms the reader asks for, by bits per pixel.
const std::pair<TColorPixelBits, TPixelFormat> kFormats[] = {{1, pf1bit},   {4, pf4bit},   {8, pf8bit},
                                                             {15, pf15bit}, {24, pf24bit}, {32, pf32bit}};

}  // namespace

// Gives 0 for a format outside the table. SetTargetPixelBits is the inverse and falls back to
// pfDevice, for instance for 16 bits.
TColorPixelBits TPNGGraphic::TargetPixelBits() {
  for (const auto& [bits, format] : kFormats)
    if (format == PixelFormat()) return bits;
  return 0;
}

void TPNGGraphic::SetTargetPixelBits(TColorPixelBits bits) {
  for (const auto& [b, format] : kFormats)
    if (b == bits) return SetPixelFormat(format);
  SetPixelFormat(pfDevice);
}

void TPNGGraphic::SetTargetSize(int width, int height) {
  TBitmap::SetSize(width, height);
  // The copy is needed because SetTargetPalette assigns its argument to FPendingPalette, which
  // would otherwise be the argument itself.
  if (!FPendingPalette.empty()) SetTargetPalette(std::vector<TColorEntry>(FPendingPalette));
}

void TPNGGraphic::SetTargetPalette(const std::vector<TColorEntry>& entries) {
  FPendingPalette = entries;
  // LOGPALETTE already contains one entry, so the block has room to spare, even for an empty
  // palette.
  std::vector<Byte> block(sizeof(LOGPALETTE) +
                          std::max<std::size_t>(entries.size(), 1) * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
  // The version number Windows expects in a LOGPALETTE.
  palette->palVersion = 0x300;
  palette->palNumEntries = WORD(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    palette->palPalEntry[i] = {entries[i].Red, entries[i].Green, entries[i].Blue, 0};
  TGraphic::SetPalette(CreatePalette(palette));
}

void TPNGGraphic::FillTarget(Cardinal rgb) {
  TCanvas* canvas = Canvas();
  canvas->Lock();
  ScopeGuard unlock([&] { canvas->Unlock(); });
  canvas->Brush()->SetColor(TColor(rgb));
  canvas->FillRect(TRect{0, 0, Width(), Height()});
}

void TPNGGraphic::SetTargetTransparentColor(Cardinal rgb) {
  TBitmap::SetTransparentColor(TColor(rgb));
  SetTransparent(true);
}

void TPNGGraphic::ReportProgress(TPngProgress stage, Byte percent, const TRect& area,
                                 const AnsiString& message) {
  const TProgressStage s = stage == TPngProgress::Starting  ? psStarting
                           : stage == TPngProgress::Running ? psRunning
                                                            : psEnding;
  TGraphic::Progress(this, s, percent, false, area, message);
}

void TPNGGraphic::Draw(TCanvas* canvas, const TRect& r) {
  if (PixelFormat() != pf32bit) return TBitmap::Draw(canvas, r);
  const int W = RectWidth(r, true), H = RectHeight(r, true);
  if (W == 0 || H == 0 || Empty()) return;
  // With the mirror image the work area is half as high again: a picture 4 rows high works on 6.
  auto work = CreateBmp32(W, DrawReflection ? H + H / 2 : H);
  HDC target = canvas->Handle();
  // The compositing blends over what the work bitmap holds, so the present canvas content has to
  // be there first.
  BitBlt(work->Canvas()->Handle(), 0, 0, W, work->Height(), target, r.Left, r.Top, SRCCOPY);
  const TRect all{0, 0, W, H};
  if (W == Width() && H == Height()) {
    AlphaCompositeRectEx(all, all, work.get(), this, TsBackgroundCache(), false, clNone, 0, DrawReflection);
  } else {
    // Colour and alpha are stretched alike, whole source pixels to whole destination pixels.
    auto stretched = CreateBmp32(W, H);
    for (int y = 0; y < H; ++y) {
      // The product is formed in 64 bits, as two large sizes could overflow an int. Stretching 11
      // rows to 22, row 5 reads source row 5 * 11 / 22 = 2; since y < H the result stays below
      // Height().
      const auto* source = static_cast<const Cardinal*>(TBitmap::ScanLine(int(Int64(y) * Height() / H)));
      auto* dest = static_cast<Cardinal*>(stretched->ScanLine(y));
      for (int x = 0; x < W; ++x) dest[x] = source[Int64(x) * Width() / W];
    }
    AlphaCompositeRectEx(all, all, work.get(), stretched.get(), TsBackgroundCache(), false, clNone, 0, false);
  }
  BitBlt(target, r.Left, r.Top, W, work->Height(), work->Canvas()->Handle(), 0, 0, SRCCOPY);
}

namespace {

// A 1-bit mask of the bitmap's size, white where `transparent` says.
template <class F>
TOwned<TBitmap> MakeMask(TBitmap* bitmap, F transparent) {
  auto mask = Own(Create<TBitmap>());
  mask->SetPixelFormat(pf1bit);
  mask->SetSize(bitmap->Width(), bitmap->Height());
  for (int y = 0; y < bitmap->Height(); ++y) {
    auto* bits = static_cast<Byte*>(mask->ScanLine(y));
    // Clears just the bytes that carry pixels, rounded up: a width of 13 takes (13 + 7) / 8 = 2
    // bytes.
    std::fill_n(bits, (bitmap->Width() + 7) / 8, Byte(0));
    // The leftmost pixel is the highest bit of a byte. Pixel 10 sets 0x80 >> 2 = 0x20 in byte 1.
    for (int x = 0; x < bitmap->Width(); ++x)
      if (transparent(ReadPixel32(bitmap, x, y))) bits[x >> 3] |= Byte(0x80 >> (x & 7));
  }
  return mask;
}

// CreateIconIndirect copies both bitmaps, so the callers may free theirs afterwards. TRUE asks for
// an icon rather than a cursor; the result is null on failure.
HICON MakeIcon(HBITMAP color, HBITMAP mask) {
  ICONINFO info{TRUE, 0, 0, mask, color};
  return CreateIconIndirect(&info);
}

}  // namespace

HICON MakeMaskedIconFromBitmap(TBitmap* bitmap) {
  // The key is taken once the bitmap is 32-bit: read from a narrower scan line its four bytes would mix
  // the first pixel with the next one.
  bitmap->SetPixelFormat(pf32bit);
  const Cardinal key = ReadPixel32(bitmap, 0, 0);
  // All four bytes are compared, so a pixel of the same colour but another alpha does not count as
  // the key.
  auto mask = MakeMask(bitmap, [key](Cardinal pixel) { return pixel == key; });
  return MakeIcon(bitmap->Handle(), mask->Handle());
}

HICON MakeAlphaIconFromBitmap(TBitmap* bitmap, TColor) {
  // A bitmap that is 32-bit already keeps its own alpha, and fuchsia has no special meaning in it.
  if (bitmap->PixelFormat() != pf32bit) {
    bitmap->SetPixelFormat(pf32bit);
    for (int y = 0; y < bitmap->Height(); ++y) {
      auto* row = static_cast<Cardinal*>(bitmap->ScanLine(y));
      for (int x = 0; x < bitmap->Width(); ++x)
        row[x] = (row[x] & 0xFFFFFF) | ((row[x] & 0xFFFFFF) == 0xFF00FF ? 0 : 0xFF000000u);
    }
  }
  auto color = CreateBmp32(bitmap->Width(), bitmap->Height());
  for (int y = 0; y < bitmap->Height(); ++y)
    std::copy_n(static_cast<const Cardinal*>(bitmap->ScanLine(y)), bitmap->Width(),
                static_cast<Cardinal*>(color->ScanLine(y)));
  auto mask = MakeMask(bitmap, [](Cardinal pixel) { return (pixel >> 24) == 0; });
  return MakeIcon(color->Handle(), mask->Handle());
}

void ClearTransparentWhitePixels(TBitmap* bitmap) {
  if (bitmap->PixelFormat() != pf32bit) return;
  for (int y = 0; y < bitmap->Height(); ++y) {
    auto* row = static_cast<Cardinal*>(bitmap->ScanLine(y));
    // The whole value must match: opaque white, or white with alpha 1, stays as it is.
    for (int x = 0; x < bitmap->Width(); ++x)
      if (row[x] == 0x00FFFFFFu) row[x] = 0;
  }
}

}  // namespace tk
