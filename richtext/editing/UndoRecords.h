// The undo records of the document model: each keeps what one undoable primitive of the editor changed
// and, when performed, calls the primitive that puts it back (which records the inverse in turn).
#pragma once

#include "richtext/editing/UndoList.h"
#include "richtext/model/RPTag.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TCustomRPItemInfo;
class TRPCPInfo;
class TStringList;

// True when a paragraph whose minimal width went from oldWidth to its width now needs the whole
// document formatted: the width changed and the paragraph was or now is as wide as the document.
bool ParaWidthNeedsFullReformat(TCustomRPFormattedData* rpData, int itemNo, Longint oldWidth);

// A record about one item (or, from the item on, a run up to the last-affected item).
class TRPUndoItemNoInfo : public TRPUndoInfo {
  TK_CLASS(TRPUndoItemNoInfo)

  Longint ItemNo = -1;
  Longint LastAffectedItemNo = -1;

  bool GetAffectedItems(int& first, int& last, TCustomRPFormattedData* rpData) override;
};

// Asks for the range (or with FullDoc the root document) to be formatted again.
class TRPUndoReformateRange : public TRPUndoItemNoInfo {
  TK_CLASS(TRPUndoReformateRange)
  TRPUndoReformateRange() { Kind = TRPUndoKind::rpukReformat; }

  bool FullDoc = false;

  void Perform(TRPEditRPData* rpData) override;
  bool NeedsRootFormat() override { return FullDoc; }
};

// The whole text of an item, or a part of it (raw UTF-16 bytes for a Unicode item).
class TRPUndoStringInfo : public TRPUndoItemNoInfo {
  TK_CLASS(TRPUndoStringInfo)

  AnsiString Text;
};

// The whole text of an item as it was.
class TRPUndoChangeTextInfo : public TRPUndoStringInfo {
  TK_CLASS(TRPUndoChangeTextInfo)
  TRPUndoChangeTextInfo() { Kind = TRPUndoKind::rpukChangeText; }

  Longint OldWidth = 0;

  void Perform(TRPEditRPData* rpData) override;
  bool NeedsFullReformatAfter(TCustomRPFormattedData* rpData) override {
    return ParaWidthNeedsFullReformat(rpData, ItemNo, OldWidth);
  }
};

// Characters at Position (1-based).
class TRPUndoSubStringInfo : public TRPUndoStringInfo {
  TK_CLASS(TRPUndoSubStringInfo)

  Longint Position = 0;
};

// Deleted characters, inserted again when performed.
class TRPUndoDeleteSubstringInfo : public TRPUndoSubStringInfo {
  TK_CLASS(TRPUndoDeleteSubstringInfo)
  TRPUndoDeleteSubstringInfo() { Kind = TRPUndoKind::rpukDeleteSubstring; }

  Longint OldWidth = 0;

  void Perform(TRPEditRPData* rpData) override;
  bool NeedsFullReformatAfter(TCustomRPFormattedData* rpData) override {
    return ParaWidthNeedsFullReformat(rpData, ItemNo, OldWidth);
  }
};

// Characters inserted at Position: Length of them are deleted again.
class TRPUndoInsertSubstringInfo : public TRPUndoItemNoInfo {
  TK_CLASS(TRPUndoInsertSubstringInfo)
  TRPUndoInsertSubstringInfo() { Kind = TRPUndoKind::rpukInsertSubstring; }

  Longint OldWidth = 0;
  Longint Position = 0;
  Longint Length = 0;

  void Perform(TRPEditRPData* rpData) override;
  bool NeedsFullReformatAfter(TCustomRPFormattedData* rpData) override {
    return ParaWidthNeedsFullReformat(rpData, ItemNo, OldWidth);
  }
};

// A run of typed characters; one Perform takes the last one back.
class TRPUndoTypingInfo : public TRPUndoInsertSubstringInfo {
  TK_CLASS(TRPUndoTypingInfo)
  TRPUndoTypingInfo() { Kind = TRPUndoKind::rpukTyping; }

  Longint SecondOldWidth = 0;
  bool Unicode = false;

  void Perform(TRPEditRPData* rpData) override;
  bool NeedsFullReformatAfter(TCustomRPFormattedData* rpData) override {
    return ParaWidthNeedsFullReformat(rpData, ItemNo, SecondOldWidth);
  }
};

// Typed characters that undo took back, right to left in Text; one Perform puts the leftmost back.
class TRPRedoTypingInfo : public TRPUndoSubStringInfo {
  TK_CLASS(TRPRedoTypingInfo)
  TRPRedoTypingInfo() { Kind = TRPUndoKind::rpukTyping; }

