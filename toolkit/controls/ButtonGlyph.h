// TButtonGlyph: the picture of a speed button or bitmap button: the source bitmap with up to four
// glyphs side by side, the image list made from it one state at a time (with the disabled look made when
// the bitmap has none), the placement both buttons publish (layout, margin, spacing), and the layout and
// drawing of glyph and caption. Kept public, so that buttons of other libraries can draw with it.
#pragma once

#include <memory>

#include "toolkit/controls/ControlTypes.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/ImageList.h"

namespace tk {

class TCanvas;

TK_ENUM(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom)
// The state a button is drawn in; the order is that of the glyphs in the source bitmap.
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
constexpr int ButtonStateCount = 4;

class TButtonGlyph : public TObject {
  TK_CLASS(TButtonGlyph)

  TButtonGlyph();
  ~TButtonGlyph() override;
  TButtonGlyph(const TButtonGlyph&) = delete;
  TButtonGlyph& operator=(const TButtonGlyph&) = delete;

  // The source bitmap, owned; an empty one means no glyph.
  TBitmap* Glyph() const { return FOriginal.get(); }
  void SetGlyph(TBitmap* value);
  // How many glyphs the source holds side by side (1 to 4): up, disabled, down, exclusive.
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int value);
  // Where the glyph stands beside the caption.
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout value);
  // From the edge to the glyph; -1 centres glyph and caption (less is refused).
  int Margin() const { return FMargin; }
  void SetMargin(int value);
  // Between glyph and caption; -1 spreads the free room evenly.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int value);
  // The size of one glyph; (0, 0) without one.
  TSize GlyphSize() const;
  // The images made so far, one per state (nil until the first is made).
  TCustomImageList* GlyphList() const { return FGlyphList.get(); }
  // The image of `state` in GlyphList; -1 until made.
  int ImageIndex(TButtonState state) const { return FIndexes[state]; }
  // Makes the image of `state` when it is missing and returns its index (-1 without a glyph). A down
  // state without a glyph of its own (fewer than 3) shares the up image; the disabled image without a
  // glyph of its own is an embossed copy of the up glyph in the highlight and shadow colours.
  int CreateButtonGlyph(TButtonState state);
  // Forgets the images made (the source changed).
  void Invalidate();

  // Where glyph and caption go in `client` moved by `offset`: the glyph's top left, and the caption's
  // rectangle. Margin -1 centres; spacing -1 spreads the free room evenly.
  void CalcButtonLayout(TCanvas* canvas, const TRect& client, const TPoint& offset, const WideString& caption,
                        TButtonLayout layout, int margin, int spacing, TPoint& glyphPos, TRect& textBounds,
                        int biDiFlags, bool wordWrap);
  void DrawButtonGlyph(TCanvas* canvas, const TPoint& pos, TButtonState state, bool transparent);
  // A disabled caption is drawn twice: one pixel down and right in the highlight colour, then in the
  // shadow colour. Needs no glyph.
  static void DrawButtonText(TCanvas* canvas, const WideString& caption, TRect textBounds, TButtonState state,
                             int biDiFlags, bool wordWrap);
  // Layout, glyph and caption; returns the caption's rectangle.
  TRect Draw(TCanvas* canvas, const TRect& client, const TPoint& offset, const WideString& caption,
             TButtonLayout layout, int margin, int spacing, TButtonState state, bool transparent,
             int biDiFlags, bool wordWrap);

  // The glyph or its placement changed (the button repaints).
  TNotifyEvent OnChange;

 private:
  void GlyphChanged(TObject* sender);
  void Changed();
  // The glyph of the source bitmap that `state` shows, and whether its image is the embossed up glyph.
  int SourceSlot(TButtonState state) const;
  bool IsEmbossed(TButtonState state) const;
  // The embossed look of the glyph at `source` in the source bitmap, on `transparent`.
  std::unique_ptr<TBitmap> EmbossedGlyph(const TRect& source, TColor transparent);
  // Draws glyph `slot` of the source at `pos`: on the face colour, or clear.
  void DrawSourceGlyph(TCanvas* canvas, const TPoint& pos, int slot, bool clear);
  // The source's mask (white where its transparent colour is) in a memory DC of its own, made on the first
  // drawing and kept until the glyph changes.
  struct TGlyphMask;
  HDC MaskDC();

  std::unique_ptr<TBitmap> FOriginal;
  std::unique_ptr<TGlyphMask> FMask;
  std::unique_ptr<TCustomImageList> FGlyphList;
  int FIndexes[ButtonStateCount] = {-1, -1, -1, -1};
  int FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  int FSpacing = 4;
  bool FUpdating = false;
};

// The glyph properties a button publishes (picture, count, layout, margin, spacing), held by its
// TButtonGlyph: a base of the speed button and the bitmap button beside their control class.
class TGlyphButtonProperties {
 public:
  TGlyphButtonProperties(const TGlyphButtonProperties&) = delete;
  TGlyphButtonProperties& operator=(const TGlyphButtonProperties&) = delete;

  TBitmap* Glyph() const { return FGlyph->Glyph(); }
  void SetGlyph(TBitmap* value) { FGlyph->SetGlyph(value); }
  int NumGlyphs() const { return FGlyph->NumGlyphs(); }
  void SetNumGlyphs(int value) { FGlyph->SetNumGlyphs(value); }
  TButtonLayout Layout() const { return FGlyph->Layout(); }
  void SetLayout(TButtonLayout value) { FGlyph->SetLayout(value); }
  int Margin() const { return FGlyph->Margin(); }
  void SetMargin(int value) { FGlyph->SetMargin(value); }
  int Spacing() const { return FGlyph->Spacing(); }
  void SetSpacing(int value) { FGlyph->SetSpacing(value); }
  TButtonGlyph* ButtonGlyph() const { return FGlyph.get(); }

 protected:
  // `onChange` hears of every change of the glyph or its placement (the button repaints) until the
  // button goes.
  explicit TGlyphButtonProperties(TNotifyEvent onChange);
  ~TGlyphButtonProperties();

  std::unique_ptr<TButtonGlyph> FGlyph;
};

}  // namespace tk
