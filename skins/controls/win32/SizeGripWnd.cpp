// The size-grip handler: its messages and its painting.
#include "skins/controls/win32/SizeGripWnd.h"

#include <algorithm>

#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

TK_IMPLEMENT_CLASS(TskSizerWnd, TskMainWnd)

void TskSizerWnd::WndProc(TMessage& Message) {
  if (!HandlerSkinActive(this)) {
    TskMainWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_PAINT:
      PaintGrip(Message);
      return;
    case WM_ERASEBKGND:
      Message.Result = 1;
      return;
    case WM_NCPAINT:
      Message.Result = 0;
      return;
  }
  TskMainWnd::WndProc(Message);
  if (Message.Msg == WM_NCHITTEST && IsWindowEnabled(HandledWnd)) {
    // The grip sizes the form from its corner, whatever the scroll bar underneath answered.
    if (auto setHot = SkinManagerServices().SetHotControl; setHot && DefaultManager)
      setHot(DefaultManager, nullptr);
    Message.Result = HTBOTTOMRIGHT;
  }
}

void TskSizerWnd::PaintGrip(TMessage& Message) {
  UpdateWndGeometry(this);
  PAINTSTRUCT ps{};
  const bool painting = Message.Msg == WM_PAINT;
  if (painting) BeginPaint(HandledWnd, &ps);
  HDC dc = Message.WParam ? reinterpret_cast<HDC>(Message.WParam) : GetDC(HandledWnd);
  ScopeGuard done([&] {
    if (!Message.WParam) ReleaseDC(HandledWnd, dc);
    if (painting) EndPaint(HandledWnd, &ps);
  });
  Message.Result = 0;
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TsMaskData* grip =
      manager ? manager->Model().MaskOrNil(manager->Model().ConstIndexes.GripImage) : nullptr;
  // A grip item whose counts leave no image (no states, no height) counts as no grip: the window keeps
  // what was there.
  const int w = grip ? MaskStateWidth(*grip) : 0, h = grip ? MaskStateHeight(*grip) : 0;
  if (w <= 0 || h <= 0 || WindowSize.X <= 0 || WindowSize.Y <= 0) return;
  TOwned<TBitmap> bmp = CreateBmp32(WindowSize.X, WindowSize.Y);
  TsBackgroundCache behind;
  SkinData->GetWndParentBackgroundCache(HandledWnd, behind);
  FillFromParent(bmp->Canvas()->Handle(), this, behind, Rect(0, 0, WindowSize.X, WindowSize.Y));
  DrawMaskGlyph(bmp.get(), TPoint{std::max(0, WindowSize.X - w), std::max(0, WindowSize.Y - h)}, 0,
                TsBackgroundCache{}, *grip, 1);
  BitBlt(dc, 0, 0, WindowSize.X, WindowSize.Y, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

}  // namespace tk
