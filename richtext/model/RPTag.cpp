// Copying and comparing tags.
#include "richtext/model/RPTag.h"

namespace tk {

TRPTag CopyTag(const TRPTag& tag, bool tagsArePChars) {
  // Value semantics already duplicate the text; an integer tag in a string document stays as it is.
  (void)tagsArePChars;
  return tag;
}

bool TagsEqual(const TRPTag& tag1, const TRPTag& tag2, bool tagsArePChars) {
  if (!tagsArePChars)
    return TagInt(tag1) == TagInt(tag2) && IsStringTag(tag1) == IsStringTag(tag2) &&
           TagText(tag1) == TagText(tag2);
  if (IsNilTag(tag1) || IsNilTag(tag2)) return IsNilTag(tag1) && IsNilTag(tag2);
  return IsStringTag(tag1) && IsStringTag(tag2) && TagText(tag1) == TagText(tag2);
}

}  // namespace tk
