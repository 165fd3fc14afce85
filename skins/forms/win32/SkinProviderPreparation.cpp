// What the form provider does when a skin becomes available: its run-time start, the preparation for the
// current skin, the form's menus, MDI parent mode, the border window, the system menu's style, the scroll
// handler and the title bar's items.
#include <utility>

#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/DesktopComposition.h"
#include "skins/forms/win32/FormScrollHandler.h"
#include "skins/forms/win32/MdiForm.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemMenu.h"
#include "skins/forms/win32/TitleButtons.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// RefreshMenus runs once at a time for all providers: the menu's change notice reaches the form again.
bool refreshingMenus = false;

TMainMenu* MainMenuOf(TCustomForm* form) { return dynamic_cast<TMainMenu*>(form->Menu()); }

bool IsLoadingOrReading(const TComponent* c) {
  return c->ComponentState().Contains(csLoading) || c->ComponentState().Contains(csReading);
}

void ChangeWindowStyle(HWND wnd, LONG_PTR add, LONG_PTR remove) {
  const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
  const LONG_PTR changed = (style | add) & ~remove;
  if (changed != style) SetWindowLongPtrW(wnd, GWL_STYLE, changed);
}

// Every menu among `owner`'s components, and the items of main menus, recursing into components that own
// components.
void SkinMenusOf(TsSkinableMenus* menus, TComponent* owner, bool skin, bool mainMenus, bool popups) {
  for (int i = 0; i < owner->ComponentCount(); ++i) {
    TComponent* c = owner->Components(i);
    if (auto* main = dynamic_cast<TMainMenu*>(c)) {
      menus->HookMainMenu(main, skin && mainMenus);
      for (int j = 0; j < main->Items()->Count(); ++j)
        menus->HookItemTree(main->Items()->Items(j), skin && mainMenus);
    } else if (dynamic_cast<TPopupMenu*>(c) || dynamic_cast<TMenuItem*>(c)) {
      menus->HookMenuComponent(c, skin && popups);
    }
    if (c->ComponentCount() > 0) SkinMenusOf(menus, c, skin, mainMenus, popups);
  }
}

}  // namespace

void TsSkinProvider::InitRuntime() {
  if (OwnerForm->HandleAllocated()) DisableDwmTransitions(OwnerForm->Handle(), FDrawNonClientArea);
  PrepareSkinning();
  if (!CtrlAdapter) AttachControlHandlers();
  // The system menu follows the form's state as the form starts.
  if (SysMenu) SysMenu->UpdateItems(false);
  if (TsSkinManager* manager = FSkinData->GetSkinManager()) {
    const int titleButton = manager->Model().GetMaskIndex("GLOBALINFO", "TITLEBUTTON");
    for (int i = 0; i < FTitleButtons->Count(); ++i) {
      TsTitleButton* button = FTitleButtons->Items(i);
      button->BtnData.GlyphMaskIndex = button->UseSkinData() ? titleButton : -1;
    }
  }
  if (MDIHelper) MDIHelper->Reattach();
  // A tool window that can be sized moves with the system's own outline.
  if (OwnerForm->BorderStyle() == bsSizeToolWin) {
    FAllowBlendOnMoving = false;
    SetUseGlobalColor(true);
  }
}

void TsSkinProvider::PrepareSkinning() {
  TsSkinManager* manager = FSkinData->GetSkinManager();
  if (InitPending || Dormant || !manager || !OwnerForm || !OwnerForm->HandleAllocated() || !manager->Active())
    return;
  if (TMainMenu* menu = MainMenuOf(OwnerForm)) {
    MenuOwnerDrawn = menu->OwnerDraw();
    if (MenuOwnerDrawn) MenusReady = true;
  }
  FSkinData->PrepareCacheBmp();
  // The skinned system menu, made from the form's own system menu.
  if (!SysMenu) SysMenu = Create<TsSystemMenu>(this);
  SetSysMenuStyle(true);
  if (FirstPreparePending) {
    FirstPreparePending = false;
    if (OwnerForm->FormStyle() == fsMDIForm && !ComponentState().Contains(csDesigning))
      SetMdiParentMode(true);
  }
  FSkinData->UpdateIndexes();
  PrepareTitleBarItems();
  CaptionSkinIdx = manager->Model().GetSectionIndex("CAPTION");
  UpdateCaptionButtonSkins();
  if (OwnerForm->FormStyle() == fsMDIChild && MdiParentProvider && MdiParentProvider != this &&
      FSkinData->IsSkinned()) {
    MdiParentProvider->SkinData()->BackgroundChanged = true;
    MdiParentProvider->MenuLineCount = -1;
  }
  if (!OwnerForm->FormState().Contains(fsCreating) && !IsLoadingOrReading(OwnerForm) && FUseGlobalColor &&
      !FSkinData->CustomColor())
    OwnerForm->SetColor(manager->Model().GetGlobalColor());
  SysMenu->UpdateItems(false);
  if (!OwnerForm->ComponentState().Contains(csLoading) && OwnerForm->Showing())
    UpdateExtBorder(manager->ExtendedBorders());
}

