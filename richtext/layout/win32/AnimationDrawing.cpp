// Drawing a frame of a bitmap animator: one cell of the picture's grid of frames.
#include "richtext/layout/Animation.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

void TRPBitmapAnimator::Draw(Longint x, Longint y, TCanvas* canvas, bool) {
  TGraphic* shown = Item->ImageCopy ? Item->ImageCopy.get() : Item->GetImage();
  auto* bitmap = dynamic_cast<TBitmap*>(shown);
  const Longint w = Item->GetImageWidth(nullptr), h = Item->GetImageHeight(nullptr);
  if (!bitmap || !canvas || w <= 0 || h <= 0) return;
  const Longint columns = bitmap->Width() / w;
  if (columns <= 0) return;
  const Longint left = w * (FrameIndex % columns), top = h * (FrameIndex / columns);
  canvas->CopyRect(TRect{x, y, x + w, y + h}, bitmap->Canvas(), TRect{left, top, left + w, top + h});
}

}  // namespace tk
