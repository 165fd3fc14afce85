// The control adapter: which of a form's controls it skins, and the lists of items it keeps for them.
#include "skins/forms/win32/CtrlAdapter.h"

#include <algorithm>
#include <utility>

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/SpeedButtonWnd.h"
#include "skins/core/win32/LibraryWindowTag.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/FrameAdapter.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemChildHandlers.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// Library-wide, as nested window messages may reach any form's adapter while one of them walks.
bool adapterAddingAll = false;
bool adapterRemovingAll = false;

// A label's Tag that keeps its own look; kLibraryWindowTag keeps every control out of the skin's hands.
constexpr Longint kKeepLookTag = 98;

// Null for an adapter without a provider. ThirdPartyListOf accepts that and answers -1, so
// IsSkinnable needs no check of its own.
TsSkinManager* ManagerOfAdapter(const TskCtrlAdapter* adapter) {
  return adapter->OwnerProvider ? adapter->OwnerProvider->SkinData()->GetSkinManager() : nullptr;
}

// An empty name would read "UNKNOWN": the skin data keeps none, and the handler's default applies.
void SetAdapterItemSection(TsCommonData* data, const AnsiString& section) {
  if (!section.empty()) data->SetSkinSection(section);
}

// Asks the control itself whether a skin handler already serves it, which keeps a control reached
// twice in a walk from being hooked twice.
bool ServedAlready(TWinControl* control) { return QueryControlSkinCommand(control, CmdIsHandled) == 1; }

// Gives the slot in the list, not the item. The pointer holds only until the vector changes, so
// callers finish with it before they add or remove anything.
template <class Items, class Control>
typename Items::value_type* FindAdapterItem(Items& items, const Control* control) {
  for (auto& item : items)
    if (item && item->Control == control) return &item;
  return nullptr;
}

}  // namespace

TK_IMPLEMENT_CLASS(TskCtrlAdapter, TPersistent)

TskCtrlAdapter::TskCtrlAdapter(TsSkinProvider* provider) : OwnerProvider(provider) {}

// Items with dead handlers go first, then the live ones. The labels need a step of their own, as
// destroying the list would only drop the records and leave the labels in the skin's look.
TskCtrlAdapter::~TskCtrlAdapter() {
  CleanItems();
  RemoveAllItems();
  GiveLabelsBack();
}

// Without an OnSkinItem handler the answer is yes. The handler may also rewrite `section`, which
// is passed by reference; the adding methods use the result, while IsSkinnable throws it away.
bool TskCtrlAdapter::MayAdd(TControl* control, AnsiString& section) {
  bool canBeAdded = true;
  if (OwnerProvider && OwnerProvider->OnSkinItem) OwnerProvider->OnSkinItem(control, canBeAdded, section);
  return canBeAdded;
}

bool TskCtrlAdapter::IsSkinnable(TControl* control) {
  if (!control || control->Tag() == kLibraryWindowTag) return false;
  auto* windowed = dynamic_cast<TWinControl*>(control);
  AnsiString section;
  if (!windowed) {
    if (dynamic_cast<TCustomLabel*>(control)) return MayAdd(control, section);
    // A speed button counts only when its class name is in a ThirdParty list, whereas a label
    // needs no listing.
    if (dynamic_cast<TSpeedButton*>(control) &&
        ThirdPartyListOf(ManagerOfAdapter(this), control->ClassName()) >= 0)
      return MayAdd(control, section);
    return false;
  }
  // A windowed control must already have its window, as the handler works on a window handle.
  // Testing this here also keeps OnSkinItem from being asked about controls that are served
  // already.
  if (!windowed->HandleAllocated() || ServedAlready(windowed)) return false;
  if (dynamic_cast<TCustomFrame*>(control)) return MayAdd(control, section);
  if (dynamic_cast<TForm*>(control)) {
    section = "FORM";
    return MayAdd(control, section);
  }
  // OnSkinItem is not asked on this path; AddNewItemWithSection asks it before it makes the item.
  return ThirdPartyListOf(ManagerOfAdapter(this), control->ClassName()) >= 0;
}

TskAdapterItem* TskCtrlAdapter::GetItem(int index) {
  return index >= 0 && index < Count() ? AdapterItems[static_cast<size_t>(index)].get() : nullptr;
}

void TskCtrlAdapter::AddNewItem(TWinControl* control) { AddNewItemWithSection(control, FallbackSection); }

