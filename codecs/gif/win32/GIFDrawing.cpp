// Drawing image buffers and GIF frames on toolkit canvases.
#include "codecs/gif/win32/GIFDrawing.h"

#include "codecs/gif/GIFPainterClock.h"
#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/GIFSubImage.h"
#include "codecs/gif/win32/GIFFrameBitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Copies the RGBA pixels into a temporary 32-bit DIB section in the BGRA order GDI expects, then
// lets GDI stretch that onto `dest`. An empty image or rectangle, or a failure to create the DIB
// or memory DC, returns quietly without drawing or calling Changed.
void DrawImageBuffer(TCanvas* canvas, const TRect& dest, const TImageBuffer& image, bool transparent) {
  if (image.Width <= 0 || image.Height <= 0 || dest.Right <= dest.Left || dest.Bottom <= dest.Top) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = image.Width;
  info.bmiHeader.biHeight = -image.Height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib) return;
  ScopeGuard freeDib([&] { DeleteObject(dib); });
  // Premultiplied BGRA: alpha is 0 or 255, so a transparent pixel is all zero.
  auto* out = static_cast<Byte*>(bits);
  // Rows of 32-bit pixels need no padding, so one running index covers the whole picture; widening
  // before multiplying keeps the product from overflowing int.
  const size_t count = static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height);
  for (size_t i = 0; i < count; ++i) {
    const Byte* p = image.Pixels.data() + 4 * i;
    const bool opaque = p[3] != 0 || !transparent;
    out[4 * i] = opaque ? p[2] : 0;
    out[4 * i + 1] = opaque ? p[1] : 0;
    out[4 * i + 2] = opaque ? p[0] : 0;
    out[4 * i + 3] = opaque ? 255 : 0;
  }
  HDC target = canvas->Handle();
  HDC memory = CreateCompatibleDC(target);
  if (!memory) return;
  ScopeGuard freeDc([&] { DeleteDC(memory); });
  HGDIOBJ old = SelectObject(memory, dib);
  // Guards run in reverse order: the DIB is deselected first, then the DC is deleted, then the
  // DIB, since GDI does not delete a bitmap still selected into a DC.
  ScopeGuard restore([&] { SelectObject(memory, old); });
  const int w = dest.Right - dest.Left, h = dest.Bottom - dest.Top;
  if (transparent) {
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(target, dest.Left, dest.Top, w, h, memory, 0, 0, image.Width, image.Height, blend);
  } else {
    // COLORONCOLOR drops surplus pixels when shrinking instead of combining them; the canvas's
    // previous mode is put back afterwards.
    const int mode = SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, dest.Left, dest.Top, w, h, memory, 0, 0, image.Width, image.Height, SRCCOPY);
    SetStretchBltMode(target, mode);
  }
  canvas->Changed();
}

TRect ScaleFrameRect(const TGIFSubImage* frame, const TRect& r) {
  const Longint W = frame->Picture ? frame->Picture->ScreenWidth() : frame->Width();
  const Longint H = frame->Picture ? frame->Picture->ScreenHeight() : frame->Height();
  const Longint w = r.Right - r.Left, h = r.Bottom - r.Top;
  // A screen of size 0 cannot be scaled: the frame takes the whole rectangle.
  if (W <= 0 || H <= 0) return r;
  // Each edge is scaled on its own rather than adding a scaled width, so frames that touch on the
  // screen still touch here. With r.Left 10, w 50 and W 100, an edge at 25 becomes 10 + 13 = 23
  // for both neighbours.
  return {r.Left + MulDiv(frame->Left(), w, W), r.Top + MulDiv(frame->Top(), h, H),
          r.Left + MulDiv(frame->Left() + frame->Width(), w, W),
          r.Top + MulDiv(frame->Top() + frame->Height(), h, H)};
}

void DrawFrame(TGIFSubImage* frame, TCanvas* canvas, const TRect& r, bool transparent, bool tile) {
  if (frame->IsEmpty()) return;
  // Tiles keep their own size and StretchDrawFrame adds the frame's offset itself, so `r` goes
  // through unscaled.
  StretchDrawFrame(frame, canvas, tile ? r : ScaleFrameRect(frame, r), transparent, tile);
}

}  // namespace tk
