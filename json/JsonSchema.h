// Schema validation of JSON values: the rule language's data types. A rule is an object with the
// keywords "type", "name", "inherit", "required", "mapping", "sequence", "unique", "enum", "length" and
// "range"; IJsonObject::ValidateValue and ValidateText walk a value and its rules together and report
// every violation (JsonRuleError) with the path of the value.
#pragma once

#include "json/JsonObject.h"

namespace tk {

// The "type" texts, by code; a missing or unknown type is jtNone.
enum class JsonRuleType : Byte {
  jtNone,
  jtStr,     // "str": strings
  jtInt,     // "int": integers
  jtFloat,   // "float": doubles and currencies
  jtNumber,  // "number": doubles, currencies and integers
  jtText,    // "text": numbers and strings
  jtBool,    // "bool"
  jtMap,     // "map": objects (a null gets no field checks)
  jtSeq,     // "seq": arrays
  jtScalar,  // "scalar": booleans, numbers and strings
  jtAny,     // "any": every kind
};
using enum JsonRuleType;

}  // namespace tk
