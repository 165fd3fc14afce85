// Painting of pictures, image-list items, tabs and horizontal lines on a canvas.
#include <algorithm>
#include <array>

#include "richtext/model/BulletItemInfo.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/ItemGraphics.h"
#include "richtext/model/PrintParts.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/TabItemInfo.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/graphics/Metafile.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

namespace {

// The selection colour for the state, clNone when the item is not selected.
TColor SelectionColor(TRPStyle* style, TRPItemDrawStates state) {
  // Without a style there is no colour to take, so a selected item then paints as an unselected
  // one. Callers test the result against clNone and need no null check of their own for the
  // selection.
  if (!(state & rpidsSelected) || !style) return clNone;
  return (state & rpidsControlFocused) ? style->SelColor : style->InactiveSelColor;
}

// LineTo leaves out its end pixel, so callers that need the last pixel pass an end one further.
// The pen position stays at (x2, y2), and DrawBevelFrame goes on drawing from there.
void Line(TCanvas* canvas, Longint x1, Longint y1, Longint x2, Longint y2) {
  canvas->MoveTo(x1, y1);
  canvas->LineTo(x2, y2);
}

}  // namespace

void TRPBulletItemInfo::Paint(Longint x, Longint y, TCanvas* canvas, TRPItemDrawStates state, TRPStyle* style,
                              TRPDrawLineInfo*) {
  if (!ImageList || !canvas) return;
  // The hover state is handed to GetImageIndex, so the choice between the normal and the hot image
  // is made there.
  const Longint index = GetImageIndex(state & rpidsHover);
  const TColor sel = SelectionColor(style, state);
  COLORREF fg = CLR_NONE;
  UINT mode = ILD_TRANSPARENT;
  // With ILD_BLEND50 the image list mixes the image half and half with fg. Without a selection
  // colour the image is drawn plainly with its transparency.
  if (sel != clNone) {
    fg = ColorToRGB(sel);
    mode = ILD_TRANSPARENT | ILD_BLEND50;
  }
  ImageList_DrawEx(ImageList->Handle(), index, canvas->Handle(), x + Spacing, y + Spacing, ImageList->Width(),
                   ImageList->Height(), CLR_NONE, fg, mode);
  if ((state & rpidsCurrent) && style && style->CurrentItemColor != clNone) {
    canvas->Pen()->SetColor(style->CurrentItemColor);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Brush()->SetStyle(bsClear);
    // The frame encloses the image and its spacing on both sides: a 16 pixel wide image with
    // Spacing 2 gets a frame 20 pixels wide.
    canvas->Rectangle(x, y, x + ImageList->Width() + 2 * Spacing, y + ImageList->Height() + 2 * Spacing);
  }
}