// Routes a windowed control by its type: frames and child forms get an object of their own and no
// entry in AdapterItems, everything else gets an item. The walks pass an empty section, so unless
// OnSkinItem names one, the default of the skin data stays.
void TskCtrlAdapter::AddNewItemWithSection(TWinControl* control, const AnsiString& section) {
  if (!control || control->Tag() == kLibraryWindowTag || !control->Parent() || ServedAlready(control)) return;
  AnsiString itemSection = section;
  if (!MayAdd(control, itemSection)) return;
  // A frame is skinned by an adapter of its own, which the frame owns.
  if (dynamic_cast<TCustomFrame*>(control)) {
    Create<TsFrameAdapter>(control)->SkinData()->SetSkinSection("GROUPBOX");
    return;
  }
  if (dynamic_cast<TForm*>(control)) return AddChildForm(control, itemSection);
  TOwned<TskAdapterItem>* found = FindAdapterItem(AdapterItems, control);
  if (found) {
    TskAdapterItem* item = found->get();
    // A control that is already listed keeps its item and only takes the new section, so calling
    // again for the same control never makes a duplicate.
    SetAdapterItemSection(item->SkinData.get(), itemSection);
    // A recreated window left its handler behind.
    if (item->SkinHandler && item->SkinHandler->Detached) {
      // The old handler is freed before DoHook makes the next one, so the two never exist side by
      // side for this item.
      item->SkinHandler.reset();
      if (control->Parent()) item->DoHook(control);
    }
    return;
  }
  AdapterItems.push_back(Own(new TskAdapterItem(this)));
  TskAdapterItem* item = AdapterItems.back().get();
  item->Control = control;
  SetAdapterItemSection(item->SkinData.get(), itemSection);
  if (control->Parent()) item->DoHook(control);
  // DoHook leaves SkinHandler empty when no list names the class. Such an item would serve
  // nothing, so the one just added is taken out again.
  if (!item->SkinHandler) AdapterItems.pop_back();
}

void TskCtrlAdapter::AddChildForm(TWinControl* control, const AnsiString& section) {
  // The caller has already established by dynamic_cast that this is a TForm.
  auto* form = static_cast<TForm*>(control);
  auto* provider = Create<TsSkinProvider>(form);
  // The section is set before InitRuntime, so the provider starts up with its final section.
  provider->SkinData()->SetSkinSection(section.empty() ? AnsiString("FORM") : section);
  // Its start-up switches the system's transitions off its window.
  provider->InitRuntime();
}

void TskCtrlAdapter::AddGraphControl(TControl* control) {
  if (!control || control->Tag() == kLibraryWindowTag || !control->Parent()) return;
  auto* speed = dynamic_cast<TSpeedButton*>(control);
  // Only a default: OnSkinItem receives it next and may put another name in its place.
  AnsiString section = speed && speed->Flat() ? "SPEEDBUTTON_SMALL" : "SPEEDBUTTON";
  if (!MayAdd(control, section)) return;
  if (TOwned<TskGraphItem>* found = FindAdapterItem(GraphicItems, control)) {
    TskGraphItem* item = found->get();
    // A known button with a live handler is left alone, and its section is not changed. A dead
    // handler is replaced within the same item.
    if (!item->HandlerAlive()) {
      item->SkinHandler.reset();
      item->DoHook(control);
    }
    return;
  }
  GraphicItems.push_back(Own(new TskGraphItem(this)));
  TskGraphItem* item = GraphicItems.back().get();
  item->Control = control;
  SetAdapterItemSection(item->SkinData.get(), section);
  item->DoHook(control);
  if (!item->SkinHandler) GraphicItems.pop_back();
}

// May run many times for one label, as each walk reaches it again. The look is recorded the first
// time only, while transparency and font colour are applied on every call, so a changed skin
// colour reaches labels taken earlier.
void TskCtrlAdapter::TakeOverLabel(TControl* label) {
  auto* custom = dynamic_cast<TCustomLabel*>(label);
  TsSkinManager* manager = ManagerOfAdapter(this);
  if (!custom || custom->Tag() == kKeepLookTag || !manager) return;
  // Without this test a second walk would record the skin's own colour and transparency as the
  // original look, and GiveLabelsBack would restore the wrong one.
  const bool taken = std::any_of(TakenLabels.begin(), TakenLabels.end(),
                                 [custom](const TskTakenLabel& t) { return t.Label == custom; });
  if (!taken)
    TakenLabels.push_back({custom, custom->ControlStyle(), custom->Font()->Color(), custom->ParentFont(),
                           custom->Transparent()});
  custom->SetTransparent(true);
  // A style set by hand may still claim the label paints its whole rectangle.
  TControlStyle style = custom->ControlStyle();
  // An opaque control promises to cover its whole rectangle, so its parent need not paint beneath
  // it. A transparent label cannot keep that promise.
  style.Exclude(csOpaque);
  custom->SetControlStyle(style);
  custom->Font()->SetColor(manager->Model().GetGlobalFontColor());
}

