// Published properties of any object read and written by name.
#include "skins/core/PublishedProps.h"

#include "toolkit/classes/PropAccess.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/classes/TypeInfo.h"

namespace tk {

namespace {

// Finds a property by name on each call and lets it through only when its kind is one the caller
// can handle. A null object, a missing name and a property of another kind therefore all end
// alike, in a null, -1, false or no action. The set functions match an identifier to its bit
// through the set's element type, then read or write the whole set as one ordinal.
const TPropInfo* PropOfKind(const TObject* obj, std::string_view name,
                            std::initializer_list<TTypeKind> kinds) {
  const TPropInfo* prop = obj ? GetPropInfo(obj, name) : nullptr;
  if (!prop || !prop->PropType) return nullptr;
  for (TTypeKind kind : kinds)
    if (prop->PropType->Kind == kind) return prop;
  return nullptr;
}

const TPropInfo* OrdinalProp(const TObject* obj, std::string_view name) {
  return PropOfKind(obj, name, {tkInteger, tkChar, tkEnumeration, tkSet, tkWChar, tkInt64});
}

const TPropInfo* SetProp(const TObject* obj, std::string_view name) { return PropOfKind(obj, name, {tkSet}); }

}  // namespace

bool HasPublishedProperty(const TObject* obj, std::string_view name) {
  // Asks for the name alone: a property of any kind counts, even one the typed readers below turn
  // down.
  return obj && GetPropInfo(obj, name) != nullptr;
}

TObject* GetObjectPropByName(TObject* obj, std::string_view name) {
  const TPropInfo* prop = PropOfKind(obj, name, {tkClass});
  return prop ? GetObjectProp(obj, prop) : nullptr;
}

Int64 GetOrdPropByName(TObject* obj, std::string_view name) {
  const TPropInfo* prop = OrdinalProp(obj, name);
  // A property may itself hold -1, so this answer alone does not prove that it is absent.
  return prop ? GetOrdProp(obj, prop) : -1;
}

void SetOrdPropByName(TObject* obj, std::string_view name, Int64 value) {
  if (const TPropInfo* prop = OrdinalProp(obj, name)) SetOrdProp(obj, prop, value);
}

bool SetPropHasElement(TObject* obj, std::string_view name, std::string_view element) {
  const TPropInfo* prop = SetProp(obj, name);
  if (!prop) return false;
  const auto value = static_cast<Cardinal>(GetOrdProp(obj, prop));
  for (int bit = 0; bit < 32; ++bit)
    if ((value >> bit & 1) && GetEnumName(prop->PropType->CompType, bit) == element) return true;
  return false;
}

void ChangeSetPropElement(TObject* obj, std::string_view name, std::string_view element, bool add) {
  const TPropInfo* prop = SetProp(obj, name);
  // Leaving when the element is already as asked spares the property a needless write.
  if (!prop || add == SetPropHasElement(obj, name, element)) return;
  // Whole identifiers, not substrings: "bsLeft" is not in "bsLeftRight".
  const Int64 value = GetOrdProp(obj, prop);
  const TTypeInfo* elements = prop->PropType->CompType;
  // An identifier the element type does not have falls out of the loop and changes nothing.
  for (int bit = 0; bit < 32; ++bit) {
    if (GetEnumName(elements, bit) != element) continue;
    // The other elements are kept: from bits 0101, adding bit 1 stores 0111 and removing bit 2
    // stores 0001.
    SetOrdProp(obj, prop, add ? value | (Int64(1) << bit) : value & ~(Int64(1) << bit));
    return;
  }
}

}  // namespace tk
