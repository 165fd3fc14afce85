// TRPLiveSpelling, a control's live spelling: it owns the control's spelling thread for as long as it runs
// and turns the control's editing notifications into the thread's stops, restarts and resumptions. All of
// it runs on the window's thread.
#pragma once

#include "richtext/layout/WordEnumThread.h"

namespace tk {

class TCustomRPData;

class TRPLiveSpelling {
 public:
  // host is borrowed: the control that owns this object.
  explicit TRPLiveSpelling(IRPSpellingHost* host) : FHost(host) {}
  // Finishes a running thread: the control's document is never read after the control is gone.
  ~TRPLiveSpelling() { Stop(); }
  TRPLiveSpelling(const TRPLiveSpelling&) = delete;
  TRPLiveSpelling& operator=(const TRPLiveSpelling&) = delete;

  // The thread while it runs (it frees itself once finished), else nil.
  TRPWordEnumThread* Thread() const { return FThread; }
  bool Running() const { return FThread != nullptr; }

  // Starts the walk from the document's start with all marks cleared (the caller checks that the control
  // wants live spelling, has a handler and a style sheet).
  void Start();
  // Finishes the thread and clears all marks; the caller repaints.
  void Stop();

  // The editing notifications (nothing without a thread).
  void RecheckFrom(TCustomRPData* rpData, int itemNo, Longint offs);
  void ForgetData(TCustomRPData* cell);
  void TextInserted(TCustomRPData* rpData, int itemNo, WideChar ch, Longint offs);
  void TextDeleted(TCustomRPData* rpData, int itemNo, Longint count, Longint first);
  // The caret left an item by a key.
  void CheckModified(TCustomRPData* rpData, int itemNo);
  // After every change.
  void Continue();
  // Before a change: the walk stops (a typed character keeps the restart position, anything else
  // rechecks the caret item that typing left unasked).
  void BeforeChange(bool typing, TCustomRPData* caretData, int caretItemNo);
  // Before undo and redo.
  void BeforeUndo();

 private:
  void AfterTextEdit(TCustomRPData* rpData, int itemNo, bool droppedMark);
  // True (after clearing the item's marks and checked flag) when the walk has not yet come to the item.
  bool ItemAhead(TCustomRPData* rpData, int itemNo);

  IRPSpellingHost* FHost;
  TRPWordEnumThread* FThread = nullptr;  // frees itself after Finish
};

// Drops the misspelling marks of every item of the document and of its sub-documents.
void ClearLiveSpellingResults(TCustomRPData* rpData);

}  // namespace tk
