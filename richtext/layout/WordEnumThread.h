// TRPWordEnumThread, the live-spelling worker: at the lowest priority it walks a control's document word by
// word (table cells included), asks the control's OnSpellingCheck handler about each word and marks the
// misspelt ones. Everything but the walk itself runs on the window's thread.
//
// The document is read by the worker only while no change is under way: every change first stops the
// worker (Stop waits until it acknowledges and is suspended) and resumes it afterwards (ContinueDelayed).
// The worker changes no item itself: marks and checked flags change on the window's thread, inside
// synchronised calls, so that painting never sees them half made.
#pragma once

#include <atomic>

#include "toolkit/classes/Thread.h"
#include "toolkit/rtl/SyncObjs.h"

namespace tk {

class TCustomRPData;
class TCustomRPFormattedData;
class TRPStyle;

// What the thread asks of the control whose document it walks.
class IRPSpellingHost {
 public:
  virtual ~IRPSpellingHost() = default;
  // The control's own document.
  virtual TCustomRPFormattedData* GetSpellingData() = 0;
  // Nil once the style sheet is gone; the control stops the thread before it changes the style sheet.
  virtual TRPStyle* GetSpellingStyle() = 0;
  // OnSpellingCheck, called on the worker thread: misspelled is false on entry.
  virtual void DoSpellingCheck(const AnsiString& word, Longint styleNo, bool& misspelled) = 0;
};

class TRPWordEnumThread : public TThread {
 public:
  // Made with tk::Create; created suspended, at the lowest priority; it frees itself when its loop ends
  // (after Finish).
  TRPWordEnumThread();

  // Thread states.
  static constexpr int wsRunning = 0, wsStopRequested = 1, wsStopAcknowledged = 2, wsFinished = 3;

  // ---- the window's thread
  // Binds the walk to control's document from its start (nil: unbound, nothing else changes).
  void Reset(IRPSpellingHost* control);
  // Pauses the walk and suspends the worker; with clearPending the restart position is forgotten and the
  // marks of an item cut short are dropped.
  void Stop(bool clearPending);
  // Resumes the walk after the settle delay (50 ms without edits), from a pending restart position.
  void ContinueDelayed();
  // Ends the thread: it frees itself, and nothing may touch it after this call.
  void Finish();
  // Asks the walk to come back to (document, itemNo, offset) (offset 0 or 1: the item's start); within one
  // document the earliest request wins.
  void SetRestartPosition(TCustomRPData* document, int itemNo, Longint offset);
  // After typing that touched no mark: the item is walked again when the walk had reached it.
  void RecheckModified(TCustomRPData* document, int itemNo);
  // A table cell goes away (freed, or parked in an undo record): a walk or a restart position inside it or
  // in a table it holds is dropped, and the walk starts again from the control's document when it resumes.
  // The worker is stopped or suspended.
  void DocumentRemoving(TCustomRPData* cell);
  // The walk is at or past that item.
  bool IsItemPassed(TCustomRPData* document, int itemNo);

  int State() const { return FState; }
  // An edit changed text without touching a mark (set and read by the control).
  bool ModifiedWord = false;
  // The item is walked again keeping its marks: only its words without a mark are asked about. The flag
  // holds for that item alone and ends with its text.
  void SetUnmarkedOnly(TCustomRPData* document, int itemNo);

 protected:
  void Execute() override;

 private:
  // The walk's steps (the worker).
  AnsiString NextWord();
  void CheckCurrentItem();
  void LeaveSubDocument();
  void AfterSettleDelay();
  // Waits on the wake event (a stop request, a resume or the end): the worker's idling.
  void Idle(Cardinal milliseconds);
  // On the window's thread, while the worker waits in Synchronize.
  void SyncAddMisspelling();
  void SyncStartItem();
  void SyncFinishItem();
  void SyncNothing() {}
  void GetWordDrawItems(int& first, int& last);
  // The window's thread: the restart position takes effect (the worker is stopped or suspended).
  void ApplyRestartPosition();
  // Asks the worker to stop and waits for its acknowledgement, serving its synchronised calls.
  void RequestStop();
  TCustomRPData* CurrentContent();
  bool IsDelimiter(char ch) const;
  bool UnmarkedOnlyHere() const {
    return FUnmarkedOnly && FCurrentDocument == FUnmarkedDocument && FCurrentItem == FUnmarkedItem;
  }

  IRPSpellingHost* FControl = nullptr;
  std::atomic<int> FState{wsRunning};
  std::atomic<bool> FDelaying{false};
  std::atomic<bool> FEditedWhileDelaying{false};
  // Set by the window's thread for every request the worker must see at once; the worker sets FAck when it
  // acknowledges a stop or suspends itself.
  TEvent FWake{false, false};
  TEvent FAck{false, false};

  // The walk's position: moved by the worker while running, by the window's thread while it is stopped.
  TCustomRPData* FCurrentDocument = nullptr;
  int FCurrentItem = 0;
  bool FItemStarted = false;
  AnsiString FCurrentText;  // the current item's text, taken on the window's thread
  AnsiString FDelimiters;   // the document's word delimiters, taken with the text
  size_t FScan = 0;         // 0-based index into FCurrentText
  Longint FWordStart = 0, FWordLength = 0;

  TCustomRPData* FPendingDocument = nullptr;
  int FPendingItem = -1;
  Longint FPendingOffset = -1;
  bool FForceRestart = false;
  std::atomic<bool> FUnmarkedOnly{false};
  TCustomRPData* FUnmarkedDocument = nullptr;
  int FUnmarkedItem = -1;
};

}  // namespace tk
