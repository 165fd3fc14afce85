// The background queries between skinned children and their parents.
#include "skins/core/win32/BackgroundInfo.h"

#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// Has `paint` (WM_ERASEBKGND, then WM_PAINT, each with the DC) draw the asker's area into the record's DC:
// the answerer's origin moved to where the area lies, and nothing drawn beyond the area.
template <class Send>
void PaintAreaInto(const TsBackgroundInfo& info, Send send) {
  HDC dc = info.DC;
  const int saved = SaveDC(dc);
  ScopeGuard restore([&] { RestoreDC(dc, saved); });
  OffsetViewportOrgEx(dc, -info.OffsetX, -info.OffsetY, nullptr);
  TRect area = info.Area;
  OffsetRect(area, info.OffsetX, info.OffsetY);
  IntersectClipRect(dc, area.Left, area.Top, area.Right, area.Bottom);
  send(WM_ERASEBKGND, WPARAM(dc));
  send(WM_PAINT, WPARAM(dc));
}

// Leaves the record ready for the receiver: unanswered, with the caller's PaintNow. Answers the PaintNow
// the record came with, which says what to do when nobody answers.
bool PrepareQuestion(TsBackgroundInfo& info, bool paintNow) {
  const bool cameWithPaint = info.PaintNow;
  info.Kind = TsBackgroundKind::Unanswered;
  info.PaintNow = paintNow;
  return cameWithPaint;
}

}  // namespace

TColor DefaultManagerGlobalColor() { return clBtnFace; }

bool GetWndBackgroundInfo(TsBackgroundInfo& info, HWND wnd, bool paintNow) {
  const bool cameWithPaint = PrepareQuestion(info, paintNow);
  SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdGetBackground), LPARAM(&info));
  if (info.Kind != TsBackgroundKind::Unanswered) return true;
  if (cameWithPaint) {
    PaintAreaInto(info, [&](UINT msg, WPARAM dc) { SendMessageW(wnd, msg, dc, 0); });
  } else {
    info.Color = DefaultManagerGlobalColor();
    info.Kind = TsBackgroundKind::Color;
  }
  return false;
}

bool GetControlBackgroundInfo(TsBackgroundInfo& info, TControl* control, bool paintNow) {
  const bool cameWithPaint = PrepareQuestion(info, paintNow);
  auto* windowed = dynamic_cast<TWinControl*>(control);
  auto send = [&](UINT msg, WPARAM wParam, LPARAM lParam) {
    return windowed && windowed->HandleAllocated() ? SendMessageW(windowed->Handle(), msg, wParam, lParam)
                                                   : control->Perform(msg, wParam, lParam);
  };
  send(SkinCommandMessage, SkinCommandParam(CmdGetBackground), LPARAM(&info));
  if (info.Kind != TsBackgroundKind::Unanswered) return true;
  if (cameWithPaint) {
    PaintAreaInto(info, [&](UINT msg, WPARAM dc) { control->Perform(msg, dc, 0); });
    return false;
  }
  info.Kind = TsBackgroundKind::Color;
  info.Color = GetControlBgColor(control);
  if (info.PaintNow && info.Bitmap) FillRectSolid(info.DC, info.Area, info.Color);
  return false;
}

TsBackgroundCache BackgroundInfoToCache(const TsBackgroundInfo& info) {
  if (info.Kind == TsBackgroundKind::Bitmap)
    return MakeBackgroundCache(info.Bitmap, info.OffsetX, info.OffsetY);
  TsBackgroundCache cache;
  cache.X = info.OffsetX;
  cache.Y = info.OffsetY;
  cache.Color = ColorToRGB(info.Color);
  return cache;
}

TsBackgroundCache MakeBackgroundCache(TBitmap* bitmap, int x, int y) {
  TsBackgroundCache cache;
  cache.Bitmap = bitmap;
  cache.X = x;
  cache.Y = y;
  cache.Color = clFuchsia;
  cache.Ready = true;
  return cache;
}

}  // namespace tk
