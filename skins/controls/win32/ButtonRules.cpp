// The arithmetic of the button-family handlers.
#include "skins/controls/win32/ButtonRules.h"

#include <algorithm>

namespace tk {

// Turns style bits, button states and measured sizes into state numbers, glyph names, rectangles
// and display text. No function reads a window or keeps state, so equal arguments give equal
// results. Rectangles are relative to the window's top left corner, and centring uses integer
// division, which leaves an odd pixel on one side. In PushButtonState the order of the tests is
// the priority: pressed wins over disabled, and disabled over hot or default.
int PushButtonState(const TPushButtonFacts& facts) {
  if (facts.Pushed) return 2;
  if (!facts.Enabled) return 0;
  return facts.Hot || facts.Default ? 1 : 0;
}

bool IsDefaultPushButton(LONG_PTR style, bool hasOwnerControl) {
  return hasOwnerControl ? (style & 0xF) == BS_DEFPUSHBUTTON : (style & BS_DEFPUSHBUTTON) != 0;
}

int CheckStateOf(LRESULT buttonState) {
  if (buttonState & BST_INDETERMINATE) return 2;
  return buttonState & BST_CHECKED ? 1 : 0;
}

AnsiString CheckGlyphName(LONG_PTR style, int checkState) {
  if (checkState == 2) return "BOXGRAYED";
  // The low four bits hold the button type as one number, not as separate flags, so they are
  // masked and compared whole.
  const LONG_PTR type = style & 0xF;
  if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
    return checkState == 1 ? "RADIOCHECKED" : "RADIOUNCHECKED";
  return checkState == 1 ? "BOXCHECKED" : "BOXUNCHECKED";
}

int CheckGlyphImageState(LRESULT buttonState, bool hot) {
  if (buttonState & BST_PUSHED) return 2;
  return buttonState & BST_FOCUS || hot ? 1 : 0;
}

TPoint CheckGlyphPos(TPoint windowSize, TSize glyph, LONG_PTR style) {
  const int y = (windowSize.Y - glyph.cy) / 2;
  return {style & BS_LEFTTEXT ? windowSize.X - glyph.cx : 0, y};
}

TCheckTextPlace CheckTextPlace(TPoint windowSize, TSize text, int glyphWidth, LONG_PTR style,
                               LONG_PTR exStyle) {
  const bool multiLine = (style & BS_MULTILINE) != 0;
  TCheckTextPlace place;
  place.Flags = multiLine ? DT_WORDBREAK : DT_SINGLELINE;
  // Text taller than the window gets top 0 and the full height instead of a negative top. In a
  // window 17 high, text 13 high runs from 2 to 15, before the shift below.
  const int top = std::max(0, (windowSize.Y - text.cy) / 2);
  TRect& r = place.Rect;
  r.Top = top;
  r.Bottom = windowSize.Y - top;
  if (!(style & BS_LEFTTEXT)) {
    // With a glyph 13 wide and text 40 wide this gives 17 to 57; multi-line text then moves one
    // pixel left, to 16 to 56.
    r.Left = glyphWidth + 4;
    r.Right = r.Left + text.cx;
    OffsetRect(r, multiLine ? -1 : 0, -1);
  } else if (exStyle & WS_EX_RTLREADING) {
    // Measured back from the glyph at the right edge: window 100, glyph 13 and text 40 give 41 to
    // 81.
    r.Right = windowSize.X - glyphWidth - 6;
    r.Left = r.Right - text.cx;
    place.Flags |= DT_RTLREADING | (multiLine ? 0 : DT_RIGHT);
  } else {
    r.Left = 2;
    r.Right = r.Left + text.cx;
  }
  return place;
}

TRect MirroredRect(const TRect& r, int width) {
  // Left and right trade places, which keeps the rectangle ordered: 10 to 30 in a width of 100
  // becomes 70 to 90. Mirroring twice gives the original back.
  return TRect{width - r.Right, r.Top, width - r.Left, r.Bottom};
}

int ButtonMaxTextWidth(bool emptyCaption, int windowWidth, int glyphWidth) {
  if (emptyCaption) return 0;
  if (glyphWidth == 0) return windowWidth + 1;
  return std::max(0, windowWidth - glyphWidth);
}

TRect ButtonCaptionRect(TPoint windowSize, TSize caption, bool pushed) {
  const int w = windowSize.X, h = windowSize.Y;
  TRect r;
  r.Left = (w - caption.cx) / 2 - 1;
  r.Top = (h - caption.cy) / 2;
  // The rectangle is a little wider than the caption: in a window 100 wide, a caption of 40 gets
  // 29 to 72. The rounded half is subtracted from the right edge, so an odd remainder adds one
  // more pixel.
  r.Right = w - (w - caption.cx) / 2 + 2;
  r.Bottom = h - r.Top;
  if (pushed) OffsetRect(r, 1, 1);
  return r;
}

TRect BitBtnGlyphRect(TButtonLayout layout, TPoint windowSize, TSize glyph, TSize caption, int spacing,
                      bool hasCaption, bool pushed) {
  const int w = windowSize.X, h = windowSize.Y, gw = glyph.cx, gh = glyph.cy;
  const int cw = caption.cx, ch = caption.cy;
  // Spacing counts only between two parts that both exist; otherwise a lone glyph would sit off
  // centre.
  const int s = gw > 0 && hasCaption ? spacing : 0;
  TPoint p;
  switch (layout) {
    case blGlyphLeft:
      // Glyph, spacing and caption are centred as one block. With a window 100, glyph 16, caption
      // 40 and spacing 4, the glyph starts at 20 here, and at 64 in the blGlyphRight case, right
      // after the caption and the gap.
      p = {(w - gw - cw - s) / 2, (h - gh) / 2};
      break;
    case blGlyphRight:
      p = {(w + s + cw - gw) / 2, (h - gh) / 2};
      break;
    case blGlyphTop:
      // One pixel right of the exact centre, as the toolkit's own bit button places it.
      p = {(w - gw) / 2 + 1, (h - gh - ch - s) / 2};
      break;
    case blGlyphBottom:
      p = {(w - gw) / 2 + 1, h - (h - gh - ch - s) / 2 - gh};
      break;
  }
  if (pushed) p = {p.X + 1, p.Y + 1};
  return Rect(p.X, p.Y, p.X + gw, p.Y + gh);
}

namespace {

// The left (or top) of a glyph of `glyphSize` along a side `side` long: `margin` from the start, or, with
// -1, glyph, spacing and caption centred together.
int GlyphStart(int side, int glyphSize, int spacing, int captionSize, int margin) {
  return margin == -1 ? (side - glyphSize - spacing - captionSize) / 2 : margin;
}

}  // namespace

TSpeedButtonPlaces SpeedButtonPlaces(TButtonLayout layout, TPoint windowSize, TSize glyph, TSize caption,
                                     int margin, int spacing, bool pressed) {
  const int w = windowSize.X, h = windowSize.Y, gw = glyph.cx, gh = glyph.cy, tw = caption.cx,
            th = caption.cy;
  const bool hasGlyph = gw > 0 && gh > 0, hasCaption = tw > 0 || th > 0;
  const int p = pressed ? 1 : 0;
  TSpeedButtonPlaces places;
  // A lone caption with no margin is simply centred both ways, and Glyph keeps its default value.
  // A lone caption with a margin goes on below.
  if (!hasGlyph && margin == -1) {
    const TPoint at{(w - tw) / 2 + p, (h - th) / 2 + p};
    places.Caption = Rect(at.X, at.Y, at.X + tw, at.Y + th);
    return places;
  }
  // Glyph and caption share one axis, across the button for a glyph left or right, down it otherwise.
  const bool across = layout == blGlyphLeft || layout == blGlyphRight;
  const bool glyphFirst = layout == blGlyphLeft || layout == blGlyphTop;
  const int side = across ? w : h, glyphSide = across ? gw : gh, captionSide = across ? tw : th;
  const int start = GlyphStart(side, glyphSide, hasGlyph && hasCaption ? spacing : 0, captionSide, margin);
  // The start is measured from the edge the glyph stands at. For side 100, glyph 16, caption 40,
  // spacing 4 and margin -1 it is 20: a leading glyph lies at 20 with its caption at 40, a
  // trailing glyph at 64 with its caption at 20.
  const int glyphAt = (glyphFirst ? start : side - start - glyphSide) + p;
  int captionAt = glyphFirst ? glyphAt + glyphSide + spacing : glyphAt - spacing - captionSide;
  // Without a glyph the caption takes the margin itself, not a place beyond an absent glyph and
  // its spacing. The margin cannot be -1 here, as that case has returned above.
  if (!hasGlyph) captionAt = glyphFirst ? margin : side - margin - captionSide;
  // The other way both are centred.
  const TPoint g = across ? TPoint{glyphAt, (h - gh) / 2 + p} : TPoint{(w - gw) / 2 + p, glyphAt};
  const TPoint t = across ? TPoint{captionAt, (h - th) / 2 + p} : TPoint{(w - tw) / 2 + p, captionAt};
  places.Glyph = Rect(g.X, g.Y, g.X + gw, g.Y + gh);
  places.Caption = Rect(t.X, t.Y, t.X + tw, t.Y + th);
  return places;
}

TRect GroupBoxCaptionRect(int windowWidth, TSize text, bool rightToLeft, bool hasCaption) {
  if (!hasCaption) return TRect{};
  TRect r;
  // For text 50 wide in a window 200 wide, the band runs from 6 to 64, or from 136 to 194 right to
  // left, so both leave 6 pixels at their edge.
  r.Left = rightToLeft ? windowWidth - text.cx - 14 : 6;
  r.Top = 0;
  r.Bottom = std::max(4, int(text.cy)) + 2;
  r.Right = r.Left + text.cx + 8;
  if (r.Right > windowWidth) r.Right = windowWidth - 1;
  return r;
}

// One pass over the source that never rescans its output, so "<<A>A>" comes out as "<A>". Near the
// end compare() sees just the characters left, and a cut-off tag is copied as ordinary text.
WideString LinkDisplayText(const WideString& text) {
  WideString shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 3, u"<A>") == 0) {
      i += 3;
    } else if (text.compare(i, 4, u"</A>") == 0) {
      i += 4;
    } else {
      shown += text[i++];
    }
  }
  return shown;
}

}  // namespace tk
