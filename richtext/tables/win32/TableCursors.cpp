// The tables' cursors from the program's resources.
#include "richtext/tables/TableCursors.h"

#include "toolkit/controls/Screen.h"
#include "toolkit/platform/win32/Interop.h"
#include "toolkit/rtl/ResourceModule.h"

namespace tk {

static_assert(crRPColumnSizing == crHSplit && crRPRowSizing == crVSplit && crRPTableArrow == crArrow);

void LoadTableCursors() {
  if (!Screen) return;  // before the controls' unit started: nothing can show a cursor yet
  const HMODULE module = platform::win32::ToModule(HInstance());
  if (HCURSOR column = LoadCursorW(module, L"RP_SELECTCOL_CURSOR")) Screen->SetCursors(crRPSelectCol, column);
  if (HCURSOR row = LoadCursorW(module, L"RP_SELECTROW_CURSOR")) Screen->SetCursors(crRPSelectRow, row);
}

}  // namespace tk
