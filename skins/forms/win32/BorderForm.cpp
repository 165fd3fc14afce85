// The border window's life and its placement behind the form, with the form's image pushed into it.
#include "skins/forms/win32/BorderForm.h"

#include <utility>

#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/LibraryWindowTag.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/DialogWnd.h"
#include "skins/forms/win32/FrameMetrics.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// What the border window is: layered, never activated, kept off the taskbar.
constexpr LONG_PTR kBorderExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
// Owner states in which the form's own client image must be copied into the frame image.
constexpr std::uint32_t kImageStates = 0x1180;

}  // namespace

TForm* BorderFormWindow(TskBorderForm* border) { return border ? border->BorderWnd.get() : nullptr; }

HWND BorderFormHandle(TskBorderForm* border) {
  TForm* window = BorderFormWindow(border);
  return window && window->HandleAllocated() ? window->Handle() : nullptr;
}

TK_IMPLEMENT_CLASS(TskBorderForm, TPersistent)

TBitmap* TskBorderForm::ShownImage() const { return SkinData ? SkinData->CacheBitmap.get() : nullptr; }

// Provider or Dialog has to be set before the body runs, because CreateBorderWnd asks OwnerHandle
// for the window that is to own the new one.
TskBorderForm::TskBorderForm(TsSkinProvider* owner) : Owner(owner), Provider(owner) {
  SkinData = owner ? owner->SkinData() : nullptr;
  CreateBorderWnd();
}

TskBorderForm::~TskBorderForm() {
  // The caption animations are stopped while the border window still exists; it is freed right
  // after.
  if (Provider) Provider->StopCaptionAnimations();
  FreeBorderWnd();
}

void TskBorderForm::CreateBorderWnd() {
  if (BorderWnd) return;
  auto* wnd = new TForm(nullptr, CreateNew);
  wnd->SetTag(kLibraryWindowTag);
  wnd->SetBorderStyle(bsNone);
  BorderWnd = Own(wnd);
  const HWND handle = wnd->Handle();
  // This replaces the whole extended style instead of adding to it, so no bit the form class set
  // by itself remains. WS_EX_LAYERED must be there before PushImage can hand the window a picture.
  SetWindowLongPtrW(handle, GWL_EXSTYLE, kBorderExStyle);
  // The owner is a window handle: kept at its full width on 64-bit systems.
  PrevOwnerWnd = SetWindowLongPtrW(handle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(OwnerHandle()));
  // The form's own procedure is kept for ReleaseBorderWnd to put back. Ours goes in last, so
  // messages sent while the handle is made and its style and owner are set still reach the form's
  // own one.
  BorderWndProc = wnd->WindowProc;
  wnd->WindowProc = TWndMethod(this, &TskBorderForm::WndProc);
}

void TskBorderForm::FreeBorderWnd() { Own(ReleaseBorderWnd()).reset(); }

TForm* TskBorderForm::ReleaseBorderWnd() {
  // BorderWnd is emptied first: from here on CreateBorderWnd may make a new window, and a second
  // release finds nothing to do.
  TForm* wnd = BorderWnd.release();
  if (!wnd) return nullptr;
  // WndProc is bound to this object, so it must be unhooked before the window goes to a caller who
  // may keep it longer than the border form lives.
  wnd->WindowProc = BorderWndProc;
  if (wnd->HandleAllocated()) SetWindowLongPtrW(wnd->Handle(), GWLP_HWNDPARENT, PrevOwnerWnd);
  return wnd;
}

TsSkinManager* TskBorderForm::Manager() {
  if (Provider) return Provider->Manager();
  return Dialog && SkinData ? SkinData->GetSkinManager() : nullptr;
}

HWND TskBorderForm::OwnerHandle() {
  if (Provider) return Provider->FormWnd();
  return Dialog ? Dialog->HandledWnd : nullptr;
}

std::uint32_t TskBorderForm::OwnerFlags() {
  if (Provider) return Provider->FormStateFlags;
  return Dialog ? Dialog->DialogFlags : 0;
}

bool TskBorderForm::OwnerZoomed() {
  return Provider ? Provider->FormZoomed() : Dialog && IsZoomed(OwnerHandle());
}

bool TskBorderForm::OwnerIconic() {
  return Provider ? Provider->FormIconic() : Dialog && IsIconic(OwnerHandle());
}

TRect TskBorderForm::ShadowMargins() {
  TsSkinManager* manager = Manager();
  return manager ? manager->ShadowMargins : TRect{};
}

// The size is empty while there is no window handle, which UpdatePosition then takes as different
// from the cache's size.
TSize TskBorderForm::WndSize() {
  if (!BorderWnd || !BorderWnd->HandleAllocated()) return TSize{};
  RECT r{};
  GetWindowRect(BorderWnd->Handle(), &r);
  return TSize{r.right - r.left, r.bottom - r.top};
}

