// The registry of published-field tables and the binding of fields to components.
#include "toolkit/controls/FieldTable.h"

#include "toolkit/rtl/ClassRegistry.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

// Keeps a table of published fields per class and uses it to fill or clear a form's component
// pointers. Both functions walk the tables along the root's class lineage, so inherited fields are
// handled too.
const char* const SFieldClassMismatch = "Field %s.%s does not match the class of component %s";

namespace {
TClassRegistry<TFieldTable>& FieldTables() {
  static TClassRegistry<TFieldTable> r;
  return r;
}
}  // namespace

TFieldTable::TFieldTable(TClass cls, std::vector<TFieldInfo> fields) : FFields(std::move(fields)) {
  FieldTables().Register(cls, this);
}

void BindFields(TComponent* root) {
  for (const auto& [cls, table] : FieldTables().Lineage(root->ClassType())) {
    for (const TFieldInfo& field : table->Fields()) {
      TComponent* component = root->FindComponent(field.Name);
      // Binding nil succeeds, so a failure here means `component` exists and its class name can be
      // read.
      if (!field.Bind(root, component))
        throw EComponentError(SFieldClassMismatch, {cls->Name, field.Name, component->ClassName()});
    }
  }
}

void ClearFieldsOf(TComponent* root, TComponent* component) {
  for (const auto& [cls, table] : FieldTables().Lineage(root->ClassType()))
    for (const TFieldInfo& field : table->Fields())
      if (field.Get(root) == component) field.Bind(root, nullptr);
}

}  // namespace tk
