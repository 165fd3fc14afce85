// The edged static's handler: the static's own picture inside, the skin's frame around it.
#include "skins/controls/win32/EdgeWnd.h"

#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/WindowFace.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDrawing.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

// Lets the static draw its own picture and then lays the skin's frame over the window's outer
// pixels. On WM_PAINT the message goes first to the original window procedure, then PaintWindow
// renders the whole skinned face into the cache and copies just its border strips to the screen.
// Without an active skin all messages go to the base handler.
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
  if (SwallowBackgroundPaint(Message)) return;
  if (Message.Msg != WM_PAINT) {
    TskStaticWnd::WndProc(Message);
    return;
  }
  // The picture has to come first, or the static would draw over the frame.
  Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
  PaintWindow(Message);
}

void TskEdgeWnd::PaintWindow(TMessage& Message) {
  PrepareHandlerCache(this);
  const THandlerPaintDC dc(HandledWnd, Message.WParam);
  // Marks the cached face as out of date on every paint, before it is rendered again.
  SkinData->BackgroundChanged = true;
  PaintWindowToCache(SkinData, HandledWnd, /*borderOnly=*/false);
  PaintContent();
  // In a 40 x 20 window the strips leave the inner 36 x 16 pixels to the static's picture.
  CopyBorderStrips(dc.Handle(), 0, 0, WindowSize.X, WindowSize.Y, SkinData->CacheBitmap->Canvas()->Handle(),
                   0, 0, kEdgeFrameWidth);
}

}  // namespace tk
