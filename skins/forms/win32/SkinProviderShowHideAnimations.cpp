// Where the provider starts a form's show and hide animations: the form made invisible while the system
// shows it and its picture faded in over it; the form's picture kept as it hides and faded out after it.
#include <utility>

#include "skins/core/SkinAnimEffects.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/FormAnimations.h"
#include "skins/forms/win32/LayeredWindows.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// The system's position for a minimised window.
constexpr int kMinimizedX = -32000;

}  // namespace

bool TsSkinProvider::ShowAnimationWanted() {
  TsSkinManager* manager = Manager();
  // One animation at a time: a form shown by another's animation (or its end) comes up as it is.
  return manager && FAllowAnimation && !OwnerForm->Parent() && manager->AnimEffects()->FormShow()->Active &&
         FormWnd() && FormWnd() != EditorNotifiedWnd && UpdateLayeredWindowBinding() && !AnimationRunning();
}

void TsSkinProvider::SetChildrenRedraw(bool redraw) {
  for (int i = 0; i < OwnerForm->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(OwnerForm->Controls(i));
    if (child && child->Visible() && child->HandleAllocated())
      SendMessageW(child->Handle(), WM_SETREDRAW, redraw ? TRUE : FALSE, 0);
  }
}

TsSkinProvider::TShowAnimationStart TsSkinProvider::BeginShowAnimation() {
  TShowAnimationStart start;
  SkinData()->IsUpdating = true;
  ShowAnimRunning = true;
  // A form layered by its own AlphaBlend comes in to its own alpha; any other is not layered once shown.
  start.LayeredHere = !OwnerForm->AlphaBlend();
  if (OwnerForm->AlphaBlend()) start.MaxAlpha = OwnerForm->AlphaBlendValue();
  if (SetFormAlpha(FormWnd(), true, 1)) {
    UpdateFormRegion(false);
    RegionUpdating = false;
  } else if (OwnerForm->AlphaBlend()) {
    OwnerForm->SetAlphaBlendValue(0);
  }
  SetChildrenRedraw(false);
  return start;
}

void TsSkinProvider::RunShowAnimation(const TShowAnimationStart& start) {
  SetChildrenRedraw(true);
  AnimBusy = false;
  // The frame must paint when the animation's end redraws the form.
  SkinData()->IsUpdating = false;
  const TskFormShow* show = Manager()->AnimEffects()->FormShow();
  {
    // Whatever way the animation ends, the form stands visible at its own alpha afterwards, and the border
    // window follows it again.
    ScopeGuard shown([&] {
      ShowAnimRunning = false;
      RegionUpdating = false;
      RestoreFormAlpha(start);
    });
    AnimShowForm(this, show->Time, start.MaxAlpha, show->Mode);
  }
}

void TsSkinProvider::RestoreFormAlpha(const TShowAnimationStart& start) {
  const HWND wnd = FormWnd();
  if (!wnd) return;
  if (start.LayeredHere) {
    RemoveWindowLayered(wnd);
    return;
  }
  // The form's own value may not have changed: the window is given it, not only the form.
  OwnerForm->SetAlphaBlendValue(start.MaxAlpha);
  SetFormAlpha(wnd, true, start.MaxAlpha);
}

void TsSkinProvider::AbandonShowAnimation(const TShowAnimationStart& start) {
  SetChildrenRedraw(true);
  SkinData()->IsUpdating = false;
  ShowAnimRunning = false;
  AnimBusy = false;
  if (const HWND wnd = FormWnd()) {
    RestoreFormAlpha(start);
    RedrawWindow(wnd, nullptr, nullptr, RDW_ALLCHILDREN | RDW_INVALIDATE);
  }
  RegionUpdating = false;
}

void TsSkinProvider::TakeHideImage(const WINDOWPOS& pos) {
  TsSkinManager* manager = Manager();
  TsCommonData& data = *SkinData();
  if (!manager || !UpdateLayeredWindowBinding() || !FDrawNonClientArea || NoShowAnimation ||
      !data.CacheBitmap)
    return;
  // A window hidden already has no picture to give; one being destroyed may have lost its controls: its
  // hide shows the frame from the cache alone.
  if ((!(pos.flags & SWP_HIDEWINDOW) && pos.x != kMinimizedX) || !IsWindowVisible(FormWnd()) ||
      FormBeingDestroyed())
    return;
  if (FormIconic() || manager->LastShowCommand == 2 || !FAllowAnimation ||
      !manager->AnimEffects()->FormHide()->Active || HasFormState(HideImage) || OwnerForm->Parent())
    return;
  FormStateFlags |= HideImage;
  data.CacheBitmap.reset(MakeFormImage(false));
  if (ExtBorderForm) {
    ExtBorderForm->CreateBorderWnd();
    ExtBorderForm->ShowHideImage();
    return;
  }
  CoverWindow.reset();
  CoverWindow = Own(MakeCoverWindow(FormWnd()));
}

