// The skin command message at a skinned form: none of it reaches the form's own procedure, whether the
// provider answers it or not.
#include "skins/core/SkinData.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/GlowEffects.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinControlMessages.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/MdiForm.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemMenu.h"
#include "toolkit/controls/Form.h"

namespace tk {

namespace {

// Leaves the children out, so an MDI client window has to be redrawn by a call of its own, as
// RefreshSkin does.
constexpr UINT kFullRedraw = RDW_FRAME | RDW_UPDATENOW | RDW_NOCHILDREN | RDW_ERASE | RDW_INVALIDATE;
constexpr UINT kScrolledRedraw = RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE;

// 1 when the section's background is more than one colour: a gradient or an image, or a border mask that
// paints the inside.
LRESULT NonUniformBackground(TsCommonData& data) {
  // The two percentages are added, so 1 percent of either is enough. Without a section the border
  // mask alone decides.
  const TsGeneralData* section = data.Section();
  if (section && section->GradientPercent + section->ImagePercent >= 1) return 1;
  const TsMaskData* border = data.BorderMask();
  return border && (border->DrawMode & 4) ? 1 : 0;
}

}  // namespace

// The command is in the high word of WParam; the low word and LParam carry its argument. Queries
// answer through Message.Result, the other cases change state or repaint.
void TsSkinProvider::SkinnedCommand(TMessage& Message) {
  TsCommonData& data = *SkinData();
  TsSkinManager* manager = Manager();
  // LParam names the manager that sent the command. A form ignores a skin change from any other
  // manager, and a true value also proves the pointer non-null for RefreshSkin, which uses it
  // unchecked.
  const bool ourManager = manager && Message.LParam == LPARAM(manager);
  HWND wnd = OwnerForm->HandleAllocated() ? OwnerForm->Handle() : nullptr;
  switch (HIWORD(Message.WParam)) {
    case CmdSetNewSkin:
      if (ourManager) TakeNewSkin();
      break;
    case CmdRefresh:
      if (ourManager) RefreshSkin(Message);
      break;
    case CmdGetProvider:
      // The cast to TObject comes first so that the number is the address of the TObject part. The
      // receiver must turn it back into a TObject pointer before casting further.
      Message.Result = reinterpret_cast<LRESULT>(static_cast<TObject*>(this));
      break;
    case CmdParentUpdated:
      // Only a form that was waiting for its parent is invalidated; a repeated command finds the
      // flag cleared and costs nothing.
      if (data.IsUpdating) {
        data.IsUpdating = false;
        if (wnd) RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      }
      break;
    case CmdSetUpdating:
      // A low word of 1 starts updating, any other value ends it. The background is marked for
      // rebuilding once CheckUpdating reports that nothing holds it up.
      data.SetUpdating(LOWORD(Message.WParam) == 1);
      if (!data.CheckUpdating()) data.BackgroundChanged = true;
      break;
    case CmdBackgroundChanged:
      data.BackgroundChanged = true;
      break;
    case CmdSetUrgent:
      HandleSkinControlMessage(Message, &data);
      if (data.PaintUrgently) PaintFormCache();
      break;
    case CmdIsUpdating:
      Message.Result = !AnimationRunning() && !PlainBackground() && data.IsUpdating ? 1 : 0;
      break;
    case CmdHasNonUniformBg:
      Message.Result = NonUniformBackground(data);
      break;
    case CmdGetBgColor:
      Message.Result = LRESULT(data.GetBackgroundColor(0, wnd));
      break;
    case CmdAttachHandlers:
      // Handlers come with the control adapter; the provider attaches none of its own to one control.
      break;
    case CmdMouseLeave:
      SetHotElement(teNoneUntilMoved, true);
      CaptionBtnPressed = false;
      break;
    case CmdScrollBefore:
      // Redraw stays off until CmdScrollAfter, which tests the same condition before turning it on
      // and repainting what was held back.
      if (wnd && data.DependsOnParentBackground()) SendMessageW(wnd, WM_SETREDRAW, FALSE, 0);
      break;
    case CmdScrollAfter:
      if (wnd && data.DependsOnParentBackground()) {
        SendMessageW(wnd, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(wnd, nullptr, nullptr, kScrolledRedraw);
        // Only the MDI parent itself passes this test; its client window is redrawn separately.
        if (MdiParentProvider == this && OwnerForm->ClientHandle())
          RedrawWindow(OwnerForm->ClientHandle(), nullptr, nullptr,
                       RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
      }
      break;
    case CmdTitleBarChanged:
      if (Message.LParam == 1) data.BackgroundChanged = true;
      RepaintNonClient();
      break;
    default:
      break;
  }
}

// The section indexes are renewed first, because numbers found in the old skin mean nothing in the
// new one and the painting asked for below relies on them.
void TsSkinProvider::TakeNewSkin() {
  SkinData()->UpdateIndexes();
  LookUpTitleSections();
  if (Manager()) {
    UpdateCaptionButtonSkins();
    SetSysMenuStyle(DrawNonClientArea());
    SkinData()->BackgroundChanged = true;
    MenuLineCount = -1;
    SendToSelf(WM_NCPAINT, 0, 0);
    if (OwnerForm->FormStyle() == fsMDIForm) SetMdiParentMode(true);
  }
}

// Works in two parts: handlers, menus and title items are renewed for any form, painting only for
// a visible one with a window. The manager must not be null.
void TsSkinProvider::RefreshSkin(TMessage& Message) {
  TsCommonData& data = *SkinData();
  TsSkinManager* manager = Manager();
  AttachControlHandlers();
  if (DrawNonClientArea() && DrawClientArea()) UpdateFormScrollHandler();
  if (OwnerForm->Parent() && OwnerForm->FormStyle() != fsMDIChild) data.StateFlags &= ~kStatePlainColor;
  MenuLineCount = -1;
  if (!manager->ComponentState().Contains(csLoading)) {
    RefreshMenus();
    SkinFormMenus(true);
  }
  if (HasBorder()) RegionDirty = true;
  PrepareTitleBarItems();
  if (!OwnerForm->Visible() || !OwnerForm->HandleAllocated()) return;
  data.BackgroundChanged = true;
  UpdateExtBorder(manager->ExtendedBorders());
  if (!AnimationRunning()) {
    // A maximized child fills the client area, so painting the parent's frame and invalidating the
    // child is enough.
    TCustomForm* child = OwnerForm->FormStyle() == fsMDIForm ? OwnerForm->ActiveMDIChild() : nullptr;
    if (child && child->WindowState() == wsMaximized) {
      SendToSelf(WM_NCPAINT, 0, 0);
      InvalidateRect(child->Handle(), nullptr, TRUE);
    } else {
      RedrawWindow(OwnerForm->Handle(), nullptr, nullptr, kFullRedraw);
      if (OwnerForm->ClientHandle()) RedrawWindow(OwnerForm->ClientHandle(), nullptr, nullptr, kFullRedraw);
    }
  }
  ApplyGlobalColor();
  if (MDIHelper) MDIHelper->Reattach();
  data.IsUpdating = false;
  if (SysMenu) SysMenu->UpdateItems(false);
  // Passed to the controls last, when the form they lie on has already been refreshed.
  ForwardToAdapter(Message);
}

}  // namespace tk
