// The registry of published-method tables and the lookups by name and by method.
#include "toolkit/classes/MethodTable.h"

#include <mutex>
#include <unordered_map>

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {
const char* const SDuplicateMethod = "Published method %s.%s declared twice";

struct Registry {
  std::mutex lock;
  std::unordered_map<TClass, const TMethodTable*> tables;
};
Registry& registry() {
  static Registry r;
  return r;
}

const TMethodTable* TableOf(TClass cls) {
  auto& r = registry();
  std::lock_guard guard(r.lock);
  auto found = r.tables.find(cls);
  return found == r.tables.end() ? nullptr : found->second;
}
}  // namespace

TMethodTable::TMethodTable(TClass cls, std::vector<TMethodInfo> methods)
    : cls_(cls), methods_(std::move(methods)) {
  auto& r = registry();
  std::lock_guard guard(r.lock);
  r.tables[cls] = this;
}

const TMethodInfo* FindMethodInfo(TClass cls, std::string_view name) {
  for (TClass c = cls; c; c = c->Parent) {
    if (const TMethodTable* t = TableOf(c))
      for (const TMethodInfo& m : t->Methods())
        if (SameText(m.Name, name)) return &m;
  }
  return nullptr;
}

TMethod MethodAddress(TObject* instance, std::string_view name) {
  const TMethodInfo* m = FindMethodInfo(instance->ClassType(), name);
  return m ? m->Bind(instance) : TMethod();
}

AnsiString MethodName(TObject* instance, const TMethod& method) {
  if (!instance || !method.Assigned() || method.Data() == nullptr) return {};
  for (TClass c = instance->ClassType(); c; c = c->Parent) {
    if (const TMethodTable* t = TableOf(c))
      for (const TMethodInfo& m : t->Methods())
        if (m.Type == method.Type() && m.Bind(instance) == method) return AnsiString(m.Name);
  }
  return {};
}

void CheckMethodTables() {
  auto& r = registry();
  std::lock_guard guard(r.lock);
  for (auto& [cls, table] : r.tables) {
    auto methods = table->Methods();
    for (size_t i = 0; i < methods.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        if (SameText(methods[i].Name, methods[j].Name))
          throw EPropertyError(SDuplicateMethod, {cls->Name, methods[i].Name});
  }
}

}  // namespace tk
