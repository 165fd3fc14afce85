// Pooled storage of values: what outlives its document, documents freed on other threads, texts of
// every length, member names and equal strings shared in a document, and parsed arrays that hold what
// items pushed one by one would.
#include "json/JsonPool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "json/JsonArray.h"
#include "json/JsonAvlTree.h"
#include "json/JsonObject.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

// A document of many values, so that it spans many of the pool's blocks.
WideString ManyRecords(int count) {
  WideString text = u"[";
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    text += (i ? u"," : u"") + WideString(u"{\"id\":") + WideString(n.begin(), n.end()) +
            u",\"name\":\"record " + WideString(n.begin(), n.end()) + u"\",\"tags\":[1,2.5,true,null]}";
  }
  return text + u"]";
}

TEST(JsonPool, AValueKeptFromItsDocumentStaysWhole) {
  IJsonObjectPtr kept;
  IJsonObjectPtr keptText;
  {
    IJsonObjectPtr document = ParseJson(ManyRecords(5000));
    ASSERT_TRUE(document);
    kept = document->ToArray()->ItemAt(2500);
    keptText = document->ToArray()->ItemAt(4999)->ValueAt(u"name");
  }
  // The document and every other value are gone; what was kept reads (and, under the address
  // sanitizer, is known to be live memory).
  ASSERT_TRUE(kept);
  IJsonObjectPtr same = ParseJson(u"{\"id\":2500,\"name\":\"record 2500\",\"tags\":[1,2.5,true,null]}");
  EXPECT_EQ(kept->ToText(), same->ToText());
  EXPECT_EQ(kept->IntAt(u"id"), 2500);
  EXPECT_EQ(kept->TextAt(u"name"), u"record 2500");
  EXPECT_EQ(kept->ValueAt(u"tags")->ToText(), u"[1,2.5,true,null]");
  EXPECT_EQ(keptText->ToText(), u"record 4999");
  // Changing what was kept makes new values beside the old ones.
  kept->StoreTextAt(u"name", u"renamed");
  kept->StoreIntAt(u"id", 7);
  EXPECT_EQ(kept->TextAt(u"name"), u"renamed");
  EXPECT_EQ(kept->IntAt(u"id"), 7);
}

TEST(JsonPool, DocumentsFreedAndChangedOnOtherThreads) {
  // Each thread parses, hands its document to the next, and frees the one it was given: every block
  // is freed by a thread that did not make it, while the threads keep making values of their own.
  constexpr int kThreads = 4;
  std::vector<IJsonObjectPtr> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] { made[static_cast<size_t>(t)] = ParseJson(ManyRecords(2000)); });
  for (auto& th : threads) th.join();
  threads.clear();
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      IJsonObjectPtr mine = std::move(made[static_cast<size_t>((t + 1) % kThreads)]);
      for (int i = 0; i < 2000; i += 3) mine->ToArray()->StoreItem(i, TJsonObject::NewInteger(i));
      EXPECT_EQ(mine->ToArray()->ItemAt(3)->ToInteger(), 3);
      EXPECT_EQ(mine->ToArray()->ItemAt(4)->TextAt(u"name"), u"record 4");
    });
  for (auto& th : threads) th.join();
}

// Memory taken by a thread as it ends, filled with a pattern that is no pointer, and freed by the test
// once the thread is gone.
std::vector<void*> scribbled;

// Ends a thread by taking, and filling, whatever small pieces of memory the thread's end has freed so
// far. Where the runtime frees a thread's thread-local storage before running the destructors of its
// thread-local objects (mingw-w64's emulated TLS does), anything in the library still reading such an
// object at that point reads this pattern and faults at once instead of only when another thread
// happens to reuse the memory.
// Only threads that touch it run its destructor.
struct TThreadEndScribbler {
  bool Touched = false;
  ~TThreadEndScribbler() {
    for (size_t size = 8; size <= 256; size += 8)
      for (int i = 0; i < 8; ++i) {
        void* p = std::malloc(size);
        if (!p) continue;
        std::memset(p, 0xA5, size);
        scribbled.push_back(p);
      }
  }
};
thread_local TThreadEndScribbler scribbler;

