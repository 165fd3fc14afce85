// TTrackBar: the system's slider ("msctls_trackbar32") with its range, position and tick marks.
#pragma once

#include "toolkit/controls/WinControl.h"

namespace tk {

// Declares a slider control whose fields hold the range, position, ticks and selection, with or
// without a window. Getters read the fields alone; setters also bring an existing window up to
// date, and CNScroll brings the user's moves back into FPosition.
TK_ENUM(TTrackBarOrientation, trHorizontal, trVertical)
TK_ENUM(TTickMark, tmBottomRight, tmTopLeft, tmBoth)
TK_ENUM(TTickStyle, tsNone, tsAuto, tsManual)

class TTrackBar : public TWinControl {
  TK_CLASS(TTrackBar)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TTrackBar(TComponent* owner);

  int Min() const { return FMin; }
  // Ignored above Max; a position below the new minimum is raised to it.
  void SetMin(int value);
  int Max() const { return FMax; }
  void SetMax(int value);
  // Kept within Min .. Max; a change fires OnChange.
  int Position() const { return FPosition; }
  void SetPosition(int value);
  int Frequency() const { return FFrequency; }
  // Values below 1 are ignored.
  void SetFrequency(int value);
  int LineSize() const { return FLineSize; }
  void SetLineSize(int value);
  int PageSize() const { return FPageSize; }
  void SetPageSize(int value);
  TTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation value);
  TTickMark TickMarks() const { return FTickMarks; }
  void SetTickMarks(TTickMark value);
  TTickStyle TickStyle() const { return FTickStyle; }
  void SetTickStyle(TTickStyle value);
  int SelStart() const { return FSelStart; }
  void SetSelStart(int value);
  int SelEnd() const { return FSelEnd; }
  void SetSelEnd(int value);
  bool SliderVisible() const { return FSliderVisible; }
  void SetSliderVisible(bool value);

  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& params) override;
  void InitializeWindow() override;
  // Runs after FPosition has its new value, so an override or handler reads the new position.
  virtual void Changed();
  void CNScroll(TMessage& message);

 private:
  void UpdateSelection();

  // The setters keep FMin <= FPosition <= FMax, which these starting values already meet. The
  // initial values here must agree with the TK_DEFAULT ones in TrackBar.cpp.
  int FMin = 0;
  int FMax = 10;
  int FPosition = 0;
  int FFrequency = 1;
  int FLineSize = 1;
  int FPageSize = 2;
  TTrackBarOrientation FOrientation = trHorizontal;
  TTickMark FTickMarks = tmBottomRight;
  TTickStyle FTickStyle = tsAuto;
  // Both 0 stand for no selection.
  int FSelStart = 0;
  int FSelEnd = 0;
  bool FSliderVisible = true;
};

}  // namespace tk
