// The chunk codec's picture class: drawing, conversion and registration.
#include "codecs/png/win32/PNGObject.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "codecs/png/ImageData.h"
#include "codecs/png/PngErrors.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/GraphicRegistry.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

// Puts a Windows graphic on top of a list of PNG chunks. Reading and writing go to ReadPng and
// WritePng; drawing and conversion work on the image buffer of the IHDR chunk, which BufferInfo
// describes to GDI as a DIB. Draw chooses a plain copy, a mask or blending by the kind of
// transparency. Bitmaps and clipboard data come in through AdoptBitmapHandle, which rebuilds the
// chunk list and leaves the call of Changed to its callers.
TK_IMPLEMENT_CLASS(TPNGObject, TGraphic)

namespace {

void RegisterPngImage() { RegisterFileFormat("PNG", "Portable Network Graphics", &TPNGObject::ClassInfo); }
void UnregisterPngImage() { UnregisterGraphicClass(&TPNGObject::ClassInfo); }
const TUnitRegistration kPngImageUnit({TUnitId::PngImage, &RegisterPngImage, &UnregisterPngImage});

template <class T>
T* AddChunk(TPngFile* png) {
  TOwned<TChunk> chunk(Create<T>(png));
  // Taken before the move, as the local owner is empty afterwards. The list owns the chunk, so the
  // pointer is good only until the chunks are dropped.
  auto* result = static_cast<T*>(chunk.get());
  png->ChunkList.Add(std::move(chunk));
  return result;
}

}  // namespace

TPNGObject::~TPNGObject() {
  DropAllChunks();
  if (FPaletteHandleCache) DeleteObject(FPaletteHandleCache);
}

// The cached palette was built from the previous colour table; the next GetPalette builds a new
// one.
void TPNGObject::ImageBufferPrepared() {
  if (FPaletteHandleCache) DeleteObject(FPaletteHandleCache);
  FPaletteHandleCache = nullptr;
}

void TPNGObject::LoadFromStream(TStream* stream) {
  ReadPng(stream);
  Changed(this);
}

void TPNGObject::SaveToStream(TStream* stream) { WritePng(stream); }

// Both setters raise without looking at the value, even if it equals the present size.
void TPNGObject::DoSetWidth(int) { RaisePngError(&EPngError::ClassInfo, EPngCannotResizeText); }
void TPNGObject::DoSetHeight(int) { RaisePngError(&EPngError::ClassInfo, EPngCannotResizeText); }

bool TPNGObject::GetTransparent() const {
  // The header is tested first, so a picture without chunks is simply not transparent.
  return HasHeader() && TransparencyKind() != TPNGTransparencyMode::NoTransparency;
}

// Builds the palette on first use, for grey and palette images; other colour types get null. The
// object keeps the handle and deletes it itself, so callers must not.
HPALETTE TPNGObject::GetPalette() {
  TChunkIHDR* header = HeaderChunk();
  if ((header->ColorType == 0 || header->ColorType == 3) && !FPaletteHandleCache) {
    // LOGPALETTE holds the first entry, so 255 more make 256.
    std::vector<Byte> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = 256;
    for (int i = 0; i < 256; ++i) {
      const TPngQuad& q = header->ImageBuffer.ColorTable[i];
      palette->palPalEntry[i] = {q.Red, q.Green, q.Blue, 0};
    }
    FPaletteHandleCache = CreatePalette(palette);
  }
  return FPaletteHandleCache;
}

TDibInfo TPNGObject::BufferInfo() const {
  const TPngImageBuffer& b = HeaderChunk()->ImageBuffer;
  TDibInfo info(b.Width, b.Height, b.BitsPerPixel);
  if (b.HasColorTable)
    for (int i = 0; i < (1 << b.BitsPerPixel); ++i) {
      // The number of colours follows from the depth: 16 entries for 4 bits per pixel, 256 for 8.
      const TPngQuad& q = b.ColorTable[i];
      info.Colors[i] = {q.Blue, q.Green, q.Red, 0};
    }
  return info;
}

