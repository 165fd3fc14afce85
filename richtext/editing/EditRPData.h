// TRPEditRPData, the document of an editor: the viewer document plus the caret and its stops, the
// current styles, the pending tag for new text, the undo and redo lists, and the undoable primitives
// through which every edit changes the item list (each records what puts its change back).
//
// Where the members live (richtext/editing, EditRPData*.cpp):
//   EditRPData.cpp                undo groups, formatting after edits, the caret's item, styles in use
//   EditRPDataPrimitives.cpp      the undoable primitives on items and text
//   EditRPDataAttributes.cpp      undoable style, paragraph and checkpoint changes; new text items
//   EditRPDataCaret.cpp           the caret and the selection seen from it, jumps in editing mode
//   EditRPDataCaretMovement.cpp   caret keys
//   EditRPDataCaretStops.cpp      the places the caret may stand
//   EditRPDataTyping.cpp, EditRPDataEnter.cpp, EditRPDataBackspace.cpp  typing, Enter, Backspace and Delete
//   EditRPDataInsertText.cpp, EditRPDataInsertItems.cpp, EditRPDataInsertDocument.cpp  insertion at the caret
//   EditRPDataDeleteSelection.cpp  deleting the selection, list renumbering
//   EditRPDataStyles.cpp          style commands over the selection
//   EditRPDataItemProperties.cpp  undoable item properties
//   EditRPDataResizer.cpp         resizing items with the mouse
//   EditRPDataDropCaret.cpp, EditRPDataMisspelledWord.cpp  the drop caret, misspelt words
#pragma once

#include <memory>
#include <string_view>

#include "richtext/editing/CharPos.h"
#include "richtext/editing/ItemResizer.h"
#include "richtext/editing/UndoList.h"
#include "richtext/layout/ControlData.h"
#include "richtext/layout/DropCaret.h"
#include "toolkit/classes/Set.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class IRPEditorHost;
class TRPRTFReaderProperties;
class TRPUndoInsertItemsInfo;
class TRPUndoModifyItemProps;
class TStream;
class TStringList;

// The system caret's width in pixels, the same for every editor.
inline constexpr Longint kCaretWidth = 1;

// Whether item `itemNo` exists and is a list marker.
inline bool IsMarkerItem(const TCustomRPData& d, int itemNo) {
  return itemNo >= 0 && itemNo < d.GetItemCount() && d.GetItem(itemNo)->StyleNo == rpsnListMarker;
}

// Document state bits of the editor (rpstFormatting also holds caret updates and Format back).
constexpr Cardinal rpstCaretHidden = 0x40;
constexpr Cardinal rpstResettingCurStyles = 0x200;  // current styles set again after renumbering
constexpr Cardinal rpstFinishingInner = 0x8000;     // an inner editing is being finished
constexpr Cardinal rpstJustCleared = 0x80000;       // the next Format takes the caret item's paragraph style
constexpr Cardinal rpstApplyingStyles = 0x800000;
constexpr Cardinal rpstKeepPendingTag = 0x1000000;
constexpr Cardinal rpstAskingBackspace = 0x10000000;

// Which list receives the records of the primitives.
enum class TRPUndoDest : Byte { rpudNone = 0, rpudUndo = 1, rpudRedo = 2 };

// How a key action leaves the caret (PlaceCaretAfterKey): stepping off a list marker forwards (else
// backwards), giving the caret's paragraph one paragraph style, repainting the host first.
enum TRPKeyCaretOption { rpkcForwards, rpkcApplyParaStyle, rpkcRefresh };
using TRPKeyCaretOptions = TSet<TRPKeyCaretOption>;

class TRPEditRPData : public TRichPaneRPData {
  TK_CLASS(TRPEditRPData)

