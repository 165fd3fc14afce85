// Paths (reading, storing, creating, removing, calling, templates), deep copies, merging and ordering.
#include <gtest/gtest.h>

#include <cmath>

#include "json/JsonArray.h"
#include "json/JsonAvlTree.h"
#include "json/tests/JsonDescribe.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

// The rows share one value and only read it, so their order does not matter, and the last check
// confirms that its text is unchanged.
TEST(JsonPath, Reading) {
  IJsonObjectPtr v = Parse(u"{\"a\":{\"b\":[10,20],\"s\":\"x\"},\"i\":1,\"l\":[[5,6]],\"n\":null}");
  struct Row {
    const char* name;
    std::u16string_view path;
    std::u16string_view value;
  };
  // An index that is not a number is itself a path, read from the value the call was made on: in
  // "a.b[i]" the member "i" is the outer one with the value 1, which selects 20. Empty brackets
  // read the last item. A step that does not fit the kind it meets gives nil, not an error.
  const Row rows[] = {
      {"member of member", u"a.s", u"string:\"x\""},    {"index", u"a.b[1]", u"integer:20"},
      {"last item", u"a.b[]", u"integer:20"},           {"index past the end", u"a.b[5]", u"nil"},
      {"negative index", u"a.b[-1]", u"nil"},           {"fractional index", u"a.b[0.5]", u"nil"},
      {"index from a path", u"a.b[i]", u"integer:20"},  {"index blanks", u"a.b[ 0 ]", u"integer:10"},
      {"nested index", u"l[0][1]", u"integer:6"},       {"missing member", u"a.c", u"nil"},
      {"through a missing member", u"x.y", u"nil"},     {"through a scalar", u"i.y", u"nil"},
      {"index on an object", u"a[0]", u"nil"},          {"unclosed bracket", u"a.b[0", u"nil"},
      {"name after bracket", u"a.b[0]x", u"nil"},       {"null member", u"n", u"null:null"},
      {"blank ends the path", u"i rest", u"integer:1"}, {"whole object member", u"a.b", u"array:[10,20]"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) { EXPECT_EQ(Describe(v->ValueAt(r.path)), r.value); });
  EXPECT_EQ(v->IntAt(u"a.b[1]"), 20);
  // A container is given as its JSON text, while a path that finds nothing gives an empty text.
  EXPECT_EQ(v->TextAt(u"a.b"), u"[10,20]");
  EXPECT_EQ(v->TextAt(u"nothing"), u"");
  EXPECT_FALSE(v->BoolAt(u"nothing"));
  EXPECT_EQ(v->ArrayAt(u"a.b")->Length(), 2);
  // The value exists but is an object, so there is no array to return.
  EXPECT_EQ(v->ArrayAt(u"a"), nullptr);
  EXPECT_EQ(Describe(v->ValueOrNullAt(u"nothing")), u"null:null");
  // Reading creates nothing.
  EXPECT_EQ(v->ToText(),
            Parse(u"{\"a\":{\"b\":[10,20],\"s\":\"x\"},\"i\":1,\"l\":[[5,6]],\"n\":null}")->ToText());
}

TEST(JsonPath, LeadingIndexOnArrays) {
  IJsonObjectPtr a = Parse(u"[\"x\",{\"k\":3}]");
  EXPECT_EQ(Describe(a->ValueAt(u"0")), u"string:\"x\"");
  EXPECT_EQ(Describe(a->ValueAt(u"7")), u"nil");
  EXPECT_EQ(Describe(a->ValueAt(u"-1")), u"nil");  // a negative index never reaches the array
  a->StoreAt(u"-1", TJsonObject::NewInteger(9));
  EXPECT_EQ(a->ToText(), u"[\"x\",{\"k\":3}]");
  // Storing past the end works through a path as it does on the array: index 2 is filled with nil
  // and written as null.
  a->StoreAt(u"3", TJsonObject::NewInteger(9));
  EXPECT_EQ(a->ToText(), u"[\"x\",{\"k\":3},null,9]");
  // On an object a leading digit starts a member name.
  IJsonObjectPtr o = Parse(u"{\"1\":\"one\"}");
  EXPECT_EQ(o->TextAt(u"1"), u"one");
}

