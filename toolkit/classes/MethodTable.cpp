// The registry of published-method tables and the lookups by name and by method.
#include "toolkit/classes/MethodTable.h"

#include "toolkit/rtl/ClassRegistry.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

namespace {
const char* const SDuplicateMethod = "Published method %s.%s declared twice";

// The local static is built on first use, so tables in other source files can register in whatever
// order they are initialised.
TClassRegistry<TMethodTable>& MethodTables() {
  static TClassRegistry<TMethodTable> r;
  return r;
}
}  // namespace

TMethodTable::TMethodTable(TClass cls, std::vector<TMethodInfo> methods)
    : cls_(cls), methods_(std::move(methods)) {
  // The registry keeps this address, so the table must stay in place for as long as lookups run.
  MethodTables().Register(cls, this);
}

const TMethodInfo* FindMethodInfo(TClass cls, std::string_view name) {
  for (const auto& [c, table] : MethodTables().Lineage(cls))
    for (const TMethodInfo& m : table->Methods())
      if (SameText(m.Name, name)) return &m;
  return nullptr;
}

TMethod MethodAddress(TObject* instance, std::string_view name) {
  const TMethodInfo* m = FindMethodInfo(instance->ClassType(), name);
  return m ? m->Bind(instance) : TMethod();
}

AnsiString MethodName(TObject* instance, const TMethod& method) {
  if (!instance || !method.Assigned() || method.Data() == nullptr) return {};
  // A bound method carries no name, so each entry with the same signature is bound to the instance
  // and compared with it.
  for (const auto& [c, table] : MethodTables().Lineage(instance->ClassType()))
    for (const TMethodInfo& m : table->Methods())
      if (m.Type == method.Type() && m.Bind(instance) == method) return AnsiString(m.Name);
  return {};
}

void CheckMethodTables() {
  MethodTables().ForEach([](TClass cls, const TMethodTable& table) {
    // Compares each pair within one class once, ignoring case, so "FormCreate" and "formcreate"
    // clash. A name shared with an ancestor is allowed; FindMethodInfo then returns the derived
    // entry.
    auto methods = table.Methods();
    for (size_t i = 0; i < methods.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        if (SameText(methods[i].Name, methods[j].Name))
          throw EPropertyError(SDuplicateMethod, {cls->Name, methods[i].Name});
  });
}

}  // namespace tk
