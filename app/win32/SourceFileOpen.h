// Opening a text file into the source pane as one step of the editor's undo list.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

class TCustomRichPaneEdit;

// Appends the file's lines to the editor, all in one paragraph in text style 0 and paragraph style 0,
// and formats it. An editor holding no text (only the empty paragraph its caret stands in) holds the
// file's text alone. Undo takes the whole file back out (and the empty paragraph in again), leaving the
// text typed before it, and what was typed before stays undoable.
void AppendTextFileUndoable(TCustomRichPaneEdit* editor, const WideString& fileName);

}  // namespace tk
