// GIF animators on Windows: the composed frame drawn on a canvas, and GIF pictures (the codec's picture
// class) told apart from the other graphics of a document.
#include "codecs/gif/win32/GIFDrawing.h"
#include "codecs/gif/win32/GIFImage.h"
#include "richtext/layout/FormattedData.h"
#include "richtext/layout/GIFAnimator.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

void TRPGIFAnimator::Draw(Longint x, Longint y, TCanvas* canvas, bool onControl) {
  const Longint w = Item->GetImageWidth(nullptr), h = Item->GetImageHeight(nullptr);
  if (!canvas || w <= 0 || h <= 0 || Screen().Width <= 0 || Screen().Height <= 0) return;
  const TRect r{x, y, x + w, y + h};
  if (onControl && RPData) {
    const TColor color = RPData->GetColor();
    if (color != clNone) {
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(color);
      canvas->FillRect(r);
    }
  }
  DrawImageBuffer(canvas, r, Screen(), true);
}

void UpdatePictureAnimator(TRPGraphicItemInfo* item, TCustomRPData* rpData) {
  auto* gif = dynamic_cast<TGIFImage*>(item->GetImage());
  if (!gif) return UpdateBitmapAnimator(item, rpData);
  UpdateGIFAnimator(item, rpData, gif);
  // The document plays the frames itself: the picture's own painter threads must not draw as well.
  if (item->Animator) gif->SetAnimate(false);
}

}  // namespace tk
