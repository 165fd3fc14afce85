// The skin manager: its settings, the sequence of a skin change, and where a skin is read from.
#include "skins/core/win32/SkinManager.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <utility>

#include "codecs/png/win32/PNGGraphic.h"
#include "skins/core/SkinPaths.h"
#include "skins/core/SkinSections.h"
#include "skins/core/SkinVersionSwitch.h"
#include "skins/core/win32/ApplicationWindowHook.h"
#include "skins/core/win32/DefaultShadows.h"
#include "skins/core/win32/DialogHook.h"
#include "skins/core/win32/FormLocking.h"
#include "skins/core/win32/RedrawFlags.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinMessageBox.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/SysInfo.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Carries a skin change from a setting to the repainted windows. Setters that need new pixels go
// through SetSkinName or ReloadSkin; both call LoadSkin, which picks a packed file, folder or
// stored skin and passes it to the loader registered in SkinManagerServices. The loader fills
// FModel and the bitmaps owned here, to which the model's masks and patterns hold plain pointers.
// UpdateSkin then resolves indexes and broadcasts the new skin, and RepaintForms redraws. FActive
// is the wanted state, while FCommonSkinData.Active says that a skin is applied, so the two differ
// during a change.
TsSkinManager* DefaultManager = nullptr;
bool SkinChangingFlag = false;
bool SkinEditorPreviewFlag = false;
// When set, its text stands in for a folder skin's options file: LoadFromFolder skips the file
// check and UnpackSkin reads this list instead.
TStringList* SkinOverrideText = nullptr;

// The static is made on the first call, so a service can be registered before this file's own
// globals are initialised. Callers test each entry before using it, as a service may not be
// registered.
TSkinManagerServices& SkinManagerServices() {
  static TSkinManagerServices services;
  return services;
}

namespace {

// Where a skin directory left empty points.
constexpr char16_t kDefaultSkinDirectory[] = u"c:\\Skins";

constexpr char SOutOfMemory[] = "Out of memory";

constexpr char SNewerSkin[] =
    "This version of the skin have not complete support by used SkinControls package release.\r\nComponents "
    "must be updated up to latest version for using this skin.";
constexpr char SOldSkinBefore[] = "You are using an old version of the \"";
constexpr char SOldSkinAfter[] =
    "\" skin. Please, update a skins to latest or link with the SkinControls support for upgrading of "
    "existing "
    "skin.\r\n\r\nThis notification occurs in design-time only for your information and will not occur in "
    "real-time.";

}  // namespace

TK_IMPLEMENT_CLASS(TsSkinManager, TComponent)
TK_PROPERTIES(TsSkinManager, TK_PROPERTY(Active, Active, SetActive, TK_DEFAULT(true)),
              TK_PROPERTY(AnimEffects, AnimEffects, SetAnimEffects),
              TK_PROPERTY(CommonSections, CommonSections, SetCommonSections),
              TK_PROPERTY(Effects, Effects, SetEffects),
              TK_PROPERTY(ExtendedBorders, ExtendedBorders, SetExtendedBorders, TK_DEFAULT(false)),
              TK_PROPERTY(HueOffset, HueOffset, SetHueOffset, TK_DEFAULT(0)),
              TK_PROPERTY(InternalSkins, InternalSkins, SetInternalSkins),
              TK_PROPERTY(IsDefault, IsDefault, SetIsDefault, TK_DEFAULT(true)),
              TK_PROPERTY(MenuSupport, MenuSupport, SetMenuSupport),
              TK_PROPERTY(Saturation, Saturation, SetSaturation, TK_DEFAULT(0)),
              TK_PROPERTY(SkinDirectory, SkinDirectory, SetSkinDirectory),
              TK_PROPERTY(SkinName, SkinName, SetSkinName),
              TK_PROPERTY(SkinnedPopups, SkinnedPopups, SetSkinnedPopups, TK_DEFAULT(true)),
              TK_PROPERTY(SkinningRules, SkinningRules, SetSkinningRules,
                          TK_DEFAULT((TskSkinningRules{srStdForms, srStdDialogs, srThirdParty}))),
              TK_PROPERTY(ThirdParty, ThirdParty, SetThirdParty),
              TK_READONLY_PROPERTY(SkinInfo, SkinInfo, TK_NOT_STORED),
              TK_READONLY_PROPERTY(Version, Version, TK_NOT_STORED),
              TK_PROPERTY(OnActivate, OnActivate, OnActivate),
              TK_PROPERTY(OnAfterChange, OnAfterChange, OnAfterChange),
              TK_PROPERTY(OnBeforeChange, OnBeforeChange, OnBeforeChange),
              TK_PROPERTY(OnDeactivate, OnDeactivate, OnDeactivate),
              TK_PROPERTY(OnSkinListChanged, OnSkinListChanged, OnSkinListChanged),
              TK_PROPERTY(OnGetMenuExtraLineData, OnGetMenuExtraLineData, OnGetMenuExtraLineData),
              TK_PROPERTY(OnGetPopupItemData, OnGetPopupItemData, OnGetPopupItemData),
              TK_PROPERTY(OnSysDlgInit, OnSysDlgInit, OnSysDlgInit))

