// The viewer's animated pictures: AnimationMode, starting and stopping, and timer 2 (or a timer a test
// puts in its place), which the document's animator list arms through a gate that holds it while the
// animation is stopped.
#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RichPane.h"
#include "toolkit/controls/Application.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

void TCustomRichPane::TAnimationGate::Start(Longint interval) {
  Pending = interval;
  if (FPane.FAnimationRunning) FPane.ArmAnimationTimer(interval);
}

void TCustomRichPane::TAnimationGate::Stop() {
  Pending = 0;
  FPane.KillAnimationTimer();
}

TRPAnimationTimer* TCustomRichPane::GetAnimationTimer() {
  if (FAnimationMode == rpaniDisabled) return nullptr;
  if (!FAnimationGate) FAnimationGate = std::make_unique<TAnimationGate>(*this);
  return FAnimationGate.get();
}

void TCustomRichPane::SetAnimationMode(TRPAnimationMode value) {
  if (value == FAnimationMode) return;
  FAnimationMode = value;
  if (value == rpaniDisabled) ResetAnimation();
}

void TCustomRichPane::StartAnimation() {
  FAnimationRunning = true;
  if (FAnimationGate && FAnimationGate->Pending > 0) ArmAnimationTimer(FAnimationGate->Pending);
}

void TCustomRichPane::StopAnimation() {
  if (!FAnimationRunning) return;
  FAnimationRunning = false;
  KillAnimationTimer();
}

void TCustomRichPane::ResetAnimation() {
  StopAnimation();
  if (FRPData) FRPData->ResetAnimators();
}

void TCustomRichPane::SetAnimationTimer(TRPAnimationTimer* timer) {
  if (timer == FAnimationTimer) return;
  KillAnimationTimer();
  FAnimationTimer = timer;
  if (FAnimationRunning && FAnimationGate && FAnimationGate->Pending > 0)
    ArmAnimationTimer(FAnimationGate->Pending);
}

void TCustomRichPane::ArmAnimationTimer(Longint interval) {
  if (FAnimationTimer)
    FAnimationTimer->Start(interval);
  else if (HandleAllocated())
    ::SetTimer(Handle(), AnimationTimerId, static_cast<UINT>(interval), nullptr);
}

void TCustomRichPane::KillAnimationTimer() {
  if (FAnimationTimer)
    FAnimationTimer->Stop();
  else if (HandleAllocated())
    ::KillTimer(Handle(), AnimationTimerId);
}

void TCustomRichPane::AnimationTick() {
  TRPAnimatorList* list = FRPData ? FRPData->AnimatorList() : nullptr;
  if (!list || list->Count() == 0) {
    KillAnimationTimer();
    return;
  }
  // Nothing may leave a timer message: a failing frame goes to the application's handler.
  try {
    list->Tick();
  } catch (const Exception&) {
    if (Application) Application->HandleException(this);
  }
}

}  // namespace tk
