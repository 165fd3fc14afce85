// Schema validation: rule registration by name, lookups through "inherit" chains, and the walk over a
// value and its rules.
#include "json/JsonSchema.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "json/JsonArray.h"
#include "json/JsonAvlTree.h"
#include "json/JsonGuard.h"

namespace tk {

namespace {

// Checks a JSON value against rules that are JSON values themselves. ValidateValue builds one
// validator per call, which first registers rule names from the definitions and the root rule,
// then walks value and rules together. ValidateNode picks the checks by rule type and recurses
// through ValidateMap and ValidateSequence, passing down a path that the error reports carry. Rule
// properties are looked up along the "inherit" chain, which depends on the registered names, so
// registration has to come first. Most failures are reported and the walk goes on, so one call can
// report several errors.
constexpr std::u16string_view kTypeNames[] = {u"str",  u"int", u"float", u"number", u"text",
                                              u"bool", u"map", u"seq",   u"scalar", u"any"};

// Nil in, nil out: a nil rule, or one without an object table, reads as having no members, so
// callers can chain lookups without testing each step.
IJsonObjectPtr Member(const IJsonObjectPtr& rule, std::u16string_view name) {
  TJsonTableString* table = rule ? rule->ToObjectTable() : nullptr;
  return table ? table->MemberValue(name) : nullptr;
}

// An absent property and one written as null count as the same. Because a null still is a value,
// it ends the search in FindRuleProperty, so a rule can switch off an inherited "length" by
// setting its own to null.
bool IsNullOrNil(const IJsonObjectPtr& v) { return !v || v->KindCode() == jkNull; }

// The digits are plain ASCII, so each char widens to one UTF-16 unit. Index 2 on path ".items"
// gives ".items[2]".
WideString ItemPath(const WideString& path, size_t index) {
  const std::string digits = std::to_string(index);
  return path + u"[" + WideString(digits.begin(), digits.end()) + u"]";
}

// The root's path is empty, so a top-level member "a" becomes ".a", and "id" inside its third item
// ".a[2].id".
WideString MemberPath(const WideString& path, std::u16string_view name) {
  return path + u"." + WideString(name);
}

// The members of an object as (name, value) pairs in table order, taken before anything runs that
// might change the table.
std::vector<std::pair<WideString, IJsonObjectPtr>> MembersOf(const IJsonObjectPtr& object) {
  std::vector<std::pair<WideString, IJsonObjectPtr>> members;
  // A nil value or one without a table yields an empty list, which callers loop over as if it had
  // no members.
  if (TJsonTableString* table = object ? object->ToObjectTable() : nullptr)
    for (TJsonAvlIterator it(table); TJsonAvlEntry* e = it.Current(); it.Advance())
      members.emplace_back(e->Name, e->Value);
  return members;
}

// Holds the state of a single validation: the two lookup tables, the stack of rules being
// registered and the cycle flag, which once set stays set.
class TJsonValidator {
 public:
  TJsonValidator(JsonRuleErrorHandler handler, void* sender) : handler_(handler), sender_(sender) {}

  bool Validate(const IJsonObjectPtr& value, const IJsonObjectPtr& rules, const IJsonObjectPtr& definitions);

 private:
  // The handler is optional. Without one the errors are dropped, but the checks still return
  // false.
  void Report(JsonRuleError error, const WideString& path) {
    if (handler_) handler_(sender_, error, path);
  }
  // A rule set whose "inherit" chain or nesting comes back to a rule is malformed: reported once.
  void ReportCycle() {
    // The flag also carries the failure to Validate: WalkChain returns nothing, so its callers
    // cannot tell a cycle from a chain that simply ended.
    if (!cycle_) Report(jrBadRule, WideString());
    cycle_ = true;
  }
  // The rule that `rule` inherits from, or nil.
  IJsonObjectPtr Inherited(const IJsonObjectPtr& rule) {
    // A missing or non-string "inherit", or a name that finds no rule, ends the chain without a
    // report.
    IJsonObjectPtr name = Member(rule, u"inherit");
    if (!name || name->KindCode() != jkString) return nullptr;
    return names_->ToObjectTable()->MemberValue(name->ToText());
  }
  // Calls `visit` on the rule and then up its "inherit" chain until it returns true; a rule met twice
  // ends the walk as a cycle.
  template <class Visit>
  void WalkChain(IJsonObjectPtr rule, Visit visit) {
    // Rules are compared by address, not by content. For A inheriting B inheriting A, `visit` sees
    // A and B, and the second A is reported instead of visited. A visit that returns true earlier
    // stops the walk before the cycle is noticed.
    std::vector<IJsonObject*> seen;
    for (; rule; rule = Inherited(rule)) {
      if (std::find(seen.begin(), seen.end(), rule.Get()) != seen.end()) return ReportCycle();
      seen.push_back(rule.Get());
      if (visit(rule)) return;
    }
  }

