// The picture of the whole form with its controls, which the animations and the taskbar's previews show.
#include "skins/core/win32/ControlTreePainting.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/forms/win32/LayeredWindows.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

TBitmap* TsSkinProvider::MakeFormImage(bool freeCache) {
  TBitmap* cache = SkinData()->CacheBitmap.get();
  if (!cache) return nullptr;
  auto image = Own(new TBitmap);
  image->SetPixelFormat(pf32bit);
  image->SetSize(cache->Width(), cache->Height());
  image->Canvas()->Lock();
  PaintControlToBitmap(image.get(), OwnerForm, 0, 0, this);
  if (!ExtBorderForm) SetOpaqueAlpha(image.get());
  if (freeCache) SkinData()->CacheBitmap.reset();
  return image.release();
}

}  // namespace tk
