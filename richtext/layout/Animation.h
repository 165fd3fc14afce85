// Animated pictures in a viewer: the frame animator of a picture item (a bitmap of frames side by side,
// or any other kind a picture class supplies), the list of a viewer's animators that its animation timer
// advances, and the timer itself as an interface, so that the viewer drives it with a window timer and
// tests drive it by hand.
#pragma once

#include <functional>
#include <vector>

#include "richtext/model/GraphicItemInfo.h"

namespace tk {

class TCustomRPFormattedData;
class TRPAnimatorList;

// The animation timer of a viewer: fires the list's Tick after the interval it was last started with.
class TRPAnimationTimer {
 public:
  virtual ~TRPAnimationTimer() = default;
  virtual void Start(Longint interval) = 0;  // milliseconds; restarts a running timer
  virtual void Stop() = 0;
};

class TRPAnimator : public TRPItemAnimator {
  TK_CLASS(TRPAnimator)

  TRPAnimator(TCustomRPFormattedData* rpData, TRPGraphicItemInfo* item);
  // Leaves its list, which stops when it becomes empty.
  ~TRPAnimator() override;

  TRPAnimatorList* List = nullptr;  // the list that holds it, borrowed; nil when in none
  Longint FrameIndex = 0;
  TRPGraphicItemInfo* Item = nullptr;  // borrowed: the item owns the animator
  Longint TimeLeft = 0;                // milliseconds until the next frame
  TCustomRPFormattedData* RPData = nullptr;

  virtual int GetFrameCount() = 0;
  // The view scrolled or was resized.
  virtual void ViewChanged() {}
  // Back to the first frame and its delay.
  virtual void Reset() = 0;
  // On to the next frame, with its delay in TimeLeft.
  virtual void NextFrame() = 0;

  // Takes the item, and the document when one is given (items moving between documents).
  void Rebind(TCustomRPFormattedData* rpData, TRPGraphicItemInfo* item);
  void IncFrame();
  // The item has a draw item and part of it lies in the control's client area.
  bool IsVisible();
  // Draws the current frame where the item is on the control.
  void DrawOnControl();
};

// The animator of a picture whose bitmap holds frames of the item's display size, left to right, then top
// to bottom; each frame shows for the item's Interval (hundredths of a second).
class TRPBitmapAnimator : public TRPAnimator {
  TK_CLASS(TRPBitmapAnimator)
  using TRPAnimator::TRPAnimator;

  int GetFrameCount() override;
  void Reset() override;
  void NextFrame() override;
  // Copies the current frame to (x, y); the palette copy of the picture when it has one.
  void Draw(Longint x, Longint y, TCanvas* canvas, bool onControl) override;
};

// The animators of a viewer's root document, in the order they were added; it does not own them.
class TRPAnimatorList {
 public:
  // Past this many animators a new one is refused and freed.
  static constexpr int MaxAnimators = 300;
  static constexpr Longint NoInterval = 2147483647;

  explicit TRPAnimatorList(TRPAnimationTimer* timer = nullptr) : Timer(timer) {}
  ~TRPAnimatorList() { Clear(); }
  TRPAnimatorList(const TRPAnimatorList&) = delete;
  TRPAnimatorList& operator=(const TRPAnimatorList&) = delete;

  TRPAnimationTimer* Timer;              // borrowed; nil: nothing arms a timer
  bool Active = false;                   // the timer runs for this list
  Longint MinInterval = NoInterval;      // the smallest TimeLeft: the next timer interval
  Longint LastMinInterval = NoInterval;  // the interval the timer was last started with

  int Count() const { return static_cast<int>(FItems.size()); }
  TRPAnimator* GetItem(int index) const { return FItems[static_cast<size_t>(index)]; }
  // Resets the animator and appends it, then (re)starts the timer; a full list frees it and clears the
  // reference, so the item keeps no animator.
  void Add(TRPAnimator*& animator);
  void Remove(TRPAnimator* animator);
  // The animators leave the list (their items still own them); the timer stops.
  void Clear();
  // Frees every animator and clears their items' references (animation switched off for good).
  void FreeAll();
  void ViewChanged();
  // One tick of the timer: the time it ran passes for every animator; those whose time is up move on a
  // frame and are drawn when visible; then the timer is started again with the next interval.
  void Tick();

 private:
  // Starts the timer when the next interval changed (or stops it when there is nothing to wait for).
  void ArmTimer();

  std::vector<TRPAnimator*> FItems;
};

// The animator factory registered at start-up: an item animates when it is a picture with an Interval
// above 0 whose image is a bitmap of more than one frame; it keeps a bitmap animator it has (rebound and
// reset), any other is replaced; an item that does not qualify loses its animator.
void UpdateBitmapAnimator(TRPGraphicItemInfo* item, TCustomRPData* rpData);
// Keeps `kept` (the item's animator when it is of the kind wanted: rebound, reset, and put back in the list
// when out of it), or frees the item's animator and gives it make()'s, which joins the document's list.
void InstallItemAnimator(TRPGraphicItemInfo* item, TCustomRPFormattedData* rpData, TRPAnimator* kept,
                         const std::function<TRPAnimator*()>& make);
// The picture items' animator hook: GIF pictures get a GIF animator (Windows build), the others
// UpdateBitmapAnimator.
void UpdatePictureAnimator(TRPGraphicItemInfo* item, TCustomRPData* rpData);
// Registers UpdatePictureAnimator as the picture items' animator hook.
void RegisterAnimatorFactory();

}  // namespace tk