TEST(JsonPath, StoringAndCreating) {
  IJsonObjectPtr v = TJsonObject::NewOfKind(jkObject);
  EXPECT_FALSE(v->ValueAt(u"x.y"));
  EXPECT_EQ(v->ToText(), u"{}");
  // Unlike the read above, a store creates the missing object "x" on its way to "y".
  v->StoreIntAt(u"x.y", 5);
  EXPECT_EQ(v->ToText(), u"{\"x\":{\"y\":5}}");
  IJsonObjectPtr e = TJsonObject::NewOfKind(jkObject);
  // EnsurePath makes whatever is missing and gives the last value the asked kind, here an integer
  // starting at 0.
  EXPECT_EQ(Describe(e->EnsurePath(u"x.y", jkInteger)), u"integer:0");
  EXPECT_EQ(e->ToText(), u"{\"x\":{\"y\":0}}");
  EXPECT_EQ(Describe(e->EnsurePath(u"x.y", jkString)), u"integer:0");  // existing values stay

  IJsonObjectPtr l = Parse(u"{\"list\":[1]}");
  // Empty brackets append when storing, though they mean the last item when reading.
  l->StoreAt(u"list[]", TJsonObject::NewInteger(5));
  EXPECT_EQ(l->ToText(), u"{\"list\":[1,5]}");
  l->StoreAt(u"list[0]", TJsonObject::NewText(u"a"));
  EXPECT_EQ(l->ToText(), u"{\"list\":[\"a\",5]}");
  // Indices 2 and 3 are filled with nil, and index 4 gets a new object because a member name
  // follows the bracket.
  l->StoreAt(u"list[4].k", TJsonObject::NewBoolean(true));
  EXPECT_EQ(l->ToText(), u"{\"list\":[\"a\",5,null,null,{\"k\":true}]}");
  // Creates the array "m", appends an object to it and stores "n" there, so the text is then found
  // at index 0.
  l->StoreTextAt(u"m[].n", u"t");
  EXPECT_EQ(l->TextAt(u"m[0].n"), u"t");
  l->StoreDoubleAt(u"d", 1.5);
  l->StoreCurrencyAt(u"c", 25000);
  l->StoreBoolAt(u"b", true);
  EXPECT_EQ(Describe(l->ValueAt(u"d")), u"double:1.5");
  EXPECT_EQ(l->CurrencyAt(u"c"), 25000);
  EXPECT_DOUBLE_EQ(l->DoubleAt(u"c"), 2.5);
  EXPECT_TRUE(l->BoolAt(u"b"));
  // Here nil is stored as a null value, so a later read finds a value instead of nothing.
  l->StoreValueOrNullAt(u"z", nullptr);
  EXPECT_EQ(Describe(l->ValueAt(u"z")), u"null:null");
  // Storing through a scalar or with text after the path changes nothing.
  l->StoreIntAt(u"b.c", 1);
  l->StoreIntAt(u"q extra", 1);
  EXPECT_TRUE(l->BoolAt(u"b"));
  // A blank ends a path when reading, but a store with text after the blank is dropped whole and
  // leaves no member "q".
  EXPECT_FALSE(l->ValueAt(u"q"));
}

TEST(JsonPath, Removing) {
  IJsonObjectPtr v = Parse(u"{\"a\":1,\"l\":[\"x\",\"y\"]}");
  // Removing a member gives nil back even though the member is gone, while removing an array item
  // returns the item. A caller that needs the member's value has to read it first.
  EXPECT_FALSE(v->RemoveAt(u"a"));
  EXPECT_FALSE(v->ValueAt(u"a"));
  EXPECT_EQ(Describe(v->RemoveAt(u"l[0]")), u"string:\"x\"");
  EXPECT_EQ(v->ToText(), u"{\"l\":[\"y\"]}");
  EXPECT_FALSE(v->RemoveAt(u"l[9]"));
}

void Doubler(const IJsonObjectPtr& self, const IJsonObjectPtr& params, IJsonObjectPtr& result) {
  // "self" is the value that holds the method, so its other members can be read; missing
  // parameters give -1.
  result = TJsonObject::NewInteger(params ? params->ToInteger() * 2 + self->IntAt(u"base") : -1);
}

