// LoadStr and resource-string records.
#include "toolkit/rtl/ResourceStrings.h"

namespace tk {

// Resolves string-table entries to text: LoadStr reads only the program's own module, while
// LoadResString lets the record choose a module or literal.
AnsiString LoadStr(Cardinal id) {
  if (id > 0xFFFF) return {};
  return platform::LoadStringA(HInstance(), static_cast<Word>(id));
}

AnsiString LoadResString(const TResStringRec* rec) {
  if (!rec) return {};
  if (rec->IsLiteral()) return rec->Literal;
  return platform::LoadStringA(rec->Module ? rec->Module : HInstance(), rec->Identifier);
}

}  // namespace tk
