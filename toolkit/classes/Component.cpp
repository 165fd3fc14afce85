// TComponent: ownership, names, free notifications, loading states and the design-position properties.
#include "toolkit/classes/Component.h"

#include <algorithm>
#include <mutex>

#include "toolkit/classes/BasicAction.h"
#include "toolkit/classes/Filer.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

// Keeps a tree of components in which each owner frees what it owns, and links between components
// that must hear of each other's end. Insertion checks names, takes the component from its former
// owner and announces it; removal and destruction announce opRemove, which Notification carries
// down through the owned components. The design position is packed into FDesignInfo and streamed
// as Left and Top. Finders of global components sit in a separate list behind a mutex.
const char* const SDuplicateName = "A component named %s already exists";
const char* const SInvalidName = "'%s' is not a valid component name";

namespace {
// Used up by the next TComponent constructor on the same thread; other threads are not affected.
thread_local bool constructingForReading = false;

struct GlobalFinders {
  std::mutex lock;
  std::vector<TFindGlobalComponent> procs;
};
GlobalFinders& globalFinders() {
  static GlobalFinders f;
  return f;
}
}  // namespace

TK_IMPLEMENT_CLASS(TComponent, TPersistent)
TK_PROPERTIES(TComponent, TK_PROPERTY(Name, Name, SetName, TK_NOT_STORED),
              TK_PROPERTY(Tag, Tag, SetTag, TK_DEFAULT(0)))

void TComponent::ConstructNextForReading(bool value) { constructingForReading = value; }

TComponent::TComponent(TComponent* owner) {
  if (constructingForReading) {
    // Cleared at once, so components a derived constructor creates are not marked too. The states
    // are set before InsertComponent, whose notifications then already see csLoading.
    constructingForReading = false;
    FComponentState.Include(csLoading).Include(csReading);
  }
  if (owner) owner->InsertComponent(this);
}

void TComponent::BeforeDestruction() { Destroying(); }

TComponent::~TComponent() {
  // Set first, so code run by the notifications below already finds the flag false.
  if (FAlive) *FAlive = false;
  Destroying();
  // Links are mutual, so both entries go before the call and the list shrinks before any handler
  // runs.
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    std::erase(other->FFreeNotifies, this);
    other->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

// The flag is made for the first watcher and shared with later ones; it outlives the component and
// reads false once the destructor has started.
TComponent::TAlive::TAlive(const TComponent* component) {
  if (!component->FAlive) component->FAlive = std::make_shared<bool>(true);
  FFlag = component->FAlive;
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) throw EListError(SListIndexError, {index});
  return FComponents[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int value) {
  if (!FOwner) return;
  auto& list = FOwner->FComponents;
  const int current = ComponentIndex();
  value = std::clamp(value, 0, static_cast<int>(list.size()) - 1);
  if (value == current) return;
  // With A, B, C, moving A to 2 first leaves B, C and then inserts at the end: B, C, A. The value
  // is thus the index after the move; 10 would be clamped to 2.
  list.erase(list.begin() + current);
  list.insert(list.begin() + value, this);
}

void TComponent::SetName(const AnsiString& value) {
  if (FName == value) return;
  if (!value.empty() && !IsValidIdent(value)) throw EComponentError(SInvalidName, {value});
  if (FOwner)
    FOwner->ValidateRename(this, FName, value);
  else
    ValidateRename(nullptr, FName, value);
  ChangeName(value);
}

// Searches the components owned here. Empty names are exempt, so unnamed components can share an
// owner; a null component, which SetName passes when there is no owner, ends the check at once.
void TComponent::ValidateRename(TComponent* component, const AnsiString& currentName,
                                const AnsiString& newName) {
  if (!component || newName.empty() || SameText(currentName, newName)) return;
  TComponent* other = FindComponent(newName);
  if (other && other != component) throw EComponentError(SDuplicateName, {newName});
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  component->ValidateContainer(this);
  // Runs before the component leaves its former owner, so a duplicate name throws with both lists
  // unchanged. The empty current name makes a named component go through the search.
  ValidateRename(component, AnsiString(), component->FName);
  ValidateInsert(component);
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  Insert(component);
  if (FComponentState.Contains(csDesigning)) component->SetDesigning(true);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (component->FOwner != this) return;
  // Taken out first, so the notification reaches the components that remain and not the one
  // leaving.
  Remove(component);
  Notification(component, opRemove);
}

void TComponent::Insert(TComponent* component) {
  FComponents.push_back(component);
  component->FOwner = this;
}

void TComponent::Remove(TComponent* component) {
  std::erase(FComponents, component);
  component->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    // Detached before it is freed: with FOwner null its destructor does not call RemoveComponent
    // again, and the siblings still owned hear of it while it is whole.
    RemoveComponent(c);
    Free(c);
  }
}

void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* c : FComponents) c->Destroying();
}

