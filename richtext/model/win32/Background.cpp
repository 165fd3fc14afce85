// Document backgrounds: their picture, palette copies and screen painting.
#include "richtext/model/win32/Background.h"

#include "richtext/model/ScreenAndDevice.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/win32/GraphicRoutines.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Keeps a document's background picture and paints it on the screen or prints it. AssignImage sets
// the picture and passes the palette on to UpdatePaletted, which may make a second,
// palette-matched copy; Draw and Print use that copy when there is one. Both fill the colour where
// the picture would leave it visible, then let BackgroundCopies work out where the copies go. Draw
// works in pixels of its device context, while Print prepares a work bitmap at screen size and has
// PrintGraphic scale it.
TK_IMPLEMENT_CLASS(TRPBackground, TObject)

namespace {

TGraphicClass ClassOf(const TGraphic* graphic) { return static_cast<TGraphicClass>(graphic->ClassType()); }

// The target class may differ from the source's, in which case Assign converts; UpdatePaletted
// turns a JPEG into a bitmap this way.
TOwned<TGraphic> CopyOf(TGraphic* graphic, TGraphicClass cls) {
  TOwned<TGraphic> copy(cls->Create());
  copy->Assign(graphic);
  return copy;
}

bool HasPicture(const TGraphic* graphic) { return graphic && !graphic->Empty(); }

}  // namespace

TRPBackground::TRPBackground(bool createBitmap) {
  // An empty bitmap still counts as no picture in the checks below until something is loaded into
  // it.
  if (createBitmap) Image.reset(Create<TBitmap>());
}

TRPBackground::~TRPBackground() = default;

void TRPBackground::FreeImage() {
  ImageCopy.reset();
  Image.reset();
}

TOwned<TGraphic> TRPBackground::DetachImage() {
  // The copy must go too, or Shown would keep returning it after the picture has left.
  ImageCopy.reset();
  return std::move(Image);
}

void TRPBackground::AssignImage(TGraphic* graphic, TRPPaletteAction paletteMode, const LOGPALETTE* logPalette,
                                bool copy) {
  // Has to come before FreeImage, which would otherwise destroy the very graphic that is about to
  // be copied or taken over.
  if (graphic == Image.get()) return;
  FreeImage();
  if (graphic) Image = copy ? CopyOf(graphic, ClassOf(graphic)) : TOwned<TGraphic>(graphic);
  UpdatePaletted(paletteMode, logPalette);
}

