// The registry of published-property tables, the merged property lists per class, and the start-up check
// of every table.
#include "toolkit/classes/PropInfo.h"

#include <algorithm>

#include "toolkit/classes/MethodTable.h"
#include "toolkit/rtl/ClassRegistry.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

namespace {
// Collects the property tables of the classes and answers lookups by class and name. Each
// TPropertyTable registers itself when constructed; MergeProperties combines a class's table with
// its ancestors' into the list that GetPropList returns and GetPropInfo searches. The check of the
// registered tables is tied to the start of the Classes unit, so a faulty declaration raises an
// error there and not at first use.
const char* const SBadPublishedProperty = "Published property %s.%s: %s";

using TPropVector = std::vector<const TPropInfo*>;

// A class's own properties over its ancestors' list: one declared again keeps the ancestor's place.
void MergeProperties(TPropVector& list, const TPropertyTable& own) {
  // An ancestor list of Left, Width merged with own properties Width, Color gives Left, the new
  // Width, Color.
  for (const TPropInfo& p : own.Properties()) {
    auto same =
        std::find_if(list.begin(), list.end(), [&](const TPropInfo* q) { return SameText(q->Name, p.Name); });
    if (same != list.end())
      *same = &p;
    else
      list.push_back(&p);
  }
}

TClassViewRegistry<TPropertyTable, TPropVector>& PropertyTables() {
  // Created on first use, because tables register from static constructors in other source files,
  // whose order is not fixed.
  static TClassViewRegistry<TPropertyTable, TPropVector> r(&MergeProperties);
  return r;
}

// The start-up check runs with the other units of the toolkit's classes layer.
TUnitRegistration classesUnit({TUnitId::Classes,
                               [] {
                                 CheckPropertyTables();
                                 CheckMethodTables();
                               },
                               nullptr});
}  // namespace

TPropertyTable::TPropertyTable(TClass cls, std::vector<TPropInfo> props)
    : cls_(cls), props_(std::move(props)) {
  for (TPropInfo& p : props_) p.Owner = cls;
  // The registry is given this object's address, so a table must stay where it was built.
  PropertyTables().Register(cls, this);
}

TPropList GetPropList(TClass cls) { return PropertyTables().ViewOf(cls); }

const TPropInfo* GetPropInfo(TClass cls, std::string_view name) {
  for (const TPropInfo* p : GetPropList(cls))
    if (SameText(p->Name, name)) return p;
  return nullptr;
}

const TPropInfo* GetPropInfo(const TObject* instance, std::string_view name) {
  return GetPropInfo(instance->ClassType(), name);
}

void CheckPropertyTable(TClass cls, std::span<const TPropInfo> props) {
  for (size_t i = 0; i < props.size(); ++i) {
    const TPropInfo& p = props[i];
    // Each failure throws, so later checks can rely on earlier ones: PropType is known to be
    // non-null before its Kind is read.
    auto fail = [&](const char* why) {
      throw EPropertyError(SBadPublishedProperty, {cls->Name, p.Name, why});
    };
    if (!IsValidIdent(p.Name)) fail("not an identifier");
    // Only the class's own entries are compared; declaring an ancestor's property again is
    // allowed.
    for (size_t j = 0; j < i; ++j)
      if (SameText(props[j].Name, p.Name)) fail("declared twice");
    if (!p.PropType) fail("type does not match its accessors");
    if (!p.GetProc) fail("no getter");
    if (p.Indexed != (p.Index != NoIndex))
      fail(p.Indexed ? "indexed accessors need an index" : "index without indexed accessors");
    if (p.Default != NoDefault && !IsOrdinalKind(p.PropType->Kind))
      fail("default of a kind without defaults");
    if (p.PropType->Kind == tkSet) {
      // A set travels as a 32-bit mask, so an element MaxValue of 31 is the highest that passes.
      const TTypeInfo* element = p.PropType->CompType;
      if (!element || element->Kind != tkEnumeration || element->MaxValue >= 32)
        fail("set of more than 32 elements");
    }
  }
}

void CheckPropertyTables() {
  PropertyTables().ForEach(
      [](TClass cls, const TPropertyTable& table) { CheckPropertyTable(cls, table.Properties()); });
}

}  // namespace tk