void TskCtrlAdapter::GiveLabelsBack() {
  // While the application ends, the labels may be half gone: none of them is touched.
  const bool ending = Application && Application->Terminated();
  // The list is emptied before the first label is touched, so a second call finds nothing to
  // restore. It is emptied while the application ends too, with the labels skipped.
  for (const TskTakenLabel& taken : std::exchange(TakenLabels, {})) {
    if (ending) continue;
    taken.Label->SetTransparent(taken.Transparent);
    taken.Label->SetControlStyle(taken.Style);
    if (taken.ParentFont) {
      // A label that followed its parent takes the parent's font again, so its stored colour is
      // not needed.
      taken.Label->SetParentFont(true);
    } else {
      taken.Label->Font()->SetColor(taken.FontColor);
    }
    taken.Label->Invalidate();
  }
}

// Walks the components the container owns, then the controls placed on it, then bare system
// windows, and goes down into windowed children through AddComponentOf and AddChildControlOf. A
// control may turn up as both component and child; ServedAlready, the item lookups and the check
// in TakeOverLabel keep the second visit from adding it again.
void TskCtrlAdapter::AddAllItems(TWinControl* container) {
  TsSkinManager* manager = ManagerOfAdapter(this);
  if (adapterAddingAll || !manager || !manager->SkinningRules().Contains(srThirdParty)) return;
  // OwnerProvider cannot be null here, since the manager tested above was reached through it.
  if (!container) container = OwnerProvider->OwnerForm;
  if (!container) return;
  adapterAddingAll = true;
  // Lowers the flag on every way out, an exception included. Left up, it would make each later
  // walk return at once.
  ScopeGuard lowerFlag([] { adapterAddingAll = false; });
  // Dead items are dropped first, so a control whose handler is gone is treated as new by this
  // walk.
  CleanItems();
  // Counts are read again on each turn: a child form's new provider joins that form's components.
  for (int i = 0; i < container->ComponentCount(); ++i) AddComponentOf(container, i);
  for (int i = 0; i < container->ControlCount(); ++i) AddChildControlOf(container, i);
  AddSystemChildrenOf(container);
}

