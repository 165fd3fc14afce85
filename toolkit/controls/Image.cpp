// TImage.
#include "toolkit/controls/Image.h"

#include <utility>

#include "toolkit/graphics/Graphic.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Shows a picture held by the control and keeps size, opacity and painting in step with it. The
// property setters that affect the drawing and the picture's own change event meet in
// PictureChanged, which resizes the control under AutoSize, passes the transparency on to the
// graphic, works out csOpaque again and asks for a repaint. Paint stretches the graphic into
// DestRect. FDrawing is set meanwhile, so that a change raised by the drawing does not invalidate
// the control again.
TK_IMPLEMENT_CLASS(TImage, TGraphicControl)
TK_PROPERTIES(TImage, TK_PROPERTY(AutoSize, AutoSize, SetAutoSize, TK_DEFAULT(false)),
              TK_PROPERTY(Center, Center, SetCenter, TK_DEFAULT(false)),
              TK_PROPERTY(IncrementalDisplay, IncrementalDisplay, SetIncrementalDisplay, TK_DEFAULT(false)),
              TK_READONLY_PROPERTY(Picture, Picture),
              TK_PROPERTY(Proportional, Proportional, SetProportional, TK_DEFAULT(false)),
              TK_PROPERTY(Stretch, Stretch, SetStretch, TK_DEFAULT(false)),
              TK_PROPERTY(Transparent, Transparent, SetTransparent, TK_DEFAULT(false)))

TImage::TImage(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TPicture>()) {
  FControlStyle.Include(csReplicatable);
  FPicture->OnChange = TNotifyEvent(this, &TImage::PictureChanged);
  FPicture->OnProgress = TProgressEvent(this, &TImage::PictureProgress);
  SetBounds(0, 0, 105, 105);
}

// The picture is a member and outlives this body, so its handlers are cleared first and cannot
// reach a half-destroyed image.
TImage::~TImage() {
  FPicture->OnChange = nullptr;
  FPicture->OnProgress = nullptr;
}

void TImage::ReplacePicture(std::unique_ptr<TPicture> picture) {
  // The exchange leaves the old picture without handlers, so nothing it does while being destroyed
  // on the last line reaches the image. `picture` must not be null.
  picture->OnChange = std::exchange(FPicture->OnChange, nullptr);
  picture->OnProgress = std::exchange(FPicture->OnProgress, nullptr);
  FPicture = std::move(picture);
}

void TImage::SetCenter(bool value) {
  if (value == FCenter) return;
  FCenter = value;
  PictureChanged(this);
}

void TImage::SetStretch(bool value) {
  if (value == FStretch) return;
  FStretch = value;
  PictureChanged(this);
}

void TImage::SetProportional(bool value) {
  if (value == FProportional) return;
  FProportional = value;
  PictureChanged(this);
}

void TImage::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  PictureChanged(this);
}

void TImage::SetAutoSize(bool value) {
  if (value == AutoSize()) return;
  // The inherited setter comes first, since PictureChanged reads AutoSize() to decide whether to
  // resize.
  TGraphicControl::SetAutoSize(value);
  PictureChanged(this);
}

bool TImage::CanAutoSize(int& newWidth, int& newHeight) {
  if (FPicture->Width() <= 0 || FPicture->Height() <= 0) return false;
  newWidth = FPicture->Width();
  newHeight = FPicture->Height();
  return true;
}

TRect TImage::DestRect() {
  int w = FPicture->Width(), h = FPicture->Height();
  const int cw = ClientWidth(), ch = ClientHeight();
  // Proportional alone shrinks a picture that is too large; together with Stretch it enlarges a
  // small one too.
  if (FStretch || (FProportional && (w > cw || h > ch))) {
    if (FProportional && w > 0 && h > 0) {
      // Fit the picture in the client area, keeping its shape.
      if (static_cast<double>(cw) / w < static_cast<double>(ch) / h) {
        // The height is worked out before w is overwritten. A 200 by 100 picture in a 100 by 100
        // client has ratios 0.5 and 1, so it becomes 100 by 50.
        h = MulDiv(h, cw, w);
        w = cw;
      } else {
        w = MulDiv(w, ch, h);
        h = ch;
      }
    } else {
      w = cw;
      h = ch;
    }
  }
  TRect r = Rect(0, 0, w, h);
  // A picture larger than the client gets a negative offset and shows its middle: 300 wide in 100
  // starts at -100.
  if (FCenter) OffsetRect(r, (cw - w) / 2, (ch - h) / 2);
  return r;
}

void TImage::Paint() {
  TGraphic* graphic = FPicture->Graphic();
  if (!graphic) return;
  TemporaryChange drawing(FDrawing, true);
  Canvas()->StretchDraw(DestRect(), graphic);
}

void TImage::PictureChanged(TObject*) {
  // The resize precedes DestRect below, which depends on the client size. An empty picture leaves
  // the bounds alone.
  if (AutoSize() && FPicture->Width() > 0 && FPicture->Height() > 0)
    SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
  if (TGraphic* graphic = FPicture->Graphic()) {
    graphic->SetTransparent(FTransparent);
    // An opaque picture covering the whole control needs no background behind it.
    const TRect d = DestRect();
    if (!graphic->Transparent() && d.Left <= 0 && d.Top <= 0 && d.Right >= Width() && d.Bottom >= Height())
      FControlStyle.Include(csOpaque);
    else
      FControlStyle.Exclude(csOpaque);
  } else {
    FControlStyle.Exclude(csOpaque);
  }
  if (!FDrawing) Invalidate();
}

void TImage::PictureProgress(TObject*, TProgressStage, Byte, bool redrawNow, const TRect&,
                             const AnsiString&) {
  if (FIncrementalDisplay && redrawNow && !FDrawing) Repaint();
}

}  // namespace tk
