// Property access through the published-property tables, with the kind and range checks that keep a
// value of the wrong type out of a property.
#include "toolkit/classes/PropAccess.h"

#include <initializer_list>

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Reads and writes properties through the GetProc and SetProc of their TPropInfo. Those take an
// untyped pointer, so the accessors first check the property's kind and then pass a variable of
// exactly the value type that kind uses. Where the kind is not enough, the setters also test
// range, class or signature. The accessors taking a name find the TPropInfo with FindPropInfo and
// call the overload that takes it.
const char* const SUnknownProperty = "Property %s does not exist";
const char* const SInvalidPropertyValue = "Invalid property value";
const char* const SInvalidPropertyType = "Invalid property type: %s";
const char* const SReadOnlyProperty = "Property is read-only";

namespace {

void CheckKind(const TPropInfo* prop, std::initializer_list<TTypeKind> kinds) {
  for (TTypeKind k : kinds)
    if (prop->PropType->Kind == k) return;
  throw EPropertyError(SInvalidPropertyType, {prop->PropType->Name});
}

void CheckOrdinal(const TPropInfo* prop) {
  if (!IsOrdinalKind(prop->PropType->Kind))
    throw EPropertyError(SInvalidPropertyType, {prop->PropType->Name});
}

// T must be what the getter stores, not the property's own C++ type: a bool property still writes
// a full Int64 through the pointer.
template <class T>
T Read(TObject* instance, const TPropInfo* prop) {
  T value{};
  prop->GetProc(*prop, instance, &value);
  return value;
}

// T comes from the argument, so the caller must pass the kind's value type exactly; an int would
// give the setter too few bytes where it reads an Int64. A read-only property is refused only
// here, after the caller's own checks.
template <class T>
void Write(TObject* instance, const TPropInfo* prop, const T& value) {
  if (!prop->SetProc) throw EPropertyError(SReadOnlyProperty);
  prop->SetProc(*prop, instance, &value);
}

}  // namespace

bool OrdValueInRange(const TPropInfo* prop, Int64 value) {
  const TTypeInfo* type = prop->PropType;
  switch (type->Kind) {
    case tkSet: {
      // An element type with a MaxValue of 2 gives 3 elements and valid masks 0 to 7. From 32
      // elements on, the limit is fixed at the full 32-bit mask.
      const Int64 elements = type->CompType->MaxValue + 1;
      return value >= 0 && (elements >= 32 ? value <= 0xFFFFFFFFLL : value < (Int64{1} << elements));
    }
    case tkInt64:
      return true;
    default:
      return value >= type->MinValue && value <= type->MaxValue;
  }
}

// Unlike GetPropInfo, it does not return null, so the overloads by name can pass the result on
// without a test.
const TPropInfo* FindPropInfo(const TObject* instance, std::string_view name) {
  if (const TPropInfo* p = GetPropInfo(instance, name)) return p;
  throw EPropertyError(SUnknownProperty, {name});
}

bool IsPublishedProp(const TObject* instance, std::string_view name) {
  return GetPropInfo(instance, name) != nullptr;
}
bool IsPublishedProp(TClass cls, std::string_view name) { return GetPropInfo(cls, name) != nullptr; }
TTypeKind PropType(const TObject* instance, std::string_view name) {
  return FindPropInfo(instance, name)->PropType->Kind;
}

bool IsStoredProp(TObject* instance, const TPropInfo* prop) {
  return prop->StoredProc ? prop->StoredProc(instance) : prop->StoredConst;
}

bool IsDefaultPropValue(TObject* instance, const TPropInfo* prop) {
  // Without a default the getter is not even called. With TK_DEFAULT(75), a value of 75 gives true
  // and 80 gives false.
  if (IsOrdinalKind(prop->PropType->Kind))
    return prop->Default != NoDefault && GetOrdProp(instance, prop) == prop->Default;
  switch (prop->PropType->Kind) {
    case tkFloat:
      return GetFloatProp(instance, prop) == 0;
    case tkLString:
      return GetStrProp(instance, prop).empty();
    case tkWString:
      return GetWideStrProp(instance, prop).empty();
    case tkClass:
      return GetObjectProp(instance, prop) == nullptr;
    case tkMethod:
      return !GetMethodProp(instance, prop).Assigned();
    // A kind with no rule above never counts as holding its default.
    default:
      return false;
  }
}

