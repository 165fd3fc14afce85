// The form provider's property setters and the form's colour as the provider paints it.
#include "skins/core/SkinData.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/AddedTitle.h"
#include "skins/forms/win32/FormScrollHandler.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SysSubMenu.h"
#include "skins/forms/win32/TitleBar.h"
#include "skins/forms/win32/TitleButtons.h"
#include "skins/forms/win32/TitleIcon.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/graphics/Color.h"

namespace tk {

// Stores changes to the provider's properties and brings the form's look into line with them. The
// object properties go through Assign, so the provider keeps its own objects; the other setters do
// nothing when the value is unchanged. Where a setter marks the cached image stale, it does so
// before asking for a repaint, which could otherwise show the old picture. Handle and visibility
// checks let values be set before the form can be drawn.
void TsSkinProvider::SetAddedTitle(TskAddedTitle* value) { FAddedTitle->Assign(value); }
void TsSkinProvider::SetSysSubMenu(TskSysSubMenu* value) { FSysSubMenu->Assign(value); }
void TsSkinProvider::SetTitleButtons(TsTitleButtons* value) { FTitleButtons->Assign(value); }
void TsSkinProvider::SetTitleIcon(TsTitleIcon* value) { FTitleIcon->Assign(value); }

void TsSkinProvider::SetCaptionAlignment(TAlignment value) {
  if (FCaptionAlignment == value) return;
  FCaptionAlignment = value;
  FSkinData->BackgroundChanged = true;
  if (OwnerForm->Visible() && !ComponentState().Contains(csDesigning) && FSkinData->IsSkinned())
    RepaintNonClient();
}

void TsSkinProvider::SetShowAppIcon(bool value) {
  if (FShowAppIcon == value) return;
  FShowAppIcon = value;
  FSkinData->BackgroundChanged = true;
  if (OwnerForm && OwnerForm->Visible() && OwnerForm->HandleAllocated())
    SendMessageW(OwnerForm->Handle(), WM_NCPAINT, 0, 0);
}

// Turned off, the form goes to clBtnFace, not to the colour it had before the property was turned
// on.
void TsSkinProvider::SetUseGlobalColor(bool value) {
  if (FUseGlobalColor == value) return;
  FUseGlobalColor = value;
  if (!OwnerForm) return;
  if (FUseGlobalColor && FSkinData->IsSkinned() && !FSkinData->CustomColor())
    OwnerForm->SetColor(FSkinData->GetSkinManager()->Model().GetGlobalColor());
  else if (OwnerForm->Color() != clBtnFace)
    OwnerForm->SetColor(clBtnFace);
}

void TsSkinProvider::SetTitleSkin(const AnsiString& value) {
  if (FTitleSkin == value) return;
  FTitleSkin = value;
  // TitleSectionIndex uses the stored index as long as it is valid, so it must be reset for the
  // new name to be looked up. An empty name then finds FORMTITLE.
  TitleSkinIdx = -1;
  FSkinData->BackgroundChanged = true;
  if (!OwnerForm || !OwnerForm->Visible() || !OwnerForm->HandleAllocated()) return;
  // A border window draws the title itself, so it is updated in place of the form's frame.
  if (ExtBorderForm)
    UpdateExtBorder(true);
  else
    SendMessageW(OwnerForm->Handle(), WM_NCPAINT, 0, 0);
}

void TsSkinProvider::SetMenuLineSkin(const AnsiString& value) {
  if (FMenuLineSkin == value) return;
  FMenuLineSkin = value;
  if (ComponentState().Contains(csDesigning)) FSkinData->Invalidate(false);
}

void TsSkinProvider::SetTitleBar(TsTitleBar* value) {
  if (FTitleBar == value) return;
  // The items are unlinked while FTitleBar still points to the old bar. A null value just leaves
  // the provider without one.
  UnlinkTitleBarItems();
  // A bar of another form tells us when it goes, as one of our own form does.
  if (FTitleBar) FTitleBar->RemoveFreeNotification(this);
  FTitleBar = value;
  if (FTitleBar) FTitleBar->FreeNotification(this);
  PrepareTitleBarItems();
  RepaintNonClient();
}

void TsSkinProvider::SetAllowExtBorders(bool value) {
  if (FAllowExtBorders == value) return;
  FAllowExtBorders = value;
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning) || !OwnerForm) return;
  // True does not force a border window: ExtBorderFits tests FAllowExtBorders, stored above, so
  // turning the property off removes the window here.
  UpdateExtBorder(true);
  FSkinData->BackgroundChanged = true;
  if (OwnerForm->HandleAllocated())
    RedrawWindow(OwnerForm->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TsSkinProvider::SetDrawNonClientArea(bool value) {
  if (FDrawNonClientArea == value) return;
  FDrawNonClientArea = value;
  if (ComponentState().Contains(csDesigning) || !OwnerForm) return;
  if (value) {
    // SetSysMenuStyle reads FDrawNonClientArea, so the new value must be stored by now. With it
    // on, WS_SYSMENU is taken off the window.
    SetSysMenuStyle(true);
    if (!OwnerForm->Showing() || !FSkinData->IsSkinned()) return;
    FSkinData->BackgroundChanged = true;
    PrepareMenus();
    if (TsSkinManager* manager = FSkinData->GetSkinManager()) UpdateExtBorder(manager->ExtendedBorders());
    RedrawWindow(OwnerForm->Handle(), nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_INVALIDATE);
    UpdateFormScrollHandler();
    return;
  }
  // False removes the border window without asking whether it fits. This and the menu unhooking
  // come before the handle check, so they also happen for a form without a window.
  UpdateExtBorder(false);
  if (TComponent* menu = OwnerForm->Menu(); menu && Manager())
    Manager()->SkinableMenus()->HookMenuComponent(menu, false);
  if (!OwnerForm->HandleAllocated()) return;
  const HWND wnd = OwnerForm->Handle();
  // Null names give the window back its default system theme.
  if (auto theme = SetWindowTheme()) theme(wnd, nullptr, nullptr);
  if (ScrollHandler) UpdateProviderScrollHandler(this, /*skinned=*/false);
  // WS_SYSMENU returns only if the form's BorderIcons include biSystemMenu.
  SetSysMenuStyle(false);
  // A null region removes the skin's outline, so the window is a full rectangle or the system's
  // own shape again.
  if (OwnerForm->Showing()) SetWindowRgn(wnd, nullptr, TRUE);
}

TColor TsSkinProvider::GetFormColor() {
  if (FSkinData->IsSkinned() && !FSkinData->CustomColor())
    if (const TsGenState* state = FSkinData->SectionState(FormIsActive ? 1 : 0)) return state->Color;
  // Reached without a skin, with a custom colour or when the section has no such state. ColorToRGB
  // turns a system colour such as clBtnFace into its actual value.
  return ColorToRGB(OwnerForm->Color());
}

}  // namespace tk
