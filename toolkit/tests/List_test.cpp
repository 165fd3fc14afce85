// Pointer lists: index errors, moves and stable sorting, TObjectList ownership, TThreadList locking.
#include "toolkit/rtl/List.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

// Set to 0 by each test just before the part whose frees it counts.
int gFreed = 0;

// Counts its destructions.
class TCounted : public TObject {
 public:
  ~TCounted() override { ++gFreed; }
};

// Removes itself from a list while it is freed, as components do with their owners' lists.
class TSelfRemoving : public TCounted {
 public:
  explicit TSelfRemoving(TObjectList* list) : list_(list) {}
  // Runs while the list is dropping this item. An owning list frees what Remove takes out, so the
  // item must have left the list already, or it would be freed a second time.
  ~TSelfRemoving() override { list_->Remove(this); }
  TObjectList* list_;
};

// Only the addresses serve, as distinct items; the values are not read.
int a = 1, b = 2, c = 3, d = 4;

std::vector<void*> Items(const TList& list) { return list.List(); }

TEST(List, IndexErrorsNameTheIndexAndLeaveTheListAlone) {
  struct Row {
    const char* name;
    std::function<void(TList&)> action;
    const char* message;
  };
  // The list holds three items, so the valid indexes are 0 to 2. Insert also takes 3, which
  // appends, and so fails only from 4 on. Exchange names whichever index is bad, here the second.
  const Row rows[] = {
      {"read below", [](TList& l) { l.Items(-1); }, "List index out of bounds (-1)"},
      {"read at count", [](TList& l) { l.Items(3); }, "List index out of bounds (3)"},
      {"write past end", [](TList& l) { l.SetItems(5, &d); }, "List index out of bounds (5)"},
      {"delete at count", [](TList& l) { l.Delete(3); }, "List index out of bounds (3)"},
      {"insert past count", [](TList& l) { l.Insert(4, &d); }, "List index out of bounds (4)"},
      {"exchange second index", [](TList& l) { l.Exchange(0, 7); }, "List index out of bounds (7)"},
      {"move to count", [](TList& l) { l.Move(0, 3); }, "List index out of bounds (3)"},
      {"capacity below count", [](TList& l) { l.SetCapacity(2); }, "List capacity out of bounds (2)"},
      {"negative count", [](TList& l) { l.SetCount(-1); }, "List count out of bounds (-1)"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TList list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    try {
      r.action(list);
      FAIL();
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message, r.message);
    }
    // Checks come before changes: after a refused call the three items stand as they were.
    EXPECT_EQ(Items(list), (std::vector<void*>{&a, &b, &c}));
  });
  TList empty;
  EXPECT_THROW(empty.First(), EListError);
  EXPECT_THROW(empty.Last(), EListError);
}

