// A skinned form shown, hidden, activated and renamed: what keeps the frame painted by the skin while the
// system would paint its own caption over it.
#include "skins/core/SkinAnimEffects.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SystemSettings.h"
#include "skins/forms/win32/AnimationFrames.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/DialogSkinning.h"
#include "skins/forms/win32/SkinEditorLink.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemMenu.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Splits its work around PassOn: state bits and the pending action are settled before the form
// sees the message, while the MDI parent's frame, unskinned children and an embedded form's
// background wait until after it. A hide ends at PassOn.
void TsSkinProvider::WMShowWindow(TMessage& Message) {
  const bool showing = Message.WParam == 1;
  HWND wnd = FormWnd();
  if (OwnerForm->FormStyle() != fsMDIChild && wnd) {
    if (showing) {
      // Clears every state bit except Restoring, so a restore under way is still known once the
      // window shows.
      FormStateFlags &= Restoring;
      if (CompositionOn && !AnimationRunning() && !(GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED))
        RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
    }
    // The owner is being minimized and takes this window along. A pending action is brought up to
    // date with the window's present state; with none pending, 0 stays 0. WMNCActivate treats 3,
    // the zoomed case, on its own.
    if (Message.LParam == SW_PARENTCLOSING && PendingShowAction != 0)
      PendingShowAction = FormIconic() ? 2 : FormZoomed() ? 3 : 1;
  }
  PassOn(Message);
  if (!showing) return;
  if (OwnerForm->FormStyle() == fsMDIChild && OwnerForm->WindowState() == wsMaximized && MdiParentProvider)
    MdiParentProvider->RefreshFrame();
  // Children made before the frame showed came without the skin.
  if (OwnerForm->FormStyle() == fsMDIForm)
    for (int i = 0; i < OwnerForm->MDIChildCount(); ++i)
      if (HWND child = OwnerForm->MDIChildren(i)->Handle(); !QueryWindowSkinCommand(child, CmdIsHandled))
        AttachSkinToWindow(child, nullptr);
  if (OwnerForm->Parent() && OwnerForm->FormStyle() != fsMDIChild) {
    SkinData()->StateFlags &= ~kStatePlainColor;
    SkinData()->BackgroundChanged = true;
  }
}