void TPNGObject::Draw(TCanvas* canvas, const TRect& r) {
  if (GetEmpty() || !HasHeader()) return;
  HDC dc = canvas->Handle();
  switch (TransparencyKind()) {
    case TPNGTransparencyMode::NoTransparency: {
      const TDibInfo info = BufferInfo();
      const TPngImageBuffer& b = HeaderChunk()->ImageBuffer;
      // COLORONCOLOR drops or repeats whole pixels when the size changes, so no colours arise that
      // the image does not have.
      SetStretchBltMode(dc, COLORONCOLOR);
      StretchDIBits(dc, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, 0, 0, b.Width, b.Height,
                    b.Pixels.data(), BitmapInfoOf(info), DIB_RGB_COLORS, SRCCOPY);
      break;
    }
    case TPNGTransparencyMode::KeyColorTransparency:
      DrawKeyedBitmap(dc, r, KeyColor());
      break;
    case TPNGTransparencyMode::AlphaTransparency:
      DrawWithAlpha(dc, r);
      break;
  }
}

// The mask method: where the image has the key colour the target keeps its pixels.
void TPNGObject::DrawKeyedBitmap(HDC dc, const TRect& r, Cardinal key) {
  // The sizes may be negative. From here on absolute sizes and the smaller corner are used, so {6,
  // 1, 0, 0} draws 6 x 1 pixels at (0, 0), not mirrored.
  const int a = r.Right - r.Left, b = r.Bottom - r.Top;
  if (a == 0 || b == 0) return;
  const TPngImageBuffer& buffer = HeaderChunk()->ImageBuffer;
  const TDibInfo info = BufferInfo();
  HDC sourceDC = CreateCompatibleDC(dc), maskDC = CreateCompatibleDC(dc), workDC = CreateCompatibleDC(dc),
      imageDC = CreateCompatibleDC(dc);
  HBITMAP source = CreateDIBitmap(dc, &BitmapInfoOf(info)->bmiHeader, CBM_INIT, buffer.Pixels.data(),
                                  BitmapInfoOf(info), DIB_RGB_COLORS);
  HBITMAP mask = CreateBitmap(std::abs(a), std::abs(b), 1, 1, nullptr);
  HBITMAP work = CreateCompatibleBitmap(dc, std::abs(a), std::abs(b));
  HBITMAP image = CreateCompatibleBitmap(dc, std::abs(a), std::abs(b));
  // The DCs go first: GDI does not delete a bitmap that is still selected into a DC.
  ScopeGuard release([&] {
    for (HDC d : {sourceDC, maskDC, workDC, imageDC}) DeleteDC(d);
    for (HBITMAP h : {source, mask, work, image}) DeleteObject(h);
  });
  SelectObject(sourceDC, source);
  SelectObject(maskDC, mask);
  SelectObject(workDC, work);
  SelectObject(imageDC, image);
  const int w = std::abs(a), h = std::abs(b);
  // Key-coloured pixels become white in the mask, the others black.
  SetBkColor(sourceDC, COLORREF(key));
  // When GDI copies colour to a 1-bit bitmap, pixels equal to the source DC's background colour
  // become 1 and the rest 0. The key must therefore be set as background colour before this call.
  StretchBlt(maskDC, 0, 0, w, h, sourceDC, 0, 0, buffer.Width, buffer.Height, SRCCOPY);
  StretchBlt(imageDC, 0, 0, w, h, sourceDC, 0, 0, buffer.Width, buffer.Height, SRCCOPY);
  // Monochrome to colour: black gives the text colour, white the background colour.
  for (HDC d : {workDC, imageDC}) SetTextColor(d, RGB(0, 0, 0)), SetBkColor(d, RGB(255, 255, 255));
  BitBlt(workDC, 0, 0, w, h, dc, std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), SRCCOPY);
  BitBlt(workDC, 0, 0, w, h, maskDC, 0, 0, SRCAND);       // the background where the key is
  BitBlt(imageDC, 0, 0, w, h, maskDC, 0, 0, 0x00220326);  // the image without the key (DSna)
  // One of the two sides is black at every pixel, so OR joins them. At a key pixel work holds the
  // canvas and image 0; elsewhere work is 0 and image holds the picture.
  BitBlt(workDC, 0, 0, w, h, imageDC, 0, 0, SRCPAINT);
  BitBlt(dc, std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), w, h, workDC, 0, 0, SRCCOPY);
}