TEST(List, EditingOperations) {
  TList list;
  EXPECT_EQ(list.Add(&a), 0);
  EXPECT_EQ(list.Add(&c), 1);
  list.Insert(1, &b);
  // Inserting at Count appends, and nullptr is an item like any other until Pack.
  list.Insert(3, nullptr);
  list.Add(&b);
  EXPECT_EQ(Items(list), (std::vector<void*>{&a, &b, &c, nullptr, &b}));
  EXPECT_EQ(list.IndexOf(&b), 1);
  // Removes the first of the two &b entries and returns the index it had; an item not in the list
  // gives -1.
  EXPECT_EQ(list.Remove(&b), 1);
  EXPECT_EQ(list.Remove(&d), -1);
  // Drops the null entry and closes the gap, keeping the order of the rest.
  list.Pack();
  EXPECT_EQ(Items(list), (std::vector<void*>{&a, &c, &b}));
  list.Exchange(0, 2);
  EXPECT_EQ(list.First(), &b);
  EXPECT_EQ(list.Last(), &a);
  EXPECT_EQ(list.Extract(&c), &c);
  EXPECT_EQ(list.Count(), 2);
  list.SetCapacity(10);
  EXPECT_GE(list.Capacity(), 10);
  // Growing the count fills the new places with null pointers.
  list.SetCount(4);
  EXPECT_EQ(Items(list), (std::vector<void*>{&b, &a, nullptr, nullptr}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(List, MoveShiftsTheItemsBetween) {
  struct Row {
    const char* name;
    int from, to;
    std::vector<void*> expected;
  };
  // The target is the item's index after the move. From 1 to 2, b is taken out, leaving a, c, d,
  // and goes back in at index 2: a, c, b, d.
  const Row rows[] = {
      {"first to last", 0, 3, {&b, &c, &d, &a}},
      {"last to first", 3, 0, {&d, &a, &b, &c}},
      {"one down", 1, 2, {&a, &c, &b, &d}},
      {"in place", 2, 2, {&a, &b, &c, &d}},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TList list;
    for (void* p : {&a, &b, &c, &d}) list.Add(p);
    list.Move(r.from, r.to);
    EXPECT_EQ(Items(list), r.expected);
  });
}

TEST(List, SortIsStable) {
  struct Entry {
    int key, seq;
  };
  Entry entries[] = {{2, 0}, {1, 1}, {2, 2}, {1, 3}, {0, 4}, {2, 5}};
  TList list;
  for (Entry& e : entries) list.Add(&e);
  // The comparison gives a negative, zero or positive number. Subtracting is fine for these small
  // keys but could overflow for keys far apart.
  list.Sort([](void* x, void* y) { return static_cast<Entry*>(x)->key - static_cast<Entry*>(y)->key; });
  std::vector<int> seqs;
  for (void* p : list.List()) seqs.push_back(static_cast<Entry*>(p)->seq);
  // Equal keys keep the order they were added in: key 0 gives 4, key 1 gives 1 and 3, key 2 gives
  // 0, 2 and 5.
  EXPECT_EQ(seqs, (std::vector<int>{4, 1, 3, 0, 2, 5}));
}

TEST(ObjectList, FreesOwnedObjectsThatLeave) {
  struct Row {
    const char* name;
    bool owns;
    std::function<void(TObjectList&)> action;
    int freed;
    int count;
  };
  // freed counts the objects destroyed by the action alone, count the items left after it. Putting
  // back the same object must free nothing, or the list would keep a dangling pointer. Extract
  // gives up ownership, so its row deletes the object itself.
  const Row rows[] = {
      {"delete", true, [](TObjectList& l) { l.Delete(0); }, 1, 2},
      {"remove", true, [](TObjectList& l) { l.Remove(l.Items(1)); }, 1, 2},
      {"clear", true, [](TObjectList& l) { l.Clear(); }, 3, 0},
      {"replace", true, [](TObjectList& l) { l.SetItems(0, new TCounted); }, 1, 3},
      {"put back the same object", true, [](TObjectList& l) { l.SetItems(0, l.Items(0)); }, 0, 3},
      {"extract", true, [](TObjectList& l) { delete l.Extract(l.Items(2)); }, 1, 2},
      {"not owning: delete", false, [](TObjectList& l) { l.Delete(0); }, 0, 2},
      {"not owning: clear", false, [](TObjectList& l) { l.Clear(); }, 0, 0},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // Items for a list that does not own them. Declared before the list so that they outlive it,
    // and destroyed only after the last check.
    std::vector<TCounted> unowned(r.owns ? 0 : 3);
    gFreed = 0;
    {
      TObjectList list(r.owns);
      for (int i = 0; i < 3; ++i) list.Add(r.owns ? new TCounted : &unowned[i]);
      r.action(list);
      EXPECT_EQ(gFreed, r.freed);
      EXPECT_EQ(list.Count(), r.count);
      // Starts a new count, so that the check after the block sees only what the list's destructor
      // frees.
      gFreed = 0;
    }
    EXPECT_EQ(gFreed, r.owns ? r.count : 0) << "freed by the list's destruction";
  });
}

TEST(ObjectList, ItemsRemovingThemselvesWhileFreedAreFreedOnce) {
  gFreed = 0;
  {
    TObjectList list;
    for (int i = 0; i < 4; ++i) list.Add(new TSelfRemoving(&list));
    // The item's own Remove call runs inside this Delete, and still just one item may leave: three
    // remain, not two.
    list.Delete(1);
    EXPECT_EQ(gFreed, 1);
    EXPECT_EQ(list.Count(), 3);
  }
  // One from Delete and three from the list's destructor.
  EXPECT_EQ(gFreed, 4);
}

TEST(ThreadList, SameThreadMayLockAgain) {
  TThreadList list;
  TList* outer = list.LockList();
  TList* inner = list.LockList();
  EXPECT_EQ(outer, inner);
  list.Add(&a);  // takes the lock a third time
  // Ends only the inner lock. This thread still holds the outer one, so reading the count through
  // outer is allowed.
  list.UnlockList();
  EXPECT_EQ(outer->Count(), 1);
  list.UnlockList();
  {
    TThreadListLock locked(list);
    EXPECT_EQ(locked->Items(0), &a);
  }
}

TEST(ThreadList, OtherThreadWaitsForTheLock) {
  TThreadList list;
  std::atomic<bool> started{false}, added{false};
  TList* items = list.LockList();
  std::thread worker([&] {
    started = true;
    list.Add(&a);
    added = true;
  });
  while (!started) std::this_thread::yield();
  // Gives the worker time to reach Add. With a working lock the test passes however the threads
  // are timed; the pause only makes a missing lock likely to show.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(added);
  EXPECT_EQ(items->Count(), 0);
  list.UnlockList();
  worker.join();
  EXPECT_TRUE(added);
  // The temporary lock lasts until Count has been read and compared, then lets go.
  EXPECT_EQ(TThreadListLock(list)->Count(), 1);
}

TEST(ThreadList, DuplicatesSetting) {
  TThreadList list;
  list.Add(&a);
  list.Add(&a);
  // By default a second Add of the same pointer is dropped without an error.
  EXPECT_EQ(TThreadListLock(list)->Count(), 1);
  list.SetDuplicates(dupAccept);
  list.Add(&a);
  EXPECT_EQ(TThreadListLock(list)->Count(), 2);
  list.SetDuplicates(dupError);
  EXPECT_THROW(list.Add(&a), EListError);
  list.Remove(&a);
  list.Clear();
  EXPECT_EQ(TThreadListLock(list)->Count(), 0);
}

}  // namespace
}  // namespace tk
