// TImage: a picture drawn on the parent, at its size, centred, stretched or in proportion.
#pragma once

#include <memory>

#include "toolkit/controls/GraphicControl.h"
#include "toolkit/graphics/Picture.h"

namespace tk {

class TImage : public TGraphicControl {
  TK_CLASS(TImage)
  TK_PUBLISHED_PROPERTIES

  explicit TImage(TComponent* owner);
  ~TImage() override;

  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPicture* value) { FPicture->Assign(value); }
  bool Center() const { return FCenter; }
  void SetCenter(bool value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  bool Proportional() const { return FProportional; }
  void SetProportional(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool IncrementalDisplay() const { return FIncrementalDisplay; }
  void SetIncrementalDisplay(bool value) { FIncrementalDisplay = value; }
  void SetAutoSize(bool value) override;

  // Where the picture goes in the client area.
  TRect DestRect();

 protected:
  bool CanAutoSize(int& newWidth, int& newHeight) override;
  // Draws with Canvas.StretchDraw; a change the drawing itself causes (an animation's first frame)
  // repaints nothing.
  void Paint() override;
  // Puts a picture of a descendant's own class in place of the image's, with the image's change and
  // progress handlers; the old picture goes.
  void ReplacePicture(std::unique_ptr<TPicture> picture);
  void PictureChanged(TObject* sender);
  void PictureProgress(TObject* sender, TProgressStage stage, Byte percentDone, bool redrawNow,
                       const TRect& r, const AnsiString& msg);

 private:
  std::unique_ptr<TPicture> FPicture;
  bool FCenter = false;
  bool FStretch = false;
  bool FProportional = false;
  bool FTransparent = false;
  bool FIncrementalDisplay = false;
  bool FDrawing = false;
};

}  // namespace tk
