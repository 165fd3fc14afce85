// The registry of published-field tables and the binding of fields to components.
#include "toolkit/controls/FieldTable.h"

#include <map>
#include <mutex>

#include "toolkit/rtl/Exceptions.h"

namespace tk {

const char* const SFieldClassMismatch = "Field %s.%s does not match the class of component %s";

namespace {
struct Registry {
  std::mutex lock;
  std::map<TClass, const TFieldTable*> tables;
};
Registry& registry() {
  static Registry r;
  return r;
}

const TFieldTable* TableOf(TClass cls) {
  auto& r = registry();
  std::lock_guard guard(r.lock);
  auto found = r.tables.find(cls);
  return found == r.tables.end() ? nullptr : found->second;
}
}  // namespace

TFieldTable::TFieldTable(TClass cls, std::vector<TFieldInfo> fields) : fields_(std::move(fields)) {
  auto& r = registry();
  std::lock_guard guard(r.lock);
  r.tables[cls] = this;
}

void BindFields(TComponent* root) {
  for (TClass cls = root->ClassType(); cls; cls = cls->Parent) {
    const TFieldTable* table = TableOf(cls);
    if (!table) continue;
    for (const TFieldInfo& field : table->Fields()) {
      TComponent* component = root->FindComponent(field.Name);
      if (!field.Bind(root, component))
        throw EComponentError(SFieldClassMismatch, {cls->Name, field.Name, component->ClassName()});
    }
  }
}

void ClearFieldsOf(TComponent* root, TComponent* component) {
  for (TClass cls = root->ClassType(); cls; cls = cls->Parent) {
    const TFieldTable* table = TableOf(cls);
    if (!table) continue;
    for (const TFieldInfo& field : table->Fields())
      if (field.Get(root) == component) field.Bind(root, nullptr);
  }
}

}  // namespace tk
