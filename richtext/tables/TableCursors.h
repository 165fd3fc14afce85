// The cursors a table shows over its outer borders: the left border selects a row, the top one a column.
// They are resources of the rich-text component (RP_SELECTROW_CURSOR, RP_SELECTCOL_CURSOR), put into the
// screen's cursor table whenever a table is made.
#pragma once

#include "richtext/model/TextStyle.h"

namespace tk {

constexpr TCursor crRPSelectRow = 104;
constexpr TCursor crRPSelectCol = 105;
// The controls' own cursors a table shows over its sizing borders and elsewhere (crHSplit, crVSplit and
// crArrow, whose header is the window system's; win32/TableCursors.cpp checks that they agree).
constexpr TCursor crRPColumnSizing = -14;
constexpr TCursor crRPRowSizing = -15;
constexpr TCursor crRPTableArrow = -2;

// Loads both cursors into the screen's table; nothing in the host build, which has no screen cursors.
void LoadTableCursors();

}  // namespace tk
