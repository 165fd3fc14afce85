// TsSkinManager: the component that owns the active skin. It finds a skin by name among its stored skins
// or in its skin directory (a folder with "Options.dat", or a packed ".asz" file), has it read into its
// model, lists the skins there are, and carries the effect, animation and class-list settings. Skinned
// windows reach it through the default manager.
//   auto* manager = Create<TsSkinManager>(form);
//   manager->SetSkinDirectory(u"Skins");          // beside the program
//   manager->SetSkinName(u"Blue");                // loads and applies Blue (its folder or Blue.asz)
//   int edit = manager->Model().GetSectionIndex("EDIT");
#pragma once

#include <memory>
#include <vector>

#include "skins/core/SkinAnimEffects.h"
#include "skins/core/SkinDirectory.h"
#include "skins/core/SkinModel.h"
#include "skins/core/ThirdPartyLists.h"
#include "skins/core/win32/MenuSupport.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinEffects.h"
#include "skins/core/win32/SkinableMenus.h"
#include "skins/core/win32/StoredSkins.h"
#include "toolkit/classes/Component.h"
#include "toolkit/controls/ControlTypes.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Events.h"

namespace tk {

class TsSkinManager;

class TCustomForm;
class TGraphicControl;
class TMenuItem;
class TskMenuItemData;

TK_ENUM(TskSkinningRule, srStdForms, srStdDialogs, srThirdParty)
// The loaded skin's version as text.
using TskSkinInfo = WideString;
using TskSkinningRules = TSet<TskSkinningRule>;

// Asked by the menu painter for the extra line above a menu's first item: its section, caption and glyph,
// and whether it shows.
using TskGetExtraLineData = TMethodPtr<void(TMenuItem* FirstItem, WideString& SkinSection,
                                            WideString& Caption, TBitmap*& Glyph, bool& LineVisible)>;
// Asked by the menu painter for a popup item's look.
using TskGetPopupItemData =
    TMethodPtr<void(TMenuItem* Item, TOwnerDrawState State, TskMenuItemData* ItemData)>;
// The system dialog about to be skinned.
class TskSysDlgData {
 public:
  HWND WindowHandle = nullptr;
};
// Asked before a system dialog is skinned; clearing AllowSkinning leaves it as it is.
using TskSysDlgInit = TMethodPtr<void(TskSysDlgData* DlgData, bool& AllowSkinning)>;

// Where a skin is read from.
enum class TSkinSourceKind {
  Folder,      // Path: the skin's folder, ending in a backslash, holding "Options.dat"
  PackedFile,  // Path: the ".asz" file
  Stored,      // Stored: one of the manager's stored skins
};
struct TSkinSource {
  TSkinSourceKind Kind = TSkinSourceKind::Folder;
  WideString Path;
  TsStoredSkin* Stored = nullptr;  // borrowed
};

// What a skin change asks of the parts that stand on the manager: the loader, which reads a skin into the
// manager's model, and the broadcast, which tells every skinned window of a change. Each is registered by
// its part; until then a skin loads as an empty model and nothing is sent.
struct TSkinManagerServices {
  // Reads the skin into `manager`'s model; raises to fail the load.
  void (*LoadSkin)(TsSkinManager* manager, const TSkinSource& source) = nullptr;
  // The command message with `command` and the manager to every form and control the manager skins.
  void (*Broadcast)(TsSkinManager* manager, TSkinCommand command) = nullptr;

