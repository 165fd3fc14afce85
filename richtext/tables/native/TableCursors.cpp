// The host build has no screen cursors.
#include "richtext/tables/TableCursors.h"

namespace tk {

void LoadTableCursors() {}

}  // namespace tk
