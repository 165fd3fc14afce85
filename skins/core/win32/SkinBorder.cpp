// A skinned control's border into its cache, and its corners from what lies behind it.
#include "skins/core/win32/SkinBorder.h"

#include <algorithm>

#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/PixelRoutines.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/WinControl.h"

namespace tk {

namespace {

// What lies behind the owner control: its parent control's answer, or a parentless windowed control's
// parent window's. False when there is nobody to ask.
bool AskBehindOwner(TsCommonData* data, TsBackgroundInfo& info) {
  TControl* owner = data->OwnerControl;
  if (!owner) return false;
  if (TWinControl* parent = owner->Parent()) {
    GetControlBackgroundInfo(info, parent, false);
    return true;
  }
  // Without a parent control only a window that already exists is asked about; a control with no
  // window, or one whose window has no parent, gives false.
  TWinControl* windowed = data->OwnerWindowed();
  HWND parentWnd = windowed && windowed->HandleAllocated() ? GetParent(windowed->Handle()) : nullptr;
  if (!parentWnd) return false;
  GetWndBackgroundInfo(info, parentWnd, false);
  return true;
}

// The cache of an answer in the owner's coordinates.
TsBackgroundCache BehindOwner(const TsBackgroundInfo& info, const TControl* owner) {
  TsBackgroundCache cache = BackgroundInfoToCache(info);
  if (cache.Ready) {
    // Adding the owner's position makes the owner's own point (0, 0) find the parent's pixel
    // behind it: an X of 3 with the owner at Left 10 becomes 13.
    cache.X += owner->Left();
    cache.Y += owner->Top();
  }
  return cache;
}

}  // namespace

// Gathers the bitmap, the owner's size, the mask and the cache of what lies behind for the
// overload that paints. If one of the objects is absent or nobody can be asked, the cache bitmap
// stays untouched.
void PaintCornersFromParent(TsCommonData* data, int state, int corners) {
  const TsMaskData* mask = data->BorderMask();
  if (!mask || !data->CacheBitmap || !data->OwnerControl || !mask->SkinManager) return;
  TsBackgroundInfo info;
  if (!AskBehindOwner(data, info)) return;
  TControl* owner = data->OwnerControl;
  PaintCornersFromParent(data->CacheBitmap.get(), owner->Width(), owner->Height(), *mask, state, corners,
                         BehindOwner(info, owner));
}

void PaintSkinBorder(HDC dc, const TRect& r, int extraWidth, TsCommonData* data, int state,
                     TRect& clientRect) {
  const TColor color = data->GetBackgroundColor(state, nullptr);
  // Plain background colour is the answer unless a parent control supplies another.
  TsBackgroundInfo info;
  info.Color = color;
  info.Kind = TsBackgroundKind::Color;
  if (data->OwnerControl && data->OwnerControl->Parent())
    GetControlBackgroundInfo(info, data->OwnerControl->Parent(), false);
  const TsMaskData* mask = data->BorderMask();
  if (!mask) {
    // This path returns before PrepareCacheBmp, so the cache is not touched.
    if (extraWidth > 0) FillFrameDC(dc, r, extraWidth, color, extraWidth, extraWidth, extraWidth);
    return;
  }
  // The upper limit comes first: with 2 states, state 3 becomes 1, while a section with 0 states
  // yields -1, which the next step raises to 0.
  if (const TsGeneralData* section = data->Section()) state = std::min(state, int(section->States) - 1);
  state = std::max(state, 0);
  data->PrepareCacheBmp();
  TBitmap* cache = data->CacheBitmap.get();
  HDC cacheDC = cache->Canvas()->Handle();
  const int left = mask->BorderLeft, top = mask->BorderTop, right = mask->BorderRight,
            bottom = mask->BorderBottom;
  const int ownerLeft = data->OwnerControl ? data->OwnerControl->Left() : 0;
  const int ownerTop = data->OwnerControl ? data->OwnerControl->Top() : 0;
  // Kind 1 gets the parent's pixels under the whole of r, when the parent answered with a bitmap;
  // other kinds get just a frame in the background colour, as wide as the mask's borders. Either
  // must precede DrawSkinMask, which paints over it.
  if (mask->MaskKind == 1) {
    if (info.Kind == TsBackgroundKind::Bitmap && info.Bitmap)
      BitBlt(cacheDC, r.Left, r.Top, RectWidth(r), RectHeight(r), info.Bitmap->Canvas()->Handle(),
             ownerLeft + info.OffsetX + r.Left, ownerTop + info.OffsetY + r.Top, SRCCOPY);
  } else {
    FillFrameDC(cacheDC, r, left, color, bottom, right, top);
  }
  const TsBackgroundCache behind =
      data->OwnerControl ? BehindOwner(info, data->OwnerControl) : BackgroundInfoToCache(info);
  DrawSkinMask(cache, r, behind, *mask, state, true);
  clientRect = TRect{r.Left + left, r.Top + top, r.Right - right, r.Bottom - bottom};
  if (extraWidth <= 0) return;
  const int width = RectWidth(r), height = RectHeight(r);
  // Fills only what the mask's border leaves of extraWidth: 5 with a left border of 2 gives 3 more
  // pixels, and a border of 8 gives 0 rather than a negative width. The inner minimum stops each
  // strip at the opposite border.
  FillFrameWithAlpha(cache, clientRect, std::max(std::min(extraWidth, width - right) - left, 0),
                     std::max(std::min(extraWidth, height - bottom) - top, 0),
                     std::max(std::min(extraWidth, width - left) - right, 0),
                     std::max(std::min(extraWidth, height - top) - bottom, 0), color);
  // Deflated, but never inside out.
  const int dx = std::min(extraWidth, width / 2), dy = std::min(extraWidth, height / 2);
  // Replaces the rectangle set from the mask's borders. With a width of 7 and extraWidth 5, dx is
  // 3 and one column remains.
  clientRect = TRect{r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy};
  // Reached only with a positive extraWidth; otherwise the border stays in the cache bitmap and dc
  // receives nothing from here.
  if (dc != cacheDC) CopyBorderStrips(dc, r.Left, r.Top, width, height, cacheDC, r.Left, r.Top, extraWidth);
}

}  // namespace tk
