// How the provider's window image reaches the screen: WM_NCPAINT's work, the copy of the frame strips
// from the cache to the window DC, and the repaint entry points the other parts call.
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/CacheCopy.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// A missing parent, no active child, or an active child without a window all count as not
// maximized.
bool ActiveChildMaximized(TCustomForm* parent) {
  TCustomForm* active = parent ? parent->ActiveMDIChild() : nullptr;
  return active && active->HandleAllocated() && ::IsZoomed(active->Handle());
}

}  // namespace

TCustomForm* TsSkinProvider::MdiParentForm() {
  if (OwnerForm->FormStyle() != fsMDIChild) return nullptr;
  return MdiParentProvider ? MdiParentProvider->OwnerForm : nullptr;
}

// True for an inactive MDI child while the active one is maximized and covers it. The active child
// itself is never hidden, so the paint methods skip only its siblings.
bool TsSkinProvider::HiddenBehindMaximizedChild() {
  TCustomForm* parent = MdiParentForm();
  return parent && parent->ActiveMDIChild() != OwnerForm && ActiveChildMaximized(parent);
}

// The image is stale when something flagged a change, when its size no longer matches the form, or
// when the frame's look depends on activation. A plain-coloured form is repainted on every copy.
bool TsSkinProvider::CacheNeedsRepaint() {
  TsCommonData* data = SkinData();
  if (data->BackgroundChanged || (data->StateFlags & kStatePlainColor) || MenuLineChanged) return true;
  TBitmap* cache = data->CacheBitmap.get();
  if (!cache || cache->Width() != ImageWidth() || cache->Height() != OwnerForm->Height()) return true;
  // A frame without an inactive look of its own changes with every activation.
  const TsMaskData* border = data->BorderMask();
  return !border || border->StateCount <= 1 || !HasBorder();
}

