// The viewer's window text and edit-control selection messages, in linear character positions. The
// window is a wide one: texts travel as UTF-16.
#include <algorithm>
#include <cstring>

#include "richtext/layout/ControlData.h"
#include "richtext/layout/LinearPositions.h"
#include "richtext/layout/win32/RichPane.h"

namespace tk {

int TCustomRichPane::GetItemLinearLength(TCustomRPData* document, int itemNo) {
  return ItemLinearLength(document, itemNo);
}

int TCustomRichPane::GetDocumentLinearLength(TCustomRPData* document) {
  return DocumentLinearLength(document);
}

bool TCustomRichPane::GetLinearPos(TCustomRPData* document, TCustomRPData* target, int& position,
                                   Longint offs, int itemNo) {
  return AddLinearPosition(document, target, itemNo, offs, position);
}

bool TCustomRichPane::FindLinearPos(TCustomRPData* document, int& position, Longint& offs, int& itemNo,
                                    TCustomRPData*& found) {
  return FindLinearPosition(document, position, found, itemNo, offs);
}

void TCustomRichPane::GetLinearSelection(int& selStart, int& selLength) {
  selStart = selLength = 0;
  // The innermost document being edited in place: a table cell's editor, at any depth.
  TCustomRichPane* pane = this;
  while (TWinControl* editor = pane->GetInplaceEditor()) {
    if (!Is<TCustomRichPane>(editor)) break;
    pane = static_cast<TCustomRichPane*>(editor);
  }
  TCustomRPFormattedData* document = pane->RPData();
  if (!document->SelectionExists()) return;
  int startItemNo, endItemNo;
  Longint startOffs, endOffs;
  document->GetSelectionBounds(startItemNo, endItemNo, startOffs, endOffs, false);
  int start = 0, end = 0;
  if (!AddLinearPosition(RPData(), document, startItemNo, startOffs, start) ||
      !AddLinearPosition(RPData(), document, endItemNo, endOffs, end))
    return;
  selStart = start - 1;
  selLength = end - start;
}

void TCustomRichPane::SetLinearSelection(int selStart, int selLength) {
  int first = selStart, second = selStart + selLength, firstItem, secondItem;
  Longint firstOffs, secondOffs;
  TCustomRPData *firstData, *secondData;
  if (!FindLinearPosition(RPData(), first, firstData, firstItem, firstOffs) ||
      !FindLinearPosition(RPData(), second, secondData, secondItem, secondOffs) || firstData != secondData)
    return;
  TCustomRPData* editable = firstData->Edit();
  if (!Is<TCustomRPFormattedData>(editable)) return;
  auto* formatted = static_cast<TCustomRPFormattedData*>(editable);
  formatted->SetSelectionBounds(firstItem, firstOffs, secondItem, secondOffs);
  formatted->InvalidateHost();
}

void TCustomRichPane::GetLinearText(int start, int count, WideString& text) {
  text = LinearText(RPData(), start, count);
}

int TCustomRichPane::GetLinearTextLength() { return LinearTextLength(RPData()); }

void TCustomRichPane::WMGetTextLengthRichPane(TMessage& message) {
  if (!(FFlags & rpdfWindowText)) return Inherited(&ClassInfo, message);
  message.Result = GetLinearTextLength();
}

void TCustomRichPane::WMGetTextRichPane(TMessage& message) {
  if (!(FFlags & rpdfWindowText)) return Inherited(&ClassInfo, message);
  message.Result = 0;
  const auto size = static_cast<std::size_t>(message.WParam);
  if (size < 1 || GetItemCount() == 0) return;
  WideString text;
  GetLinearText(0, -1, text);
  const std::size_t copied = std::min(text.size(), size - 1);
  if (auto* buffer = reinterpret_cast<WideChar*>(message.LParam)) {
    std::memcpy(buffer, text.data(), copied * sizeof(WideChar));
    buffer[copied] = 0;
  }
  message.Result = static_cast<LRESULT>(copied);
}

void TCustomRichPane::WMSetTextRichPane(TMessage& message) {
  if (!(FFlags & rpdfWindowText)) return Inherited(&ClassInfo, message);
  message.Result = 0;
  const auto* text = reinterpret_cast<const WideChar*>(message.LParam);
  // The length comes with the text, one more than its characters.
  if (message.WParam < 1 || !text) return;
  Clear();
  RPData()->AddTextBlockW(std::u16string_view(text, static_cast<std::size_t>(message.WParam) - 1), 0, 0, 0);
  Format();
  message.Result = 1;
}

void TCustomRichPane::EMGetSelRichPane(TMessage& message) {
  int selStart, selLength;
  GetLinearSelection(selStart, selLength);
  const int start = std::min(selStart, selStart + selLength), end = std::max(selStart, selStart + selLength);
  if (auto* out = reinterpret_cast<DWORD*>(message.WParam)) *out = static_cast<DWORD>(start);
  if (auto* out = reinterpret_cast<DWORD*>(message.LParam)) *out = static_cast<DWORD>(end);
  message.Result = static_cast<LRESULT>(MAKELONG(start, end));
}

void TCustomRichPane::EMSetSelRichPane(TMessage& message) {
  const auto start = static_cast<int>(message.WParam), end = static_cast<int>(message.LParam);
  SetLinearSelection(start, end - start);
  Invalidate();
}

void TCustomRichPane::EMGetTextRangeRichPane(TMessage& message) {
  message.Result = 0;
  const auto* range = reinterpret_cast<const TRPTextRangeW*>(message.LParam);
  if (!range || !range->Text) return;
  const int count = range->Max < 0 ? -1 : range->Max - range->Min;
  WideString text;
  GetLinearText(range->Min, count, text);
  std::memcpy(range->Text, text.c_str(), (text.size() + 1) * sizeof(WideChar));
  message.Result = static_cast<LRESULT>(text.size());
}

}  // namespace tk
