// The portable build draws no animation frames: it has no pictures.
#include "richtext/layout/Animation.h"

namespace tk {

void TRPBitmapAnimator::Draw(Longint, Longint, TCanvas*, bool) {}

}  // namespace tk
