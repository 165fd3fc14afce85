// TMenuItem's owner drawing: measuring, the handlers, and the toolkit's own look of an item (glyph box,
// check mark, caption and shortcut in the state's colours).
#include <algorithm>

#include "toolkit/controls/Menu.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

// The width of a bitmap's glyph box; bitmaps carry no size of their own for it.
constexpr int kBitmapGlyphSize = 16;
// The shortcut ends this far from the item's right edge, clear of the submenu arrow.
constexpr int kShortCutRightGap = 10;

// DrawText on the canvas's device context with the canvas's font, text colour and change events; the
// background stays (callers clear the brush).
void CanvasDrawText(TCanvas* canvas, const WideString& text, TRect& rect, UINT flags) {
  canvas->Changing();
  canvas->TextExtent(WideString());  // selects the font and its colour
  HDC dc = canvas->Handle();
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()),
            reinterpret_cast<RECT*>(&rect), flags);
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

// DrawEdge on the canvas's device context, with the canvas's change events.
void CanvasDrawEdge(TCanvas* canvas, TRect rect, UINT edge) {
  HDC dc = canvas->Handle();
  canvas->Changing();
  DrawEdge(dc, reinterpret_cast<RECT*>(&rect), edge, BF_RECT);
  canvas->Changed();
}

// The pressed background of a checked glyph: the button face when the item is selected, else the
// face dithered with the highlight; the brush is left as it was.
void FillPressed(TCanvas* canvas, const TRect& rect, bool selected) {
  const TColor oldColor = canvas->Brush()->Color();
  if (selected)
    canvas->Brush()->SetColor(clBtnFace);
  else
    canvas->Brush()->SetBitmap(AllocPatternBitmap(clBtnFace, clBtnHighlight));
  canvas->FillRect(rect);
  canvas->Brush()->SetBitmap(nullptr);
  canvas->Brush()->SetColor(oldColor);
}

