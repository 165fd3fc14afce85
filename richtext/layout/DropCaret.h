// The dotted caret that shows where an OLE drag over an editor would drop: one record, kept by the
// editor's root document while drags are over it (counted, so that nested enters and leaves balance).
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

class TCustomRPFormattedData;

struct TRPDragDropCaretInfo {
  Longint X = 0;       // document pixels of the target document
  Longint Y = 0;       // the caret's top
  Longint Height = 0;  // 0: not placed yet (nothing is drawn)
  int ItemNo = -1;
  Longint ItemOffs = 0;
  TCustomRPFormattedData* RPData = nullptr;  // borrowed: the document the caret is in
  int RefCount = 0;
  bool Shown = false;  // drawn on the screen now (drawing again erases it)
};

}  // namespace tk