  explicit TRPEditRPData(IRPEditorHost* host);  // host is borrowed: the editor owns this document
  ~TRPEditRPData() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  Longint LastAutoSwitchTextStyleNo = 0;
  TRPTag PendingTag;                   // nil for none
  TObject* ResizingControl = nullptr;  // a control whose bounds the engine itself is changing
  bool InsertedLoadedItem = false;
  Longint CaretHeight = 0;
  TOwned<TRPCharPosCollection> CharEnds;  // the caret stops of the caret's line
  Longint CurTextStyleNo = 0;
  Longint CurParaStyleNo = 0;
  TOwned<TRPUndoList> UndoList;
  TOwned<TRPUndoList> RedoList;
  TRPUndoDest UndoDest = TRPUndoDest::rpudNone;
  Longint CaretDrawItemNo = -1;
  Longint CaretStop = -1;  // index into CharEnds

  IRPEditorHost* EditorHost() const { return FEditorHost; }

  // ---- life cycle and notifications (EditRPData.cpp)
  void ResetFormatting() override;
  void Clear() override;
  void Format(bool keepSelection, bool force, bool noScrollRestore, int depth, TCanvas* canvas, bool append,
              bool layoutOption2, bool layoutOption1) override;
  void EnsureNotEmpty();
  void NotifyChanged(bool clearRedo);
  void Change() { NotifyChanged(true); }
  void SetCurParaStyleNo(Longint value);
  void SetCurTextStyleNo(Longint value);
  void DropPendingTag();
  void TakeCaretItemTag();
  Longint GetActualCurTextStyleNo();
  void MarkStylesInUse(TRPStyleUsageData* usage) override;
  void AdjustToRenumberedStyles(TRPStyleUsageData* usage) override;

  // ---- undo destination and groups (EditRPData.cpp, EditRPDataItemProperties.cpp)
  TRPUndoList* GetUndoDestList();
  bool BeginUndoGroup(TRPUndoType undoType, bool finishInner);
  bool BeginNamedUndoGroup(TRPUndoType undoType, const AnsiString& caption, bool finishInner);
  bool BeginRedoGroup(TRPUndoType undoType, const AnsiString& caption);
  void SetUndoGroupMode(bool on);
  void FinishInnerEditing();
  void AddReformatRangeRecord(int first, int last, bool fullDoc);
  void AddModifyItemTerminator(int itemNo, bool opening);

  // ---- caret queries (EditRPData.cpp)
  int GetCaretItemNo();
  Longint GetCaretOffs();
  bool IsNotFormatted() const { return DrawItems.Count() == 0; }

  // ---- undoable primitives (EditRPDataPrimitives.cpp, EditRPDataAttributes.cpp,
  // EditRPDataItemProperties.cpp)
  //
  // Those that change the line or paragraph structure answer whether the whole document must be formatted
  // again (the minimal width of the document may have changed) rather than the paragraphs they touched.
  [[nodiscard]] bool DeleteItemUndoable(int itemNo);
  [[nodiscard]] bool DeleteItemsUndoable(int first, int last);
  void DeleteSubstringUndoable(int itemNo, Longint position, Longint count);
  [[nodiscard]] bool InsertItemUndoable(int itemNo, AnsiString& text, bool fromUndo, TCustomRPItemInfo* item);
  TRPUndoInsertItemsInfo* AddInsertItemsRecord(int first, int count);
  [[nodiscard]] bool FinishInsertItems(int first, int count, TRPUndoInsertItemsInfo* record);
  // `list` holds texts with items as objects, in reverse document order; the items go to the document.
  [[nodiscard]] bool InsertItemsUndoable(int itemNo, TStringList* list, bool fromUndo);
  void InsertSubstringUndoable(int itemNo, Longint position, const AnsiString& text);
  void ChangeTextUndoable(int itemNo, const AnsiString& text);
  [[nodiscard]] bool SetJoinsPreviousUndoable(int itemNo, bool value, Longint newParaNo);
  [[nodiscard]] bool SetLineBreakUndoable(int itemNo, bool value);
  [[nodiscard]] bool ChangeParaNoRangeUndoable(int first, int last, Longint paraNo);
  bool SetParaNoListUndoable(int first, const TRPIntegerList& list, bool& fullReformat);
  void SetPageBreakUndoable(int itemNo, bool value);
  void SetTagUndoable(int itemNo, const TRPTag& tag, bool assignAsIs);
  void ChangeStyleNoUndoable(int itemNo, Longint styleNo);
  void ChangeAssociatedStyleNoUndoable(int itemNo, Longint styleNo);
  // The checkpoint goes to the document (item -1: the pending checkpoint).
  void AddCheckpointUndoable(int itemNo, TRPCPInfo* cp);
  void DeleteCheckpointUndoable(int itemNo);
  void MoveCheckpointUndoable(int fromItemNo, int toItemNo);
  void SetExtraIntPropertyUndoable(int itemNo, int propId, Longint value);
  // The control of control item itemNo takes width and height (left and top kept); with reformat its
  // paragraph is formatted again.
  void ResizeControlUndoable(int itemNo, Longint width, bool reformat, Longint height);
  void ConcateItemsUndoable(int itemNo);
  // Published integer properties of the item, or of subObject (a part of it) when given; the record is
  // of recordClass (a TRPUndoModifyItemIntProperty or TRPUndoModifyItemIntProperties). Nil when nothing
  // changed or nothing was recorded.
  TRPUndoModifyItemProps* ModifyItemIntPropertyUndoable(int itemNo, TObject* subObject,
                                                        TRPUndoInfoClass recordClass, bool affectsSize,
                                                        bool affectsDocWidth, Longint value,
                                                        const AnsiString& propName);
  // names: property names with the new values as objects (IntToListObject).
  TRPUndoModifyItemProps* ModifyItemIntPropertiesUndoable(int itemNo, TObject* subObject,
                                                          TRPUndoInfoClass recordClass, bool affectsSize,
                                                          bool affectsDocWidth, TStringList* names);

