// TskIconWnd: a static showing an icon or a bitmap, drawn over the skinned face.
#include <algorithm>

#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/StaticWnd.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

TK_IMPLEMENT_CLASS(TskIconWnd, TskStaticWnd)

namespace {

// A copy of `image` in its own pixel format; nil for none or an empty one. The static goes on showing
// (and its owner goes on freeing) the original.
std::unique_ptr<TBitmap> CopyOfBitmap(HBITMAP image) {
  BITMAP info{};
  if (!image || !GetObjectW(image, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight == 0)
    return nullptr;
  auto copy = std::make_unique<TBitmap>();
  copy->SetPixelFormat(info.bmBitsPixel == 32 ? pf32bit : pf24bit);
  copy->SetSize(info.bmWidth, std::abs(info.bmHeight));
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, image);
  BitBlt(copy->Canvas()->Handle(), 0, 0, copy->Width(), copy->Height(), source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  return copy;
}

}  // namespace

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
    Picture =
        CopyOfBitmap(reinterpret_cast<HBITMAP>(SendMessageW(HandledWnd, STM_GETIMAGE, IMAGE_BITMAP, 0)));
  if (!Picture) return false;
  if (Picture->PixelFormat() == pf32bit) {
    TsBackgroundCache none;
    AlphaCompositeRectEx(Rect(0, 0, WindowSize.X, WindowSize.Y),
                         Rect(0, 0, Picture->Width(), Picture->Height()), cache, Picture.get(), none, false,
                         clNone, 0, false);
  } else {
    BitBlt(cache->Canvas()->Handle(), 0, 0, std::min<int>(WindowSize.X, Picture->Width()),
           std::min<int>(WindowSize.Y, Picture->Height()), Picture->Canvas()->Handle(), 0, 0, SRCCOPY);
  }
  return true;
}

}  // namespace tk
