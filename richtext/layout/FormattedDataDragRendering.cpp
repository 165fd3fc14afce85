// What a drag from a document hands over (the selection in each format it offers), and the drop caret's
// placement: where the caret record points and where it shows.

#include "richtext/layout/DropCaret.h"
#include "richtext/layout/FormattedData.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {

bool TCustomRPFormattedData::MakeRPFBlock(AnsiString& block, TColor color, TRPBackground* background) {
  TMemoryStream stream;
  Cardinal count = 0;
  stream.Write(&count, 4);
  if (!WriteSelectionRPF(&stream, color, background)) return false;
  // The block starts with the byte count of the RPF that follows (32-bit little-endian).
  const Int64 written = stream.Size() - 4;
  if (written > 0xFFFFFFFFLL) return false;
  StoreU32LE(static_cast<Byte*>(stream.Memory()), static_cast<Cardinal>(written));
  block = AnsiString(stream.Bytes());
  return true;
}

bool TCustomRPFormattedData::RenderDragFormat(TRPDragFormat format, AnsiString& block, TColor color,
                                              TRPBackground* background) {
  // A selection in a cell being edited is the editor's: this document's own is only where the cell is.
  if (TCustomRPFormattedData* inplace = GetActiveInplaceData())
    return inplace->RenderDragFormat(format, block, color, background);
  block.clear();
  switch (format) {
    case TRPDragFormat::RPF:
      return MakeRPFBlock(block, color, background);
    case TRPDragFormat::RTF: {
      TMemoryStream stream;
      if (!WriteSelectionRTF(&stream, color, background)) return false;
      block = AnsiString(stream.Bytes());
      return true;
    }
    case TRPDragFormat::Text:
      GetSelText(false, block);
      block += '\0';
      return true;
    case TRPDragFormat::UnicodeText:
      GetSelText(true, block);
      block.append(2, '\0');
      return true;
  }
  return false;
}

TRPDragDropCaretInfo* TCustomRPFormattedData::GetDragDropCaretInfo() {
  TCustomRPFormattedData* root = GetFormattedRoot();
  return root != this ? root->GetDragDropCaretInfo() : nullptr;
}

void TCustomRPFormattedData::MoveDropCaret(Longint x, Longint y) {
  TRPDragDropCaretInfo* info = GetDragDropCaretInfo();
  if (!info) return;
  if (info->Shown && info->RPData) info->RPData->ToggleDropCaret();
  Longint offs = 0;
  int itemNo = -1;
  TCustomRPFormattedData* rpData = nullptr;
  bool tableLike = false;
  FindItemAtPoint(x + GetHOffs(), y + GetVOffs(), false, offs, itemNo, rpData, tableLike);
  if (itemNo >= 0 && rpData) rpData->SetDropCaret(itemNo, offs);
  if (info->RPData) info->RPData->ToggleDropCaret();
  if (itemNo >= 0 && rpData && !tableLike && info->RPData == rpData)
    rpData->ScrollToShowRect(info->X, info->Y, info->Height, 1);
}

void TCustomRPFormattedData::SetDropCaret(int itemNo, Longint offs) {
  TRPDragDropCaretInfo* info = GetDragDropCaretInfo();
  if (!info || itemNo < 0 || itemNo >= GetItemCount()) return;
  int n;
  Longint o;
  ItemToDrawItem(itemNo, offs, n, o);
  if (n < 0 || n >= DrawItems.Count()) return;
  info->RPData = this;
  info->ItemNo = itemNo;
  info->ItemOffs = offs;
  const TRPDrawLineInfo* d = DrawItems[n];
  info->Y = d->Top;
  info->Height = d->Height;
  if (GetItemStyle(itemNo) < 0) {
    info->X = offs <= GetOffsBeforeItem(itemNo) ? d->Left : d->Right();
    return;
  }
  info->X = d->Left;
  if (o <= 1 || d->Length == 0) return;
  std::vector<Longint> positions;
  MeasureDrawItemChars(n, positions);
  const size_t i = static_cast<size_t>(o - 2);
  info->X = d->Left + d->JustifyExtra + (i < positions.size() ? positions[i] : d->Width);
}

}  // namespace tk
