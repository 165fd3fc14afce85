// The style sheet's drawing hooks and the default drawing of a piece of styled text.
#include <vector>

#include "richtext/model/RPStyle.h"
#include "richtext/model/TextMeasurer.h"
#include "richtext/model/UnicodeText.h"
#include "richtext/model/win32/GdiTextMeasurer.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

// Draws styled text, its background and the marks around it on a canvas, letting event handlers
// step in first. A hook sets a flag to true, passes it to its event when one is assigned, and runs
// the default drawing only if the flag is still set; the text background has no default. Text
// drawing uses the font, brush and device context as it finds them, so ApplyStyle and
// ApplyStyleColor have to come before DrawStyleText. Exact character positions come from
// per-character advances measured on that same device context, which the printing paths and the
// space signs share.
bool IsUnicodeStyle(const TCustomRPFontInfo& s) {
  auto* f = dynamic_cast<const TFontInfo*>(&s);
  return f && f->Unicode;
}

// Each character's advance from the fitting measure.
std::vector<INT> Advances(HDC dc, const AnsiString& text, Byte options) {
  const int count = GetItemTextLength(text, options);
  // The additional element keeps the buffer non-empty when the text has no characters.
  std::vector<Longint> ends(static_cast<size_t>(count) + 1, 0);
  TRPGdiTextMeasurer measurer(dc);
  // The huge width limit lets the whole text fit, so an end position is filled in for each
  // character.
  MeasureItemTextFit(measurer, text, 0x7FFFFFFF, options, ends.data());
  std::vector<INT> dx(static_cast<size_t>(count));
  // The ends are running totals: 7, 12, 20 become the advances 7, 5, 8.
  for (int i = 0; i < count; ++i)
    dx[static_cast<size_t>(i)] = ends[static_cast<size_t>(i)] - (i ? ends[static_cast<size_t>(i) - 1] : 0);
  return dx;
}

// The system reads one advance per character passed, so dx needs at least as many entries as the
// text has characters. Unicode text arrives as raw bytes in an AnsiString and is converted first,
// so that the count is in UTF-16 units.
void OutputWithAdvances(HDC dc, Longint x, Longint y, const AnsiString& text, bool unicode,
                        std::vector<INT>& dx) {
  if (unicode) {
    const WideString w = RawUnicodeToWide(text);
    ExtTextOutW(dc, x, y, 0, nullptr, reinterpret_cast<LPCWSTR>(w.data()), static_cast<UINT>(w.size()),
                dx.data());
  } else {
    ExtTextOutA(dc, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), dx.data());
  }
}

// Signs over spaces and non-breaking spaces, placed in visual order by the system's character placement;
// where that cannot be used, middle dots at the start of each space's cell.
void DrawSpecialCharSigns(TCanvas* canvas, const AnsiString& text, Byte options, Longint x, Longint top) {
  HDC dc = canvas->Handle();
  const bool unicode = options & rpUnicodeOption;
  TRPCharPlacement placed;
  std::vector<TRPSpecialCharSign> signs;
  TRPGdiCharPlacer placer(dc);
  // Unicode text goes to the placer only on the NT family; ANSI text is tried on any system. A
  // failed placement also leads to the fallback below.
  if ((!unicode || IsWinNT) && placer.Place(text, unicode, false, placed)) {
    TRPGdiTextMeasurer measurer(dc);
    signs =
        PlaceSpecialCharSigns(text, options, placed, x, GetTextCharacterExtra(dc), VisibleSpecialCharacters,
                              measurer.ExtentW(u"\u00B7").cx, measurer.ExtentW(u"\u00B0").cx);
  } else {
    // This fallback walks the text in logical order and marks plain spaces only. With x = 10 and
    // advances 6, 4, 6, a space as second character gets its dot at 16.
    std::vector<INT> dx = Advances(dc, text, options);
    Longint at = x;
    for (int i = 0; i < static_cast<int>(dx.size()); ++i) {
      if ((VisibleSpecialCharacters & 1) && GetItemChar(text, i + 1, options) == u' ')
        signs.push_back({at, u'\u00B7'});
      at += dx[static_cast<size_t>(i)];
    }
  }
  // A clear brush keeps the signs from painting a background over text that is already drawn; the
  // caller's style is put back afterwards.
  const TBrushStyle saved = canvas->Brush()->Style();
  canvas->Brush()->SetStyle(bsClear);
  for (const TRPSpecialCharSign& sign : signs) canvas->TextOut(sign.X, top, WideString(1, sign.Sign));
  canvas->Brush()->SetStyle(saved);
}

}  // namespace

