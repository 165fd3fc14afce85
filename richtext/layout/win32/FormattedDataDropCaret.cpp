// Drawing the drop caret: inverted dots, so that the same drawing again takes it away.
#include "richtext/layout/DropCaret.h"
#include "richtext/layout/FormattedData.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

// Two-pixel dashes on every even row from the caret's top to its bottom (inclusive), inverted.
void InvertCaret(HDC dc, const TRPDragDropCaretInfo& info, Longint hOffset, Longint vOffset) {
  const Longint x = info.X - hOffset;
  for (Longint y = info.Y; y <= info.Y + info.Height; y += 2) PatBlt(dc, x, y - vOffset, 2, 1, DSTINVERT);
}

}  // namespace

void TCustomRPFormattedData::DrawDropCaret(TCanvas* canvas, Longint hOffset, Longint vOffset) {
  const TRPDragDropCaretInfo* info = GetDragDropCaretInfo();
  if (!info || !info->Shown || info->Height <= 0 || !canvas) return;
  if (info->RPData != this) {
    if (info->RPData)
      info->RPData->DrawDropCaret(info->RPData->GetCanvas(), info->RPData->GetHOffs(),
                                  info->RPData->GetVOffs());
    return;
  }
  InvertCaret(canvas->Handle(), *info, hOffset, vOffset);
}

void TCustomRPFormattedData::ToggleDropCaret() {
  TRPDragDropCaretInfo* info = GetDragDropCaretInfo();
  if (!info || info->RPData != this || info->Height <= 0) return;
  TCanvas* canvas = GetCanvas();
  if (!canvas) return;
  info->Shown = !info->Shown;
  InvertCaret(canvas->Handle(), *info, GetHOffs(), GetVOffs());
}

}  // namespace tk
