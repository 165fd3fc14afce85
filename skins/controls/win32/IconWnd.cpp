// TskIconWnd: a static showing an icon or a bitmap, drawn over the skinned face.
#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/StaticWnd.h"
#include "skins/core/win32/SkinCommonData.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

TK_IMPLEMENT_CLASS(TskIconWnd, TskStaticWnd)

TskIconWnd::TskIconWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                       bool Repaint)
    : TskStaticWnd(Wnd, SkinData, SkinManager, std::move(Section), Repaint),
      IsBitmap((GetWindowLongPtrW(Wnd, GWL_STYLE) & 3) != SS_ICON) {}

TskIconWnd::~TskIconWnd() = default;

bool TskIconWnd::PaintContent() {
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (!IsBitmap) {
    const auto icon = reinterpret_cast<HICON>(SendMessageW(HandledWnd, STM_GETICON, 0, 0));
    if (!icon) return false;
    DrawIconEx(cache->Canvas()->Handle(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    return true;
  }
  if (!Picture)
    Picture = CopyOfForeignBitmap(
        reinterpret_cast<HBITMAP>(SendMessageW(HandledWnd, STM_GETIMAGE, IMAGE_BITMAP, 0)));
  if (!Picture) return false;
  DrawPicture(cache, Picture.get(), Rect(0, 0, WindowSize.X, WindowSize.Y));
  return true;
}

}  // namespace tk