// Repaints the image first if it is stale, then copies four strips around the client area: top,
// left, bottom and right. The client area itself is left to PaintClientArea.
void TsSkinProvider::CopyCacheToWindow(HDC dc) {
  TsCommonData* data = SkinData();
  if (CacheNeedsRepaint()) {
    // Set before the repaint, and true only until the form's first paint is done.
    ControlsDirty = !FirstPaintDone;
    PaintFormCache();
    data->BackgroundChanged = false;
    data->SetUpdating(false);
  }
  TBitmap* cache = data->CacheBitmap.get();
  // Checked after the repaint, because that may still have left no usable image.
  if (!cache || cache->Width() == 0) return;
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. The comparison with the whole value
  // keeps a window with only a thin border from passing as captioned.
  const bool caption = (GetWindowLongPtrW(FormWnd(), GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
  const int lines = MenuLineVisible() ? GetMenuLineCount() * MenuLineHeight() + 1 : 0;
  const int top = caption ? TitleAreaHeight() : BorderWidthStd(true);
  const int full = BorderWidthFull(true), std = BorderWidthStd(true);
  const int source =
      lines + StdFrameWidth(true) + CaptionHeight(true) + (FormIconic() ? 1 : 0) + OwnerForm->BorderWidth();
  const int width = ImageWidth(), height = OwnerForm->Height(), cacheW = cache->Width(),
            cacheH = cache->Height();
  // Without a title or top border, the strip is just as high as the menu lines.
  CopyFromCache(dc, 0, 0, width, top != 0 ? top : lines, cache, 0, 0);
  CopyFromCache(dc, 0, top, full, cacheH - top, cache, 0, source);
  // At height 300 and a border of 8, this strip covers rows 292 to 299, at the same height in the
  // image and in the window.
  CopyFromCache(dc, full, height - std, width - full, std, cache,
                GetFrameWidth(true) + OwnerForm->BorderWidth(), height - std);
  CopyFromCache(dc, cacheW - full, top, std, cacheH - std, cache, cacheW - full, source);
}

// Returns true when this paint has nothing left to do, false when PaintNonClient must go on and
// copy the frame.
bool TsSkinProvider::UpdateRegionForPaint() {
  HWND wnd = FormWnd();
  // Cleared before the region is set, so a WM_NCPAINT caused by that change does not enter here
  // again.
  RegionDirty = false;
  if (!HasBorder() && !HasThickFrame() && !FormIconic()) {
    // Without redrawing: a redraw would bring the next WM_NCPAINT here again, and again.
    SetWindowRgn(wnd, nullptr, FALSE);
    return false;
  }
  // An iconic window on the taskbar keeps the shape Windows gives it.
  if (FormIconic() && (GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_APPWINDOW)) return true;
  if (OwnerForm->Showing() && OwnerForm->Position() != poDefault && !FormZoomed()) {
    // The region changes without a redraw here, so the current paint has to continue and draw the
    // frame itself.
    UpdateFormRegion(false);
    return false;
  }
  // The redraw repaints the frame; only a new image needs this paint to go on.
  UpdateFormRegion(!AnimationRunning());
  return !SkinData()->BackgroundChanged;
}

// Settles the window region first, then the image, and only then takes a window DC and copies the
// frame. The order matters: a region change may end the paint early, and the copy needs a finished
// image.
void TsSkinProvider::PaintNonClient() {
  if (MdiChildMaxPending || !DrawNonClientArea()) return;
  if (ResizeMode() == rmBorder && IsDwmCompositionOn()) SetResizeMode(rmStandard);
  if (HiddenBehindMaximizedChild()) return;
  PrepareMenus();
  TsCommonData* data = SkinData();
  if (!RegionUpdating && RegionDirty && UpdateRegionForPaint()) return;
  data->SetUpdating(false);
  // A missing or zero-width image forces a rebuild on the next line. If that fails, the paint
  // stops before a DC is taken.
  if (!data->CacheBitmap || data->CacheBitmap->Width() == 0) data->BackgroundChanged = true;
  if (data->BackgroundChanged && !PaintFormCache()) return;
  HDC dc = GetWindowDC(FormWnd());
  const int saved = SaveDC(dc);
  // The DC's state is restored before the DC is released, and RegionUpdating ends with the paint
  // that followed the region change.
  ScopeGuard release([&] {
    RestoreDC(dc, saved);
    ReleaseDC(FormWnd(), dc);
    RegionUpdating = false;
  });
  // With a border window, the form's own window shows just the menu lines and border bands.
  // Otherwise the strips come from CopyCacheToWindow, except for a thick-framed, non-iconic form
  // without a border, which gets its edges copied one to one.
  if (ExtBorderForm)
    CopyBorderFormBands(dc);
  else if (HasBorder() || !HasThickFrame() || FormIconic())
    CopyCacheToWindow(dc);
  else
    CopyBorderStrips(dc, 0, 0, OwnerForm->Width(), OwnerForm->Height(), data->CacheBitmap->Canvas()->Handle(),
                     0, 0, BorderWidthFull(true) + 3);
}

void TsSkinProvider::CopyBorderFormBands(HDC dc) {
  TBitmap* cache = SkinData()->CacheBitmap.get();
  const TRect shadow = GetShadowMargins();
  const int lines = GetMenuLineCount() * MenuLineHeight(), band = OwnerForm->BorderWidth();
  const int x = GetFrameWidth(false), y = x + CaptionHeight(false) - (ExtTitle ? 4 : 0);
  // The top band is counted in, so the side bands below begin right under it and no row is copied
  // twice there.
  const int lineHeight = lines + (HasOwnMenuLine() ? 1 : 0) + band;
  CopyFromCache(dc, x, y, cache->Width() - shadow.Left - shadow.Right, lineHeight, cache,
                GetFrameWidth(true) + shadow.Left, ClientOffsetY() - lines - band - 1);
  if (band <= 0) return;
  // The form's own border bands, from where the image holds them: window point (x, y) is image point
  // (x + dx, y + dy).
  const int dx = ExtraBorderWidth() + shadow.Left, dy = ExtraTitleHeight() + shadow.Top;
  const int top = y + lineHeight, bottom = OwnerForm->Height() - x, right = OwnerForm->Width() - x;
  CopyFromCache(dc, x, top, band, bottom - top, cache, x + dx, top + dy);
  CopyFromCache(dc, x, bottom - band, right - x, band, cache, x + dx, bottom - band + dy);
  CopyFromCache(dc, right - band, top, band, bottom - top, cache, right - band + dx, top + dy);
}

// Marks the image stale and repaints the frame at once, in whichever window shows it: the MDI
// parent's for a maximized child, the border window, or the form's own.
void TsSkinProvider::RepaintNonClient() {
  HWND wnd = FormWnd();
  if (IsShowAnimating() || !wnd || !IsWindowVisible(wnd) || !DrawNonClientArea()) return;
  if (OwnerForm->ComponentState().Contains(csDestroying) || !SkinData()->IsSkinned()) return;
  if (OwnerForm->FormStyle() == fsMDIChild && FormZoomed() && MdiParentProvider) {
    // A maximized child's title lies in its parent's frame.
    TsSkinProvider* parent = MdiParentProvider;
    // CacheNeedsRepaint tests this flag, so the copy below rebuilds the parent's image with the
    // child's new title instead of showing the old one.
    parent->SkinData()->BackgroundChanged = true;
    HDC dc = GetWindowDC(parent->FormWnd());
    parent->CopyCacheToWindow(dc);
    ReleaseDC(parent->FormWnd(), dc);
    return;
  }
  SkinData()->BackgroundChanged = true;
  if (ExtBorderForm) {
    // The border window's full update comes with that window; the form's own part repaints now.
    if (OwnerForm->Menu()) SendToSelf(WM_NCPAINT, 0, 0);
    ExtBorderForm->UpdatePosition(true, 255);
    return;
  }
  HDC dc = GetWindowDC(wnd);
  // With no image yet, the border window's state is settled first; CopyCacheToWindow then builds
  // the image.
  if (!SkinData()->CacheBitmap) UpdateExtBorder(Manager() && Manager()->ExtendedBorders());
  CopyCacheToWindow(dc);
  ReleaseDC(wnd, dc);
}

// Used when a child's change alters the parent's frame or menu line. A parent that does not draw
// its own frame is just redrawn by the system.
void TsSkinProvider::RefreshMdiParentFrame(bool full) {
  TsSkinProvider* parent = MdiParentProvider;
  if (!parent) return;
  TCustomForm* form = parent->OwnerForm;
  if (!parent->DrawNonClientArea()) {
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_INVALIDATE);
    return;
  }
  parent->SkinData()->BeginUpdate();
  parent->SkinData()->BackgroundChanged = true;
  parent->MenuLineChanged = true;
  parent->MenuLineCount = -1;
  parent->SkinData()->EndUpdate(false);
  // Only the client window can be updated before this returns, and only when full is set. The
  // parent's frame is merely invalidated and repaints with the next paint messages.
  RedrawWindow(form->ClientHandle(), nullptr, nullptr,
               RDW_FRAME | RDW_ERASE | RDW_INTERNALPAINT | RDW_INVALIDATE | (full ? RDW_UPDATENOW : 0));
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

}  // namespace tk
