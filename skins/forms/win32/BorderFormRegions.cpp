// The border window's regions: the frame without the form's client area, the blur behind the shadow,
// and the one-pixel hole that lets the mouse through the shadow.
#include <algorithm>

#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinEffects.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/FrameMetrics.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

// The blur-behind record the desktop window manager takes.
struct TBorderBlurBehind {
  // Tells which fields below hold a value: kBlurEnable for Enable, kBlurRegion for Region.
  DWORD Flags;
  BOOL Enable;
  HRGN Region;
  BOOL TransitionOnMaximized;
};
constexpr DWORD kBlurEnable = 0x1, kBlurRegion = 0x2;

// Points outside the cache count as not black, so corners of a cache smaller than the window are
// left uncut. The mask drops the top byte and compares the colour alone.
bool BorderPixelIsBlack(TBitmap* cache, int x, int y) {
  if (x < 0 || y < 0 || x >= cache->Width() || y >= cache->Height()) return false;
  return (static_cast<std::uint32_t>(cache->Canvas()->Pixel(x, y)) & 0xFFFFFF) == 0;
}

// Each black pixel is taken out by a region of its own, up to size * size of them: 25 for a corner
// of 5. That is fit for small corners, not for large areas.
void CutBlackCorner(HRGN region, TBitmap* cache, int left, int top, int size) {
  for (int y = top; y < top + size; ++y)
    for (int x = left; x < left + size; ++x) {
      if (!BorderPixelIsBlack(cache, x, y)) continue;
      const HRGN pixel = CreateRectRgn(x, y, x + 1, y + 1);
      CombineRgn(region, region, pixel, RGN_DIFF);
      DeleteObject(pixel);
    }
}

}  // namespace

HRGN TskBorderForm::ClientRegion(int newWidth, int newHeight) {
  if (!Provider) return nullptr;
  TForm* form = Provider->OwnerForm;
  const HWND wnd = OwnerHandle();
  RECT client{};
  if (wnd) GetClientRect(wnd, &client);
  const int x0 = Provider->ClientOffsetX();
  int y0 = Provider->ClientOffsetY();
  int x1 = client.right + x0, y1 = client.bottom + y0;
  // Outside a synchronised resize, or once the form is showing, the current client size holds,
  // with the scroll bars added because they lie outside the client rectangle.
  if (!(OwnerFlags() & TsSkinProvider::BorderSync) || form->Showing()) {
    x1 += Provider->ScrollBarExtent(false);
    y1 += Provider->ScrollBarExtent(true);
  } else {
    // Being resized: the client area shrinks no further than what was shown, grows as the form does.
    const TRect& prev = Provider->PrevClientRect;
    // With x0 = 13, a previous width of 300 and a client of 320 the edge stays at 313. If the
    // previous width is no smaller and the form is to grow from 400 to 420, it moves ahead to 320
    // + 13 + 20 = 353.
    if (RectWidth(prev) < client.right)
      x1 = RectWidth(prev) + x0;
    else if (newWidth != 0 && newWidth > form->Constraints()->MinWidth())
      x1 = client.right + x0 + newWidth - form->Width();
    if (RectHeight(prev) < client.bottom)
      y1 = RectHeight(prev) + y0;
    else if (newHeight != 0 && newHeight > form->Constraints()->MinHeight())
      y1 = client.bottom + y0 + newHeight - form->Height();
  }
  const int lines = Provider->GetMenuLineCount();
  // The menu lines lie above the client area and are left out of the border as well: one line of
  // 20 moves the top from 41 to 21.
  if (lines > 0 && !(OwnerFlags() & TsSkinProvider::InNcActivate)) y0 -= lines * Provider->MenuLineHeight();
  return CreateRectRgn(x0, y0, x1, y1);
}

HRGN TskBorderForm::CreateBorderRegion(int newWidth, int newHeight) {
  if (!BorderWnd) return nullptr;
  const TSize size = WndSize();
  HRGN start = nullptr;
  if (OwnerZoomed()) {
    const TRect s = ShadowMargins();
    const int f = tk::GetFrameWidth(OwnerHandle(), this, false, Manager());
    const int inset = f + (Provider ? Provider->ExtraBorderWidth() : 0);
    start = CreateRectRgn(inset + s.Left, s.Top + 4, size.cx - inset - s.Right, size.cy - inset - s.Bottom);
  }
  // In these states the border window covers the client area with its own picture, so nothing is
  // cut out. The result is the zoomed rectangle or nullptr, the whole window.
  if (OwnerFlags() & (0x1180 | TsSkinProvider::HideImage)) return start;
  if (!start) start = CreateRectRgn(0, 0, size.cx, size.cy);
  const HRGN client = ClientRegion(newWidth, newHeight);
  if (client) {
    // XOR removes the client area where it lies inside the start region; a part reaching beyond it
    // would be added instead.
    CombineRgn(start, start, client, RGN_XOR);
    DeleteObject(client);
  }
  return start;
}

