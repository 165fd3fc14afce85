// TskItemAnimation: the hover fade of a title-bar item. A picture of the item in its new state is shown in
// a layered tool window over the form's title and faded in or out on a 12 ms timer; the title itself is not
// painted again for it.
//   item->StartAnimation(10, true, form);        // the provider, when the item turns hot
#pragma once

#include "toolkit/controls/Timer.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;
class TForm;
class TskTitleBarItem;

class TskItemAnimation : public TTimer {
  TK_CLASS(TskItemAnimation)

  // Made disabled; the owner (the item's form) frees it when the item does not.
  explicit TskItemAnimation(TComponent* owner);
  ~TskItemAnimation() override;

  // Fades towards state `state` (0 out); nothing when that is the target already.
  void SetTargetState(int state, bool fadeIn);
  // One step of the fade (the timer's event).
  void Tick(TObject* sender);
  // The mouse left the item once it is faded in: the timer stops and the host hears WM_MOUSELEAVE.
  void CheckMouseLeave();
  // The layer shows the item's picture at constant `alpha`.
  void ShowLayer(int alpha);
  // The picture and its window go; the next step makes them again from the item's present look.
  void DropPicture();
  // The item's rectangle on the screen, on the host's frame.
  TRect GetItemScreenRect() const;

  HWND HostWnd = nullptr;
  TskTitleBarItem* Item = nullptr;  // borrowed; its Animation is this
  int Step = 0;
  int TargetState = -1;  // -1 idle
  bool FadingIn = false;
  int StepTotal = 0;
  TOwned<TForm> LayerForm, OldLayerForm;
  TOwned<TBitmap> Image;

 private:
  int AlphaStep() const;
  void PrepareImage();
  void CreateLayerForm();
};

}  // namespace tk
