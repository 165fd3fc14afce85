// Collections: items made through the item class, Index reordering, Assign recreating items, updates
// and notifications, ownership and name paths.
#include "toolkit/rtl/Collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

// Drives a collection through adding, moving, assigning, deleting and destroying items, and checks
// its contents together with the events it reports. The test collection overrides the two hooks of
// its base class to write a text log, and the item's destructor raises this shared counter, so
// both order and lifetime can be checked. Tests clear the log or the counter right before the step
// they examine, because the setup also feeds them. The derived item class shows that items are
// made from the collection's item class, and the unrelated one shows which items are refused.
int gFreed = 0;

class TTestItem : public TCollectionItem {
  TK_CLASS(TTestItem)
  explicit TTestItem(TCollection* collection) : TCollectionItem(collection) {}
  ~TTestItem() override { ++gFreed; }

  // Copies the name from another test item, which is how names reach the new items when a
  // collection is assigned. Other sources go to the base class.
  void Assign(TPersistent* source) override {
    if (Is<TTestItem>(source)) {
      Name = static_cast<TTestItem*>(source)->Name;
      return;
    }
    TCollectionItem::Assign(source);
  }

  AnsiString Name;
};
TK_IMPLEMENT_CLASS(TTestItem, TCollectionItem)

class TDerivedItem : public TTestItem {
  TK_CLASS(TDerivedItem)
  using TTestItem::TTestItem;

 protected:
  // The prefix tells a derived item from a plain test item, whose display name is not overridden.
  AnsiString GetDisplayName() override { return "derived " + Name; }
};
TK_IMPLEMENT_CLASS(TDerivedItem, TTestItem)

// Not a TTestItem: refused by collections of TTestItem.
class TOtherItem : public TCollectionItem {
  TK_CLASS(TOtherItem)
  using TCollectionItem::TCollectionItem;
};
TK_IMPLEMENT_CLASS(TOtherItem, TCollectionItem)

// Records what the collection reports: "update:<name>|all", "added:<class>", "extracting:...",
// "deleting:...".
class TTestCollection : public TCollection {
  // The casts in Add, Item and Update rely on the item class being TTestItem or a class derived
  // from it.
  TK_CLASS(TTestCollection)
  explicit TTestCollection(TCollectionItemClass itemClass = &TTestItem::ClassInfo) : TCollection(itemClass) {}

  TTestItem* Add(const char* name) {
    // The base class makes the item and reports it before the name is set here, so a hook that
    // runs during the call sees an empty name.
    auto* item = static_cast<TTestItem*>(TCollection::Add());
    item->Name = name;
    return item;
  }
  TTestItem* Item(int index) const { return static_cast<TTestItem*>(Items(index)); }
  std::string Names() const {
    std::string s;
    for (int i = 0; i < Count(); ++i) s += Item(i)->Name;
    return s;
  }

  std::vector<std::string> log;

 protected:
  void Update(TCollectionItem* item) override {
    // A null item stands for a change to the collection as a whole, and is logged as "all".
    log.push_back("update:" + (item ? static_cast<TTestItem*>(item)->Name : std::string("all")));
  }
  void Notify(TCollectionItem* item, TCollectionNotification action) override {
    // The action is used as an index, so these texts must stay in the order of the notification
    // values.
    const char* names[] = {"added:", "extracting:", "deleting:"};
    log.push_back(names[action] + std::string(item->ClassName()));
  }
};
TK_IMPLEMENT_CLASS(TTestCollection, TCollection)

class TOwnerFixture : public TPersistent {
  TK_CLASS(TOwnerFixture)
};
TK_IMPLEMENT_CLASS(TOwnerFixture, TPersistent)

TEST(Collection, SettingIndexReorders) {
  struct Row {
    const char* name;
    int item, index;
    const char* order;
  };
  // The index is the item's place after the move: taking A from 0 to 3 shifts the others down and
  // gives "BCDA".
  const Row rows[] = {
      {"first to last", 0, 3, "BCDA"},
      {"last to first", 3, 0, "DABC"},
      {"second to third", 1, 2, "ACBD"},
      {"same index", 2, 2, "ABCD"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TTestCollection coll;
    for (const char* n : {"A", "B", "C", "D"}) coll.Add(n);
    TCollectionItem* moved = coll.Items(r.item);
    coll.log.clear();
    moved->SetIndex(r.index);
    EXPECT_EQ(coll.Names(), r.order);
    EXPECT_EQ(moved->Index(), r.index);
    // A real move reports one update, and setting the index an item already has reports none.
    EXPECT_EQ(coll.log.size(), r.item == r.index ? 0u : 1u);
  });
  TTestCollection coll;
  coll.Add("A");
  coll.Add("B");
  try {
    // With two items the last valid index is 1; the refused move must leave the order as it was.
    coll.Items(0)->SetIndex(2);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message, "List index out of bounds (2)");
  }
  EXPECT_EQ(coll.Names(), "AB");
}