TsSkinManager::TsSkinManager(TComponent* owner)
    : TComponent(owner),
      FEffects(std::make_unique<TskSkinEffects>()),
      FThirdParty(std::make_unique<ThirdPartyList>()),
      FThirdPartyClassLists(MakeThirdPartyClassLists()),
      FInternalSkins(std::make_unique<TsStoredSkins>(this)),
      FCommonSections(Own(Create<TStringList>())),
      FMenuSupport(std::make_unique<TskMenuSupport>()),
      FAnimEffects(std::make_unique<TskAnimEffects>()),
      FSkinableMenus(std::make_unique<TsSkinableMenus>(this)) {
  FEffects->Manager = this;
  FAnimEffects->Manager = this;
  FAnimEffects->Buttons()->Manager = this;
  FCommonSections->SetCaseSensitive(true);
  // A manager made while another is the default stops here: it neither replaces the default nor
  // hooks the application window.
  if (DefaultManager) return;
  DefaultManager = this;
  HookApplicationWindow(true);
}

TsSkinManager::~TsSkinManager() {
  // Done first, while the model and images still exist, because RemoveSkin tells the windows to
  // let go of the skin. It returns early when the manager is already inactive or still loading, so
  // the images are freed explicitly below.
  SetActive(false);
  FExtendedBorders = false;
  FreePatterns();
  FreeMasks();
  // The first manager made hooked the application window, whether it is still the default or not. The hook
  // goes with the manager even when it is designed by now: it would call into freed memory otherwise.
  HookMainWindowFor(this, false);
  // No other manager is promoted; the default stays empty until another is constructed or has
  // SetIsDefault called.
  if (DefaultManager == this) DefaultManager = nullptr;
  StoreThirdPartyLists();
}

void TsSkinManager::HookApplicationWindow(bool hook) {
  if (Designing() || !IsWinNT()) return;
  HookMainWindowFor(this, hook);
}

void TsSkinManager::AfterConstruction() {
  TComponent::AfterConstruction();
  InitThirdPartyLists(false);
  if (FSkinDirectory.empty()) FSkinDirectory = kDefaultSkinDirectory;
  if (FMenuSupport->IcoLineSkin.empty()) FMenuSupport->IcoLineSkin = "ICOLINE";
  // The owner's components were told of the manager as it was being made, before it could be known for
  // one: they are told again now that it is whole, so that a form's provider takes it as its manager.
  if (Owner()) Owner()->Notification(this, opInsert);
}

void TsSkinManager::Loaded() {
  TComponent::Loaded();
  // Streaming may have stored an empty directory after AfterConstruction filled in the default, so
  // it is filled in again.
  if (FSkinDirectory.empty()) FSkinDirectory = kDefaultSkinDirectory;
  InitThirdPartyLists(false);
  // UpdateSkin returns at once during streaming, so a skin that SetSkinName loaded then has not
  // been applied yet. It must follow the inherited Loaded, which ends the loading state.
  if (FActive && !FSkinName.empty()) UpdateSkin(false);
  if (FActive && !Designing() && OnActivate) OnActivate(this);
}

void TsSkinManager::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // The pointer is borrowed; without this it would dangle once the control is destroyed.
  if (operation == opRemove && component == HotGraphicControl) HotGraphicControl = nullptr;
}