  // ---- supporting operations (EditRPDataAttributes.cpp, EditRPDataPrimitives.cpp)
  int GetParaEndItemNo(int itemNo) const;
  bool ChangeParaNoRange(int first, int last, bool& fullReformat, Longint paraNo);
  TCustomRPItemInfo* NewTextItemLike(const TCustomRPItemInfo* source);
  TCustomRPItemInfo* NewTextItem(TRPTag tag, Longint paraNo, bool lineBreak, bool joinsPrevious,
                                 Longint styleNo);
  TCustomRPItemInfo* NewTextItemFrom(TRPTag tag, const TCustomRPItemInfo* source, bool lineBreak,
                                     bool joinsPrevious);
  TCustomRPItemInfo* InsertNewTextItemUndoable(AnsiString text, int itemNo, bool& fullReformat,
                                               bool lineBreak, bool joinsPrevious, Longint styleNo,
                                               Longint paraNo, TRPTag tag);
  TCustomRPItemInfo* InsertTextItemFromUndoable(AnsiString text, int itemNo, bool& fullReformat,
                                                bool lineBreak, bool joinsPrevious,
                                                const TCustomRPItemInfo* source, TRPTag tag);
  TCustomRPItemInfo* InsertEmptyTextItemUndoable(int itemNo, TRPTag tag, bool lineBreak, bool joinsPrevious,
                                                 Longint styleNo, Longint paraNo);
  void AfterTextChange(int itemNo, Longint offs, bool clearPainters);
  bool HasPersistentCheckpoint(int itemNo) const;
  bool ParaHasPersistentCheckpoint(int itemNo) const;
  bool MovePersistentCheckpointAway(int itemNo, bool notForward);

  // ---- services (EditRPData.cpp)
  void SaveItemParaWidth(int itemNo, Longint& width) { width = CalcParaMinWidth(itemNo); }
  void ReformatIfParaWidthChanged(int itemNo, Longint oldWidth);
  void ReformatAfterItemChange(bool fullReformat, bool formatOption, bool updateCaret, int itemNo,
                               bool secondFormatOption);

  // Helpers of the undo records.
  void InvalidateHost() { InvalidateRect({0, 0, GetAreaWidth(), GetAreaHeight()}, false); }
  void RecheckSpellingFrom(int itemNo, Longint offs);
  // The end of performing an undo group: the caret goes where the group began, unless an in-place
  // editor is active.
  void PlaceCaretAfterUndo(int itemNo, Longint offs);

