// The forms held still around a skin change.
#include "skins/core/win32/FormLocking.h"

#include <map>

#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/RedrawFlags.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedForms.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {

namespace {

bool ApplicationMinimized() { return Application && IsIconic(Application->Handle()); }

bool Minimized(TForm* form) {
  return form->WindowState() == wsMinimized || (form->HandleAllocated() && IsIconic(form->Handle()));
}

// A top-level form on the screen, the kind a skin change holds still.
bool ShownTopLevel(TForm* form) {
  return form && form->FormStyle() != fsMDIChild && !form->Parent() && form->HandleAllocated() &&
         form->Visible() && !form->ComponentState().Contains(csDestroying);
}

// The form's provider when `manager` serves it; nil otherwise, and without the provider's services.
TObject* ProviderOf(TForm* form, TsSkinManager* manager) {
  const auto managerOf = SkinManagerServices().ProviderManager;
  if (!managerOf) return nullptr;
  auto* provider = reinterpret_cast<TObject*>(SendSkinCommandToControl(form, CmdGetProvider, 0));
  return provider && managerOf(provider) == manager ? provider : nullptr;
}

// The flags of the providers in a change, by the provider's address (looked up, never followed) with the
// manager whose change it is. A change's end takes its manager's entries away.
struct TChangeFlags {
  TsSkinManager* manager = nullptr;
  unsigned bits = 0;
};
std::map<const TObject*, TChangeFlags> changeFlags;

unsigned Bit(TFormChangeFlag flag) { return 1u << unsigned(flag); }

void SetFlag(TsSkinManager* manager, TObject* provider, TFormChangeFlag flag, bool on) {
  TChangeFlags& flags = changeFlags[provider];
  flags.manager = manager;
  flags.bits = on ? flags.bits | Bit(flag) : flags.bits & ~Bit(flag);
}

void ForgetChange(TsSkinManager* manager) {
  std::erase_if(changeFlags, [&](const auto& entry) { return entry.second.manager == manager; });
}

// Runs `step` for every shown top-level form the manager's providers serve. The registry is read afresh at
// every step: a handler may unregister a form meanwhile.
template <class Step>
void ForEachServedForm(TsSkinManager* manager, Step step) {
  for (size_t i = 0; i < SkinnedFormRegistry().size(); ++i) {
    TForm* form = SkinnedFormRegistry()[i];
    if (!ShownTopLevel(form)) continue;
    if (TObject* provider = ProviderOf(form, manager)) step(form, provider);
  }
}

void RaiseAnimationRunning(TsSkinManager* manager) {
  if (manager->IsDefault() && manager->AnimEffects()->SkinChanging()->Active) SetAnimationRunning(true);
}

void SetRedraw(TForm* form, bool on) { SendMessageW(form->Handle(), WM_SETREDRAW, on, 0); }

// The form shows the applied skin at once: frame, client and children.
void RepaintWhole(TForm* form, TObject* provider) {
  const TSkinManagerServices& services = SkinManagerServices();
  if (services.ProviderDrawsNonClient && services.ProviderDrawsNonClient(provider)) {
    // Before Windows 6 a region left from the old skin would cut the new frame.
    if (!IsWinVistaOrLater()) SetWindowRgn(form->Handle(), nullptr, FALSE);
    if (services.RefreshProviderFrame) services.RefreshProviderFrame(provider);
    RedrawWindow(form->Handle(), nullptr, nullptr,
                 RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    return;
  }
  RedrawWindow(form->Handle(), nullptr, nullptr, kRedrawAllNow);
}

// The new skin comes in on the form as the manager's skin-change animation; a provider that leaves the
// frame to the system has it shown at once.
void AnimateFormSkinChange(TsSkinManager* manager, TForm* form, TObject* provider) {
  const TSkinManagerServices& services = SkinManagerServices();
  const TskSkinChanging* changing = manager->AnimEffects()->SkinChanging();
  if (!services.AnimateSkinChange || !changing->Active) return;
  if (services.ProviderDrawsNonClient && services.ProviderDrawsNonClient(provider)) {
    const Byte alpha = form->AlphaBlend() ? form->AlphaBlendValue() : 255;
    services.AnimateSkinChange(provider, changing->Time, alpha, changing->Mode);
  } else {
    services.AnimateSkinChange(provider, 0, 255, atFading);
  }
}

}  // namespace

void PrepareFormsForSkinChange(TsSkinManager* manager) {
  const TComponentState state = manager->ComponentState();
  if (ApplicationMinimized() || state.Contains(csDesigning) || state.Contains(csLoading) ||
      state.Contains(csReading))
    return;
  RaiseAnimationRunning(manager);
  // The border windows' cover pictures join here with the border windows.
  ForEachServedForm(manager, [&](TForm* form, TObject* provider) {
    if (!Minimized(form)) SetFlag(manager, provider, TFormChangeFlag::Animating, true);
  });
}

void LockFormsForSkinChange(TsSkinManager* manager) {
  if (ApplicationMinimized()) return;
  RaiseAnimationRunning(manager);
  ForEachServedForm(manager, [&](TForm* form, TObject* provider) {
    if (Minimized(form)) return;
    SetFlag(manager, provider, TFormChangeFlag::Animating, true);
    SetFlag(manager, provider, TFormChangeFlag::RedrawLocked, true);
    SetRedraw(form, false);
  });
}

void UnlockFormsAfterSkinChange(TsSkinManager* manager, bool animate) {
  if (ApplicationMinimized()) return;
  if (manager->IsDefault()) SetAnimationRunning(false);
  ForEachServedForm(manager, [](TForm* form, TObject* provider) {
    if (FormChangeFlag(provider, TFormChangeFlag::RedrawLocked)) SetRedraw(form, true);
  });
  ForEachServedForm(manager, [&](TForm* form, TObject* provider) {
    if (Minimized(form) || !FormChangeFlag(provider, TFormChangeFlag::RedrawLocked)) return;
    SetFlag(manager, provider, TFormChangeFlag::ChangeCover, false);
    SetFlag(manager, provider, TFormChangeFlag::Animating, false);
    if (animate) {
      AnimateFormSkinChange(manager, form, provider);
      RepaintWhole(form, provider);
    } else
      SetRedraw(form, true);
    SetFlag(manager, provider, TFormChangeFlag::RedrawLocked, false);
  });
  // A provider left animating (one minimized meanwhile) would never paint its frame again.
  ForgetChange(manager);
}

void AbandonFormsSkinChange(TsSkinManager* manager) {
  if (manager->IsDefault()) SetAnimationRunning(false);
  ForgetChange(manager);
}

bool FormChangeFlag(const TObject* provider, TFormChangeFlag flag) {
  const auto found = changeFlags.find(provider);
  return found != changeFlags.end() && (found->second.bits & Bit(flag)) != 0;
}

}  // namespace tk
