// The drop caret without a screen: the record alone says where it is.
#include "richtext/layout/DropCaret.h"
#include "richtext/layout/FormattedData.h"

namespace tk {

void TCustomRPFormattedData::DrawDropCaret(TCanvas*, Longint, Longint) {}

void TCustomRPFormattedData::ToggleDropCaret() {
  if (TRPDragDropCaretInfo* info = GetDragDropCaretInfo(); info && info->RPData == this && info->Height > 0)
    info->Shown = !info->Shown;
}

}  // namespace tk
