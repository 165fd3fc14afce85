// The value model: kinds and conversions, arrays, member tables, iteration, clearing and packing, and
// reference counting across threads.
#include "json/JsonObject.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "json/JsonArray.h"
#include "json/JsonAvlTree.h"
#include "json/JsonEnumerator.h"
#include "json/tests/JsonDescribe.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

// Null is a value object of kind jkNull, while nil is an empty pointer. KindOf and ValueHasKind
// report jkNull for both, so the kind alone cannot tell them apart: code that is about to call a
// method must test the pointer.
TEST(JsonObject, NullIsAValueNilIsNot) {
  IJsonObjectPtr null = TJsonObject::NewOfKind(jkNull);
  EXPECT_EQ(null->ToText(), u"null");
  EXPECT_FALSE(null->ToBoolean());
  EXPECT_EQ(null->ToInteger(), 0);
  EXPECT_EQ(null->ToArray(), nullptr);
  EXPECT_EQ(null->ToObjectTable(), nullptr);
  EXPECT_TRUE(ValueHasKind(null, jkNull));
  EXPECT_TRUE(ValueHasKind(IJsonObjectPtr(), jkNull));
  EXPECT_FALSE(ValueHasKind(IJsonObjectPtr(), jkString));
  EXPECT_EQ(KindOf(IJsonObjectPtr()), jkNull);
  EXPECT_EQ(KindOf(TJsonObject::NewText(u"x")), jkString);
}

TEST(JsonObject, Conversions) {
  struct Row {
    const char* name;
    IJsonObjectPtr value;
    bool boolean;
    Int64 integer;
    double real;
    Int64 currency;
    std::u16string_view text;
  };
  // Currency counts ten-thousandths, so 3.5 is 35000. Halves round to the even integer: 2.5 gives
  // 2, 3.5 gives 4, -2.5 gives -2, while -0.5001 is past the half and gives -1. An integer whose
  // ten-thousandths do not fit an Int64 saturates, as INT64_MAX does. A string is true when it is
  // not empty, even if it holds no number, and it converts only when the whole of it is a number
  // of the asked form: "1.25" gives the real 1.25 but the integer 0.
  const Row rows[] = {
      {"null", TJsonObject::NewOfKind(jkNull), false, 0, 0, 0, u"null"},
      {"true", TJsonObject::NewBoolean(true), true, 1, 1, 10000, u"true"},
      {"false", TJsonObject::NewBoolean(false), false, 0, 0, 0, u"false"},
      {"double 2.5 rounds to even", TJsonObject::NewDouble(2.5), true, 2, 2.5, 25000, u"2.5"},
      {"double 3.5 rounds to even", TJsonObject::NewDouble(3.5), true, 4, 3.5, 35000, u"3.5"},
      {"double zero", TJsonObject::NewDouble(0), false, 0, 0, 0, u"0.0"},
      {"integral double", TJsonObject::NewDouble(1000), true, 1000, 1000, 10000000, u"1000.0"},
      {"currency 3.5", TJsonObject::NewCurrency(35000), true, 4, 3.5, 35000, u"3.5"},
      {"currency 2.5", TJsonObject::NewCurrency(25000), true, 2, 2.5, 25000, u"2.5"},
      {"currency -2.5", TJsonObject::NewCurrency(-25000), true, -2, -2.5, -25000, u"-2.5"},
      {"currency -0.5001", TJsonObject::NewCurrency(-5001), true, -1, -0.5001, -5001, u"-0.5001"},
      {"currency 2", TJsonObject::NewCurrency(20000), true, 2, 2, 20000, u"2.0"},
      {"currency zero", TJsonObject::NewCurrency(0), false, 0, 0, 0, u"0"},
      {"integer", TJsonObject::NewInteger(-7), true, -7, -7, -70000, u"-7"},
      {"integer beyond currency", TJsonObject::NewInteger(INT64_MAX), true, INT64_MAX, 9.2233720368547758e18,
       INT64_MAX, u"9223372036854775807"},
      {"numeric string", TJsonObject::NewText(u"12"), true, 12, 12, 120000, u"12"},
      {"string 12x", TJsonObject::NewText(u"12x"), true, 0, 0, 0, u"12x"},
      {"decimal string", TJsonObject::NewText(u"1.25"), true, 0, 1.25, 12500, u"1.25"},
      {"empty string", TJsonObject::NewText(u""), false, 0, 0, 0, u""},
      {"array", Parse(u"[1,\"a\"]"), true, 0, 0, 0, u"[1,\"a\"]"},
      {"object", Parse(u"{}"), true, 0, 0, 0, u"{}"},
      {"method", TJsonObject::NewMethod(nullptr), true, 0, 0, 0, u""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(r.value->ToBoolean(), r.boolean);
    EXPECT_EQ(r.value->ToInteger(), r.integer);
    // This comparison allows a few units in the last place, so the conversions that must be exact
    // are checked again after the table with EXPECT_EQ.
    EXPECT_DOUBLE_EQ(r.value->ToFloat(), r.real);
    EXPECT_EQ(r.value->ToCurrency(), r.currency);
    EXPECT_EQ(r.value->ToText(), r.text);
  });
  // A currency beyond 2^53 ten-thousandths still gives the nearest double.
  EXPECT_EQ(Parse(u"66642789099569.3")->ToFloat(), 66642789099569.3);
  // In ten-thousandths this is the lowest Int64, whose magnitude has no positive Int64
  // counterpart; a conversion that negated it first would overflow.
  EXPECT_EQ(Parse(u"-922337203685477.5808")->ToFloat(), -922337203685477.5808);
}

