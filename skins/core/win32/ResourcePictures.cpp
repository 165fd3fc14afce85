// The skin engine's PNG pictures among the program's resources.
#include "skins/core/win32/ResourcePictures.h"

#include "toolkit/rtl/ResourceStream.h"

namespace tk {

TOwned<TPNGGraphic> LoadPngResource(const char* name) {
  TResourceStream stream(HInstance(), name, rtRCData);
  auto picture = Own(Create<TPNGGraphic>());
  picture->LoadFromStream(&stream);
  return picture;
}

}  // namespace tk
