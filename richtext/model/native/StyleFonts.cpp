// Text styles and toolkit fonts in the portable build, which has no fonts.
#include "richtext/model/TextStyle.h"

namespace tk {

bool TCustomRPFontInfo::AssignFromFont(TPersistent*) { return false; }
bool TCustomRPFontInfo::AssignToFont(TPersistent*) { return false; }

}  // namespace tk
