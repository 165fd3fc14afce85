// GIF frames rendered into 8-bit toolkit bitmaps with monochrome masks, and drawn through them.
#include "codecs/gif/win32/GIFFrameBitmap.h"

#include <algorithm>
#include <vector>

#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/win32/DIB.h"
#include "codecs/gif/win32/GIFDrawing.h"
#include "codecs/gif/win32/GIFPalettes.h"
#include "toolkit/graphics/Palette.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

TGIFFrameBitmaps* Cache(const TGIFSubImage* frame) {
  return dynamic_cast<TGIFFrameBitmaps*>(frame->RenderCache.get());
}

TGIFFrameBitmaps& EnsureCache(TGIFSubImage* frame) {
  if (!Cache(frame)) frame->RenderCache = std::make_unique<TGIFFrameBitmaps>();
  return *Cache(frame);
}

TOwned<TBitmap> NewFrameBitmap(const TGIFSubImage* frame) {
  auto bitmap = Own(Create<TBitmap>());
  if (Int64{frame->Width()} * frame->Height() > SmallStartPixels) bitmap->SetPixelFormat(pf1bit);
  return bitmap;
}

}  // namespace

bool HasRenderedBitmap(const TGIFSubImage* frame) {
  const TGIFFrameBitmaps* cache = Cache(frame);
  return cache && cache->RenderedBitmap;
}

TBitmap* NewRenderedBitmap(TGIFSubImage* frame) {
  TGIFFrameBitmaps& cache = EnsureCache(frame);
  cache.RenderedBitmap = Own(Create<TBitmap>());
  return cache.RenderedBitmap.get();
}

HBITMAP FrameMask(const TGIFSubImage* frame) {
  const TGIFFrameBitmaps* cache = Cache(frame);
  return cache ? cache->Mask.Get() : nullptr;
}

void DropMask(TGIFSubImage* frame) {
  if (TGIFFrameBitmaps* cache = Cache(frame)) cache->Mask.Reset();
  frame->MaskPending = true;
}

namespace {

// Monochrome rows of the frame's size, 16-bit aligned with the leftmost pixel in the top bit of the first
// byte, 1 where a pixel holds the transparent colour index; empty when the frame has no transparent
// colour or no pixel holds it.
std::vector<Byte> MaskRows(const TGIFSubImage* frame) {
  if (frame->IsEmpty() || !frame->HasTransparency || !frame->GraphicControlExtension) return {};
  const Byte key = frame->GraphicControlExtension->TransparentIndex();
  const int w = frame->Width(), h = frame->Height();
  const size_t stride = (static_cast<size_t>(w) + 15) / 16 * 2;
  std::vector<Byte> bits(stride * static_cast<size_t>(h));
  bool any = false;
  for (int y = 0; y < h; ++y) {
    const Byte* src = frame->PixelData.data() + Int64{y} * w;
    Byte* row = bits.data() + stride * static_cast<size_t>(y);
    for (int x = 0; x < w; ++x)
      if (src[x] == key) {
        row[x / 8] |= static_cast<Byte>(0x80 >> (x % 8));
        any = true;
      }
  }
  if (!any) bits.clear();
  return bits;
}

TBitmapHandle MaskFromRows(const TGIFSubImage* frame, const std::vector<Byte>& rows) {
  if (rows.empty()) return {};
  return TBitmapHandle(CheckGraphicsCall(CreateBitmap(frame->Width(), frame->Height(), 1, 1, rows.data())));
}

}  // namespace

TBitmapHandle MaskBitmap(const TGIFSubImage* frame) { return MaskFromRows(frame, MaskRows(frame)); }

TFrameRendering RenderFrameIndices(const TGIFSubImage* frame, bool dither, const TRenderRowEvent& onRow) {
  TFrameRendering rendering;
  rendering.Dithered = dither;
  if (frame->IsEmpty()) return rendering;
  if (dither) {
    DitherFrameIndices(frame, rendering.Indices, onRow);
  } else {
    if (onRow)
      for (int y = 0; y < frame->Height(); ++y) onRow(y);
    rendering.Indices = frame->PixelData;
  }
  rendering.MaskBits = MaskRows(frame);
  return rendering;
}

TBitmap* InstallRendering(TGIFSubImage* frame, TFrameRendering rendering) {
  if (frame->IsEmpty() || rendering.Indices.size() != frame->PixelData.size()) return nullptr;
  const int w = frame->Width(), h = frame->Height();
  // The palette the indices were made for: the cube's when dithering, else the frame's colour table's.
  HPALETTE palette = GetFramePalette(frame);
  auto bitmap = NewFrameBitmap(frame);
  {
    TDIBWriter writer(bitmap.get(), palette, h, w, pf8bit);
    for (int y = 0; y < h; ++y)
      std::copy_n(rendering.Indices.data() + Int64{y} * w, w, static_cast<Byte*>(writer.RowPointer(y)));
    writer.HandOver();
  }
  // The DIB's table is padded to 256 entries; the bitmap's palette is the frame's own.
  if (palette) bitmap->SetPalette(CopyPalette(palette));
  // The mask is built once, at the first rendering of a transparent frame.
  const bool maskWanted = frame->MaskPending && frame->HasTransparency;
  frame->MaskPending = false;
  TGIFFrameBitmaps& cache = EnsureCache(frame);
  if (maskWanted && !cache.Mask) cache.Mask = MaskFromRows(frame, rendering.MaskBits);
  cache.RenderedBitmap = std::move(bitmap);
  return cache.RenderedBitmap.get();
}