  void RegisterRuleNames(const IJsonObjectPtr& rule);
  IJsonObjectPtr FindRuleProperty(std::u16string_view keyword, const IJsonObjectPtr& rule);
  JsonRuleType FindRuleType(const IJsonObjectPtr& rule);
  bool RuleFlag(std::u16string_view keyword, const IJsonObjectPtr& rule);
  IJsonObjectPtr FindFieldRule(std::u16string_view name, const IJsonObjectPtr& rule);
  bool CheckFieldsPresent(const IJsonObjectPtr& object, const IJsonObjectPtr& rule, const WideString& path);
  bool CheckLengthRule(Int64 length, const IJsonObjectPtr& rule, const WideString& path);
  bool CheckRangeRule(const IJsonObjectPtr& value, const IJsonObjectPtr& rule, const WideString& path);
  bool MatchEnumRule(const IJsonObjectPtr& value, const IJsonObjectPtr& rule, const WideString& path);
  bool ValidateNode(const IJsonObjectPtr& value, const IJsonObjectPtr& rule, const WideString& path);
  bool ValidateMap(const IJsonObjectPtr& value, const IJsonObjectPtr& rule, const WideString& path);
  bool ValidateSequence(const IJsonObjectPtr& value, const IJsonObjectPtr& rule, const WideString& path);