  Longint OldWidth = 0;
  bool Unicode = false;

  void Perform(TRPEditRPData* rpData) override;
  bool NeedsFullReformatAfter(TCustomRPFormattedData* rpData) override {
    return ParaWidthNeedsFullReformat(rpData, ItemNo, OldWidth);
  }
};

// An item kept alive here, with its text, until it goes back to the document.
class TRPUndoItemInfo : public TRPUndoStringInfo {
  TK_CLASS(TRPUndoItemInfo)
  ~TRPUndoItemInfo() override;

  TCustomRPItemInfo* Item = nullptr;  // owned until performed
};

// A deleted item.
class TRPUndoDeleteItemInfo : public TRPUndoItemInfo {
  TK_CLASS(TRPUndoDeleteItemInfo)
  TRPUndoDeleteItemInfo() { Kind = TRPUndoKind::rpukDeleteItem; }

  bool FullReformat = false;

  void Perform(TRPEditRPData* rpData) override;
  int ItemCountDelta() override { return 1; }
  bool NeedsFullReformatAfter(TCustomRPFormattedData* rpData) override;
};

// Kept items with their texts (the items are the list's objects, owned until given back).
class TRPUndoStringItemListInfo : public TRPUndoInfo {
  TK_CLASS(TRPUndoStringItemListInfo)
  TRPUndoStringItemListInfo();
  ~TRPUndoStringItemListInfo() override;

  TStringList* List;  // owned
};

// Kept items that stood from StartItemNo on.
class TRPUndoItemRangeInfo : public TRPUndoStringItemListInfo {
  TK_CLASS(TRPUndoItemRangeInfo)

  Longint StartItemNo = -1;
  Longint LastAffectedItemNo = -1;

  bool GetAffectedItems(int& first, int& last, TCustomRPFormattedData* rpData) override;
};

// Deleted items, in reverse document order.
class TRPUndoDeleteItemsInfo : public TRPUndoItemRangeInfo {
  TK_CLASS(TRPUndoDeleteItemsInfo)
  TRPUndoDeleteItemsInfo() { Kind = TRPUndoKind::rpukDeleteItems; }

  Longint EndItemNo = -1;
  bool FullReformat = false;

  void Perform(TRPEditRPData* rpData) override;
  int ItemCountDelta() override;
  bool NeedsFullReformatAfter(TCustomRPFormattedData* rpData) override;
};

// An inserted item (deleted again when performed).
class TRPUndoInsertItemInfo : public TRPUndoItemNoInfo {
  TK_CLASS(TRPUndoInsertItemInfo)
  TRPUndoInsertItemInfo() { Kind = TRPUndoKind::rpukInsertItem; }

  bool FullReformat = false;

  void Perform(TRPEditRPData* rpData) override;
  int ItemCountDelta() override { return -1; }
  bool NeedsFullReformatBefore(TCustomRPFormattedData* rpData) override;
  bool NeedsFullReformatAfter(TCustomRPFormattedData*) override { return FullReformat; }
};

// Count items inserted at ItemNo.
class TRPUndoInsertItemsInfo : public TRPUndoItemNoInfo {
  TK_CLASS(TRPUndoInsertItemsInfo)
  TRPUndoInsertItemsInfo() { Kind = TRPUndoKind::rpukInsertItems; }

  bool FullReformat = false;
  Longint Count = 0;

  void Perform(TRPEditRPData* rpData) override;
  int ItemCountDelta() override { return -Count; }
  bool NeedsFullReformatBefore(TCustomRPFormattedData* rpData) override;
  bool NeedsFullReformatAfter(TCustomRPFormattedData*) override { return FullReformat; }
};

// Whether the item continued the line, and its paragraph style.
class TRPUndoNewLineInfo : public TRPUndoItemNoInfo {
  TK_CLASS(TRPUndoNewLineInfo)
  TRPUndoNewLineInfo() { Kind = TRPUndoKind::rpukNewLine; }

  bool FullReformat = false;
  bool WasJoinsPrevious = false;
  Longint ParaNo = 0;

  void Perform(TRPEditRPData* rpData) override;
  bool NeedsFullReformatAfter(TCustomRPFormattedData*) override { return FullReformat; }
};

class TRPUndoBRInfo : public TRPUndoItemNoInfo {
  TK_CLASS(TRPUndoBRInfo)
  TRPUndoBRInfo() { Kind = TRPUndoKind::rpukLineBreak; }

  bool WasLineBreak = false;

