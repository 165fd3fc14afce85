// Schema validation: types, lengths, ranges, enums, mappings, sequences with unique items and fields,
// named rules with "inherit", malformed rule sets, cycles and self-containing values.
#include "json/JsonSchema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/JsonArray.h"
#include "json/JsonAvlTree.h"
#include "json/tests/JsonDescribe.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

// Collects the reports as "code:path".
struct TReports {
  // Kept in the order they arrive, and Check compares them in that order.
  std::vector<std::string> items;
  // Static so that it can be passed as a plain function pointer. The sender is whatever the caller
  // gave as the validator's last argument and must be a TReports. The error is stored as its
  // number, so renumbering JsonRuleError changes what the rows must expect.
  static void Handler(void* sender, JsonRuleError error, const WideString& path) {
    static_cast<TReports*>(sender)->items.push_back(std::to_string(int(error)) + ":" +
                                                    std::string(path.begin(), path.end()));
  }
};

// One validation: value is checked against rules, both given as JSON text. A report such as
// "2:.items[2].id" is error 2 at member id of the third item, and nothing after the colon means
// the value as a whole.
struct Row {
  const char* name;
  std::u16string_view value;
  std::u16string_view rules;
  // Stated apart from the reports because the two can differ: a "unique" that is not a boolean is
  // reported, yet the value still passes.
  bool valid;
  std::vector<std::string> reports;
  // Last and defaulted, so that rows without named rules can leave it out.
  std::u16string_view definitions = u"";
};

// Validates twice, with and without a handler. It has to return void, since ASSERT_TRUE leaves the
// function with a bare return.
void Check(const Row& r) {
  TReports reports;
  IJsonObjectPtr value = Parse(r.value);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->ValidateText(r.rules, r.definitions, &TReports::Handler, &reports), r.valid);
  // Compares the whole list, so an extra, missing or reordered report fails the row.
  EXPECT_EQ(reports.items, r.reports);
  // Without a handler the result is the same.
  EXPECT_EQ(value->ValidateText(r.rules, r.definitions, nullptr, nullptr), r.valid);
}

// Each broken bound is reported by itself: "ab" has length 2, which is below min 3, not above
// minex 2 and not below maxex 2, hence three reports of 7. A length failure ends the check before
// the enum is looked at.
TEST(JsonSchema, ScalarRules) {
  // A range bound given as a string turns the comparison into one of texts: 10 fails a min of "5"
  // because the character 1 sorts before 5. Between numbers, 10 passes min 5 and fails only maxex
  // 10.
  const Row rows[] = {
      {"str too long", u"\"abcd\"", u"{\"type\":\"str\",\"length\":{\"max\":3}}", false, {"7:"}},
      {"str fits", u"\"abc\"", u"{\"type\":\"str\",\"length\":{\"max\":3}}", true, {}},
      {"str all length bounds",
       u"\"ab\"",
       u"{\"type\":\"str\",\"length\":{\"min\":3,\"minex\":2,\"maxex\":2}}",
       false,
       {"7:", "7:", "7:"}},
      {"missing type", u"1", u"{}", false, {"0:"}},
      {"type names are case-sensitive", u"\"a\"", u"{\"type\":\"Str\"}", false, {"0:"}},
      {"wrong kind", u"1", u"{\"type\":\"str\"}", false, {"2:"}},
      {"float takes currency", u"1.5", u"{\"type\":\"float\"}", true, {}},
      {"float refuses integer", u"1", u"{\"type\":\"float\"}", false, {"2:"}},
      {"number takes integer", u"1", u"{\"type\":\"number\"}", true, {}},
      {"scalar refuses array", u"[]", u"{\"type\":\"scalar\"}", false, {"2:"}},
      {"any takes null", u"null", u"{\"type\":\"any\"}", true, {}},
      {"enum compares texts", u"\"1\"", u"{\"type\":\"any\",\"enum\":[1,2]}", true, {}},
      {"enum rejects", u"3", u"{\"type\":\"any\",\"enum\":[1,2]}", false, {"6:"}},
      {"enum not an array", u"3", u"{\"type\":\"any\",\"enum\":3}", false, {"0:"}},
      {"text length of a double", u"1.23456", u"{\"type\":\"text\",\"length\":{\"max\":2}}", false, {"7:"}},
      {"range compares texts", u"10", u"{\"type\":\"int\",\"range\":{\"min\":\"5\"}}", false, {"8:"}},
      {"range numbers", u"10", u"{\"type\":\"int\",\"range\":{\"min\":5,\"maxex\":10}}", false, {"8:"}},
      {"range not comparable", u"true", u"{\"type\":\"bool\",\"range\":{\"min\":{}}}", true, {}},
      {"length not an object", u"\"a\"", u"{\"type\":\"str\",\"length\":1}", false, {"0:"}},
      {"failed length skips the enum",
       u"\"abcd\"",
       u"{\"type\":\"str\",\"length\":{\"max\":1},\"enum\":[\"x\"]}",
       false,
       {"7:"}},
      {"rules not an object", u"1", u"[]", false, {"0:"}},
  };
  testsupport::ForEachRow(rows, Check);
}

