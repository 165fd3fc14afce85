// TContainedAction and the action lists: membership, the order an action is offered in, suspension and
// shortcuts.
#include "toolkit/controls/ActionList.h"

#include <algorithm>

#include "toolkit/classes/Reader.h"
#include "toolkit/controls/Action.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/MessageGate.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

// Keeps two sides of one relation in step: a list's ordered vector of borrowed actions and each
// action's pointer back to its list. AddAction and RemoveAction are where both sides change, and
// the setters, destructors, streaming and free notifications all lead to them. Running or updating
// an action starts at the action, which asks its list first and goes on to the application only
// while nobody has handled it. Changes travel the other way, from the list or its image list to
// each action's Change.
TK_IMPLEMENT_CLASS(TContainedAction, TBasicAction)
TK_IMPLEMENT_CLASS(TCustomActionList, TComponent)
TK_IMPLEMENT_CLASS(TActionList, TCustomActionList)
TK_PROPERTIES(TActionList, TK_PROPERTY(Images, Images, SetImages),
              TK_PROPERTY(State, State, SetState, TK_DEFAULT(asNormal)),
              TK_PROPERTY(OnChange, OnChange, OnChange), TK_PROPERTY(OnExecute, OnExecute, OnExecute),
              TK_PROPERTY(OnUpdate, OnUpdate, OnUpdate))

namespace {
const TUnitRegistration kActionListUnit({TUnitId::Controls, [] { RegisterClass(&TActionList::ClassInfo); },
                                         [] { UnregisterClass(&TActionList::ClassInfo); }});
}  // namespace

// ---- TContainedAction

TContainedAction::~TContainedAction() {
  // Without this the list would keep a pointer to a destroyed action.
  if (FActionList) FActionList->RemoveAction(this);
}

namespace {
// The last offer: the application window passes the action on to the forms; true when one answered 1.
bool SendToApplication(UINT msg, TBasicAction* action) {
  // The action travels as a bare pointer in LParam. TApplication::DispatchAction tries the active
  // form with it, then the main form if that is another one.
  return Application && Application->Handle() &&
         SendPrivateMessage(Application->Handle(), msg, 0, reinterpret_cast<LPARAM>(action)) == 1;
}
}  // namespace

bool TContainedAction::Execute() {
  // A list handler that sets Handled ends the chain here, so the action's own handler does not
  // run; one that leaves it false only watches.
  if (FActionList && FActionList->ExecuteAction(this)) return true;
  if (Application && Application->ExecuteAction(this)) return true;
  if (TBasicAction::Execute()) return true;
  return SendToApplication(CM_ACTIONEXECUTE, this);
}

bool TContainedAction::Update() {
  if (FActionList && FActionList->UpdateAction(this)) return true;
  if (Application && Application->UpdateAction(this)) return true;
  if (TBasicAction::Update()) return true;
  return SendToApplication(CM_ACTIONUPDATE, this);
}

void TContainedAction::Change() {
  if (OnChange) OnChange(this);
}

void TContainedAction::SetActionList(TCustomActionList* value) {
  if (value == FActionList) return;
  // RemoveAction clears FActionList, so AddAction then finds an action without a list. A null
  // value just leaves the old list.
  if (FActionList) FActionList->RemoveAction(this);
  if (value) value->AddAction(this);
}

int TContainedAction::Index() const {
  if (!FActionList) return -1;
  const auto& list = FActionList->FActions;
  // The search succeeds because the pointer to the list and the entry in its vector are set and
  // cleared together; an action missing from the vector would get the list's size as its index.
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TContainedAction::SetIndex(int value) {
  const int current = Index();
  if (current < 0) return;
  auto& list = FActionList->FActions;
  // With three actions, 9 becomes 2 and -4 becomes 0. The list holds at least this action, so the
  // upper bound is not negative.
  value = std::clamp(value, 0, static_cast<int>(list.size()) - 1);
  if (value == current) return;
  list.erase(list.begin() + current);
  // The value is the final position, counted after the removal: moving A from 0 to 2 in A, B, C, D
  // leaves B, C, D and then gives B, C, A, D.
  list.insert(list.begin() + value, this);
}

void TContainedAction::SetCategory(const AnsiString& value) {
  if (value == FCategory) return;
  FCategory = value;
  if (FActionList) FActionList->Change();
}

TComponent* TContainedAction::GetParentComponent() const {
  return FActionList ? FActionList : TBasicAction::GetParentComponent();
}

void TContainedAction::SetParentComponent(TComponent* value) {
  // While the action is loading, the parent is ignored here; ReadState joins the list from the
  // reader's parent instead.
  if (!ComponentState().Contains(csLoading) && Is<TCustomActionList>(value))
    SetActionList(static_cast<TCustomActionList*>(value));
}

void TContainedAction::ReadState(TReader* reader) {
  TBasicAction::ReadState(reader);
  if (Is<TCustomActionList>(reader->Parent()))
    SetActionList(static_cast<TCustomActionList*>(reader->Parent()));
}

// ---- TCustomActionList

TCustomActionList::TCustomActionList(TComponent* owner)
    : TComponent(owner), FImageChangeLink(std::make_unique<TChangeLink>()) {
  FImageChangeLink->OnChange = TNotifyEvent(this, &TCustomActionList::ImageListChange);
}

// Actions are released, not deleted. Each call erases the last entry, which ends the loop, and
// clears that action's pointer, so an action that outlives the list does not call into it later.
TCustomActionList::~TCustomActionList() {
  while (!FActions.empty()) RemoveAction(FActions.back());
}

TContainedAction* TCustomActionList::Actions(int index) const {
  if (index < 0 || index >= ActionCount()) throw EListError(SListIndexError, {index});
  return FActions[static_cast<size_t>(index)];
}

void TCustomActionList::AddAction(TContainedAction* action) {
  if (!action || action->FActionList == this) return;
  // An action belongs to one list at a time; skipping this would leave it in the old list's vector
  // as well.
  if (action->FActionList) action->FActionList->RemoveAction(action);
  FActions.push_back(action);
  action->FActionList = this;
  action->FreeNotification(this);
}

void TCustomActionList::RemoveAction(TContainedAction* action) {
  auto it = std::find(FActions.begin(), FActions.end(), action);
  // Makes a second removal harmless: the action's destructor and the free notification may both
  // ask for it.
  if (it == FActions.end()) return;
  FActions.erase(it);
  action->FActionList = nullptr;
  action->RemoveFreeNotification(this);
}

void TCustomActionList::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && Is<TContainedAction>(component))
    RemoveAction(static_cast<TContainedAction*>(component));
}

