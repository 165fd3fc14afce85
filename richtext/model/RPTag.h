// The tag of an item or checkpoint: a 32-bit integer, or, in documents whose options hold rpoTagsArePChars,
// an owned string. One small variant in every build, never a pointer squeezed into an integer.
#pragma once

#include <string_view>
#include <variant>

#include "toolkit/base/Types.h"

namespace tk {

// The integer 0 doubles as the empty ("nil") string tag, so a fresh item has the same tag in both modes.
using TRPTag = std::variant<Longint, AnsiString>;

// A string tag: owned text.
inline TRPTag StringTag(std::string_view s) { return TRPTag(AnsiString(s)); }
inline bool IsNilTag(const TRPTag& tag) {
  return std::holds_alternative<Longint>(tag) && std::get<Longint>(tag) == 0;
}
inline bool IsStringTag(const TRPTag& tag) { return std::holds_alternative<AnsiString>(tag); }
// The integer of a tag (0 for a string tag).
inline Longint TagInt(const TRPTag& tag) {
  return std::holds_alternative<Longint>(tag) ? std::get<Longint>(tag) : 0;
}
// The text of a string tag (empty for an integer tag).
inline std::string_view TagText(const TRPTag& tag) {
  return std::holds_alternative<AnsiString>(tag) ? std::string_view(std::get<AnsiString>(tag))
                                                 : std::string_view();
}

// A copy of the tag: a string tag is duplicated, so the copy owns its own text.
TRPTag CopyTag(const TRPTag& tag, bool tagsArePChars);
// Integers compare by value; string tags are equal when both are nil or both hold the same text
// (case-sensitive).
bool TagsEqual(const TRPTag& tag1, const TRPTag& tag2, bool tagsArePChars);

}  // namespace tk