  void Perform(TRPEditRPData* rpData) override;
};

class TRPUndoPageBreakInfo : public TRPUndoItemNoInfo {
  TK_CLASS(TRPUndoPageBreakInfo)
  TRPUndoPageBreakInfo() { Kind = TRPUndoKind::rpukPageBreak; }

  bool WasPageBreak = false;

  void Perform(TRPEditRPData* rpData) override;
};

// An extra integer property of the item (ids of FindItemIntPropertyId).
class TRPUndoExtraIntProperty : public TRPUndoItemNoInfo {
  TK_CLASS(TRPUndoExtraIntProperty)
  TRPUndoExtraIntProperty() { Kind = TRPUndoKind::rpukModifyItem; }

  Longint OldWidth = 0;
  Longint OldValue = 0;
  Byte PropId = 0;

  void Perform(TRPEditRPData* rpData) override;
  bool NeedsFullReformatAfter(TCustomRPFormattedData* rpData) override {
    return ParaWidthNeedsFullReformat(rpData, ItemNo, OldWidth);
  }
};

// The size of a control item's control.
class TRPUndoResizeInfo : public TRPUndoItemNoInfo {
  TK_CLASS(TRPUndoResizeInfo)
  TRPUndoResizeInfo() { Kind = TRPUndoKind::rpukModifyItem; }

  Longint OldWidth = 0;  // the paragraph's minimal width when the record was performed
  Longint Width = 0;
  Longint Height = 0;

  void Perform(TRPEditRPData* rpData) override;
  bool NeedsFullReformatAfter(TCustomRPFormattedData* rpData) override {
    return ParaWidthNeedsFullReformat(rpData, ItemNo, OldWidth);
  }
};

// A record that keeps integers.
class TRPUndoListInfo : public TRPUndoInfo {
  TK_CLASS(TRPUndoListInfo)
  TRPUndoListInfo();
  ~TRPUndoListInfo() override;

  TRPIntegerList* List;  // owned
};

// The paragraph style of each item from StartItemNo on.
class TRPUndoParaListInfo : public TRPUndoListInfo {
  TK_CLASS(TRPUndoParaListInfo)
  TRPUndoParaListInfo() { Kind = TRPUndoKind::rpukParaStyle; }

  bool FullReformat = false;
  Longint StartItemNo = 0;

  void Perform(TRPEditRPData* rpData) override;
  bool GetAffectedItems(int& first, int& last, TCustomRPFormattedData* rpData) override;
  bool NeedsFullReformatAfter(TCustomRPFormattedData*) override { return FullReformat; }
};

// One paragraph style for Count items from ItemNo on.
class TRPUndoParaInfo : public TRPUndoItemNoInfo {
  TK_CLASS(TRPUndoParaInfo)
  TRPUndoParaInfo() { Kind = TRPUndoKind::rpukParaStyle; }

  bool FullReformat = false;
  Longint ParaNo = 0;
  Longint Count = 0;

  void Perform(TRPEditRPData* rpData) override;
  bool GetAffectedItems(int& first, int& last, TCustomRPFormattedData* rpData) override;
  bool NeedsFullReformatAfter(TCustomRPFormattedData*) override { return FullReformat; }
};

// The text style of a text item.
class TRPUndoStyleNoInfo : public TRPUndoItemNoInfo {
  TK_CLASS(TRPUndoStyleNoInfo)
  TRPUndoStyleNoInfo() { Kind = TRPUndoKind::rpukStyleNo; }

  Longint OldWidth = 0;
  Longint WasStyleNo = 0;

  void Perform(TRPEditRPData* rpData) override;
  bool NeedsFullReformatAfter(TCustomRPFormattedData* rpData) override {
    return ParaWidthNeedsFullReformat(rpData, ItemNo, OldWidth);
  }
};

// The associated text style of a non-text item.
class TRPUndoAssociatedTextStyleNoInfo : public TRPUndoStyleNoInfo {
  TK_CLASS(TRPUndoAssociatedTextStyleNoInfo)

  void Perform(TRPEditRPData* rpData) override;
};

class TRPUndoTagInfo : public TRPUndoItemNoInfo {
  TK_CLASS(TRPUndoTagInfo)
  TRPUndoTagInfo() { Kind = TRPUndoKind::rpukTag; }

  TRPTag WasTag;  // a value: a string tag is freed with the record
  bool TagsArePChars = false;

  void Perform(TRPEditRPData* rpData) override;
  bool NeedsFormat() override { return false; }
};

