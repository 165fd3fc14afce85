// The skinned dialog's window image (its skin data's cache): frame, title, shadow and background, and
// how parts of it reach the window on WM_NCPAINT and WM_ERASEBKGND, and a DC on WM_PRINT.
#include <algorithm>

#include "skins/controls/win32/ScrollBarPainting.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/BitmapNineSlice.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/SectionBackgrounds.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/CacheCopy.h"
#include "skins/forms/win32/DialogWnd.h"
#include "skins/forms/win32/ShadowedFrameCorners.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// In this mode PaintAll draws just the section's background, and PaintShadow lays the shadow
// bitmap over the whole image as its frame before it paints the title.
bool TskDialogWnd::ExtDraw() {
  TsSkinManager* manager = SkinData->GetSkinManager();
  return BorderWindow && manager && manager->CommonSkinData().BorderMode == 1;
}

void TskDialogWnd::PaintAll() {
  if (DialogFlags & BlendMoving) return;
  RefreshGeometry();
  const TRect shadow = ShadowMargins();
  const bool iconic = IsIconic(HandledWnd);
  int w = DialogSize.X, h = DialogSize.Y;
  // With a border window the image is larger than the dialog. A 400 x 300 dialog with an extra
  // title of 10, an extra border of 4 and a shadow of 12 on each side gives 400 + 8 + 24 = 432 by
  // 300 + 10 + 4 + 24 = 338. A minimized one gets no extra width.
  if (BorderWindow) {
    h += ExtraTitleHeight() + ExtraBorderWidth() + shadow.Top + shadow.Bottom;
    if (!iconic) w += 2 * ExtraBorderWidth() + shadow.Left + shadow.Right;
  }
  TOwned<TBitmap>& cache = SkinData->CacheBitmap;
  if (!cache) cache = CreateBmp32(w, h);
  cache->SetPixelFormat(pf32bit);
  cache->SetSize(w, h);
  const int titleBottom = StdFrameWidth(false) + CaptionHeight(true) + shadow.Top;
  TRect paint{shadow.Left, shadow.Top, w - shadow.Right, h - shadow.Bottom};
  if (iconic) paint.Bottom = titleBottom - shadow.Bottom + 1;
  TsSkinManager* manager = SkinData->GetSkinManager();
  if (SkinData->BackgroundChanged && manager &&
      manager->Model().IsValidSectionIndex(SkinData->SectionIndex)) {
    // PaintFrame rebuilds the window region from this flag, since a changed skin may cut other
    // holes in the border.
    RegionDirty = true;
    const int state = FaceState();
    // The title is left out here in the extended mode: PaintShadow covers the whole image
    // afterwards and paints the title itself once that is done.
    if (ExtDraw()) {
      PaintSectionBackground(SkinData->SectionIndex, SkinData->SkinSection(), TsBackgroundCache{}, clFuchsia,
                             -1, -1, manager, cache.get(), TPoint{}, paint, state);
    } else {
      PaintSkinDataItem(SkinData, TsBackgroundCache{}, true, cache.get(), TPoint{}, paint, state);
      PaintTitle(paint, titleBottom);
    }
    if (BorderWindow) PaintShadow(w, h, titleBottom, paint);
    const TsMaskData* border = SkinData->BorderMask();
    // The title must be saved before the buttons are painted, so that TitleBackground holds it
    // without them. Where the border has at most one state, the copy is taken again just when the
    // image width has changed.
    if ((!border || border->StateCount <= 1) && (!TitleBackground || TitleBackground->Width() != w))
      SaveTitleBackground();
    if (CaptionHeight(true) > 0) PaintTitleButtons();
  }
  SkinData->BackgroundChanged = false;
}

