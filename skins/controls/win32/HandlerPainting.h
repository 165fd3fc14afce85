// What the button-family handlers share when they render a window into its skin data's cache: text
// measured and written in the window's font, the dotted focus frame, the faded look of a disabled window,
// and the bitmaps foreign windows show.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TsCommonData;
class TskMainWnd;

// The handler's manager has a skin active: else the window is left to the base handler.
bool HandlerSkinActive(const TskMainWnd* handler);
// The window is laid out right to left (WS_EX_LAYOUTRTL): the system mirrors its DCs, so that what a
// left-to-right window shows at its left such a window shows at its right, text still reading forwards.
bool MirroredLayout(HWND wnd);
// How a handler's cache stands to a mirrored window. `Screen`: as the screen shows it, text readable and
// the parts placed for the layout by the handler, so it is copied unmirrored. `Layout`: in the window's
// own coordinates, which the mirrored DC flips as it flips the system's own painting (a text-free face).
enum class TCacheOrientation {
  Screen,  // copied as it is
  Layout,  // copied through the window's layout
};
// While it lives, `dc` (of a mirrored window, or any other) draws unmirrored, its left at the window's.
class TUnmirroredDC {
 public:
  explicit TUnmirroredDC(HDC dc);
  ~TUnmirroredDC();
  TUnmirroredDC(const TUnmirroredDC&) = delete;
  TUnmirroredDC& operator=(const TUnmirroredDC&) = delete;

 private:
  HDC FDc;
  DWORD FLayout;
};
// The cache sized to the window (geometry read again) and drawing in the window's font; answers what lies
// behind the window.
TsBackgroundCache PrepareHandlerCache(TskMainWnd* handler);
// The paint of a window rendered whole into its cache (`render`), unless `canPaint` is false or (with
// `checkUpdating`) its skin data is updating: the cache copied to wParam's DC, else the window's.
// WM_PAINT's update region is validated whatever happens.
void PaintFromCache(TskMainWnd* handler, TMessage& message, bool canPaint,
                    const std::function<void()>& render, bool checkUpdating = true,
                    TCacheOrientation orientation = TCacheOrientation::Screen);
// WM_ERASEBKGND (answered 1) and WM_NCPAINT (answered 0) of a window its handler paints whole, kept from
// the window's own procedure: true for those two, false for any other message.
bool SwallowBackgroundPaint(TMessage& message);
// The DC a handler's paint goes to: the one wParam brings, else the window DC (released at the end); its
// state is saved on the way in and restored on the way out. It draws unmirrored: the cache copied to it
// holds the window as the screen shows it.
class THandlerPaintDC {
 public:
  THandlerPaintDC(HWND wnd, WPARAM given);
  THandlerPaintDC(const THandlerPaintDC&) = delete;
  THandlerPaintDC& operator=(const THandlerPaintDC&) = delete;
  ~THandlerPaintDC();
  HDC Handle() const { return FDc; }

 private:
  HWND FWnd;
  HDC FDc;
  bool FOwn;
  int FSaved;
  std::optional<TUnmirroredDC> FUnmirrored;  // ends before the DC is restored and released
};
// Whether a handler's cache must be rendered again before it is copied to `dc`: the window was shown only in
// part last time, its background changed, or there is no cache. Notes for the next time whether `dc` shows
// the whole window (`width` x `height`), which matters only where the face shows the parent's background.
bool CacheWantsRender(TsCommonData* data, HDC dc, int width, int height);
// WM_PAINT of a window whose face is drawn on erase: with `invalidateWhole` the whole window is invalidated
// with erase first, so that BeginPaint's erase paints all of it; else the update region is only validated.
void PaintByErasing(HWND wnd, bool invalidateWhole);
// What DrawText with DT_CALCRECT gives for the handler's caption, from a rectangle `maxWidth` wide and 0
// high, in the cache's font; negative sizes are 0.
TSize MeasureCaption(TskMainWnd* handler, int maxWidth, UINT flags);
// The caption written into `r` of the cache by the skin's text writer, in the colours of the handler's
// section in `state` (1 hot), clipped to `r`; `enabled` false writes it in the skin's disabled colours.
void WriteCaption(TskMainWnd* handler, const TRect& r, UINT flags, int state, const WideString& text,
                  bool enabled);
// `r` of `dc` (the window's coordinates) showing what lies behind the window (`behind`): its bitmap at
// the window's place, or its colour.
void FillFromParent(HDC dc, TskMainWnd* handler, const TsBackgroundCache& behind, const TRect& r);
// The dotted focus frame around `r` of the cache.
void DrawCacheFocusRect(TskMainWnd* handler, const TRect& r);
// The cache of a disabled window blended 40 % with what lies behind it (`behind`): its bitmap at the
// window's place, or its colour.
void FadeDisabledCache(TskMainWnd* handler, const TsBackgroundCache& behind);

// While it lives, `dc` (a whole window's picture being printed, in window coordinates) draws in the
// window's client area: its window origin moved there and clipped to the client's size. The window origin
// moves, not the viewport's, so that painting which places the viewport itself (graphic controls) stays in
// the client area.
class TClientPrintScope {
 public:
  // `client`: the client area in window coordinates.
  TClientPrintScope(HDC dc, const TRect& client);
  // The window's client area where the window has it.
  TClientPrintScope(HDC dc, HWND wnd);
  // A client area `edge` in from the window's left and top (`top` further down), as large as the window's
  // client rectangle: where a frame drawn by the skin puts it.
  TClientPrintScope(HDC dc, HWND wnd, int edge, int top = 0);
  ~TClientPrintScope() { RestoreDC(FDC, FSaved); }
  TClientPrintScope(const TClientPrintScope&) = delete;
  TClientPrintScope& operator=(const TClientPrintScope&) = delete;

 private:
  HDC FDC;
  int FSaved;
};

// A copy of a bitmap a foreign window shows, in its own pixel format; nil for none or an empty one. The
// window goes on showing (and its owner goes on freeing) the original.
std::unique_ptr<TBitmap> CopyOfForeignBitmap(HBITMAP image);
// `picture` drawn into `dest` of the cache from its top-left corner, cut to the smaller of the two: a
// 32-bit picture blended by its alpha channel, any other copied.
void DrawPicture(TBitmap* cache, TBitmap* picture, const TRect& dest);

}  // namespace tk