// The width covers spaceBefore as well, and the text itself starts at left + spaceBefore. Text is
// output once: either by one of the two printing paths with explicit advances, which set drawn, or
// by the plain output below, the only path that adds the special character signs.
void TCustomRPFontInfo::Draw(const AnsiString& text, TCanvas* canvas, Longint, Longint spaceBefore,
                             Longint left, Longint top, Longint width, Longint height, TRPStyle* rpStyle,
                             TRPTextDrawStates drawState, bool printing, bool previewCorrection,
                             TRPColorMode colorMode, TRPBiDiMode defBiDiMode) {
  const bool unicode = IsUnicodeStyle(*this);
  const Byte options = unicode ? rpUnicodeOption : 0;
  const int count = GetItemTextLength(text, options);
  HDC dc = canvas->Handle();
  // The style's own direction wins over the document's default. Explicit advances are used only
  // when neither gives one.
  const TRPBiDiMode direction = BiDiMode != rpbdUnspecified ? BiDiMode : defBiDiMode;
  bool drawn = false;
  if (printing && direction == rpbdUnspecified) {
    // The background is filled over the full width here, then the brush is cleared so that the
    // text output does not paint it again.
    if (canvas->Brush()->Style() != bsClear) {
      canvas->Pen()->SetStyle(psClear);
      canvas->FillRect(TRect{left, top, left + width, top + height});
      canvas->Pen()->SetStyle(psSolid);
      canvas->Brush()->SetStyle(bsClear);
    }
    if (count > 1) {
      if (previewCorrection) {
        std::vector<INT> dx = Advances(dc, text, options);
        TRPGdiTextMeasurer measurer(dc);
        // The difference between the width reserved by the layout and the width measured here;
        // when negative, the characters move closer together. At zero the plain output below is
        // already exact.
        Int64 shortfall = Int64{width} - spaceBefore - GetItemTextWidth(text, measurer, options);
        if (shortfall != 0) {
          // Spread from the first character on, each taking the rest over the characters still to come.
          for (int i = 0; i < count && shortfall != 0; ++i) {
            // A shortfall of 7 over three characters gives 7/3 = 2, then 5/2 = 2, then 3/1 = 3.
            // The last character takes whatever is left, so no rounding remainder is lost.
            const Int64 share = shortfall / (count - i);
            dx[static_cast<size_t>(i)] += static_cast<INT>(share);
            shortfall -= share;
          }
          OutputWithAdvances(dc, left + spaceBefore, top, text, unicode, dx);
          drawn = true;
        }
      } else if (const int extra = GetTextCharacterExtra(dc); extra != 0) {
        // The extra spacing is switched off while measuring and drawing, so that it enters once,
        // through the advances: 6 with an extra of 2 becomes 8. It is restored because the device
        // context outlives this call.
        SetTextCharacterExtra(dc, 0);
        std::vector<INT> dx = Advances(dc, text, options);
        for (INT& d : dx) d += extra;
        OutputWithAdvances(dc, left + spaceBefore, top, text, unicode, dx);
        SetTextCharacterExtra(dc, extra);
        drawn = true;
      }
    }
  }
  if (!drawn) {
    if (unicode)
      canvas->TextOut(left + spaceBefore, top, RawUnicodeToWide(text));
    else
      canvas->TextOut(left + spaceBefore, top, text);
    // Either of the two low bits asks for signs; DrawSpecialCharSigns sorts out which.
    if (drawState.Contains(rptsSpecialCharacters) && (VisibleSpecialCharacters & 3) && count > 0)
      DrawSpecialCharSigns(canvas, text, options, left + spaceBefore, top);
  }
  if (spaceBefore != 0 && !printing) {
    // With selected but empty text only the gap would show, so it is filled in the unselected
    // colours.
    if (drawState.Contains(rptsSelected) && text.empty()) {
      TRPTextDrawStates unselected = drawState;
      unselected.Exclude(rptsSelected);
      ApplyColor(canvas, rpStyle, unselected, printing, colorMode);
    }
    if (canvas->Brush()->Style() != bsClear)
      canvas->FillRect(TRect{left, top, left + spaceBefore, top + height});
  }
  canvas->Brush()->SetStyle(bsClear);
  OUTLINETEXTMETRICA otm{};
  otm.otmSize = sizeof(otm);
  // The call fails for fonts without outlines, such as raster fonts. The gap then gets no
  // underline and the overline is one pixel thick.
  const bool metrics = GetOutlineTextMetricsA(dc, sizeof(otm), &otm) != 0;
  if (spaceBefore != 0 && canvas->Font()->Style().Contains(fsUnderline) && metrics) {
    canvas->Pen()->SetColor(canvas->Font()->Color());
    canvas->Pen()->SetWidth(static_cast<int>(otm.otmsUnderscoreSize));
    // The position is measured upwards from the baseline, hence subtracted, and half the thickness
    // centres the pen. Top 100, ascent 20, thickness 2 and position -3 give 100 + 20 + 1 + 3 =
    // 124.
    const Longint y = top + otm.otmTextMetrics.tmAscent + static_cast<Longint>(otm.otmsUnderscoreSize) / 2 -
                      otm.otmsUnderscorePosition;
    // The text output underlines only its characters, so the gap gets a line of its own. LineTo
    // leaves out its end point; the added 1 makes the line meet the text.
    canvas->MoveTo(left, y);
    canvas->LineTo(left + spaceBefore + 1, y);
  }
  if (StyleEx.Contains(rpfsOverline)) {
    canvas->Pen()->SetColor(canvas->Font()->Color());
    canvas->Pen()->SetWidth(metrics ? static_cast<int>(otm.otmsUnderscoreSize) : 1);
    canvas->MoveTo(left, top);
    canvas->LineTo(left + width, top);
  }
}

