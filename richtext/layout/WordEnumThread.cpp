// The live-spelling worker: its walk over the words of a document and the stopping, resuming and
// restarting that the window's thread asks of it.
#include "richtext/layout/WordEnumThread.h"

#include <algorithm>

#include "richtext/layout/FormattedData.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/SubDocuments.h"

namespace tk {

namespace {

// Edits restart this wait: checking resumes only after it passes without one.
constexpr Cardinal kSettleDelay = 50;
// How long the worker idles before it looks at its state again when nothing wakes it.
constexpr Cardinal kIdleStep = 20;
// How long the window's thread waits for an acknowledgement between serving the worker's calls.
constexpr Cardinal kAckStep = 1;
constexpr Byte kSymbolCharset = 2;
constexpr Byte kSpellingChecked = 1;  // bit 0 of an item's state

}  // namespace

TRPWordEnumThread::TRPWordEnumThread() : TThread(true) {
  SetFreeOnTerminate(true);
  SetPriority(tpLowest);
}

TCustomRPData* TRPWordEnumThread::CurrentContent() {
  return FCurrentDocument ? FCurrentDocument->GetContentData() : nullptr;
}

// ------------------------------------------------------------------------------- the window's thread

void TRPWordEnumThread::Reset(IRPSpellingHost* control) {
  FControl = control;
  if (!control) return;
  FCurrentDocument = control->GetSpellingData();
  FCurrentItem = 0;
  FItemStarted = false;
  FForceRestart = false;
  FUnmarkedOnly = false;
  ModifiedWord = false;
  FPendingDocument = nullptr;
  FPendingItem = -1;
  FPendingOffset = -1;
}

void TRPWordEnumThread::RequestStop() {
  FState = wsStopRequested;
  FWake.SetEvent();  // out of the settle delay or an idle wait at once
  SetPriority(tpNormal);
  // A worker waiting in a synchronised call needs this thread before it can acknowledge.
  while (FState == wsStopRequested && !Suspended()) {
    CheckSynchronize(0);
    FAck.WaitFor(kAckStep);
  }
}

void TRPWordEnumThread::Stop(bool clearPending) {
  if (FState == wsFinished) return;
  if (clearPending) {
    FPendingDocument = nullptr;
    FPendingItem = -1;
    FPendingOffset = -1;
  }
  if (Suspended()) return;
  // Unlike a wait skipped during the settle delay, the wait always happens: the delay is cut short by
  // the wake event, and only an acknowledged worker is sure to be off the document.
  RequestStop();
  if (!Suspended()) Suspend();
  if (clearPending) {
    TCustomRPData* content = CurrentContent();
    if (content && FCurrentItem >= 0 && FCurrentItem < content->GetItemCount())
      content->GetItem(FCurrentItem)->ClearMisspellings();  // its check was cut short
  }
  FItemStarted = false;
  SetPriority(tpLowest);
}

void TRPWordEnumThread::ContinueDelayed() {
  if (FState == wsFinished) return;
  if (FPendingItem >= 0 || FForceRestart) ApplyRestartPosition();
  FDelaying = true;
  FEditedWhileDelaying = true;
  // A wake meant for the stop before must not cut the new settle delay short.
  FWake.ResetEvent();
  FState = wsRunning;
  if (Suspended()) Resume();
}

void TRPWordEnumThread::Finish() {
  if (FState == wsFinished) return;
  if (!Suspended()) RequestStop();
  FControl = nullptr;
  // A suspended worker can neither end nor free itself before Resume: nothing touches this object after
  // that call. One that is not suspended notices the request within an idle step.
  const bool suspended = Suspended();
  Terminate();
  if (suspended) Resume();
}

void TRPWordEnumThread::SetRestartPosition(TCustomRPData* document, int itemNo, Longint offset) {
  if (document != FPendingDocument || FPendingItem < 0 || itemNo < FPendingItem ||
      (itemNo == FPendingItem && offset < FPendingOffset)) {
    FPendingDocument = document;
    FPendingItem = itemNo;
    FPendingOffset = offset;
  }
}

void TRPWordEnumThread::RecheckModified(TCustomRPData* document, int itemNo) {
  if (!ModifiedWord) return;
  ModifiedWord = false;
  if (!FCurrentDocument) return;
  // A walk inside a removed cell counts as past every item.
  const int c = FForceRestart ? 1 : FCurrentDocument->ComparePositions(FCurrentItem, document, itemNo);
  if (c < 0) return;
  if (c > 0) {
    TCustomRPData* content = document->GetContentData();
    if (itemNo >= 0 && itemNo < content->GetItemCount()) content->GetItem(itemNo)->ClearMisspellings();
  }
  FPendingDocument = document;
  FPendingItem = itemNo;
  FPendingOffset = 0;
  FUnmarkedOnly = false;
  ApplyRestartPosition();
}

void TRPWordEnumThread::SetUnmarkedOnly(TCustomRPData* document, int itemNo) {
  FUnmarkedOnly = true;
  FUnmarkedDocument = document;
  FUnmarkedItem = itemNo;
}

namespace {
// document is cell, or a document inside it (a cell of a table it holds).
bool LiesIn(TCustomRPData* document, const TCustomRPData* cell) {
  for (TCustomRPData* d = document; d; d = d->GetAbsoluteParentData())
    if (d == cell) return true;
  return false;
}
}  // namespace

void TRPWordEnumThread::DocumentRemoving(TCustomRPData* cell) {
  if (LiesIn(FPendingDocument, cell)) {
    FPendingDocument = nullptr;
    FPendingItem = -1;
    FPendingOffset = -1;
  }
  if (LiesIn(FUnmarkedDocument, cell)) {
    FUnmarkedOnly = false;
    FUnmarkedDocument = nullptr;
  }
  if (LiesIn(FCurrentDocument, cell)) {
    FCurrentDocument = nullptr;
    FItemStarted = false;
    FForceRestart = true;
  }
}

bool TRPWordEnumThread::IsItemPassed(TCustomRPData* document, int itemNo) {
  if (!FCurrentDocument || FForceRestart) return false;
  return FCurrentDocument->ComparePositions(FCurrentItem, document, itemNo) >= 0;
}

void TRPWordEnumThread::ApplyRestartPosition() {
  if (FPendingItem < 0) {
    if (FForceRestart) Reset(FControl);
    FForceRestart = false;
    return;
  }
  TCustomRPData* d = FPendingDocument;
  const int i = FPendingItem;
  const Longint o = FPendingOffset;
  FPendingDocument = nullptr;
  FPendingItem = -1;
  FPendingOffset = -1;
  // The document being walked may be gone (a removed table cell): it is not compared then.
  const int a =
      FForceRestart || !FCurrentDocument ? 1 : FCurrentDocument->ComparePositions(FCurrentItem, d, i);
  FForceRestart = false;
  if (a < 0) return;  // the walk reaches that item anyway
  FCurrentDocument = d;
  FCurrentItem = i;
  TCustomRPData* content = d->GetContentData();
  const bool exists = i < content->GetItemCount();
  if (a > 0) {
    FItemStarted = o > 1 && exists && content->GetItem(i)->StyleNo >= 0;
    if (!FItemStarted) return;
    // Go on with the word that holds the position.
    FCurrentText = content->GetItemTextA(i);
    FDelimiters = content->GetDelimiters();
    FScan = std::min<size_t>(static_cast<size_t>(o - 1), FCurrentText.size());
    if (FScan > 0) --FScan;
    while (FScan > 0 && !IsDelimiter(FCurrentText[FScan])) --FScan;
  } else {
    if (!UnmarkedOnlyHere() && exists) content->GetItem(i)->ClearMisspellings();
    FItemStarted = false;
  }
}

// ----------------------------------------------------------------------- inside synchronised calls

void TRPWordEnumThread::SyncStartItem() {
  TCustomRPData* content = CurrentContent();
  if (!content || FCurrentItem >= content->GetItemCount()) return;
  TCustomRPItemInfo* item = content->GetItem(FCurrentItem);
  // The style sheet is read here, on the window's thread, at the moment it is used: one that was removed
  // is never reached.
  TRPStyle* style = FControl ? FControl->GetSpellingStyle() : nullptr;
  FCurrentText = content->GetItemTextA(FCurrentItem);
  FDelimiters = content->GetDelimiters();
  bool skip = !style;
  if (style) {
    const TFontInfo* font = style->TextStyles()->GetItem(item->StyleNo);
    skip = (font->Jump && (LooksLikeUrl(FCurrentText) || LooksLikeEmail(FCurrentText))) ||
           font->Charset == kSymbolCharset;
  }
  if (skip) {
    item->ClearMisspellings();
    FCurrentText.clear();
  } else if (!UnmarkedOnlyHere()) {
    item->ClearMisspellings();
  }
}

void TRPWordEnumThread::SyncFinishItem() {
  TCustomRPData* content = CurrentContent();
  if (content && FCurrentItem < content->GetItemCount())
    content->GetItem(FCurrentItem)->ItemState |= kSpellingChecked;
}

void TRPWordEnumThread::SyncAddMisspelling() {
  TCustomRPData* content = CurrentContent();
  if (!content || FCurrentItem >= content->GetItemCount()) return;
  content->GetItem(FCurrentItem)->AddMisspelling(FWordStart, FWordLength);
  int first, last;
  GetWordDrawItems(first, last);
  auto* formatted = dynamic_cast<TCustomRPFormattedData*>(content);
  if (!formatted || first < 0 || last < first) return;
  for (int n = first; n <= last; ++n) formatted->InvalidateDrawItem(n, 3);
}

void TRPWordEnumThread::GetWordDrawItems(int& first, int& last) {
  first = last = -1;
  auto* formatted = dynamic_cast<TCustomRPFormattedData*>(CurrentContent());
  if (!formatted || formatted->DrawItems.Count() == 0) return;
  try {
    Longint offs;
    formatted->ItemToDrawItem(FCurrentItem, FWordStart, first, offs);
    formatted->ItemToDrawItem(FCurrentItem, FWordStart + FWordLength, last, offs);
    if (last >= formatted->DrawItems.Count()) last = formatted->DrawItems.Count() - 1;
  } catch (const Exception&) {
    first = last = -1;  // only the repaint of the word is lost
  }
}

// ---------------------------------------------------------------------------------------- the worker

bool TRPWordEnumThread::IsDelimiter(char ch) const { return FDelimiters.find(ch) != AnsiString::npos; }

AnsiString TRPWordEnumThread::NextWord() {
  TCustomRPItemInfo* item = CurrentContent()->GetItem(FCurrentItem);
  const size_t size = FCurrentText.size();
  bool afterSeparator = true;
  size_t start = size;
  for (; FScan < size; ++FScan) {
    const char ch = FCurrentText[FScan];
    if (ch == '\0') break;
    if (ch == '\'' || IsDelimiter(ch)) {
      afterSeparator = true;
    } else if (afterSeparator) {
      // In unmarked-only mode a word that already carries a mark is passed over.
      if (!UnmarkedOnlyHere() || !item->IsMisspelledAt(static_cast<Longint>(FScan + 1))) {
        start = FScan;
        break;
      }
      afterSeparator = false;
    }
  }
  if (start == size || FScan >= size || FCurrentText[FScan] == '\0') {
    if (UnmarkedOnlyHere()) FUnmarkedOnly = false;
    return AnsiString();
  }
  while (FScan < size && FCurrentText[FScan] != '\0' && !IsDelimiter(FCurrentText[FScan])) ++FScan;
  size_t end = FScan;
  while (end > start && FCurrentText[end - 1] == '\'') --end;  // apostrophes that end a word are dropped
  FWordStart = static_cast<Longint>(start + 1);
  FWordLength = static_cast<Longint>(end - start);
  return FCurrentText.substr(start, end - start);
}

void TRPWordEnumThread::CheckCurrentItem() {
  TCustomRPItemInfo* item = CurrentContent()->GetItem(FCurrentItem);
  if (item->StyleNo < 0 || (!UnmarkedOnlyHere() && (item->ItemState & kSpellingChecked))) {
    TRPStoreSubRPData* raw = nullptr;
    TCustomRPData* sub = item->GetSubDocument(raw, kFirstSub);
    TRPOwnedStore store(raw);
    if (sub) {
      FCurrentDocument = sub;
      FCurrentItem = 0;
    } else {
      ++FCurrentItem;
    }
    FItemStarted = false;
    return;
  }
  if (!FItemStarted) {
    Synchronize(TThreadMethod(this, &TRPWordEnumThread::SyncStartItem));
    FScan = 0;
    FItemStarted = true;
  }
  const AnsiString word = NextWord();
  if (!word.empty()) {
    bool misspelled = false;
    try {
      if (FControl) FControl->DoSpellingCheck(word, item->StyleNo, misspelled);
    } catch (const Exception&) {
      misspelled = false;  // a failing handler leaves the word unmarked; the worker reports nothing
    }
    if (misspelled) Synchronize(TThreadMethod(this, &TRPWordEnumThread::SyncAddMisspelling));
    return;
  }
  Synchronize(TThreadMethod(this, &TRPWordEnumThread::SyncFinishItem));
  ++FCurrentItem;
  FItemStarted = false;
}

void TRPWordEnumThread::LeaveSubDocument() {
  TRPStoreSubRPData* raw = nullptr;
  const int parentItem = FCurrentDocument->GetParentInfo(raw);
  TRPOwnedStore store(raw);
  TCustomRPData* parent = FCurrentDocument->GetAbsoluteParentData();
  if (parentItem < 0 || !parent) {
    // A document that is neither the control's nor inside it: start again from the control's.
    Reset(FControl);
    return;
  }
  TCustomRPItemInfo* item = parent->GetContentData()->GetItem(parentItem);
  raw = store.get();
  TCustomRPData* next = item->GetSubDocument(raw, kNextSub);
  if (raw != store.get()) store.reset(raw);
  if (next) {
    FCurrentDocument = next;
    FCurrentItem = 0;
  } else {
    FCurrentDocument = parent;
    FCurrentItem = parentItem + 1;
  }
  FCurrentDocument = FCurrentDocument->GetSourceData();
  FItemStarted = false;
}

void TRPWordEnumThread::Idle(Cardinal milliseconds) { FWake.WaitFor(milliseconds); }

void TRPWordEnumThread::Execute() {
  while (!Terminated()) {
    const int state = FState;
    if (state == wsStopRequested) {
      FState = wsStopAcknowledged;
      FAck.SetEvent();
      continue;
    }
    if (state != wsRunning) {
      Idle(kIdleStep);
      continue;
    }
    if (FDelaying) {
      FEditedWhileDelaying = false;
      Idle(kSettleDelay);
      if (FState == wsRunning) FDelaying = FEditedWhileDelaying.load();
      continue;
    }
    if (!FControl || !FCurrentDocument) {
      Idle(kIdleStep);
      continue;
    }
    TCustomRPData* content = CurrentContent();
    if (FCurrentItem < content->GetItemCount()) {
      CheckCurrentItem();
      continue;
    }
    if (FCurrentDocument == FControl->GetSpellingData()) {
      if (Terminated()) break;
      // Whatever the window's thread still owes this walk is done before the worker rests.
      Synchronize(TThreadMethod(this, &TRPWordEnumThread::SyncNothing));
      if (FState == wsRunning) {
        FAck.SetEvent();
        Suspend();
      }
      continue;
    }
    LeaveSubDocument();
  }
  FState = wsFinished;
  FCurrentText.clear();
}

}  // namespace tk
