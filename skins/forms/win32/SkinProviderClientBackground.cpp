// The provider's client area: WM_PAINT and WM_ERASEBKGND paint it from the window image (or in the
// form's plain colour), the size grip over it, and the caption window from the image's top.
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/ControlTreePainting.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/CacheCopy.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// A DC whose clip box shows nothing: composition hands such DCs to WM_ERASEBKGND.
bool ShowsNothing(HDC dc) {
  // If GetClipBox fails, the rectangle stays zeroed and counts as empty, so a DC that cannot be
  // queried also shows nothing.
  RECT clip{};
  return GetClipBox(dc, &clip) == NULLREGION ||
         IsRectEmpty(Rect(clip.left, clip.top, clip.right, clip.bottom));
}

}  // namespace

// Paints into the DC carried in WParam when there is one, else into the one BeginPaint returns.
// While an animation runs, only a given DC is painted.
void TsSkinProvider::PaintClient(TMessage& message) {
  HWND wnd = FormWnd();
  HDC given = reinterpret_cast<HDC>(message.WParam);
  const bool destroying = OwnerForm->ComponentState().Contains(csDestroying);
  const bool animating = AnimationRunning();
  PAINTSTRUCT ps{};
  if (AnimBusy || destroying || (animating && !given)) {
    // The empty pair validates the update region. Without it Windows would keep sending WM_PAINT
    // for a form that refuses to draw now.
    BeginPaint(wnd, &ps);
    EndPaint(wnd, &ps);
    return;
  }
  HDC dc = given;
  if (!animating) {
    // BeginPaint runs even when a DC was given, since the update region must be validated all the
    // same; its DC is then ignored. The guard below tests the same flag, so EndPaint runs exactly
    // when BeginPaint did.
    HDC painted = BeginPaint(wnd, &ps);
    if (!dc) dc = painted;
  }
  ScopeGuard endPaint([&] {
    if (!animating) EndPaint(wnd, &ps);
  });
  if (OwnerForm->Parent()) SkinData()->SetUpdating(SkinData()->CheckUpdating());
  if (MdiChildMaxPending || !HiddenBehindMaximizedChild()) PaintClientArea(dc, true);
}

void TsSkinProvider::EraseClientBackground(HDC dc) {
  HWND wnd = FormWnd();
  if (CompositionOn && dc && ShowsNothing(dc)) dc = nullptr;
  HDC own = nullptr;
  // The caller's DC is kept only when it is the current PrintTarget. Any other is replaced by a
  // fresh client DC, which the guard releases; the caller's DC is never released here.
  if (!dc || dc != SkinData()->PrintTarget) dc = own = GetDC(wnd);
  ScopeGuard release([&] {
    if (own) ReleaseDC(wnd, own);
  });
  SkinData()->SetUpdating(false);
  if (AnimBusy || OwnerForm->ComponentState().Contains(csDestroying) || HiddenBehindMaximizedChild()) return;
  // The saved state brackets both the exclusion of the graphic children and the moved origin
  // below. RestoreDC has to come before PaintGraphicControls, which draws those children in plain
  // client coordinates.
  const int saved = SaveDC(dc);
  ExcludeGraphicChildren(dc, OwnerForm, 0, 0);
  PaintClientArea(dc, true);
  if (GripShown()) {
    // PaintSizeGrip draws at image coordinates, which count from the window's corner. With a
    // client offset of (8, 30), a grip at image point (400, 300) lands at client point (392, 270).
    SetViewportOrgEx(dc, -ClientOffsetX(), -ClientOffsetY(), nullptr);
    PaintSizeGrip(dc);
  }
  RestoreDC(dc, saved);
  PaintGraphicControls(dc, OwnerForm, /*checkVisible=*/false, Point(0, 0));
}

void TsSkinProvider::PaintPlainClient(HDC dc, const TRect& r) {
  // The colour covers the whole area first, so each early return below still leaves a complete
  // client area; the border strips go on top.
  FillRectSolid(dc, r, GetFormColor());
  const TsMaskData* border = SkinData()->BorderMask();
  TBitmap* cache = SkinData()->CacheBitmap.get();
  if (!border || OwnerForm->BorderStyle() != bsSingle || !DrawNonClientArea() || !cache) return;
  const int a = GetSystemMetrics(SM_CXDLGFRAME) - border->BorderLeft;
  if (a <= 0) return;
  const int sx = ClientOffsetX(), sy = ClientOffsetY(), w = RectWidth(r), h = RectHeight(r);
  const int top = border->BorderTop - a, left = border->BorderLeft - a, right = border->BorderRight - a,
            bottom = border->BorderBottom - a;
  CopyFromCache(dc, r.Left, r.Top, w, top, cache, sx, sy);
  CopyFromCache(dc, r.Left, r.Top, left, h, cache, sx, sy);
  CopyFromCache(dc, r.Right + a - border->BorderRight, r.Top, right, h, cache,
                sx + w + a - border->BorderRight, sy);
  CopyFromCache(dc, r.Left, r.Bottom + a - border->BorderBottom, w, bottom, cache, sx,
                sy + h + a - border->BorderBottom);
}