// PaintAll calls this with a manager and a border window present, and both are used unchecked. The
// shadow bitmap stays the manager's; the border window is handed a plain pointer, null when there
// is no shadow for this state.
void TskDialogWnd::PaintShadow(int W, int H, int TitleBottomY, const TRect& PaintRect) {
  TsSkinManager* manager = SkinData->GetSkinManager();
  TBitmap* shadowBmp =
      FaceState() == 1 ? manager->ActiveShadowBitmap.get() : manager->InactiveShadowBitmap.get();
  BorderWindow->ShadowTemplate = shadowBmp;
  if (!shadowBmp) return;
  TBitmap* cache = SkinData->CacheBitmap.get();
  const TsSkinModel& model = manager->Model();
  const TsMaskData* exBorder = model.MaskOrNil(model.ConstIndexes.ExBorderItem);
  const TRect shadow = ShadowMargins();
  const TRect whole{0, 0, W, H}, source{0, 0, shadowBmp->Width(), shadowBmp->Height()};
  if (ExtDraw()) {
    const TRect margins = exBorder ? TRect{exBorder->BorderLeft, exBorder->BorderTop, exBorder->BorderRight,
                                           exBorder->BorderBottom}
                                   : TRect{};
    const int b = manager->CommonSkinData().BorderWidth;
    const int edge = exBorder ? (exBorder->DrawMode & 1) : 0;
    PaintBitmapNineSlice(cache, shadowBmp, whole, source, margins,
                         TRect{b + shadow.Left, TitleBottomY, b + shadow.Right, b + shadow.Bottom},
                         TRect{edge, edge, edge, edge}, 0, false);
    PaintTitle(PaintRect, TitleBottomY);
    return;
  }
  // Without a border item the bitmap is split around its middle: a width of 21 gives margins of 10
  // and leaves a centre of one pixel.
  const int half = (shadowBmp->Width() - 1) / 2;
  const TRect margins = exBorder ? TRect{exBorder->BorderLeft, exBorder->BorderTop, exBorder->BorderRight,
                                         exBorder->BorderBottom}
                                 : TRect{half, half, half, half};
  const TRect edgeModes{1, 1, 1, 1};
  if (!SkinData->BorderMask()) {
    PaintBitmapNineSlice(cache, shadowBmp, whole, source, margins, shadow, edgeModes, 0, false);
    return;
  }
  // The whole shadow is kept aside for the frame's corners, which show it where the skin cuts them.
  TOwned<TBitmap> behind = CreateBmp32(W, H);
  PaintBitmapNineSlice(behind.get(), shadowBmp, whole, source, margins, shadow, edgeModes, 1, true);
  PaintBitmapNineSlice(cache, shadowBmp, whole, source, margins, shadow, edgeModes, 0, false);
  // A mask index of -1 stands for a title section that is not valid.
  const int titleMask = model.IsValidSectionIndex(TitleSkinIndex)
                            ? model.GetMaskIndexInherited(TitleSkinIndex, TitleSkinSection, "BORDERSMASK")
                            : -1;
  CutShadowedFrameCorners(manager, cache, behind.get(), shadow, titleMask, SkinData->BorderMaskIndex);
}

void TskDialogWnd::SaveTitleBackground() {
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (!cache) return;
  const int h = StdFrameWidth(true) + CaptionHeight(true);
  TitleBackground = CreateBmp32(cache->Width(), h);
  BitBlt(TitleBackground->Canvas()->Handle(), 0, 0, cache->Width(), h, cache->Canvas()->Handle(), 0, 0,
         SRCCOPY);
}

// Serves a caller's DC or, when WParam is null, one fetched here, and releases just the latter.
// The clipping added for the children is undone with RestoreDC, so a caller's DC comes back as it
// was.
void TskDialogWnd::PaintBackground(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  const bool ownDC = dc == nullptr;
  if (ownDC) dc = GetDC(HandledWnd);
  const int saved = SaveDC(dc);
  SkinData->SetUpdating(false);
  // Must come before the copy, which would otherwise draw over children that paint their whole
  // rectangle and make them flicker.
  ExcludeChildRects(dc, HandledWnd, 0, 0);
  if (SkinData->BackgroundChanged) PaintAll();
  if (TBitmap* cache = SkinData->CacheBitmap.get())
    CopyFromCache(dc, 0, 0, DialogSize.X, DialogSize.Y, cache, FrameWidth(true) + ShadowMargins().Left,
                  ShadowMargins().Top + TitleStripHeight());
  TMessage updated{SkinCommandMessage, SkinCommandParam(CmdParentUpdated), 0, 0};
  // Sent after the copy, so that children which show the dialog's background can follow the new
  // image. The walk covers direct children; deeper ones are not told from here.
  for (HWND child = GetTopWindow(HandledWnd); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetWindowLongW(child, GWL_STYLE) & WS_CHILD)
      SendMessageW(child, updated.Msg, updated.WParam, updated.LParam);
  RestoreDC(dc, saved);
  if (ownDC) ReleaseDC(HandledWnd, dc);
}

// With PRF_NONCLIENT the DC's origin is the window's corner, otherwise the client area's. The
// frame goes first, then the client area, then the children over it.
void TskDialogWnd::PrintWindow(TMessage& Message) {
  auto dc = reinterpret_cast<HDC>(Message.WParam);
  const LPARAM flags = Message.LParam;
  Message.Result = 0;
  if (!dc || ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(HandledWnd))) return;
  RefreshGeometry();
  if (SkinData->BackgroundChanged || !SkinData->CacheBitmap) PaintAll();
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (!cache) return;
  const TRect client = GetClientRectInWindow(HandledWnd);
  const int saved = SaveDC(dc);
  ScopeGuard restore([&] { RestoreDC(dc, saved); });
  if (flags & PRF_NONCLIENT) {
    // The window's own part of the image, where a border window's shadow and extended title leave it.
    const int frameSaved = SaveDC(dc);
    ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
    // The subtraction finds the window's corner in the image: if the client area starts at 16 in
    // the image and at 4 in the window, the window starts at 12.
    CopyFromCache(dc, 0, 0, DialogSize.X, DialogSize.Y, cache, ClientOffsetX() - client.Left,
                  ClientOffsetY() - client.Top);
    RestoreDC(dc, frameSaved);
    PaintScrollBars(HandledWnd, dc, NoThumbOverride);
    // From here on the origin is the client area's corner, which PrintClient and PrintChildren
    // count from.
    OffsetViewportOrgEx(dc, client.Left, client.Top, nullptr);
  }
  // Keeps the background and the children from spilling over the frame just printed.
  IntersectClipRect(dc, 0, 0, RectWidth(client), RectHeight(client));
  if (flags & (PRF_CLIENT | PRF_ERASEBKGND)) PrintClient(dc);
  if (flags & PRF_CHILDREN) PrintChildren(dc, flags);
}