// Links both sides: a.FreeNotification(b) adds b to a's list and calls b, which adds a and calls
// back; that third call finds b present and stops. Whichever is destroyed first notifies the
// other.
void TComponent::FreeNotification(TComponent* component) {
  if (component && component != this &&
      std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(component);
    component->FreeNotification(this);
  }
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  std::erase(FFreeNotifies, component);
  if (component) std::erase(component->FFreeNotifies, this);
}

// An override needs to call this version, which drops the link to a removed component and passes
// the news to owned components at every level.
void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
  // By index: a handler may take components out of the list.
  for (size_t i = 0; i < FComponents.size(); ++i) FComponents[i]->Notification(component, operation);
}

bool TComponent::ExecuteAction(TBasicAction* action) {
  if (!action->HandlesTarget(this)) return false;
  action->ExecuteTarget(this);
  return true;
}

bool TComponent::UpdateAction(TBasicAction* action) {
  if (!action->HandlesTarget(this)) return false;
  action->UpdateTarget(this);
  return true;
}

void TComponent::SetSubComponent(bool value) {
  if (value)
    FComponentStyle.Include(csSubComponent);
  else
    FComponentStyle.Exclude(csSubComponent);
}

void TComponent::SetDesigning(bool value, bool setChildren) {
  if (value)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  if (setChildren)
    for (TComponent* c : FComponents) c->SetDesigning(value);
}

void TComponent::SetInline(bool value) {
  if (value)
    FComponentState.Include(csInline);
  else
    FComponentState.Exclude(csInline);
}

void TComponent::SetAncestor(bool value) {
  if (value)
    FComponentState.Include(csAncestor);
  else
    FComponentState.Exclude(csAncestor);
  for (TComponent* c : FComponents) c->SetAncestor(value);
}

void TComponent::ReadState(TReader* reader) { reader->ReadData(this); }
void TComponent::WriteState(TWriter* writer) { writer->WriteData(this); }

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

// FDesignInfo holds Left in its low 16 bits and Top in its high 16: Left 40 and Top 16 make
// 0x00100028. Each half is written only when it differs from the ancestor's, or from 0 without
// one.
void TComponent::DefineProperties(TFiler* filer) {
  Longint ancestorInfo = 0;
  if (Is<TComponent>(filer->Ancestor()))
    ancestorInfo = static_cast<TComponent*>(filer->Ancestor())->FDesignInfo;
  filer->DefineProperty("Left", TReaderProc(this, &TComponent::ReadLeft),
                        TWriterProc(this, &TComponent::WriteLeft),
                        (FDesignInfo & 0xFFFF) != (ancestorInfo & 0xFFFF));
  filer->DefineProperty("Top", TReaderProc(this, &TComponent::ReadTop),
                        TWriterProc(this, &TComponent::WriteTop),
                        ((FDesignInfo >> 16) & 0xFFFF) != ((ancestorInfo >> 16) & 0xFFFF));
}

void TComponent::ReadLeft(TReader* reader) {
  FDesignInfo = static_cast<Longint>((static_cast<Cardinal>(FDesignInfo) & 0xFFFF0000u) |
                                     (static_cast<Cardinal>(reader->ReadInteger()) & 0xFFFFu));
}

void TComponent::ReadTop(TReader* reader) {
  FDesignInfo = static_cast<Longint>((static_cast<Cardinal>(FDesignInfo) & 0xFFFFu) |
                                     (static_cast<Cardinal>(reader->ReadInteger()) << 16));
}

void TComponent::WriteLeft(TWriter* writer) {
  writer->WriteInteger(static_cast<Longint>(FDesignInfo & 0xFFFF));
}
void TComponent::WriteTop(TWriter* writer) {
  // The signed shift copies the sign bit down and the mask removes the copies: 0xFFF80000 gives
  // 65528.
  writer->WriteInteger(static_cast<Longint>((FDesignInfo >> 16) & 0xFFFF));
}

void RegisterFindGlobalComponent(TFindGlobalComponent proc) {
  auto& f = globalFinders();
  std::lock_guard guard(f.lock);
  if (std::find(f.procs.begin(), f.procs.end(), proc) == f.procs.end()) f.procs.push_back(proc);
}

void UnregisterFindGlobalComponent(TFindGlobalComponent proc) {
  auto& f = globalFinders();
  std::lock_guard guard(f.lock);
  std::erase(f.procs, proc);
}

TComponent* FindGlobalComponent(const AnsiString& name) {
  std::vector<TFindGlobalComponent> procs;
  {
    auto& f = globalFinders();
    std::lock_guard guard(f.lock);
    // Copied under the lock and called outside it, so a finder may itself register or unregister
    // without deadlocking on the mutex. The first non-null answer wins, in registration order.
    procs = f.procs;
  }
  for (TFindGlobalComponent proc : procs)
    if (TComponent* c = proc(name)) return c;
  return nullptr;
}

}  // namespace tk