TEST(JsonObject, ArrayStorage) {
  IJsonObjectPtr v = TJsonObject::NewOfKind(jkArray);
  TJsonArray* a = v->ToArray();
  EXPECT_EQ(a->Capacity(), 32);
  // A store past the end extends the array to index + 1. Index 40 needs 41 places, and doubling 32
  // to 64 is enough.
  EXPECT_TRUE(a->StoreItem(40, TJsonObject::NewInteger(1)));
  EXPECT_EQ(a->Length(), 41);
  EXPECT_EQ(a->Capacity(), 64);
  // The skipped places hold nil, not null values, so their item text is empty rather than "null".
  for (Longint i = 0; i < 40; ++i) EXPECT_FALSE(a->ItemAt(i));
  EXPECT_EQ(a->ItemText(40), u"1");
  EXPECT_EQ(a->ItemText(3), u"");
  // Indices from outside are checked: nothing happens and nothing is allocated.
  EXPECT_FALSE(a->StoreItem(-1, TJsonObject::NewInteger(2)));
  EXPECT_FALSE(a->StoreItem(0x7FFFFFFF, TJsonObject::NewInteger(2)));
  // The limit is a length, so the index equal to it is already one too far.
  EXPECT_FALSE(a->StoreItem(kMaxJsonArrayLength, TJsonObject::NewInteger(2)));
  EXPECT_EQ(a->Length(), 41);
  EXPECT_FALSE(a->ItemAt(-1));
  EXPECT_FALSE(a->ItemAt(41));
  EXPECT_FALSE(a->TakeItem(-1));
  EXPECT_FALSE(a->TakeItem(41));
  EXPECT_EQ(a->ItemText(-5), u"");
  EXPECT_EQ(a->Capacity(), 64);
  // Doubling, or index + 1 when doubling is not enough.
  EXPECT_TRUE(a->StoreItem(200, nullptr));
  // Doubling 64 gives 128, short of the 201 places index 200 needs, so the capacity becomes
  // exactly 201. Index 201 then needs 202, and doubling to 402 covers it. Storing nil extends the
  // array just as a value does.
  EXPECT_EQ(a->Capacity(), 201);
  EXPECT_TRUE(a->StoreItem(201, nullptr));
  EXPECT_EQ(a->Capacity(), 402);
}