bool TsSkinManager::LoadingOrReading() const {
  const TComponentState state = ComponentState();
  return state.Contains(csLoading) || state.Contains(csReading);
}

// ---- settings

void TsSkinManager::SetActive(bool value) {
  if (value == FActive) return;
  FActive = value;
  // FActive has to be set before this call, as SetSkinName only stores the name of an inactive
  // manager. Switching on thus runs a whole skin change, with its events.
  if (value) return SetSkinName(FSkinName);
  // During loading only the flag changes; no skin has been applied that windows would have to
  // drop.
  if (ComponentState().Contains(csLoading)) return;
  RemoveSkin();
  // RemoveSkin has emptied the model, so the common indexes are resolved again rather than left
  // pointing at masks that are gone.
  FModel.UpdateCommonIndexes();
  if (!Designing() && OnDeactivate) OnDeactivate(this);
}

// Loads and applies a skin by name. An inactive manager keeps the name for a later
// SetActive(true). A failed load does not reach the caller as an Exception: it is shown in a
// message, the old name returns, and the old skin, put back by the loader, is applied again.
void TsSkinManager::SetSkinName(const WideString& value) {
  const WideString oldName = FSkinName;
  FSkinName = value;
  if (!FActive) return;
  if (OnBeforeChange) OnBeforeChange(this);
  const bool animated = ExtendedBorders() && !ManualUpdate && FAnimEffects->SkinChanging()->Active;
  if (animated) PrepareFormsForSkinChange(this);
  // Whether the change was applied, failed to load or was removed, no form is left waiting for it.
  ScopeGuard prepared([&] {
    // This guard belongs to the whole method, so it runs after OnAfterChange, and also when a
    // handler raises.
    if (animated) AbandonFormsSkinChange(this);
  });
  {
    // Cleared at the end of this inner block, so OnAfterChange already sees the change as
    // finished.
    SkinChangingFlag = true;
    ScopeGuard changed([] { SkinChangingFlag = false; });
    // UpdateSkin sets this again. Under ManualUpdate that call is skipped here and waits for
    // EndUpdate.
    FCommonSkinData.Active = false;
    FSkinName = WithoutPackedSkinExt(value);
    try {
      LoadSkin();
    } catch (const Exception& e) {
      FSkinName = oldName;
      ShowErrorMessage(AnsiToWide(e.Message));
    }
    // Tested again because LoadFromFolder clears FActive when there is neither a skin folder nor a
    // stored skin.
    if (FActive) {
      if (!ManualUpdate) UpdateSkin(true);
      if (!Designing() && !ComponentState().Contains(csLoading) && OnActivate) OnActivate(this);
    } else {
      RemoveSkin();
      if (!Designing() && OnActivate) OnActivate(this);
    }
  }
  if (OnAfterChange) OnAfterChange(this);
}

void TsSkinManager::SetSkinDirectory(const WideString& value) {
  if (value == FSkinDirectory) return;
  FSkinDirectory = value;
  // The loaded skin stays in use; the new directory counts from the next load on.
  FCommonSkinData.SkinPath = GetFullSkinDirectory();
  if (OnSkinListChanged) OnSkinListChanged(this);
}

void TsSkinManager::SetCommonSections(TStringList* value) {
  FCommonSections->Assign(value);
  FCommonSections->SetText(StripCommonSectionBlanks(FCommonSections->Text()));
  // The loader merges the common sections while it reads the skin's text, so a change to them
  // needs a full load.
  SetSkinName(FSkinName);
}

void TsSkinManager::SetHueOffset(Longint value) {
  if (value == FHueOffset) return;
  FHueOffset = value;
  // The skin is read again because the loader turns the hue of freshly decoded images. Going from
  // 30 to 50 must start from the stored pixels, not from those already turned by 30. During
  // streaming the value is only stored.
  if (FActive && !LoadingOrReading()) ReloadSkin(!ManualUpdate);
}

