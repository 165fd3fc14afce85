// Test helpers: a value shown as its kind and compact JSON text, and parsing with every option.
#pragma once

#include "json/JsonObject.h"

namespace tk {

// "kind:text", or "nil".
inline WideString Describe(const IJsonObjectPtr& v) {
  if (!v) return u"nil";
  static const char16_t* const kKinds[] = {u"null",   u"boolean", u"double", u"currency", u"integer",
                                           u"object", u"array",   u"string", u"method"};
  return WideString(kKinds[static_cast<int>(v->KindCode())]) + u":" + v->ToJsonText(false, false);
}

inline IJsonObjectPtr Parse(std::u16string_view text, bool strict = false, bool partial = true) {
  return TJsonObject::ParseText(text, strict, nullptr, 0, nullptr, partial, jkNull);
}

}  // namespace tk