void TsSkinProvider::PrepareMenus() {
  if (MenusReady) return;
  if (TMainMenu* menu = MainMenuOf(OwnerForm); menu && FSkinData->GetSkinManager())
    FSkinData->GetSkinManager()->SkinableMenus()->HookMainMenu(menu, FDrawNonClientArea);
  MenusReady = RefreshMenus();
}

bool TsSkinProvider::RefreshMenus() {
  TMainMenu* menu = MainMenuOf(OwnerForm);
  if (refreshingMenus || !menu || menu->Items()->Count() == 0) return false;
  refreshingMenus = true;
  ScopeGuard done([&] { refreshingMenus = false; });
  FSkinData->BeginUpdate();
  ScopeGuard updated([&] { FSkinData->EndUpdate(false); });
  // Refilled, the menu bar is measured and drawn again the way its items draw now.
  menu->RebuildItems();
  return true;
}

void TsSkinProvider::SkinFormMenus(bool skin) {
  TsSkinManager* manager = FSkinData->GetSkinManager();
  if (ComponentState().Contains(csDesigning) || !manager || !manager->IsDefault()) return;
  SkinMenusOf(manager->SkinableMenus(), OwnerForm, skin, FDrawNonClientArea, manager->SkinnedPopups());
}

void TsSkinProvider::SetMdiParentMode(bool on) {
  if (!on) {
    MDIHelper.reset();
    return;
  }
  const HWND client = OwnerForm->ClientHandle();
  const bool clientSkinned =
      client && SendMessageW(client, SkinCommandMessage, SkinCommandParam(CmdIsHandled), 0) == 1;
  // A helper whose client window lost its handler (the window was made again) is made afresh.
  if (!clientSkinned) MDIHelper.reset();
  if (MDIHelper) return;
  MdiParentProvider = this;
  MDIHelper = Own(new TsMDIForm(this));
  MDIHelper->ConnectToClient();
}

bool TsSkinProvider::ExtBordersWanted() const {
  TsSkinManager* manager = FSkinData->GetSkinManager();
  return manager && manager->ExtendedBorders() && FAllowExtBorders &&
         !(OwnerForm->WindowState() == wsMaximized && NoExtBorderWhenMaximized);
}

void TsSkinProvider::UpdateExtBorder(bool allow) {
  // Not allowed, the form is not asked: it may be going.
  if (!allow || !ExtBorderFits()) {
    if (!ExtBorderForm) return;
    ExtBorderForm.reset();
    RegionDirty = true;
    return;
  }
  FSkinData->BackgroundChanged = true;
  if (!ExtBorderForm) {
    ExtBorderForm = Own(new TskBorderForm(this));
    RegionDirty = true;
  }
  ExtBorderForm->SkinData = FSkinData.get();
  ExtBorderForm->RegionDirty = true;
  ExtBorderForm->UpdatePosition(true, 255);
}

// A top-level form with a frame the provider draws, not maximized where the border window must go then.
bool TsSkinProvider::ExtBorderFits() const {
  const bool child =
      OwnerForm->HandleAllocated() && (GetWindowLongPtrW(OwnerForm->Handle(), GWL_STYLE) & WS_CHILD);
  const bool bordered = OwnerForm->BorderStyle() != bsNone || child || OwnerForm->FormStyle() == fsMDIChild;
  return bordered && FDrawNonClientArea && !OwnerForm->Parent() && OwnerForm->FormStyle() != fsMDIChild &&
         FAllowExtBorders && !(OwnerForm->WindowState() == wsMaximized && NoExtBorderWhenMaximized);
}

void TsSkinProvider::SetSysMenuStyle(bool apply) {
  if (!OwnerForm || !OwnerForm->HandleAllocated()) return;
  const HWND wnd = OwnerForm->Handle();
  if (apply) {
    // The system draws no caption buttons under the skin's.
    if (FDrawNonClientArea)
      ChangeWindowStyle(wnd, 0, WS_SYSMENU);
    else
      ChangeWindowStyle(wnd, WS_SYSMENU, 0);
  } else if (OwnerForm->BorderIcons().Contains(biSystemMenu)) {
    ChangeWindowStyle(wnd, WS_SYSMENU, 0);
    // Set again, the small icon is drawn again by the system.
    const LRESULT icon = SendMessageW(wnd, WM_GETICON, ICON_SMALL, 0);
    SendMessageW(wnd, WM_SETICON, ICON_SMALL, icon);
  }
}

void TsSkinProvider::UpdateFormScrollHandler() {
  if (!OwnerForm->HandleAllocated() || !OwnerForm->AutoScroll() ||
      OwnerForm->ComponentState().Contains(csDestroying) || HasFormState(ScrollHandlerUpdate))
    return;
  FormStateFlags |= ScrollHandlerUpdate;
  ScopeGuard done([&] { FormStateFlags &= ~std::uint32_t(ScrollHandlerUpdate); });
  const HWND wnd = OwnerForm->Handle();
  const TSkinBindings& bindings = FlatScrollBarBindings();
  if (FSkinData->IsSkinned()) {
    if (bindings.UninitializeFlatSB) bindings.UninitializeFlatSB(wnd);
    UpdateProviderScrollHandler(this, true);
  } else {
    UpdateProviderScrollHandler(this, false);
    if (bindings.InitializeFlatSB) bindings.InitializeFlatSB(wnd);
  }
}

}  // namespace tk
