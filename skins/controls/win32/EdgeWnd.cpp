// The edged static's handler: the static's own picture inside, the skin's frame around it.
#include "skins/controls/win32/EdgeWnd.h"

#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/WindowFace.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDrawing.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

TK_IMPLEMENT_CLASS(TskEdgeWnd, TskStaticWnd)

namespace {
// The skin's frame around the picture.
constexpr int kEdgeFrameWidth = 2;
}  // namespace

void TskEdgeWnd::WndProc(TMessage& Message) {
  if (!HandlerSkinActive(this)) {
    TskStaticWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_PAINT:
      Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
      PaintWindow(Message);
      return;
    case WM_ERASEBKGND:
      Message.Result = 1;
      return;
    case WM_NCPAINT:
      Message.Result = 0;
      return;
  }
  TskStaticWnd::WndProc(Message);
}

void TskEdgeWnd::PaintWindow(TMessage& Message) {
  PrepareHandlerCache(this);
  HDC dc = Message.WParam ? reinterpret_cast<HDC>(Message.WParam) : GetWindowDC(HandledWnd);
  const int saved = SaveDC(dc);
  ScopeGuard restore([&] {
    RestoreDC(dc, saved);
    if (!Message.WParam) ReleaseDC(HandledWnd, dc);
  });
  SkinData->BackgroundChanged = true;
  PaintWindowToCache(SkinData, HandledWnd, /*borderOnly=*/false);
  PaintContent();
  CopyBorderStrips(dc, 0, 0, WindowSize.X, WindowSize.Y, SkinData->CacheBitmap->Canvas()->Handle(), 0, 0,
                   kEdgeFrameWidth);
}

}  // namespace tk