  // What a control's skin link asks of the parts above it; without them there is no glow, no skinned
  // popup menu, no hot control and no form provider.
  // Shows a glow around `controlRect` (clipped to `visibleRect`, both on the screen) over `wnd`; answers
  // its number, or -1.
  int (*ShowGlowEffect)(const TRect& controlRect, const TRect& visibleRect, const AnsiString& section,
                        TsSkinManager* manager, HWND wnd, int state, int margin,
                        const AnsiString& item) = nullptr;
  // Hides glow `glowId` and sets it to -1.
  void (*HideGlowEffect)(int& glowId) = nullptr;
  // Frees every glow, their windows at once with `freeWindows`: a skin is applied or taken off.
  void (*FreeAllGlowEffects)(bool freeWindows) = nullptr;
  // `wnd` becomes the manager's hot control.
  void (*SetHotControl)(TsSkinManager* manager, HWND wnd) = nullptr;
  // The menu line of the form provider `provider`, whose items the skinned menus paint; false when it
  // has none.
  bool (*ProviderMenuLine)(TObject* provider, TMenuLineBackground& line) = nullptr;
  // The form of `owner` when it is a form provider; nil for any other object.
  TCustomForm* (*ProviderForm)(TObject* owner) = nullptr;
  // The form provider `owner` paints a picture as its form's background.
  bool (*ProviderShowsPicture)(TObject* owner) = nullptr;

  // What a skin change and the manager's hooks ask of the form providers, the dialog hook's providers and
  // the skinned popup menus; without them no form is held still, no dialog and no popup is told.
  // The manager that serves the form provider `provider`.
  TsSkinManager* (*ProviderManager)(TObject* provider) = nullptr;
  // The provider paints its form's frame.
  bool (*ProviderDrawsNonClient)(TObject* provider) = nullptr;
  // The provider takes its form's caption and frame afresh from the skin.
  void (*RefreshProviderFrame)(TObject* provider) = nullptr;
  // Starts the fading out of the main form at the program's end; false when the provider does not animate.
  bool (*StartHideAnimation)(TObject* provider) = nullptr;
  // Shows the applied skin on the provider's form as an animation of `time` ms up to `maxAlpha`.
  void (*AnimateSkinChange)(TObject* provider, Word time, Byte maxAlpha, TskAnimType mode) = nullptr;
  // The window of the dialog a provider of the dialog hook serves; nil once the dialog is gone.
  HWND (*DialogWindow)(TObject* provider) = nullptr;
  // Frees the handlers of the skinned popup menus, which the dialog hook made.
  void (*FreePopupMenuHandlers)() = nullptr;
  // What the dialog hook does with a CBT event once the next hook has seen it: skins the dialogs, popup
  // menus and forms that come.
  void (*DialogHookEvent)(int code, WPARAM wParam, LPARAM lParam) = nullptr;
};
TSkinManagerServices& SkinManagerServices();

// The manager that controls use when none is assigned to them; nil while there is no manager.
extern TsSkinManager* DefaultManager;
// True while a skin loads.
extern bool SkinChangingFlag;
// While set (by the skin editor's preview), a skin folder wins over a packed file of the same name.
extern bool SkinEditorPreviewFlag;
// While the skin editor's text loads, the lines read in place of the skin folder's "Options.dat"; nil
// otherwise. Borrowed from the editor's message for that load.
extern TStringList* SkinOverrideText;

class TsSkinManager : public TComponent {
  TK_CLASS(TsSkinManager)
  TK_PUBLISHED_PROPERTIES

  explicit TsSkinManager(TComponent* owner);
  ~TsSkinManager() override;
  void AfterConstruction() override;
  void Loaded() override;
  // The hot graphic control is borrowed: it may go while the mouse is over it.
  void Notification(TComponent* component, TOperation operation) override;