void TPNGObject::DrawWithAlpha(HDC dc, const TRect& rect) {
  if (rect.Right == rect.Left || rect.Bottom == rect.Top) return;
  // Puts the edges in order, as the section below needs positive sizes and the loops count
  // upwards.
  const TRect r{std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
                std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom)};
  const int W = r.Right - r.Left, H = r.Bottom - r.Top;
  TChunkIHDR* header = HeaderChunk();
  const TPngImageBuffer& b = header->ImageBuffer;
  const double fx = double(W) / b.Width, fy = double(H) / b.Height;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) RaisePngError(&EPNGOutMemory::ClassInfo, EPNGOutMemoryText);
  ScopeGuard releaseDC([&] { DeleteDC(memory); });
  BITMAPINFO info{};
  // The negative height makes the section top-down, so row 0 is the top one. At 32 bits a row is
  // exactly W * 4 bytes without padding, which the address computation below relies on.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), W, -H, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section || !bits) {
    // A section without a bits pointer still has to be freed, as its guard does not exist yet.
    if (section) DeleteObject(section);
    RaisePngError(&EPNGOutMemory::ClassInfo, EPNGOutMemoryText);
  }
  ScopeGuard releaseSection([&] { DeleteObject(section); });
  HGDIOBJ old = SelectObject(memory, section);
  // The guards run in reverse order: the old bitmap is selected back, then the section is deleted,
  // then the DC.
  ScopeGuard deselect([&] { SelectObject(memory, old); });
  BitBlt(memory, 0, 0, W, H, dc, r.Left, r.Top, SRCCOPY);
  // GDI may hold calls back in a batch. The copy of the canvas must be finished before the loop
  // reads the pixels directly.
  GdiFlush();
  auto* trns = ChunkList.FirstOf<TChunktRNS>();
  auto blend = [](int a, int s, int d) { return Byte((a * s + (255 - a) * d + 255) >> 8); };
  for (int y = 0; y < H; ++y) {
    // Maps a target row to its source row: from 2 rows to 3, fy is 1.5 and row 2 reads int(1.33) =
    // 1. The minimum keeps rounding from going past the last row.
    const int sy = std::min(b.Height - 1, int(y / fy));
    Byte* d = static_cast<Byte*>(bits) + std::size_t(y) * std::size_t(W) * 4;
    for (int x = 0; x < W; ++x, d += 4) {
      const int sx = std::min(b.Width - 1, int(x / fx));
      int alpha, red, green, blue;
      if (header->ColorType == 6) {
        // The buffer holds three bytes per pixel in the order blue, green, red; alpha is kept
        // apart from them.
        const Byte* p = b.RowAddress(sy) + std::size_t(sx) * 3;
        alpha = b.AlphaAt(sx, sy), blue = p[0], green = p[1], red = p[2];
      } else if (header->ColorType == 4) {
        // For grey with alpha the stored byte is the grey level itself, so it serves all three
        // channels without the colour table.
        alpha = b.AlphaAt(sx, sy), red = green = blue = b.IndexAt(sx, sy);
      } else {
        // Indices beyond the palette read the zeroed table: they never raise while painting.
        const Byte index = b.IndexAt(sx, sy);
        const TPngQuad& q = b.ColorTable[index];
        // The tRNS alpha belongs to the palette entry, not to the pixel. Without that chunk the
        // pixel is opaque.
        alpha = trns ? trns->AlphaValues[index] : 255, red = q.Red, green = q.Green, blue = q.Blue;
      }
      if (alpha == 0) continue;
      // The section stores blue, green, red; its fourth byte is left alone.
      d[0] = blend(alpha, blue, d[0]), d[1] = blend(alpha, green, d[1]), d[2] = blend(alpha, red, d[2]);
    }
  }
  BitBlt(dc, r.Left, r.Top, W, H, memory, 0, 0, SRCCOPY);
}

// Null empties the picture. Another TPNGObject is copied with its chunks, a bitmap is converted,
// and other classes are left to TGraphic.
void TPNGObject::Assign(TPersistent* source) {
  if (!source) {
    DropAllChunks();
    Changed(this);
  } else if (auto* png = dynamic_cast<TPNGObject*>(source)) {
    CopyPngFrom(*png);
    Changed(this);
  } else if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
    // ColorToRGB resolves system colours such as clBtnFace to real RGB values, which a key colour
    // needs.
    AdoptBitmapHandle(bitmap->Handle(), bitmap->Transparent(), ColorToRGB(bitmap->TransparentColor()));
    Changed(this);
  } else {
    TGraphic::Assign(source);
  }
}

