// THintWindow: the small top-most window that shows a control's hint, the hint-info record a control
// receives with CM_HINTSHOW, and the replaceable hint-window class.
#pragma once

#include "toolkit/controls/GraphicControl.h"

namespace tk {

class THintWindow;
using THintWindowClass = TComponentClass;

// What the application is about to show; CM_HINTSHOW hands a pointer to it (LParam) to the control,
// which may change it or refuse the hint (a non-zero result).
struct THintInfo {
  TControl* HintControl = nullptr;
  THintWindowClass HintWindowClass = nullptr;
  TPoint HintPos;        // screen position of the hint window
  int HintMaxWidth = 0;  // wider text wraps
  TColor HintColor = clInfoBk;
  TRect CursorRect;       // the hint stays while the mouse stays inside (control coordinates)
  TPoint CursorPos;       // the mouse in control coordinates
  int ReshowTimeout = 0;  // milliseconds until the hint is asked for again; 0 never
  int HideTimeout = 0;    // milliseconds until the hint goes
  AnsiString HintStr;
  void* HintData = nullptr;
};

class THintWindow : public TCustomControl {
  TK_CLASS(THintWindow)
  TK_MESSAGE_MAP

  explicit THintWindow(TComponent* owner);

  // Shows `hint` in the screen rectangle `rect`.
  virtual void ActivateHint(TRect rect, const AnsiString& hint);
  virtual void ActivateHintData(TRect rect, const AnsiString& hint, void* data);
  // The size the hint needs, at (0, 0), wrapped at `maxWidth`.
  virtual TRect CalcHintRect(int maxWidth, const AnsiString& hint, void* data);
  // A message that ends the hint (a key, a click, activation changes).
  virtual bool IsHintMsg(const MSG& msg) const;
  void ReleaseHandle();
  // The text shown, wide.
  const WideString& HintText() const { return FHintText; }

 protected:
  void CreateParams(TCreateParams& params) override;
  // Replaces the text shown (and the window's text) and paints it again; for descendants that show a
  // text of their own in place of the 8-bit hint they were given.
  void SetHintText(const WideString& text);
  void Paint() override;
  void WMNCHitTest(TMessage& message);
  void WMNCPaint(TMessage& message);

 private:
  WideString FHintText;
};

// The class the application makes its hint window from; descendants of THintWindow may replace it.
extern THintWindowClass HintWindowClass;

}  // namespace tk