bool TCustomActionList::ExecuteAction(TBasicAction* action) {
  bool handled = false;
  if (OnExecute) OnExecute(action, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* action) {
  bool handled = false;
  if (OnUpdate) OnUpdate(action, handled);
  return handled;
}

bool TCustomActionList::IsShortCut(TShortCut shortCut) {
  // scNone stands for no shortcut, so it must not be looked up as if it were a key.
  if (shortCut == scNone) return false;
  // Walks a copy, because an action that runs may add actions to the list or remove them.
  for (TContainedAction* contained : std::vector(FActions)) {
    if (!Is<TCustomAction>(contained)) continue;
    auto* action = static_cast<TCustomAction*>(contained);
    // When HandleShortCut answers false, the search goes on, so a later action with the same
    // shortcut still gets its turn.
    if (action->HasShortCut(shortCut) && action->HandleShortCut()) return true;
  }
  return false;
}

bool TCustomActionList::IsShortCut(TMessage& message) { return IsShortCut(ShortCutFromMessage(message)); }

// The change link is the only record of the image list in use; SetImages keeps no pointer besides
// it.
TCustomImageList* TCustomActionList::Images() const { return FImageChangeLink->Sender; }

void TCustomActionList::SetImages(TCustomImageList* value) {
  if (value == Images()) return;
  if (Images()) Images()->UnRegisterChanges(FImageChangeLink.get());
  if (value) value->RegisterChanges(FImageChangeLink.get());
  Change();
}

void TCustomActionList::SetState(TActionListState value) {
  if (value == FState) return;
  const TActionListState old = FState;
  FState = value;
  // Plain suspension leaves every action's Enabled value as it is, so there is nothing to save.
  if (value == asSuspended) return;
  for (TContainedAction* contained : FActions) {
    if (!Is<TCustomAction>(contained)) continue;
    auto* action = static_cast<TCustomAction*>(contained);
    // Saved values are brought back only when leaving asSuspendedEnabled, the state that stored
    // them. An action disabled before has false saved, is enabled meanwhile and is disabled again
    // here; coming from asSuspended, the values stay untouched.
    if (value == asNormal && old == asSuspendedEnabled) {
      action->SetEnabled(action->FSavedEnabledState);
    } else if (value == asSuspendedEnabled) {
      // Must be read before SetEnabled(true) below, or true would be saved for every action.
      action->FSavedEnabledState = action->Enabled();
      // Enabled through the clients, while the saved state keeps what asNormal brings back.
      FState = asNormal;
      action->SetEnabled(true);
      FState = value;
    }
  }
}

void TCustomActionList::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Actions in the list that another component owns are left out.
  for (TContainedAction* action : FActions)
    if (action->Owner() == root) proc(action);
}

void TCustomActionList::SetChildOrder(TComponent* child, int order) {
  if (Is<TContainedAction>(child) && static_cast<TContainedAction*>(child)->FActionList == this)
    static_cast<TContainedAction*>(child)->SetIndex(order);
}

void TCustomActionList::Change() {
  if (OnChange) OnChange(this);
  // The copy is taken after OnChange has run, so it includes what that handler added or removed,
  // and an action's own handler may alter the list during the loop.
  for (TContainedAction* action : std::vector(FActions)) action->Change();
}

void TCustomActionList::ImageListChange(TObject* sender) {
  if (sender == Images()) Change();
}

}  // namespace tk