void TRPBackground::UpdatePaletted(TRPPaletteAction action, const LOGPALETTE* logPalette) {
  // Dropped in every case, so a copy made for an earlier palette does not survive a call that
  // makes no new one.
  ImageCopy.reset();
  if (!HasPicture(Image.get()) || !logPalette) return;
  switch (action) {
    case rppaAssignPalette:
      // Changes the picture itself, so no second copy is needed.
      SetGraphicPalette(Image.get(), logPalette);
      break;
    case rppaCreateCopies:
    case rppaCreateCopiesEx: {
      // Only the Ex action turns a JPEG into a bitmap; other pictures are copied in their own
      // class.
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

// Not the opposite of IsVisible: a picture style without a picture, or a picture under bsNoBitmap,
// makes both false.
bool TRPBackground::IsEmpty() const { return Style == bsNoBitmap && !HasPicture(Image.get()); }

bool TRPBackground::IsVisible() const { return Style != bsNoBitmap && HasPicture(Image.get()); }

bool TRPBackground::NeedsColorFill() const {
  return HasPicture(Image.get()) && (Image->Transparent() || IsPlacedStyle(Style));
}

bool TRPBackground::ScrollRequiresFullRedraw() const {
  // Tiles that scroll with the document are the one picture style whose painted pixels can be
  // moved.
  return HasPicture(Image.get()) && Style != bsNoBitmap && Style != bsTiledAndScrolled;
}

void TRPBackground::Draw(TCanvas* canvas, const TRect& r, int hScroll, int vScroll, int originX, int originY,
                         int fullWidth, int fullHeight, TColor color, bool clip) {
  HDC dc = canvas->Handle();
  int saved = 0;
  if (clip) {
    saved = SaveDC(dc);
    // The clip comes before the origin moves because r is still in the old coordinates. The SaveDC
    // above comes first so that one restore undoes both.
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    OffsetViewportOrgEx(dc, r.Left, r.Top, nullptr);
  }
  // A guard, because the function returns early when there is no picture or no copy to draw.
  ScopeGuard restore([&] {
    if (saved) RestoreDC(dc, saved);
  });
  TGraphic* g = Shown();
  const bool picture = HasPicture(g);
  const TRect part{0, 0, r.Right - r.Left, r.Bottom - r.Top};
  // An opaque picture that is stretched or tiled covers the whole part, so the colour under it
  // would be painted for nothing.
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
      // Relative to r's corner, which is where the drawing origin lies with or without clip.
      const TRect c = copies.At(col, row);
      if (source)
        BitBlt(dc, c.Left, c.Top, c.Right - c.Left, c.Bottom - c.Top, source, 0, 0, SRCCOPY);
      else if (Style == bsStretched)
        canvas->StretchDraw(c, g);
      else
        canvas->Draw(c.Left, c.Top, g);
    }
}

void TRPBackground::Print(TCanvas* canvas, const TRect& r, const TRect& fullRect,
                          IRPBackgroundUnderlay* underlay, const LOGPALETTE* logPalette, bool canStretch,
                          TColor color, const TRPScreenAndDevice& res) {
  HDC dc = canvas->Handle();
  const int saved = SaveDC(dc);
  ScopeGuard restore([&] { RestoreDC(dc, saved); });
  // Where r starts inside the whole area: with r.Left 300 and fullRect.Left 100, x0 is 200.
  const int x0 = r.Left - fullRect.Left, y0 = r.Top - fullRect.Top;
  IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  OffsetViewportOrgEx(dc, r.Left, r.Top, nullptr);
  const TRect part{0, 0, r.Right - r.Left, r.Bottom - r.Top};
  TGraphic* g = Shown();
  const bool picture = HasPicture(g);
  // Transparency is no reason to fill here, unlike in Draw, because the work bitmap gets the
  // colour under the picture itself.
  if (color != clNone && (!picture || Style == bsNoBitmap || IsPlacedStyle(Style))) {
    HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
    ScopeGuard freeBrush([&] { DeleteObject(brush); });
    const RECT fill{part.Left, part.Top, part.Right, part.Bottom};
    FillRect(dc, &fill, brush);
  }
  if (!picture || Style == bsNoBitmap) return;

  // The picture on its colour (or alone), at its screen size, is what each copy prints.
  TOwned<TBitmap> work(Create<TBitmap>());
  work->SetSize(g->Width(), g->Height());
  if (logPalette) SetGraphicPalette(work.get(), logPalette);
  // With no colour to lay under a transparent picture, the work bitmap stays without it for now;
  // the content goes in first and the picture over it, at the place where it is printed.
  const bool underContent = g->Transparent() && color == clNone;
  if (color != clNone) {
    work->Canvas()->Brush()->SetColor(color);
    work->Canvas()->FillRect({0, 0, work->Width(), work->Height()});
  }
  if (!g->Transparent() || color != clNone) work->Canvas()->Draw(0, 0, g);
  const int fullWidth = fullRect.Right - fullRect.Left, fullHeight = fullRect.Bottom - fullRect.Top;
  if (Style == bsStretched) {
    // The area's size in screen pixels, from which PrintGraphic scales back to the device.
    const int w = DeviceToScreenX(fullWidth, res), h = DeviceToScreenY(fullHeight, res);
    if (underContent) {
      work->SetSize(w, h);
      // The whole area at once: the content from the area's own corner.
      if (underlay) underlay->DrawItemPartToBitmap(0, 0, work.get());
      work->Canvas()->StretchDraw({0, 0, w, h}, g);
    }
    // The origin is r's corner, so the area's corner lies at minus (x0, y0), and the clip keeps
    // only r. Without content underneath, the work bitmap still has the picture's own size and is
    // stretched to w by h here. The height is passed before the width.
    PrintGraphic(canvas, -x0, -y0, canStretch, work.get(), res, h, w);
    return;
  }
  // Copies laid out in fullRect's coordinates, placed relative to r's corner (the drawing origin).
  const TRPBackgroundRepaint repaint{Style == bsTiledAndScrolled ? bsTiled : Style,
                                     {x0, y0, x0 + part.Right, y0 + part.Bottom},
                                     ScreenToDeviceX(g->Width(), res),
                                     ScreenToDeviceY(g->Height(), res),
                                     fullWidth,
                                     fullHeight,
                                     0,
                                     0};
  // Paper has no scroll position, so the offsets are 0 and scrolled tiles are laid out as plain
  // ones.
  const TRPBackgroundCopies copies = BackgroundCopies(repaint);
  for (int row = 0; row < copies.Rows; ++row)
    for (int col = 0; col < copies.Columns; ++col) {
      const TRect c = copies.At(col, row);
      // Every copy lies over different content, so the work bitmap is refilled each time. Adding
      // x0 and y0 turns a position relative to r into one in fullRect before the conversion to
      // screen pixels: c.Left -50 with x0 200 asks for the content at device pixel 150.
      if (underContent) {
        if (underlay)
          underlay->DrawItemPartToBitmap(DeviceToScreenX(c.Left + x0, res), DeviceToScreenY(c.Top + y0, res),
                                         work.get());
        work->Canvas()->Draw(0, 0, g);
      }
      PrintGraphic(canvas, c.Left, c.Top, canStretch, work.get(), res, work->Height(), work->Width());
    }
}

}  // namespace tk
