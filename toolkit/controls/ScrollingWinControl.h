// TScrollingWinControl: the base of forms and frames, a windowed control whose own scroll bars bring into
// view children that lie beyond its client area (AutoScroll: the range follows the children), and
// TControlScrollBar, one of those scroll bars.
#pragma once

#include "toolkit/controls/WinControl.h"

namespace tk {

class TScrollingWinControl;

TK_ENUM(TScrollBarStyle, ssRegular, ssFlat, ssHotTrack)

class TControlScrollBar : public TPersistent {
  TK_CLASS(TControlScrollBar)
  TK_PUBLISHED_PROPERTIES

  TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind);

  TScrollBarKind Kind() const { return FKind; }
  // The step of the arrow buttons (8).
  int Increment() const { return FIncrement; }
  void SetIncrement(int value) { FIncrement = value; }
  // Room kept beyond the farthest child when the range follows the children.
  int Margin() const { return FMargin; }
  void SetMargin(int value);
  // How far the contents are scrolled, 0 to Range less the client size; setting it scrolls.
  int Position() const { return FPosition; }
  void SetPosition(int value);
  // The size of the contents. Setting it ends AutoScroll on the control (a range fixed by hand).
  int Range() const { return FRange; }
  void SetRange(int value);
  // Scroll while the thumb is dragged rather than when it is let go.
  bool Tracking() const { return FTracking; }
  void SetTracking(bool value) { FTracking = value; }
  // False keeps the scroll bar away whatever the range.
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  // The look of the bar (kept for the definitions; the system's bars are drawn).
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool value) { FSmooth = value; }
  int Size() const { return FSize; }
  void SetSize(int value) { FSize = value; }
  int ButtonSize() const { return FButtonSize; }
  void SetButtonSize(int value) { FButtonSize = value; }
  int ThumbSize() const { return FThumbSize; }
  void SetThumbSize(int value) { FThumbSize = value; }
  TScrollBarStyle Style() const { return FStyle; }
  void SetStyle(TScrollBarStyle value) { FStyle = value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value) { FParentColor = value; }

  // The window shows this bar now.
  bool IsScrollBarVisible() const;
  // The position the contents are at: Position while the bar shows, otherwise 0.
  int ScrollPos() const { return IsScrollBarVisible() ? FPosition : 0; }
  void Assign(TPersistent* source) override;

 private:
  friend class TScrollingWinControl;
  bool IsRangeStored() const;
  // WM_HSCROLL / WM_VSCROLL of the window's own bar.
  void ScrollMessage(TMessage& message);

  TScrollingWinControl* FControl;  // borrowed: the control that owns this object
  TScrollBarKind FKind;
  int FIncrement = 8;
  int FMargin = 0;
  int FPosition = 0;
  int FRange = 0;
  int FPageSize = 0;  // the client size along the bar when it was last shown
  bool FTracking = false;
  bool FVisible = true;
  bool FShown = false;  // the window shows the bar
  bool FSmooth = false;
  int FSize = 0;
  int FButtonSize = 0;
  int FThumbSize = 0;
  TScrollBarStyle FStyle = ssRegular;
  TColor FColor = clBtnHighlight;
  bool FParentColor = true;
};

class TScrollingWinControl : public TWinControl {
  TK_CLASS(TScrollingWinControl)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TScrollingWinControl(TComponent* owner);
  ~TScrollingWinControl() override;

  // The ranges of the scroll bars follow the children: a bar shows while children reach beyond the
  // client area (those aligned or anchored to the far side do not count). On by default.
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool value);
  TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar.get(); }
  void SetHorzScrollBar(TControlScrollBar* value) { FHorzScrollBar->Assign(value); }
  TControlScrollBar* VertScrollBar() const { return FVertScrollBar.get(); }
  void SetVertScrollBar(TControlScrollBar* value) { FVertScrollBar->Assign(value); }

  // Scrolls so that `control` (a child, or a child of a child) lies in the client area; when it is larger,
  // its top left corner.
  virtual void ScrollInView(TControl* control);
  // ScrollInView while AutoScroll is on (a control that takes the focus).
  void AutoScrollInView(TControl* control);
  // Moves every child by the amounts given (the contents scroll; the positions of the bars stay).
  void ScrollBy(int deltaX, int deltaY);
  // Recomputes the ranges from the children and shows or hides the bars.
  void UpdateScrollBars();

  // Written as the root of a definition (a form's or a frame's, also a frame inline on a form), the
  // control writes the components it owns without a parent (menus, image lists, action lists, timers)
  // before its controls, so that the controls' references to them read back.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

 protected:
  void CreateWnd() override;
  void AlignControls(TControl* control, TRect& rect) override;
  void AdjustClientRect(TRect& rect) override;

 private:
  friend class TControlScrollBar;
  void CalcAutoRange();
  void WMHScroll(TMessage& message);
  void WMVScroll(TMessage& message);

  bool FAutoScroll = true;
  bool FUpdatingScrollBars = false;
  std::unique_ptr<TControlScrollBar> FHorzScrollBar;
  std::unique_ptr<TControlScrollBar> FVertScrollBar;
};

}  // namespace tk