TEST(JsonObject, ArrayTakeCompactRemove) {
  IJsonObjectPtr v = Parse(u"[1,2,3]");
  TJsonArray* a = v->ToArray();
  // Taking an item hands it to the caller and closes the gap, so the items after it move down by
  // one index.
  EXPECT_EQ(Describe(a->TakeItem(1)), u"integer:2");
  EXPECT_EQ(v->ToText(), u"[1,3]");
  EXPECT_EQ(a->PushItem(nullptr), 2);
  // The nil just pushed sits at index 2; storing at 5 adds nil at 3 and 4. In the text all three
  // show as null.
  a->StoreItem(5, TJsonObject::NewText(u"x"));
  EXPECT_EQ(v->ToText(), u"[1,3,null,null,null,\"x\"]");
  // Only the nil places go. The remaining items keep their order, and "x" moves from index 5 to 2.
  a->Compact(false);
  EXPECT_EQ(v->ToText(), u"[1,3,\"x\"]");
  // This second reference keeps the item alive through RemoveAll, which makes the clearing
  // visible: the 1 has become 0.
  IJsonObjectPtr kept = a->ItemAt(0);
  a->RemoveAll(true);
  EXPECT_EQ(a->Length(), 0);
  EXPECT_EQ(kept->ToInteger(), 0);  // cleared before release
}

// The storage follows the length through every operation, across the sizes where it moves and where it
// goes from the pool to the heap and back: random operations against a plain list of what the array holds.
TEST(JsonObject, ArrayItemsThroughGrowingAndShrinking) {
  struct Row {
    const char* name;
    int operations;
    int maxIndex;  // of the stores beyond the end
  };
  const Row rows[] = {
      {"a few items", 400, 12},
      {"around the first steps", 2000, 40},
      {"across the heap boundary", 3000, 300},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // The fixed seed repeats the same operations on every run, so a failure can be reproduced.
    std::mt19937 rng(20240605);
    IJsonObjectPtr v = TJsonObject::NewOfKind(jkArray);
    TJsonArray* a = v->ToArray();
    std::vector<int> model;  // -1 for nil
    for (int op = 0; op < r.operations; ++op) {
      const int n = static_cast<int>(model.size());
      // Three in eight operations push and two take, so the array tends to grow; stores beyond the
      // end make it jump. The default case empties it only one time in eight, about once in 64
      // operations, which lets it reach the larger sizes first.
      switch (rng() % 8) {
        case 0:
        case 1:
        case 2:
          // PushItem returns the index of the new item, which is the length before the push.
          ASSERT_EQ(a->PushItem(TJsonObject::NewInteger(op)), n);
          model.push_back(op);
          break;
        case 3: {
          const int index = static_cast<int>(rng() % static_cast<unsigned>(r.maxIndex + 1));
          // About one store in three puts nil, so Compact later has places to drop.
          ASSERT_TRUE(a->StoreItem(index, rng() % 3 ? TJsonObject::NewInteger(op) : nullptr));
          // Mirrors the array's own rule: a store past the end fills the places between with nil,
          // here -1.
          if (index >= n) model.resize(static_cast<size_t>(index) + 1, -1);
          // The draw that chose between a value and nil is not kept, so the array is asked which
          // it was. The number itself is compared in the loop after the switch.
          model[static_cast<size_t>(index)] = a->ItemAt(index) ? op : -1;
          break;
        }
        case 4:
        case 5:
          if (n > 0) {
            const int index = static_cast<int>(rng() % static_cast<unsigned>(n));
            const IJsonObjectPtr taken = a->TakeItem(index);
            EXPECT_EQ(taken ? static_cast<int>(taken->ToInteger()) : -1, model[static_cast<size_t>(index)]);
            model.erase(model.begin() + index);
          }
          break;
        case 6:
          a->Compact(false);
          std::erase(model, -1);
          break;
        default:
          if (rng() % 8 == 0) {
            a->RemoveAll(false);
            model.clear();
          }
          break;
      }
      ASSERT_EQ(a->Length(), static_cast<Longint>(model.size()));
      // The whole content is compared after each operation, so the message names the first
      // operation after which the two differ. A failed ASSERT leaves the lambda and so ends only
      // this row.
      for (size_t i = 0; i < model.size(); ++i) {
        const IJsonObjectPtr item = a->ItemAt(static_cast<Longint>(i));
        ASSERT_EQ(item ? static_cast<int>(item->ToInteger()) : -1, model[i])
            << "item " << i << " after " << op;
      }
    }
  });
}

