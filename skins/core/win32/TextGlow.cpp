// The glow of skinned text.
#include "skins/core/win32/TextGlow.h"

#include <algorithm>

#include "skins/core/GlowMasks.h"
#include "skins/core/PixelRects.h"
#include "skins/core/win32/BitmapPlane.h"
#include "skins/core/win32/SkinDrawing.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/Palette.h"

namespace tk {
namespace {

// The mask's margin around the text beyond the glow's size.
constexpr int kGlowMaskMargin = 4;

bool IsMask8(TBitmap* bmp) { return bmp && bmp->HandleType() == bmDIB && bmp->PixelFormat() == pf8bit; }

// An 8-bit mask of the size, white, whose bytes are grey levels (index i is grey i), so that the blur and
// the blend read coverage, not palette positions.
void PrepareMask(TOwned<TBitmap>& mask, int width, int height) {
  if (!IsMask8(mask.get())) {
    mask = Own(Create<TBitmap>());
    mask->SetPalette(CreateGreyPalette());
    mask->SetPixelFormat(pf8bit);
    mask->SetHandleType(bmDIB);
  }
  mask->SetSize(width, height);
  TCanvas* canvas = mask->Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(TRect{0, 0, width, height});
}

void RenderMaskText(TBitmap* mask, TFont* font, const WideString& text, const TRect& t, int flags,
                    UINT format) {
  TCanvas* canvas = mask->Canvas();
  canvas->Font()->Assign(font);
  HDC dc = canvas->Handle();
  const HGDIOBJ oldFont = SelectObject(dc, canvas->Font()->Handle());
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  const struct {
    int flag, dx, dy;
  } sides[] = {{kGlowLeft, -1, 0}, {kGlowUp, 0, -1}, {kGlowRight, 1, 0}, {kGlowDown, 0, 1}};
  for (const auto& side : sides)
    if (flags & side.flag)
      DrawPlainText(dc, text, TRect{t.Left + side.dx, t.Top + side.dy, t.Right + side.dx, t.Bottom + side.dy},
                    format);
  DrawPlainText(dc, text, t, format);
  SelectObject(dc, oldFont);
  GdiFlush();
}

}  // namespace

void BlurBitmap8(TBitmap* bmp, double radius) {
  if (!IsMask8(bmp) || bmp->Empty() || !(radius > 0)) return;
  GdiFlush();
  BlurPlane8(PlaneOf(bmp, 1), radius);
}

void DrawTextGlow(TBitmap* bmp, const WideString& text, const TRect& r, TOwned<TBitmap>& maskCache,
                  TColor color, int glowSize, int flags, UINT format, const TRect* clip) {
  if (!bmp || text.empty()) return;
  // The blur reaches no further than its kernel's taps: a margin past them, as a glow size of 255 asked,
  // only blurred white, a mask of several times the pixels at each render.
  const int spread = glowSize > 0 ? std::min(glowSize, MakeGaussianKernel(glowSize).Size) : 0;
  const int margin = spread + kGlowMaskMargin;
  const int w = r.Right - r.Left, h = r.Bottom - r.Top;
  if (w <= 0 || h <= 0) return;
  const TRect maskRect{r.Left + 1 - margin, r.Top + 1 - margin, r.Right + 1 + margin, r.Bottom + 1 + margin};
  const int maskW = maskRect.Right - maskRect.Left, maskH = maskRect.Bottom - maskRect.Top;
  if (!IsMask8(maskCache.get()) || maskCache->Width() != maskW || maskCache->Height() != maskH) {
    PrepareMask(maskCache, maskW, maskH);
    RenderMaskText(maskCache.get(), bmp->Canvas()->Font(), text,
                   TRect{margin, margin, margin + w, margin + h}, flags, format);
    BlurBitmap8(maskCache.get(), glowSize);
  }
  GdiFlush();
  const TRect reach = clip ? *clip : TRect{0, 0, bmp->Width(), bmp->Height()};
  const TPixelPlane part = PlanePart(Plane32(bmp), reach);
  if (!part.Bits) return;
  BlendColorThroughMask8(part, maskRect.Left - std::max<Longint>(reach.Left, 0),
                         maskRect.Top - std::max<Longint>(reach.Top, 0), PlaneOf(maskCache.get(), 1),
                         ColorToRGB(color));
}

}  // namespace tk