int TskBorderForm::OffsetX() {
  TsSkinManager* manager = Manager();
  const int f = tk::GetFrameWidth(OwnerHandle(), this, false, manager);
  // With an extended border of 3, a left shadow of 10 and a frame width of 8 this gives 3 + 10 - 8
  // = 5: the border window starts 5 pixels left of the owner.
  return SkinExtBorderWidth(this, manager) + ShadowMargins().Left - f;
}

int TskBorderForm::OffsetY() {
  if (!Provider && !Dialog) return 0;
  TsSkinManager* manager = Manager();
  const int caption = Provider ? Provider->CaptionHeight(false) : Dialog->CaptionHeight(false);
  const int title = caption > 0 ? SkinExtTitleHeight(this, manager) : 0;
  // The result may be negative. With a top shadow of 10, an extended title of 4, a frame width of
  // 8 and a caption of 23 it is 10 + 4 - 8 - 23 = -17, so the border window starts 17 pixels below
  // the owner's top. Without a caption the extended title counts as 0.
  return ShadowMargins().Top + title - tk::GetFrameWidth(OwnerHandle(), this, false, manager) - caption;
}

TPoint TskBorderForm::OwnerOffset() {
  const bool extTitle = Provider && Provider->ExtTitle;
  return Point(OffsetX(), extTitle ? ShadowMargins().Top + Provider->ExtraTitleHeight() + 4 : OffsetY());
}

void TskBorderForm::CopyOwnerClientToCache() {
  TBitmap* cache = SkinData ? SkinData->CacheBitmap.get() : nullptr;
  const HWND owner = OwnerHandle();
  if (!cache || !owner) return;
  TRect r = GetClientRectInWindow(owner);
  const HDC dc = GetWindowDC(owner);
  if (!dc) return;
  // The source is in the owner's window coordinates, the target in the cache's. A client area at
  // (8, 31) with offsets (5, -17) lands at (13, 14).
  const int x = r.Left + OffsetX(), y = r.Top + OffsetY();
  BitBlt(cache->Canvas()->Handle(), x, y, RectWidth(r), RectHeight(r), dc, r.Left, r.Top, SRCCOPY);
  ReleaseDC(owner, dc);
  // BitBlt brings no usable alpha from a window's DC, and the layered window blends by alpha, so
  // the copied area is made opaque afterwards.
  SetRectAlpha(cache, Rect(x, y, x + RectWidth(r), y + RectHeight(r)), 255, clNone);
}

void TskBorderForm::PaintOwnerImage() {
  if (!SkinData->BackgroundChanged) return;
  if (Provider)
    Provider->PaintFormCache();
  else if (Dialog)
    Dialog->PaintAll();
}

bool TskBorderForm::ProviderAllowsUpdate() {
  TsCommonData* data = Provider->SkinData();
  if (data->IsUpdating || (data->StateFlags & kStateInUpdate) || Provider->IsShowAnimating()) return false;
  if (!Provider->DrawNonClientArea() || (Screen && Screen->AligningDisabled())) return false;
  if (Provider->FormBeingDestroyed() || Provider->ComponentState().Contains(csDestroying)) {
    Provider->UpdateExtBorder(false);
    return false;
  }
  const std::uint32_t flags = Provider->FormStateFlags;
  // A form not shown yet or already hidden loses its border window, unless some state other than
  // InNcActivate is in progress.
  if (!Provider->OwnerForm->Visible() && (flags == 0 || flags == TsSkinProvider::InNcActivate)) {
    FreeBorderWnd();
    // Marked as changed so that the next update that goes through paints the cache again for the
    // newly made window.
    SkinData->BackgroundChanged = true;
    return false;
  }
  return true;
}

HWND TskBorderForm::ZOrderTarget() {
  const HWND owner = OwnerHandle();
  // Right behind the owner; above whatever is above an iconic owner or one moving with us.
  const HWND place =
      OwnerIconic() || (OwnerFlags() & TsSkinProvider::BorderSync) ? GetWindow(owner, GW_HWNDPREV) : owner;
  if (Provider && Provider->OwnerForm->FormStyle() == fsStayOnTop) {
    if (const HWND active = GetActiveWindow()) BringWindowToTop(active);
    return place;
  }
  // HWND_TOPMOST keeps the border window in the same topmost band as its owner; it stands for a
  // band, not for a place behind a given window.
  if (GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOPMOST) return HWND_TOPMOST;
  return place;
}

