// TMenuItem's owner drawing: measuring, the handlers, and the toolkit's own look of an item (glyph box,
// check mark, caption and shortcut in the state's colours).
#include <algorithm>

#include "toolkit/controls/Menu.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/ImageList.h"

namespace tk {

namespace {

// The width of a bitmap's glyph box; bitmaps carry no size of their own for it.
constexpr int kBitmapGlyphSize = 16;
// The shortcut ends this far from the item's right edge, clear of the submenu arrow.
constexpr int kShortCutRightGap = 10;

// DrawText on the canvas's device context with the canvas's font, text colour and change events; the
// background stays (callers clear the brush).
void CanvasDrawText(TCanvas* canvas, const AnsiString& text, TRect& rect, UINT flags) {
  canvas->Changing();
  canvas->TextExtent(AnsiString());  // selects the font and its colour
  HDC dc = canvas->Handle();
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  DrawTextA(dc, text.data(), static_cast<int>(text.size()), reinterpret_cast<RECT*>(&rect), flags);
  SetBkMode(dc, oldMode);
  canvas->Changed();
}

// The check mark of an item that is checked but has no image of its own.
void DrawCheckMark(TCanvas* canvas, const TRect& box) {
  const int x = box.Left + (RectWidth(box) - 7) / 2;
  const int y = box.Top + (RectHeight(box) - 7) / 2;
  canvas->Pen()->SetColor(canvas->Font()->Color());
  for (int dy = 0; dy < 3; ++dy) {
    const TPoint points[] = {{x, y + 2 + dy}, {x + 2, y + 4 + dy}, {x + 7, y - 1 + dy}};
    canvas->Polyline(points);
  }
}

}  // namespace

UINT TMenuItem::TextAlignment() const {
  TMenu* menu = GetParentMenu();
  return menu ? menu->TextAlignment() : DT_LEFT;
}

void TMenuItem::DrawItem(TCanvas* canvas, const TRect& rect, bool selected) {
  if (OnDrawItem) OnDrawItem(this, canvas, rect, selected);
}

void TMenuItem::AdvancedDrawItem(TCanvas* canvas, const TRect& rect, TOwnerDrawState state, bool topLevel) {
  if (OnDrawItem || OnAdvancedDrawItem) {
    DrawItem(canvas, rect, state.Contains(odSelected));
    if (OnAdvancedDrawItem) OnAdvancedDrawItem(this, canvas, rect, state);
  } else {
    DrawDefault(canvas, rect, state, topLevel);
  }
}

void TMenuItem::DrawDefault(TCanvas* canvas, TRect rect, TOwnerDrawState state, bool topLevel) {
  const bool selected = state.Contains(odSelected);
  TCustomImageList* images = GetImageList();
  if (!selected) canvas->FillRect(rect);
  // The layout below runs from the left; a right-to-left menu shows it mirrored within the item, so that
  // the glyph box leads on the right and the caption follows it towards the left.
  const TRect item = rect;
  TMenu* menu = GetParentMenu();
  const bool mirrored = menu && menu->IsRightToLeft();
  const auto place = [&](const TRect& r) {
    return mirrored
               ? TRect{item.Left + item.Right - r.Right, r.Top, item.Left + item.Right - r.Left, r.Bottom}
               : r;
  };

  TRect glyph{rect.Left + 1, rect.Top + 1, rect.Left + 1, rect.Top + 1};
  bool drawGlyph = false;
  if (IsLine()) {
    canvas->FillRect(rect);
    glyph.Left = 0;
    glyph.Right = -4;
  } else {
    const bool hasImage = images && FImageIndex >= 0 && FImageIndex < images->Count();
    const bool checkMark = images && FChecked && !hasImage && !HasBitmap();
    if (hasImage || checkMark || HasBitmap()) {
      drawGlyph = true;
      const bool fromList = hasImage || checkMark;
      glyph.Right = glyph.Left + (fromList ? images->Width() : kBitmapGlyphSize);
      glyph.Bottom = glyph.Top + (fromList ? images->Height() : kBitmapGlyphSize);
      if (FChecked) {
        // A checked glyph sits one pixel larger on a pressed background.
        ++glyph.Right;
        ++glyph.Bottom;
        const TColor oldColor = canvas->Brush()->Color();
        if (selected)
          canvas->Brush()->SetColor(clBtnFace);
        else
          canvas->Brush()->SetBitmap(AllocPatternBitmap(clBtnFace, clBtnHighlight));
        canvas->FillRect(place(glyph));
        canvas->Brush()->SetBitmap(nullptr);
        canvas->Brush()->SetColor(oldColor);
        ++glyph.Left;
        ++glyph.Top;
      }
      if (hasImage) {
        images->Draw(canvas, place(glyph).Left, glyph.Top, FImageIndex, FEnabled);
      } else if (checkMark) {
        DrawCheckMark(canvas, place(glyph));
      } else {
        TRect box = glyph;
        if (FBitmap->Width() < RectWidth(box)) {
          box.Left += (RectWidth(box) - FBitmap->Width()) / 2 + 1;
          box.Right = box.Left + FBitmap->Width();
        }
        if (FBitmap->Height() < RectHeight(box)) {
          box.Top += (RectHeight(box) - FBitmap->Height()) / 2 + 1;
          box.Bottom = box.Top + FBitmap->Height();
        }
        canvas->StretchDraw(place(box), FBitmap.get());
      }
      if (FChecked) {
        --glyph.Right;
        --glyph.Bottom;
      }
    } else if (images && !topLevel) {
      // Items without a glyph keep the image column so that captions line up.
      glyph.Right = glyph.Left + images->Width();
      glyph.Bottom = glyph.Top + images->Height();
    }
  }
  glyph.Left -= 1;
  glyph.Top -= 1;
  glyph.Right += 2;
  glyph.Bottom += 2;

  HDC dc = canvas->Handle();
  if (FChecked || (selected && drawGlyph)) {
    TRect edge = place(glyph);
    canvas->Changing();
    DrawEdge(dc, reinterpret_cast<RECT*>(&edge), FChecked ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    canvas->Changed();
  }
  if (selected) {
    if (drawGlyph) rect.Left = glyph.Right + 1;
    if (!topLevel) canvas->Brush()->SetColor(clHighlight);
    canvas->FillRect(place(rect));
  }
  if (topLevel) {
    TRect edge = place(rect);
    canvas->Changing();
    if (selected)
      DrawEdge(dc, reinterpret_cast<RECT*>(&edge), BDR_SUNKENOUTER, BF_RECT);
    else if (state.Contains(odHotLight))
      DrawEdge(dc, reinterpret_cast<RECT*>(&edge), BDR_RAISEDINNER, BF_RECT);
    canvas->Changed();
    if (!selected) OffsetRect(rect, 0, -1);
  }
  if (!(selected && drawGlyph)) rect.Left = glyph.Right + 1;
  rect.Left += 2;
  rect.Right -= 1;
  rect = place(rect);

  UINT style = DT_EXPANDTABS | DT_SINGLELINE | TextAlignment();
  // Without keyboard cues the hot key is not underlined: the caption goes without its prefixes (not
  // every system honours DT_HIDEPREFIX).
  AnsiString caption = FCaption;
  if (state.Contains(odNoAccel) && !IsLine()) {
    caption = StripHotkey(FCaption);
    style |= DT_NOPREFIX;
  }
  const TRect full = rect;
  if (state.Contains(odDefault)) canvas->Font()->SetStyle(TFontStyles{fsBold});
  // The caption is measured for its height only and centred vertically in the full width, so that any
  // alignment (and a mirrored one) has the whole line.
  TRect measured = rect;
  DoDrawText(canvas, caption, measured, selected, style | DT_CALCRECT | DT_NOCLIP);
  rect.Top = full.Top + (RectHeight(full) - RectHeight(measured)) / 2;
  rect.Bottom = rect.Top + RectHeight(measured);
  if (topLevel && selected) OffsetRect(rect, mirrored ? -1 : 1, 0);
  DoDrawText(canvas, caption, rect, selected, style);
  if (FShortCut != scNone && !topLevel) {
    TRect keys = rect;
    if (mirrored)
      keys.Left = full.Left + kShortCutRightGap;
    else
      keys.Right = full.Right - kShortCutRightGap;
    DoDrawText(canvas, ShortCutToText(FShortCut), keys, selected, DT_RIGHT | DT_SINGLELINE);
  }
}

void TMenuItem::DoDrawText(TCanvas* canvas, const AnsiString& text, TRect& rect, bool selected, UINT flags) {
  // A right-to-left menu mirrors its texts: left and right alignment swap, and the reading order turns.
  if (TMenu* menu = GetParentMenu(); menu && menu->IsRightToLeft()) {
    if (!(flags & DT_CENTER)) flags ^= DT_RIGHT;
    flags |= DT_RTLREADING;
  }
  AnsiString shown = text;
  // An empty text, or a lone hot-key prefix, measures as a blank so that the line gets its height.
  if ((flags & DT_CALCRECT) && (shown.empty() || shown == "&")) shown += ' ';
  if (shown == cLineCaption) {
    if (!(flags & DT_CALCRECT)) {
      TRect line = rect;
      line.Top += 4;
      canvas->Changing();
      DrawEdge(canvas->Handle(), reinterpret_cast<RECT*>(&line), EDGE_ETCHED, BF_TOP);
      canvas->Changed();
    }
    return;
  }
  canvas->Brush()->SetStyle(bsClear);
  if (FDefault) canvas->Font()->SetStyle(canvas->Font()->Style().Include(fsBold));
  if (!FEnabled) {
    // Disabled text is embossed: a highlight copy one pixel down and right, the shadow colour on top.
    if (!selected) {
      OffsetRect(rect, 1, 1);
      canvas->Font()->SetColor(clBtnHighlight);
      CanvasDrawText(canvas, shown, rect, flags);
      OffsetRect(rect, -1, -1);
    }
    if (selected && ColorToRGB(clHighlight) == ColorToRGB(clBtnShadow))
      canvas->Font()->SetColor(clBtnHighlight);
    else
      canvas->Font()->SetColor(clBtnShadow);
  }
  CanvasDrawText(canvas, shown, rect, flags);
}

void TMenuItem::MeasureItem(TCanvas* canvas, int& width, int& height) {
  const bool topLevel = IsTopLevel();
  TCustomImageList* images = GetImageList();
  bool drawGlyph = false;
  if (IsLine()) {
    height = 5;
    width = -2;
  } else if (images && (FImageIndex > -1 || !topLevel)) {
    width = images->Width();
    if (!topLevel) height = images->Height();
    drawGlyph = true;
  } else if (HasBitmap()) {
    width = kBitmapGlyphSize;
    if (!topLevel) height = kBitmapGlyphSize;
    drawGlyph = true;
  } else {
    width = -7;
  }
  if (drawGlyph && !topLevel) width += 15;
  if (!topLevel) height += 3;
  if (!IsLine()) {
    if (FDefault) canvas->Font()->SetStyle(canvas->Font()->Style().Include(fsBold));
    TRect r{};
    const AnsiString text = FShortCut != scNone ? FCaption + ShortCutToText(FShortCut) : FCaption;
    DoDrawText(canvas, text, r, false,
               TextAlignment() | DT_EXPANDTABS | DT_SINGLELINE | DT_NOCLIP | DT_CALCRECT);
    width += RectWidth(r) + 7;
    // The text sets the least height, whatever the glyph's.
    height = std::max(height, RectHeight(r) + 4);
  }
  if (OnMeasureItem) OnMeasureItem(this, canvas, width, height);
}

}  // namespace tk