void TsSkinManager::SetSaturation(Longint value) {
  // The remainder keeps the value within -100..100 and its sign: 150 becomes 49, -150 becomes -49
  // and 101 becomes 0. It is taken before the comparison, so the field is compared with the value
  // it would hold.
  value %= 101;
  if (value == FSaturation) return;
  FSaturation = value;
  if (FActive && !LoadingOrReading()) ReloadSkin(!ManualUpdate);
}

bool TsSkinManager::ExtendedBorders() const { return FExtendedBorders && LayeredWindowsAvailable(); }

void TsSkinManager::SetExtendedBorders(bool value) {
  if (value == FExtendedBorders) return;
  FExtendedBorders = value;
  // With no skin applied there is nothing to rebuild: the loader calls UpdateShadowTemplates at
  // the end of the next load.
  if (!FCommonSkinData.Active) return;
  UpdateShadowTemplates();
  ReloadSkin(!LoadingOrReading() && !Designing());
}

void TsSkinManager::SetIsDefault(bool value) {
  // False is ignored while a default exists, so the role moves only when another manager takes it.
  // With no default, either value makes this manager the default.
  if (!value && DefaultManager) return;
  // The dialog hook is one for the thread: the manager that set it takes it off when it stops being default.
  if (DefaultManager && DefaultManager != this) RemoveHook(DefaultManager);
  DefaultManager = this;
  if (FActive)
    UpdateSkin(true);
  else
    RemoveSkin();
}

void TsSkinManager::SetSkinnedPopups(bool value) {
  if (value == FSkinnedPopups) return;
  FSkinnedPopups = value;
  if (!Designing() && value && IsDefault()) FSkinableMenus->UpdateActive(FCommonSkinData.Active);
}

void TsSkinManager::SetSkinableMenus(std::unique_ptr<TsSkinableMenus> menus) {
  FSkinableMenus = std::move(menus);
}

TskSkinInfo TsSkinManager::SkinInfo() const {
  if (!FCommonSkinData.Active) return u"N/A";
  char text[32];
  // Writes the shortest digits that read back as the same number, with a point whatever the
  // locale: 7.45 gives "7.45". No terminating zero is written, so the length comes from the
  // returned end.
  const auto end = std::to_chars(text, text + sizeof text, FCommonSkinData.Version).ptr;
  return AnsiToWide(std::string_view(text, static_cast<size_t>(end - text)));
}

// ---- skins there are

WideString TsSkinManager::GetFullSkinDirectory() const {
  return FullSkinDirectory(FSkinDirectory, GetAppPath());
}

TSkinNameList TsSkinManager::GetSkinNames(TSkinListKinds kinds) const {
  std::vector<WideString> stored;
  for (int i = 0; i < FInternalSkins->Count(); ++i) stored.push_back(FInternalSkins->Items(i)->Name());
  return ListSkinNames(stored, GetFullSkinDirectory(), kinds);
}

void TsSkinManager::InitThirdPartyLists(bool force) {
  // The tk:: qualifier is needed: the member of the same name hides the free function.
  tk::InitThirdPartyLists(FThirdParty.get(), FThirdPartyClassLists, force);
}

void TsSkinManager::StoreThirdPartyLists() {
  tk::StoreThirdPartyLists(FThirdParty.get(), FThirdPartyClassLists);
}

// ---- the model

TBitmap* TsSkinManager::KeepItemBitmap(TOwned<TBitmap> bitmap) {
  // Moving an owner does not move its bitmap, so the returned pointer holds until FreeMasks, even
  // when more images are kept or the loaded skin is taken and put back.
  FItemBitmaps.push_back(std::move(bitmap));
  return FItemBitmaps.back().get();
}

TJPEGImage* TsSkinManager::KeepPatternImage(TOwned<TJPEGImage> image) {
  FPatternImages.push_back(std::move(image));
  return FPatternImages.back().get();
}

void TsSkinManager::FreeMasks() {
  // The masks go first, as they point into the bitmaps released next.
  FModel.ClearMasks();
  FItemBitmaps.clear();
  FMasterBitmap.reset();
}

