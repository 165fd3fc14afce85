// The frame adapter's painting: the frame's face in one colour with the border strips, or from its cache
// over what lies behind it.
#include "skins/core/SkinData.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/ControlTreePainting.h"
#include "skins/core/win32/SkinBorder.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/forms/win32/FrameAdapter.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Only a complex background is drawn by the code between BeginPaint and EndPaint; a plain face is
// painted by the erase. BeginPaint and EndPaint run even when nothing is drawn, because an update
// region left invalid would bring WM_PAINT again and again.
void TsFrameAdapter::PaintFrame(HDC DC) {
  TsCommonData& data = *FSkinData;
  TWinControl* frame = HandledFrame;
  const HWND wnd = frame->Handle();
  // A face of one colour is painted whole on the erase BeginPaint sends.
  if (!frame->ComponentState().Contains(csDestroying) && frame->Parent() && !data.HasComplexBackground())
    InvalidateRect(wnd, nullptr, TRUE);
  PAINTSTRUCT ps{};
  BeginPaint(wnd, &ps);
  HDC dc = DC ? DC : GetDC(wnd);
  // The clip and selected objects of a DC brought by the message go back as they came.
  const int saved = SaveDC(dc);
  if (data.HasComplexBackground()) {
    data.IsUpdating = data.CheckUpdating();
    if (!data.IsUpdating) Paint(dc);
  }
  RestoreDC(dc, saved);
  if (!DC) ReleaseDC(wnd, dc);
  EndPaint(wnd, &ps);
}

void TsFrameAdapter::Paint(HDC DC) {
  // While an animation runs, only a call that prints into PrintTarget gets through; a paint to the
  // screen is dropped.
  if (!DC || (AnimationRunning() && DC != FSkinData->PrintTarget)) return;
  if (FSkinData->HasComplexBackground())
    PaintComplex(DC);
  else
    PaintPlain(DC);
}

void TsFrameAdapter::PaintPlain(HDC DC) {
  TsCommonData& data = *FSkinData;
  TWinControl* frame = HandledFrame;
  data.SetUpdating(false);
  const int border = data.GetMaxBorderWidth();
  const int w = frame->Width(), h = frame->Height();
  // The whole frame is painted, whatever part the DC given was clipped to.
  const bool ownDC = DC != data.PrintTarget;
  HDC dc = ownDC ? GetDC(frame->Handle()) : DC;
  const int saved = SaveDC(dc);
  // The fill below must not cover the graphic children, so their areas are cut out of the clip
  // first.
  ExcludeGraphicChildren(dc, frame, 0, 0);
  if (border > 0) {
    // The border is rendered into the cache, not straight into the DC; only strips of the border's
    // width are copied from there after the fill.
    data.PrepareCacheBmp();
    TRect inside = Rect(0, 0, w, h);
    PaintSkinBorder(data.CacheBitmap->Canvas()->Handle(), Rect(0, 0, w, h), 0, &data, 0, inside);
  }
  FillRectSolid(dc, Rect(0, 0, w, h), data.GetBackgroundColor(0, frame->Handle()));
  // Lifts the exclusions before PaintGraphicControls, which has to draw in just those areas.
  RestoreDC(dc, saved);
  if (border > 0) CopyBorderStrips(dc, 0, 0, w, h, data.CacheBitmap->Canvas()->Handle(), 0, 0, border);
  PaintGraphicControls(dc, frame, true, TPoint{});
  // One colour needs no picture kept: the cache is made again whenever the border is painted.
  data.CacheBitmap.reset();
  if (ownDC) ReleaseDC(frame->Handle(), dc);
}

