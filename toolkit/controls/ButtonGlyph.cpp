// TButtonGlyph: state images, layout and drawing of buttons with glyphs.
#include "toolkit/controls/ButtonGlyph.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "toolkit/controls/GraphicControl.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/GdiObjects.h"
#include "toolkit/graphics/Themes.h"

namespace tk {

TK_IMPLEMENT_CLASS(TButtonGlyph, TObject)

TButtonGlyph::TButtonGlyph() : FOriginal(std::make_unique<TBitmap>()) {
  FOriginal->OnChange = TNotifyEvent(this, &TButtonGlyph::GlyphChanged);
}

TButtonGlyph::~TButtonGlyph() { FOriginal->OnChange = nullptr; }

void TButtonGlyph::Invalidate() {
  std::fill(std::begin(FIndexes), std::end(FIndexes), -1);
  FGlyphList.reset();
  FMask.reset();
}

void TButtonGlyph::GlyphChanged(TObject*) {
  if (FUpdating) return;
  Invalidate();
  // A bitmap of square glyphs side by side tells how many it holds.
  const int w = FOriginal->Width(), h = FOriginal->Height();
  if (h > 0 && w % h == 0 && w / h >= 1 && w / h <= ButtonStateCount) FNumGlyphs = w / h;
  Changed();
}

void TButtonGlyph::Changed() {
  if (OnChange) OnChange(this);
}

void TButtonGlyph::SetGlyph(TBitmap* value) {
  Invalidate();
  TBitmap empty;
  FOriginal->Assign(value ? value : &empty);
}

void TButtonGlyph::SetNumGlyphs(int value) {
  value = std::clamp(value, 1, ButtonStateCount);
  if (value == FNumGlyphs) return;
  FNumGlyphs = value;
  Invalidate();
  Changed();
}

void TButtonGlyph::SetLayout(TButtonLayout value) {
  if (value == FLayout) return;
  FLayout = value;
  Changed();
}

void TButtonGlyph::SetMargin(int value) {
  if (value == FMargin || value < -1) return;
  FMargin = value;
  Changed();
}

void TButtonGlyph::SetSpacing(int value) {
  if (value == FSpacing) return;
  FSpacing = value;
  Changed();
}

TSize TButtonGlyph::GlyphSize() const {
  if (FOriginal->Empty() || FNumGlyphs <= 0) return {};
  return {FOriginal->Width() / FNumGlyphs, FOriginal->Height()};
}

int TButtonGlyph::CreateButtonGlyph(TButtonState state) {
  if (state == bsDown && FNumGlyphs < 3) state = bsUp;
  if (FIndexes[state] != -1) return FIndexes[state];
  const TSize size = GlyphSize();
  if (size.cx <= 0 || size.cy <= 0) return -1;
  if (!FGlyphList) FGlyphList = std::make_unique<TImageList>(size.cx, size.cy);
  const TColor transparent = FOriginal->TransparentColor();
  std::unique_ptr<TBitmap> image(Create<TBitmap>());
  image->SetSize(size.cx, size.cy);
  TCanvas* canvas = image->Canvas();
  const TRect target = Rect(0, 0, size.cx, size.cy);
  const TRect source = Bounds(SourceSlot(state) * size.cx, 0, size.cx, size.cy);
  if (IsEmbossed(state)) {
    std::unique_ptr<TBitmap> embossed = EmbossedGlyph(source, transparent);
    canvas->CopyRect(target, embossed->Canvas(), target);
  } else {
    canvas->CopyRect(target, FOriginal->Canvas(), source);
  }
  FIndexes[state] = FGlyphList->AddMasked(image.get(), transparent);
  return FIndexes[state];
}

namespace {
// A pixel of a 32-bit DIB row (blue, green, red, unused) as a colour (red in the low byte), and back.
TColor ButtonGlyphDibColor(std::uint32_t pixel) {
  return static_cast<TColor>(((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF));
}
std::uint32_t ButtonGlyphDibPixel(TColor color) {
  const auto c = static_cast<std::uint32_t>(color);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
}  // namespace

std::unique_ptr<TBitmap> TButtonGlyph::EmbossedGlyph(const TRect& source, TColor transparent) {
  // The embossed look: every dark pixel of the up glyph becomes a shadow pixel with a highlight pixel one
  // down and right of it. Worked out on the rows of a 32-bit bitmap: a glyph asked its pixels one call at
  // a time took longer than the whole first paint of a window of glyph buttons.
  const int w = RectWidth(source), h = RectHeight(source);
  std::unique_ptr<TBitmap> bitmap(Create<TBitmap>());
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(w, h);
  bitmap->Canvas()->CopyRect(Rect(0, 0, w, h), FOriginal->Canvas(), source);
  const TColor clear = ColorToRGB(transparent);
  std::vector<bool> dark(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const std::uint32_t*>(bitmap->ScanLine(y));
    for (int x = 0; x < w; ++x) {
      const TColor c = ButtonGlyphDibColor(row[x]);
      dark[static_cast<std::size_t>(y * w + x)] =
          c != clear && ColorRed(c) + ColorGreen(c) + ColorBlue(c) < 3 * 0xC0;
    }
  }
  const std::uint32_t highlight = ButtonGlyphDibPixel(ColorToRGB(clBtnHighlight));
  const std::uint32_t shadow = ButtonGlyphDibPixel(ColorToRGB(clBtnShadow));
  const auto isDark = [&](int x, int y) {
    return x >= 0 && y >= 0 && dark[static_cast<std::size_t>(y * w + x)];
  };
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<std::uint32_t*>(bitmap->ScanLine(y));
    for (int x = 0; x < w; ++x)
      row[x] = isDark(x, y) ? shadow : isDark(x - 1, y - 1) ? highlight : ButtonGlyphDibPixel(clear);
  }
  return bitmap;
}

void TButtonGlyph::CalcButtonLayout(TCanvas* canvas, const TRect& client, const TPoint& offset,
                                    const WideString& caption, TButtonLayout layout, int margin, int spacing,
                                    TPoint& glyphPos, TRect& textBounds, int biDiFlags, bool wordWrap) {
  if (biDiFlags & DT_RIGHT) {
    if (layout == blGlyphLeft)
      layout = blGlyphRight;
    else if (layout == blGlyphRight)
      layout = blGlyphLeft;
  }
  const TPoint clientSize{RectWidth(client), RectHeight(client)};
  const TSize glyph = GlyphSize();
  const TPoint glyphSize{glyph.cx, glyph.cy};
  TPoint textSize;
  if (caption.empty()) {
    textBounds = Rect(0, 0, 0, 0);
  } else {
    textBounds = Rect(0, 0, clientSize.X - glyphSize.X - 3, 0);
    DrawTextW(canvas->Handle(), reinterpret_cast<LPCWSTR>(caption.c_str()), static_cast<int>(caption.size()),
              AsRECT(textBounds), static_cast<UINT>(DT_CALCRECT | (wordWrap ? DT_WORDBREAK : 0) | biDiFlags));
    textSize = {textBounds.Right - textBounds.Left, textBounds.Bottom - textBounds.Top};
  }
  TPoint textPos;
  if (layout == blGlyphLeft || layout == blGlyphRight) {
    glyphPos.Y = (clientSize.Y - glyphSize.Y + 1) / 2;
    textPos.Y = (clientSize.Y - textSize.Y + 1) / 2;
  } else {
    glyphPos.X = (clientSize.X - glyphSize.X + 1) / 2;
    textPos.X = (clientSize.X - textSize.X + 1) / 2;
  }
  if (textSize.X == 0 || glyphSize.X == 0) spacing = 0;
  const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
  const int clientAxis = horizontal ? clientSize.X : clientSize.Y;
  const int glyphAxis = horizontal ? glyphSize.X : glyphSize.Y;
  const int textAxis = horizontal ? textSize.X : textSize.Y;
  if (margin == -1) {
    if (spacing == -1) {
      const int total = glyphAxis + textAxis;
      margin = (clientAxis - total) / 3;
      spacing = margin;
    } else {
      const int total = glyphAxis + spacing + textAxis;
      margin = (clientAxis - total + 1) / 2;
    }
  } else if (spacing == -1) {
    const int total = clientAxis - (margin + glyphAxis);
    spacing = (total - textAxis) / 2;
  }
  switch (layout) {
    case blGlyphLeft:
      glyphPos.X = margin;
      textPos.X = glyphPos.X + glyphSize.X + spacing;
      break;
    case blGlyphRight:
      glyphPos.X = clientSize.X - margin - glyphSize.X;
      textPos.X = glyphPos.X - spacing - textSize.X;
      break;
    case blGlyphTop:
      glyphPos.Y = margin;
      textPos.Y = glyphPos.Y + glyphSize.Y + spacing;
      break;
    case blGlyphBottom:
      glyphPos.Y = clientSize.Y - margin - glyphSize.Y;
      textPos.Y = glyphPos.Y - spacing - textSize.Y;
      break;
  }
  glyphPos.X += client.Left + offset.X;
  glyphPos.Y += client.Top + offset.Y;
  OffsetRect(textBounds, textPos.X + client.Left, textPos.Y + client.Top);
  if (!ThemeServices().ThemesEnabled()) OffsetRect(textBounds, offset.X, offset.Y);
}

int TButtonGlyph::SourceSlot(TButtonState state) const {
  // The glyph of the state when the bitmap holds one, else the up glyph.
  return static_cast<int>(state) < FNumGlyphs ? static_cast<int>(state) : 0;
}

bool TButtonGlyph::IsEmbossed(TButtonState state) const { return state == bsDisabled && FNumGlyphs < 2; }

void TButtonGlyph::DrawButtonGlyph(TCanvas* canvas, const TPoint& pos, TButtonState state, bool transparent) {
  const TSize size = GlyphSize();
  if (size.cx <= 0 || size.cy <= 0) return;
  const bool clear = transparent || state == bsExclusive;
  if (!IsEmbossed(state)) {
    DrawSourceGlyph(canvas, pos, SourceSlot(state), clear);
    return;
  }
  const int index = CreateButtonGlyph(state);
  if (index < 0) return;
  ImageList_DrawEx(FGlyphList->Handle(), index, canvas->Handle(), pos.X, pos.Y, 0, 0,
                   clear ? CLR_NONE : static_cast<COLORREF>(ColorToRGB(clBtnFace)), CLR_NONE,
                   clear ? ILD_TRANSPARENT : ILD_NORMAL);
}

// The bitmap is declared first so that the DC, deleted first, no longer holds it when it goes.
struct TButtonGlyph::TGlyphMask {
  TBitmapHandle Bitmap;
  TMemoryDC DC;
  explicit TGlyphMask(HBITMAP mask) : Bitmap(mask) { SelectObject(DC.Get(), mask); }
};

HDC TButtonGlyph::MaskDC() {
  if (!FMask) FMask = std::make_unique<TGlyphMask>(FOriginal->ReleaseMaskHandle());
  return FMask->DC.Get();
}

void TButtonGlyph::DrawSourceGlyph(TCanvas* canvas, const TPoint& pos, int slot, bool clear) {
  // A glyph the bitmap holds is drawn from it as it stands: making its image first (a copy, its mask and
  // an image list) cost several times the drawing, and a window of glyph buttons paid that for each
  // button on its first paint. The pixels are those of the image list's masked drawing: the glyph's cell
  // in the face colour unless clear, then every pixel that is not the transparent colour. A transparent
  // copy made a copy and a mask for each drawing and asked the display's colour depth, a round trip to
  // Wine's server: twice the time of a first drawing here, forty times that of the next.
  const TSize size = GlyphSize();
  HDC dc = canvas->Handle();
  if (!clear) {
    const RECT cell{pos.X, pos.Y, pos.X + size.cx, pos.Y + size.cy};
    HBRUSH face = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(clBtnFace)));
    FillRect(dc, &cell, face);
    DeleteObject(face);
  }
  HDC source = FOriginal->Canvas()->Handle();
  HDC mask = MaskDC();
  const int x = slot * size.cx;
  // Inverted by the glyph, cleared where the mask is black, inverted again: the ground comes back where the
  // mask is white, the glyph alone remains where it is black.
  const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255)), oldText = SetTextColor(dc, RGB(0, 0, 0));
  BitBlt(dc, pos.X, pos.Y, size.cx, size.cy, source, x, 0, SRCINVERT);
  BitBlt(dc, pos.X, pos.Y, size.cx, size.cy, mask, x, 0, SRCAND);
  BitBlt(dc, pos.X, pos.Y, size.cx, size.cy, source, x, 0, SRCINVERT);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
}