TEST(JsonPath, Calling) {
  IJsonObjectPtr v = Parse(u"{\"base\":100,\"x\":7}");
  v->StoreMethodAt(u"m", &Doubler);
  EXPECT_EQ(v->MethodAt(u"m"), &Doubler);
  EXPECT_EQ(v->MethodAt(u"x"), nullptr);
  // 4 * 2 + 100 = 108. In the next call the text "5" is parsed into the parameter first, giving 5
  // * 2 + 100 = 110.
  EXPECT_EQ(Describe(v->CallAt(u"m", TJsonObject::NewInteger(4))), u"integer:108");
  EXPECT_EQ(Describe(v->CallAtWithText(u"m", u"5")), u"integer:110");
  EXPECT_EQ(Describe(v->CallAt(u"x", nullptr)), u"integer:7");  // not a method: the value itself
  EXPECT_EQ(Describe(v->ValueAt(u"m(1,2)")), u"nil");  // parameters are read; reading a call gives nil
  EXPECT_EQ(Describe(v->ValueAt(u"x(1)")), u"nil");
  // The expected text has no "m": a method member is left out when the object is written.
  EXPECT_EQ(v->ToText(), Parse(u"{\"base\":100,\"x\":7}")->ToText());
}

TEST(JsonPath, NestingOfIndexExpressions) {
  IJsonObjectPtr v = Parse(u"{\"a\":[1,2],\"i\":0}");
  WideString path = u"a";
  // Forty brackets are opened and none is closed, so the reader must give up at its nesting limit.
  for (int i = 0; i < 40; ++i) path += u"[a";
  EXPECT_FALSE(v->ValueAt(path));  // too deep, never overruns
  // From the inside out, i is 0, a[0] is 1 and a[1] is 2. One more level, as in the next check,
  // asks for a[2], which is past the end and gives nil.
  EXPECT_EQ(v->IntAt(u"a[a[i]]"), 2);
  EXPECT_FALSE(v->ValueAt(u"a[a[a[i]]]"));
}

TEST(JsonPath, FillTemplate) {
  IJsonObjectPtr v = Parse(u"{\"name\":\"Ann\",\"n\":{\"k\":3}}");
  EXPECT_EQ(v->FillTemplate(u"Hello %name%!", u'%', u'%'), u"Hello Ann!");
  // The mark has no closing partner, so the output stops where it was opened and " off" is lost.
  EXPECT_EQ(v->FillTemplate(u"50% off", u'%', u'%'), u"50");
  // A path that finds nothing is replaced by an empty text, and the marks themselves are removed.
  EXPECT_EQ(v->FillTemplate(u"{n.k}/{missing}/", u'{', u'}'), u"3//");
}

TEST(JsonCopy, DeepCopy) {
  IJsonObjectPtr v = Parse(u"[null,1,{\"a\":[\"s\",2.5]}]");
  v->SetUserData(&v);
  IJsonObjectPtr c = v->DeepCopy();
  EXPECT_EQ(c->ToText(), u"[null,1,{\"a\":[\"s\",2.5]}]");
  // The text of the copy still matches because nil items are written as null. Code that walks a
  // copy must expect nil where the source had null values.
  EXPECT_FALSE(c->ToArray()->ItemAt(0));  // a null copies to nil
  EXPECT_EQ(c->UserData(), nullptr);
  // Changing the source afterwards shows that the copy shares no inner array with it.
  v->ValueAt(u"2")->StoreIntAt(u"a[0]", 9);
  EXPECT_EQ(c->ValueAt(u"2")->TextAt(u"a[0]"), u"s");
  // The same rule applies to the outermost value, so copying a null value returns nil.
  EXPECT_FALSE(TJsonObject::NewOfKind(jkNull)->DeepCopy());
  // A value that contains itself copies its inner occurrence as nil.
  IJsonObjectPtr self = Parse(u"[1]");
  self->ToArray()->PushItem(self);
  EXPECT_EQ(self->DeepCopy()->ToText(), u"[1,null]");
  // The array holds itself, and removing its items releases that reference so it can be freed. The
  // copy contains no such loop.
  self->ToArray()->RemoveAll(false);
}

