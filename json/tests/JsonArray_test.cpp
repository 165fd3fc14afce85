// Parsed arrays, whose items may be found by their place rather than kept in slots: every read and every
// first change gives what an array of the same items pushed one by one gives, and items kept from them
// outlive their document.
#include "json/JsonArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "json/JsonEnumerator.h"
#include "json/JsonObject.h"
#include "json/JsonWriter.h"
#include "json/tests/JsonDescribe.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

// An array's shape, as the items of its text.
struct Shape {
  const char* name;
  std::vector<WideString> items;
  // The parse leaves the items one right after another; the state machine's parse, which does not share
  // equal strings, may not.
  bool adjacent;
  bool adjacentByTheMachine;
};

WideString ArrayText(const std::vector<WideString>& items) {
  WideString text = u"[";
  for (size_t i = 0; i < items.size(); ++i) text += (i ? u"," : u"") + items[i];
  return text + u"]";
}

std::vector<WideString> Numbers(int count) {
  std::vector<WideString> items;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i * 7 - 3);
    items.emplace_back(n.begin(), n.end());
  }
  return items;
}

std::vector<Shape> Shapes() {
  return {
      {"numbers", {u"1", u"2.5", u"-3", u"40000000000", u"0.125", u"1e+300", u"7"}, true, true},
      {"mixed scalars", {u"true", u"null", u"false", u"12", u"-0.5"}, true, true},
      {"one item", {u"42"}, true, true},
      {"empty", {}, false, false},
      {"a short string repeated", {u"\"a\"", u"\"a\"", u"\"a\""}, true, false},
      {"strings between numbers",
       {u"1", u"\"a text of its own\"", u"2", u"\"\u00e9t\u00e9\"", u"3"},
       false,
       false},
      {"all but the last after one another", {u"1", u"[2]", u"3"}, false, false},
      {"nested", {u"[1,2]", u"{\"a\":1}", u"[]", u"3"}, false, false},
      {"longer than a block", Numbers(2000), false, false},
  };
}

// The same items pushed one by one, each parsed on its own: an array that keeps slots.
IJsonObjectPtr PushedArray(const std::vector<WideString>& items) {
  IJsonObjectPtr array = TJsonObject::NewOfKind(jkArray);
  for (const WideString& item : items) array->ToArray()->PushItem(ParseJson(item));
  return array;
}

WideString Outcome(bool done) { return done ? u"done" : u"failed"; }

bool ItemsAdjacent(TJsonArray* array) {
  constexpr auto kStride = static_cast<std::intptr_t>(TJsonPool::CarvedSize(sizeof(TJsonObject)));
  if (array->Length() == 0) return false;
  const auto first = reinterpret_cast<std::intptr_t>(array->ItemAt(0).Get());
  for (Longint i = 1; i < array->Length(); ++i)
    if (reinterpret_cast<std::intptr_t>(array->ItemAt(i).Get()) != first + i * kStride) return false;
  return true;
}

// Every way of reading an array gives the same for both.
void ExpectSameReads(const IJsonObjectPtr& value, const IJsonObjectPtr& model) {
  ASSERT_TRUE(value && model);
  TJsonArray* a = value->ToArray();
  TJsonArray* m = model->ToArray();
  ASSERT_TRUE(a && m);
  ASSERT_EQ(a->Length(), m->Length());
  EXPECT_EQ(a->Capacity(), m->Capacity());
  for (Longint i = -1; i <= m->Length(); ++i) {
    EXPECT_EQ(Describe(a->ItemAt(i)), Describe(m->ItemAt(i))) << i;
    EXPECT_EQ(a->ItemText(i), m->ItemText(i)) << i;
  }
  for (Longint i : {Longint(0), m->Length() - 1}) {
    const std::string path = std::to_string(i);
    EXPECT_EQ(Describe(value->ValueAt(WideString(path.begin(), path.end()))),
              Describe(model->ValueAt(WideString(path.begin(), path.end()))));
  }
  std::vector<WideString> enumerated[2];
  for (int k = 0; k < 2; ++k)
    for (auto e = (k ? model : value)->MakeEnumerator(); e->MoveNext();)
      enumerated[k].push_back(Describe(e->Current()));
  EXPECT_EQ(enumerated[0], enumerated[1]);
  EXPECT_EQ(value->ToJsonText(false, false), model->ToJsonText(false, false));
  EXPECT_EQ(value->ToJsonText(true, true), model->ToJsonText(true, true));
  EXPECT_EQ(value->MeasureText(true, false), model->MeasureText(true, false));
  TJsonUtf8WriterString utf8[2];
  ASSERT_GE(value->WriteTo(utf8[0], false, false, 0), 0);
  ASSERT_GE(model->WriteTo(utf8[1], false, false, 0), 0);
  EXPECT_EQ(utf8[0].Text(), utf8[1].Text());
}

