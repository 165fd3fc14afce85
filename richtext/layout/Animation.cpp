// Animated pictures: animators, the list the animation timer advances, and the factory that gives
// picture items their animators.
#include "richtext/layout/Animation.h"

#include <algorithm>

#include "richtext/layout/FormattedData.h"

namespace tk {

// Keeps a viewer's pictures moving from one shared timer. Each item owns its animator, while the
// list only borrows pointers to them and keeps the smallest time left as the timer's interval. A
// tick takes that interval off every animator, moves those that are due on by a frame, draws them
// if they are in view and arms the timer again. UpdateBitmapAnimator decides whether an item may
// animate, and InstallItemAnimator reuses or replaces its animator and passes it to the document.
TK_IMPLEMENT_CLASS(TRPAnimator, TRPItemAnimator)
TK_IMPLEMENT_CLASS(TRPBitmapAnimator, TRPAnimator)

// ------------------------------------------------------------------------------------------------ animators

TRPAnimator::TRPAnimator(TCustomRPFormattedData* rpData, TRPGraphicItemInfo* item) { Rebind(rpData, item); }

// The list holds plain pointers, so an animator has to leave before its memory goes or the next
// Tick would reach it. Clear and FreeAll set List to nil first, which makes this step a no-op for
// them.
TRPAnimator::~TRPAnimator() {
  if (List) List->Remove(this);
}

void TRPAnimator::Rebind(TCustomRPFormattedData* rpData, TRPGraphicItemInfo* item) {
  Item = item;
  if (rpData) RPData = rpData;
}

// Of 4 frames, index 3 steps to 4 and wraps to 0; a count of 0 or 1 stays at frame 0.
void TRPAnimator::IncFrame() {
  if (++FrameIndex >= GetFrameCount()) FrameIndex = 0;
}

bool TRPAnimator::IsVisible() {
  if (!RPData || !Item) return false;
  const Longint no = Item->DrawItemNo;
  if (no < 0 || no >= RPData->DrawItems.Count()) return false;
  auto* root = static_cast<TCustomRPFormattedData*>(RPData->GetAbsoluteRootData());
  // Top is in document coordinates, and taking off the scroll offset gives the client position. An
  // item at 500 with offset 520 and height 30 gets y = -20, and -20 + 30 is above 0, so its lower
  // part still counts as visible.
  const Longint y = RPData->DrawItems[static_cast<int>(no)]->Top - root->GetVOffs();
  return y < root->GetAreaHeight() && y + Item->GetHeight() > 0;
}

void TRPAnimator::DrawOnControl() {
  if (!RPData || !Item) return;
  const Longint no = Item->DrawItemNo;
  if (no < 0 || no >= RPData->DrawItems.Count()) return;
  auto* root = static_cast<TCustomRPFormattedData*>(RPData->GetAbsoluteRootData());
  TCanvas* canvas = root->GetCanvas();
  if (!canvas) return;
  const TRPDrawLineInfo* d = RPData->DrawItems[static_cast<int>(no)];
  Draw(d->Left - root->GetHOffs() + Item->GetBorderWidth(),
       d->Top - root->GetVOffs() + Item->GetBorderHeight(), canvas, true);
}

int TRPBitmapAnimator::GetFrameCount() {
  const Longint w = Item->GetImageWidth(nullptr), h = Item->GetImageHeight(nullptr);
  if (w <= 0 || h <= 0) return 0;
  // Whole columns times whole rows: a 100 x 50 bitmap shown at 32 x 25 holds 3 * 2 = 6 frames, and
  // the 4 pixels left over are ignored.
  const Longint count = (GraphicWidth(Item->GetImage()) / w) * (GraphicHeight(Item->GetImage()) / h);
  return static_cast<int>(std::min<Longint>(count, 2147483647));
}

namespace {

// The item's interval in milliseconds; an interval read from a document cannot overflow.
Longint FrameDelay(const TRPGraphicItemInfo* item) {
  // Clamping comes before the multiplication: the largest result is 214748364 * 10 = 2147483640,
  // which stays below NoInterval. A negative interval becomes 0.
  return std::clamp<Longint>(item->Interval, 0, TRPAnimatorList::NoInterval / 10) * 10;
}

}  // namespace

void TRPBitmapAnimator::Reset() {
  TimeLeft = FrameDelay(Item);
  FrameIndex = 0;
}

void TRPBitmapAnimator::NextFrame() {
  TimeLeft = FrameDelay(Item);
  IncFrame();
}

// ------------------------------------------------------------------------------------------------ the list

void TRPAnimatorList::Add(TRPAnimator*& animator) {
  if (Count() >= MaxAnimators) {
    // An animator its item already owns must be freed through the item, or the item would keep a
    // dangling pointer.
    TRPGraphicItemInfo* item = animator->Item;
    if (item && item->Animator.get() == animator)
      item->Animator.reset();  // frees it
    else
      Free(animator);
    animator = nullptr;
    return;
  }
  // Reset fills TimeLeft, which the next line reads, so it has to come first.
  animator->Reset();
  MinInterval = std::min(MinInterval, animator->TimeLeft);
  FItems.push_back(animator);
  animator->List = this;
  ArmTimer();
}

void TRPAnimatorList::Remove(TRPAnimator* animator) {
  // While others remain, MinInterval may now be shorter than needed; that costs one early tick,
  // which works it out again.
  std::erase(FItems, animator);
  animator->List = nullptr;
  if (FItems.empty()) {
    MinInterval = NoInterval;
    ArmTimer();
  }
}

void TRPAnimatorList::Clear() {
  for (TRPAnimator* a : FItems) a->List = nullptr;
  FItems.clear();
  MinInterval = NoInterval;
  ArmTimer();
}

void TRPAnimatorList::FreeAll() {
  std::vector<TRPAnimator*> items;
  // The animators are destroyed from a separate vector, so nothing that happens while they are
  // freed can disturb this loop.
  items.swap(FItems);
  for (TRPAnimator* a : items) {
    a->List = nullptr;
    if (a->Item && a->Item->Animator.get() == a)
      a->Item->Animator.reset();
    else
      Free(a);
  }
  MinInterval = NoInterval;
  ArmTimer();
}

void TRPAnimatorList::ViewChanged() {
  for (TRPAnimator* a : FItems) a->ViewChanged();
}

void TRPAnimatorList::Tick() {
  // With 100 and 250 ms left, the first animator is due after 100 and the second drops to 150. If
  // the first starts again at 100, the next tick leaves the second at 50, and the timer is then
  // set to 50.
  const Longint elapsed = MinInterval;  // the timer ran with that interval
  MinInterval = NoInterval;
  for (TRPAnimator* a : FItems) {
    a->TimeLeft -= std::min(elapsed, a->TimeLeft);  // every TimeLeft is at least the smallest one
    if (a->TimeLeft < 1) {
      // Hidden animators advance too, so a picture scrolled into view shows the frame its timing
      // calls for.
      a->NextFrame();
      if (a->IsVisible()) a->DrawOnControl();
    }
    MinInterval = std::min(MinInterval, a->TimeLeft);
  }
  ArmTimer();
}

void TRPAnimatorList::ArmTimer() {
  if (FItems.empty() || MinInterval == NoInterval) {
    if (Active && Timer) Timer->Stop();
    Active = false;
    LastMinInterval = NoInterval;
    return;
  }
  // A frame without delay still waits a moment, so the viewer keeps handling its messages.
  const Longint interval = std::max<Longint>(MinInterval, 1);
  // Relies on the timer repeating: when the interval is unchanged it is left running and not
  // started again.
  if (Active && interval == LastMinInterval) return;
  LastMinInterval = interval;
  Active = true;
  if (Timer) Timer->Start(interval);
}

// ---------------------------------------------------------------------------------------------- the factory

void UpdateBitmapAnimator(TRPGraphicItemInfo* item, TCustomRPData* rpData) {
  auto* formatted = dynamic_cast<TCustomRPFormattedData*>(rpData);
  const bool allowed = formatted && formatted->AllowAnimation();
  bool qualifies = allowed && item->Interval > 0 && GraphicIsBitmap(item->GetImage());
  if (qualifies) {
    // The probe belongs to no list, so its destruction at the end of the block touches nothing
    // else.
    TRPBitmapAnimator probe(formatted, item);
    qualifies = probe.GetFrameCount() > 1;
  }
  if (!qualifies) {
    item->Animator.reset();
    return;
  }
  InstallItemAnimator(item, formatted, dynamic_cast<TRPBitmapAnimator*>(item->Animator.get()),
                      [&] { return Create<TRPBitmapAnimator>(formatted, item); });
}

void InstallItemAnimator(TRPGraphicItemInfo* item, TCustomRPFormattedData* rpData, TRPAnimator* kept,
                         const std::function<TRPAnimator*()>& make) {
  if (kept) {
    kept->Rebind(rpData, item);
    kept->Reset();
    // An animator already in a list is not inserted again, since a second entry would take the
    // elapsed time off twice per tick.
    if (!kept->List) {
      TRPAnimator* a = kept;
      rpData->InsertAnimator(a);
    }
    return;
  }
  item->Animator.reset();
  TRPAnimator* made = make();
  // The item takes ownership before the insertion, because a full list frees a refused animator
  // through its item.
  item->Animator.reset(made);
  rpData->InsertAnimator(made);
}

void RegisterAnimatorFactory() { UpdateItemAnimator = &UpdatePictureAnimator; }

}  // namespace tk