void TRPTabItemInfo::DrawTab(TCanvas* canvas, Longint x, Longint y, Longint width, Longint height,
                             TRPStyle* style, TRPItemDrawStates state, bool printing,
                             TRPColorMode colorMode) {
  if (!canvas || !style) return;
  // The item's draw states are translated into the text states that the style functions take, so a
  // tab is coloured for selection and hover like the text of its style.
  TRPTextDrawStates textState;
  if (state & rpidsSelected) textState.Include(rptsSelected);
  if (state & rpidsHover) textState.Include(rptsHover);
  if (state & rpidsControlFocused) textState.Include(rptsControlFocused);
  style->ApplyStyleColor(canvas, TextStyleNo, textState, printing, colorMode);
  style->ApplyStyle(canvas, TextStyleNo, (state & rpidsRightToLeft) ? rpbdRightToLeft : rpbdUnspecified,
                    state & rpidsStylePPI);
  // ApplyStyleColor has set the brush by now. A clear brush means the text style has no
  // background, and the tab then leaves what is under it.
  if (canvas->Brush()->Style() != bsClear && canvas->Brush()->Color() != clNone)
    canvas->FillRect({x, y, x + width, y + height});
  TFont* font = canvas->Font();
  // A tab has no characters for the font to underline, so the underline is drawn as a line over
  // the tab's whole width, with position and thickness taken from the font.
  if (font->Style().Contains(fsUnderline)) {
    canvas->TextWidth(" ");  // selects the font into the device context
    OUTLINETEXTMETRICW otm{};
    otm.otmSize = sizeof(otm);
    // Fonts without outline metrics, such as raster fonts, make this call fail, and the tab then
    // gets no underline.
    if (GetOutlineTextMetricsW(canvas->Handle(), sizeof(otm), &otm)) {
      // The underscore position counts upwards from the baseline and is normally negative. With an
      // ascent of 12 and a position of -2 the line lies at y + 14.
      const Longint uy = y + otm.otmTextMetrics.tmAscent - otm.otmsUnderscorePosition;
      canvas->Pen()->SetColor(font->Color());
      canvas->Pen()->SetStyle(psSolid);
      canvas->Pen()->SetWidth(std::max<int>(1, static_cast<int>(otm.otmsUnderscoreSize)));
      Line(canvas, x - 1, uy, x + width + 1, uy);
      canvas->Pen()->SetWidth(1);
    }
  }
  if (state & rpidsShowSpecialCharacters) {
    // A small arrow in the middle of the box, pointing the way the paragraph runs.
    const Longint len = std::clamp<Longint>(width, 5, 10);
    const Longint cx = x + width / 2, cy = y + height / 2;
    // Both ends are pixels of the arrow. For x 0 and width 20, len is 10, cx is 10, and the shaft
    // runs from 5 to 14; the line call passes to + 1 because the end pixel is left out.
    const Longint from = cx - len / 2, to = from + len - 1;
    const bool rtl = state & rpidsRightToLeft;
    // dir points from the tip back along the shaft. With the tip at 14 and dir -1, column 13 is
    // three pixels high and column 12 five, which makes the arrow head.
    const Longint head = rtl ? from : to, dir = rtl ? 1 : -1;
    canvas->Pen()->SetColor(font->Color());
    canvas->Pen()->SetStyle(psSolid);
    Line(canvas, from, cy, to + 1, cy);
    Line(canvas, head + 2 * dir, cy - 2, head + 2 * dir, cy + 3);
    Line(canvas, head + dir, cy - 1, head + dir, cy + 2);
  }
  if (!Leader.empty()) {
    const Longint w = canvas->TextWidth(Leader);
    // A leader of zero width would never advance the loop below.
    if (w > 0) {
      const int oldMode = SetBkMode(canvas->Handle(), TRANSPARENT);
      // One leader width stays free at each end of the tab. With x 0, width 50 and w 10, copies
      // start at 10, 20 and 30. The sums are 64-bit so that large coordinates do not overflow.
      for (Int64 lx = Int64{x} + w; lx + w <= Int64{x} + width - w; lx += w)
        canvas->TextOut(static_cast<int>(lx), y, Leader);
      SetBkMode(canvas->Handle(), oldMode);
    }
  }
}

// Draws count nested frames, each one pixel inside the last, with color1 on the left and top and
// color2 on the right and bottom. Unlike with a Rectangle call, right and bottom are themselves
// drawn, as the lines meet there. A count below 1 is taken as 1.
void DrawBevelFrame(TCanvas* canvas, Longint left, Longint top, Longint right, Longint bottom, TColor color1,
                    TColor color2, int count) {
  count = std::max(count, 1);
  // A box too low for its frames gets only the left and top lines, and its sides then do not move
  // inwards. With top equal to bottom and count 1, a single horizontal line remains.
  const bool highEnough = bottom - top >= count;  // decided once, before the first frame
  for (int i = 0; i < count; ++i) {
    canvas->Pen()->SetColor(color1);
    Line(canvas, left, bottom, left, top);
    canvas->LineTo(right, top);
    if (highEnough) {
      canvas->Pen()->SetColor(color2);
      canvas->LineTo(right, bottom);
      canvas->LineTo(left, bottom);
      ++left;
      --right;
    }
    ++top;
    --bottom;
  }
}

void TRPBreakItemInfo::PaintFullWidth(Longint left, Longint right, Longint top, TCanvas* canvas,
                                      TRPItemDrawStates state, TRPStyle* style) {
  if (!canvas) return;
  // A break without a colour of its own takes that of the first text style, so the style sheet
  // must hold at least one when Color is clNone.
  const TColor color = Color != clNone || !style ? Color : style->TextStyles()->GetItem(0)->Color;
  TPen* pen = canvas->Pen();
  pen->SetColor(color);
  pen->SetStyle(psInsideFrame);
  // The line keeps 5 pixels from either side, and y is the middle of the rule, 5 pixels below top.
  const Longint x1 = left + 5, x2 = right - 5, y = top + 5;
  switch (Style) {
    case 1:
      pen->SetWidth(1);
      canvas->Brush()->SetStyle(bsClear);
      // The height is exactly LineWidth even when it is odd: for 3 the rows are y - 1 to y + 1, as
      // Rectangle leaves out its bottom row.
      canvas->Rectangle(x1, y - LineWidth / 2, x2, y + LineWidth - LineWidth / 2);
      break;
    case 2:
      pen->SetWidth(1);
      // Covers the same pixels as the rectangle of case 1, with the last column and row given
      // inclusively: right - 6 is x2 - 1. With LineWidth 1 top and bottom are equal, and
      // DrawBevelFrame draws just one line.
      DrawBevelFrame(canvas, x1, y - LineWidth / 2, right - 6, top + LineWidth - LineWidth / 2 + 4,
                     clBtnShadow, clBtnFace, 1);
      break;
    default:
      pen->SetWidth(LineWidth);
      Line(canvas, x1, y, x2, y);
      break;
  }
  const TColor sel = SelectionColor(style, state);
  // The selection goes over the finished rule as a solid line of the full LineWidth, whatever the
  // style.
  if (sel != clNone) {
    pen->SetColor(sel);
    pen->SetWidth(LineWidth);
    Line(canvas, x1, y, x2, y);
  }
  // The canvas is shared with the items painted after this one, so the wide inside-frame pen is
  // not left in it.
  pen->SetWidth(1);
  pen->SetStyle(psSolid);
}

