// The edit buttons' glyphs.
#include "skins/core/win32/EditButtonGlyphs.h"

#include "skins/core/win32/ResourcePictures.h"

namespace tk {

namespace {
std::vector<TOwned<TPNGGraphic>> glyphs;
}  // namespace

const std::vector<TOwned<TPNGGraphic>>& EditButtonGlyphPictures() { return glyphs; }

void LoadEditButtonGlyphs() {
  std::vector<TOwned<TPNGGraphic>> loaded;
  for (const char* name : kEditButtonGlyphNames) loaded.push_back(LoadPngResource(name));
  glyphs = std::move(loaded);
}

void FreeEditButtonGlyphs() { glyphs.clear(); }

}  // namespace tk
