// The form provider's construction and destruction, its hold on the form's WindowProc, its published
// properties and the state all providers share.
#include "skins/forms/win32/SkinProvider.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/ScrollWnd.h"
#include "skins/controls/win32/WindowProcLink.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedForms.h"
#include "skins/core/win32/ThreadedTimer.h"
#include "skins/forms/win32/AddedTitle.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/CtrlAdapter.h"
#include "skins/forms/win32/DesktopComposition.h"
#include "skins/forms/win32/DialogSkinning.h"
#include "skins/forms/win32/FormAnimations.h"
#include "skins/forms/win32/FormScrollHandler.h"
#include "skins/forms/win32/MdiClientServices.h"
#include "skins/forms/win32/MdiForm.h"
#include "skins/forms/win32/MenuLineServices.h"
#include "skins/forms/win32/ProviderSkinChange.h"
#include "skins/forms/win32/SysSubMenu.h"
#include "skins/forms/win32/TitleBar.h"
#include "skins/forms/win32/TitleButtons.h"
#include "skins/forms/win32/TitleIcon.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/SysInfo.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

TsSkinProvider* MdiParentProvider = nullptr;
TsSkinProvider* MaxMdiChildProvider = nullptr;
bool CaptionBtnPressed = false;
bool FrameDragging = false;
TForm* MdiIconsWindow = nullptr;
bool MdiChildMaxPending = false;
bool PreviewMode = false;
HWND EditorNotifiedWnd = nullptr;
bool IconicPreviewOn = false;
bool NoExtBorderWhenMaximized = false;
bool UseDefaultCharset = false;
bool OldSkinCompat = true;

namespace {

// Every provider from its construction to its destruction.
std::vector<TsSkinProvider*> liveProviders;

constexpr char SFormsOnly[] = "TsSkinProvider component may be used with forms only!";
constexpr char SOneProviderOnly[] = "Only one instance of the TsSkinProvider component is allowed!";
// The skin editor starts a program with this switch to preview a skin in it.
constexpr char kPreviewSwitch[] = "/skpreview";
// The skin data's control kind of a form provider.
constexpr Longint kFormProviderKind = 224;

bool IsDesigningComponent(const TComponent* component) {
  return component->ComponentState().Contains(csDesigning);
}

TsTitleBar* FirstTitleBar(const TComponent* form) {
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* bar = dynamic_cast<TsTitleBar*>(form->Components(i))) return bar;
  return nullptr;
}

bool HasOtherProvider(const TComponent* form, const TComponent* self) {
  for (int i = 0; i < form->ComponentCount(); ++i) {
    TComponent* c = form->Components(i);
    if (c != self && Is<TsSkinProvider>(c)) return true;
  }
  return false;
}

// The manager's questions about a skin data's owner, answered for providers.
TCustomForm* ProviderFormOf(TObject* owner) {
  auto* provider = dynamic_cast<TsSkinProvider*>(owner);
  return provider ? provider->OwnerForm : nullptr;
}

// A form that paints on its own (OnPaint) shows a picture over the skin's background.
bool ProviderShowsPictureOf(TObject* owner) {
  auto* provider = dynamic_cast<TsSkinProvider*>(owner);
  return provider && provider->OwnerForm && provider->OwnerForm->OnPaint;
}

void RegisterProviderServices() {
  TSkinManagerServices& services = SkinManagerServices();
  services.ProviderForm = &ProviderFormOf;
  services.ProviderShowsPicture = &ProviderShowsPictureOf;
  RegisterProviderSkinChange();
  RegisterMdiClientServices();
  RegisterFormAnimations();
  RegisterProviderMenuLine();
  RegisterDialogSkinning();
}

const TUnitRegistration kProviderUnit({TUnitId::SkinForms, &RegisterProviderServices, nullptr});

}  // namespace

