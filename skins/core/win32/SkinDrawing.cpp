// Device-context drawing of the skin painters.
#include "skins/core/win32/SkinDrawing.h"

#include "skins/core/SkinSwitches.h"
#include "skins/core/win32/TileFilling.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

void FillFrameDC(HDC dc, const TRect& r, int leftW, TColor color, int bottomW, int rightW, int topW) {
  HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(color)));
  // Frees the brush on every way out, once the strips are filled.
  ScopeGuard release([&] { DeleteObject(brush); });
  // The strips meet without overlapping as long as the widths fit in `r`. For a 100 x 50 rectangle
  // at the origin with all widths 1 they are (0,0)-(100,1), (0,1)-(1,50), (1,49)-(100,50) and
  // (99,1)-(100,49). A width of 0 gives an empty strip, which FillRect leaves alone.
  const RECT strips[] = {{r.Left, r.Top, r.Right, r.Top + topW},
                         {r.Left, r.Top + topW, r.Left + leftW, r.Bottom},
                         {r.Left + leftW, r.Bottom - bottomW, r.Right, r.Bottom},
                         {r.Right - rightW, r.Top + topW, r.Right, r.Bottom - bottomW}};
  for (const RECT& strip : strips) FillRect(dc, &strip, brush);
}

void CopyBorderStrips(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int w) {
  // The left strip takes the full height, and each later one starts where its neighbour ended, so
  // no corner is copied twice. For 100 x 40 with `w` 3 the sizes are 3 x 40, 97 x 3, 3 x 37 and 94
  // x 3. `w` must not exceed half of either side.
  BitBlt(dst, x, y, w, height, src, srcX, srcY, SRCCOPY);
  BitBlt(dst, x + w, y, width - w, w, src, srcX + w, srcY, SRCCOPY);
  BitBlt(dst, x + width - w, y + w, w, height - w, src, srcX + width - w, srcY + w, SRCCOPY);
  BitBlt(dst, x + w, y + height - w, width - 2 * w, w, src, srcX + w, srcY + height - w, SRCCOPY);
}

void Draw3DFrame(HDC dc, TRect r, TColor color1, TColor color2, int width) {
  HPEN light = CreatePen(PS_SOLID, 1, COLORREF(ColorToRGB(color1)));
  HPEN dark = CreatePen(PS_SOLID, 1, COLORREF(color2));
  const HGDIOBJ oldPen = SelectObject(dc, light), oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  // The old pen and brush go back first: a pen must not be deleted while it is selected into a
  // context.
  ScopeGuard release([&] {
    SelectObject(dc, oldPen), SelectObject(dc, oldBrush);
    DeleteObject(light), DeleteObject(dark);
  });
  // Inclusive corners: the polylines run along the frame's own outer pixels.
  --r.Right, --r.Bottom;
  for (; width > 0; --width) {
    SelectObject(dc, light);
    // Polyline leaves out its last point. For a 10 x 10 rectangle at the origin this runs (0,9),
    // (0,0), (9,0) and stops before (9,0), which the second line then paints.
    const POINT topLeft[] = {{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}};
    Polyline(dc, topLeft, 3);
    SelectObject(dc, dark);
    // The end at Left - 1 makes the line cover (Left, Bottom) as well, so the bottom-left corner
    // ends up in the second colour, over the first line.
    const POINT bottomRight[] = {{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left - 1, r.Bottom}};
    Polyline(dc, bottomRight, 3);
    // The next ring lies one pixel further in. `r` is a copy, so the caller's rectangle is
    // unchanged.
    ++r.Left, ++r.Top, --r.Right, --r.Bottom;
  }
}

void DrawDottedRect(TCanvas* canvas, const TRect& r, TColor color2, TColor color1) {
  auto dot = [&](int x, int y, TColor c) { canvas->SetPixel(x, y, c); };
  // The last column and row inside `r`, whose right and bottom edges are exclusive.
  const int right = r.Right - 1, bottom = r.Bottom - 1;
  // Columns 0 to 9 get color1 at 0, 3, 6 and 9 and color2 at 2, 5 and 8; 1, 4 and 7 keep what was
  // there. Top and bottom run in step.
  for (int x = r.Left; x <= right; x += 3)
    for (int y : {int(r.Top), bottom}) {
      // The first dot has no pixel before it inside the rectangle, so none is drawn there.
      if (x > r.Left) dot(x - 1, y, color2);
      dot(x, y, color1);
    }
  for (int y = r.Top; y <= bottom; y += 3)
    for (int x : {int(r.Left), right}) {
      if (y > r.Top) dot(x, y - 1, color2);
      dot(x, y, color1);
    }
}

