// Where the frame painter paints the window image; until it does, the cache only takes the image's size
// and the title its layout, so that the frame copies and the region have an image of the right size.
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

bool TsSkinProvider::PaintFormCache() {
  TsCommonData* data = SkinData();
  if (!data->CacheBitmap) data->CacheBitmap = CreateBmp32(ImageWidth(), ImageHeight());
  if (data->BackgroundChanged) {
    LayoutTitle();
    RegionDirty = true;
    data->CacheBitmap->SetSize(ImageWidth(), ImageHeight());
  }
  data->BackgroundChanged = false;
  FirstPaintDone = true;
  return true;
}

}  // namespace tk
