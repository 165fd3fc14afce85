// A control's live spelling: starting and finishing its thread, and the editing notifications.
#include "richtext/layout/LiveSpelling.h"

#include "richtext/layout/FormattedData.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/SubDocuments.h"
#include "toolkit/rtl/Object.h"

namespace tk {

void ClearLiveSpellingResults(TCustomRPData* rpData) {
  TCustomRPData* content = rpData->GetContentData();
  for (int i = 0; i < content->GetItemCount(); ++i) {
    TCustomRPItemInfo* item = content->GetItem(i);
    item->ClearMisspellings();
    ForEachSubDocument(item, true, [](TCustomRPData* sub) {
      ClearLiveSpellingResults(sub);
      return true;
    });
  }
}

void TRPLiveSpelling::Start() {
  if (FThread)
    FThread->Stop(true);
  else
    FThread = Create<TRPWordEnumThread>();
  ClearLiveSpellingResults(FHost->GetSpellingData());
  FThread->Reset(FHost);
  FThread->SetPriority(tpLowest);
  FThread->ContinueDelayed();
}

void TRPLiveSpelling::Stop() {
  if (!FThread) return;
  TRPWordEnumThread* thread = FThread;
  FThread = nullptr;
  thread->Finish();
  if (TCustomRPData* d = FHost->GetSpellingData()) ClearLiveSpellingResults(d);
}

void TRPLiveSpelling::RecheckFrom(TCustomRPData* rpData, int itemNo, Longint offs) {
  if (FThread) FThread->SetRestartPosition(rpData->GetSourceData(), itemNo, offs);
}

void TRPLiveSpelling::ForgetData(TCustomRPData* cell) {
  if (FThread) FThread->DocumentRemoving(cell);
}

void TRPLiveSpelling::AfterTextEdit(TCustomRPData* rpData, int itemNo, bool droppedMark) {
  // Whichever way the item is walked again, an earlier walk's checked flag must not skip it.
  rpData->GetContentData()->GetItem(itemNo)->ItemState &= static_cast<Byte>(~1);
  if (droppedMark) {
    FThread->ModifiedWord = false;
    FThread->SetUnmarkedOnly(rpData->GetSourceData(), itemNo);
    FThread->SetRestartPosition(rpData->GetSourceData(), itemNo, 0);
  } else {
    FThread->ModifiedWord = true;
  }
}

bool TRPLiveSpelling::ItemAhead(TCustomRPData* rpData, int itemNo) {
  if (FThread->IsItemPassed(rpData->GetSourceData(), itemNo)) return false;
  // The walk has yet to come to the item: it must not skip it as checked by an earlier walk. Its marks
  // go with the flag; the walk puts them back when it gets there.
  rpData->GetContentData()->GetItem(itemNo)->ClearMisspellings();
  return true;
}

void TRPLiveSpelling::TextInserted(TCustomRPData* rpData, int itemNo, WideChar ch, Longint offs) {
  if (!FThread || ItemAhead(rpData, itemNo)) return;
  // A character beyond the 8-bit range is a letter to the delimiter test.
  const char c = ch <= 0xFF ? static_cast<char>(ch) : 'a';
  TCustomRPItemInfo* item = rpData->GetContentData()->GetItem(itemNo);
  AfterTextEdit(rpData, itemNo, item->AdjustWordPaintersOnInsert(offs, c, rpData));
}

void TRPLiveSpelling::TextDeleted(TCustomRPData* rpData, int itemNo, Longint count, Longint first) {
  if (!FThread || ItemAhead(rpData, itemNo)) return;
  TCustomRPItemInfo* item = rpData->GetContentData()->GetItem(itemNo);
  AfterTextEdit(rpData, itemNo, item->AdjustWordPaintersOnDelete(first, count));
}

void TRPLiveSpelling::CheckModified(TCustomRPData* rpData, int itemNo) {
  if (!FThread || !FThread->ModifiedWord) return;
  FThread->Stop(true);
  FThread->ModifiedWord = false;
  FThread->SetUnmarkedOnly(rpData->GetSourceData(), itemNo);
  FThread->SetRestartPosition(rpData->GetSourceData(), itemNo, 0);
  FThread->ContinueDelayed();
}

void TRPLiveSpelling::Continue() {
  if (!FThread) return;
  FThread->Stop(false);
  FThread->ContinueDelayed();
}

void TRPLiveSpelling::BeforeChange(bool typing, TCustomRPData* caretData, int caretItemNo) {
  if (!FThread) return;
  FThread->Stop(!typing);
  if (!typing && caretData && caretItemNo >= 0)
    FThread->RecheckModified(caretData->GetSourceData(), caretItemNo);
}

void TRPLiveSpelling::BeforeUndo() {
  if (FThread) FThread->Stop(true);
}

}  // namespace tk
