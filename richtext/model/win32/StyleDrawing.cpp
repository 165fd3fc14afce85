// Drawing of the styles on a canvas: text styles selected into it, border lines, background rectangles.
#include "richtext/model/RPStyle.h"
#include "richtext/model/ScreenAndDevice.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/Math.h"

namespace tk {

// Puts text styles, borders and background rectangles onto a canvas. For text, Apply selects the
// font and ends by setting spacing and alignment, while ApplyColor separately sets the font and
// brush colours for the selection, hover, printing or plain state. Borders go from Draw or
// DrawScaled, which work out the rectangle and widths, into the shared DoDraw. The drawing colour
// mode decides how colours are resolved, greyed or reduced to black and white. All of it leaves
// its settings in the canvas, so later drawing starts from them.
void TCustomRPFontInfo::Apply(TCanvas* canvas, TRPBiDiMode defBiDiMode, bool canUseCustomPPI) {
  TFont* font = canvas->Font();
  auto* owner = dynamic_cast<TFontInfos*>(Collection());
  // Stays 0 when the style is not in a TFontInfos collection or the caller forbids it; the font
  // then keeps the canvas's own resolution.
  const Longint customPPI = (canUseCustomPPI && owner) ? owner->PixelsPerInch : 0;
  if (CharScale == 100) {
    // In this branch each property is set only where it differs from the canvas font, so text in
    // an unchanged style does not alter the font.
    if (font->Style() != Style) font->SetStyle(Style);
    if (customPPI != 0) {
      // Size 12 at 96 pixels per inch gives a height of -16.
      const int height = -MulDiv(Size, customPPI, 72);
      if (font->Height() != height) font->SetHeight(height);
    } else if (font->Size() != Size) {
      font->SetSize(Size);
    }
    // The comparison ignores case, as font names do: "Arial" and "ARIAL" are the same font.
    if (AnsiCompareText(font->Name(), FontName) != 0) font->SetName(FontName);
    if (font->Charset() != Charset) font->SetCharset(Charset);
  } else {
    TRPLogFont rp;
    FillLogFont(rp, font->PixelsPerInch(), canUseCustomPPI);
    LOGFONTA lf{};
    lf.lfHeight = rp.Height;
    lf.lfWeight = rp.Weight;
    lf.lfItalic = rp.Italic;
    lf.lfUnderline = rp.Underline;
    lf.lfStrikeOut = rp.StrikeOut;
    lf.lfCharSet = rp.CharSet;
    std::copy(std::begin(rp.FaceName), std::end(rp.FaceName), lf.lfFaceName);
    // The font is created twice. This first one has lfWidth 0, its natural width, and serves to
    // measure the average character width that the scale applies to.
    font->SetHandle(CreateFontIndirectA(&lf));
    TEXTMETRICA tm{};
    Longint avg = 0;
    if (GetTextMetricsA(canvas->Handle(), &tm)) {
      avg = tm.tmAveCharWidth;
    } else {
      // If the metrics cannot be read, the width of an "x" stands in for the average width.
      SIZE sz{};
      GetTextExtentPoint32A(canvas->Handle(), "x", 1, &sz);
      avg = sz.cx;
    }
    // The division drops the fraction: an average of 7 at 150 percent gives 10. The 64-bit product
    // cannot overflow.
    lf.lfWidth = static_cast<LONG>(Int64{avg} * CharScale / 100);
    font->SetHandle(CreateFontIndirectA(&lf));
  }
  ApplyBiDiMode(canvas, defBiDiMode);
}

void TCustomRPFontInfo::ApplyBiDiMode(TCanvas* canvas, TRPBiDiMode defBiDiMode) {
  // The style's own direction wins over the paragraph's; the default counts only when the style
  // has none.
  const TRPBiDiMode mode = BiDiMode != rpbdUnspecified ? BiDiMode : defBiDiMode;
  HDC dc = canvas->Handle();
  switch (mode) {
    case rpbdLeftToRight:
      SetTextCharacterExtra(dc, 0);
      SetTextAlign(dc, TA_LEFT);
      break;
    case rpbdRightToLeft:
      SetTextCharacterExtra(dc, 0);
      SetTextAlign(dc, TA_RTLREADING);
      break;
    case rpbdUnspecified:
      // Only text without a set direction gets the style's character spacing. The alignment is not
      // touched in this case and stays as the device context has it.
      SetTextCharacterExtra(dc, CharSpacing);
      break;
  }
}

void TCustomRPFontInfo::ApplyColor(TCanvas* canvas, TRPStyle* rpStyle, TRPTextDrawStates drawState,
                                   bool printing, TRPColorMode colorMode) {
  TFont* font = canvas->Font();
  TBrush* brush = canvas->Brush();
  // The order of the tests is the precedence: selection before hover, hover before printing, and
  // the plain colours last.
  if (drawState.Contains(rptsSelected)) {
    const bool focused = drawState.Contains(rptsControlFocused);
    brush->SetStyle(bsSolid);
    brush->SetColor(focused ? rpStyle->SelColor : rpStyle->InactiveSelColor);
    const TColor text = focused ? rpStyle->SelTextColor : rpStyle->InactiveSelTextColor;
    // A selection text colour of clNone keeps the style's own text colour on the selection
    // background.
    font->SetColor(text == clNone ? Color : text);
  } else if (drawState.Contains(rptsHover)) {
    // The hover colour is looked for in the style item, then in the style sheet; if both are
    // clNone the normal colour stays.
    TColor text = HoverColor != clNone ? HoverColor : rpStyle->HoverColor;
    if (text == clNone) text = Color;
    font->SetColor(text);
    brush->SetColor(HoverBackColor);
  } else if (printing) {
    switch (colorMode) {
      case rpcmColor:
        font->SetColor(Color);
        brush->SetColor(BackColor);
        break;
      case rpcmPrinterColor:
        font->SetColor(ResolveSystemColor(Color));
        brush->SetColor(ResolveSystemColor(BackColor));
        break;
      case rpcmGrayScale:
        // System colours are only indices, so they are resolved to real ones before the grey is
        // computed.
        font->SetColor(ColorToGray(ResolveSystemColor(Color)));
        brush->SetColor(ColorToGray(ResolveSystemColor(BackColor)));
        break;
      case rpcmBlackAndWhite: {
        const TColor text = ResolveSystemColor(Color);
        // Without a background only pure white text stays white; any other colour prints black.
        if (BackColor == clNone) {
          brush->SetColor(clNone);
          font->SetColor(text == clWhite ? clWhite : clBlack);
        } else if (ColorToGrayLevel(text) < ColorToGrayLevel(ResolveSystemColor(BackColor))) {
          font->SetColor(clBlack);
          brush->SetColor(clWhite);
        } else {
          font->SetColor(clWhite);
          brush->SetColor(clBlack);
        }
        break;
      }
      case rpcmBlackOnWhite:
        font->SetColor(clBlack);
        brush->SetColor(clNone);
        break;
    }
  } else {
    font->SetColor(Color);
    brush->SetColor(BackColor);
  }
  // Done last for all branches: clNone is no colour to paint with, so it becomes a clear brush.
  // TRPTabItemInfo::DrawTab tests the brush for this before it fills.
  brush->SetStyle(brush->Color() == clNone ? bsClear : bsSolid);
}

void TRPBorder::Draw(const TRect& rect, TCanvas* canvas) {
  if (Style == rpbNone) return;
  TRect r = rect;
  BorderOffsets.InflateRect(r);
  DoDraw(r, canvas, Width, InternalWidth, 1, rpcmColor);
}

void TRPBorder::DrawScaled(const TRect& rect, TCanvas* canvas, const TRPScreenAndDevice& res,
                           TRPColorMode colorMode) {
  if (Style == rpbNone) return;
  TRect r = rect;
  ScaleRect(r, res);
  // The rectangle is already in device units, so the offsets must be scaled too before they are
  // added.
  BorderOffsets.InflateRectScaled(r, res);
  // Widths use the vertical scale for all four sides, so a border is equally thick on each side
  // even where the device's two resolutions differ.
  DoDraw(r, canvas, ScreenToDeviceY(Width, res), ScreenToDeviceY(InternalWidth, res), ScreenToDeviceY(1, res),
         colorMode);
}

void TRPBorder::DoDraw(TRect r, TCanvas* canvas, Longint w, Longint iw, Longint one, TRPColorMode colorMode) {
  TPen* pen = canvas->Pen();
  pen->SetStyle(psInsideFrame);
  switch (colorMode) {
    case rpcmColor:
      pen->SetColor(Color);
      break;
    case rpcmPrinterColor:
      pen->SetColor(ResolveSystemColor(Color));
      break;
    case rpcmGrayScale:
      pen->SetColor(ColorToGray(ResolveSystemColor(Color)));
      break;
    // Both black-and-white modes draw borders in black.
    default:
      pen->SetColor(clBlack);
      break;
  }
  const int lines = Style == rpbSingle ? 1 : (Style == rpbTriple ? 3 : 2);
  // Each side is drawn there and back, because LineTo leaves out its end pixel; the return stroke
  // fills it and closes the corners.
  const auto side = [&](int x1, int y1, int x2, int y2) {
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
    canvas->MoveTo(x2, y2);
    canvas->LineTo(x1, y1);
  };
  // Runs from the innermost line, n equal to lines, out to n equal to 1. So the thick line is
  // drawn first for rpbThickInside and last for rpbThickOutside.
  for (int n = lines; n >= 1; --n) {
    const bool thick = (Style == rpbThickInside && n == 2) || (Style == rpbThickOutside && n == 1);
    pen->SetWidth(thick ? 2 * w : w);
    if (VisibleBorders.Top) side(r.Left, r.Top, r.Right, r.Top);
    if (VisibleBorders.Right) side(r.Right, r.Top, r.Right, r.Bottom);
    if (VisibleBorders.Bottom) side(r.Right, r.Bottom, r.Left, r.Bottom);
    if (VisibleBorders.Left) side(r.Left, r.Bottom, r.Left, r.Top);
    // With iw 1 and one 1 the next line lies 2 pixels further out: after a left side at 10 comes
    // one at 8, leaving column 9 free.
    const Longint grow = iw + one;
    r.Left -= grow, r.Top -= grow, r.Right += grow, r.Bottom += grow;
    // A thick line is 2 pixels wide when w is 1 and cannot be centred on its coordinate. The extra
    // step on two sides evens out the gap between the lines.
    if (w == 1 && Style == rpbThickOutside) r.Right += one, r.Bottom += one;
    if (w == 1 && Style == rpbThickInside) r.Left -= one, r.Top -= one;
  }
  pen->SetWidth(1);
}

void TRPBackgroundRect::Draw(const TRect& rect, TCanvas* canvas, bool, TRPColorMode colorMode) {
  // The two black-and-white modes paint no background rectangle at all.
  if (Color == clNone || colorMode == rpcmBlackAndWhite || colorMode == rpcmBlackOnWhite) return;
  TBrush* brush = canvas->Brush();
  brush->SetStyle(bsSolid);
  switch (colorMode) {
    case rpcmPrinterColor:
      brush->SetColor(ResolveSystemColor(Color));
      break;
    case rpcmGrayScale:
      brush->SetColor(ColorToGray(ResolveSystemColor(Color)));
      break;
    default:
      brush->SetColor(Color);
      break;
  }
  canvas->Pen()->SetStyle(psClear);
  // FillRect leaves out the right column and bottom row, so one is added to include them: 0 to 9
  // fills ten columns.
  canvas->FillRect(TRect{rect.Left, rect.Top, rect.Right + 1, rect.Bottom + 1});
  canvas->Pen()->SetStyle(psSolid);
  // Left clear so that text or frames drawn next do not fill their own background with this
  // colour.
  brush->SetStyle(bsClear);
}

}  // namespace tk