TEST(JsonPool, AThreadThatMadeValuesEndsWhileWhatItFreesIsReused) {
  IJsonObjectPtr kept;
  scribbled.reserve(1024);
  std::thread maker([&] {
    kept = ParseJson(ManyRecords(300));
    IJsonObjectPtr loose = TJsonObject::NewInteger(1);
    // Set up after the values, so that at the thread's end its destructor runs before any the library
    // set up while making them.
    scribbler.Touched = true;
  });
  maker.join();
  for (void* p : scribbled) std::free(p);
  scribbled.clear();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->ToArray()->ItemAt(299)->TextAt(u"name"), u"record 299");
  IJsonObjectPtr again = ParseJson(ManyRecords(300));
  EXPECT_EQ(again->ToText(), kept->ToText());
}

TEST(JsonPool, TextsOfEveryLength) {
  struct Row {
    const char* name;
    size_t length;
  };
  // Around the longest text the pool holds, and far beyond it.
  const size_t pooled = (TJsonPool::kMaxPooled - 8) / 2;
  const Row rows[] = {{"empty", 0},
                      {"one unit", 1},
                      {"short", 7},
                      {"the longest pooled", pooled},
                      {"one beyond", pooled + 1},
                      {"long", 100000}};
  testsupport::ForEachRow(rows, [](const Row& row) {
    WideString text(row.length, u'x');
    if (row.length) text[row.length - 1] = u'\x00e9';
    IJsonObjectPtr parsed = ParseJson(u"[\"" + text + u"\"]");
    ASSERT_TRUE(parsed);
    IJsonObjectPtr value = parsed->ToArray()->ItemAt(0);
    EXPECT_EQ(value->ToText(), text);
    EXPECT_EQ(value->DeepCopy()->ToText(), text);
    IJsonObjectPtr made = TJsonObject::NewText(text);
    EXPECT_EQ(made->OrderAgainst(value), jsoEqual);
    made->MergeFrom(TJsonObject::NewText(u"other"), false);
    EXPECT_EQ(made->ToText(), u"other");
    made->MergeFrom(made, false);  // a text merged from itself
    EXPECT_EQ(made->ToText(), u"other");
    value->ClearValue(false);
    EXPECT_EQ(value->ToText(), u"");
    EXPECT_FALSE(value->ToBoolean());
    value->MergeFrom(TJsonObject::NewText(text), false);
    EXPECT_EQ(value->ToText(), text);
    // The same text as a member's name.
    const WideString member = u"{\"" + text + u"\":1}";
    IJsonObjectPtr object = ParseJson(member);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->ToObjectTable()->Root()->Name, text);
    EXPECT_EQ(object->ToObjectTable()->MemberValue(text)->ToInteger(), 1);
    EXPECT_EQ(object->DeepCopy()->ToJsonText(false, false), member);
  });
}

TEST(JsonPool, MemberNamesOfADocument) {
  struct Row {
    const char* name;
    int objects;   // objects of the document, each a member "n<i % distinct>" and a member "same"
    int distinct;  // names "n..." among them
  };
  // Names repeated across the objects, and more distinct names than a parse shares.
  const Row rows[] = {
      {"one object", 1, 1}, {"few names, many objects", 3000, 5}, {"a name per object", 10000, 10000}};
  testsupport::ForEachRow(rows, [](const Row& row) {
    auto name = [](int i) {
      const std::string n = "n" + std::to_string(i);
      return WideString(n.begin(), n.end());
    };
    WideString text = u"[";
    for (int i = 0; i < row.objects; ++i) {
      const std::string v = std::to_string(i);
      // A name repeated inside one object keeps its last value.
      text += (i ? u",{\"" : u"{\"") + name(i % row.distinct) + u"\":-1,\"same\":" +
              WideString(v.begin(), v.end()) + u",\"" + name(i % row.distinct) + u"\":" +
              WideString(v.begin(), v.end()) + u"}";
    }
    std::vector<IJsonObjectPtr> kept;
    {
      IJsonObjectPtr document = ParseJson(text + u"]");
      ASSERT_TRUE(document);
      for (int i = 0; i < row.objects; ++i) {
        IJsonObjectPtr object = document->ToArray()->ItemAt(i);
        ASSERT_EQ(object->ToObjectTable()->Count(), 2u) << i;
        ASSERT_EQ(object->IntAt(name(i % row.distinct)), i);
        ASSERT_EQ(object->IntAt(u"same"), i);
      }
      // Every other object outlives the document; the others go with it.
      for (int i = 0; i < row.objects; i += 2) kept.push_back(document->ToArray()->ItemAt(i));
      // A member removed and stored again under its name in a kept object.
      if (!kept.empty()) {
        kept[0]->RemoveAt(u"same");
        kept[0]->StoreIntAt(u"same", 7);
      }
    }
    for (size_t k = 0; k < kept.size(); ++k) {
      const int i = int(k) * 2;
      EXPECT_EQ(kept[k]->IntAt(name(i % row.distinct)), i);
      EXPECT_EQ(kept[k]->IntAt(u"same"), k == 0 ? 7 : i);
      for (TJsonAvlIterator it(kept[k]->ToObjectTable()); TJsonAvlEntry* e = it.Current(); it.Advance())
        EXPECT_TRUE(e->Name == u"same" || e->Name == name(i % row.distinct));
    }
  });
}

