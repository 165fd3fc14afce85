// The control adapter's items: the handler each ThirdParty list stands for, made on the control's window.
#include <array>

#include "skins/controls/win32/ButtonWnd.h"
#include "skins/controls/win32/CheckBoxWnd.h"
#include "skins/controls/win32/ComboBoxWnd.h"
#include "skins/controls/win32/EditWnd.h"
#include "skins/controls/win32/GridWnd.h"
#include "skins/controls/win32/GroupBoxWnd.h"
#include "skins/controls/win32/ListViewWnd.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/PageWnd.h"
#include "skins/controls/win32/PanelWnd.h"
#include "skins/controls/win32/ScrollBarWnd.h"
#include "skins/controls/win32/ScrollBoxWnd.h"
#include "skins/controls/win32/SpeedButtonWnd.h"
#include "skins/controls/win32/SpinWnd.h"
#include "skins/controls/win32/StatusBarWnd.h"
#include "skins/controls/win32/TabWnd.h"
#include "skins/controls/win32/ToolBarTkWnd.h"
#include "skins/controls/win32/TreeWnd.h"
#include "skins/controls/win32/VirtualTreeWnd.h"
#include "skins/controls/win32/WWComboBoxWnd.h"
#include "skins/core/win32/LibraryWindowTag.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/CtrlAdapter.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/ScrollBar.h"
#include "toolkit/controls/WinControl.h"