void TRPStyle::ApplyStyle(TCanvas* canvas, Longint styleNo, TRPBiDiMode defBiDiMode, bool canUseCustomPPI) {
  bool doDefault = true;
  if (OnApplyStyle) OnApplyStyle(this, canvas, styleNo, doDefault);
  if (doDefault) FTextStyles->GetItem(styleNo)->Apply(canvas, defBiDiMode, canUseCustomPPI);
}

void TRPStyle::ApplyStyleColor(TCanvas* canvas, Longint styleNo, TRPTextDrawStates drawState, bool printing,
                               TRPColorMode colorMode) {
  bool doDefault = true;
  if (OnApplyStyleColor) OnApplyStyleColor(this, canvas, styleNo, drawState, doDefault);
  if (doDefault) FTextStyles->GetItem(styleNo)->ApplyColor(canvas, this, drawState, printing, colorMode);
}

void TRPStyle::DrawStyleText(const AnsiString& s, TCanvas* canvas, int itemNo, Longint offsetInItem,
                             Longint styleNo, TCustomRPData* rpData, Longint spaceBefore, Longint left,
                             Longint top, Longint width, Longint height, TRPTextDrawStates drawState,
                             bool printing, bool previewCorrection, TRPColorMode colorMode,
                             TRPBiDiMode defBiDiMode) {
  bool doDefault = true;
  if (OnDrawStyleText) {
    // The event's parameters do not carry these values, so a handler reads them from the style
    // sheet; they must be set before the call.
    DrawItemNo = itemNo;
    DrawOffsetInItem = offsetInItem;
    DrawRPData = rpData;
    OnDrawStyleText(this, s, canvas, styleNo, spaceBefore, left, top, width, height, drawState, doDefault);
  }
  if (doDefault)
    FTextStyles->GetItem(styleNo)->Draw(s, canvas, styleNo, spaceBefore, left, top, width, height, this,
                                        drawState, printing, previewCorrection, colorMode, defBiDiMode);
}

