// Taskbar thumbnails and live previews from the provider's pictures of the form.
#include "skins/forms/win32/TaskbarPreviews.h"

#include <cmath>

#include "skins/core/win32/ResampleBitmap.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/forms/win32/MinTimer.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {

namespace {

// Answers the taskbar's requests for a thumbnail and a live preview with bitmaps of the skinned
// form. Both entry points choose a source through PreviewSourceOf and raise MakingThumbnail on the
// provider while they work. When the source is the frame cache, they also ask the provider for a
// full form image.
constexpr DWORD kShowFrameInPreview = 0x1;  // DWM_SIT_DISPLAYFRAME

// The picture the taskbar gets: the minimise timer's image while it holds one, else the frame cache.
TBitmap* PreviewSourceOf(TsSkinProvider* provider, bool& fromCache) {
  // A missing timer or one of another type gives null here, which leads to the cache.
  auto* timer = dynamic_cast<TskMinTimer*>(provider->AnimTimer);
  TBitmap* image = timer ? timer->FormImage.get() : nullptr;
  fromCache = !image || image->Empty();
  TBitmap* source = fromCache ? provider->SkinData()->CacheBitmap.get() : image;
  return source && !source->Empty() ? source : nullptr;
}

// The box width x height shrunk to the source's aspect ratio.
void FitToAspect(const TBitmap* source, int& width, int& height) {
  const double sw = source->Width(), sh = source->Height();
  // The side that is too long gives way: an 800 x 600 source in a 200 x 200 box becomes 200 x 150,
  // and in a 200 x 100 box 133 x 100.
  if (double(width) / height > sw / sh)
    width = int(std::lround(height * sw / sh));
  else
    height = int(std::lround(width * sh / sw));
}

bool SendThumbnail(HWND wnd, TBitmap* source, int width, int height) {
  TBitmap thumbnail;
  thumbnail.SetPixelFormat(pf32bit);
  thumbnail.SetSize(width, height);
  ResampleBitmap(source, &thumbnail, width, TResampleFilter::Mitchell, height);
  return SUCCEEDED(DwmBindings().DwmSetIconicThumbnail(wnd, thumbnail.Handle(), 0));
}

}  // namespace

bool SetIconicThumbnail(HWND wnd, TsSkinProvider* provider, int width, int height) {
  if (!IsWinVistaOrLater() || width <= 0 || height <= 0 || !DwmBindings().DwmSetIconicThumbnail) return false;
  bool fromCache = false;
  TBitmap* source = PreviewSourceOf(provider, fromCache);
  if (!source) return false;
  FitToAspect(source, width, height);
  // Rounding can bring a side of a very long source to zero: 4000 x 10 in a 100 x 100 box gives a
  // height of 0.
  if (width <= 0 || height <= 0) return false;
  provider->FormStateFlags |= TsSkinProvider::MakingThumbnail;
  // The guard lowers the flag on every way out, the early failures included.
  ScopeGuard done([&] { provider->FormStateFlags &= ~TsSkinProvider::MakingThumbnail; });
  if (!SendThumbnail(wnd, source, width, height)) return false;
  if (fromCache) {
    // The cache holds the frame only: the controls' picture follows at once.
    TOwned<TBitmap> image = Own(provider->MakeFormImage(false));
    // Without a form image the thumbnail already sent stands, and the call still succeeds.
    if (image && !SendThumbnail(wnd, image.get(), width, height)) return false;
  }
  return true;
}

bool SetIconicLivePreview(HWND wnd, TsSkinProvider* provider) {
  const auto send = DwmBindings().DwmSetIconicLivePreviewBitmap;
  if (!IsWinVistaOrLater() || !send) return false;
  bool fromCache = false;
  TBitmap* source = PreviewSourceOf(provider, fromCache);
  if (!source) return false;
  provider->FormStateFlags |= TsSkinProvider::MakingThumbnail;
  ScopeGuard done([&] { provider->FormStateFlags &= ~TsSkinProvider::MakingThumbnail; });
  // Declared outside the branch so that the bitmap outlives the call that uses its handle.
  TOwned<TBitmap> image;
  if (fromCache) image = Own(provider->MakeFormImage(false));
  POINT origin{0, 0};
  // If no form image could be made, the frame cache itself is sent.
  HBITMAP picture = image ? image->Handle() : source->Handle();
  return SUCCEEDED(send(wnd, picture, &origin, kShowFrameInPreview));
}

}  // namespace tk
