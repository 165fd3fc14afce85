// Collections: TCollection owns an ordered set of TCollectionItem objects of one item class, created
// through a class reference; TOwnedCollection belongs to an owner object.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TCollection;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

// One item of a collection. An item created for a collection is part of it from its constructor on (the
// constructors of descendants see Collection and Index); the collection is told of it (Notify cnAdded,
// Update) once it is fully constructed. Free an item (or Delete it) to take it out of its collection.
class TCollectionItem : public TPersistent {
 public:
  using MetaClass = TMetaClass<TCollectionItem, TCollection*>;
  TK_CLASS(TCollectionItem)

  explicit TCollectionItem(TCollection* collection);
  ~TCollectionItem() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  TCollection* Collection() const { return FCollection; }
  // Moves the item to another collection (nil: to none).
  void SetCollection(TCollection* value);
  // Unique within the collection for its lifetime; never reused.
  int ID() const { return FID; }
  // The item's position in its collection, -1 without one.
  int Index() const;
  // Moves the item to position `value`, shifting the items between; EListError when out of range.
  virtual void SetIndex(int value);
  AnsiString DisplayName() { return GetDisplayName(); }
  virtual void SetDisplayName(const AnsiString& value);

  TPersistent* GetOwner() override;
  // "<collection path>[<index>]".
  AnsiString GetNamePath() override;

 protected:
  // The class name unless a descendant names its items.
  virtual AnsiString GetDisplayName();
  // Tells the collection that this item (or, with `allItems`, the whole collection) changed.
  void Changed(bool allItems);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};
using TCollectionItemClass = const TCollectionItem::MetaClass*;

class TCollection : public TPersistent {
  TK_CLASS(TCollection)

  // Items are created of `itemClass` (not nil), which the collection's items must inherit from.
  explicit TCollection(TCollectionItemClass itemClass);
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;
  ~TCollection() override;

  // A new item of ItemClass at the end.
  TCollectionItem* Add();
  // A new item of ItemClass at `index` (0..Count).
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();
  TCollectionItem* FindItemID(int id) const;

  int Count() const { return FItems.Count(); }
  TCollectionItem* Items(int index) const { return static_cast<TCollectionItem*>(FItems.Items(index)); }
  // Assigns `value` to the item at `index`.
  void SetItems(int index, TCollectionItem* value) { Items(index)->Assign(value); }
  TCollectionItemClass ItemClass() const { return FItemClass; }

  // Changes between BeginUpdate and the matching EndUpdate are reported once, by EndUpdate.
  virtual void BeginUpdate();
  virtual void EndUpdate();

  // From another collection: inside one update, clears this one and adds a copy (made of this
  // collection's ItemClass and the item's Assign) of each source item in order.
  void Assign(TPersistent* source) override;
  TPersistent* Owner() { return GetOwner(); }
  // "<owner path>.<PropName>" when owned and named; the class name otherwise.
  AnsiString GetNamePath() override;
  // The name of the owner's property that holds this collection.
  const AnsiString& PropName() const { return FPropName; }
  void SetPropName(const AnsiString& value) { FPropName = value; }

 protected:
  // A change of `item`, or of the whole collection when nil, outside any update.
  virtual void Update(TCollectionItem* item) {}
  virtual void Notify(TCollectionItem* item, TCollectionNotification action) {}
  void Changed();
  int UpdateCount() const { return FUpdateCount; }

 private:
  friend class TCollectionItem;
  void AttachItem(TCollectionItem* item);
  void AnnounceItem(TCollectionItem* item);
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);
  void DetachItem(TCollectionItem* item);

  TCollectionItemClass FItemClass;
  TList FItems;
  int FUpdateCount = 0;
  int FNextID = 0;
  AnsiString FPropName;
};

class TOwnedCollection : public TCollection {
  TK_CLASS(TOwnedCollection)

  // `owner` is borrowed; it outlives the collection (it usually holds it).
  TOwnedCollection(TPersistent* owner, TCollectionItemClass itemClass)
      : TCollection(itemClass), FOwner(owner) {}

  TPersistent* GetOwner() override { return FOwner; }

 private:
  TPersistent* FOwner;
};

}  // namespace tk