namespace {

// The bitmap a picture draws from: a bitmap itself, a JPEG picture its decoded image (drawn as it is, so
// tiled it shows the same pixels); nil for other kinds.
TBitmap* PictureBitmap(TGraphic* picture) {
  // The result still belongs to the picture and must not be freed.
  if (auto* bitmap = dynamic_cast<TBitmap*>(picture)) return bitmap;
  if (auto* jpeg = dynamic_cast<TJPEGImage*>(picture)) return jpeg->Bitmap();
  return nullptr;
}

}  // namespace

void TileBitmap(TCanvas* canvas, const TRect& r, TGraphic* picture) {
  // The size test also keeps the loops at the end from running forever, since they advance by the
  // picture's width and height.
  if (!picture || picture->Empty() || picture->Width() <= 0 || picture->Height() <= 0) return;
  HDC dc = canvas->Handle();
  // A small tile is widened before it is laid, whatever kind of picture holds it: a 1 x 1 JPEG pattern
  // drawn a tile at a time cost a draw a pixel.
  TBitmap* bitmap = PictureBitmap(picture);
  // The clip set below belongs to the saved state, so restoring the context gives the caller back
  // its own clipping region.
  const int saved = SaveDC(dc);
  ScopeGuard restore([&] { RestoreDC(dc, saved); });
  IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  if (bitmap) {
    const TWideTile tile(bitmap, TRect{0, 0, bitmap->Width(), bitmap->Height()}, 0, r.Right - r.Left,
                         r.Bottom - r.Top);
    HDC from = tile.Bitmap()->Canvas()->Handle();
    // Each step yields a destination part and the matching part of the widened tile. `tile` must
    // outlive the loop, as `from` is its bitmap's context.
    ForEachTile(r, tile, [&](const TRect& d, const TRect& s) {
      BitBlt(dc, d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top, from, s.Left, s.Top, SRCCOPY);
    });
    return;
  }
  // Pictures without a bitmap are drawn whole, and the clip cuts what hangs over: 30 pixels wide
  // in a 100 pixel rectangle, the fourth copy starts at 90 and loses its last 20.
  for (int y = r.Top; y < r.Bottom; y += picture->Height())
    for (int x = r.Left; x < r.Right; x += picture->Width()) {
      CountTileCopy();
      canvas->Draw(x, y, picture);
    }
}

void ExcludeGraphicChildren(HDC dc, TWinControl* control, int x, int y) {
  if (!control || GraphicControlsPaintedApart) return;
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* child = control->Controls(i);
    // Only visible graphic children are cut out; a windowed child is skipped.
    if (Is<TWinControl>(child) || !child->Visible()) continue;
    const TRect r = child->BoundsRect();
    // The clip stays reduced after the return, so a caller that goes on using the context must
    // save and restore it.
    ExcludeClipRect(dc, r.Left + x, r.Top + y, r.Right + x, r.Bottom + y);
  }
}

void DrawPlainText(HDC dc, const WideString& text, TRect r, UINT format) {
  // DrawText gets a local copy, so a rectangle it changes, as with DT_CALCRECT, does not reach the
  // caller. The length is passed, so the text's end is not searched for.
  RECT rect{r.Left, r.Top, r.Right, r.Bottom};
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), &rect, format);
}

TSize MeasureText(HDC dc, const WideString& text) {
  SIZE size{};
  const bool measured =
      GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), &size);
  return measured ? TSize{size.cx, size.cy} : TSize{};
}

TSize FontTextExtent(TFont* font, const WideString& text) {
  HDC screen = GetDC(nullptr);
  ScopeGuard release([&] { ReleaseDC(nullptr, screen); });
  // The screen context comes with its own font, so the wanted one must be selected before
  // measuring and the old one put back before the context is released.
  const HGDIOBJ old = SelectObject(screen, font->Handle());
  const TSize size = MeasureText(screen, text);
  SelectObject(screen, old);
  return size;
}

WideString CutTextToWidth(TCanvas* canvas, const WideString& text, int maxWidth) {
  if (maxWidth <= 0) return {};
  // The whole text is tried first, so the dots take no room from a text that fits without them.
  if (canvas->TextExtent(text).cx <= maxWidth) return text;
  static const WideString kEllipsis = u"...";
  // One code unit is dropped at a time and the rest measured again with the dots. If every
  // character is 10 wide and the limit 65, an eight-letter text shrinks to three letters plus the
  // dots, 60 wide.
  WideString cut = text;
  while (!cut.empty() && canvas->TextExtent(cut + kEllipsis).cx > maxWidth) cut.pop_back();
  // The dots never stand alone: when no character fits beside them the result is empty.
  return cut.empty() ? cut : cut + kEllipsis;
}

}  // namespace tk
