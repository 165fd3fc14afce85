// Controls that draw themselves: TControlCanvas (a canvas on a control's device context),
// TGraphicControl (no window: it paints on its parent's) and TCustomControl (a window of its own painted
// through Paint).
#pragma once

#include <memory>

#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

// A canvas that fetches its control's device context when drawing starts outside a paint message. A
// graphic control's context is its parent's, moved and clipped to the control. The context is given
// back when the application goes idle, or when the control's window goes.
class TControlCanvas : public TCanvas {
  TK_CLASS(TControlCanvas)

  TControlCanvas() = default;
  ~TControlCanvas() override;

  TControl* Control() const { return FControl; }
  // Borrowed: the control owns the canvas.
  void SetControl(TControl* value);
  // Gives the fetched device context back (a context set with SetHandle is only let go).
  void FreeHandle();
  // The text flags follow the control's reading order.
  void UpdateTextFlags();

  // Frees every device context control canvases hold; the application calls it when idle.
  static void FreeDeviceContexts();
  // Frees those of `control` (its window is going).
  static void FreeDeviceContextsOf(TControl* control);

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl = nullptr;  // borrowed
  HDC FDeviceContext = nullptr;  // fetched by CreateHandle, released by FreeHandle
  HWND FWindow = nullptr;        // the window the context belongs to
};

// Selects a canvas's font into its device context for a scope (for the system's text calls the canvas
// does not wrap, DrawTextW), and puts back what was there: a device context that outlives the scope
// (the screen's, a cached one) keeps no font that may go.
class TCanvasFontSelection {
 public:
  explicit TCanvasFontSelection(TCanvas* canvas);
  ~TCanvasFontSelection();
  TCanvasFontSelection(const TCanvasFontSelection&) = delete;
  TCanvasFontSelection& operator=(const TCanvasFontSelection&) = delete;

 private:
  HDC FDc;
  HGDIOBJ FOld;
};

class TGraphicControl : public TControl {
  TK_CLASS(TGraphicControl)
  TK_MESSAGE_MAP

  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;

  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint() {}
  void WMPaint(TMessage& message);

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

class TCustomControl : public TWinControl {
  TK_CLASS(TCustomControl)
  TK_MESSAGE_MAP

  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;

  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint() {}
  // Paints the window through Paint; the clip rectangle of the paint message is the canvas's.
  void PaintWindow(HDC dc) override;
  void WMPaint(TMessage& message);

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

}  // namespace tk