TEST(JsonMerge, MergeFrom) {
  IJsonObjectPtr v = Parse(u"{\"a\":1,\"o\":{\"x\":1},\"l\":[1,{\"k\":1}],\"s\":\"t\"}");
  IJsonObjectPtr src = Parse(u"{\"a\":2,\"o\":{\"y\":2},\"l\":[5,{\"j\":2},7],\"s\":[1],\"new\":{\"z\":1}}");
  // Objects merge member by member and arrays index by index: 1 becomes 5, the two objects at
  // index 1 are joined, and 7 is added at the end. With true, values the target lacks are taken
  // over by reference.
  v->MergeFrom(src, true);
  EXPECT_EQ(v->IntAt(u"a"), 2);
  EXPECT_EQ(v->IntAt(u"o.x"), 1);
  EXPECT_EQ(v->IntAt(u"o.y"), 2);
  EXPECT_EQ(v->TextAt(u"l"), u"[5,{\"k\":1,\"j\":2},7]");
  EXPECT_EQ(v->TextAt(u"s"), u"[1]");  // different kinds: replaced
  // By reference the new member is the source's own value; by copy it is not.
  EXPECT_EQ(v->ValueAt(u"new"), src->ValueAt(u"new"));
  IJsonObjectPtr w = TJsonObject::NewOfKind(jkObject);
  w->MergeFrom(src, false);
  EXPECT_NE(w->ValueAt(u"new"), src->ValueAt(u"new"));
  EXPECT_EQ(w->TextAt(u"new"), u"{\"z\":1}");
  // Other kinds and nil change nothing.
  IJsonObjectPtr n = TJsonObject::NewInteger(1);
  n->MergeFrom(TJsonObject::NewText(u"5"), true);
  n->MergeFrom(nullptr, true);
  EXPECT_EQ(n->ToInteger(), 1);
  // The text is parsed to an integer, the same kind as the target, so its value is taken over; the
  // string "5" above was of another kind and changed nothing.
  n->MergeFromText(u"3");
  EXPECT_EQ(n->ToInteger(), 3);
  // A value merged with itself, or containing itself, ends.
  IJsonObjectPtr self = Parse(u"{\"x\":{}}");
  self->ValueAt(u"x")->ToObjectTable()->StoreMember(u"up", self);
  self->MergeFrom(self, true);
  IJsonObjectPtr other = Parse(u"{\"x\":{}}");
  other->MergeFrom(self, false);
  // The new member "up" is a deep copy of "self". Within that copy, the second meeting with "self"
  // becomes nil, which is written as null and ends the text.
  EXPECT_EQ(other->TextAt(u"x"), u"{\"up\":{\"x\":{\"up\":null}}}");
  // Emptying "x" releases its reference to "self"; otherwise the two would keep each other alive.
  self->ValueAt(u"x")->ToObjectTable()->RemoveEntries(false);
}

TEST(JsonOrder, OrderAgainst) {
  struct Row {
    const char* name;
    std::u16string_view a;
    std::u16string_view b;
    Byte order;
  };
  // Two integers are compared as integers: 9007199254740993 is 2^53 + 1 and would equal its
  // neighbour if both became doubles. A string and a number compare as text, so "10" comes before
  // 9 because the unit 1 is less than 9. Containers and null have no order, not even null against
  // null.
  const Row rows[] = {
      {"integer and equal double", u"2", u"2.0e0", jsoEqual},
      {"integer and currency", u"2", u"2.5", jsoLess},
      {"big integers exactly", u"9007199254740993", u"9007199254740992", jsoGreater},
      {"boolean as number", u"true", u"1", jsoEqual},
      {"string 10 before integer 9", u"\"10\"", u"9", jsoLess},
      {"strings", u"\"b\"", u"\"a\"", jsoGreater},
      {"prefix first", u"\"ab\"", u"\"abc\"", jsoLess},
      {"object", u"{}", u"1", jsoNotComparable},
      {"array", u"1", u"[]", jsoNotComparable},
      {"null", u"null", u"null", jsoNotComparable},
      {"string and null", u"\"a\"", u"null", jsoNotComparable},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(Parse(r.a)->OrderAgainstText(r.b), r.order); });
  EXPECT_EQ(TJsonObject::NewInteger(1)->OrderAgainst(nullptr), jsoNotComparable);
  // NaN is neither less than, equal to nor greater than a number, so it needs the answer "not
  // comparable".
  EXPECT_EQ(TJsonObject::NewDouble(std::nan(""))->OrderAgainst(TJsonObject::NewInteger(1)), jsoNotComparable);
}

}  // namespace
}  // namespace tk