  // ---- deleting and caret stops (EditRPDataCaretStops.cpp, EditRPDataDeleteSelection.cpp)
  // Whether the selection (or the part selected inside a partially selected item) may be deleted.
  bool CanDeleteSelection();
  // Deletes the selection in an undo group of its own; false (after a beep) when refused.
  bool DeleteSelectionUndoable();
  // Its steps: a persistent checkpoint in the stretch from (s, so) to (e, eo) moves to the item that stays;
  // then the selected part of the start item s (up to x) goes, and the caret's place is worked out.
  void KeepSelectedPersistentCheckpoint(int s, int e, Longint so, Longint eo);
  struct TRPDeletedStart {
    int CaretItem = 0;
    Longint CaretOffs = 0;
    int Removed = 0;  // items removed
    bool FullReformat = false;
  };
  [[nodiscard]] TRPDeletedStart DeleteSelectedStart(int s, Longint so, Longint x, bool lastOfLine,
                                                    bool remainder, TRPTag& keptTag);
  // After a deletion: the whole document when full and its minimal width changed, else the draw range,
  // whose items shifted by itemCountChange.
  void ReformatAfterDelete(bool fullReformat, int firstDrawItem, int itemCountChange, int lastDrawItem);
  // Rebuilds the stops of the caret draw item's line; the stop for wanted (the draw offset minus 2: -1
  // before the first character) becomes the caret stop.
  void BuildCaretStops(Longint wanted);
  // Moves an item position that stands on a list marker to the item before or after it.
  void MoveOffMarker(int& itemNo, Longint& offs, bool toNext);
  // Moves a caret draw item that shows a list marker to its neighbour; offs receives the draw offset.
  void MoveCaretOffMarker(bool forwards, Longint& offs);
  // The numbered lists whose markers lie in the paragraphs of first..last (nil when none), the marker
  // index to renumber after, and the range's last item.
  void CollectNumberedLists(int first, int last, TOwned<TRPIntegerList>& lists, int& markerIndex,
                            int& lastItemNo, bool before);
  // Renumbers the markers of the lists (or of listNo) after markerIndex, recording the reformatting.
  void RenumberListsFrom(int itemNo, int markerIndex, Longint listNo, const TRPIntegerList* lists);
  void RenumberListsAfter(int first, int last);
  // The paragraph that holds itemNo takes that item's paragraph style throughout (recorded).
  void MakeParagraphOneStyle(int itemNo);

  // ---- caret and movement (EditRPDataCaret.cpp, EditRPDataCaretMovement.cpp)
  // Places the system caret at the caret stop, follows it with the current styles, the item frame and the
  // highlighted jump, scrolls it into view when asked and tells the editor that the caret moved; keepStyles
  // leaves the current styles as they are, refresh repaints the host first.
  void UpdateCaret(bool scroll, bool keepStyles, bool refresh = false);
  void GetCaretClientPoint(TPoint& point);
  void StartSelectionAtCaret();
  void ExtendSelectionToCaret();
  bool IsCaretAtLineStart();
  bool IsCaretAtLineEnd();
  bool IsCaretOnLastLine();
  bool IsCaretAtFirstStop() { return CaretStop == 0; }
  bool IsCaretAtLastStop() { return CaretStop == CharEnds->Count() - 1; }
  // The movements answer true when the caret could not move that way.
  bool CaretLeft(bool select, bool word);
  bool CaretRight(bool select, bool word);
  bool CaretUp(bool select, bool word);
  bool CaretDown(bool select, bool word);
  bool CaretHome(bool document);
  bool CaretEnd(bool document);
  void CaretPageUp();
  void CaretPageDown();
  void CaretToPrevParaStart();
  void CaretToNextParaEnd();
  // Helpers of the movements: a caret that stands on one of its stops; the caret to a draw position (off
  // a marker in the direction given); Up and Down; the start (Prev) or end (Next) of the character
  // cluster around a text offset.
  bool HasCaretStop() const;
  void MoveCaretToDrawItem(int drawItemNo, Longint drawOffs, bool forwards);
  bool CaretVertically(bool up, bool select, bool word);
  Longint PrevWholeCharOffs(int itemNo, Longint offs);
  Longint NextWholeCharOffs(int itemNo, Longint offs);
  // The item that the caret stands on when it is drawn with a current-item frame (a picture, a control).
  TCustomRPItemInfo* CaretFrameItem = nullptr;
  // The current text style after a caret move: the style of the item, unless it does not switch.
  void FollowCaretTextStyle(const TCustomRPItemInfo* item);
  // Jump highlighting that follows the caret.
  void HighlightCaretJump(const TCustomRPItemInfo* item);
  void RemoveCaretJumpHighlight();
  // Hypertext jumps in the editor are live only while activated (Ctrl held with rpoCtrlJumps). Activating
  // answers the number of jump ids. A cell editor's document lets its table's document do it.
  virtual Longint ActivateJumps(bool force);
  virtual void DeactivateJumps();
  void GetSelectionStart(int& drawItemNo, Longint& offs) override;
  void GetSelBounds(int& startItemNo, Longint& startItemOffs, int& endItemNo, Longint& endItemOffs,
                    bool normalize) override;
  void GetDrawSelectionBounds(int& startDrawItemNo, int& endDrawItemNo, Longint& startDrawOffs,
                              Longint& endDrawOffs, bool ordered) const override;
  void GetSearchStart(bool down, int& itemNo, Longint& offs) override;
  void AfterSelectionChange(bool scroll) override;
  void UnselectPartialItem(TCustomRPItemInfo* keep) override;
  void SetPartialSelectedItem(TCustomRPItemInfo* item) override;
  void NotifyCaretLeaving() override;