  // ---- published settings
  // A skin is loaded and applied; False takes it off every window.
  bool Active() const { return FActive; }
  void SetActive(bool value);
  // A stored skin's name, a folder of the skin directory, or a packed file's name with or without ".asz".
  // Setting it loads and applies the skin; a failed load keeps the old name and shows why.
  const WideString& SkinName() const { return FSkinName; }
  void SetSkinName(const WideString& value);
  // As written; GetFullSkinDirectory makes it absolute.
  const WideString& SkinDirectory() const { return FSkinDirectory; }
  void SetSkinDirectory(const WideString& value);
  TsStoredSkins* InternalSkins() const { return FInternalSkins.get(); }
  void SetInternalSkins(TsStoredSkins* value) { FInternalSkins->Assign(value); }
  // Skin text added to every skin; setting it strips the blanks of every line but comments and reloads.
  TStringList* CommonSections() const { return FCommonSections.get(); }
  void SetCommonSections(TStringList* value);
  // Degrees the whole skin's hue turns after loading.
  Longint HueOffset() const { return FHueOffset; }
  void SetHueOffset(Longint value);
  // The saturation change after loading, modulo 101 (150 acts as 49).
  Longint Saturation() const { return FSaturation; }
  void SetSaturation(Longint value);
  // True exactly for the default manager; making one default applies its skin.
  bool IsDefault() const { return DefaultManager == this; }
  void SetIsDefault(bool value);
  bool SkinnedPopups() const { return FSkinnedPopups; }
  void SetSkinnedPopups(bool value);
  TskSkinningRules SkinningRules() const { return FSkinningRules; }
  void SetSkinningRules(TskSkinningRules value) { FSkinningRules = value; }
  // Forms get layered border-and-shadow windows; only where layered windows exist.
  bool ExtendedBorders() const;
  void SetExtendedBorders(bool value);
  TskSkinEffects* Effects() const { return FEffects.get(); }
  void SetEffects(TskSkinEffects* value) { FEffects->Assign(value); }
  // The skinned menus' options.
  TskMenuSupport* MenuSupport() const { return FMenuSupport.get(); }
  void SetMenuSupport(TskMenuSupport* value) { FMenuSupport->Assign(value); }
  TskAnimEffects* AnimEffects() const { return FAnimEffects.get(); }
  void SetAnimEffects(TskAnimEffects* value) { FAnimEffects->Assign(value); }
  ThirdPartyList* ThirdParty() const { return FThirdParty.get(); }
  void SetThirdParty(ThirdPartyList* value) { FThirdParty->Assign(value); }
  // The loaded skin's VERSION with "." as decimal separator; "N/A" while no skin is applied.
  TskSkinInfo SkinInfo() const;
  // The library's version, "8.20".
  WideString Version() const { return u"8.20"; }

  TNotifyEvent OnActivate, OnDeactivate, OnBeforeChange, OnAfterChange, OnSkinListChanged;
  // Asked by the skinned menus and the dialog hook once they exist.
  TskGetExtraLineData OnGetMenuExtraLineData;
  TskGetPopupItemData OnGetPopupItemData;
  TskSysDlgInit OnSysDlgInit;

  // ---- skins there are
  WideString GetFullSkinDirectory() const;
  TSkinNameList GetSkinNames(TSkinListKinds kinds) const;
  // Each of the 21 class-name lists takes its stored string (every one its default with `force`, else
  // only the empty ones), and the lists go back into the strings.
  void InitThirdPartyLists(bool force);
  void StoreThirdPartyLists();
  const TThirdPartyClassLists& ThirdPartyClassLists() const { return FThirdPartyClassLists; }
  // The skinned drawing of the application's menus; the menu painter, or a test, puts its own.
  TsSkinableMenus* SkinableMenus() const { return FSkinableMenus.get(); }
  void SetSkinableMenus(std::unique_ptr<TsSkinableMenus> menus);

  // ---- the model
  TsSkinModel& Model() { return FModel; }
  const TsSkinModel& Model() const { return FModel; }
  TsSkinData& CommonSkinData() { return FCommonSkinData; }
  // The master bitmap of the loaded skin; nil without one. The manager owns it.
  TBitmap* MasterBitmap() const { return FMasterBitmap.get(); }
  void SetMasterBitmap(TOwned<TBitmap> bitmap) { FMasterBitmap = std::move(bitmap); }
  // Keeps an item's own image or a pattern's picture for as long as the items are loaded; answers it, for
  // the record that borrows it.
  TBitmap* KeepItemBitmap(TOwned<TBitmap> bitmap);
  TJPEGImage* KeepPatternImage(TOwned<TJPEGImage> image);
  // Frees every item with its image, and the master bitmap.
  void FreeMasks();
  // What a load replaces: the model with its images and the skin's values. A load takes it out of the
  // manager while it runs and puts it back when it fails, so that a failed load leaves nothing of its own.
  struct TLoadedSkin {
    TsSkinModel Model;
    TOwned<TBitmap> MasterBitmap;
    std::vector<TOwned<TBitmap>> ItemBitmaps;
    std::vector<TOwned<TJPEGImage>> PatternImages;
    TsSkinValues Values;
  };
  TLoadedSkin TakeLoadedSkin();
  void PutBackLoadedSkin(TLoadedSkin skin);
  // Frees every pattern with its picture.
  void FreePatterns();
  // The current skin came from a packed file or a stored skin.
  bool PackedSkin = false;

