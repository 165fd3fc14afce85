// TScrollBar: the system's scroll bar control, with its range, page and position kept by the control.
#pragma once

#include "toolkit/controls/WinControl.h"

namespace tk {

// Declares a scroll bar control whose own fields, not the window, hold the range, page and
// position. Changes to either end of the range or to the position all go through SetParams, so one
// place checks and clamps them. User scrolling passes through the virtual Scroll before the
// position is stored, and a stored change is announced afterwards through the virtual Change.
TK_ENUM(TScrollCode, scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom,
        scEndScroll)
using TScrollEvent = TMethodPtr<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

class TScrollBar : public TWinControl {
  TK_CLASS(TScrollBar)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TScrollBar(TComponent* owner);

  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind value);
  int Min() const { return FMin; }
  // Throws when the value is above Max, except while loading. To go from 0..100 to 200..300, call
  // SetParams once or raise Max first.
  void SetMin(int value) { SetParams(FPosition, value, FMax); }
  int Max() const { return FMax; }
  void SetMax(int value) { SetParams(FPosition, FMin, value); }
  int PageSize() const { return FPageSize; }
  void SetPageSize(int value);
  // Kept within Min .. Max; a change fires OnChange.
  int Position() const { return FPosition; }
  void SetPosition(int value) { SetParams(value, FMin, FMax); }
  int SmallChange() const { return FSmallChange; }
  // Read only when DoScroll handles an arrow click, so the window needs no update.
  void SetSmallChange(int value) { FSmallChange = value; }
  int LargeChange() const { return FLargeChange; }
  void SetLargeChange(int value) { FLargeChange = value; }
  void SetParams(int position, int min, int max);

  TNotifyEvent OnChange;
  // Fires before the position is stored; the handler may change ScrollPos.
  TScrollEvent OnScroll;

 protected:
  void CreateParams(TCreateParams& params) override;
  void InitializeWindow() override;
  virtual void Change();
  virtual void Scroll(TScrollCode code, int& position);
  void DoScroll(TMessage& message);
  void CNScroll(TMessage& message);

 private:
  void UpdateWindow();

  TScrollBarKind FKind = sbHorizontal;
  int FMin = 0;
  int FMax = 100;
  int FPageSize = 0;
  int FPosition = 0;
  int FSmallChange = 1;
  int FLargeChange = 1;
};

extern const char* const SScrollBarRange;  // "Scrollbar property out of range"

}  // namespace tk