// Does the set-up for a show before PassOn and the visible part after it, so the form's own
// handler runs with menus, control handlers and border window already dealt with. Hiding, MDI
// children and forms the skin does not fully draw leave early, each having passed the message on
// once.
void TsSkinProvider::CMShowingChanged(TMessage& Message) {
  TsSkinManager* manager = Manager();
  if (!DrawNonClientArea() || !DrawClientArea()) {
    PassOn(Message);
    if (CompositionOn && FormShowing()) SendMessageW(FormWnd(), WM_SETREDRAW, TRUE, 0);
    SkinData()->IsUpdating = false;
    if (CompositionOn && FormWnd())
      RedrawWindow(FormWnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
    return;
  }
  if (!OwnerForm->Showing()) {
    // A hide animation shows the border window's picture: the window stays for it.
    const TskFormHide* hide = manager ? manager->AnimEffects()->FormHide() : nullptr;
    // The border window goes before the form hides, unless a hide animation will really run:
    // active, allowed here and long enough for at least one step. A time that gives 0 steps frees
    // it at once.
    if (ExtBorderForm && !(hide && hide->Active && AnimationSteps(hide->Time) > 0 && FAllowAnimation))
      ExtBorderForm->FreeBorderWnd();
    PassOn(Message);
    return;
  }
  if (OwnerForm->FormStyle() == fsMDIChild) {
    AttachControlHandlers();
    PassOn(Message);
    return;
  }
  if (OwnerForm->FormStyle() == fsMDIForm) SetMdiParentMode(true);
  FormStateFlags &= ~HideImage;
  if (ExtBorderForm) ExtBorderForm->Frozen = false;
  FreeMinimizeTimer();
  if (PreviewMode) NotifySkinEditor(FormWnd());
  PrepareMenus();
  AttachControlHandlers();
  const bool animate = ShowAnimationWanted();
  // Set before PassOn because NCActivateShowing reads it: an activation arriving during the show
  // then turns redraw off instead of putting up the cached title.
  AnimBusy = animate;
  TShowAnimationStart start;
  if (animate)
    start = BeginShowAnimation();
  else
    SkinData()->IsUpdating = false;
  if (manager) UpdateExtBorder(manager->ExtendedBorders());
  PassOn(Message);
  // The form's own handler has run since the animation was begun, so the skin is checked again
  // before any of it is played.
  if (animate && !SkinData()->IsSkinned()) return AbandonShowAnimation(start);
  UpdateFormScrollHandler();
  if (animate)
    RunShowAnimation(start);
  else if (FormWnd())
    RedrawWindow(FormWnd(), nullptr, nullptr, RDW_ALLCHILDREN | RDW_INVALIDATE);
}

// Works out what the new active state does to the cached frame, lets NCActivateShowing pass the
// message on, then has the non-client area painted again. The old state is saved first, because
// FormIsActive may be overwritten before the two are compared.
void TsSkinProvider::WMNCActivate(TMessage& Message) {
  HWND wnd = FormWnd();
  if (ComponentState().Contains(csDestroying) || !DrawNonClientArea() || !wnd) {
    PassOn(Message);
    return;
  }
  TsCommonData& data = *SkinData();
  if (!SysMenu) PrepareSkinning();
  FormStateFlags |= InNcActivate;
  // Covers the early return for a form still being created. The normal way clears the bit by hand
  // further down, so that the last WM_NCPAINT is sent without it.
  ScopeGuard activated([&] { FormStateFlags &= ~InNcActivate; });
  const bool wasActive = FormIsActive, active = Message.WParam != 0;
  if (!HasFormState(BlendMoving)) FormIsActive = active;
  if (FormIsActive || PendingShowAction != 3) {
    // An active form with 3 pending is held as updating unless it has a border window. An inactive
    // one goes to the last branch, which just forgets the action.
    if (PendingShowAction == 3) {
      data.IsUpdating = !ExtBorderForm;
    } else {
      const TsGeneralData* section = data.Section();
      const TsMaskData* border = data.BorderMask();
      // The frame looks the same active and inactive only when neither the section nor its mask has a
      // second state.
      if (!section || section->States > 1 || (border && border->StateCount > 1))
        data.BackgroundChanged = true;
      data.IsUpdating = false;
    }
  } else {
    PendingShowAction = 0;
  }
  if (wasActive != active && FormShowing()) data.BackgroundChanged = true;
  NCActivateShowing(Message);
  if ((GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED) && !AnimTimer) SendToSelf(WM_NCPAINT, 0, 0);
  if (OwnerForm->ControlState().Contains(csCreating)) return;
  if (HasBorder() && !HasFormState(BlendMoving) && wasActive != active) {
    FormIsActive = active;
    MenuLineCount = -1;
  }
  FormStateFlags &= ~InNcActivate;
  if (!AnimTimer) SendToSelf(WM_NCPAINT, 0, 0);
  PrepareMenus();
  if (data.IsSkinned() && !CtrlAdapter) AttachControlHandlers();
}

// Passes the message on in one of three ways: plainly for a window that is not visible, with
// redraw off, or with the cached title over the caption. The two local flags remember which one,
// so that the same thing is undone after PassOn.
void TsSkinProvider::NCActivateShowing(TMessage& Message) {
  HWND wnd = FormWnd();
  if (!FormShowing() || !IsWindowVisible(wnd)) {
    PassOn(Message);
    return;
  }
  // The system paints its own caption while it activates the window: hidden behind the cached title, or
  // not painted at all while the form is about to be repainted anyway.
  const bool quiet = AnimBusy || InitPending;
  bool covered = false;
  if (quiet)
    SendMessageW(wnd, WM_SETREDRAW, FALSE, 0);
  else if (!OwnerForm->OnPaint && (!ExtBorderForm || HasOwnMenuLine())) {
    ShowCaptionWindow();
    covered = CaptionWindow != nullptr;
  }
  PassOn(Message);
  if (quiet)
    SendMessageW(wnd, WM_SETREDRAW, TRUE, 0);
  else if (covered)
    FreeCaptionWindow();
  // Turning redraw back on paints nothing by itself, so a form with its set-up pending is
  // invalidated whole, children included.
  if (InitPending) RedrawWindow(wnd, nullptr, nullptr, RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
}

// The system's default handling of a new text repaints the caption at once. The cached title
// therefore goes up before PassOn and comes down after it, except under composition with a border
// window.
void TsSkinProvider::WMSetText(TMessage& Message) {
  if (!FormWnd() || !OwnerForm->Visible() || OwnerForm->ControlState().Contains(csCreating) ||
      !DrawNonClientArea()) {
    PassOn(Message);
    return;
  }
  TitleGlowActive.Clear();
  TitleGlowInactive.Clear();
  TsSkinProvider* parent = MdiParentProvider;
  // A maximized MDI child shows its title in the parent's frame, so the parent's cache and caption
  // are the ones to handle.
  if (OwnerForm->FormStyle() == fsMDIChild && OwnerForm->WindowState() == wsMaximized && parent) {
    parent->SkinData()->BackgroundChanged = true;
    parent->ShowCaptionWindow();
    PassOn(Message);
    parent->FreeCaptionWindow();
    return;
  }
  if (CompositionOn) {
    if (!ExtBorderForm) ShowCaptionWindow();
    PassOn(Message);
    RepaintNonClient();
    if (!ExtBorderForm) FreeCaptionWindow();
    return;
  }
  SkinData()->BackgroundChanged = true;
  ShowCaptionWindow();
  PassOn(Message);
  FreeCaptionWindow();
  SendMessageW(FormWnd(), WM_NCPAINT, 0, 0);
}

void TsSkinProvider::WMSysCommand(TMessage& Message) {
  // The system uses the low four bits itself: a drag by the caption arrives as 0xF012 and masks to
  // 0xF010, SC_MOVE.
  const WPARAM command = Message.WParam & 0xFFF0;
  const bool sizing = command == SC_MINIMIZE || command == SC_MAXIMIZE || command == SC_RESTORE;
  HWND wnd = FormWnd();
  // An outline move or size: the system's own modal loop must not start.
  if (FrameDragCommand(Message)) return;
  // Alt+Space: the skinned system menu below the icon, where the system would open its own.
  if (command == SC_KEYMENU && Message.LParam == ' ' && OwnerForm->FormStyle() != fsMDIChild &&
      OwnerForm->FormStyle() != fsMDIForm && HasSystemMenu() && HasBorder()) {
    const TPoint at = SystemMenuPoint();
    return ShowSystemMenu(at.X, at.Y - (FormIconic() ? 16 : 0));
  }
  if (AnimatedSysCommand(Message)) return;
  // SC_CLOSE may free the form, and the provider with it.
  if (!PassOnAndSurvive(Message) || FormBeingDestroyed() || !wnd || !IsWindow(wnd)) return;
  switch (OwnerForm->FormStyle()) {
    case fsMDIChild:
      if (!sizing) return;
      SkinData()->BackgroundChanged = true;
      if (SysMenu) SysMenu->UpdateItems(false);
      if (MdiParentProvider) MdiParentProvider->RefreshFrame();
      return;
    case fsMDIForm:
      if (!sizing) return;
      SkinData()->BackgroundChanged = true;
      MenuLineCount = -1;
      SendToSelf(WM_NCPAINT, 0, 0);
      return;
    default:
      break;
  }
  if (command != SC_MAXIMIZE && command != SC_RESTORE) return;
  // The button that was pressed is under the mouse no more: the title changed under it.
  HotElement = teNone;
  if (command != SC_RESTORE) return;
  SkinData()->BackgroundChanged = true;
  if (HasBorder())
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
  else
    SetWindowRgn(wnd, nullptr, TRUE);
}

// Returns true only when the message has already been passed on, so the caller must not pass it on
// again. False leaves the command to the caller's normal way.
bool TsSkinProvider::AnimatedSysCommand(TMessage& Message) {
  const WPARAM command = Message.WParam & 0xFFF0;
  TsSkinManager* manager = Manager();
  const bool animated = manager && manager->AnimEffects()->Minimizing()->Active;
  const bool mainForm = Application && Application->MainForm() == OwnerForm;
  if (!animated || mainForm || OwnerForm->FormStyle() == fsMDIChild || !FormWnd()) return false;
  // Our animation replaces the system's, which is off while the command runs.
  auto runAnimated = [&](auto start) {
    // The guard puts back the value read here on every way out, so a setting that was off before
    // stays off afterwards.
    const bool systemAnimation = GetMinimizeAnimation();
    SetMinimizeAnimation(false);
    ScopeGuard restore([&] { SetMinimizeAnimation(systemAnimation); });
    start();
    PassOn(Message);
    return true;
  };
  if (command == SC_MINIMIZE) return runAnimated([&] { StartMinimizeAnimation(); });
  // Maximizing counts as restoring for a form without a parent, but either command is animated
  // only from the iconic state. Restoring a maximized window returns false.
  const bool restoring = command == SC_RESTORE || (command == SC_MAXIMIZE && !OwnerForm->Parent());
  if (restoring && FormIconic()) return runAnimated([&] { StartRestoreAnimation(); });
  return false;
}

}  // namespace tk