  // ---- inserting and styles (EditRPDataInsertDocument.cpp, EditRPDataInsertItems.cpp,
  // EditRPDataInsertText.cpp, EditRPDataStyles.cpp)
  //
  // The editor's style conversion for one style command: (editor, old style, paragraph style, user data,
  // applied to text, var new style, whole paragraphs). The editor sets it around the call; unset, the
  // user data is the new style.
  using TRPStyleConversionProc =
      TMethodPtr<void(TObject* editor, Longint oldStyleNo, Longint paraNo, Longint userData,
                      bool appliedToText, Longint& newStyleNo, bool wholeParagraphs)>;
  TRPStyleConversionProc StyleConversion;

  // Puts item (with its text; empty for non-text items) at the caret; false (after a beep) when refused.
  // The item belongs to the document afterwards, also when it was refused or dropped.
  bool InsertItemAtCaret(TCustomRPItemInfo* item, AnsiString& text, bool caretBefore, bool takeTag);
  bool InsertTextItemAtCaret(AnsiString& text, Longint styleNo, bool caretBefore, bool takeTag);
  // What PlaceItemAtCaret did with the item: refused it (the caller beeps), dropped it (a list marker where
  // none can go) or placed it. Only a placed item stays in the document; the others are freed.
  enum class TRPPlaceOutcome { Refused, Dropped, Placed };
  struct TRPItemPlaced {
    TRPPlaceOutcome Outcome = TRPPlaceOutcome::Refused;
    int ItemNo = -1;      // where a placed item went
    int CountChange = 0;  // the change in the item count
    bool FullReformat = false;
  };
  // The placement shared by the insertions: item becomes nil when the document took it or it was freed.
  [[nodiscard]] TRPItemPlaced PlaceItemAtCaret(TCustomRPItemInfo*& item, AnsiString& text, bool takeTag);
  // A copy of the list marker that begins sourceItemNo's paragraph, inserted at index; Inserted is false when
  // the paragraph has none, FullReformat as the undoable primitives answer it.
  struct TRPMarkerCopy {
    bool Inserted = false;
    bool FullReformat = false;
  };
  [[nodiscard]] TRPMarkerCopy InsertMarkerCopy(int sourceItemNo, int index, bool undoable);
  // Text at the caret, split into items and paragraphs at its line ends, tabs and form feeds: ANSI, or
  // UTF-16 bytes.
  void InsertText(AnsiString text, bool takeTag, bool caretBefore);
  void InsertTextW(AnsiString text, bool takeTag, bool caretBefore);
  // The end of a text or document insertion: the caret, list numbering and live spelling.
  struct TInsertedRange {
    int First = -1, Last = -1;
    int CaretItem = -1;
    Longint CaretOffs = 0;
    Longint Joint = 0;  // where the first item was merged into the one before it
    bool Full = false;
  };
  void PlaceCaretAfterText(const TInsertedRange& range);
  bool InsertTextFromStream(TStream* stream, bool oem, bool takeTag);
  bool InsertTextFromFile(const WideString& fileName, bool oem, bool takeTag);
  // RPF and RTF at the caret as one insertion: the first item read is placed like any item, the others
  // follow it and are recorded as one run, and the edges merge with their neighbours. False when the data
  // could not be read (what was read stays, undoable); true when the document refused it (after a beep).
  bool InsertRPFFromStream(TStream* stream);
  // Reads with the given settings (the control's), else with the document family's.
  bool InsertRTFFromStream(TStream* stream, TRPRTFReaderProperties* props = nullptr);
  // While one of them reads: the first loaded item goes to the caret.
  void InsertLoadedRPFItem(int& index, AnsiString text, TCustomRPItemInfo* item, bool& merged) override;
  // Mode 0: userData is the paragraph style; 2 and 4: the conversion answers it.
  void ApplyParaStyleConversion(Longint userData, Byte mode);
  // Mode 1: userData is the text style; 3 and 5: the conversion answers it.
  void ApplyTextStyleConversion(Longint userData, Byte mode, bool wholeParagraphs);