  // The shadow templates and margins of extended borders: the skin's EXBORDER item (its first state
  // inactive, its second active), else the library's default shadows; none without extended borders.
  void UpdateShadowTemplates();
  // The warnings of a skin newer than the library (dialogs left unskinned while it shows) or older than
  // version 7 (while designed, or at run time with "/sktest"); the load calls it.
  void CheckSkinVersion();

  // ---- applying (the broadcast itself is the services')
  // Tells every form and control of the loaded skin; with `repaint` they repaint too. Nothing while the
  // manager is loading: its Loaded applies the skin.
  void UpdateSkin(bool repaint);
  void UpdateSkinIfActive(bool repaint);
  // Gives every window its native look back and empties the model.
  void RemoveSkin();
  // Every skinned window takes the current skin's colours and repaints (`lockForms`: the forms wait for
  // the end of it to show the change at once).
  void RepaintForms(bool lockForms);
  // Between the two, a changed skin loads but is not applied; EndUpdate applies it once, animated only
  // with `allowAnimation`.
  void BeginUpdate() { ManualUpdate = true; }
  void EndUpdate(bool repaint, bool allowAnimation);

  bool ManualUpdate = false;
  bool HookInstalled = false;
  bool RemovingSkin = false;
  int LastShowCommand = 0;  // 0, 1 restore, 2 minimize
  HWND HotControl = nullptr;
  TGraphicControl* HotGraphicControl = nullptr;  // borrowed
  // The shadow templates of extended borders, made by the load; nil without them. The manager owns them.
  TOwned<TBitmap> ActiveShadowBitmap, InactiveShadowBitmap;
  TRect ShadowMargins{};

 private:
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  bool LoadingOrReading() const;
  // The default manager's watch over the application window, on the NT line and not while designed.
  void HookApplicationWindow(bool hook);
  // Loads the skin that SkinName names from where it is: the packed file, else the folder or a stored
  // skin. Raises what the load raises.
  // An allocation that fails is the load's error (EOutOfMemory) like any other.
  void LoadSkin();
  void FindAndLoadSkin();
  void LoadFromFolder();
  void LoadPackedSkin(const WideString& file);
  // The reload of the recolouring and border setters: the skin again, then the forms repainted.
  void ReloadSkin(bool repaint);
  // The command message with `command` and this manager to every window it skins.
  void Broadcast(TSkinCommand command);
  void FreeGlows();

  bool FActive = true;
  WideString FSkinName;
  WideString FSkinDirectory;
  Longint FHueOffset = 0;
  Longint FSaturation = 0;
  bool FSkinnedPopups = true;
  TskSkinningRules FSkinningRules{srStdForms, srStdDialogs, srThirdParty};
  bool FExtendedBorders = false;
  std::unique_ptr<TskSkinEffects> FEffects;
  std::unique_ptr<ThirdPartyList> FThirdParty;
  TThirdPartyClassLists FThirdPartyClassLists;
  std::unique_ptr<TsStoredSkins> FInternalSkins;
  TOwned<TStringList> FCommonSections;
  std::unique_ptr<TskMenuSupport> FMenuSupport;
  std::unique_ptr<TskAnimEffects> FAnimEffects;
  std::unique_ptr<TsSkinableMenus> FSkinableMenus;
  TsSkinData FCommonSkinData;
  TsSkinModel FModel;
  TOwned<TBitmap> FMasterBitmap;
  std::vector<TOwned<TBitmap>> FItemBitmaps;
  std::vector<TOwned<TJPEGImage>> FPatternImages;
};

}  // namespace tk
