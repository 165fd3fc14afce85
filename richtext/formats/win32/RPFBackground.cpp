// The document background as RPF reading and writing see it.
#include "richtext/formats/RPFBackground.h"

#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/win32/Background.h"
#include "toolkit/graphics/Graphic.h"

namespace tk {

// Gives RPF code a background's style and image through a pointer that may be null, which reads as
// bsNoBitmap with no graphic and makes the setters leave early.
TBackgroundStyle RPFBackgroundStyle(TRPBackground* background) {
  return background ? background->Style : bsNoBitmap;
}

TGraphic* RPFBackgroundGraphic(TRPBackground* background) {
  // An image held under bsNoBitmap counts as none, just like an empty one.
  if (!background || background->Style == bsNoBitmap) return nullptr;
  TGraphic* graphic = background->GetImage();
  return graphic && !graphic->Empty() ? graphic : nullptr;
}

void RPFSetBackgroundGraphic(TRPBackground* background, TGraphic* graphic) {
  // Owned before the null check, so the early return still releases the caller's graphic.
  TRPOwnedGraphic owned(graphic);
  if (!background) return;
  background->AssignImage(owned.release(), rppaDoNothing, nullptr, false);
}

void RPFResetBackground(TRPBackground* background, TBackgroundStyle style) {
  if (!background) return;
  background->Style = style;
  background->FreeImage();
}

}  // namespace tk