  // ---- style commands on items (EditRPDataStyles.cpp)
  // An item's associated text style (a tab's) converted like text by the running text-style command,
  // recorded for undo.
  void ConvertAssociatedTextStyle(int itemNo, Longint userData) override;
  // The whole-paragraphs flag of the running text-style command, for the conversions items ask for.
  bool StyleWholeParagraphs = false;

  // ---- the context menu (EditRPDataMisspelledWord.cpp)
  // The client y of the bottom of the line holding the misspelled word the caret is in (a non-text caret
  // item looks at the text item after it on the same line); false when the caret is in none.
  bool GetMisspelledWordLineBottom(Longint& clientY);

  // ---- caret stops of bidirectional text (EditRPDataCaretStops.cpp)
 private:
  // The stops of text draw item n from its placed boundaries pos (n is on the line starting at first).
  template <class AddStop>
  void AddPlacementStops(int n, int first, Longint wanted, const std::vector<Longint>& pos, AddStop addStop);

 public:
  // ---- key actions (EditRPDataBackspace.cpp, EditRPDataEnter.cpp, EditRPDataTyping.cpp)
  // Enter (Shift+Enter: lineBreak); false when refused.
  bool PressEnter(bool lineBreak, bool repeated);
  // Backspace (Ctrl: word); wholeChar takes the whole character cluster before the caret.
  void PressBackspace(bool word, bool wholeChar, bool repeated);
  void PressDelete(bool word, bool repeated);
  // A typed ANSI character (converted from the ANSI code page for a Unicode style).
  void TypeChar(char ch);
  // A typed character from a UTF-16 window message: one code unit, or a surrogate pair joined.
  void TypeCharW(std::u16string_view chars);
  // text: one character in the stored form of the current text style; ch the typed key.
  void TypeText(const AnsiString& text, WideChar ch);
  // Where a key action leaves the caret: at (itemNo, offs), off a list marker in the action's direction,
  // the stops rebuilt; with rpkcApplyParaStyle the caret's paragraph takes one paragraph style.
  void PlaceCaretAfterKey(int itemNo, Longint offs, TRPKeyCaretOptions options);
  // The caret line's draw items widened to whole paragraphs: what an edit at the caret reformats.
  void GetCaretParagraphDrawRange(int& first, int& last);
  // The whole document (and the host invalidated) when full, else the draw range with the item count change.
  void ReformatAfterKey(bool fullReformat, int firstDrawItem, int lastDrawItem, int itemCountChange);