// A checkpoint added to the item (ItemNo -1: the pending one).
class TRPUndoAddCPInfo : public TRPUndoItemNoInfo {
  TK_CLASS(TRPUndoAddCPInfo)
  TRPUndoAddCPInfo() { Kind = TRPUndoKind::rpukCheckpoint; }

  void Perform(TRPEditRPData* rpData) override;
};

// A deleted checkpoint, kept until it goes back.
class TRPUndoDeleteCPInfo : public TRPUndoItemNoInfo {
  TK_CLASS(TRPUndoDeleteCPInfo)
  TRPUndoDeleteCPInfo() { Kind = TRPUndoKind::rpukCheckpoint; }
  ~TRPUndoDeleteCPInfo() override;

  TRPCPInfo* Checkpoint = nullptr;  // owned until performed
  bool TagsArePChars = false;

  void Perform(TRPEditRPData* rpData) override;
};

}  // namespace tk

namespace tk {

// A change of published integer properties of an item or of a part of it (a table cell). Records
// between an opening and a closing terminator are measured once, by the pair.
class TRPUndoModifyItemProps : public TRPUndoItemNoInfo {
  TK_CLASS(TRPUndoModifyItemProps)
  TRPUndoModifyItemProps() { Kind = TRPUndoKind::rpukModifyItem; }

  Longint OldWidth = 0;
  bool AffectsDocWidth = false;
  bool AffectsSize = false;
  TObject* SubObject = nullptr;  // the item itself or a part of it; borrowed

  bool NeedsFormat() override { return AffectsSize; }
  bool NeedsFullReformatBefore(TCustomRPFormattedData* rpData) override;
  bool NeedsFullReformatAfter(TCustomRPFormattedData* rpData) override;
  // The class of the record that undoes this one, and its set-up.
  virtual TRPUndoInfoClass GetInverseClass() const { return static_cast<TRPUndoInfoClass>(ClassType()); }
  virtual void InitInverse(TRPUndoModifyItemProps* inverse) {}
};

// A record of recordClass (a T or a descendant), filled with what every item-property record keeps.
template <class T>
TOwned<T> NewModifyItemRecord(TRPUndoInfoClass recordClass, int itemNo, TObject* subObject, bool affectsSize,
                              bool affectsDocWidth) {
  TOwned<T> r(As<T>(recordClass->Create()));
  r->Kind = TRPUndoKind::rpukModifyItem;
  r->ItemNo = itemNo;
  r->SubObject = subObject;
  r->AffectsSize = affectsSize;
  r->AffectsDocWidth = affectsDocWidth;
  return r;
}

class TRPUndoModifyItemTerminator : public TRPUndoModifyItemProps {
  TK_CLASS(TRPUndoModifyItemTerminator)
  TRPUndoModifyItemTerminator() {
    AffectsDocWidth = true;
    AffectsSize = true;
  }

  bool Opening = false;

  void Perform(TRPEditRPData* rpData) override;
};

class TRPUndoModifyItemIntProperty : public TRPUndoModifyItemProps {
  TK_CLASS(TRPUndoModifyItemIntProperty)

  AnsiString PropertyName;
  Longint OldValue = 0;

  void Perform(TRPEditRPData* rpData) override;
};

class TRPUndoModifyItemIntProperties : public TRPUndoModifyItemProps {
  TK_CLASS(TRPUndoModifyItemIntProperties)
  TRPUndoModifyItemIntProperties();
  ~TRPUndoModifyItemIntProperties() override;

  TStringList* PropList;  // owned: names, with the old values as objects (IntToListObject)

  void Perform(TRPEditRPData* rpData) override;
};

// An integer kept in the object slot of a string list.
inline TObject* IntToListObject(Longint value) {
  return reinterpret_cast<TObject*>(static_cast<intptr_t>(value));
}
inline Longint ListObjectToInt(TObject* obj) { return static_cast<Longint>(reinterpret_cast<intptr_t>(obj)); }

// Groups of an inner document's own undo list, undone one per Perform (the table's cell editors).
class TRPCompositeUndo : public TRPUndoInfo {
  TK_CLASS(TRPCompositeUndo)
  TRPCompositeUndo() = default;
  ~TRPCompositeUndo() override;

  Longint ItemNo = -1;
  bool IsRedo = false;
  TRPUndoList* UndoList = nullptr;  // owned

  void Perform(TRPEditRPData* rpData) override;
  bool NeedsFormat() override { return false; }
  bool GetAffectedItems(int& first, int& last, TCustomRPFormattedData*) override {
    first = last = ItemNo;
    return true;
  }
};

}  // namespace tk