void TPNGObject::AssignTo(TPersistent* dest) {
  if (auto* png = dynamic_cast<TPNGObject*>(dest)) {
    png->CopyPngFrom(*this);
    png->Changed(png);
    return;
  }
  auto* bitmap = dynamic_cast<TBitmap*>(dest);
  if (!bitmap) return TGraphic::AssignTo(dest);
  // Without a header the target bitmap stays as it was.
  if (!HasHeader()) return;
  const TDibInfo info = BufferInfo();
  HDC screen = GetDC(nullptr);
  HBITMAP ddb = CreateDIBitmap(screen, &BitmapInfoOf(info)->bmiHeader, CBM_INIT,
                               HeaderChunk()->ImageBuffer.Pixels.data(), BitmapInfoOf(info), DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (!ddb) RaisePngError(&EPNGOutMemory::ClassInfo, EPNGOutMemoryText);
  bitmap->SetHandle(ddb);
  // A key colour can be carried over to the bitmap; graded alpha is not, and only the colours of
  // such a picture arrive.
  if (TransparencyKind() == TPNGTransparencyMode::KeyColorTransparency) {
    bitmap->SetTransparentColor(TColor(KeyColor()));
    bitmap->SetTransparent(true);
  }
}

void TPNGObject::AdoptBitmapHandle(HBITMAP handle, bool transparent, TColor transparentColor) {
  BITMAP description{};
  // A null or unusable handle returns before the chunks are dropped, so the old picture survives.
  if (!handle || !GetObjectW(handle, sizeof description, &description)) return;
  const int bits = description.bmBitsPixel * description.bmPlanes;
  DropAllChunks();
  auto* header = AddChunk<TChunkIHDR>(this);
  // Below 16 bits the image becomes a palette image of the same depth; from 16 bits on it is
  // stored as RGB with 8 bits per channel.
  TChunkPLTE* palette = bits < 16 ? AddChunk<TChunkPLTE>(this) : nullptr;
  TChunktRNS* trns = transparent ? AddChunk<TChunktRNS>(this) : nullptr;
  AddChunk<TChunkIDAT>(this);
  AddChunk<TChunkIEND>(this);
  header->Width = Cardinal(description.bmWidth);
  header->Height = Cardinal(std::abs(description.bmHeight));
  header->BitDepth = bits < 16 ? Byte(bits) : 8;
  header->ColorType = bits < 16 ? 3 : 2;
  header->CompressionMethod = header->FilterMethod = header->InterlaceMethod = 0;
  // The buffer is laid out from the header fields, so they must be set before, and BufferInfo can
  // describe the buffer only after it.
  header->PrepareImageBuffer();
  TDibInfo info = BufferInfo();
  HDC dc = CreateCompatibleDC(nullptr);
  // Converts the bitmap to the layout in info and, for palette images, also fills in info.Colors,
  // which is read below.
  GetDIBits(dc, handle, 0, UINT(header->Height), header->ImageBuffer.Pixels.data(), BitmapInfoOf(info),
            DIB_RGB_COLORS);
  DeleteDC(dc);
  if (palette) {
    // A depth of 4 gives 16 entries, a depth of 8 gives 256, used or not.
    palette->EntryCount = 1u << bits;
    for (int i = 0; i < (1 << bits); ++i) {
      const TDibColor& q = info.Colors[i];
      header->ImageBuffer.ColorTable[i] = {q.rgbBlue, q.rgbGreen, q.rgbRed, 0};
    }
  }
  if (trns) trns->SetKeyColor(Cardinal(transparentColor));
}

void TPNGObject::LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) {
  auto bitmap = Own(Create<TBitmap>());
  bitmap->LoadFromClipboardFormat(format, data, palette);
  // GetDIBits copies the pixels, so the local bitmap may go afterwards. Clipboard pictures come in
  // without transparency.
  AdoptBitmapHandle(bitmap->Handle(), false, 0);
  Changed(this);
}

void TPNGObject::SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) {
  auto bitmap = Own(Create<TBitmap>());
  bitmap->SetSize(Width(), Height());
  // What is handed out is the picture as drawn on a fresh bitmap, so alpha and key colour are lost
  // in the clipboard form.
  Draw(bitmap->Canvas(), TRect{0, 0, Width(), Height()});
  bitmap->SaveToClipboardFormat(format, data, palette);
}

}  // namespace tk