  // ---- item resizing (EditRPDataResizer.cpp)
  // The handles of the one selected resizable item (a picture, a hosted control); none otherwise. While
  // they are shown the system caret is hidden.
  std::unique_ptr<TRPItemResizer> ItemResizer;
  // Rebuilds the resizer for the present selection (after every Format and selection change).
  void UpdateResizer();
  // Makes it again when formatting dropped it.
  void CheckResizer();
  // Takes the handles (and a running drag's frame) off the screen.
  void DropResizer();
  void BeforeFormatRange() override;
  // The item that the selection covers exactly, from its start to its end; -1 when none.
  int GetSelectedWholeItem();
  bool HitTestResizer(Longint x, Longint y, int& handle);
  // Escape during a drag: the frame goes, the size stays; false when no drag runs.
  bool CancelResize();
  // The end of a drag, as one undoable change (a group of type 13).
  void ResizeItem(int itemNo, Longint width, Longint height);
  void PaintOverlay(TCanvas* canvas, Longint hOffset, Longint vOffset, int firstDrawItem,
                    int lastDrawItem) override;
  void DrawXorLine() override;
  void MouseDown(TRPMouseButton button, Word shift, Longint x, Longint y) override;
  void MouseMove(Word shift, Longint x, Longint y) override;
  void MouseUp(TRPMouseButton button, Word shift, Longint x, Longint y) override;
  void AfterMouseSelection() override;
  // The control's cursor before a handle's cursor replaced it; given back when the pointer leaves.
  TCursor ResizerSavedCursor = 0;
  bool ResizerCursorShown = false;

  // ---- the drop caret of OLE drags (EditRPDataDropCaret.cpp)
  // A control's root document keeps the record (document flag rpdfRootData); others answer their root's.
  TRPDragDropCaretInfo* GetDragDropCaretInfo() override;
  // Counts one drag over the control, making the record on the first; a document that is no root counts
  // with its root's record.
  void AcquireDragDropCaretInfo();
  // Counts one drag less; the record goes with the last.
  void ReleaseDragDropCaretInfo();
  // The editing document whose record counts this one's drags: this one for a root, else the root
  // document (nil when that is no editing document).
  TRPEditRPData* DropCaretKeeper();
  std::unique_ptr<TRPDragDropCaretInfo> DragDropCaretInfo;

 protected:
  // ---- where the selection and caret work of the viewer and of the editor's caret code meet this engine
  // (EditRPDataCaretStops.cpp)
  // The partially selected item (an item selected inside, such as a table), -1 when none.
  virtual int GetPartialSelectedItemNo();
  // The item whose in-place editor is active, nil when none.
  virtual TCustomRPItemInfo* GetActiveInplaceItemInfo();
  // Puts the caret at (itemNo, offs), collapsing the selection there, and rebuilds the caret stops.
  virtual void SetCaretPosition(int itemNo, Longint offs);
  // Rebuilds the caret stops of the caret's line around draw offset drawOffs of the caret draw item.
  virtual void RebuildCaretStops(Longint drawOffs);

 private:
  // ---- helpers of the style commands and of placing items at the caret (EditRPDataAttributes.cpp,
  // EditRPDataInsertDocument.cpp, EditRPDataInsertItems.cpp)
  // Whether changing paragraph styles back to the run's one present style would restore it exactly.
  bool OneParaStyleRestores(int first, const TRPIntegerList& list, int count);
  // PlaceItemAtCaret by the item at the caret: a non-text item, an empty text item, or text. Each sets
  // where the item goes and what it takes over, or answers that it is refused or dropped.
  struct TRPCaretPlacement;
  TRPPlaceOutcome PlaceBesideNonTextItem(TRPCaretPlacement& c);
  TRPPlaceOutcome PlaceAtEmptyTextItem(TRPCaretPlacement& c);
  TRPPlaceOutcome PlaceInText(TRPCaretPlacement& c);

  IRPEditorHost* FEditorHost;
  bool FDestroying = false;
  // RPF and RTF insertion at the caret: read(index, refused, nonFirstCount, full) inserts at index and
  // answers whether the data was read.
  template <class Read>
  bool InsertDocumentAtCaret(Read read);
  bool FLoadingAtCaret = false;
  int FLoadedItemNo = -1;  // where the first loaded item went
};

}  // namespace tk
