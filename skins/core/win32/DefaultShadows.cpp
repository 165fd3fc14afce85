// The default shadow templates.
#include "skins/core/win32/DefaultShadows.h"

#include "skins/core/win32/ResourcePictures.h"
#include "toolkit/rtl/ResourceStream.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Holds two shadow pictures that are found together at start-up, decoded one by one in get(), and
// freed together.
TDefaultShadow DefaultActiveShadow("skSHDA");
TDefaultShadow DefaultInactiveShadow("skSHDI");

TPNGGraphic* TDefaultShadow::get() const {
  if (FFound && !FPicture) {
    // Kept in a local until finished: if a step raises, FPicture stays empty and the next call
    // tries again.
    auto picture = LoadPngResource(FResourceName);
    ClearTransparentWhitePixels(picture.get());
    FPicture = std::move(picture);
  }
  return FPicture.get();
}

void TDefaultShadow::Find() {
  // Raises when the program lacks it; mapping the resource decodes nothing.
  TResourceStream stream(HInstance(), FResourceName, rtRCData);
  FFound = true;
}

void TDefaultShadow::Free() {
  FFound = false;
  FPicture.reset();
}

void LoadDefaultShadows() {
  // Runs when either Find raises, so a first template already found is freed too.
  ScopeGuard neither([] { FreeDefaultShadows(); });
  DefaultActiveShadow.Find();
  DefaultInactiveShadow.Find();
  neither.Dismiss();
}

void FreeDefaultShadows() {
  DefaultActiveShadow.Free();
  DefaultInactiveShadow.Free();
}

}  // namespace tk