TsSkinManager::TLoadedSkin TsSkinManager::TakeLoadedSkin() {
  // Model and images leave together, so the masks' pointers stay valid in the record.
  // std::exchange leaves the containers certainly empty, which a plain move does not promise, and
  // the loader fills them again.
  TLoadedSkin skin{std::exchange(FModel, {}), std::move(FMasterBitmap), std::exchange(FItemBitmaps, {}),
                   std::exchange(FPatternImages, {}), FCommonSkinData};
  // The cast limits the reset to the TsSkinValues part; the other members of FCommonSkinData keep
  // their values.
  static_cast<TsSkinValues&>(FCommonSkinData) = {};
  return skin;
}

void TsSkinManager::PutBackLoadedSkin(TLoadedSkin skin) {
  FModel = std::move(skin.Model);
  FMasterBitmap = std::move(skin.MasterBitmap);
  FItemBitmaps = std::move(skin.ItemBitmaps);
  FPatternImages = std::move(skin.PatternImages);
  static_cast<TsSkinValues&>(FCommonSkinData) = skin.Values;
}

void TsSkinManager::FreePatterns() {
  FModel.ClearPatterns();
  FPatternImages.clear();
}

// ---- loading

void TsSkinManager::LoadSkin() {
  // Where the skin comes from is the loaded one's again when this one fails.
  const WideString skinPath = FCommonSkinData.SkinPath;
  const bool packed = PackedSkin;
  ScopeGuard failed([&] {
    // These two are written before the loader runs. The model and images are not handled here, as
    // LoadSkinInto puts them back itself.
    FCommonSkinData.SkinPath = skinPath;
    PackedSkin = packed;
  });
  try {
    FindAndLoadSkin();
  } catch (const std::bad_alloc&) {
    // Translated so that the handler in SetSkinName, which catches only Exception, reports it like
    // any other failed load.
    throw EOutOfMemory(SOutOfMemory);
  }
  failed.Dismiss();
}

void TsSkinManager::FindAndLoadSkin() {
  WideString packedFile = FindPackedSkin(FSkinDirectory, GetFullSkinDirectory(), FSkinName);
  // In the editor's preview, a folder of the skin's name wins over a packed file of that name.
  if (SkinEditorPreviewFlag && SkinDirectoryExists(NormalizeDirPath(FSkinDirectory) + FSkinName))
    packedFile.clear();
  PackedSkin = !packedFile.empty();
  if (PackedSkin)
    LoadPackedSkin(packedFile);
  else
    LoadFromFolder();
}

void TsSkinManager::LoadFromFolder() {
  if (!FActive) return;
  FCommonSkinData.SkinPath = GetFullSkinDirectory() + FSkinName + u"\\";
  TSkinSource source{TSkinSourceKind::Folder, FCommonSkinData.SkinPath};
  if (!SkinOverrideText && !FileExists(FCommonSkinData.SkinPath + kSkinOptionsFile)) {
    // Not a folder skin: the stored skin of that name, else the first stored skin under its own name.
    FCommonSkinData.SkinPath.clear();
    if (FInternalSkins->Count() == 0) {
      // Having no skin at all is not raised as an error; SetSkinName sees the cleared flag and
      // removes the skin instead.
      FActive = false;
      return;
    }
    int index = FInternalSkins->IndexOf(FSkinName);
    if (index < 0) {
      index = 0;
      // The name follows the fallback, so that SkinName tells which skin is really loaded.
      FSkinName = FInternalSkins->Items(0)->Name();
    }
    source = {TSkinSourceKind::Stored, {}, FInternalSkins->Items(index)};
  }
  // A stored skin is a packed one; without bytes it is nothing the loader can read as one.
  PackedSkin = source.Stored && source.Stored->PackStream()->Size() > 0;
  // Until RegisterSkinLoader has run there is no loader, and the load ends here without an error.
  if (auto load = SkinManagerServices().LoadSkin) load(this, source);
}

void TsSkinManager::LoadPackedSkin(const WideString& file) {
  if (!FActive) return;
  // The directory, not the packed file: pictures named by the common sections are looked up as
  // files under this path even when the skin is packed.
  FCommonSkinData.SkinPath = GetFullSkinDirectory();
  if (auto load = SkinManagerServices().LoadSkin) load(this, {TSkinSourceKind::PackedFile, file});
}