void TskCtrlAdapter::AddSystemChildrenOf(TWinControl* container) {
  // The windows inside a control that holds no controls (a combo box's edit) are its own handler's.
  if (!container->HandleAllocated() || !container->ControlStyle().Contains(csAcceptsControls)) return;
  TsSkinManager* manager = ManagerOfAdapter(this);
  // GetWindow visits direct children only; deeper windows are reached when their own toolkit
  // parent is walked.
  for (HWND child = GetWindow(container->Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // Skips windows that a toolkit control stands for, as the control walks deal with those, and
    // windows that already have a handler.
    if (FindControl(child) || GetWndHandler(child) || QueryWindowSkinCommand(child, CmdIsHandled)) continue;
    if (TskMainWnd* handler = ServeSystemChild(child, manager)) WindowHandlers.push_back(Own(handler));
  }
}

// Components that are not controls, such as timers, are passed over. A speed button changes
// nothing in this pass, as TakeOverLabel ignores whatever is not a label; AddChildControlOf adds
// it.
void TskCtrlAdapter::AddComponentOf(TWinControl* container, int index) {
  auto* control = dynamic_cast<TControl*>(container->Components(index));
  if (!control) return;
  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (IsSkinnable(control)) {
    if (windowed)
      AddNewItemWithSection(windowed, AnsiString());
    else
      TakeOverLabel(control);
  }
  if (windowed && windowed->HandleAllocated() && windowed->Parent()) {
    // The flag is lowered for the nested walk, which would otherwise return at its first test.
    adapterAddingAll = false;
    AddAllItems(windowed);
  }
}

void TskCtrlAdapter::AddChildControlOf(TWinControl* container, int index) {
  TControl* control = container->Controls(index);
  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (IsSkinnable(control)) {
    if (windowed)
      AddNewItemWithSection(windowed, AnsiString());
    else if (dynamic_cast<TSpeedButton*>(control))
      AddGraphControl(control);
    else
      TakeOverLabel(control);
  }
  // The children are walked whether or not the control itself was skinned, so a listed control on
  // a plain panel is still found.
  if (windowed && windowed->HandleAllocated() && windowed->Parent()) {
    adapterAddingAll = false;
    AddAllItems(windowed);
  }
}

// Erasing an entry frees its handler as well. The remaining entries keep their order, unlike after
// RemoveItem.
void TskCtrlAdapter::CleanItems() {
  std::erase_if(AdapterItems,
                [](const TOwned<TskAdapterItem>& item) { return !item || !item->HandlerAlive(); });
  std::erase_if(GraphicItems,
                [](const TOwned<TskGraphItem>& item) { return !item || !item->HandlerAlive(); });
  std::erase_if(WindowHandlers, [](const TOwned<TskMainWnd>& handler) { return handler->Detached; });
}

void TskCtrlAdapter::RemoveItem(int index) {
  if (index < 0 || index >= Count()) return;
  AdapterItems[static_cast<size_t>(index)].reset();
  // The last item fills the gap, so indexes do not keep their order. Removing 1 of 0..3 moves item
  // 3 into slot 1, and a loop counting upwards has to look at slot 1 again. When the last item is
  // the one removed, there is nothing to move.
  if (index != Count() - 1) AdapterItems[static_cast<size_t>(index)] = std::move(AdapterItems.back());
  AdapterItems.pop_back();
}

// Empties the three item lists but not TakenLabels, which GiveLabelsBack handles. A call that
// arrives while a removal is running returns without doing anything.
void TskCtrlAdapter::RemoveAllItems() {
  if (adapterRemovingAll) return;
  adapterRemovingAll = true;
  ScopeGuard lowerFlag([] { adapterRemovingAll = false; });
  while (!AdapterItems.empty()) AdapterItems.pop_back();
  while (!WindowHandlers.empty()) WindowHandlers.pop_back();
  // While the application ends, the buttons may be half gone: none of them is touched.
  const bool ending = Application && Application->Terminated();
  while (!GraphicItems.empty()) {
    if (TskGraphItem* item = GraphicItems.back().get(); item && ending) {
      // The button is held in two places, the item and its handler. Both pointers are cleared
      // before the item is freed.
      item->Control = nullptr;
      if (item->SkinHandler) item->SkinHandler->Button = nullptr;
    }
    GraphicItems.pop_back();
  }
}

void TskCtrlAdapter::ForgetControl(const TObject* control) {
  // Told from the component's destruction: the control is no more than a component, nothing of it is read.
  auto forget = [control](auto& item) {
    // Only addresses are compared. For a match, the item and its skin data lose their pointers to
    // the control before erase_if frees them, so their destructors find no dying control there.
    if (!item || item->Control != control) return false;
    item->Control = nullptr;
    item->SkinData->OwnerControl = nullptr;
    item->SkinData->OwnerObject = nullptr;
    return true;
  };
  std::erase_if(AdapterItems, forget);
  std::erase_if(TakenLabels, [control](const TskTakenLabel& t) { return t.Label == control; });
  // Speed button handlers keep a pointer of their own to the button, which has to be cleared as
  // well. WindowHandlers are not searched, as no toolkit control stands for those windows.
  std::erase_if(GraphicItems, [&forget](TOwned<TskGraphItem>& item) {
    if (!forget(item)) return false;
    if (item->SkinHandler) item->SkinHandler->Button = nullptr;
    return true;
  });
}

void TskCtrlAdapter::BroadcastToItems(const TMessage& message) {
  // By index: an item's answer may add or drop items.
  for (size_t i = 0; i < AdapterItems.size(); ++i) {
    TskAdapterItem* item = AdapterItems[i].get();
    // An item is passed over when its handler no longer serves a window, or when its control is
    // gone or has no parent.
    if (!item || !item->HandlerAlive() || !item->Control || !item->Control->Parent()) continue;
    // Waits for the window's answer before the next item. `item` is not used after this call, as
    // the answer may have freed it.
    SendMessageW(item->SkinHandler->HandledWnd, message.Msg, message.WParam, message.LParam);
  }
}

}  // namespace tk
