// What a viewer document asks of the control that shows it: the viewer control implements this, and the
// document answers its host questions (margins, area, scrolling, canvas, options, events) through it.
#pragma once

#include "richtext/model/CustomRPData.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TCanvas;
class TRPBackground;
class TRPStyle;

// Vertical placement of a document shorter than the view.
enum class TRPVAlign : Byte { Top, Center, Bottom };

class IRPViewerHost {
 public:
  virtual ~IRPViewerHost() = default;

  virtual TRPOptions GetOptions() = 0;
  virtual void SetOptions(TRPOptions value) = 0;
  virtual Word GetDocFlags() = 0;
  virtual void SetDocFlags(Word value) = 0;
  virtual TRPStyle* GetStyle() = 0;
  virtual TRPBiDiMode GetBiDiMode() = 0;
  virtual AnsiString GetDelimiters() = 0;
  virtual TObject* GetControl() = 0;  // the control as an object (hosted controls' parent)

  // Layout properties, in screen pixels.
  virtual Longint GetLeftMargin() = 0;
  virtual Longint GetRightMargin() = 0;
  virtual Longint GetTopMargin() = 0;
  virtual Longint GetBottomMargin() = 0;
  virtual Longint GetMinTextWidth() = 0;
  virtual Longint GetMaxTextWidth() = 0;
  virtual Longint GetClientWidth() = 0;
  virtual Longint GetClientHeight() = 0;
  virtual TRPVAlign GetVAlign() = 0;
  virtual TColor GetColor() = 0;
  virtual TRPBackground* GetBackground() = 0;  // borrowed; nil when none
  virtual TCanvas* GetCanvas() = 0;

  // The scroller: the document width in pixels, its height in vertical units of VSmallStep pixels.
  virtual Longint GetScrollRangeWidth() = 0;
  virtual Longint GetScrollRangeHeight() = 0;
  virtual Longint GetHScrollPos() = 0;
  virtual Longint GetVScrollPos() = 0;
  virtual Longint GetVSmallStep() = 0;
  virtual void SetVSmallStep(Longint value) = 0;
  virtual bool GetVScrollVisible() = 0;
  virtual void SetScrollRange(Longint width, Longint heightUnits, bool updateHorizontal,
                              bool keepDisabled) = 0;
  virtual void ScrollTo(Longint y, bool redraw) = 0;
  virtual void HScrollTo(Longint x) = 0;
  virtual void InvalidateRect(const TRect& rect) = 0;
  virtual void Update() = 0;
  // False while the control is being destroyed or has no window.
  virtual bool CanNotify() = 0;

  // The control's events; the Has forms tell whether a handler is assigned.
  virtual bool HasOnJump() = 0;
  virtual void DoJump(Longint id) = 0;
  virtual bool HasOnRPMouseMove() = 0;
  virtual void DoRPMouseMove(Longint id) = 0;
  virtual void DoSelect() = 0;
};

}  // namespace tk