// Two paths: a plain-coloured form is filled directly, any other is brought up to date in the
// window image and copied from there. An MDI parent takes the image path even when plain, but its
// image is not copied to the DC here.
void TsSkinProvider::PaintClientArea(HDC dc, bool notify) {
  TsCommonData* data = SkinData();
  const TRect r = ClientRectOf(FormWnd());
  const bool mdiParent = OwnerForm->FormStyle() == fsMDIForm;
  if ((data->StateFlags & kStatePlainColor) && !mdiParent) {
    PaintPlainClient(dc, r);
  } else {
    // PaintUrgently skips the repaint, so the image is copied as it stands.
    if (!data->PaintUrgently) PaintFormCache();
    if (!mdiParent && data->CacheBitmap) {
      const TRect source = Bounds(ClientOffsetX(), ClientOffsetY(), RectWidth(r), RectHeight(r));
      data->CopyCacheExcludingChildren(OwnerForm, source, 0, 0, /*fillCorners=*/false, dc, r);
      PaintGraphicControls(dc, OwnerForm, /*checkVisible=*/true, Point(0, 0));
    }
    if (notify) {
      // Children and the adapter hear of the update only after the image is current, because they
      // may take their background from it. The plain path sends no notice.
      RepaintChildrenAfterUpdate(OwnerForm);
      TMessage updated{SkinCommandMessage, SkinCommandParam(CmdParentUpdated), 0, 0};
      ForwardToAdapter(updated);
    }
  }
  ControlsDirty = false;
}

// The grip is put together in a bitmap of its own, background first and glyph over it, and reaches
// the DC in a single BitBlt, so no half-drawn state shows.
void TsSkinProvider::PaintSizeGrip(HDC dc) {
  TsSkinManager* manager = Manager();
  const TsMaskData* grip = MaskAt(manager ? manager->Model().ConstIndexes.GripImage : -1);
  TBitmap* cache = SkinData()->CacheBitmap.get();
  if (!grip || !cache) return;
  const int w = MaskStateWidth(*grip), h = MaskStateHeight(*grip);
  if (w <= 0 || h <= 0) return;
  TOwned<TBitmap> bmp = CreateBmp32(w, h);
  const TPoint p = GripPosition(*grip);
  TsBackgroundInfo info;
  // GripPosition answers in image coordinates while the background query takes client ones, hence
  // the subtraction.
  info.Area = Bounds(p.X - ClientOffsetX(), p.Y - ClientOffsetY(), w, h);
  GetControlBackgroundInfo(info, OwnerForm, false);
  HDC target = bmp->Canvas()->Handle();
  if (info.Kind == TsBackgroundKind::Bitmap && info.Bitmap) {
    CopyFromCache(target, 0, 0, w, h, info.Bitmap, info.OffsetX, info.OffsetY);
  } else {
    FillRectSolid(target, Rect(0, 0, w, h), info.Color);
    const TsMaskData* border = SkinData()->BorderMask();
    const int frame = GetFrameWidth(true);
    if (border && border->BorderRight > frame && border->BorderBottom > frame) {
      // The frame's inner edge reaches under the grip.
      const int right = border->BorderRight - frame, bottom = border->BorderBottom - frame;
      // With a 16 pixel wide grip, BorderRight 10 and frame 4, right is 6: the last 6 columns,
      // from x = 10, come from the image at p.X + 10. The bottom strip follows the same sum.
      CopyFromCache(target, w - right, 0, right, h, cache, p.X + w - right, p.Y);
      CopyFromCache(target, 0, h - bottom, w, bottom, cache, p.X, p.Y + h - bottom);
    }
  }
  DrawMaskGlyph(bmp.get(), Point(0, 0), 0, TsBackgroundCache{}, *grip, 1);
  BitBlt(dc, p.X, p.Y, w, h, target, 0, 0, SRCCOPY);
}

void TsSkinProvider::PaintCaptionWindow() {
  TBitmap* cache = SkinData()->CacheBitmap.get();
  if (!CaptionWindow || CaptionWindow->ComponentState().Contains(csDestroying) || !cache) return;
  // Copying starts at the image's top left corner, so a window of the title's height shows just
  // the title, and one made with whole set shows the image down to the form's height.
  CopyFromCache(CaptionWindow->Canvas()->Handle(), 0, 0, CaptionWindow->Width(), CaptionWindow->Height(),
                cache, 0, 0);
}

}  // namespace tk