// A mapped field that is absent is an error even without "required", but a null in place of the
// whole map passes. A scalar under "map", or an object under "seq", gives error 0 and not the 2
// that a wrong scalar kind gives.
TEST(JsonSchema, MapsAndSequences) {
  // A repeat is reported at the later item: in ["x","y","x","",""] that is [2], while the repeated
  // empty strings pass. For a unique field, the missing k of item 3 is reported before the
  // duplicate k of item 2, so duplicates are not reported in plain item order.
  const Row rows[] = {
      {"unknown field",
       u"{\"a\":1,\"b\":2}",
       u"{\"type\":\"map\",\"mapping\":{\"a\":{\"type\":\"int\"}}}",
       false,
       {"4:.b"}},
      {"missing field", u"{}", u"{\"type\":\"map\",\"mapping\":{\"a\":{\"type\":\"int\"}}}", false, {"3:.a"}},
      {"null map", u"null", u"{\"type\":\"map\",\"mapping\":{\"a\":{\"type\":\"int\"}}}", true, {}},
      {"map on a scalar", u"1", u"{\"type\":\"map\"}", false, {"0:"}},
      {"nested path",
       u"{\"items\":[{\"id\":1},{\"id\":2},{\"id\":\"x\"}]}",
       u"{\"type\":\"map\",\"mapping\":{\"items\":{\"type\":\"seq\",\"sequence\":{\"type\":\"map\","
       u"\"mapping\":{"
       u"\"id\":{\"type\":\"int\"}}}}}}",
       false,
       {"2:.items[2].id"}},
      {"unique items",
       u"[\"x\",\"y\",\"x\",\"\",\"\"]",
       u"{\"type\":\"seq\",\"sequence\":{\"type\":\"str\",\"unique\":true}}",
       false,
       {"5:[2]"}},
      {"unique fields skip nil, scalars and missing fields",
       u"[{\"k\":1},{\"k\":1},3,null,{}]",
       u"{\"type\":\"seq\",\"sequence\":{\"type\":\"any\"}}",
       true,
       {}},
      {"unique field",
       u"[{\"k\":1},{\"k\":2},{\"k\":1},{}]",
       u"{\"type\":\"seq\",\"sequence\":{\"type\":\"map\",\"mapping\":{\"k\":{\"type\":\"int\",\"unique\":"
       u"true}}}}",
       false,
       {"3:[3].k", "5:[2].k"}},
      {"unique not a boolean",
       u"[1]",
       u"{\"type\":\"seq\",\"sequence\":{\"type\":\"int\",\"unique\":1}}",
       true,
       {"0:unique"}},
      {"sequence length",
       u"[1,2,3]",
       u"{\"type\":\"seq\",\"sequence\":{\"type\":\"int\"},\"length\":{\"max\":2}}",
       false,
       {"7:"}},
      {"seq on an object", u"{}", u"{\"type\":\"seq\"}", false, {"0:"}},
      {"sequence not an object", u"[1]", u"{\"type\":\"seq\",\"sequence\":1}", false, {"0:"}},
      {"required",
       u"{\"a\":null}",
       u"{\"type\":\"map\",\"mapping\":{\"a\":{\"type\":\"int\"},\"b\":{\"type\":\"int\",\"required\":true}}"
       u"}",
       false,
       {"2:.a", "3:.b"}},
  };
  testsupport::ForEachRow(rows, Check);
}