// Loads the current skin again without the change events and without UpdateSkin. Unlike
// SetSkinName it catches nothing, so a failed load reaches the caller, with the flag cleared and
// the former skin back.
void TsSkinManager::ReloadSkin(bool repaint) {
  SkinChangingFlag = true;
  {
    ScopeGuard changed([] { SkinChangingFlag = false; });
    LoadSkin();
  }
  if (repaint) RepaintForms(true);
}

namespace {

// A 32-bit copy of the `width` x `height` pixels of `source` at (x, y), clipped to it.
void CopyStateImage(TBitmap* source, int x, int y, int width, int height, TBitmap* dest) {
  dest->SetPixelFormat(pf32bit);
  dest->SetSize(width, height);
  // From a source 100 wide, x 80 and width 30 copy 20 pixels; x 120 gives -20, raised to 0. Rows
  // are read as four-byte pixels, so the source has to be 32-bit, as the loader makes the items'
  // images.
  const int w = std::max(0, std::min(width, source->Width() - x)), h = std::min(height, source->Height() - y);
  if (x < 0 || y < 0) return;
  for (int row = 0; row < h; ++row)
    std::copy_n(static_cast<const Cardinal*>(source->ScanLine(y + row)) + x, w,
                static_cast<Cardinal*>(dest->ScanLine(row)));
}

}  // namespace

void TsSkinManager::UpdateShadowTemplates() {
  // Reset first, so that a return before the margins are computed leaves none from the skin
  // before.
  ShadowMargins = TRect{};
  if (!FActive || !ExtendedBorders()) return;
  ActiveShadowBitmap = Own<TBitmap>(Create<TPNGGraphic>());
  InactiveShadowBitmap = Own<TBitmap>(Create<TPNGGraphic>());
  // This index comes from UpdateCommonIndexes, which must therefore run first, as it does in
  // LoadSkinInto. Without a valid item the default shadows are used, if there are both.
  const int item = FModel.ConstIndexes.ExBorderItem;
  if (!FModel.IsValidMaskIndex(item)) {
    if (!DefaultActiveShadow || !DefaultInactiveShadow) return;
    ActiveShadowBitmap->Assign(DefaultActiveShadow.get());
    InactiveShadowBitmap->Assign(DefaultInactiveShadow.get());
    ShadowMargins = TRect{9, 9, 9, 9};
    return;
  }
  const TsMaskData& mask = FModel.Masks()[static_cast<size_t>(item)];
  const int offset = FCommonSkinData.FormOffset;
  // A non-zero border mode takes the form offset itself as every margin. Otherwise each margin is
  // the mask's border less the offset: a left border of 20 with an offset of 8 gives 12.
  if (FCommonSkinData.BorderMode != 0)
    ShadowMargins = TRect{offset, offset, offset, offset};
  else
    ShadowMargins = TRect{mask.BorderLeft - offset, mask.BorderTop - offset, mask.BorderRight - offset,
                          mask.BorderBottom - offset};
  // A mask without a bitmap of its own is a part of the master bitmap.
  TBitmap* source = mask.Bitmap ? mask.Bitmap : FMasterBitmap.get();
  if (!source) return;
  const int w = MaskStateWidth(mask), h = MaskStateHeight(mask);
  const int x = mask.SrcRect.Left, y = mask.SrcRect.Top;
  CopyStateImage(source, x, y, w, h, InactiveShadowBitmap.get());
  // States lie side by side, inactive first: with x 0 and a state width of 40, the active image
  // starts at 40. A mask with one state uses the same image for both.
  CopyStateImage(source, mask.StateCount == 1 ? x : x + w, y, w, h, ActiveShadowBitmap.get());
  // With premultiplied blending, a pixel 0x00FFFFFF would add full white although its alpha is 0.
  if (FCommonSkinData.Version < 7.6) {
    ClearTransparentWhitePixels(ActiveShadowBitmap.get());
    ClearTransparentWhitePixels(InactiveShadowBitmap.get());
  }
}