  JsonRuleErrorHandler handler_;
  void* sender_;
  IJsonObjectPtr types_ = MakeJsonValue(jkObject);  // type text to code
  IJsonObjectPtr names_ = MakeJsonValue(jkObject);  // rule name to rule
  // Raw pointers suffice, as each entry is pushed and popped within the call that was handed the
  // rule.
  std::vector<IJsonObject*> registering_;           // the rules being registered, outermost first
  bool cycle_ = false;
};

bool TJsonValidator::Validate(const IJsonObjectPtr& value, const IJsonObjectPtr& rules,
                              const IJsonObjectPtr& definitions) {
  // Codes start at 1 ("str" is 1, "any" is 10) and FindRuleType casts them back to JsonRuleType,
  // so the order of kTypeNames must match that enumeration.
  for (size_t i = 0; i < std::size(kTypeNames); ++i)
    types_->StoreIntAt(kTypeNames[i], static_cast<Int64>(i + 1));
  // Definitions are registered before the root rule so that the root and its nested rules can
  // inherit from them. Nil definitions, or ones that give no array, are passed over without an
  // error.
  if (TJsonArray* list = definitions ? definitions->ToArray() : nullptr) {
    for (const IJsonObjectPtr& item : list->CopyItems()) {
      // One item that is nil or not an object ends the validation at once, before the value is
      // looked at.
      if (!item || item->KindCode() != jkObject) {
        Report(jrBadRule, WideString());
        return false;
      }
      RegisterRuleNames(item);
    }
  }
  if (!rules || rules->KindCode() != jkObject) {
    Report(jrBadRule, WideString());
    return false;
  }
  RegisterRuleNames(rules);
  const bool result = ValidateNode(value, rules, WideString());
  // A cycle fails the whole validation even when every check on the value passed.
  return result && !cycle_;
}

void TJsonValidator::RegisterRuleNames(const IJsonObjectPtr& rule) {
  // Only the rules on the current nesting path are compared. The same rule object used by two
  // sibling fields is therefore no cycle, while a rule nested inside itself is.
  if (std::find(registering_.begin(), registering_.end(), rule.Get()) != registering_.end())
    return ReportCycle();
  registering_.push_back(rule.Get());
  IJsonObjectPtr name = Member(rule, u"name");
  // The name is stored before the type is looked up and before the nested rules are visited, so
  // those can already inherit from this rule.
  if (name && name->KindCode() == jkString) names_->ToObjectTable()->StoreMember(name->ToText(), rule);
  // The type may itself be inherited, so the parent must have been registered by now for the
  // nested rules below to be reached. Types other than map and seq have no nested rules to
  // register.
  switch (FindRuleType(rule)) {
    case jtMap:
      for (const auto& [field, fieldRule] : MembersOf(Member(rule, u"mapping")))
        if (fieldRule && fieldRule->KindCode() == jkObject) RegisterRuleNames(fieldRule);
      break;
    case jtSeq: {
      IJsonObjectPtr items = Member(rule, u"sequence");
      if (items && items->KindCode() == jkObject) RegisterRuleNames(items);
      break;
    }
    default:
      break;
  }
  registering_.pop_back();
}

IJsonObjectPtr TJsonValidator::FindRuleProperty(std::u16string_view keyword, const IJsonObjectPtr& rule) {
  IJsonObjectPtr found;
  // The nearest rule that has the keyword wins outright; values from further up are not merged in.
  // A "length" of {"max": 5} thus hides a parent's {"min": 2} entirely.
  WalkChain(rule, [&](const IJsonObjectPtr& r) { return static_cast<bool>(found = Member(r, keyword)); });
  return found;
}

JsonRuleType TJsonValidator::FindRuleType(const IJsonObjectPtr& rule) {
  IJsonObjectPtr type = FindRuleProperty(u"type", rule);
  // No type anywhere in the chain and a type text that is not in the table both end as jtNone,
  // which ValidateNode reports as a bad rule.
  if (!type) return jtNone;
  IJsonObjectPtr code = types_->ToObjectTable()->MemberValue(type->ToText());
  return code ? static_cast<JsonRuleType>(code->ToInteger()) : jtNone;
}

bool TJsonValidator::RuleFlag(std::u16string_view keyword, const IJsonObjectPtr& rule) {
  IJsonObjectPtr flag = FindRuleProperty(keyword, rule);
  if (IsNullOrNil(flag)) return false;
  if (flag->KindCode() == jkBoolean) return flag->ToBoolean();
  // There is no value path at hand here, so the report carries the keyword in its place, and the
  // flag reads as false.
  Report(jrBadRule, WideString(keyword));
  return false;
}

IJsonObjectPtr TJsonValidator::FindFieldRule(std::u16string_view name, const IJsonObjectPtr& rule) {
  IJsonObjectPtr found;
  // Unlike FindRuleProperty, this does not stop at the first "mapping": a mapping without the name
  // passes the search on to the parent. Mappings along the chain therefore add up, and the nearest
  // rule wins for a name in several of them.
  WalkChain(rule, [&](const IJsonObjectPtr& r) {
    IJsonObjectPtr mapping = Member(r, u"mapping");
    return mapping && mapping->KindCode() == jkObject && (found = Member(mapping, name));
  });
  return found;
}

bool TJsonValidator::CheckFieldsPresent(const IJsonObjectPtr& object, const IJsonObjectPtr& rule,
                                        const WideString& path) {
  // Every level of the chain is examined: a field named at two levels is reported at each.
  bool result = true;
  TJsonTableString* fields = object->ToObjectTable();
  WalkChain(rule, [&](const IJsonObjectPtr& r) {
    for (const auto& [name, fieldRule] : MembersOf(Member(r, u"mapping"))) {
      // Presence alone counts here, whatever the field rule says. "required" comes into play in
      // ValidateNode, for a value that is nil.
      if (!fields->FindEntry(name, jfmExact)) {
        Report(jrMissingField, MemberPath(path, name));
        result = false;
      }
    }
    // Returning false keeps WalkChain going up to the end of the chain.
    return false;
  });
  return result;
}

bool TJsonValidator::CheckLengthRule(Int64 length, const IJsonObjectPtr& rule, const WideString& path) {
  IJsonObjectPtr bounds = FindRuleProperty(u"length", rule);
  if (IsNullOrNil(bounds)) return true;
  if (bounds->KindCode() != jkObject) {
    Report(jrBadRule, WideString());
    return false;
  }
  bool result = true;
  // Every bound present is tested on its own, so one length can be reported more than once. Length
  // 5 under {"min": 3, "maxex": 5} passes "min" (5 < 3 is false) and fails "maxex" (5 >= 5).
  auto check = [&](std::u16string_view name, auto fails) {
    IJsonObjectPtr bound = Member(bounds, name);
    if (bound && fails(bound->ToInteger())) {
      Report(jrBadLength, path);
      result = false;
    }
  };
  check(u"min", [&](Int64 b) { return length < b; });
  check(u"max", [&](Int64 b) { return length > b; });
  check(u"minex", [&](Int64 b) { return length <= b; });
  check(u"maxex", [&](Int64 b) { return length >= b; });
  return result;
}

bool TJsonValidator::CheckRangeRule(const IJsonObjectPtr& value, const IJsonObjectPtr& rule,
                                    const WideString& path) {
  IJsonObjectPtr bounds = FindRuleProperty(u"range", rule);
  if (IsNullOrNil(bounds)) return true;
  if (bounds->KindCode() != jkObject) {
    Report(jrBadRule, WideString());
    return false;
  }
  bool result = true;
  // Each bound is ordered against the value; "not comparable" never fails.
  auto check = [&](std::u16string_view name, auto fails) {
    IJsonObjectPtr bound = Member(bounds, name);
    if (bound && fails(bound->OrderAgainst(value))) {
      Report(jrOutOfRange, path);
      result = false;
    }
  };
  // The result tells how the bound stands to the value, not the reverse. With "min" 10 and value 7
  // the bound is the greater, so the value is too small and fails.
  check(u"min", [](Byte r) { return r == jsoGreater; });
  check(u"max", [](Byte r) { return r == jsoLess; });
  check(u"minex", [](Byte r) { return r == jsoEqual || r == jsoGreater; });
  check(u"maxex", [](Byte r) { return r == jsoLess || r == jsoEqual; });
  return result;
}

bool TJsonValidator::MatchEnumRule(const IJsonObjectPtr& value, const IJsonObjectPtr& rule,
                                   const WideString& path) {
  IJsonObjectPtr allowed = FindRuleProperty(u"enum", rule);
  if (IsNullOrNil(allowed)) return true;
  TJsonArray* items = allowed->ToArray();
  if (!items) {
    Report(jrBadRule, WideString());
    return false;
  }
  // Items are matched by their text, so an item of another kind with the same text is accepted. An
  // empty list allows nothing.
  const WideString text = value->ToText();
  for (Longint i = 0; i < items->Length(); ++i)
    if (items->ItemText(i) == text) return true;
  Report(jrNotInEnum, path);
  return false;
}

bool TJsonValidator::ValidateNode(const IJsonObjectPtr& value, const IJsonObjectPtr& rule,
                                  const WideString& path) {
  if (!value) {
    // A missing value is checked for "required" only.
    if (!RuleFlag(u"required", rule)) return true;
    Report(jrRequired, path);
    return false;
  }
  const JsonKind kind = value->KindCode();
  const bool number = kind == jkDouble || kind == jkCurrency || kind == jkInteger;
  bool result = true;
  auto wrongKind = [&] {
    Report(jrWrongKind, path);
    return false;
  };
  switch (const JsonRuleType type = FindRuleType(rule)) {
    case jtStr:
    case jtText:
    case jtScalar: {
      // The three types widen in steps: str takes strings only, text adds numbers, and scalar adds
      // booleans as well.
      const bool accepted = type == jtStr    ? kind == jkString
                            : type == jtText ? number || kind == jkString
                                             : number || kind == jkString || kind == jkBoolean;
      if (!accepted) return wrongKind();
      // The string's own length, or that of the value's text.
      const size_t length = value->ToText().size();
      // The range is looked at only when the length passed, so a value failing both is reported
      // for its length alone.
      result = CheckLengthRule(static_cast<Int64>(length), rule, path) && CheckRangeRule(value, rule, path);
      break;
    }
    case jtInt:
    case jtFloat:
    case jtNumber:
    case jtBool: {
      const bool accepted = type == jtInt     ? kind == jkInteger
                            : type == jtFloat ? kind == jkDouble || kind == jkCurrency
                            : type == jtBool  ? kind == jkBoolean
                                              : number;
      if (!accepted) return wrongKind();
      result = CheckRangeRule(value, rule, path);
      break;
    }
    case jtMap:
      // A null is accepted where a map is expected and skips the field checks; only "enum" still
      // applies to it.
      if (kind == jkNull) break;
      result = kind == jkObject && ValidateMap(value, rule, path);
      if (kind != jkObject) Report(jrBadRule, path);
      break;
    case jtSeq:
      result = kind == jkArray && ValidateSequence(value, rule, path);
      if (kind != jkArray) Report(jrBadRule, path);
      break;
    case jtAny:
      break;
    default:
      Report(jrBadRule, path);
      return false;
  }
  // "enum" applies to every type, but is tested only once the other checks have passed, so a node
  // that already failed gets no second report for it.
  return result && MatchEnumRule(value, rule, path);
}

bool TJsonValidator::ValidateMap(const IJsonObjectPtr& value, const IJsonObjectPtr& rule,
                                 const WideString& path) {
  // A value that contains itself would be walked for ever.
  if (value->IsBusy()) {
    Report(jrBadRule, path);
    return false;
  }
  // Marks the value for the length of this call, which is what the test above finds when the walk
  // comes back to it from inside.
  TJsonBusyScope busy(*value);
  bool result = true;
  for (const auto& [name, member] : MembersOf(value)) {
    IJsonObjectPtr fieldRule = FindFieldRule(name, rule);
    // A field whose rule is not an object is treated like one without a rule, as an unknown field.
    if (fieldRule && fieldRule->KindCode() == jkObject) {
      // ValidateNode stands left of && on purpose: the other way round, the first failure would
      // keep later members from being checked and reported.
      result = ValidateNode(member, fieldRule, MemberPath(path, name)) && result;
    } else {
      Report(jrUnknownField, MemberPath(path, name));
      result = false;
    }
  }
  return CheckFieldsPresent(value, rule, path) && result;
}

bool TJsonValidator::ValidateSequence(const IJsonObjectPtr& value, const IJsonObjectPtr& rule,
                                      const WideString& path) {
  if (value->IsBusy()) {
    Report(jrBadRule, path);
    return false;
  }
  TJsonBusyScope busy(*value);
  // Works on a copy, so the indexes in paths and the count used for the length stay the same
  // whatever a handler does to the array meanwhile.
  const std::vector<IJsonObjectPtr> items = value->ToArray()->CopyItems();
  bool result = true;
  IJsonObjectPtr itemRule = FindRuleProperty(u"sequence", rule);
  // Without an item rule the items themselves go unchecked and only the array's length counts.
  if (!IsNullOrNil(itemRule) && itemRule->KindCode() != jkObject) {
    Report(jrBadRule, path);
    result = false;
  } else if (!IsNullOrNil(itemRule)) {
    for (size_t i = 0; i < items.size(); ++i)
      result = ValidateNode(items[i], itemRule, ItemPath(path, i)) && result;
    // Uniqueness by text; nil items and empty texts never count as duplicates.
    auto unique = [&](auto textOf, auto pathOf) {
      std::set<WideString> seen;
      for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        const WideString text = textOf(items[i]);
        if (text.empty()) continue;
        // The later item is the one reported: for "a", "b", "a" the path ends in [2]. A text found
        // three times is reported twice.
        if (!seen.insert(text).second) {
          Report(jrDuplicate, pathOf(i));
          result = false;
        }
      }
    };
    if (RuleFlag(u"unique", itemRule))
      unique([](const IJsonObjectPtr& item) { return item->ToText(); },
             [&](size_t i) { return ItemPath(path, i); });
    // Uniqueness can also be asked of a single field across all items, by "unique" in that field's
    // rule.
    if (FindRuleType(itemRule) == jtMap) {
      // The field rules of the item rule and its chain, the nearest rule for each name.
      std::vector<std::pair<WideString, IJsonObjectPtr>> fields;
      WalkChain(itemRule, [&](const IJsonObjectPtr& r) {
        // The chain is walked from the item rule upwards, so a name already collected came from a
        // nearer rule and the inherited one is dropped, matching the choice FindFieldRule makes.
        for (auto& member : MembersOf(Member(r, u"mapping")))
          if (std::none_of(fields.begin(), fields.end(),
                           [&](const auto& f) { return f.first == member.first; }))
            fields.push_back(std::move(member));
        return false;
      });
      for (const auto& field : fields) {
        const WideString& name = field.first;
        if (!RuleFlag(u"unique", field.second)) continue;
        unique(
            [&](const IJsonObjectPtr& item) {
              // An item without the field yields an empty text, which is never a duplicate. With a
              // unique "id", a second item repeating the first one's id is reported at "[1].id"
              // below the array's path.
              IJsonObjectPtr field = Member(item, name);
              return field ? field->ToText() : WideString();
            },
            [&](size_t i) { return MemberPath(ItemPath(path, i), name); });
      }
    }
  }
  // The length bounds come from the array's own rule, not the item rule, and nil items count too.
  // They are tested only if the items passed.
  return result && CheckLengthRule(static_cast<Int64>(items.size()), rule, path);
}

}  // namespace

bool TJsonObject::ValidateValue(const IJsonObjectPtr& rules, const IJsonObjectPtr& definitions,
                                JsonRuleErrorHandler handler, void* sender) {
  return JsonNoThrow(false, [&] {
    // A fresh validator for each call keeps names and the cycle flag of one validation out of the
    // next.
    TJsonValidator validator(handler, sender);
    return validator.Validate(IJsonObjectPtr(this), rules, definitions);
  });
}

bool TJsonObject::ValidateText(std::u16string_view rules, std::u16string_view definitions,
                               JsonRuleErrorHandler handler, void* sender) {
  // A nil result for the rules is reported as a bad rule, whereas nil definitions simply mean
  // there are none.
  return ValidateValue(ParseJson(rules), ParseJson(definitions), handler, sender);
}

}  // namespace tk