// An inheriting rule adds its own mapping to the inherited one: with only x mapped locally, id is
// still accepted, type-checked and missed when absent. An "inherit" that names no rule is passed
// over without a report.
TEST(JsonSchema, NamedRulesAndInherit) {
  // Shared by the rows that extend "base"; the other rows bring their own definitions or none.
  const std::u16string_view defs =
      u"[{\"name\":\"base\",\"type\":\"map\",\"mapping\":{\"id\":{\"type\":\"int\"}}}]";
  const Row rows[] = {
      {"inherits type and fields",
       u"{\"id\":1,\"x\":\"s\"}",
       u"{\"inherit\":\"base\",\"mapping\":{\"x\":{\"type\":\"str\"}}}",
       true,
       {},
       defs},
      {"inherited field checked",
       u"{\"id\":\"no\",\"x\":\"s\"}",
       u"{\"inherit\":\"base\",\"mapping\":{\"x\":{\"type\":\"str\"}}}",
       false,
       {"2:.id"},
       defs},
      {"inherited field missing",
       u"{\"x\":\"s\"}",
       u"{\"inherit\":\"base\",\"mapping\":{\"x\":{\"type\":\"str\"}}}",
       false,
       {"3:.id"},
       defs},
      {"inherit naming nothing", u"1", u"{\"inherit\":\"none\",\"type\":\"int\"}", true, {}, defs},
      {"definition not an object", u"1", u"{\"type\":\"int\"}", false, {"0:"}, u"[1]"},
      {"nested rule names",
       u"[{\"v\":2}]",
       u"{\"type\":\"seq\",\"sequence\":{\"name\":\"item\",\"type\":\"map\",\"mapping\":{\"v\":{\"inherit\":"
       u"\"num\"}}}}",
       true,
       {},
       u"[{\"name\":\"num\",\"type\":\"int\"}]"},
      // The cycle is reported once; the type that no rule of it names is reported too.
      {"inherit cycle",
       u"1",
       u"{\"name\":\"a\",\"inherit\":\"b\"}",
       false,
       {"0:", "0:"},
       u"[{\"name\":\"b\",\"inherit\":\"a\"}]"},
      {"inherits itself", u"1", u"{\"name\":\"a\",\"inherit\":\"a\",\"type\":\"int\"}", false, {"0:"}},
  };
  testsupport::ForEachRow(rows, Check);
}

// Validation must end although both the value and the rule lead back to themselves.
TEST(JsonSchema, SelfContainingValuesAndRules) {
  IJsonObjectPtr value = Parse(u"{\"a\":{}}");
  // The value now holds a, and a holds the value, so .a.a is the root again. This cycle of
  // references would keep both alive after the test.
  value->ValueAt(u"a")->ToObjectTable()->StoreMember(u"a", value);
  IJsonObjectPtr rule = Parse(u"{\"type\":\"map\",\"mapping\":{}}");
  rule->ValueAt(u"mapping")->ToObjectTable()->StoreMember(u"a", rule);
  TReports reports;
  EXPECT_FALSE(value->ValidateValue(rule, nullptr, &TReports::Handler, &reports));
  // The second report is at .a.a, the first place where the same value meets the same rule again;
  // the walk goes no deeper.
  EXPECT_EQ(reports.items, (std::vector<std::string>{"0:", "0:.a.a"}));
  // Emptying the inner tables breaks both cycles, so that the values can be freed. The checks
  // above are EXPECT and not ASSERT, so a failed one still lets these lines run.
  value->ValueAt(u"a")->ToObjectTable()->RemoveEntries(false);
  rule->ValueAt(u"mapping")->ToObjectTable()->RemoveEntries(false);
}

}  // namespace
}  // namespace tk