void TRPStyle::DrawTextBack(TCanvas* canvas, int itemNo, Longint styleNo, TCustomRPData* rpData, Longint left,
                            Longint top, Longint width, Longint height, TRPTextDrawStates drawState) {
  if (!OnDrawTextBack) return;
  DrawItemNo = itemNo;
  DrawRPData = rpData;
  // The event's signature requires the flag, but its result is not used: there is no default to
  // suppress.
  bool doDefault = true;
  OnDrawTextBack(this, canvas, styleNo, left, top, width, height, drawState, doDefault);
}

void TRPStyle::DrawCheckpoint(TCanvas* canvas, Longint x, Longint y, Longint left, Longint width,
                              TCustomRPData* rpData, int itemNo, Longint xShift, bool raiseEvent,
                              TObject* control) {
  DrawRPData = rpData;
  DrawItemNo = itemNo;
  bool doDefault = true;
  if (OnDrawCheckpoint) OnDrawCheckpoint(this, canvas, x, y, itemNo, xShift, raiseEvent, control, doDefault);
  if (doDefault) {
    TPen* pen = canvas->Pen();
    pen->SetWidth(1);
    pen->SetColor(raiseEvent ? CheckpointEvColor : CheckpointColor);
    canvas->Brush()->SetStyle(bsClear);
    // An item number of -1 draws the dotted line without the circle.
    if (itemNo != -1) {
      pen->SetStyle(psSolid);
      canvas->Ellipse(x - 2, y - 2, x + 2, y + 2);
    }
    pen->SetStyle(psDot);
    // Only the line is moved by the scroll offset; x is used as passed. Left 0, width 300 and
    // xShift 40 give a line from -40 to 260.
    canvas->MoveTo(left - xShift, y);
    canvas->LineTo(left + width - xShift, y);
  }
  // Reset even when a handler did the drawing, so later output starts from a solid pen and a clear
  // brush.
  canvas->Pen()->SetStyle(psSolid);
  canvas->Brush()->SetStyle(bsClear);
}

void TRPStyle::DrawPageBreak(TCanvas* canvas, Longint y, Longint xShift, TRPPageBreakType pageBreakType,
                             Longint clientWidth, TObject* control) {
  bool doDefault = true;
  if (OnDrawPageBreak) OnDrawPageBreak(this, canvas, y, xShift, pageBreakType, control, doDefault);
  if (doDefault) {
    TPen* pen = canvas->Pen();
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    pen->SetColor(pageBreakType == rppbPageBreak ? PageBreakColor : SoftPageBreakColor);
    const Longint w = clientWidth;
    canvas->MoveTo(-xShift, y);
    canvas->LineTo(w - xShift - 8, y);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWindow);
    // A folded corner at the right end: with w = 500 and no shift, the line stops at 492 and the
    // triangle joins (492, y), (500, y + 8) and (492, y + 8). The solid window-coloured brush
    // hides what lies under it.
    const TPoint triangle[] = {{w - xShift - 8, y}, {w - xShift, y + 8}, {w - xShift - 8, y + 8}};
    canvas->Polygon(triangle);
  }
  canvas->Pen()->SetStyle(psSolid);
  canvas->Brush()->SetStyle(bsClear);
}

// Unlike the checkpoint and page break drawing, this leaves pen and brush as the handler or the
// background's Draw left them.
void TRPStyle::DrawParaBack(TCanvas* canvas, Longint paraNo, const TRect& rect, bool printing,
                            TRPColorMode colorMode) {
  bool doDefault = true;
  if (OnDrawParaBack) OnDrawParaBack(this, canvas, paraNo, rect, doDefault);
  if (doDefault) FParaStyles->GetItem(paraNo)->Background.Draw(rect, canvas, printing, colorMode);
}

}  // namespace tk