// Equal short strings of a document share their text: a change to one of them, and the document going
// (on another thread, too), must leave the others as they were.
TEST(JsonPool, EqualStringsOfADocument) {
  struct Row {
    const char* name;
    int items;     // strings of the document, "s<i % distinct>"
    int distinct;  // texts among them
    int padding;   // units added to each text, beyond the length that is shared
  };
  const Row rows[] = {
      {"one text repeated", 2000, 1, 0},
      {"a few texts", 3000, 7, 3},
      {"a text per item", 6000, 6000, 0},
      {"texts too long to share", 500, 5, 40},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    auto text = [&](int i) {
      const std::string n = "s" + std::to_string(i % row.distinct) + std::string(size_t(row.padding), 'x');
      return WideString(n.begin(), n.end());
    };
    WideString json = u"[";
    for (int i = 0; i < row.items; ++i) json += (i ? u",\"" : u"\"") + text(i) + u"\"";
    std::vector<IJsonObjectPtr> kept;
    {
      IJsonObjectPtr document = ParseJson(json + u"]");
      ASSERT_TRUE(document);
      TJsonArray* items = document->ToArray();
      ASSERT_EQ(items->Length(), row.items);
      for (int i = 0; i < row.items; i += 3) kept.push_back(items->ItemAt(i));
      // One cleared, one replaced: the others keep their text.
      items->ItemAt(1)->ClearValue(false);
      items->StoreItem(2, TJsonObject::NewText(u"changed"));
      EXPECT_EQ(items->ItemText(1), u"");
      EXPECT_EQ(items->ItemText(2), u"changed");
    }
    std::thread([&] {
      for (size_t k = 0; k < kept.size(); ++k) {
        const int i = int(k) * 3;
        EXPECT_EQ(kept[k]->ToText(), text(i)) << i;
      }
      kept.clear();
    }).join();
  });
}