void TButtonGlyph::DrawButtonText(TCanvas* canvas, const WideString& caption, TRect textBounds,
                                  TButtonState state, int biDiFlags, bool wordWrap) {
  HDC dc = canvas->Handle();
  canvas->Brush()->SetStyle(bsClear);
  TCanvasFontSelection font(canvas);
  SetBkMode(dc, TRANSPARENT);
  const UINT flags =
      static_cast<UINT>((wordWrap ? DT_CENTER | DT_WORDBREAK : DT_CENTER | DT_VCENTER) | biDiFlags);
  auto draw = [&](const TRect& r, TColor color) {
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(color)));
    TRect copy = r;
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(caption.c_str()), static_cast<int>(caption.size()), AsRECT(copy),
              flags);
  };
  if (state == bsDisabled) {
    TRect shifted = textBounds;
    OffsetRect(shifted, 1, 1);
    draw(shifted, clBtnHighlight);
    draw(textBounds, clBtnShadow);
  } else {
    draw(textBounds, canvas->Font()->Color());
  }
}

TRect TButtonGlyph::Draw(TCanvas* canvas, const TRect& client, const TPoint& offset,
                         const WideString& caption, TButtonLayout layout, int margin, int spacing,
                         TButtonState state, bool transparent, int biDiFlags, bool wordWrap) {
  TPoint glyphPos;
  TRect textBounds;
  TCanvasFontSelection font(canvas);
  CalcButtonLayout(canvas, client, offset, caption, layout, margin, spacing, glyphPos, textBounds, biDiFlags,
                   wordWrap);
  DrawButtonGlyph(canvas, glyphPos, state, transparent);
  DrawButtonText(canvas, caption, textBounds, state, biDiFlags, wordWrap);
  return textBounds;
}

TGlyphButtonProperties::TGlyphButtonProperties(TNotifyEvent onChange)
    : FGlyph(std::make_unique<TButtonGlyph>()) {
  FGlyph->OnChange = onChange;
}

TGlyphButtonProperties::~TGlyphButtonProperties() { FGlyph->OnChange = nullptr; }

}  // namespace tk