void TRPGraphicItemInfo::DrawImage(TCanvas* canvas, Longint x, Longint y) {
  // The copy, when there is one, takes precedence over the original picture on screen.
  TGraphic* shown = ImageCopy ? ImageCopy.get() : Image.get();
  if (!shown || !canvas) return;
  const Longint w = GetImageWidth(nullptr), h = GetImageHeight(nullptr);
  // Setting just one of the two sizes is enough to stretch the picture; the box takes both
  // measures from GetImageWidth and GetImageHeight.
  const bool sized = ImageWidth > 0 || ImageHeight > 0;
  const TRect box{x, y, x + w, y + h};
  try {
    if (!GraphicIsMetafile(shown)) {
      if (sized)
        canvas->StretchDraw(box, shown);
      else
        canvas->Draw(x, y, shown);
      return;
    }
    // A metafile may draw outside its frame.
    const HDC dc = canvas->Handle();
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, box.Left, box.Top, box.Right, box.Bottom);
    canvas->StretchDraw(box, shown);
    RestoreDC(dc, saved);
  } catch (const Exception&) {
    // A picture that cannot draw itself leaves its box empty rather than stopping the paint.
  }
}

void TRPGraphicItemInfo::Paint(Longint x, Longint y, TCanvas* canvas, TRPItemDrawStates state,
                               TRPStyle* style, TRPDrawLineInfo*) {
  if (!canvas) return;
  // The framed box includes the spacing on both sides, while the picture itself starts Spacing
  // further in.
  const Longint w = GetImageWidth(nullptr) + 2 * Spacing, h = GetImageHeight(nullptr) + 2 * Spacing;
  if (Animator)
    Animator->Draw(x + Spacing, y + Spacing, canvas, false);
  else
    DrawImage(canvas, x + Spacing, y + Spacing);
  // The frames come last so that the picture does not cover them.
  DrawItemFrames(canvas, x, y, w, h, state, style);
}

bool TRPGraphicItemInfo::PrintToBitmap(TBitmap* bitmap, bool preview, TObject*, TRPDrawLineInfo* drawItem,
                                       int part, TRPColorMode) {
  // Only a preview uses the copy; real printing takes the original picture.
  TGraphic* shown = preview && ImageCopy ? ImageCopy.get() : Image.get();
  if (!shown || !bitmap) return false;
  // The bitmap has the display size (of the page part: the picture moves up by the part's first row); a
  // transparent picture keeps what is under it.
  const Longint top = ImagePrintPartTop(drawItem, part);
  TCanvas* canvas = bitmap->Canvas();
  try {
    if ((ImageWidth > 0 || ImageHeight > 0) && top == 0)
      canvas->StretchDraw(TRect{0, 0, bitmap->Width(), bitmap->Height()}, shown);
    else if (ImageWidth > 0 || ImageHeight > 0)
      canvas->StretchDraw(TRect{0, top, bitmap->Width(), top + GetImageHeight(nullptr)}, shown);
    else
      canvas->Draw(0, top, shown);
  } catch (const Exception&) {
    // As on screen: a picture that cannot draw itself leaves its place empty.
  }
  // The result is true even when the picture failed to draw; false is kept for a missing picture
  // or bitmap.
  return true;
}

void DrawItemFrames(TCanvas* canvas, Longint x, Longint y, Longint w, Longint h, TRPItemDrawStates state,
                    TRPStyle* style) {
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(psSolid);
  // Rectangle fills with the current brush, so without a clear brush the frames would cover the
  // picture.
  canvas->Brush()->SetStyle(bsClear);
  if ((state & rpidsCurrent) && style && style->CurrentItemColor != clNone) {
    canvas->Pen()->SetColor(style->CurrentItemColor);
    // The current-item frame lies one pixel outside the selection frame, so both can show at once.
    // For x 0 and w 10 it spans columns -1 to 10, the selection 0 to 9.
    canvas->Rectangle(x - 1, y - 1, x + w + 1, y + h + 1);
  }
  if (const TColor sel = SelectionColor(style, state); sel != clNone) {
    canvas->Pen()->SetColor(sel);
    canvas->Rectangle(x, y, x + w, y + h);
  }
}

}  // namespace tk
