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
      IsBitmap((GetWindowLongPtrW(Wnd, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) {}

TskIconWnd::~TskIconWnd() = default;

void TskIconWnd::WndProc(TMessage& Message) {
  if (Message.Msg != STM_SETIMAGE && Message.Msg != STM_SETICON) {
    TskStaticWnd::WndProc(Message);
    return;
  }
  // The copy is of the picture the static had: the new one is copied on the next paint.
  Picture.reset();
  if (LeftToSystem() || !HandlerSkinActive(this) || !IsWindowVisible(HandledWnd)) {
    TskStaticWnd::WndProc(Message);
    return;
  }
  RepaintAfter(Message, /*setText=*/false);
}

bool TskIconWnd::PaintContent() {
  // A static without a picture (a message box without an icon) shows its face.
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (!IsBitmap) {
    if (const auto icon = reinterpret_cast<HICON>(SendMessageW(HandledWnd, STM_GETICON, 0, 0)))
      DrawIconEx(cache->Canvas()->Handle(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    return true;
  }
  if (!Picture)
    Picture = CopyOfForeignBitmap(
        reinterpret_cast<HBITMAP>(SendMessageW(HandledWnd, STM_GETIMAGE, IMAGE_BITMAP, 0)));
  if (Picture) DrawPicture(cache, Picture.get(), Rect(0, 0, WindowSize.X, WindowSize.Y));
  return true;
}

}  // namespace tk
