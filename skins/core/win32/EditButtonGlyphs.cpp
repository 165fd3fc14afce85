// The edit buttons' glyphs.
#include "skins/core/win32/EditButtonGlyphs.h"

#include "toolkit/rtl/ResourceStream.h"

namespace tk {

TOwned<TsAlphaImageList> EditButtonGlyphs;

void LoadEditButtonGlyphs() {
  auto glyphs = Own(Create<TsAlphaImageList>(nullptr));
  glyphs->SetWidth(48);
  glyphs->SetHeight(16);
  for (const char* name : kEditButtonGlyphNames) {
    TResourceStream stream(HInstance(), name, rtRCData);
    glyphs->Items()->Add()->ImgData()->LoadFromStream(&stream);
  }
  // Decoded now, so that a damaged resource fails the start-up too.
  glyphs->GenerateStdList();
  EditButtonGlyphs = std::move(glyphs);
}

void FreeEditButtonGlyphs() { EditButtonGlyphs.reset(); }

}  // namespace tk