void TsSkinManager::CheckSkinVersion() {
  const double version = FCommonSkinData.Version;
  // Neither message stops the load; both only inform. Version 9 takes this branch, 8.5 takes
  // neither.
  if (version > 8.99) {
    // The box itself must not be skinned by a skin the library does not fully know.
    const bool dialogs = FSkinningRules.Contains(srStdDialogs);
    FSkinningRules.Exclude(srStdDialogs);
    ScopeGuard restore([&] {
      if (dialogs) FSkinningRules.Include(srStdDialogs);
    });
    MessageDlg(SNewerSkin, mtWarning, {mbOK});
  } else if (version < 7 && (Designing() || SkinSwitchGiven(kSkinTestSwitch))) {
    ShowMessage(SOldSkinBefore + WideToAnsi(FSkinName) + SOldSkinAfter);
  }
}

// ---- applying

void TsSkinManager::Broadcast(TSkinCommand command) {
  if (auto send = SkinManagerServices().Broadcast) send(this, command);
}

// A glow shows an image of the skin being replaced.
void TsSkinManager::FreeGlows() {
  if (auto free = SkinManagerServices().FreeAllGlowEffects) free(true);
}

// Applies the skin already in the model; it loads nothing. During streaming it does nothing, and
// Loaded calls it again afterwards.
void TsSkinManager::UpdateSkin(bool repaint) {
  if (LoadingOrReading()) return;
  FreeGlows();
  // The forms are held still from here until RepaintForms has repainted them with the new skin.
  const bool locked = repaint && !Designing();
  if (locked) LockFormsForSkinChange(this);
  ScopeGuard unlock([&] {
    // Releases the forms if a step below raises; on the normal path with a repaint, RepaintForms
    // does it.
    if (locked) UnlockFormsAfterSkinChange(this, true);
  });
  FSkinableMenus->SkinBorderWidth = -1;
  // Handlers that re-read their indexes now see the skin as not yet active, so none paints half updated.
  FCommonSkinData.Active = false;
  FModel.UpdateCommonIndexes();
  Broadcast(CmdSetNewSkin);
  FCommonSkinData.Active = true;
  InstallHook(this);
  if (IsDefault() && !Designing()) FSkinableMenus->UpdateActive(true);
  if (!repaint) return;
  // Passes the unlocking on to RepaintForms, whose own guard would otherwise unlock the forms a
  // second time.
  unlock.Dismiss();
  RepaintForms(false);
}

void TsSkinManager::UpdateSkinIfActive(bool repaint) {
  if (FActive) UpdateSkin(repaint);
}

void TsSkinManager::RemoveSkin() {
  RemovingSkin = true;
  ScopeGuard removed([&] { RemovingSkin = false; });
  FreeGlows();
  RemoveHook(this);
  FCommonSkinData.Active = false;
  if (IsDefault() && !Designing()) FSkinableMenus->UpdateActive(false);
  // Windows are told before the masks and images are freed, so a handler does not meet freed
  // bitmaps while it drops the skin.
  Broadcast(CmdRemoveSkin);
  FreeMasks();
  FreePatterns();
  FModel.SetGeneralData({});
}

void TsSkinManager::RepaintForms(bool lockForms) {
  if (!Designing()) Broadcast(CmdUpdateColors);
  if (Designing() || LoadingOrReading()) {
    Broadcast(CmdRefresh);
  } else {
    // False means that the caller has locked the forms already, as UpdateSkin does. The guard
    // below unlocks them in either case.
    if (lockForms) LockFormsForSkinChange(this);
    ScopeGuard unlock([&] { UnlockFormsAfterSkinChange(this, true); });
    Broadcast(CmdRefresh);
  }
  // Comes after the block above, so the forms are unlocked by the time the dialogs are redrawn.
  for (HWND wnd : VisibleDialogWindows()) RedrawWindow(wnd, nullptr, nullptr, kRedrawAllNow);
}

// Ends a run of changes made under ManualUpdate. Each change loaded its skin data without
// repainting, so setting a name, hue and saturation ends in one UpdateSkin here.
void TsSkinManager::EndUpdate(bool repaint, bool allowAnimation) {
  ManualUpdate = false;
  TskSkinChanging* changing = FAnimEffects->SkinChanging();
  const bool animated = changing->Active;
  // Switched off for this one update only; the guard restores the user's setting even when the
  // update raises.
  if (!allowAnimation) changing->Active = false;
  ScopeGuard restore([&] { changing->Active = animated; });
  UpdateSkinIfActive(repaint);
}

}  // namespace tk
