// The skin change shown as an animation. With layered windows a form's new picture fades (and zooms) in
// over the form in a layered window of its own; without them, or for a control that is no form, the
// screen under the control is kept as a snapshot before the change and cross-fades into the control's
// new picture inside an output window placed over it. AnimationRunning is raised for the whole change.
//   ShowOutputWindow(form);     // before the new skin is loaded: the old look stays on screen
//   ...                         // the skin changes
//   AnimChangeSkin(form, changing->Time, 255, changing->Mode);
#pragma once

#include <vector>

#include "skins/core/SkinAnimEffects.h"
#include "toolkit/controls/GraphicControl.h"

namespace tk {

class TBitmap;
class TWinControl;

// The window that shows a cross-fade's frames: borderless, painting nothing of its own.
class TOutputWindow : public TCustomControl {
  TK_CLASS(TOutputWindow)

  explicit TOutputWindow(TComponent* owner);

 protected:
  void CreateParams(TCreateParams& params) override;
  void WndProc(TMessage& message) override;
};

// The animation of `control`'s new skin over `time` ms up to `maxAlpha`.
void AnimChangeSkin(TWinControl* control, Word time, Byte maxAlpha, TskAnimType mode);
// Takes the screen under `control` and shows it in the output window over `control`.
void ShowOutputWindow(TWinControl* control);

// The output window and the snapshot between ShowOutputWindow and the end of AnimChangeSkin; nil else.
TOutputWindow* OutputWindow();
TBitmap* ScreenSnapshot();

// The weights of the snapshot in the cross-fade's frames over `steps` steps: from 255 down by 255 div
// steps, never below 0; none for no steps.
std::vector<int> CrossFadeWeights(int steps);

}  // namespace tk
