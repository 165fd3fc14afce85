// A title-bar item's hover fade started, or turned towards its new state while it runs.
#include "skins/forms/win32/TitleBarItem.h"
#include "skins/forms/win32/TitleItemAnimation.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

void TskTitleBarItem::StartAnimation(int stepTotal, bool show, TForm* hostForm) {
  const int state = GetState();
  if (!Animation) {
    TForm* form = TitleForm();
    if (!form) return;
    Animation = new TskItemAnimation(form);
    Animation->HostWnd = form->Handle();
    Animation->Item = this;
    Animation->StepTotal = stepTotal;
    HostForm = hostForm;
    Animation->SetTargetState(state, true);
    return;
  }
  TskItemAnimation* fade = Animation;
  if ((state == 1 && fade->TargetState == 2) || state == 2) {
    // The old picture stays on screen until the new one covers it.
    fade->OldLayerForm = std::move(fade->LayerForm);
    fade->Image.reset();
  }
  // A fade that runs goes on from where it is, towards the new state.
  if (show) fade->TargetState = state;
  fade->StepTotal = stepTotal;
  fade->FadingIn = show;
  fade->SetEnabled(true);
  HostForm = hostForm;
  fade->SetTargetState(state, true);
  if (state == 2) fade->Step = stepTotal;
}

}  // namespace tk