Int64 GetOrdProp(TObject* instance, const TPropInfo* prop) {
  CheckOrdinal(prop);
  return Read<Int64>(instance, prop);
}

void SetOrdProp(TObject* instance, const TPropInfo* prop, Int64 value) {
  CheckOrdinal(prop);
  // LoadValue casts to the property's own type without a test, so 300 would reach an unsigned char
  // property as 44.
  if (!OrdValueInRange(prop, value)) throw EPropertyError(SInvalidPropertyValue);
  Write(instance, prop, value);
}

// The search by name runs through the class's list on each call; for repeated access, keep the
// TPropInfo and use the other overload.
Int64 GetOrdProp(TObject* instance, std::string_view name) {
  return GetOrdProp(instance, FindPropInfo(instance, name));
}
void SetOrdProp(TObject* instance, std::string_view name, Int64 value) {
  SetOrdProp(instance, FindPropInfo(instance, name), value);
}

// Takes any ordinal kind, not just int64; likewise SetInt64Prop applies the range check of
// SetOrdProp.
Int64 GetInt64Prop(TObject* instance, const TPropInfo* prop) { return GetOrdProp(instance, prop); }
void SetInt64Prop(TObject* instance, const TPropInfo* prop, Int64 value) {
  SetOrdProp(instance, prop, value);
}

AnsiString GetEnumProp(TObject* instance, const TPropInfo* prop) {
  CheckKind(prop, {tkEnumeration});
  return GetEnumName(prop->PropType, Read<Int64>(instance, prop));
}

void SetEnumProp(TObject* instance, const TPropInfo* prop, std::string_view value) {
  CheckKind(prop, {tkEnumeration});
  const int v = GetEnumValue(prop->PropType, value);
  if (v < 0) throw EPropertyConvertError(SInvalidPropertyElement, {value});
  // Widened because the setter reads an Int64 through the pointer.
  Write(instance, prop, Int64{v});
}

AnsiString GetEnumProp(TObject* instance, std::string_view name) {
  return GetEnumProp(instance, FindPropInfo(instance, name));
}
void SetEnumProp(TObject* instance, std::string_view name, std::string_view value) {
  SetEnumProp(instance, FindPropInfo(instance, name), value);
}

AnsiString GetSetProp(TObject* instance, const TPropInfo* prop, bool brackets) {
  CheckKind(prop, {tkSet});
  return SetToString(prop->PropType, static_cast<Cardinal>(Read<Int64>(instance, prop)), brackets);
}

void SetSetProp(TObject* instance, const TPropInfo* prop, std::string_view value) {
  // SetOrdProp accepts other ordinal kinds too, which is why the kind is tested first; it then
  // checks the mask against the set's elements.
  CheckKind(prop, {tkSet});
  SetOrdProp(instance, prop, StringToSet(prop->PropType, value));
}

AnsiString GetSetProp(TObject* instance, std::string_view name, bool brackets) {
  return GetSetProp(instance, FindPropInfo(instance, name), brackets);
}
void SetSetProp(TObject* instance, std::string_view name, std::string_view value) {
  SetSetProp(instance, FindPropInfo(instance, name), value);
}

double GetFloatProp(TObject* instance, const TPropInfo* prop) {
  CheckKind(prop, {tkFloat});
  return Read<double>(instance, prop);
}
void SetFloatProp(TObject* instance, const TPropInfo* prop, double value) {
  CheckKind(prop, {tkFloat});
  // The value travels as a double; LoadValue casts it to the property's own type, so a float
  // property keeps only a float's precision.
  Write(instance, prop, value);
}
double GetFloatProp(TObject* instance, std::string_view name) {
  return GetFloatProp(instance, FindPropInfo(instance, name));
}
void SetFloatProp(TObject* instance, std::string_view name, double value) {
  SetFloatProp(instance, FindPropInfo(instance, name), value);
}