TEST(Collection, AssignRecreatesItemsOfTheTargetsClass) {
  TTestCollection source;
  source.Add("x");
  source.Add("y");
  TTestCollection target(&TDerivedItem::ClassInfo);
  target.Add("old");
  // Reset after the setup, so that the count covers only what the assignment frees.
  gFreed = 0;
  target.log.clear();

  target.Assign(&source);

  EXPECT_EQ(gFreed, 1);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target.Names(), "xy");
  // "old" had ID 0, and IDs are not reused after the items are cleared, so the first new item gets
  // 1.
  EXPECT_EQ(target.Items(0)->ID(), 1) << "a new item, not the old one";
  EXPECT_EQ(target.Items(0)->ClassType(), &TDerivedItem::ClassInfo);
  EXPECT_EQ(target.Items(1)->DisplayName(), "derived y");
  EXPECT_EQ(source.Names(), "xy");
  EXPECT_EQ(source.Items(0)->ClassType(), &TTestItem::ClassInfo);
  // The old item is reported as extracted only, without "deleting", and the whole assignment ends
  // in a single update.
  EXPECT_EQ(target.log, (std::vector<std::string>{"extracting:TDerivedItem", "added:TDerivedItem",
                                                  "added:TDerivedItem", "update:all"}));

  // Assigning a collection to itself must not clear the items before they are copied.
  target.Assign(&target);
  EXPECT_EQ(target.Names(), "xy");
  try {
    target.Assign(nullptr);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "Cannot assign a nil to a TTestCollection");
  }
}

TEST(Collection, NotificationsAndUpdates) {
  TTestCollection coll;
  coll.Add("a");
  EXPECT_EQ(coll.log, (std::vector<std::string>{"added:TTestItem", "update:all"}));

  coll.log.clear();
  coll.Items(0)->SetDisplayName("ignored");
  // The update names the one item changed, and its name is still "a": this item class does not
  // store the display name.
  EXPECT_EQ(coll.log, (std::vector<std::string>{"update:a"}));

  coll.log.clear();
  coll.BeginUpdate();
  coll.Add("b");
  coll.Add("c");
  coll.Delete(0);
  // Inside BeginUpdate the notifications still arrive at once while updates are held back. Delete
  // reports "deleting" before "extracting".
  EXPECT_EQ(coll.log, (std::vector<std::string>{"added:TTestItem", "added:TTestItem", "deleting:TTestItem",
                                                "extracting:TTestItem"}));
  coll.EndUpdate();
  EXPECT_EQ(coll.log.back(), "update:all");
  EXPECT_EQ(coll.Names(), "bc");

  coll.log.clear();
  gFreed = 0;
  // Freeing an item directly also takes it out of its collection; unlike Delete, this reports no
  // "deleting".
  Free(coll.Items(0));
  EXPECT_EQ(gFreed, 1);
  EXPECT_EQ(coll.Names(), "c");
  EXPECT_EQ(coll.log, (std::vector<std::string>{"extracting:TTestItem", "update:all"}));
}

TEST(Collection, ItemsOfAnotherClassAreRefused) {
  TTestCollection coll;
  coll.Add("a");
  try {
    // The item is refused while it is being created, and the count below shows that it is not left
    // in the collection.
    TOtherItem::ClassInfo.Create(&coll);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message, "Invalid property value");
  }
  EXPECT_EQ(coll.Count(), 1);

  // An item made without a collection has no owner, so the test must free it itself.
  TOtherItem* loose = Create<TOtherItem>(nullptr);
  EXPECT_THROW(loose->SetCollection(&coll), EListError);
  EXPECT_EQ(loose->Collection(), nullptr);
  Free(loose);
}

TEST(Collection, InsertIdsMovingAndDestruction) {
  gFreed = 0;
  {
    TTestCollection coll;
    coll.Add("a");
    coll.Add("c");
    auto* b = static_cast<TTestItem*>(coll.Insert(1));
    b->Name = "b";
    EXPECT_EQ(coll.Names(), "abc");
    // IDs follow the order of creation, not position: a has 0, c has 1, and b, inserted between
    // them, has 2.
    EXPECT_EQ(b->ID(), 2);
    // With three items, 4 is beyond the end. The failed insert leaves no item behind and uses up
    // no ID, as "d" gets 3 below.
    EXPECT_THROW(coll.Insert(4), EListError);
    EXPECT_EQ(coll.Count(), 3);
    coll.Delete(0);
    EXPECT_EQ(coll.Add("d")->ID(), 3);
    EXPECT_EQ(coll.FindItemID(2), b);
    EXPECT_EQ(coll.FindItemID(0), nullptr);
    // Without an override of GetDisplayName the class name is shown, even though the item has a
    // name.
    EXPECT_EQ(b->DisplayName(), "TTestItem");

    TTestCollection other;
    // Moving an item takes it out of the old collection and appends it to the new one without
    // freeing it.
    b->SetCollection(&other);
    EXPECT_EQ(coll.Names(), "cd");
    EXPECT_EQ(other.Names(), "b");
    EXPECT_EQ(b->Collection(), &other);
    EXPECT_EQ(b->Index(), 0);
    // Drops the count from deleting "a", so that only the destruction at the end of the block is
    // measured.
    gFreed = 0;
  }
  // c and d go with the first collection and b with the second, so an item is freed by the
  // collection that holds it last.
  EXPECT_EQ(gFreed, 3);
}

TEST(Collection, OwnedCollectionNamePath) {
  // Declared before the collection, so it is destroyed after it and the owner pointer stays valid.
  TOwnerFixture owner;
  TOwnedCollection coll(&owner, &TTestItem::ClassInfo);
  coll.Add();
  coll.Add();
  EXPECT_EQ(coll.Owner(), &owner);
  EXPECT_EQ(coll.Items(1)->GetOwner(), &coll);
  // Until a property name is set, the path is just the class name; afterwards it starts at the
  // owner, and an item adds its index in brackets.
  EXPECT_EQ(coll.GetNamePath(), "TOwnedCollection");
  coll.SetPropName("Panels");
  EXPECT_EQ(coll.GetNamePath(), "TOwnerFixture.Panels");
  EXPECT_EQ(coll.Items(1)->GetNamePath(), "TOwnerFixture.Panels[1]");
}

}  // namespace
}  // namespace tk
