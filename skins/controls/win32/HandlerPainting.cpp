// The painting steps the button-family handlers share.
#include "skins/controls/win32/HandlerPainting.h"

#include <algorithm>
#include <cstdlib>

#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/SystemFonts.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedText.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Font.h"

namespace tk {

namespace {
// A faded window keeps 40 % of its own look.
constexpr double kDisabledFactor = 0.4;
}  // namespace

// Handlers ask this before doing any painting of their own; no manager counts as not active.
bool HandlerSkinActive(const TskMainWnd* handler) {
  const TsSkinManager* manager = handler->SkinData->GetSkinManager();
  return manager && manager->Active();
}

bool MirroredLayout(HWND wnd) { return (GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }

// The caches hold the picture as it appears on screen, so a copy through a right-to-left DC would
// flip it. When GetLayout fails, neither the constructor nor the destructor touches the DC.
TUnmirroredDC::TUnmirroredDC(HDC dc) : FDc(dc), FLayout(GetLayout(dc)) {
  if (FLayout != GDI_ERROR && (FLayout & LAYOUT_RTL)) SetLayout(dc, FLayout & ~DWORD(LAYOUT_RTL));
}

TUnmirroredDC::~TUnmirroredDC() {
  if (FLayout != GDI_ERROR && (FLayout & LAYOUT_RTL)) SetLayout(FDc, FLayout);
}

// Brings the cache to the window's size with the window's font, and returns what lies behind the
// control. The order matters: the geometry gives the size, and the bitmap must exist before a font
// can be selected for it.
TsBackgroundCache PrepareHandlerCache(TskMainWnd* handler) {
  UpdateWndGeometry(handler);
  TsCommonData* data = handler->SkinData;
  if (!data->CacheBitmap) data->CacheBitmap = CreateBmp32(0, 0);
  // A form made again makes its controls' caches at the sizes it freed them; under Wine the first write
  // to new memory costs more than the paint.
  data->CacheBitmap->SetKeepsMemory(true);
  // A negative size is taken as 0, which leaves an empty bitmap instead of an invalid one.
  data->CacheBitmap->SetSize(std::max<Longint>(handler->WindowSize.X, 0),
                             std::max<Longint>(handler->WindowSize.Y, 0));
  SelectWindowFont(handler);
  TsBackgroundCache behind;
  data->GetWndParentBackgroundCache(handler->HandledWnd, behind);
  return behind;
}

void PaintFromCache(TskMainWnd* handler, TMessage& message, bool canPaint,
                    const std::function<void()>& render, bool checkUpdating, TCacheOrientation orientation) {
  HWND wnd = handler->HandledWnd;
  UpdateWndGeometry(handler);
  PAINTSTRUCT ps{};
  const bool painting = message.Msg == WM_PAINT;
  // BeginPaint is there to validate the update region; the drawing goes through the given DC or
  // one from GetDC, so it is not clipped to that region.
  if (painting) BeginPaint(wnd, &ps);
  TsCommonData* data = handler->SkinData;
  // With checkUpdating false the state is forced to "not updating", and only canPaint can hold the
  // painting back.
  data->IsUpdating = checkUpdating && data->CheckUpdating();
  if (!data->IsUpdating && canPaint) {
    HDC dc = message.WParam ? reinterpret_cast<HDC>(message.WParam) : GetDC(wnd);
    // Rendering comes before the layout change, so the callback never runs while the target DC is
    // switched.
    render();
    std::optional<TUnmirroredDC> unmirrored;
    if (orientation == TCacheOrientation::Screen) unmirrored.emplace(dc);
    BitBlt(dc, 0, 0, handler->WindowSize.X, handler->WindowSize.Y, data->CacheBitmap->Canvas()->Handle(), 0,
           0, SRCCOPY);
    if (!message.WParam) ReleaseDC(wnd, dc);
  }
  if (painting) EndPaint(wnd, &ps);
  message.Result = 0;
}

bool SwallowBackgroundPaint(TMessage& message) {
  if (message.Msg != WM_ERASEBKGND && message.Msg != WM_NCPAINT) return false;
  // 1 reports the background as erased, 0 the frame as handled. On true the caller should stop, as
  // the result is already set.
  message.Result = message.Msg == WM_ERASEBKGND ? 1 : 0;
  return true;
}

// Takes the caller's DC or fetches one for the whole window, and saves its state before the layout
// is changed, so that a given DC goes back as it came.
THandlerPaintDC::THandlerPaintDC(HWND wnd, WPARAM given)
    : FWnd(wnd),
      FDc(given ? reinterpret_cast<HDC>(given) : GetWindowDC(wnd)),
      FOwn(!given),
      FSaved(SaveDC(FDc)) {
  FUnmirrored.emplace(FDc);
}

THandlerPaintDC::~THandlerPaintDC() {
  // Reset by hand because a member is destroyed only after this body, when the DC may already have
  // been released.
  FUnmirrored.reset();
  RestoreDC(FDc, FSaved);
  if (FOwn) ReleaseDC(FWnd, FDc);
}

bool CacheWantsRender(TsCommonData* data, HDC dc, int width, int height) {
  // Reads PartlyVisible as the previous call left it, before it is worked out anew for the next
  // one. Example: a 100 by 30 control over its parent's background, clipped to 60 by 30, sets the
  // mark now, and the next call asks for a render even if nothing else has changed.
  const bool render = data->PartlyVisible || data->BackgroundChanged || !data->CacheBitmap;
  data->PartlyVisible = false;
  if (data->DependsOnParentBackground()) {
    RECT clip{};
    GetClipBox(dc, &clip);
    data->PartlyVisible = clip.right - clip.left != width || clip.bottom - clip.top != height;
  }
  return render;
}

// The painting happens inside BeginPaint, which sends WM_ERASEBKGND when the update region is
// marked for erasing. Invalidating with TRUE marks the whole client area that way.
void PaintByErasing(HWND wnd, bool invalidateWhole) {
  if (invalidateWhole) InvalidateRect(wnd, nullptr, TRUE);
  PAINTSTRUCT ps{};
  BeginPaint(wnd, &ps);
  EndPaint(wnd, &ps);
}

// Needs an existing cache, since the text is measured with its canvas. With word wrapping in the
// flags maxWidth limits the lines; a single line may come out wider.
TSize MeasureCaption(TskMainWnd* handler, int maxWidth, UINT flags) {
  const WideString& text = handler->CaptionText;
  RECT r{0, 0, maxWidth, 0};
  TCanvas* canvas = handler->SkinData->CacheBitmap->Canvas();
  // Text written before leaves the canvas's font unselected.
  HDC dc = canvas->Handle();
  SelectObject(dc, canvas->Font()->Handle());
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), &r, flags | DT_CALCRECT);
  return {std::max<Longint>(r.right - r.left, 0), std::max<Longint>(r.bottom - r.top, 0)};
}