bool TsSkinProvider::MinimizeAnimated(TMessage& Message) {
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
  TsSkinManager* manager = Manager();
  const HWND wnd = FormWnd();
  if (!pos || (pos->flags & SWP_NOMOVE) || pos->x != kMinimizedX || !wnd || !manager ||
      !UpdateLayeredWindowBinding() || !FDrawNonClientArea || NoShowAnimation || !SkinData()->CacheBitmap)
    return false;
  // A form minimised through its WindowState knows it already and goes without an animation.
  if (!IsIconic(wnd) || OwnerForm->WindowState() == wsMinimized) return false;
  PassOn(Message);
  OwnerForm->SetWindowState(wsMinimized);
  StartMinimizeAnimation();
  return true;
}

void TsSkinProvider::WMClose(TMessage& Message) {
  TsSkinManager* manager = Manager();
  const bool hideAnimates = manager && FAllowAnimation && manager->AnimEffects()->FormHide()->Active &&
                            FDrawNonClientArea && !HasFormState(HideImage) && !OwnerForm->Parent();
  // A form freed by its OnClose takes the provider with it.
  if (!PassOnAndSurvive(Message)) return;
  TsCommonData& data = *SkinData();
  const HWND wnd = FormWnd();
  if (!hideAnimates || FormBeingDestroyed() || !wnd || !data.CacheBitmap) return;
  // A form hidden or minimised by its close had its own hide already: a picture taken now would stay.
  if (!IsWindowVisible(wnd) || IsIconic(wnd)) return;
  // Nor does a form that stays open (its close refused, or kept by its OnClose): its controls must go on
  // showing as they are, not as a picture of them in its cache. One freed by its close has its release
  // posted; the main form's close ends the program.
  MSG release{};
  const bool goes = (Application && Application->Terminated()) ||
                    PeekMessageW(&release, wnd, CM_RELEASE, CM_RELEASE, PM_NOREMOVE | PM_NOYIELD);
  if (!goes) return;
  {
    FormStateFlags |= HideImage;
    ScopeGuard taken([&] { FormStateFlags &= ~HideImage; });
    data.CacheBitmap.reset(MakeFormImage(false));
  }
  // The picture is the form as it stands: nothing paints the frame over it before the form goes.
  data.BackgroundChanged = false;
  const HWND border = ExtBorderForm ? BorderFormHandle(ExtBorderForm.get()) : nullptr;
  if (!border || !data.CacheBitmap) return;
  SetWindowRgn(border, ExtBorderForm->CreateBorderRegion(0, 0), FALSE);
  UpdateLayeredFromBitmap(border, data.CacheBitmap.get(),
                          OwnerForm->AlphaBlend() ? OwnerForm->AlphaBlendValue() : Byte(255), nullptr);
  SetWindowPos(border, HWND_TOP, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER |
                   SWP_NOSENDCHANGING);
}

bool TsSkinProvider::HideAnimated(TMessage& Message) {
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
  TsSkinManager* manager = Manager();
  if (!pos || !(pos->flags & SWP_HIDEWINDOW) || !manager || !UpdateLayeredWindowBinding() ||
      !FDrawNonClientArea || NoShowAnimation || !SkinData()->CacheBitmap || FormIconic())
    return false;
  const bool mainForm = Application && Application->MainForm() == OwnerForm;
  const bool wanted = manager->LastShowCommand != 2 && FAllowAnimation &&
                      manager->AnimEffects()->FormHide()->Active && !OwnerForm->Parent() &&
                      OwnerForm->FormStyle() != fsMDIChild;
  if (!wanted) {
    // A picture taken for a hide that does not run must not stay over the screen.
    CoverWindow.reset();
    if (manager->LastShowCommand == 2 && mainForm) {
      if (!manager->AnimEffects()->Minimizing()->Active) return false;
      PassOn(Message);
      AnimBusy = false;
      return true;
    }
    if (ExtBorderForm) ExtBorderForm->FreeBorderWnd();
    return false;
  }
  const HWND wnd = FormWnd();
  const bool composition = IsDwmCompositionOn();
  if (composition) SetFormAlpha(wnd, true, 1);
  PassOn(Message);
  NoShowAnimation = true;
  ScopeGuard done([&] {
    // The picture taken for the hide is the animation's now: the cache holds the frame again when painted.
    FormStateFlags &= ~HideImage;
    SkinData()->BackgroundChanged = true;
    if (Application && Application->Terminated()) return;
    if (composition) SetFormAlpha(wnd, false, 1);
    NoShowAnimation = false;
  });
  AnimHideForm(this);
  return true;
}

void TsSkinProvider::HideUnskinnedAnimated(const TMessage& Message) {
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
  TsSkinManager* manager = Manager();
  if (!pos || !(pos->flags & SWP_HIDEWINDOW) || !manager || !manager->Active() ||
      !UpdateLayeredWindowBinding() || !FAllowAnimation || !FDrawNonClientArea || NoShowAnimation ||
      !manager->AnimEffects()->FormHide()->Active || !FormWnd() || FormIconic())
    return;
  NoShowAnimation = true;
  ScopeGuard done([&] { NoShowAnimation = false; });
  AnimHideForm(this);
}

}  // namespace tk
