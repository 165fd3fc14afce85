// The edit buttons' glyphs.
#include "skins/core/win32/EditButtonGlyphs.h"

#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ResourceStream.h"

namespace tk {

namespace {

// Keeps one glyph list that start-up only checks for, the first request builds and shut-down
// drops.
TOwned<TsAlphaImageList> glyphs;
bool glyphsFound = false;

}  // namespace

void LoadEditButtonGlyphs() {
  glyphs.reset();
  glyphsFound = false;
  // Each stream is opened just to raise if its resource is missing, and closes at once.
  for (const char* name : kEditButtonGlyphNames) const TResourceStream found(HInstance(), name, rtRCData);
  glyphsFound = true;
}

TsAlphaImageList* EditButtonGlyphs() {
  if (!glyphs && glyphsFound) {
    // Built in a local: a raise halfway leaves `glyphs` empty, and the next call starts over.
    auto list = Own(Create<TsAlphaImageList>(nullptr));
    list->SetWidth(48);
    list->SetHeight(16);
    for (const char* name : kEditButtonGlyphNames) {
      TResourceStream stream(HInstance(), name, rtRCData);
      list->Items()->Add()->ImgData()->LoadFromStream(&stream);
    }
    list->GenerateStdList();
    glyphs = std::move(list);
  }
  return glyphs.get();
}

void FreeEditButtonGlyphs() {
  glyphs.reset();
  glyphsFound = false;
}

}  // namespace tk
