// The undo and redo lists of an editor: TRPUndoList holds groups (TRPUndoInfos), one per user action,
// each a list of records (TRPUndoInfo) that know how to put one change back. Performing a group calls
// the editor's undoable primitives, which record the inverse change into the other list.
#pragma once

#include "richtext/model/RPLists.h"

namespace tk {

class TCustomRPFormattedData;
class TRPEditRPData;
class TRPUndoList;

// The kind of action a group undoes (the byte the editor reports; other values pass through).
enum class TRPUndoType : Byte {
  rputNone = 0,         // the list is empty
  rputDelete = 1,       // deleting the selection or characters
  rputInsert = 2,       // inserting text, items or documents
  rputParaStyle = 3,    // changing paragraph styles
  rputEnter = 4,        // splitting a paragraph or inserting a line break
  rputTyping = 7,       // a run of typed characters
  rputTextStyle = 9,    // changing text styles
  rputModifyItem = 13,  // resizing, extra and table properties of an item
};

// What a record puts back.
enum class TRPUndoKind : Byte {
  rpukReformat = 0,
  rpukDeleteItem = 1,
  rpukDeleteItems = 2,
  rpukDeleteSubstring = 3,
  rpukInsertItem = 4,
  rpukInsertItems = 5,
  rpukInsertSubstring = 6,
  rpukNewLine = 7,
  rpukLineBreak = 8,
  rpukParaStyle = 9,
  rpukPageBreak = 10,
  rpukTyping = 11,
  rpukTag = 12,
  rpukStyleNo = 13,
  rpukCheckpoint = 14,
  rpukModifyItem = 15,
  rpukChangeText = 16,
};

// One recorded change. Records are made through class references (the table code does), so the
// constructor takes nothing and the fields are filled afterwards.
class TRPUndoInfo : public TObject {
 public:
  using MetaClass = TMetaClass<TRPUndoInfo>;
  TK_CLASS(TRPUndoInfo)

  TRPUndoKind Kind = TRPUndoKind::rpukReformat;
  TRPUndoList* FList = nullptr;  // the list that holds the record's group; borrowed

  // Whether performing the record needs the whole document formatted (asked before and after it runs).
  virtual bool NeedsFullReformatBefore(TCustomRPFormattedData* rpData) { return false; }
  virtual bool NeedsFullReformatAfter(TCustomRPFormattedData* rpData) { return false; }
  virtual bool NeedsFormat() { return true; }
  virtual bool NeedsRootFormat() { return false; }
  virtual void Perform(TRPEditRPData* rpData) {}
  // The items the record touches; false when it reports none.
  virtual bool GetAffectedItems(int& first, int& last, TCustomRPFormattedData* rpData) { return false; }
  // How many items performing the record adds (negative: removes).
  virtual int ItemCountDelta() { return 0; }

  TCustomRPFormattedData* GetOwnerRPData() const;
};
using TRPUndoInfoClass = const TRPUndoInfo::MetaClass*;

// The records of one action, oldest first (owned).
class TRPUndoInfos : public TRPList {
  TK_CLASS(TRPUndoInfos)

  AnsiString Caption;
  TRPUndoType UndoType = TRPUndoType::rputNone;
  Longint CaretItemNo = -1;
  Longint CaretOffs = -1;

  TRPUndoInfo* Records(int index) const { return static_cast<TRPUndoInfo*>(Items(index)); }
  // Opens the matching group in the other list, then performs the records.
  void PerformUndo(TRPEditRPData* rpData, bool reformat);
  void PerformRedo(TRPEditRPData* rpData, bool reformat);
  void Perform(TRPEditRPData* rpData, bool reformat);
  // True once performing has used the group up (typing and composite groups are used up step by step).
  bool IsExhausted() const;
  void SetOwner(TRPUndoList* list);
};

// Groups, oldest first (owned).
class TRPUndoList : public TRPList {
  TK_CLASS(TRPUndoList)

  explicit TRPUndoList(TCustomRPFormattedData* rpData) : FRPData(rpData) {}

  TCustomRPFormattedData* FRPData;  // the document the list belongs to; borrowed
  Longint Limit = -1;               // the most groups kept: -1 unlimited, 0 nothing is recorded
  Longint GroupModeCount = 0;       // above 0, BeginGroup adds to the open group

  TRPUndoInfos* Groups(int index) const { return static_cast<TRPUndoInfos*>(Items(index)); }
  TRPUndoInfos* LastGroup() const { return Count() > 0 ? Groups(Count() - 1) : nullptr; }

  bool BeginGroup(TRPUndoType undoType, const AnsiString& caption, int caretItemNo, Longint caretOffs);
  TRPUndoType CurrentUndoType() const;
  void AddTyping(int itemNo, Longint position, bool unicode);
  void AddUntyping(const AnsiString& text, int itemNo, Longint position);
  void AppendRecord(TRPUndoInfo* record);
  // A new record of class T appended to the open group.
  template <class T>
  T* AddRecord() {
    auto* r = Create<T>();
    AppendRecord(r);  // frees the record when it refuses it
    return r;
  }
  void AppendGroup(TRPUndoInfos* group);
  // Whether a record may be added now: a group is open and it is not a run of typing.
  bool AcceptsRecords() const { return LastGroup() && !LastIsTypingGroup(); }
  void DropEmptyLastGroup();
  void Undo(TRPEditRPData* rpData);
  void Redo(TRPEditRPData* rpData);
  void PopPerformedGroup();

 private:
  void DropEmptyLastGroupAlways();
  bool LastIsTypingGroup() const;
};

}  // namespace tk