void TsFrameAdapter::PaintComplex(HDC DC) {
  TsCommonData& data = *FSkinData;
  TWinControl* frame = HandledFrame;
  const int w = frame->Width(), h = frame->Height();
  const int saved = SaveDC(DC);
  // The guard restores the DC on the early returns as well, while updating or without a ready
  // cache.
  ScopeGuard restore([&] { RestoreDC(DC, saved); });
  data.IsUpdating = data.CheckUpdating();
  if (data.IsUpdating) return;
  if (!data.BorderMask() && data.Section()->Transparency == 100) {
    // Wholly see-through: what lies behind is the face.
    TsBackgroundInfo info;
    info.Area = frame->BoundsRect();
    GetControlBackgroundInfo(info, frame->Parent(), false);
    if (info.Kind == TsBackgroundKind::Bitmap && info.Bitmap) {
      // The frame's position plus the offset picks the matching part of the parent's picture: Left
      // 10 with OffsetX 5 copies from column 15.
      BitBlt(DC, 0, 0, w, h, info.Bitmap->Canvas()->Handle(), frame->Left() + info.OffsetX,
             frame->Top() + info.OffsetY, SRCCOPY);
    } else {
      ExcludeGraphicChildren(DC, frame, 0, 0);
      FillRectSolid(DC, Rect(0, 0, w, h), data.GetBackgroundColor(0, frame->Handle()));
    }
  } else {
    // A frame cut by its parent's edge shows a different part of the parent's picture each time it moves.
    data.BackgroundChanged = data.BackgroundChanged || data.PartlyVisible;
    data.PartlyVisible = ComputePartlyVisible();
    // With PaintUrgently the cache is copied as it stands. When PrepareCache fails, nothing is
    // drawn and BackgroundChanged stays set for the next paint.
    if (data.BackgroundChanged && !data.PaintUrgently && !PrepareCache()) return;
    data.CopyCacheExcludingChildren(frame, Rect(0, 0, w, h), 0, 0, false, DC, Rect(0, 0, w, h));
  }
  PaintGraphicControls(DC, frame, true, TPoint{});
  RepaintChildrenAfterUpdate(frame);
}

// Tests two opposite corners, each one pixel in. In a client area 100 wide, a frame at Left 0 with
// Width 100 tests columns 1 and 99 and is inside; at Left 1 it tests column 100, which is outside.
bool TsFrameAdapter::ComputePartlyVisible() {
  TWinControl* frame = HandledFrame;
  TWinControl* parent = frame->Parent();
  if (!parent || !FSkinData->DependsOnParentBackground()) return false;
  const TRect client = parent->ClientRect();
  auto inside = [&](int x, int y) {
    return x >= client.Left && x < client.Right && y >= client.Top && y < client.Bottom;
  };
  return !inside(frame->Left() + 1, frame->Top() + 1) ||
         !inside(frame->Left() + frame->Width() - 1, frame->Top() + frame->Height() - 1);
}

bool TsFrameAdapter::PrepareCache() {
  TsCommonData& data = *FSkinData;
  TWinControl* frame = HandledFrame;
  data.UpdateIndexes();
  TsBackgroundInfo info;
  if (data.HasComplexBackground()) {
    TWinControl* parent = frame->Parent();
    if (parent && parent->HandleAllocated()) {
      info.Area = frame->BoundsRect();
      GetWndBackgroundInfo(info, parent->Handle(), false);
    } else {
      info.Kind = TsBackgroundKind::NotReady;
    }
    if (info.Kind == TsBackgroundKind::NotReady) {
      // Marks the data as updating, so that a caller can tell a postponed paint from a finished
      // one.
      data.IsUpdating = true;
      return false;
    }
  }
  data.PrepareCacheBmp();
  TBitmap* cache = data.CacheBitmap.get();
  cache->Canvas()->SetFont(frame->Font());
  PaintSkinDataItem(&data, BackgroundInfoToCache(info), true, cache, Point(frame->Left(), frame->Top()),
                    Rect(0, 0, frame->Width(), frame->Height()), 0);
  // Cleared only after a successful rendering; the failing return above leaves the flag as it was.
  data.BackgroundChanged = false;
  return true;
}

}  // namespace tk