AnsiString GetStrProp(TObject* instance, const TPropInfo* prop) {
  CheckKind(prop, {tkLString, tkWString});
  // The kind chooses the type to read, because the getter assigns to a string object of that type;
  // any conversion comes after.
  if (prop->PropType->Kind == tkWString) return WideToAnsi(Read<WideString>(instance, prop));
  return Read<AnsiString>(instance, prop);
}

void SetStrProp(TObject* instance, const TPropInfo* prop, const AnsiString& value) {
  CheckKind(prop, {tkLString, tkWString});
  // Converted before the write, since the setter takes the pointer to be a string of the
  // property's own width.
  if (prop->PropType->Kind == tkWString)
    Write(instance, prop, AnsiToWide(value));
  else
    Write(instance, prop, value);
}

AnsiString GetStrProp(TObject* instance, std::string_view name) {
  return GetStrProp(instance, FindPropInfo(instance, name));
}
void SetStrProp(TObject* instance, std::string_view name, const AnsiString& value) {
  SetStrProp(instance, FindPropInfo(instance, name), value);
}

WideString GetWideStrProp(TObject* instance, const TPropInfo* prop) {
  CheckKind(prop, {tkLString, tkWString});
  if (prop->PropType->Kind == tkLString) return AnsiToWide(Read<AnsiString>(instance, prop));
  return Read<WideString>(instance, prop);
}

void SetWideStrProp(TObject* instance, const TPropInfo* prop, const WideString& value) {
  CheckKind(prop, {tkLString, tkWString});
  if (prop->PropType->Kind == tkLString)
    Write(instance, prop, WideToAnsi(value));
  else
    Write(instance, prop, value);
}

WideString GetWideStrProp(TObject* instance, std::string_view name) {
  return GetWideStrProp(instance, FindPropInfo(instance, name));
}
void SetWideStrProp(TObject* instance, std::string_view name, const WideString& value) {
  SetWideStrProp(instance, FindPropInfo(instance, name), value);
}

TObject* GetObjectProp(TObject* instance, const TPropInfo* prop) {
  CheckKind(prop, {tkClass});
  return Read<TObject*>(instance, prop);
}

void SetObjectProp(TObject* instance, const TPropInfo* prop, TObject* value) {
  CheckKind(prop, {tkClass});
  // The setter casts the pointer to the property's class without a test, so an object of an
  // unrelated class must be stopped here. Null has no class to test and passes.
  if (value && !value->InheritsFrom(prop->PropType->ClassType)) throw EPropertyError(SInvalidPropertyValue);
  Write(instance, prop, value);
}

TObject* GetObjectProp(TObject* instance, std::string_view name) {
  return GetObjectProp(instance, FindPropInfo(instance, name));
}
void SetObjectProp(TObject* instance, std::string_view name, TObject* value) {
  SetObjectProp(instance, FindPropInfo(instance, name), value);
}

// Needs no instance: the class comes from the declared type, whatever object the property holds.
TClass GetObjectPropClass(const TPropInfo* prop) {
  CheckKind(prop, {tkClass});
  return prop->PropType->ClassType;
}

TMethod GetMethodProp(TObject* instance, const TPropInfo* prop) {
  CheckKind(prop, {tkMethod});
  return Read<TMethod>(instance, prop);
}

void SetMethodProp(TObject* instance, const TPropInfo* prop, const TMethod& value) {
  CheckKind(prop, {tkMethod});
  // The empty method clears the event whatever signature it was made with.
  if (!value.Assigned()) {
    Write(instance, prop, TMethod());
    return;
  }
  // Signatures are compared by the address of their type information, not by content.
  if (value.Type() != prop->PropType) throw EPropertyError(SInvalidPropertyValue);
  Write(instance, prop, value);
}

TMethod GetMethodProp(TObject* instance, std::string_view name) {
  return GetMethodProp(instance, FindPropInfo(instance, name));
}
void SetMethodProp(TObject* instance, std::string_view name, const TMethod& value) {
  SetMethodProp(instance, FindPropInfo(instance, name), value);
}

}  // namespace tk