void TskBorderForm::UpdatePosition(bool repaint, Byte alpha) {
  const HWND owner = OwnerHandle();
  RECT ownerRect{};
  if ((Application && Application->Terminated()) || Frozen || !owner || !GetWindowRect(owner, &ownerRect) ||
      !SkinData || SkinData->PrintTarget || AnimationRunning())
    return;
  // Checked first, so that a hidden form's window is not made only to be freed again.
  if (Provider ? !ProviderAllowsUpdate() : !DialogAllowsUpdate()) return;
  if (!BorderWnd) CreateBorderWnd();
  // Painting and moving windows can send messages that lead back here. Frozen makes such a nested
  // call return at once, and the guard clears it on each way out, the early return without a cache
  // included.
  Frozen = true;
  ScopeGuard thaw([this] { Frozen = false; });
  const HWND after = ZOrderTarget();

  // In these states the client area is not cut out of the region (see CreateBorderRegion), so the
  // picture itself has to hold the client's pixels. The copy comes after the painting, which would
  // otherwise cover it.
  if ((OwnerFlags() & kImageStates) || SkinChangingFlag) {
    PaintOwnerImage();
    repaint = true;
    CopyOwnerClientToCache();
  } else if (SkinData->BackgroundChanged) {
    PaintOwnerImage();
    repaint = true;
  }
  // The cache is fetched after the painting above, so that a bitmap replaced there is not used
  // through an old pointer.
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (!cache) return;

  const TPoint offset = OwnerOffset();
  // An owner at (100, 100) with the offset (5, -17) puts the border window at (95, 117).
  const TPoint pos = Point(ownerRect.left - offset.X, ownerRect.top - offset.Y);
  const TSize size = WndSize();
  const bool resized = size.cx != cache->Width() || size.cy != cache->Height();
  UINT flags = SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
  if (OwnerFlags() & TsSkinProvider::BorderSync) flags |= SWP_NOZORDER;
  if (!repaint && !resized) flags |= SWP_NOSIZE;
  if (!repaint) flags |= SWP_NOREDRAW;

  // A layered window keeps its picture when it moves, so a plain move takes the cheaper
  // SetWindowPos below. That way is also taken while ApplyMouseHole sets its region, since
  // PushImage would set another one over it.
  if (UpdateLayeredWindowBinding() && (repaint || resized) && !InMouseRegion) {
    const bool ownAlpha = Provider && Provider->OwnerForm->AlphaBlend();
    // A form with its own AlphaBlend is shown at its own value, whatever alpha the caller passed.
    const Byte shown = ownAlpha ? Provider->OwnerForm->AlphaBlendValue() : alpha;
    PushImage(pos, shown, flags, after);
  } else {
    SetWindowPos(BorderWnd->Handle(), after, pos.X, pos.Y, 0, 0, flags | SWP_NOSIZE);
  }
}

void TskBorderForm::PushImage(const TPoint& pos, Byte alpha, UINT flags, HWND after) {
  TBitmap* cache = SkinData->CacheBitmap.get();
  const HWND wnd = BorderWnd->Handle();
  if (WndSize().cx != cache->Width() || WndSize().cy != cache->Height()) {
    BorderWnd->SetBounds(pos.X, pos.Y, cache->Width(), cache->Height());
    RegionDirty = true;
  }
  // The blur region is worked out from the window's size and the cache's corner pixels, so the
  // window must have its new size by now.
  EnableBlurBehind(true);
  // A new image may come with a new shape: the region follows it, ahead of it while the form is dragged.
  RegionDirty = true;
  const bool regionFirst = (OwnerFlags() & TsSkinProvider::BlendMoving) != 0;
  if (regionFirst) UpdateRegion();

  POINT at{pos.X, pos.Y}, origin{0, 0};
  SIZE extent{cache->Width(), cache->Height()};
  // The constant alpha scales the alpha of each pixel: a shadow pixel of 128 shown at 128 ends
  // near 64. The source must hold premultiplied colours, as UpdateLayeredWindow expects.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
  const HDC screen = GetDC(nullptr);
  UpdateLayeredWindowBinding()(wnd, screen, &at, &extent, cache->Canvas()->Handle(), &origin, 0, &blend,
                               ULW_ALPHA);
  ReleaseDC(nullptr, screen);
  if (!regionFirst) UpdateRegion();

  // UpdateLayeredWindow has already set position and size, so what is left is the z-order.
  const UINT place = flags | SWP_NOMOVE | SWP_NOSIZE;
  if (IsWindowVisible(wnd)) {
    SetWindowPos(wnd, after, 0, 0, 0, 0, place);
    return;
  }
  const HWND owner = OwnerHandle();
  // Shown at alpha 0, the owner must not flash up with it.
  const bool hideOwner = alpha == 0 && (GetWindowLongPtrW(owner, GWL_STYLE) & WS_VISIBLE);
  // The style bit is changed directly instead of through ShowWindow, and put back as soon as the
  // border window is shown.
  if (hideOwner) SetWindowLongPtrW(owner, GWL_STYLE, GetWindowLongPtrW(owner, GWL_STYLE) & ~WS_VISIBLE);
  // The flags passed in are left aside here: a first showing has to take its place in the z-order
  // even when BorderSync asked for SWP_NOZORDER.
  SetWindowPos(wnd, after, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  if (hideOwner) SetWindowLongPtrW(owner, GWL_STYLE, GetWindowLongPtrW(owner, GWL_STYLE) | WS_VISIBLE);
}

}  // namespace tk