TEST(JsonObject, MembersAndHashOrder) {
  IJsonObjectPtr v = TJsonObject::NewOfKind(jkObject);
  TJsonTableString* t = v->ToObjectTable();
  t->StoreMember(u"a", TJsonObject::NewInteger(1));
  t->StoreMember(u"b", TJsonObject::NewInteger(2));
  // Storing under an existing name replaces the value, so the count stays at 2.
  t->StoreMember(u"a", TJsonObject::NewInteger(3));
  EXPECT_EQ(t->Count(), 2u);
  EXPECT_EQ(t->MemberValue(u"a")->ToInteger(), 3);
  EXPECT_FALSE(t->MemberValue(u"c"));
  // Members come by descending hash.
  const bool bFirst = TJsonAvlEntry::HashName(u"b") > TJsonAvlEntry::HashName(u"a");
  // The expected order is worked out from the hashes, because members are not kept in the order
  // they were stored.
  EXPECT_EQ(v->ToText(), bFirst ? u"{\"b\":2,\"a\":3}" : u"{\"a\":3,\"b\":2}");
  EXPECT_EQ(TJsonAvlEntry::HashName(u""), 0u);
  EXPECT_EQ(TJsonAvlEntry::HashName(u"a"), 0x9E370001u + 0x61u);
  // The hash starts at 0, and each unit turns h into h * 129 + unit + 0x9E370001 in wrapping
  // 32-bit arithmetic. For "ab" the result for "a" is therefore multiplied by 129 before 0x62 and
  // the constant are added.
  EXPECT_EQ(TJsonAvlEntry::HashName(u"ab"), (0x9E370001u + 0x61u) * 129u + 0x62u + 0x9E370001u);

  TJsonObjectIter it;
  std::vector<WideString> names;
  // FirstMember already stands on a member when it returns true, so the name is read before
  // NextMember moves on.
  for (bool more = FirstMember(v, it); more; more = NextMember(it)) names.push_back(it.Name);
  EndMemberIteration(it);
  EXPECT_EQ(names, (bFirst ? std::vector<WideString>{u"b", u"a"} : std::vector<WideString>{u"a", u"b"}));
  EXPECT_FALSE(FirstMember(TJsonObject::NewInteger(1), it));
  EXPECT_FALSE(it.Iterator);
  EXPECT_FALSE(FirstMember(TJsonObject::NewOfKind(jkObject), it));
  EXPECT_TRUE(it.Iterator);  // an object always gets the iterator
  // FirstMember returned false here, yet it made an iterator, so the iteration still has to be
  // ended.
  EndMemberIteration(it);

  // TakeMember removes the entry and hands its value over, which is why a second take finds
  // nothing.
  EXPECT_EQ(t->TakeMember(u"a")->ToInteger(), 3);
  EXPECT_FALSE(t->TakeMember(u"a"));
  EXPECT_EQ(t->Count(), 1u);
}

TEST(JsonObject, Enumerator) {
  IJsonObjectPtr arr = Parse(u"[1,null,\"x\"]");
  auto e = arr->MakeEnumerator();
  std::vector<WideString> seen;
  while (e->MoveNext()) seen.push_back(Describe(e->Current()));
  // An enumerator starts before the first item, so MoveNext must come before Current. A null in
  // the array counts as an item.
  EXPECT_EQ(seen, (std::vector<WideString>{u"integer:1", u"null:null", u"string:\"x\""}));
  IJsonObjectPtr obj = Parse(u"{\"k\":true}");
  e = obj->MakeEnumerator();
  ASSERT_TRUE(e->MoveNext());
  EXPECT_EQ(e->CurrentName(), u"k");
  EXPECT_TRUE(e->Current()->ToBoolean());
  EXPECT_FALSE(e->MoveNext());
  // A scalar still gives an enumerator, one with nothing in it, so callers need no check of the
  // kind first.
  EXPECT_FALSE(TJsonObject::NewInteger(3)->MakeEnumerator()->MoveNext());
}

