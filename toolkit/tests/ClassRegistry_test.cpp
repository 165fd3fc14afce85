// The registry of per-class tables: lookups through a class's ancestors, views merged from them, and
// registration from several threads at once.
#include "toolkit/rtl/ClassRegistry.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <thread>
#include <vector>

namespace tk {
namespace {

// Exercises a registry that maps class descriptors to tables, using a three-level chain of classes
// and a table that is just a name. Lookups for one class are set against walks up its ancestors,
// which pass over classes without a table. Merged views are then built from the same chain and
// must follow later registrations without disturbing a view already handed out. Last, several
// threads register and look up classes in one registry at the same time. Tables are registered by
// address and compared by address, so they are declared to live through the test.
struct TTable {
  std::string Name;
};

// TLeaf -> TMiddle -> TBase; the middle class declares no table of its own at first.
constexpr TClassInfo kBase{"TBase", nullptr};
constexpr TClassInfo kMiddle{"TMiddle", &kBase};
constexpr TClassInfo kLeaf{"TLeaf", &kMiddle};

// Writes the walk as text, nearest class first, so that one comparison checks both the order and
// the tables found.
std::string Walk(const TClassRegistry<TTable>& registry, TClass cls) {
  std::string names;
  for (const auto& [c, table] : registry.Lineage(cls))
    names += std::string(c->Name) + "=" + table->Name + ";";
  return names;
}

TEST(ClassRegistry, WalksUpThroughTheClassesThatHaveTables) {
  TClassRegistry<TTable> registry;
  const TTable base{"base"}, leaf{"leaf"}, leaf2{"leaf2"};
  registry.Register(&kBase, &base);
  registry.Register(&kLeaf, &leaf);
  EXPECT_EQ(registry.Find(&kLeaf), &leaf);
  // Find does not fall back to an ancestor: the middle class has no table, though its base does.
  EXPECT_EQ(registry.Find(&kMiddle), nullptr);
  EXPECT_EQ(Walk(registry, &kLeaf), "TLeaf=leaf;TBase=base;");
  EXPECT_EQ(Walk(registry, &kMiddle), "TBase=base;");
  EXPECT_EQ(Walk(registry, nullptr), "");
  // A second registration replaces the first.
  registry.Register(&kLeaf, &leaf2);
  EXPECT_EQ(Walk(registry, &kLeaf), "TLeaf=leaf2;TBase=base;");
  int visited = 0;
  registry.ForEach([&](TClass, const TTable&) { ++visited; });
  // Three registrations were made for two classes, so the replaced table must not be counted.
  EXPECT_EQ(visited, 2);
}

TEST(ClassRegistry, ViewsFollowRegistrationAndStayValid) {
  // The merge appends a class's own name, so the resulting text shows the order of merging: base
  // first, the class itself last.
  TClassViewRegistry<TTable, std::string> registry(
      [](std::string& view, const TTable& own) { view += own.Name + ";"; });
  const TTable base{"base"}, middle{"middle"}, leaf{"leaf"};
  registry.Register(&kBase, &base);
  registry.Register(&kLeaf, &leaf);
  const std::string& before = registry.ViewOf(&kLeaf);
  EXPECT_EQ(before, "base;leaf;");
  // With no registration in between, the same view object is returned, not an equal copy.
  EXPECT_EQ(&registry.ViewOf(&kLeaf), &before);
  // Registering an ancestor must refresh the views of the classes below it, here the leaf's.
  registry.Register(&kMiddle, &middle);
  EXPECT_EQ(registry.ViewOf(&kLeaf), "base;middle;leaf;");
  EXPECT_EQ(before, "base;leaf;");  // still readable by whoever holds it
}

TEST(ClassRegistry, RegistersFromSeveralThreads) {
  constexpr int kThreads = 4, kClasses = 100;
  TClassRegistry<TTable> registry;
  const TTable table{"t"};
  std::deque<TClassInfo> classes;  // stable addresses
  // The list is complete before a thread starts, so the threads only read it; they take separate
  // ranges, such as 100 to 199 for thread 1.
  for (int i = 0; i < kThreads * kClasses; ++i) classes.push_back({"T", &kBase});
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop changes it while threads are
    // running.
    threads.emplace_back([&, t] {
      for (int i = t * kClasses; i < (t + 1) * kClasses; ++i) {
        registry.Register(&classes[i], &table);
        EXPECT_EQ(registry.Find(&classes[i]), &table);
      }
    });
  }
  // Joining first makes the count below see the finished registrations.
  for (std::thread& t : threads) t.join();
  int visited = 0;
  registry.ForEach([&](TClass, const TTable&) { ++visited; });
  EXPECT_EQ(visited, kThreads * kClasses);
}

}  // namespace
}  // namespace tk