void TskDialogWnd::PrintClient(HDC DC) {
  if (!DC) return;
  RefreshGeometry();
  if (SkinData->BackgroundChanged || !SkinData->CacheBitmap) PaintAll();
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (!cache) return;
  const TSize client = ClientSizeOf(HandledWnd);
  CopyFromCache(DC, 0, 0, client.cx, client.cy, cache, ClientOffsetX(), ClientOffsetY());
}

namespace {

// `parent`'s visible children, bottom to top, each printed with `flags` but its own children into a
// picture of its own and copied to its place in `dc`, whose origin is `dialog`'s client area; each one's
// children follow it, inside its client area, when the flags ask for children. The system's print leaves
// a window's children out whatever the flags say.
void PrintChildrenOf(HWND dialog, HWND parent, HDC dc, LPARAM flags) {
  // Going from the bottom up lets overlapping siblings cover each other as on screen. With no
  // children, GetTopWindow gives null and the loop does not run.
  for (HWND child = GetWindow(GetTopWindow(parent), GW_HWNDLAST); child;
       child = GetWindow(child, GW_HWNDPREV)) {
    // Skipping a hidden child skips its descendants too.
    if (!IsWindowVisible(child)) continue;
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) continue;
    TOwned<TBitmap> image = CreateBmp32(w, h);
    SendMessageW(child, WM_PRINT, WPARAM(image->Canvas()->Handle()), flags & ~PRF_CHILDREN);
    BitBlt(dc, r.left, r.top, w, h, image->Canvas()->Handle(), 0, 0, SRCCOPY);
    if (!(flags & PRF_CHILDREN) || !GetTopWindow(child)) continue;
    const int saved = SaveDC(dc);
    RECT client{};
    GetClientRect(child, &client);
    MapWindowPoints(child, dialog, reinterpret_cast<POINT*>(&client), 2);
    // The clip narrows with each level, so a grandchild cannot show outside any client area above
    // it. It is restored before the next sibling, which is bound by the parent alone.
    IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    PrintChildrenOf(dialog, child, dc, flags);
    RestoreDC(dc, saved);
  }
}

}  // namespace

void TskDialogWnd::PrintChildren(HDC DC, LPARAM Flags) { PrintChildrenOf(HandledWnd, HandledWnd, DC, Flags); }

void TskDialogWnd::PaintFrame() {
  InitChildControls();
  using enum DialogBorderKind;
  // ApplyRegion sets DialogRegionUpdating, and setting the region with a redraw can bring another
  // WM_NCPAINT here. The flag, with RegionDirty cleared before the call, keeps that nested paint
  // from building the region again; the end of this method resets it.
  if (!DialogRegionUpdating && RegionDirty &&
      (FBorderKind != dbkNone || (GetWindowLongW(HandledWnd, GWL_STYLE) & WS_THICKFRAME))) {
    BuildRegionParts();
    RegionDirty = false;
    ApplyRegion(true);
  }
  // A border window shows the frame itself, so nothing is copied to the dialog's own window then.
  if (!BorderWindow) {
    if (SkinData->BackgroundChanged || !SkinData->CacheBitmap) PaintAll();
    CopyFrameToWindow();
  }
  SkinData->SetUpdating(false);
  DialogRegionUpdating = false;
}

// Copies the title strip and three edges and leaves the client area alone. For a 400 x 300 dialog
// with a frame of 4 and a caption of 26, the sides start at y 30 and are 270 high, and the bottom
// edge starts at (4, 296).
void TskDialogWnd::CopyFrameToWindow() {
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (!cache) return;
  HDC dc = GetWindowDC(HandledWnd);
  const int saved = SaveDC(dc);
  const TRect shadow = ShadowMargins();
  const int w = DialogSize.X, h = DialogSize.Y;
  const int frame = StdFrameWidth(false), strip = TitleStripHeight();
  CopyFromCache(dc, 0, 0, w, strip, cache, shadow.Left, shadow.Top);
  const int sideTop = frame + CaptionHeight(true) + (IsIconic(HandledWnd) ? 1 : 0);
  CopyFromCache(dc, 0, sideTop, frame, h - sideTop, cache, shadow.Left, sideTop + shadow.Top);
  CopyFromCache(dc, frame, h - frame, w - frame, frame, cache, frame + shadow.Left, h - frame + shadow.Top);
  // The source is measured from the image's right end: in an image 400 wide with no shadow and a
  // frame of 4, it starts at 396.
  CopyFromCache(dc, w - frame, sideTop, frame, h - sideTop, cache, cache->Width() - shadow.Right - frame,
                sideTop + shadow.Top);
  RestoreDC(dc, saved);
  ReleaseDC(HandledWnd, dc);
}

}  // namespace tk
