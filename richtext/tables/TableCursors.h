// The cursors a table shows over its outer borders: the left border selects a row, the top one a column.
// They are resources of the rich-text component (RP_SELECTROW_CURSOR, RP_SELECTCOL_CURSOR), put into the
// screen's cursor table whenever a table is made.
#pragma once

#include "richtext/model/TextStyle.h"

namespace tk {

constexpr TCursor crRPSelectRow = 104;
constexpr TCursor crRPSelectCol = 105;

// Loads both cursors into the screen's table; nothing in the host build, which has no screen cursors.
void LoadTableCursors();

}  // namespace tk