TEST(JsonObject, ClearAndPack) {
  IJsonObjectPtr v = Parse(u"{\"a\":[1,null,{\"b\":null}],\"s\":\"t\"}");
  IJsonObjectPtr inner = v->ValueAt(u"a");
  // Puts nil where the parsed null stood. Packing drops nil but keeps null values, so index 1
  // disappears while the member "b" stays.
  inner->ToArray()->StoreItem(1, nullptr);
  inner->ValueAt(u"2")->ToObjectTable()->StoreMember(u"c", nullptr);
  v->PackValue(true);
  EXPECT_EQ(inner->ToText(), u"[1,{\"b\":null}]");
  // Holding a reference to the member shows what clearing does to it. With false the container
  // only lets go of it and its text survives; with true it is emptied first, as "w" shows.
  IJsonObjectPtr s = v->ValueAt(u"s");
  v->ClearValue(false);
  EXPECT_EQ(v->ToText(), u"{}");
  EXPECT_EQ(s->ToText(), u"t");  // members released, not cleared
  IJsonObjectPtr w = Parse(u"{\"s\":\"t\"}");
  s = w->ValueAt(u"s");
  w->ClearValue(true);
  EXPECT_EQ(s->ToText(), u"");
  // The kind never changes.
  IJsonObjectPtr n = TJsonObject::NewInteger(5);
  n->ClearValue(false);
  EXPECT_EQ(Describe(n), u"integer:0");
}

TEST(JsonObject, SelfContainingValuesEndTheWalks) {
  IJsonObjectPtr a = Parse(u"[1]");
  // The array now holds a reference to itself, so its count cannot reach zero until that reference
  // is released. Writing it shows the inner occurrence as null instead of descending for ever.
  a->ToArray()->PushItem(a);
  EXPECT_EQ(a->ToText(), u"[1,null]");
  a->PackValue(true);
  a->ClearValue(true);  // ends; releases the inner reference
  EXPECT_EQ(a->ToText(), u"[]");
}

TEST(JsonObject, UserDataIsEachValuesOwn) {
  IJsonObjectPtr document = Parse(u"[1,\"two\",{\"three\":3},[4]]");
  TJsonArray* items = document->ToArray();
  // Only the addresses of these marks are used; their contents are never read. There is one for
  // each item of the document.
  int marks[4];
  for (Longint i = 0; i < items->Length(); ++i) {
    EXPECT_EQ(items->ItemAt(i)->UserData(), nullptr);
    items->ItemAt(i)->SetUserData(&marks[i]);
  }
  for (Longint i = 0; i < items->Length(); ++i) EXPECT_EQ(items->ItemAt(i)->UserData(), &marks[i]);
  // Marking the items leaves the container that holds them without user data.
  EXPECT_EQ(document->UserData(), nullptr);
  items->ItemAt(1)->SetUserData(nullptr);
  EXPECT_EQ(items->ItemAt(1)->UserData(), nullptr);
  EXPECT_EQ(items->ItemAt(2)->UserData(), &marks[2]);
  // A value made after one with user data was freed has none, wherever it is made.
  document = nullptr;
  // Values made here may land in memory the marked ones have just given back. The index i % 4 goes
  // round the integer, the string, the object and the array, so each kind is tried.
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(Parse(u"[1,\"two\",{},[]]")->ToArray()->ItemAt(i % 4)->UserData(), nullptr);
}

TEST(JsonObject, ReferenceCountingAcrossThreads) {
  IJsonObjectPtr shared = Parse(u"{\"a\":[1,2,3]}");
  // A plain pointer adds no reference, so the count read at the end belongs to "shared" alone.
  TJsonObject* obj = static_cast<TJsonObject*>(shared.Get());
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      // Each pass adds two references and drops both. Over 8 threads that makes 320000 increments
      // and as many decrements on one counter, and a lost update would leave the final count off 1
      // or free the value early.
      for (int i = 0; i < 20000; ++i) {
        IJsonObjectPtr copy = shared;
        IJsonObjectPtr again = copy;
      }
    });
  // The count may be compared only after every thread has ended, since a running one could still
  // hold copies.
  for (auto& th : threads) th.join();
  EXPECT_EQ(obj->RefCount(), 1);
}

}  // namespace
}  // namespace tk
