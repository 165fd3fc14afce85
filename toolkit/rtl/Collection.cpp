// TCollectionItem, TCollection and TOwnedCollection.
#include "toolkit/rtl/Collection.h"

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {
const char* const SInvalidProperty = "Invalid property value";
const char* const SItemNamePath = "%s[%d]";
}  // namespace

TK_IMPLEMENT_CLASS(TCollectionItem, TPersistent)
TK_IMPLEMENT_CLASS(TCollection, TPersistent)
TK_IMPLEMENT_CLASS(TOwnedCollection, TCollection)

// ---- TCollectionItem

TCollectionItem::TCollectionItem(TCollection* collection) {
  // Only links the item and gives it an ID. The class check and the notifications follow in
  // AfterConstruction.
  if (collection) collection->AttachItem(this);
}

// Only reached with a collection when the item was not freed with Free (or its construction failed):
// the collection then drops it without notifications.
TCollectionItem::~TCollectionItem() {
  if (FCollection) FCollection->DetachItem(this);
}

// The collection's notifications wait until the item is whole, so that they see its real class.
void TCollectionItem::AfterConstruction() {
  TPersistent::AfterConstruction();
  if (FCollection) FCollection->AnnounceItem(this);
}

void TCollectionItem::BeforeDestruction() {
  TPersistent::BeforeDestruction();
  // Leaves through RemoveItem while the item is still whole, so cnExtracting sees its real class.
  // FCollection is then null and the destructor has nothing left to detach.
  SetCollection(nullptr);
}

// Moves the item between collections, leaving the old one first. Joining goes through AttachItem,
// so the item is appended at the end and gets a new ID.
void TCollectionItem::SetCollection(TCollection* value) {
  if (FCollection == value) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (value) value->InsertItem(this);
}

int TCollectionItem::Index() const {
  return FCollection ? FCollection->FItems.IndexOf(const_cast<TCollectionItem*>(this)) : -1;
}

void TCollectionItem::SetIndex(int value) {
  int current = Index();
  // An item without a collection has index -1 and stops here, before FCollection is used.
  if (current < 0 || current == value) return;
  FCollection->FItems.Move(current, value);
  // A move shifts the neighbours' indexes too, so the whole collection is reported as changed.
  Changed(true);
}

// The base item stores no name, so the value is ignored and only the change is reported.
void TCollectionItem::SetDisplayName(const AnsiString& value) { Changed(false); }

AnsiString TCollectionItem::GetDisplayName() { return AnsiString(ClassName()); }

void TCollectionItem::Changed(bool allItems) {
  // Update receives the changed item, or null for the whole collection. Inside BeginUpdate and
  // EndUpdate nothing is sent; the outermost EndUpdate reports once for all.
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(allItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() { return FCollection; }

AnsiString TCollectionItem::GetNamePath() {
  if (!FCollection) return AnsiString(ClassName());
  return Format(SItemNamePath, {FCollection->GetNamePath(), Index()});
}

// ---- TCollection

TCollection::TCollection(TCollectionItemClass itemClass) : FItemClass(itemClass) {}

TCollection::~TCollection() {
  // Keeps Update from being called during destruction: the pair in Clear takes the count from 1 to
  // 2 and back to 1, never to 0.
  FUpdateCount = 1;
  Clear();
}

// Nothing is added to FItems here, because the item's constructor attaches itself to the
// collection it is given.
TCollectionItem* TCollection::Add() { return FItemClass->Create(this); }

TCollectionItem* TCollection::Insert(int index) {
  // An index equal to Count() is allowed and appends. The check precedes Add, so a bad index
  // creates no item.
  if (index < 0 || index > Count()) throw EListError(SListIndexError, {index});
  TCollectionItem* item = Add();
  // The item is first appended and then moved: Insert(1) on three items adds it at 3 and moves it
  // to 1.
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(int index) {
  TCollectionItem* item = Items(index);
  // Sent while the item is still in the list. Freeing it then sends cnExtracting through
  // RemoveItem, so a deletion notifies twice, whereas Clear sends only cnExtracting.
  Notify(item, cnDeleting);
  Free(item);
}

void TCollection::Clear() {
  if (Count() == 0) return;
  BeginUpdate();
  // The guard restores the count even if freeing an item throws. Each Free takes its item out of
  // FItems, which is what ends the loop; going from the end saves shifting the rest.
  ScopeGuard end([&] { EndUpdate(); });
  while (Count() > 0) Free(Items(Count() - 1));
}

TCollectionItem* TCollection::FindItemID(int id) const {
  for (void* p : FItems.List()) {
    auto* item = static_cast<TCollectionItem*>(p);
    if (item->FID == id) return item;
  }
  return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  // A surplus EndUpdate is ignored, so the count can't go below zero.
  if (FUpdateCount == 0) return;
  --FUpdateCount;
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

// Assigning a collection to itself keeps it as it is (clearing first would lose the items).
void TCollection::Assign(TPersistent* source) {
  auto* src = Is<TCollection>(source) ? static_cast<TCollection*>(source) : nullptr;
  if (!src) {
    TPersistent::Assign(source);
    return;
  }
  if (src == this) return;
  BeginUpdate();
  // Clear nests inside this update, so emptying and refilling lead to a single Update at the end.
  ScopeGuard end([&] { EndUpdate(); });
  Clear();
  for (int i = 0; i < src->Count(); ++i) Add()->Assign(src->Items(i));
}

AnsiString TCollection::GetNamePath() {
  AnsiString result(ClassName());
  TPersistent* owner = GetOwner();
  if (!owner || FPropName.empty()) return result;
  AnsiString path = owner->GetNamePath();
  // With an owner path "Grid1" and the property name "Columns" this gives "Grid1.Columns", and the
  // item at index 2 then reports "Grid1.Columns[2]".
  return path.empty() ? result : path + "." + FPropName;
}

void TCollection::AttachItem(TCollectionItem* item) {
  FItems.Add(item);
  item->FCollection = this;
  // IDs only count up and are not handed out again after a removal, so unlike the index an ID
  // stays with its item while others come and go.
  item->FID = FNextID++;
}

void TCollection::AnnounceItem(TCollectionItem* item) {
  // The item is already in FItems at this point; if this throws, its destructor takes it out again
  // through DetachItem.
  if (!item->InheritsFrom(FItemClass)) throw EListError(SInvalidProperty);
  Notify(item, cnAdded);
  Changed();
}

void TCollection::InsertItem(TCollectionItem* item) {
  // Checked before attaching, so a refused item leaves this collection unchanged.
  if (!item->InheritsFrom(FItemClass)) throw EListError(SInvalidProperty);
  AttachItem(item);
  Notify(item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
  // Notified before detaching, so that the receiver can still read the item's index and
  // collection.
  Notify(item, cnExtracting);
  DetachItem(item);
  Changed();
}

void TCollection::DetachItem(TCollectionItem* item) {
  FItems.Remove(item);
  item->FCollection = nullptr;
}

}  // namespace tk