namespace tk {

namespace {

constexpr int kThirdScrollBar = 20;

// The handler of each list, by index, and the section it takes when the item names none. The name is
// always given: handed an empty one, a handler's skin data would read "UNKNOWN" and paint nothing. Panels
// are the exception, choosing their section from their bevels when given none.
struct TAdapterHandlerChoice {
  const TskMainWnd::MetaClass* Handler;
  const char* SectionWhenEmpty;
};

const std::array<TAdapterHandlerChoice, kThirdPartyCategoryCount> kAdapterHandlers = {{
    {&TskEditWnd::ClassInfo, "EDIT"},                // ThirdEdits
    {&TskBtnWnd::ClassInfo, "BUTTON"},               // ThirdButtons
    {&TskBitBtnWnd::ClassInfo, "BUTTON"},            // ThirdBitBtns
    {&TskCheckBoxWnd::ClassInfo, "CHECKBOX"},        // ThirdCheckBoxes
    {&TskComboBoxWnd::ClassInfo, "COMBOBOX"},        // ThirdComboBoxes
    {&TskGridWnd::ClassInfo, "EDIT"},                // ThirdGrids
    {&TskGroupBoxWnd::ClassInfo, "GROUPBOX"},        // ThirdGroupBoxes
    {&TskListViewWnd::ClassInfo, "EDIT"},            // ThirdListViews
    {&TskPanelWnd::ClassInfo, nullptr},              // ThirdPanels
    {&TskTreeViewWnd::ClassInfo, "EDIT"},            // ThirdTreeViews
    {&TskWWComboBoxWnd::ClassInfo, "COMBOBOX"},      // ThirdWWEdits
    {&TskGridEhWnd::ClassInfo, "EDIT"},              // ThirdGridEh
    {&TskVirtualTreeViewWnd::ClassInfo, "EDIT"},     // ThirdVirtualTrees
    {&TskPageControlWnd::ClassInfo, "PAGECONTROL"},  // ThirdPageControl
    {&TskTabControlWnd::ClassInfo, "PAGECONTROL"},   // ThirdTabControl
    {&TskToolBarTkWnd::ClassInfo, "TOOLBAR"},        // ThirdToolBar
    {&TskStatusBarWnd::ClassInfo, "STATUSBAR"},      // ThirdStatusBar
    {nullptr, nullptr},                              // ThirdSpeedButton: graphic items, no window
    {&TskScrollBoxWnd::ClassInfo, "PANEL_LOW"},      // ThirdScrollControl
    {&TskSpinWnd::ClassInfo, "BUTTON"},              // ThirdUpDown
    {&TskSBWnd::ClassInfo, "CHECKBOX"},              // ThirdScrollBar
}};

TsSkinManager* AdapterManagerOf(const TskCtrlAdapter* adapter) {
  return adapter && adapter->OwnerProvider ? adapter->OwnerProvider->SkinData()->GetSkinManager() : nullptr;
}

TOwned<TsCommonData> NewAdapterSkinData(TPersistent* item) {
  TOwned<TsCommonData> data = Own(new TsCommonData(item, /*createCacheBmp=*/true));
  data->ControlKind = kAdapterItemKind;
  return data;
}

// The stand-alone scroll bar reads its range from the toolkit's control, which a press must not focus.
void LinkScrollBarControl(TskMainWnd* handler, TWinControl* control) {
  auto* bar = dynamic_cast<TScrollBar*>(control);
  auto* sb = dynamic_cast<TskSBWnd*>(handler);
  if (!bar || !sb) return;
  sb->ScrollBarCtrl = bar;
  bar->SetTabStop(false);
  sb->LoadInfoFromControl();
  sb->RepaintBar();
}

}  // namespace

int ThirdPartyListOf(TsSkinManager* manager, std::string_view className) {
  if (!manager) return -1;
  const TThirdPartyClassLists& lists = manager->ThirdPartyClassLists();
  const AnsiString name(className);
  for (int i = 0; i < kThirdPartyCategoryCount; ++i)
    if (const auto& list = lists[static_cast<size_t>(i)]; list && list->IndexOf(name) >= 0) return i;
  return -1;
}

TK_IMPLEMENT_CLASS(TskAdapterItem, TPersistent)

TskAdapterItem::TskAdapterItem(TskCtrlAdapter* owner)
    : SkinData(NewAdapterSkinData(this)), OwnerAdapter(owner) {}

TskAdapterItem::~TskAdapterItem() {
  // The handler reads the skin data as it lets the window go.
  SkinHandler.reset();
  SkinData.reset();
}

bool TskAdapterItem::HandlerAlive() const { return SkinHandler && !SkinHandler->Detached; }

void TskAdapterItem::DoHook(TWinControl* control) {
  if (!control || control->Tag() == kLibraryWindowTag || !control->HandleAllocated() || !control->Parent())
    return;
  if (QueryControlSkinCommand(control, CmdIsHandled) == 1) return;
  Control = control;
  SkinData->OwnerControl = control;
  SkinData->OwnerObject = control;
  TsSkinManager* manager = AdapterManagerOf(OwnerAdapter);
  const int list = ThirdPartyListOf(manager, control->ClassName());
  if (list < 0) return;
  const TAdapterHandlerChoice& choice = kAdapterHandlers[static_cast<size_t>(list)];
  if (!choice.Handler) return;
  AnsiString section = SkinData->SkinSection();
  if (section.empty() && choice.SectionWhenEmpty) section = choice.SectionWhenEmpty;
  SkinHandler = Own(choice.Handler->Create(control->Handle(), SkinData.get(), manager, section, true));
  if (list == kThirdScrollBar) LinkScrollBarControl(SkinHandler.get(), control);
}

TK_IMPLEMENT_CLASS(TskGraphItem, TPersistent)

TskGraphItem::TskGraphItem(TskCtrlAdapter* owner) : SkinData(NewAdapterSkinData(this)), OwnerAdapter(owner) {}

TskGraphItem::~TskGraphItem() {
  SkinHandler.reset();
  SkinData.reset();
}

bool TskGraphItem::HandlerAlive() const { return SkinHandler && !SkinHandler->Detached; }

void TskGraphItem::DoHook(TControl* control) {
  if (!control || control->Tag() == kLibraryWindowTag) return;
  Control = control;
  SkinData->OwnerControl = control;
  SkinData->OwnerObject = control;
  SkinHandler = Own(Create<TskSpeedButtonHandler>(control, SkinData->SkinSection(),
                                                  AdapterManagerOf(OwnerAdapter), SkinData.get()));
}

}  // namespace tk