TK_IMPLEMENT_CLASS(TsSkinProvider, TComponent)
TK_PROPERTIES(
    TsSkinProvider, TK_PROPERTY(AddedTitle, AddedTitle, SetAddedTitle),
    TK_PROPERTY(AllowAnimation, FAllowAnimation, SetAllowAnimation, TK_DEFAULT(true)),
    TK_PROPERTY(AllowExtBorders, FAllowExtBorders, SetAllowExtBorders, TK_DEFAULT(true)),
    TK_PROPERTY(AllowBlendOnMoving, FAllowBlendOnMoving, SetAllowBlendOnMoving, TK_DEFAULT(true)),
    TK_PROPERTY(CaptionAlignment, FCaptionAlignment, SetCaptionAlignment, TK_DEFAULT(taLeftJustify)),
    TK_PROPERTY(DrawNonClientArea, FDrawNonClientArea, SetDrawNonClientArea, TK_DEFAULT(true)),
    TK_PROPERTY(DrawClientArea, FDrawClientArea, SetDrawClientArea, TK_DEFAULT(true)),
    TK_READONLY_PROPERTY(SkinData, SkinData),
    TK_PROPERTY(GripMode, FGripMode, SetGripMode, TK_DEFAULT(gmNone)),
    TK_PROPERTY(MakeSkinMenu, FMakeSkinMenu, SetMakeSkinMenu, TK_DEFAULT(false)),
    TK_PROPERTY(MenuLineSkin, FMenuLineSkin, SetMenuLineSkin),
    TK_PROPERTY(ResizeMode, FResizeMode, SetResizeMode, TK_DEFAULT(rmStandard)),
    TK_PROPERTY(ScreenSnap, FScreenSnap, SetScreenSnap, TK_DEFAULT(false)),
    TK_PROPERTY(SnapBuffer, FSnapBuffer, SetSnapBuffer, TK_DEFAULT(10)),
    TK_PROPERTY(ShowAppIcon, FShowAppIcon, SetShowAppIcon, TK_DEFAULT(true)),
    TK_PROPERTY(SysSubMenu, SysSubMenu, SetSysSubMenu), TK_PROPERTY(TitleBar, FTitleBar, SetTitleBar),
    TK_PROPERTY(TitleButtons, TitleButtons, SetTitleButtons), TK_PROPERTY(TitleIcon, TitleIcon, SetTitleIcon),
    TK_PROPERTY(TitleSkin, FTitleSkin, SetTitleSkin),
    TK_PROPERTY(UseGlobalColor, FUseGlobalColor, SetUseGlobalColor, TK_DEFAULT(true)),
    TK_PROPERTY(OnAfterAnimation, OnAfterAnimation, OnAfterAnimation),
    TK_PROPERTY(OnExtHitTest, OnExtHitTest, OnExtHitTest), TK_PROPERTY(OnSkinItem, OnSkinItem, OnSkinItem))

TsSkinProvider::TsSkinProvider(TComponent* owner) : TComponent(owner) {
  auto* form = dynamic_cast<TForm*>(owner);
  if (!form) throw EAbort(SFormsOnly);
  const bool designing = IsDesigningComponent(this);
  PreviewMode = !designing && ParamCount() >= 1 && ParamStr(1) == kPreviewSwitch;
  OwnerForm = form;
  if (designing) {
    // Raised from the constructor, no destructor of ours runs: the form and its provider stay as they are.
    if (HasOtherProvider(form, this)) throw EAbort(SOneProviderOnly);
    FTitleBar = FirstTitleBar(form);
  } else if (TsSkinProvider* serving = ServingProvider(form)) {
    // One that never started yields; one that serves the form keeps it.
    if (serving->InitPending)
      Free(serving);
    else
      Dormant = true;
  }

  FSkinData = Own(new TsCommonData(this, /*createCacheBmp=*/true));
  FSkinData->SetSkinSection("FORM");
  FSkinData->ControlKind = kFormProviderKind;
  if (!form->ControlState().Empty()) FSkinData->SetUpdating(true);
  FAddedTitle = Own(new TskAddedTitle(this));
  FTitleIcon = Own(new TsTitleIcon(this));
  FTitleButtons = Own(new TsTitleButtons(this));
  FSysSubMenu = Own(new TskSysSubMenu);
  CompositionOn = IsDwmCompositionOn();
  MinBtn.HitCode = teMinimize;
  MaxBtn.HitCode = teMaximize;
  CloseBtn.HitCode = teClose;
  HelpBtn.HitCode = teHelp;
  MdiMinBtn.HitCode = teMdiMinimize;
  MdiMaxBtn.HitCode = teMdiRestore;
  MdiCloseBtn.HitCode = teMdiClose;

  if (IsRunning()) {
    form->SetDoubleBuffered(false);
    WorkBmp = Own(Create<TBitmap>());
    WorkBmp->Canvas()->Lock();
    MenuLineCache = Own(Create<TBitmap>());
    MenuLineCache->SetPixelFormat(pf32bit);
    MenuLineCache->SetSizeStep(kFormImageSizeStep);
    FirstPreparePending = true;
    RegionRects.assign(1, TRect{});
    MenuLineCount = -1;
    HookForm();
    RegisterSkinnedForm(form);
    FormIsActive = true;
  }
  liveProviders.push_back(this);
}