void TskBorderForm::UpdateRegion() {
  if (!RegionDirty || !BorderWnd) return;
  // Cleared before the call, because SetWindowRgn sends position messages that may lead back here.
  RegionDirty = false;
  // The system owns the region from here on.
  SetWindowRgn(BorderWnd->Handle(), CreateBorderRegion(0, 0), FALSE);
}

HRGN TskBorderForm::BlurRegion() {
  const TSize size = WndSize();
  const TRect s = ShadowMargins();
  const TRect r = Rect(s.Left - 1, s.Top - 1, size.cx - s.Right + 1, size.cy - s.Bottom + 1);
  const HRGN region = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
  TBitmap* cache = SkinData ? SkinData->CacheBitmap.get() : nullptr;
  TsSkinManager* manager = Manager();
  const int corner = manager ? manager->CommonSkinData().FormOffset : 0;
  if (!cache || corner <= 0) return region;
  // The corner squares are cut where the cache is black, so the blur follows the rounded frame.
  // With a right side of 191 and a corner of 5 the right squares start at 186.
  CutBlackCorner(region, cache, r.Left, r.Top, corner);
  CutBlackCorner(region, cache, r.Right - corner, r.Top, corner);
  CutBlackCorner(region, cache, r.Left, r.Bottom - corner, corner);
  CutBlackCorner(region, cache, r.Right - corner, r.Bottom - corner, corner);
  return region;
}

bool TskBorderForm::BlursBehind() {
  TsSkinManager* manager = Manager();
  return manager && manager->Effects()->AllowAeroBluring && manager->CommonSkinData().AeroBlur;
}

void TskBorderForm::EnableBlurBehind(bool enable) {
  const auto blurBehind = DwmBindings().DwmEnableBlurBehindWindow;
  TsSkinManager* manager = Manager();
  if (!blurBehind || !manager || !BorderWnd) return;
  // Starts out as a request to switch the blur off, which is sent as it stands when the skin or
  // the effects do not want it.
  TBorderBlurBehind blur{kBlurEnable, FALSE, nullptr, FALSE};
  if (enable && BlursBehind()) {
    blur.Flags |= kBlurRegion;
    blur.Enable = TRUE;
    blur.Region = BlurRegion();
  }
  blurBehind(BorderWnd->Handle(), &blur);
  // The window manager copies the region: it stays ours.
  if (blur.Region) DeleteObject(blur.Region);
}

void TskBorderForm::ApplyMouseHole(TMessage& message) {
  if (TsSkinManager* manager = Manager()) manager->HotGraphicControl = nullptr;
  // While this is set UpdatePosition pushes no image, which would replace the region being built
  // here.
  InMouseRegion = true;
  const HWND wnd = BorderWnd->Handle();
  const bool modal = Provider && Provider->OwnerForm->FormState().Contains(fsModal);
  if (modal) {
    // A modal form gets no hole: its border window takes the mouse over its whole area.
    SetWindowRgn(wnd, nullptr, FALSE);
  } else {
    HRGN region = CreateBorderRegion(0, 0);
    // nullptr stands for the whole window, but CombineRgn needs a real region to cut the pixel
    // from.
    if (!region) {
      const TSize size = WndSize();
      region = CreateRectRgn(0, 0, size.cx, size.cy);
    }
    const int x = static_cast<short>(LOWORD(message.LParam)), y = static_cast<short>(HIWORD(message.LParam));
    const HRGN pixel = CreateRectRgn(x, y, x + 1, y + 1);
    // Taking out the pixel under the mouse lets the next mouse message at that point reach the
    // window below.
    CombineRgn(region, region, pixel, RGN_XOR);
    DeleteObject(pixel);
    SetWindowRgn(wnd, region, FALSE);
  }
  // The hole is temporary: the next UpdateRegion sees the flag and sets the normal region again.
  RegionDirty = true;
  InMouseRegion = false;
}

}  // namespace tk