// A large parsed document goes whole, without a visit to each value, unless something outside shares
// or changes its values first. Each row does one such thing through the document's own pointers (no
// reference to a value taken first), then the document goes on another thread, and the row checks what
// it kept: read back under the address sanitizer, a value from outside left with no reference but the
// row's, and the document's large texts and arrays leak-checked.
TEST(JsonPool, ALargeDocumentSharedOrChangedBeforeItGoes) {
  const WideString text = u"[{\"long\":\"" + WideString(2000, u'x') + u"\",\"many\":[" + [] {
    WideString items;
    for (int i = 0; i < 300; ++i) items += i ? u",7" : u"7";
    return items;
  }() + u"]}," + ManyRecords(2000).substr(1);
  // The fifth record: item 5, after the one of the long text and array.
  auto record = [](IJsonObject* document) { return document->ToArray()->Item(5); };
  auto fromOutside = [](const IJsonObjectPtr& kept) {
    ASSERT_TRUE(kept);
    EXPECT_EQ(static_cast<TJsonObject*>(kept.Get())->RefCount(), 1);
    EXPECT_EQ(kept->ToText(), u"outside");
  };
  struct Row {
    const char* name;
    std::function<IJsonObjectPtr(IJsonObject* document)> change;
    std::function<void(const IJsonObjectPtr& kept)> check;
  };
  const Row rows[] = {
      {"nothing", [](IJsonObject*) { return nullptr; }, [](const IJsonObjectPtr&) {}},
      {"an item kept by reference", [](IJsonObject* d) { return d->ToArray()->ItemAt(5); },
       [](const IJsonObjectPtr& kept) { EXPECT_EQ(kept->TextAt(u"name"), u"record 4"); }},
      {"a member kept by reference",
       [&](IJsonObject* d) { return record(d)->ToObjectTable()->MemberValue(u"tags"); },
       [](const IJsonObjectPtr& kept) { EXPECT_EQ(kept->ToText(), u"[1,2.5,true,null]"); }},
      {"an item taken out of its array", [](IJsonObject* d) { return d->ToArray()->TakeItem(5); },
       [](const IJsonObjectPtr& kept) { EXPECT_EQ(kept->TextAt(u"name"), u"record 4"); }},
      {"a member taken out of its object",
       [&](IJsonObject* d) { return record(d)->ToObjectTable()->TakeMember(u"tags"); },
       [](const IJsonObjectPtr& kept) { EXPECT_EQ(kept->ToText(), u"[1,2.5,true,null]"); }},
      {"an item removed by its path", [&](IJsonObject* d) { return record(d)->RemoveAt(u"tags[1]"); },
       [](const IJsonObjectPtr& kept) { EXPECT_EQ(kept->ToFloat(), 2.5); }},
      {"a value from outside stored over an item",
       [](IJsonObject* d) {
         IJsonObjectPtr outside = TJsonObject::NewText(u"outside");
         d->ToArray()->StoreItem(5, outside);
         return outside;
       },
       fromOutside},
      {"a value from outside pushed",
       [](IJsonObject* d) {
         IJsonObjectPtr outside = TJsonObject::NewText(u"outside");
         d->ToArray()->Item(0)->ToObjectTable()->MemberValue(u"many")->ToArray()->PushItem(outside);
         return outside;
       },
       fromOutside},
      {"a value from outside stored as a member",
       [&](IJsonObject* d) {
         IJsonObjectPtr outside = TJsonObject::NewText(u"outside");
         record(d)->ToObjectTable()->StoreMember(u"extra", outside);
         return outside;
       },
       fromOutside},
      {"the long text changed",
       [](IJsonObject* d) {
         d->ToArray()->Item(0)->StoreTextAt(u"long", WideString(3000, u'y'));
         return nullptr;
       },
       [](const IJsonObjectPtr&) {}},
      {"a text changed in place",
       [](IJsonObject* d) {
         TJsonAvlEntry* name = d->ToArray()->Item(5)->ToObjectTable()->FindEntry(u"name", jfmExact);
         name->Value->ClearValue(false);
         return nullptr;
       },
       [](const IJsonObjectPtr&) {}},
      {"the document cleared",
       [](IJsonObject* d) {
         d->ClearValue(true);
         return nullptr;
       },
       [](const IJsonObjectPtr&) {}},
      {"the document packed",
       [](IJsonObject* d) {
         d->ToArray()->StoreItem(3, nullptr);
         d->PackValue(true);
         return nullptr;
       },
       [](const IJsonObjectPtr&) {}},
  };
  testsupport::ForEachRow(rows, [&](const Row& row) {
    IJsonObjectPtr document = ParseJson(text);
    ASSERT_TRUE(document);
    IJsonObjectPtr kept = row.change(document.Get());
    std::thread([&] { document = nullptr; }).join();
    row.check(kept);
  });
}

TEST(JsonPool, ParsedArraysAsIfPushedOneByOne) {
  struct Row {
    const char* name;
    int items;
  };
  const Row rows[] = {
      {"empty", 0}, {"one", 1}, {"full first storage", 32}, {"one beyond", 33}, {"a few doublings", 300}};
  testsupport::ForEachRow(rows, [](const Row& row) {
    WideString text = u"[";
    TJsonArray pushed;
    for (int i = 0; i < row.items; ++i) {
      const std::string n = std::to_string(i);
      text += (i ? u"," : u"") + WideString(n.begin(), n.end());
      pushed.PushItem(TJsonObject::NewInteger(i));
    }
    IJsonObjectPtr parsed = ParseJson(text + u"]");
    ASSERT_TRUE(parsed);
    TJsonArray* array = parsed->ToArray();
    EXPECT_EQ(array->Length(), pushed.Length());
    EXPECT_EQ(array->Capacity(), pushed.Capacity());
    for (int i = 0; i < row.items; ++i) EXPECT_EQ(array->ItemAt(i)->ToInteger(), i);
    // And it goes on growing as a pushed one does.
    EXPECT_EQ(array->PushItem(nullptr), pushed.PushItem(nullptr));
    EXPECT_EQ(array->Capacity(), pushed.Capacity());
  });
}

}  // namespace
}  // namespace tk
