// Published properties of any object read and written by name, absence answered instead of raised: the
// skins set what a control happens to publish (its colour, its border style) without knowing its class.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

class TObject;

bool HasPublishedProperty(const TObject* obj, std::string_view name);
// The object value; nullptr when there is no object property of that name.
TObject* GetObjectPropByName(TObject* obj, std::string_view name);
// The ordinal value; -1 when there is no ordinal property of that name.
Int64 GetOrdPropByName(TObject* obj, std::string_view name);
// Sets an ordinal property when there is one of that name.
void SetOrdPropByName(TObject* obj, std::string_view name, Int64 value);
// True when the set property holds the element of that identifier (compared exactly).
bool SetPropHasElement(TObject* obj, std::string_view name, std::string_view element);
// Adds the element to the set property, or removes it; nothing when it is there already, or absent.
void ChangeSetPropElement(TObject* obj, std::string_view name, std::string_view element, bool add);

}  // namespace tk
