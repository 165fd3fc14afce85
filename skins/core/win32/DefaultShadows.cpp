// The default shadow templates.
#include "skins/core/win32/DefaultShadows.h"

#include "skins/core/win32/ResourcePictures.h"

namespace tk {

TOwned<TPNGGraphic> DefaultActiveShadow;
TOwned<TPNGGraphic> DefaultInactiveShadow;

namespace {

TOwned<TPNGGraphic> LoadShadow(const char* name) {
  auto shadow = LoadPngResource(name);
  ClearTransparentWhitePixels(shadow.get());
  return shadow;
}

}  // namespace

void LoadDefaultShadows() {
  auto active = LoadShadow("skSHDA");
  auto inactive = LoadShadow("skSHDI");
  DefaultActiveShadow = std::move(active);
  DefaultInactiveShadow = std::move(inactive);
}

void FreeDefaultShadows() {
  DefaultActiveShadow.reset();
  DefaultInactiveShadow.reset();
}

}  // namespace tk
