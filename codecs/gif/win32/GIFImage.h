// TGIFImage: the GIF codec's picture class. It holds a GIF file's object tree, loads and saves it, draws
// it as a still picture or as an animation played by painter threads, answers the toolkit's palette,
// size, assignment and clipboard requests, and is registered for the "gif" extension and the
// "GIF Image" clipboard format.
#pragma once

#include "codecs/gif/ColorReduction.h"
#include "codecs/gif/GIFPictureCore.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Graphic.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TGIFImage : public TGraphic, public TGIFPictureCore {
  TK_CLASS(TGIFImage)

  TGIFImage();
  ~TGIFImage() override;
  TGIFImage(const TGIFImage&) = delete;
  TGIFImage& operator=(const TGIFImage&) = delete;

  void Assign(TPersistent* source) override;
  bool Equals(TGraphic* graphic) override { return graphic == this; }
  void LoadFromStream(TStream* stream) override;
  void SaveToStream(TStream* stream) override;
  // The stored form inside window definitions; optimised first when OptimizeOnWriteData is set.
  void WriteData(TStream* stream) override;
  void LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) override;
  void SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) override;

  void ReportProgress(TGIFProgressStage stage, Byte percent, bool redrawNow, std::string_view msg) override;
  // A picture whose palette was replaced asks to be redrawn with the newly rendered frame.
  void RenderingEnded(TGIFSubImage* frame, bool failed, std::string_view msg) override;
  void PaletteChanged() override { SetPalette(nullptr); }
  void DropBitmap() override;

  void Clear();
  // Adds a toolkit graphic converted into a new frame, or a frame itself; returns its index.
  int Add(TPersistent* source);
  bool Animate() const { return DrawOptions & poAnimate; }
  void SetAnimate(bool value);
  void SetDrawOptions(Word value);
  // Drops everything drawn or made for drawing: the picture's bitmap and palette, each frame's rendered
  // bitmap and palette. A lone frame's own colour table becomes the global one when there is none.
  void ResetDrawingCaches();
  // The picture as one bitmap of the logical screen's size (the animation's back buffer), or none.
  TBitmap* PictureBitmap();

  TReductionMethod ReductionMethod = rdNetscape;
  TDitherMethod DitherMethod = dtNearest;
  int QuantizeBits = 8;
  Longint FixedFrame = -1;         // the frame drawn when not animating; outside the frames: frame 0
  TColor BackgroundFill = clNone;  // restores the background during animation; clNone: the GIF's
  TOwned<TBitmap> CachedBitmap;

  // Codec-wide: pictures stored in window definitions are optimised first.
  static inline bool OptimizeOnWriteData = false;
  // The registered "GIF Image" clipboard format.
  static Word ClipboardFormat();

 protected:
  void AssignTo(TPersistent* dest) override;
  void Draw(TCanvas* canvas, const TRect& r) override;
  bool GetEmpty() const override { return IsEmpty(); }
  int GetWidth() const override { return ScreenWidth(); }
  int GetHeight() const override { return ScreenHeight(); }
  void DoSetWidth(int value) override;
  void DoSetHeight(int value) override;
  HPALETTE GetPalette() override;
  void DoSetPalette(HPALETTE value) override;

 private:
  void EnsureBitmap();
  void BitmapChanged(TObject*) { Changed(this); }
  void DrawTiled(TCanvas* canvas, const TRect& r, TBitmap* bitmap);
  // Makes a frame of a toolkit graphic: its pixels, and its transparency (a transparent bitmap's key
  // colour, an icon's mask, what a metafile leaves uncovered) as the frame's transparent colour.
  void AssignGraphicToFrame(TGIFSubImage* frame, TGraphic* graphic);
  // Makes a frame of a toolkit bitmap's pixels.
  void AssignBitmapToFrame(TGIFSubImage* frame, TBitmap* bitmap);
  TColor AnimationBackground();

  bool FInDraw = false;
  bool FInGetPalette = false;
  HPALETTE FPaletteCache = nullptr;
};

}  // namespace tk
