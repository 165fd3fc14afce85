// TRPBackground: the background of a viewer's document, of tables and of table cells: a fill colour the
// owner passes to every paint, and optionally a picture stretched, tiled or placed in the area.
#pragma once

#include "richtext/model/BackgroundLayout.h"
#include "richtext/model/PaletteAction.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Object.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TBitmap;
class TCanvas;
class TGraphic;
struct TRPScreenAndDevice;

// What renders the document content that lies under a transparent background picture when printing (the
// print data), so that the picture can be printed over it in one piece.
class IRPBackgroundUnderlay {
 public:
  virtual ~IRPBackgroundUnderlay() = default;
  // Renders the content at screen position (x, y) of the document into the bitmap, at the bitmap's size.
  virtual void DrawItemPartToBitmap(int x, int y, TBitmap* bitmap) = 0;
};

class TRPBackground : public TObject {
  TK_CLASS(TRPBackground)

  // With createBitmap the picture starts as an empty bitmap (the viewer loads into it), else none.
  explicit TRPBackground(bool createBitmap = false);
  ~TRPBackground() override;
  TRPBackground(const TRPBackground&) = delete;
  TRPBackground& operator=(const TRPBackground&) = delete;

  TBackgroundStyle Style = bsNoBitmap;

  TGraphic* GetImage() const { return Image.get(); }
  // The palette-matched copy drawn instead of the picture on palette displays; nil when none.
  TGraphic* GetImageCopy() const { return ImageCopy.get(); }
  void FreeImage();
  // Hands the picture over to the caller; the background keeps none.
  TOwned<TGraphic> DetachImage();
  // Takes a copy of `graphic` (copy set) or `graphic` itself, which the background then owns; nil clears
  // the picture; the current picture again changes nothing. The palette copies follow the owner's
  // palette mode and logical palette.
  void AssignImage(TGraphic* graphic, TRPPaletteAction paletteMode, const LOGPALETTE* logPalette, bool copy);
  // Remakes the palette copy (or gives the picture the palette) after the owner's palette changed.
  void UpdatePaletted(TRPPaletteAction action, const LOGPALETTE* logPalette);

  // The style shows no picture and there is none to show (any picture style counts as not empty).
  bool IsEmpty() const;
  // A picture style with a picture that is not empty.
  bool IsVisible() const;
  // The colour must be painted under the picture: it is transparent or does not cover the area.
  bool NeedsColorFill() const;
  // The picture stays fixed to the window, so scrolling cannot move painted pixels.
  bool ScrollRequiresFullRedraw() const;
  TRPItemBackgroundStyle GetItemBackStyle() const { return ItemBackStyleOf(Style); }
  void SetItemBackStyle(TRPItemBackgroundStyle value) { Style = BackgroundStyleOf(value); }

  // Paints part `r` (canvas coordinates) of the background whose area starts at (originX, originY) and
  // is fullWidth x fullHeight, for a document scrolled to (hScroll, vScroll) pixels; color clNone fills
  // nothing. With clip the device context is clipped to r and its origin moved to r's corner for the
  // call; without it the caller's canvas already has its origin at r's corner (an off-screen bitmap of
  // r's size).
  void Draw(TCanvas* canvas, const TRect& r, int hScroll, int vScroll, int originX, int originY,
            int fullWidth, int fullHeight, TColor color, bool clip);
  // Prints part `r` of the background covering `fullRect` (both in the printer canvas's device pixels);
  // the picture's screen size is scaled by res. Tiles and placed copies are laid out in fullRect, so a
  // part anywhere inside it prints the same pixels as the whole would there. underlay (may be nil)
  // renders the content under a transparent picture printed without a colour.
  void Print(TCanvas* canvas, const TRect& r, const TRect& fullRect, IRPBackgroundUnderlay* underlay,
             const LOGPALETTE* logPalette, bool canStretch, TColor color, const TRPScreenAndDevice& res);

 private:
  TGraphic* Shown() const { return ImageCopy ? ImageCopy.get() : Image.get(); }

  TOwned<TGraphic> ImageCopy;
  TOwned<TGraphic> Image;
};

}  // namespace tk
