// Where the editor's context menu shows: below the line of the misspelled word at the caret, so that the
// menu (with its spelling suggestions) does not cover the word.
#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"

namespace tk {

void TCustomRichPaneEdit::AdjustPopupMenuPos(TPoint& point) {
  // A cell editor's words lie in its own coordinates; the point stays.
  if (InnerEditor()) return;
  Longint y = 0;
  if (EditData()->GetMisspelledWordLineBottom(y)) point.Y = y;
}

}  // namespace tk
