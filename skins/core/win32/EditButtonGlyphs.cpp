// The edit buttons' glyphs.
#include "skins/core/win32/EditButtonGlyphs.h"

#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ResourceStream.h"

namespace tk {

namespace {

TOwned<TsAlphaImageList> glyphs;
bool systemListMade = false;

}  // namespace

void LoadEditButtonGlyphs() {
  auto list = Own(Create<TsAlphaImageList>(nullptr));
  list->SetWidth(48);
  list->SetHeight(16);
  for (const char* name : kEditButtonGlyphNames) {
    TResourceStream stream(HInstance(), name, rtRCData);
    list->Items()->Add()->ImgData()->LoadFromStream(&stream);
  }
  glyphs = std::move(list);
  systemListMade = false;
}

TsAlphaImageList* EditButtonGlyphs() {
  if (glyphs && !systemListMade) {
    glyphs->GenerateStdList();
    systemListMade = true;
  }
  return glyphs.get();
}

void FreeEditButtonGlyphs() { glyphs.reset(); }

}  // namespace tk