TBitmap* FrameBitmap(TGIFSubImage* frame) {
  if (HasRenderedBitmap(frame)) return Cache(frame)->RenderedBitmap.get();
  if (frame->IsEmpty()) return nullptr;
  const bool dither = frame->Picture && frame->Picture->DoDither();
  TFrameRendering rendering;
  if (!RenderWithProgress(
          frame, [&](const TRenderRowEvent& onRow) { rendering = RenderFrameIndices(frame, dither, onRow); }))
    return nullptr;
  return InstallRendering(frame, std::move(rendering));
}

bool InstallPreparedRendering(TGIFSubImage* frame, TFrameRendering& rendering) {
  const bool dither = frame->Picture && frame->Picture->DoDither();
  if (HasRenderedBitmap(frame) || rendering.Dithered != dither ||
      rendering.Indices.size() != frame->PixelData.size())
    return false;
  // The rows were made on the painter's thread; the reports are those of a rendering made here.
  return RenderWithProgress(frame,
                            [&](const TRenderRowEvent& onRow) {
                              for (int y = 0; y < frame->Height(); ++y) onRow(y);
                            }) &&
         InstallRendering(frame, std::move(rendering)) != nullptr;
}

bool EnsureMask(TGIFSubImage* frame) {
  if (frame->MaskPending && frame->HasTransparency) {
    frame->DropRenderedBitmap();
    FrameBitmap(frame);
  }
  return FrameMask(frame) != nullptr;
}

void StretchDrawFrame(TGIFSubImage* frame, TCanvas* canvas, const TRect& r, bool transparent, bool tile) {
  const int stepX = frame->Picture ? frame->Picture->ScreenWidth() : 0;
  const int stepY = frame->Picture ? frame->Picture->ScreenHeight() : 0;
  const int w = frame->Width(), h = frame->Height();
  auto eachPlace = [&](auto&& draw) {
    if (!tile) {
      draw(r);
      return;
    }
    ForEachTile(r, r.Left + frame->Left(), r.Top + frame->Top(), stepX, stepY, [&](int x, int y) {
      draw(TRect{x, y, x + w, y + h});
    });
  };
  if (transparent && frame->HasTransparency && EnsureMask(frame)) {
    TBitmap* bitmap = FrameBitmap(frame);
    if (!bitmap) return;
    HDC source = bitmap->Canvas()->Handle();
    TMemoryDC maskDC(canvas->Handle());
    TSelectGuard select(maskDC.Get(), FrameMask(frame));
    HDC target = canvas->Handle();
    eachPlace([&](const TRect& place) {
      MaskedStretchBlt(target, place.Left, place.Top, place.Right - place.Left, place.Bottom - place.Top,
                       source, 0, 0, w, h, maskDC.Get(), 0, 0);
    });
    canvas->Changed();
    return;
  }
  TBitmap* bitmap = FrameBitmap(frame);
  if (!bitmap) return;
  eachPlace([&](const TRect& place) { canvas->StretchDraw(place, bitmap); });
}

namespace {

// The raster operation that keeps the destination where the mask holds 1 and copies the source where it
// holds 0.
constexpr DWORD kKeepWhereMasked = (SRCCOPY << 8 & 0xFF000000) | 0x00AA0029;

// The palette selected into `dc`, read by selecting the default one in and back out.
HPALETTE SelectedPalette(HDC dc) {
  TPaletteHandle probe(CreateSystemPalette16());
  HPALETTE current = SelectPalette(dc, probe.Get(), TRUE);
  SelectPalette(dc, current, TRUE);
  return current;
}

}  // namespace

void MaskedStretchBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh,
                      HDC mask, int mx, int my) {
  if (w == sw && h == sh) {
    // MaskBlt wants the mask as a bitmap, not selected anywhere: a stand-in holds its place meanwhile.
    TBitmapHandle standIn(CreateCompatibleBitmap(mask, 1, 1));
    if (standIn) {
      auto* maskBitmap = static_cast<HBITMAP>(SelectObject(mask, standIn.Get()));
      const BOOL done = MaskBlt(dest, x, y, w, h, source, sx, sy, maskBitmap, mx, my, kKeepWhereMasked);
      SelectObject(mask, maskBitmap);
      if (done) return;
    }
  }
  // The source where opaque and black where transparent...
  TMemoryDC colorDC(dest);
  TBitmapHandle color(CheckGraphicsCall(CreateCompatibleBitmap(dest, sw, sh)));
  TSelectGuard selectColor(colorDC.Get(), color.Get());
  TPaletteGuard palette(colorDC.Get(), SelectedPalette(source));
  {
    TMemoryDC invertedDC(dest);
    TBitmapHandle inverted(CheckGraphicsCall(CreateBitmap(sw, sh, 1, 1, nullptr)));
    TSelectGuard selectInverted(invertedDC.Get(), inverted.Get());
    BitBlt(invertedDC.Get(), 0, 0, sw, sh, mask, mx, my, NOTSRCCOPY);
    BitBlt(colorDC.Get(), 0, 0, sw, sh, invertedDC.Get(), 0, 0, SRCCOPY);
  }
  BitBlt(colorDC.Get(), 0, 0, sw, sh, source, sx, sy, SRCAND);
  // ... is ORed into the destination once the mask has cleared the opaque area there.
  const COLORREF text = SetTextColor(dest, RGB(0, 0, 0));
  const COLORREF back = SetBkColor(dest, RGB(255, 255, 255));
  ScopeGuard restoreColors([&] {
    SetTextColor(dest, text);
    SetBkColor(dest, back);
  });
  const int mode = SetStretchBltMode(dest, COLORONCOLOR);
  ScopeGuard restoreMode([&] { SetStretchBltMode(dest, mode); });
  StretchBlt(dest, x, y, w, h, mask, mx, my, sw, sh, SRCAND);
  StretchBlt(dest, x, y, w, h, colorDC.Get(), 0, 0, sw, sh, SRCPAINT);
}

}  // namespace tk