void WriteCaption(TskMainWnd* handler, const TRect& r, UINT flags, int state, const WideString& text,
                  bool enabled) {
  TCanvas* canvas = handler->SkinData->CacheBitmap->Canvas();
  SetBkMode(canvas->Handle(), TRANSPARENT);
  WriteSkinDataText(canvas, text, enabled, state > 0, handler->SkinData, flags, r);
}

void FillFromParent(HDC dc, TskMainWnd* handler, const TsBackgroundCache& behind, const TRect& r) {
  // The source point adds the control's place in its parent, the parent's offset in the bitmap and
  // the rectangle's own corner. Example: a control at (10, 20), an offset of (2, 3) and a
  // rectangle starting at (5, 0) read from (17, 23). Without a bitmap the parent's plain colour
  // fills the rectangle.
  if (behind.Bitmap)
    BitBlt(dc, r.Left, r.Top, RectWidth(r), RectHeight(r), behind.Bitmap->Canvas()->Handle(),
           handler->PosInParent.X + behind.X + r.Left, handler->PosInParent.Y + behind.Y + r.Top, SRCCOPY);
  else
    FillRectSolid(dc, r, behind.Color);
}

void DrawCacheFocusRect(TskMainWnd* handler, const TRect& r) {
  DrawDottedRect(handler->SkinData->CacheBitmap->Canvas(), r, clBtnFace, clBlack);
}