TEST(JsonArray, ParsedArraysReadAsPushedOnes) {
  testsupport::ForEachRow(Shapes(), [](const Shape& shape) {
    const WideString text = ArrayText(shape.items);
    IJsonObjectPtr parsed = ParseJson(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(ItemsAdjacent(parsed->ToArray()), shape.adjacent);
    ExpectSameReads(parsed, PushedArray(shape.items));
    EXPECT_EQ(parsed->ToJsonText(false, false), text);  // written back as it was read
    // The state machine's parse (it reads comments) makes the same array.
    IJsonObjectPtr read = ParseJson(u"/**/" + text);
    EXPECT_EQ(ItemsAdjacent(read->ToArray()), shape.adjacentByTheMachine);
    ExpectSameReads(read, parsed);
  });
}

// The first change to a parsed array, made to it and to the same array pushed one by one: both then
// read the same, hand back the same, and the items taken from each before the change read the same
// once both arrays are gone.
TEST(JsonArray, FirstChangesOfParsedArrays) {
  struct Change {
    const char* name;
    // What the change hands back, described.
    std::function<WideString(IJsonObjectPtr& value)> apply;
  };
  auto length = [](const IJsonObjectPtr& v) { return v->ToArray()->Length(); };
  const Change changes[] = {
      {"store at the start",
       [](IJsonObjectPtr& v) { return Outcome(v->ToArray()->StoreItem(0, TJsonObject::NewInteger(99))); }},
      {"store in the middle",
       [&](IJsonObjectPtr& v) {
         return Outcome(v->ToArray()->StoreItem(length(v) / 2, TJsonObject::NewText(u"m")));
       }},
      {"store beyond the end",
       [&](IJsonObjectPtr& v) {
         return Outcome(v->ToArray()->StoreItem(length(v) + 2, TJsonObject::NewBoolean(true)));
       }},
      {"store out of bounds",
       [](IJsonObjectPtr& v) { return Outcome(v->ToArray()->StoreItem(-1, TJsonObject::NewBoolean(true))); }},
      {"push",
       [](IJsonObjectPtr& v) { return Outcome(v->ToArray()->PushItem(TJsonObject::NewInteger(5)) >= 0); }},
      {"take items",
       [](IJsonObjectPtr& v) {
         IJsonObjectPtr items[] = {TJsonObject::NewInteger(1), TJsonObject::NewInteger(2)};
         return Outcome(v->ToArray()->TakeItems(items));
       }},
      {"take the first item", [](IJsonObjectPtr& v) { return Describe(v->ToArray()->TakeItem(0)); }},
      {"take the last item",
       [&](IJsonObjectPtr& v) { return Describe(v->ToArray()->TakeItem(length(v) - 1)); }},
      {"take past the end", [&](IJsonObjectPtr& v) { return Describe(v->ToArray()->TakeItem(length(v))); }},
      {"remove all", [](IJsonObjectPtr& v) { return v->ToArray()->RemoveAll(false), WideString(); }},
      {"remove all, clearing each",
       [](IJsonObjectPtr& v) { return v->ToArray()->RemoveAll(true), WideString(); }},
      {"clear the value", [](IJsonObjectPtr& v) { return v->ClearValue(true), WideString(); }},
      {"compact", [](IJsonObjectPtr& v) { return v->ToArray()->Compact(true), WideString(); }},
      {"pack the value", [](IJsonObjectPtr& v) { return v->PackValue(true), WideString(); }},
      {"merge a copy",
       [](IJsonObjectPtr& v) {
         return v->MergeFrom(ParseJson(u"[100,\"s\",null,[1],{}]"), false), WideString();
       }},
      {"merge by reference",
       [](IJsonObjectPtr& v) { return v->MergeFrom(ParseJson(u"[true,2,3]"), true), WideString(); }},
      {"merged into another",
       [](IJsonObjectPtr& v) {
         IJsonObjectPtr into = ParseJson(u"[1,2]");
         into->MergeFrom(v, true);
         return into->ToJsonText(false, false);
       }},
      {"deep copy",
       [](IJsonObjectPtr& v) {
         IJsonObjectPtr copy = v->DeepCopy();
         copy->ToArray()->StoreItem(0, nullptr);  // the copy's change leaves the original
         v = copy->DeepCopy();
         return copy->ToJsonText(false, false);
       }},
  };
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    testsupport::ForEachRow(changes, [&](const Change& change) {
      std::vector<IJsonObjectPtr> kept[2];
      {
        IJsonObjectPtr values[2] = {ParseJson(ArrayText(shape.items)), PushedArray(shape.items)};
        for (int k = 0; k < 2; ++k)
          for (Longint i = 0; i < values[k]->ToArray()->Length(); ++i)
            kept[k].push_back(values[k]->ToArray()->ItemAt(i));
        EXPECT_EQ(change.apply(values[0]), change.apply(values[1]));
        ExpectSameReads(values[0], values[1]);
      }
      for (size_t i = 0; i < kept[1].size(); ++i) EXPECT_EQ(Describe(kept[0][i]), Describe(kept[1][i])) << i;
    });
  }
}

// A value taken out of a parsed array holds what it needs once the document is gone, whichever way it
// was taken and whichever of the document's items went first.
TEST(JsonArray, ItemsOutliveTheirDocument) {
  IJsonObjectPtr first, middle, taken, last;
  {
    IJsonObjectPtr document = ParseJson(u"[[10,20.5,true,null,40,50]]");
    TJsonArray* row = document->ToArray()->ItemAt(0)->ToArray();
    first = row->ItemAt(0);
    middle = row->ItemAt(2);
    last = row->ItemAt(5);
    taken = row->TakeItem(1);
    EXPECT_EQ(document->ToJsonText(false, false), u"[[10,true,null,40,50]]");
  }
  middle = nullptr;
  EXPECT_EQ(Describe(first), u"integer:10");
  EXPECT_EQ(Describe(taken), Describe(ParseJson(u"20.5")));
  first = nullptr;
  EXPECT_EQ(Describe(last), u"integer:50");
  last->MergeFrom(TJsonObject::NewInteger(7), false);
  EXPECT_EQ(Describe(last), u"integer:7");
}

}  // namespace
}  // namespace tk
