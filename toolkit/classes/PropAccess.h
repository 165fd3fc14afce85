// Published properties read and written by name or by property information: ordinals, enumerations and
// sets as identifiers, floats, 8-bit and wide strings, objects and events.
#pragma once

#include <string_view>

#include "toolkit/classes/PropInfo.h"

namespace tk {

extern const char* const SUnknownProperty;       // "Property %s does not exist"
extern const char* const SInvalidPropertyValue;  // "Invalid property value"
extern const char* const SInvalidPropertyType;   // "Invalid property type: %s"
extern const char* const SReadOnlyProperty;      // "Property is read-only"

// The property `name` of `instance`'s class; EPropertyError "Property %s does not exist" when absent.
const TPropInfo* FindPropInfo(const TObject* instance, std::string_view name);
bool IsPublishedProp(const TObject* instance, std::string_view name);
bool IsPublishedProp(TClass cls, std::string_view name);
TTypeKind PropType(const TObject* instance, std::string_view name);

// The property's stored test (its predicate, or its constant).
bool IsStoredProp(TObject* instance, const TPropInfo* prop);
// True when the property holds the value it would not be stored for: its declared default for ordinals
// (never, without one), zero for numbers, empty for strings, nil for objects and events.
bool IsDefaultPropValue(TObject* instance, const TPropInfo* prop);

// A property of another kind than the accessor's raises EPropertyError "Invalid property type: %s"; a
// value outside the property's type (an integer beyond its range, an object of another class, an event
// of another signature) raises EPropertyError "Invalid property value"; a read-only property raises
// EPropertyError for a write.

// Integer, char, wide char, enumeration, set (bit n = element n) and int64 properties.
// True when `value` lies in the property's type (its range, or the elements of its set).
bool OrdValueInRange(const TPropInfo* prop, Int64 value);
Int64 GetOrdProp(TObject* instance, const TPropInfo* prop);
void SetOrdProp(TObject* instance, const TPropInfo* prop, Int64 value);
Int64 GetOrdProp(TObject* instance, std::string_view name);
void SetOrdProp(TObject* instance, std::string_view name, Int64 value);
Int64 GetInt64Prop(TObject* instance, const TPropInfo* prop);
void SetInt64Prop(TObject* instance, const TPropInfo* prop, Int64 value);

// Enumerations by identifier; an unknown one raises EPropertyConvertError "Invalid property element: %s".
AnsiString GetEnumProp(TObject* instance, const TPropInfo* prop);
void SetEnumProp(TObject* instance, const TPropInfo* prop, std::string_view value);
AnsiString GetEnumProp(TObject* instance, std::string_view name);
void SetEnumProp(TObject* instance, std::string_view name, std::string_view value);

// Sets as "a,b" (or "[a,b]" with brackets); writing accepts either form.
AnsiString GetSetProp(TObject* instance, const TPropInfo* prop, bool brackets = false);
void SetSetProp(TObject* instance, const TPropInfo* prop, std::string_view value);
AnsiString GetSetProp(TObject* instance, std::string_view name, bool brackets = false);
void SetSetProp(TObject* instance, std::string_view name, std::string_view value);

double GetFloatProp(TObject* instance, const TPropInfo* prop);
void SetFloatProp(TObject* instance, const TPropInfo* prop, double value);
double GetFloatProp(TObject* instance, std::string_view name);
void SetFloatProp(TObject* instance, std::string_view name, double value);

// 8-bit and wide strings; each also reads and writes a property of the other width through the ANSI
// code page.
AnsiString GetStrProp(TObject* instance, const TPropInfo* prop);
void SetStrProp(TObject* instance, const TPropInfo* prop, const AnsiString& value);
AnsiString GetStrProp(TObject* instance, std::string_view name);
void SetStrProp(TObject* instance, std::string_view name, const AnsiString& value);
WideString GetWideStrProp(TObject* instance, const TPropInfo* prop);
void SetWideStrProp(TObject* instance, const TPropInfo* prop, const WideString& value);
WideString GetWideStrProp(TObject* instance, std::string_view name);
void SetWideStrProp(TObject* instance, std::string_view name, const WideString& value);

// Objects: the value must be nil or of the property's class.
TObject* GetObjectProp(TObject* instance, const TPropInfo* prop);
void SetObjectProp(TObject* instance, const TPropInfo* prop, TObject* value);
TObject* GetObjectProp(TObject* instance, std::string_view name);
void SetObjectProp(TObject* instance, std::string_view name, TObject* value);
TClass GetObjectPropClass(const TPropInfo* prop);

// Events: the value must be empty or of the property's signature.
TMethod GetMethodProp(TObject* instance, const TPropInfo* prop);
void SetMethodProp(TObject* instance, const TPropInfo* prop, const TMethod& value);
TMethod GetMethodProp(TObject* instance, std::string_view name);
void SetMethodProp(TObject* instance, std::string_view name, const TMethod& value);

}  // namespace tk
