// Names the table unit in the program, so that its static link keeps it: nothing of the program calls the
// tables, but a table pasted or opened into a pane is built, shown and edited by them.
#include "richtext/tables/TableItemInfo.h"

namespace {
const void* const volatile kTableUnit = &tk::TRPTableItemInfo::ClassInfo;
}  // namespace
