// The viewer's window text and edit-control selection messages, in linear character positions. The
// window is a wide one: texts travel as UTF-16. Any process can send these, so nothing trusts a length or
// pointer the sender gives beyond what the system vouches for.
#include <algorithm>
#include <cstring>

#include "richtext/layout/ControlData.h"
#include "richtext/layout/LinearPositions.h"
#include "richtext/layout/win32/RichPane.h"
#include "toolkit/controls/MessageGate.h"

namespace tk {

namespace {

// The edit-control messages carry the sender's pointers. A sender on another thread may be another
// process, whose pointers mean nothing here unless the system copied what they point at: it does for
// WM_SETTEXT and WM_GETTEXT, never for EM_GETTEXTRANGE, which lies above WM_USER and which the toolkit's
// message gate admits from this thread alone (posted copies are dropped before they reach a window). The
// selection messages answer this thread alone too (EM_GETSEL: that the system copies its two numbers is
// nothing to build on).

// The system copies a window text for a plain send alone and refuses the other kinds across threads; a
// notify or callback send that got here anyway would leave its pointer to memory its sender may free.
bool WaitedForBySender() { return (InSendMessageEx(nullptr) & (ISMEX_NOTIFY | ISMEX_CALLBACK)) == 0; }

// The characters of a text before its terminator, at most `limit`: a text from another process arrives
// as a copy up to its terminator, whatever length the sender claimed.
std::size_t TerminatedLength(const WideChar* text, std::size_t limit) {
  std::size_t length = 0;
  while (length < limit && text[length]) ++length;
  return length;
}

}  // namespace

void TCustomRichPane::FilterPostedPointerMessages() {
  static const bool registered = [] {
    RegisterPointerMessage(kRPGetTextRangeMessage);
    return true;
  }();
  (void)registered;
}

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
  if (!WaitedForBySender()) return;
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
  if (!WaitedForBySender()) return;
  const auto* text = reinterpret_cast<const WideChar*>(message.LParam);
  // The length comes with the text, one more than its characters.
  if (message.WParam < 1 || !text) return;
  const std::size_t length = TerminatedLength(text, static_cast<std::size_t>(message.WParam) - 1);
  Clear();
  RPData()->AddTextBlockW(std::u16string_view(text, length), 0, 0, 0);
  Format();
  message.Result = 1;
}

void TCustomRichPane::EMGetSelRichPane(TMessage& message) {
  message.Result = 0;
  if (SentByAnotherThread()) return;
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
  // A negative end reaches the end of the text, an end past it is cut there; an inverted range copies
  // nothing.
  const int length = GetLinearTextLength();
  const int first = range->Min, last = range->Max < 0 ? length : std::min(range->Max, length);
  if (first < 0 || first > last) return;
  WideString text;
  GetLinearText(first, last - first, text);
  const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(last - first));
  std::memcpy(range->Text, text.data(), copied * sizeof(WideChar));
  range->Text[copied] = 0;
  message.Result = static_cast<LRESULT>(copied);
}

}  // namespace tk
