// The registry of published-property tables, the merged property lists per class, and the start-up check
// of every table.
#include "toolkit/classes/PropInfo.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "toolkit/classes/MethodTable.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

namespace {
const char* const SBadPublishedProperty = "Published property %s.%s: %s";

struct Registry {
  std::mutex lock;
  std::unordered_map<TClass, const TPropertyTable*> tables;
  // Built on first use; never changed afterwards, so the spans handed out stay valid.
  std::unordered_map<TClass, std::unique_ptr<std::vector<const TPropInfo*>>> lists;
};
Registry& registry() {
  static Registry r;
  return r;
}

const std::vector<const TPropInfo*>& ListLocked(Registry& r, TClass cls) {
  auto found = r.lists.find(cls);
  if (found != r.lists.end()) return *found->second;
  auto list = std::make_unique<std::vector<const TPropInfo*>>();
  if (cls->Parent) *list = ListLocked(r, cls->Parent);
  if (auto table = r.tables.find(cls); table != r.tables.end()) {
    for (const TPropInfo& p : table->second->Properties()) {
      auto same = std::find_if(list->begin(), list->end(),
                               [&](const TPropInfo* q) { return SameText(q->Name, p.Name); });
      if (same != list->end())
        *same = &p;
      else
        list->push_back(&p);
    }
  }
  return *r.lists.emplace(cls, std::move(list)).first->second;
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
  auto& r = registry();
  std::lock_guard guard(r.lock);
  r.tables[cls] = this;
  r.lists.clear();
}

TPropList GetPropList(TClass cls) {
  auto& r = registry();
  std::lock_guard guard(r.lock);
  return ListLocked(r, cls);
}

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
    auto fail = [&](const char* why) {
      throw EPropertyError(SBadPublishedProperty, {cls->Name, p.Name, why});
    };
    if (!IsValidIdent(p.Name)) fail("not an identifier");
    for (size_t j = 0; j < i; ++j)
      if (SameText(props[j].Name, p.Name)) fail("declared twice");
    if (!p.PropType) fail("type does not match its accessors");
    if (!p.GetProc) fail("no getter");
    if (p.Indexed != (p.Index != NoIndex))
      fail(p.Indexed ? "indexed accessors need an index" : "index without indexed accessors");
    if (p.Default != NoDefault && !IsOrdinalKind(p.PropType->Kind))
      fail("default of a kind without defaults");
    if (p.PropType->Kind == tkSet) {
      const TTypeInfo* element = p.PropType->CompType;
      if (!element || element->Kind != tkEnumeration || element->MaxValue >= 32)
        fail("set of more than 32 elements");
    }
  }
}

void CheckPropertyTables() {
  std::vector<const TPropertyTable*> tables;
  {
    auto& r = registry();
    std::lock_guard guard(r.lock);
    for (auto& [cls, table] : r.tables) tables.push_back(table);
  }
  for (const TPropertyTable* t : tables) CheckPropertyTable(t->Class(), t->Properties());
}

}  // namespace tk