// Where a bitmap of this size goes in the glyph box: centred where it is the smaller (a pixel past the
// middle), stretched to the box where it is not.
TRect CentredBitmapBox(TRect box, int width, int height) {
  if (width < RectWidth(box)) {
    box.Left += (RectWidth(box) - width) / 2 + 1;
    box.Right = box.Left + width;
  }
  if (height < RectHeight(box)) {
    box.Top += (RectHeight(box) - height) / 2 + 1;
    box.Bottom = box.Top + height;
  }
  return box;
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

// What the steps of DrawDefault share: the canvas, the whole item and its state. The steps lay the item
// out from the left; a right-to-left menu shows it mirrored within the item, so that the glyph box leads on
// the right and the caption follows it towards the left.
struct TMenuItem::TDefaultLook {
  TCanvas* canvas;
  TRect item;
  TOwnerDrawState state;
  bool topLevel;
  bool mirrored;

  bool Selected() const { return state.Contains(odSelected); }
  // `r`, laid out from the left, where it shows.
  TRect Place(const TRect& r) const {
    return mirrored
               ? TRect{item.Left + item.Right - r.Right, r.Top, item.Left + item.Right - r.Left, r.Bottom}
               : r;
  }
};

void TMenuItem::DrawDefault(TCanvas* canvas, TRect rect, TOwnerDrawState state, bool topLevel) {
  TMenu* menu = GetParentMenu();
  const TDefaultLook look{canvas, rect, state, topLevel, menu && menu->IsRightToLeft()};
  if (!look.Selected()) canvas->FillRect(rect);
  bool hasGlyph = false;
  const TRect glyph = DrawGlyphColumn(look, hasGlyph);
  // A checked item's glyph box shows pressed, a selected item's glyph raised.
  if (FChecked || (look.Selected() && hasGlyph))
    CanvasDrawEdge(canvas, look.Place(glyph), FChecked ? BDR_SUNKENOUTER : BDR_RAISEDINNER);
  DrawSelection(look, glyph, hasGlyph);
  const TRect text = TextRect(look, glyph);
  const TRect line = DrawCaption(look, text);
  if (FShortCut != scNone && !topLevel) DrawShortCut(look, line, text);
}

TMenuItem::TGlyphKind TMenuItem::GlyphKind(TCustomImageList* images) const {
  if (images && FImageIndex >= 0 && FImageIndex < images->Count()) return TGlyphKind::image;
  if (HasBitmap()) return TGlyphKind::bitmap;
  if (images && FChecked) return TGlyphKind::checkMark;
  return TGlyphKind::none;
}

TSize TMenuItem::GlyphSize(TCustomImageList* images, TGlyphKind kind, bool topLevel) const {
  if (kind == TGlyphKind::bitmap) return {kBitmapGlyphSize, kBitmapGlyphSize};
  // Items without a glyph keep the image column so that captions line up.
  if (images && (kind != TGlyphKind::none || !topLevel)) return {images->Width(), images->Height()};
  return {0, 0};
}

TRect TMenuItem::DefaultTextRect(const TRect& rect, TOwnerDrawState state, bool topLevel) const {
  TMenu* menu = GetParentMenu();
  const TDefaultLook look{nullptr, rect, state, topLevel, menu && menu->IsRightToLeft()};
  TCustomImageList* images = GetImageList();
  const TSize size = GlyphSize(images, IsLine() ? TGlyphKind::none : GlyphKind(images), topLevel);
  // The glyph column as DrawGlyphColumn leaves it: a pixel before the glyph, two after.
  const TRect glyph{rect.Left, rect.Top, rect.Left + 3 + size.cx, rect.Top + 3 + size.cy};
  return TextRect(look, glyph);
}

TRect TMenuItem::DrawGlyphColumn(const TDefaultLook& look, bool& hasGlyph) {
  const TRect& rect = look.item;
  TCustomImageList* images = GetImageList();
  TRect glyph{rect.Left + 1, rect.Top + 1, rect.Left + 1, rect.Top + 1};
  if (IsLine()) {
    look.canvas->FillRect(rect);
    glyph.Left = 0;
    glyph.Right = -4;
  } else if (const TGlyphKind kind = GlyphKind(images); kind != TGlyphKind::none) {
    hasGlyph = true;
    const TSize size = GlyphSize(images, kind, look.topLevel);
    glyph.Right = glyph.Left + size.cx;
    glyph.Bottom = glyph.Top + size.cy;
    if (FChecked) {
      // A checked glyph sits one pixel larger on a pressed background.
      ++glyph.Right;
      ++glyph.Bottom;
      FillPressed(look.canvas, look.Place(glyph), look.Selected());
      ++glyph.Left;
      ++glyph.Top;
    }
    DrawGlyph(look, kind, images, glyph);
    if (FChecked) {
      --glyph.Right;
      --glyph.Bottom;
    }
  } else {
    const TSize size = GlyphSize(images, TGlyphKind::none, look.topLevel);
    glyph.Right = glyph.Left + size.cx;
    glyph.Bottom = glyph.Top + size.cy;
  }
  glyph.Left -= 1;
  glyph.Top -= 1;
  glyph.Right += 2;
  glyph.Bottom += 2;
  return glyph;
}

void TMenuItem::DrawGlyph(const TDefaultLook& look, TGlyphKind kind, TCustomImageList* images,
                          const TRect& box) {
  switch (kind) {
    case TGlyphKind::image:
      images->Draw(look.canvas, look.Place(box).Left, box.Top, FImageIndex, FEnabled);
      break;
    case TGlyphKind::checkMark:
      DrawCheckMark(look.canvas, look.Place(box));
      break;
    case TGlyphKind::bitmap:
      look.canvas->StretchDraw(look.Place(CentredBitmapBox(box, FBitmap->Width(), FBitmap->Height())),
                               FBitmap.get());
      break;
    case TGlyphKind::none:
      break;
  }
}

void TMenuItem::DrawSelection(const TDefaultLook& look, const TRect& glyph, bool hasGlyph) {
  const bool selected = look.Selected();
  TRect back = look.item;
  // A selected glyph keeps its own box; the highlight starts beside it.
  if (selected && hasGlyph) back.Left = glyph.Right + 1;
  if (selected) {
    if (!look.topLevel) look.canvas->Brush()->SetColor(clHighlight);
    look.canvas->FillRect(look.Place(back));
  }
  if (look.topLevel) {
    // A menu bar item shows pressed when selected, raised under the mouse.
    if (selected)
      CanvasDrawEdge(look.canvas, look.Place(back), BDR_SUNKENOUTER);
    else if (look.state.Contains(odHotLight))
      CanvasDrawEdge(look.canvas, look.Place(back), BDR_RAISEDINNER);
  }
}

TRect TMenuItem::TextRect(const TDefaultLook& look, const TRect& glyph) {
  TRect text = look.item;
  // A menu bar item's caption sits a pixel higher unless pressed.
  if (look.topLevel && !look.Selected()) OffsetRect(text, 0, -1);
  text.Left = glyph.Right + 3;
  text.Right -= 1;
  return look.Place(text);
}

TRect TMenuItem::DrawCaption(const TDefaultLook& look, const TRect& text) {
  TCanvas* canvas = look.canvas;
  const bool selected = look.Selected();
  UINT style = DT_EXPANDTABS | DT_SINGLELINE | TextAlignment();
  // Without keyboard cues the hot key is not underlined: the caption goes without its prefixes (not
  // every system honours DT_HIDEPREFIX).
  AnsiString caption = FCaption;
  if (look.state.Contains(odNoAccel) && !IsLine()) {
    caption = StripHotkey(FCaption);
    style |= DT_NOPREFIX;
  }
  if (look.state.Contains(odDefault)) canvas->Font()->SetStyle(TFontStyles{fsBold});
  // The caption is measured for its height only and centred vertically in the full width, so that any
  // alignment (and a mirrored one) has the whole line.
  TRect measured = text;
  DoDrawText(canvas, caption, measured, selected, style | DT_CALCRECT | DT_NOCLIP);
  TRect line = text;
  line.Top = text.Top + (RectHeight(text) - RectHeight(measured)) / 2;
  line.Bottom = line.Top + RectHeight(measured);
  if (look.topLevel && selected) OffsetRect(line, look.mirrored ? -1 : 1, 0);
  DoDrawText(canvas, caption, line, selected, style);
  return line;
}

void TMenuItem::DrawShortCut(const TDefaultLook& look, const TRect& line, const TRect& text) {
  TRect keys = line;
  if (look.mirrored)
    keys.Left = text.Left + kShortCutRightGap;
  else
    keys.Right = text.Right - kShortCutRightGap;
  DoDrawText(look.canvas, ShortCutToText(FShortCut), keys, look.Selected(), DT_RIGHT | DT_SINGLELINE);
}

void TMenuItem::DoDrawText(TCanvas* canvas, const AnsiString& text, TRect& rect, bool selected, UINT flags) {
  DrawMenuText(canvas, AnsiToWide(text), rect, selected, flags);
}

void TMenuItem::DrawMenuText(TCanvas* canvas, const WideString& text, TRect& rect, bool selected,
                             UINT flags) {
  // A right-to-left menu mirrors its texts: left and right alignment swap, and the reading order turns.
  if (TMenu* menu = GetParentMenu(); menu && menu->IsRightToLeft()) {
    if (!(flags & DT_CENTER)) flags ^= DT_RIGHT;
    flags |= DT_RTLREADING;
  }
  WideString shown = text;
  // An empty text, or a lone hot-key prefix, measures as a blank so that the line gets its height.
  if ((flags & DT_CALCRECT) && (shown.empty() || shown == u"&")) shown += u' ';
  if (shown == u"-") {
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
