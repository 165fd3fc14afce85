// Document backgrounds: their picture, palette copies and screen painting.
#include "richtext/model/win32/Background.h"

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

TK_IMPLEMENT_CLASS(TRPBackground, TObject)

namespace {

TGraphicClass ClassOf(const TGraphic* graphic) { return static_cast<TGraphicClass>(graphic->ClassType()); }

TOwned<TGraphic> CopyOf(TGraphic* graphic, TGraphicClass cls) {
  TOwned<TGraphic> copy(cls->Create());
  copy->Assign(graphic);
  return copy;
}

bool HasPicture(const TGraphic* graphic) { return graphic && !graphic->Empty(); }

// Gives the graphic a palette made from the entries; JPEG images take one only with 8-bit pixels.
void SetGraphicPalette(TGraphic* graphic, const LOGPALETTE* logPalette) {
  if (!logPalette) return;
  if (auto* jpeg = dynamic_cast<TJPEGImage*>(graphic)) jpeg->SetPixelFormat(jf8Bit);
  HPALETTE palette = CreatePalette(logPalette);
  graphic->SetPalette(palette);
  // A graphic that keeps a copy of the palette leaves ours to us.
  if (graphic->Palette() != palette) DeleteObject(palette);
}

}  // namespace

TRPBackground::TRPBackground(bool createBitmap) {
  if (createBitmap) Image.reset(Create<TBitmap>());
}

TRPBackground::~TRPBackground() = default;

void TRPBackground::FreeImage() {
  ImageCopy.reset();
  Image.reset();
}

void TRPBackground::AssignImage(TGraphic* graphic, TRPPaletteAction paletteMode, const LOGPALETTE* logPalette,
                                bool copy) {
  if (graphic == Image.get()) return;
  FreeImage();
  if (graphic) Image = copy ? CopyOf(graphic, ClassOf(graphic)) : TOwned<TGraphic>(graphic);
  UpdatePaletted(paletteMode, logPalette);
}

void TRPBackground::UpdatePaletted(TRPPaletteAction action, const LOGPALETTE* logPalette) {
  ImageCopy.reset();
  if (!HasPicture(Image.get()) || !logPalette) return;
  switch (action) {
    case rppaAssignPalette:
      SetGraphicPalette(Image.get(), logPalette);
      break;
    case rppaCreateCopies:
    case rppaCreateCopiesEx: {
      const bool jpegAsBitmap = action == rppaCreateCopiesEx && Is<TJPEGImage>(Image.get());
      ImageCopy = CopyOf(Image.get(), jpegAsBitmap ? &TBitmap::ClassInfo : ClassOf(Image.get()));
      SetGraphicPalette(ImageCopy.get(), logPalette);
      // Drawing the copy must not realise its palette again over the control's.
      if (auto* bitmap = dynamic_cast<TBitmap*>(ImageCopy.get())) bitmap->SetIgnorePalette(true);
      break;
    }
    case rppaDoNothing:
      break;
  }
}

bool TRPBackground::IsEmpty() const { return Style == bsNoBitmap && !HasPicture(Image.get()); }

bool TRPBackground::IsVisible() const { return Style != bsNoBitmap && HasPicture(Image.get()); }

bool TRPBackground::NeedsColorFill() const {
  return HasPicture(Image.get()) && (Image->Transparent() || IsPlacedStyle(Style));
}

bool TRPBackground::ScrollRequiresFullRedraw() const {
  return HasPicture(Image.get()) && Style != bsNoBitmap && Style != bsTiledAndScrolled;
}

void TRPBackground::Draw(TCanvas* canvas, const TRect& r, int hScroll, int vScroll, int originX, int originY,
                         int fullWidth, int fullHeight, TColor color, bool clip) {
  HDC dc = canvas->Handle();
  int saved = 0;
  if (clip) {
    saved = SaveDC(dc);
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    OffsetViewportOrgEx(dc, r.Left, r.Top, nullptr);
  }
  ScopeGuard restore([&] {
    if (saved) RestoreDC(dc, saved);
  });
  TGraphic* g = Shown();
  const bool picture = HasPicture(g);
  const TRect part{0, 0, r.Right - r.Left, r.Bottom - r.Top};
  if (color != clNone && (!picture || g->Transparent() || Style == bsNoBitmap || IsPlacedStyle(Style))) {
    // A brush of our own: the canvas's would be left selected into a context that is restored below.
    HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
    ScopeGuard freeBrush([&] { DeleteObject(brush); });
    const RECT fill{part.Left, part.Top, part.Right, part.Bottom};
    FillRect(dc, &fill, brush);
  }
  if (!picture) return;
  TRPBackgroundRepaint repaint{
      Style,      {r.Left - originX, r.Top - originY, r.Right - originX, r.Bottom - originY},
      g->Width(), g->Height(),
      fullWidth,  fullHeight,
      hScroll,    vScroll};
  const TRPBackgroundCopies copies = BackgroundCopies(repaint);
  if (copies.Empty()) return;
  // An opaque blit from the bitmap's own canvas is much faster than drawing it as a graphic; it ignores
  // the bitmap's transparency, which the colour fill above has already made up for.
  auto* bitmap = Style != bsStretched ? dynamic_cast<TBitmap*>(g) : nullptr;
  HDC source = bitmap ? bitmap->Canvas()->Handle() : nullptr;
  for (int row = 0; row < copies.Rows; ++row)
    for (int col = 0; col < copies.Columns; ++col) {
      const TRect c = copies.At(col, row);
      if (source)
        BitBlt(dc, c.Left, c.Top, c.Right - c.Left, c.Bottom - c.Top, source, 0, 0, SRCCOPY);
      else if (Style == bsStretched)
        canvas->StretchDraw(c, g);
      else
        canvas->Draw(c.Left, c.Top, g);
    }
}

}  // namespace tk
