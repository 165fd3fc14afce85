// The portable build draws no animation frames and has no GIF pictures among its graphics: it has no
// pictures.
#include "richtext/layout/GIFAnimator.h"

namespace tk {

void TRPBitmapAnimator::Draw(Longint, Longint, TCanvas*, bool) {}
void TRPGIFAnimator::Draw(Longint, Longint, TCanvas*, bool) {}

void UpdatePictureAnimator(TRPGraphicItemInfo* item, TCustomRPData* rpData) {
  UpdateBitmapAnimator(item, rpData);
}

}  // namespace tk
