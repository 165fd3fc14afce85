// Enumeration and set identifiers, the identifier maps of integer types, and the errors of sets and
// method values.
#include "toolkit/classes/TypeInfo.h"

#include <mutex>
#include <vector>

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

// Turns enumeration and set values into identifiers and back, and keeps one table of converter
// pairs for integer types. The set functions go through the enumeration functions with the element
// type in CompType, so both follow the same names and case rule. Registration and lookup share the
// table under its mutex, while the map searches work on whatever entries the caller passes.
const char* const SInvalidPropertyElement = "Invalid property element: %s";

namespace {
const char* const SSetElementRange = "Set element out of range";
const char* const SMethodTypeMismatch = "Invalid class typecast: the event has another signature";

struct IntegerConsts {
  const TTypeInfo* Type;
  TIdentToInt ToInt;
  TIntToIdent ToIdent;
};
struct IntegerConstsRegistry {
  std::mutex lock;
  std::vector<IntegerConsts> entries;
};
IntegerConstsRegistry& integerConsts() {
  static IntegerConstsRegistry r;
  return r;
}
// A copy: the registry may grow while the caller uses the entry.
IntegerConsts FindIntegerConsts(const TTypeInfo* type) {
  auto& r = integerConsts();
  std::lock_guard guard(r.lock);
  // Types are matched by address, so two descriptions with the same name are separate entries.
  for (const IntegerConsts& e : r.entries)
    if (e.Type == type) return e;
  return {type, nullptr, nullptr};
}
}  // namespace

void RaiseSetElementError() { throw ERangeError(SSetElementRange); }
void RaiseMethodTypeError() { throw EInvalidCast(SMethodTypeMismatch); }

AnsiString GetEnumName(const TTypeInfo* type, Int64 value) {
  // The test comes before the cast to size_t, which would turn -1 into a huge index.
  if (value < 0 || static_cast<Int64>(type->EnumNames.size()) <= value) return {};
  return AnsiString(type->EnumNames[static_cast<size_t>(value)]);
}

int GetEnumValue(const TTypeInfo* type, std::string_view name) {
  for (size_t i = 0; i < type->EnumNames.size(); ++i)
    if (SameText(type->EnumNames[i], name)) return static_cast<int>(i);
  return -1;
}

AnsiString SetToString(const TTypeInfo* setType, Cardinal value, bool brackets) {
  AnsiString out;
  for (unsigned i = 0; i < 32; ++i) {
    // Ascending bits give ordinal order: 5 (binary 101) lists elements 0 and 2.
    if (!(value & (Cardinal{1} << i))) continue;
    if (!out.empty()) out += ',';
    out += GetEnumName(setType->CompType, i);
  }
  return brackets ? "[" + out + "]" : out;
}

Cardinal StringToSet(const TTypeInfo* setType, std::string_view text) {
  AnsiString s = Trim(text);
  // A view into `s`, which therefore has to outlive the loop.
  std::string_view rest = s;
  if (!rest.empty() && rest.front() == '[') rest.remove_prefix(1);
  if (!rest.empty() && rest.back() == ']') rest.remove_suffix(1);
  Cardinal result = 0;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const AnsiString name = Trim(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    // Empty items are skipped, so "[]" gives 0 and "a,,b" reads like "a,b".
    if (name.empty()) continue;
    const int v = GetEnumValue(setType->CompType, name);
    // Ordinals from 32 up have no bit in the result, and shifting by them would be undefined.
    if (v < 0 || v >= 32) throw EPropertyConvertError(SInvalidPropertyElement, {name});
    // Repeats are harmless with OR; ordinals 0 and 2 give 1 | 4 = 5.
    result |= Cardinal{1} << v;
  }
  return result;
}

bool IdentToInt(std::string_view ident, Longint& value, std::span<const TIdentMapEntry> map) {
  // The first match wins, and `value` stays untouched when nothing matches.
  for (const TIdentMapEntry& e : map) {
    if (SameText(e.Name, ident)) {
      value = e.Value;
      return true;
    }
  }
  return false;
}

bool IntToIdent(Longint value, AnsiString& ident, std::span<const TIdentMapEntry> map) {
  for (const TIdentMapEntry& e : map) {
    if (e.Value == value) {
      ident = AnsiString(e.Name);
      return true;
    }
  }
  return false;
}

void RegisterIntegerConsts(const TTypeInfo* integerType, TIdentToInt identToInt, TIntToIdent intToIdent) {
  auto& r = integerConsts();
  std::lock_guard guard(r.lock);
  // Registering a type again replaces its converters in place, keeping one entry per type.
  for (IntegerConsts& e : r.entries) {
    if (e.Type == integerType) {
      e.ToInt = identToInt;
      e.ToIdent = intToIdent;
      return;
    }
  }
  r.entries.push_back({integerType, identToInt, intToIdent});
}

TIdentToInt FindIdentToInt(const TTypeInfo* integerType) { return FindIntegerConsts(integerType).ToInt; }

TIntToIdent FindIntToIdent(const TTypeInfo* integerType) { return FindIntegerConsts(integerType).ToIdent; }

}  // namespace tk