// The caller keeps its image and owns the copy. Images that are not 32 bits deep become 24-bit
// ones, so a palette image is expanded; null, a non-bitmap handle or an empty size gives null.
std::unique_ptr<TBitmap> CopyOfForeignBitmap(HBITMAP image) {
  BITMAP info{};
  if (!image || !GetObjectW(image, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight == 0)
    return nullptr;
  auto copy = std::make_unique<TBitmap>();
  copy->SetPixelFormat(info.bmBitsPixel == 32 ? pf32bit : pf24bit);
  copy->SetSize(info.bmWidth, std::abs(info.bmHeight));
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, image);
  BitBlt(copy->Canvas()->Handle(), 0, 0, copy->Width(), copy->Height(), source, 0, 0, SRCCOPY);
  // The image has to be selected out again before the DC is deleted, or it would stay tied to it.
  SelectObject(source, old);
  DeleteDC(source);
  return copy;
}

void DrawPicture(TBitmap* cache, TBitmap* picture, const TRect& dest) {
  if (picture->PixelFormat() == pf32bit) {
    TsBackgroundCache none;
    AlphaCompositeRectEx(dest, Rect(0, 0, picture->Width(), picture->Height()), cache, picture, none, false,
                         clNone, 0, false);
    return;
  }
  // Pictures without alpha are copied unscaled from their top left corner: a 24 by 20 picture in a
  // 16 by 16 place shows its first 16 by 16 pixels.
  BitBlt(cache->Canvas()->Handle(), dest.Left, dest.Top, std::min<int>(RectWidth(dest), picture->Width()),
         std::min<int>(RectHeight(dest), picture->Height()), picture->Canvas()->Handle(), 0, 0, SRCCOPY);
}

TClientPrintScope::TClientPrintScope(HDC dc, const TRect& client) : FDC(dc), FSaved(SaveDC(dc)) {
  POINT origin{};
  GetWindowOrgEx(dc, &origin);
  // Moves the origin so that the client area's corner becomes (0, 0). With an origin of (0, 0) and
  // a client area at (4, 20) the new one is (-4, -20); starting from the current origin keeps a
  // shift made by the caller. The clip that follows is therefore given in client coordinates.
  SetWindowOrgEx(dc, origin.x - client.Left, origin.y - client.Top, nullptr);
  IntersectClipRect(dc, 0, 0, RectWidth(client), RectHeight(client));
}

TClientPrintScope::TClientPrintScope(HDC dc, HWND wnd) : TClientPrintScope(dc, GetClientRectInWindow(wnd)) {}

namespace {

TRect ClientRectFromEdge(HWND wnd, int edge, int top) {
  RECT client{};
  GetClientRect(wnd, &client);
  // `edge` counts on both axes, `top` only downwards: edge 2, top 18 and a client area of 100 by
  // 50 give (2, 20) to (102, 70).
  return Rect(edge, edge + top, edge + client.right, edge + top + client.bottom);
}

}  // namespace

TClientPrintScope::TClientPrintScope(HDC dc, HWND wnd, int edge, int top)
    : TClientPrintScope(dc, ClientRectFromEdge(wnd, edge, top)) {}

// Works on the finished cache, so it has to run after the render and before the copy to the
// window. Over a bitmap the blend takes the pixels directly behind the control, otherwise the
// parent's single colour.
void FadeDisabledCache(TskMainWnd* handler, const TsBackgroundCache& behind) {
  TBitmap* cache = handler->SkinData->CacheBitmap.get();
  if (behind.Bitmap) {
    const int x = handler->PosInParent.X + behind.X, y = handler->PosInParent.Y + behind.Y;
    BlendBitmapRect(cache, 0, 0, behind.Bitmap,
                    Rect(x, y, x + handler->WindowSize.X - 1, y + handler->WindowSize.Y - 1), kDisabledFactor,
                    clFuchsia);
  } else {
    BlendBitmapWithColor(cache, behind.Color, kDisabledFactor);
  }
}

}  // namespace tk