TsSkinProvider* TsSkinProvider::CreateAuto(TForm* form) {
  // Pending before AfterConstruction, which would prepare the form for the skin at once.
  std::unique_ptr<TsSkinProvider> provider(new TsSkinProvider(form));
  provider->InitPending = true;
  if (!provider->FTitleBar) provider->FTitleBar = FirstTitleBar(form);
  provider->AfterConstruction();
  return provider.release();
}

TsSkinProvider::~TsSkinProvider() {
  std::erase(liveProviders, this);
  UpdateExtBorder(false);
  FAddedTitle.reset();
  if (!IsDesigningComponent(this)) {
    StopCaptionAnimations();
    // A dormant provider never registered the form another one serves.
    if (!Dormant) {
      UnregisterSkinnedForm(OwnerForm);
      UnhookForm();
      RepaintMdiParentFrame();
    }
    if (MdiParentProvider == this) MdiParentProvider = nullptr;
    // Its helper goes even where a later MDI parent took the shared link over.
    SetMdiParentMode(false);
    // The system menu, the timers and the title buttons' fades are the provider's components.
    DestroyComponents();
    SysMenu = nullptr;
    AnimTimer = nullptr;
    WorkBmp.reset();
    MenuLineCache.reset();
  }
  if (MaxMdiChildProvider == this) MaxMdiChildProvider = nullptr;
  // The title bar may outlive the provider on its form.
  UnlinkTitleBarItems();
  TitleGlowActive.Clear();
  TitleGlowInactive.Clear();
  FTitleIcon.reset();
  FTitleButtons.reset();
  FSysSubMenu.reset();
  FreeCtrlAdapter();
  if (ScrollHandler) UpdateProviderScrollHandler(this, /*skinned=*/false);
  CaptionWindow.reset();
  CoverWindow.reset();
  FSkinData.reset();
}

// An MDI child's main menu shows in its parent's menu line, which must lose it. A child form that goes
// tells its parent from its window's destruction.
void TsSkinProvider::RepaintMdiParentFrame() {
  TsSkinProvider* parent = MdiParentProvider;
  if (OwnerForm->ComponentState().Contains(csDestroying)) return;
  if (!parent || parent == this || OwnerForm->FormStyle() != fsMDIChild || !OwnerForm->Menu()) return;
  if (parent->ComponentState().Contains(csDestroying) || !parent->OwnerForm ||
      parent->OwnerForm->ComponentState().Contains(csDestroying))
    return;
  parent->SkinData()->BackgroundChanged = true;
  parent->MenuLineCount = -1;
  parent->SendToSelf(WM_NCPAINT, 0, 0);
}

bool TsSkinProvider::IsRunning() const { return !Dormant && !IsDesigningComponent(this); }

TsSkinProvider* TsSkinProvider::ServingProvider(TForm* form) {
  const LRESULT answer = form->Perform(SkinCommandMessage, SkinCommandParam(CmdGetProvider), 0);
  // Whatever else sits in the form's chain may answer too: only a living provider is taken at its word.
  for (TsSkinProvider* provider : liveProviders)
    if (reinterpret_cast<LRESULT>(static_cast<TObject*>(provider)) == answer) return provider;
  return nullptr;
}

void TsSkinProvider::HookForm() {
  FFormProcLink.reset(new TskWindowProcLink(OwnerForm, TWndMethod(this, &TsSkinProvider::FormWndProc)));
  SavedFormProc = FFormProcLink->Saved();
}

void TsSkinProvider::UnhookForm() {
  if (!FFormProcLink) return;
  THeldWindowProcLink link = std::move(FFormProcLink);
  // A skin handler that took the form's messages over from us goes first, putting ours back on top; while
  // the form itself goes, nothing calls the link any more.
  if (!OwnerForm->ComponentState().Contains(csDestroying) && OwnerForm->HandleAllocated())
    if (TskMainWnd* handler = GetWndHandler(OwnerForm->Handle());
        handler && handler->ToolkitWindowProc && handler->ToolkitWindowProc->Saved() == link->Installed())
      DetachWndHandler(OwnerForm->Handle(), /*freeIt=*/true, /*frameChanged=*/false, handler);
  // Someone else's WindowProc on top keeps calling the link, which passes messages through from now on.
}

}  // namespace tk
