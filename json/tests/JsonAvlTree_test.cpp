// The AVL member table against std::map with the same order: random insertions and removals, checking
// order, count and balance after each operation; the nearest-neighbour lookups; deep iteration.
#include "json/JsonAvlTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace tk {
namespace {

// The table's order: descending hash, then names by UTF-16 units.
struct HashOrder {
  bool operator()(const WideString& a, const WideString& b) const {
    const Cardinal ha = TJsonAvlEntry::HashName(a), hb = TJsonAvlEntry::HashName(b);
    return ha != hb ? ha > hb : a < b;
  }
};

// The height of the subtree; fails the test when a balance factor is wrong or out of range.
int CheckedHeight(const TJsonAvlEntry* e) {
  if (!e) return 0;
  const int lesser = CheckedHeight(e->Lesser), greater = CheckedHeight(e->Greater);
  EXPECT_EQ(e->Balance, greater - lesser) << "at " << std::string(e->Name.begin(), e->Name.end());
  EXPECT_LE(std::abs(greater - lesser), 1);
  return 1 + std::max(lesser, greater);
}

void ExpectSame(const TJsonTableString& table, const std::map<WideString, Int64, HashOrder>& model) {
  ASSERT_EQ(table.Count(), model.size());
  CheckedHeight(table.Root());
  auto m = model.begin();
  for (TJsonAvlIterator it(&table); TJsonAvlEntry* e = it.Current(); it.Advance(), ++m) {
    ASSERT_NE(m, model.end());
    EXPECT_EQ(e->Name, m->first);
    EXPECT_EQ(e->Value->ToInteger(), m->second);
  }
  EXPECT_EQ(m, model.end());
  // The level-wise read gives the same order.
  std::vector<TJsonAvlEntry*> entries{nullptr};
  table.EntriesInOrder(entries);
  ASSERT_EQ(entries.size(), model.size());
  m = model.begin();
  for (const TJsonAvlEntry* e : entries) EXPECT_EQ((m++)->first, e->Name);
}

// The hash is taken several units at a time: every length up to a few steps of that, with units that make
// the arithmetic wrap, gives what the rule gives unit by unit.
TEST(JsonAvlTree, HashNameOfEveryLength) {
  const WideString units = u"a\uFFFFz\u00E9\xD83D\xDE00_0\u4E2D\uFFFE~\u0001Q";
  for (size_t length = 0; length <= units.size(); ++length) {
    const std::u16string_view name(units.data(), length);
    Cardinal expected = 0;
    for (WideChar c : name) expected = expected * 129u + Cardinal(c) + 0x9E370001u;
    EXPECT_EQ(TJsonAvlEntry::HashName(name), expected) << length << " units";
  }
}

TEST(JsonAvlTree, RandomInsertAndRemoveAgainstMap) {
  std::mt19937 rng(12345);
  TJsonTableString table;
  std::map<WideString, Int64, HashOrder> model;
  // Short names from a small alphabet, so that names repeat, collide in hash rarely and are removed often.
  auto name = [&] {
    WideString s;
    const int n = int(rng() % 3) + 1;
    for (int i = 0; i < n; ++i) s.push_back(WideChar(u'a' + rng() % 6));
    if (rng() % 10 == 0) s.push_back(WideChar(0x4E00 + rng() % 4));
    return s;
  };
  for (int step = 0; step < 3000; ++step) {
    const WideString key = name();
    if (rng() % 3 != 0) {
      const Int64 value = step;
      table.StoreMember(key, TJsonObject::NewInteger(value));
      model[key] = value;
    } else {
      IJsonObjectPtr taken = table.TakeMember(key);
      const auto it = model.find(key);
      EXPECT_EQ(static_cast<bool>(taken), it != model.end());
      if (it != model.end()) {
        EXPECT_EQ(taken->ToInteger(), it->second);
        model.erase(it);
      }
    }
    ExpectSame(table, model);
    if (HasFailure()) FAIL() << "step " << step;
  }
}

TEST(JsonAvlTree, FindEntryModes) {
  TJsonTableString table;
  std::map<WideString, Int64, HashOrder> model;
  for (int i = 0; i < 50; i += 2) {
    const std::string s = "k" + std::to_string(i);
    const WideString key(s.begin(), s.end());
    table.StoreMember(key, TJsonObject::NewInteger(i));
    model[key] = i;
  }
  for (int i = 0; i < 52; ++i) {
    const std::string s = "k" + std::to_string(i);
    const WideString key(s.begin(), s.end());
    auto after = model.upper_bound(key);
    auto at = model.lower_bound(key);
    const bool exact = at != model.end() && at->first == key;
    const WideString* before = at == model.begin() ? nullptr : &std::prev(at)->first;
    auto nameOf = [](TJsonAvlEntry* e) { return e ? e->Name : WideString(u"-"); };
    EXPECT_EQ(nameOf(table.FindEntry(key, jfmExact)), exact ? key : u"-");
    EXPECT_EQ(nameOf(table.FindEntry(key, jfmLesser)), before ? *before : u"-");
    EXPECT_EQ(nameOf(table.FindEntry(key, jfmGreater)), after != model.end() ? after->first : u"-");
    EXPECT_EQ(nameOf(table.FindEntry(key, jfmExact | jfmLesser)), exact ? key : before ? *before : u"-");
  }
}

TEST(JsonAvlTree, LargeTableIteratesInOrder) {
  // Far more entries than a fixed path of 31 could walk.
  TJsonTableString table;
  const int n = 200000;
  for (int i = 0; i < n; ++i) {
    const std::string s = std::to_string(i);
    table.StoreMember(WideString(s.begin(), s.end()), nullptr);
  }
  EXPECT_EQ(table.Count(), Cardinal(n));
  const int height = CheckedHeight(table.Root());
  EXPECT_LE(height, 25);
  int count = 0;
  const TJsonAvlEntry* previous = nullptr;
  for (TJsonAvlIterator it(&table); TJsonAvlEntry* e = it.Current(); it.Advance(), ++count) {
    if (previous) {
      EXPECT_LT(table.CompareEntries(*previous, *e), 0);
    }
    previous = e;
  }
  EXPECT_EQ(count, n);
  table.PackMembers(false);  // every value is nil
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_EQ(table.Root(), nullptr);
}

}  // namespace
}  // namespace tk
