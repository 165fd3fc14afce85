// TCanvas: drawing on a device context (a window's, a memory bitmap's, a printer's or a metafile's) with
// a font, pen and brush selected when an operation needs them, change events around every operation and
// a lock for painters on other threads.
#pragma once

#include <memory>
#include <mutex>
#include <span>

#include "toolkit/graphics/Brush.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/Pen.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Persistent.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TGraphic;
class TBitmap;

enum TCanvasOrientation { coLeftToRight, coRightToLeft };
using TCopyMode = Longint;

class TCanvas : public TPersistent {
  TK_CLASS(TCanvas)

  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The device context, obtained on demand by descendants; EInvalidOperation when there is none.
  HDC Handle();
  // Wraps `dc` (borrowed). Nil lets go of the current one: the canvas's objects are deselected first.
  void SetHandle(HDC dc);
  bool HandleAllocated() const { return handle_ != nullptr; }

  TFont* Font() { return font_.get(); }
  TPen* Pen() { return pen_.get(); }
  TBrush* Brush() { return brush_.get(); }
  void SetFont(TFont* value) { font_->Assign(value); }
  void SetPen(TPen* value) { pen_->Assign(value); }
  void SetBrush(TBrush* value) { brush_->Assign(value); }

  TCopyMode CopyMode() const { return copyMode_; }
  void SetCopyMode(TCopyMode value) { copyMode_ = value; }
  // ETO_* options added to every text output.
  int TextFlags() const { return textFlags_; }
  void SetTextFlags(int value) { textFlags_ = value; }
  TPoint PenPos();
  void SetPenPos(const TPoint& value) { MoveTo(value.X, value.Y); }
  TPoint BrushOrigin();
  void SetBrushOrigin(const TPoint& value);
  TCanvasOrientation CanvasOrientation();
  // The bounds of the drawable area in logical units.
  TRect ClipRect();

  // Selects font, pen and brush again before the next operation: after raw GDI calls that changed the
  // device context's state (character extra, text alignment, a font made from a LOGFONT).
  void Refresh();

  // The canvas's lock, re-entrant, for painters on other threads. Prefer TCanvasLock.
  void Lock();
  void Unlock();
  bool TryLock();
  int LockCount() const { return lockCount_; }

  // Every drawing operation calls these once, around its work; callers that draw with raw GDI on the
  // handle call them themselves.
  virtual void Changing();
  virtual void Changed();
  TNotifyEvent OnChanging;
  TNotifyEvent OnChange;

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void Polygon(std::span<const TPoint> points);
  void Polyline(std::span<const TPoint> points);
  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);
  void DrawFocusRect(const TRect& r);

  void TextOut(int x, int y, const AnsiString& text);
  void TextOut(int x, int y, const WideString& text);
  // Text clipped to `r`, the rectangle filled with the brush unless it is clear.
  void TextRect(const TRect& r, int x, int y, const AnsiString& text);
  void TextRect(const TRect& r, int x, int y, const WideString& text);
  TSize TextExtent(const AnsiString& text);
  TSize TextExtent(const WideString& text);
  int TextWidth(const AnsiString& text) { return TextExtent(text).cx; }
  int TextHeight(const AnsiString& text) { return TextExtent(text).cy; }

  // The graphic at its own size, or stretched into `r`; empty graphics draw nothing.
  void Draw(int x, int y, TGraphic* graphic);
  void StretchDraw(const TRect& r, TGraphic* graphic);
  // Copies `source`'s canvas area `src` into `dest` with CopyMode, stretching when the sizes differ.
  void CopyRect(const TRect& dest, TCanvas* source, const TRect& src);

  TColor Pixel(int x, int y);
  void SetPixel(int x, int y, TColor color);

 protected:
  enum State : unsigned { csHandleValid = 1, csFontValid = 2, csPenValid = 4, csBrushValid = 8 };
  // Makes sure the listed parts are selected into the device context.
  void RequiredState(unsigned required);
  // Obtains a device context on demand (SetHandle); the default has none to obtain.
  virtual void CreateHandle() {}
  // Puts the stock objects back into the device context, so the canvas's own can be freed or changed.
  void DeselectHandles();

 private:
  void FontChanged(TObject* sender);
  void PenChanged(TObject* sender);
  void BrushChanged(TObject* sender);
  void ExtTextOut(int x, int y, unsigned options, const TRect* r, const AnsiString& text);
  void ExtTextOut(int x, int y, unsigned options, const TRect* r, const WideString& text);

  HDC handle_ = nullptr;
  unsigned state_ = 0;
  std::unique_ptr<TFont> font_;
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
  TCopyMode copyMode_ = SRCCOPY;
  int textFlags_ = 0;
  std::recursive_mutex lock_;
  int lockCount_ = 0;
};

// Holds a canvas's lock for a scope.
class TCanvasLock {
 public:
  explicit TCanvasLock(TCanvas& canvas) : canvas_(canvas) { canvas_.Lock(); }
  ~TCanvasLock() { canvas_.Unlock(); }
  TCanvasLock(const TCanvasLock&) = delete;
  TCanvasLock& operator=(const TCanvasLock&) = delete;

 private:
  TCanvas& canvas_;
};

// Draws a raised or sunken frame `width` pixels wide inside `r` (top and left in `topColor`, bottom and
// right in `bottomColor`) and leaves `r` shrunk to the area inside the frame.
void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width);

// An 8 x 8 checkered pattern of the two colours for pattern brushes (scroll bar and pressed button
// backgrounds). The bitmap is shared and kept until the program ends; callers must not free it.
TBitmap* AllocPatternBitmap(TColor bkColor, TColor fgColor);

}  // namespace tk
