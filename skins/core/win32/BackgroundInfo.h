// What lies behind a control: the background queries a skinned child sends its parent (the skin command
// CmdGetBackground), the parent painting itself when nothing answers, and the painters' cache made of an
// answer.
//   TsBackgroundInfo info;
//   GetControlBackgroundInfo(info, control->Parent(), false);
//   const TsBackgroundCache behind = BackgroundInfoToCache(info);
#pragma once

#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TControl;

// What the answer holds.
enum class TsBackgroundKind : Byte {
  Unanswered = 0,
  Color = 1,     // a plain colour: Color
  Bitmap = 2,    // a bitmap: the area lies at (OffsetX, OffsetY) of Bitmap
  NotReady = 3,  // the answerer has nothing to show yet
};

// The lParam of CmdGetBackground: the asker fills Area (in its own coordinates), PaintNow and DC; the
// answerer fills the rest.
struct TsBackgroundInfo {
  TBitmap* Bitmap = nullptr;  // borrowed: the answerer's cache
  TColor Color = 0;
  int OffsetX = 0;
  int OffsetY = 0;
  TRect Area;
  TsBackgroundKind Kind = TsBackgroundKind::Unanswered;
  bool PaintNow = false;  // paint the area into DC at once
  HDC DC = nullptr;
};

// The default skin manager's global colour; clBtnFace until a manager exists to answer it.
TColor DefaultManagerGlobalColor();

// Asks window `wnd` for its background; true when it answered. Unanswered, a record that came with
// PaintNow set has the window paint itself into the record's DC (shifted to the area), and one without it
// gets the global colour.
bool GetWndBackgroundInfo(TsBackgroundInfo& info, HWND wnd, bool paintNow);
// The same asked of a control (through its window when it has one). Unanswered without PaintNow, the
// control's background colour (CmdGetBgColor, else its Color); with `paintNow` and a bitmap in the
// record, the area of the record's DC is filled with it.
bool GetControlBackgroundInfo(TsBackgroundInfo& info, TControl* control, bool paintNow);
// A painter's cache of an answer: ready over a bitmap answer, else the colour alone.
TsBackgroundCache BackgroundInfoToCache(const TsBackgroundInfo& info);
// A ready cache over `bitmap`, the area at (x, y) of it.
TsBackgroundCache MakeBackgroundCache(TBitmap* bitmap, int x, int y);
// The cache for a bitmap whose origin lies at `by` in the given cache's coordinates.
inline TsBackgroundCache ShiftedCache(TsBackgroundCache cache, TPoint by) {
  cache.X += by.X;
  cache.Y += by.Y;
  return cache;
}

}  // namespace tk
