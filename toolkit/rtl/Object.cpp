// Class metadata, the class registry, and the errors of class references and casts.
#include "toolkit/rtl/Object.h"

#include <mutex>
#include <vector>

#include "toolkit/rtl/Exceptions.h"

namespace tk {

// Type tests climb the Parent links from a class's record to the root, whose null parent ends the
// walk. Lookups by name scan a list of registered records instead, each under the registry's lock.
// Both identify a class by the address of its record, so each class needs exactly one.
constinit const TObject::MetaClass TObject::ClassInfo = MakeMetaClass<TObject>("TObject", nullptr);

const char* const SClassNotFound = "Class %s not found";

namespace {
const char* const SAbstractClass = "Cannot create an object of abstract class %s";
const char* const SInvalidCast = "Invalid class typecast: %s is not a %s";

// Bytes outside a to z must match exactly; 'a' (97) becomes 'A' (65).
bool SameAsciiText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

struct Registry {
  std::mutex lock;
  std::vector<TClass> classes;
};
Registry& registry() {
  // Built on first use, so classes can register during static initialization.
  static Registry r;
  return r;
}
}  // namespace

bool TClassInfo::InheritsFrom(const TClassInfo* ancestor) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    if (c == ancestor) return true;
  return false;
}

void RaiseAbstractClass(TClass cls) { throw EAbstractError(SAbstractClass, {cls->Name}); }

// Needs a non-null object; As lets nil through before it gets here.
void RaiseInvalidCast(const TObject* obj, TClass target) {
  throw EInvalidCast(SInvalidCast, {obj->ClassName(), target->Name});
}

void RegisterClass(TClass cls) {
  auto& r = registry();
  std::lock_guard guard(r.lock);
  for (TClass c : r.classes)
    if (c == cls) return;
  r.classes.push_back(cls);
}

void UnregisterClass(TClass cls) {
  auto& r = registry();
  std::lock_guard guard(r.lock);
  std::erase(r.classes, cls);
}

TClass GetClass(std::string_view name) {
  auto& r = registry();
  std::lock_guard guard(r.lock);
  for (TClass c : r.classes)
    if (SameAsciiText(c->Name, name)) return c;
  return nullptr;
}

TClass FindClass(std::string_view name) {
  if (TClass c = GetClass(name)) return c;
  throw EClassNotFound(SClassNotFound, {name});
}

}  // namespace tk
