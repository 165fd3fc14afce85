// TCustomRichPaneEdit, the viewer control turned into an editor: it keeps the caret and the current
// styles in its editing document, turns keys, characters and input-method results into editing
// operations, offers the editing API (inserting text, pictures and documents, styles, undo and redo),
// pastes from the clipboard and answers the edit-control messages. TRichPaneEdit is the same control as
// forms use it. The window is a wide one: characters arrive as UTF-16.
#pragma once

#include "richtext/editing/EditorHost.h"
#include "richtext/editing/EditorTypes.h"
#include "richtext/editing/UndoList.h"
#include "richtext/layout/win32/RPMessages.h"
#include "richtext/layout/win32/RichPane.h"
#include "toolkit/controls/SelfPostedMessages.h"

namespace tk {

class TCustomRichPaneEdit;
class TGraphic;
class TRPDropSource;
class TRPEditRPData;
class TStream;
class TStrings;

// OnChanging: CanEdit is True on entry; False refuses the change.
using TRPChangingEvent = TMethodPtr<void(TCustomRichPaneEdit* sender, bool& canEdit)>;
// OnCaretGetOut: a caret key could not move the caret further in that direction.
using TRPCaretGetOutEvent = TMethodPtr<void(TCustomRichPaneEdit* sender, TRPGetOutDirection direction)>;
// OnStyleConversion and OnParaStyleConversion: once per style met; the handler sets newStyleNo.
using TRPStyleConversionEvent = TMethodPtr<void(TCustomRichPaneEdit* sender, Longint styleNo,
                                                Longint userData, bool appliedToText, Longint& newStyleNo)>;
// OnPaste: doDefault is True on entry; False leaves the clipboard to the handler.
using TRPPasteEvent = TMethodPtr<void(TCustomRichPaneEdit* sender, bool& doDefault)>;
// OnDropFiles: the dropped files; the handler may choose what they become or do it itself.
using TRPDropFilesEvent = TMethodPtr<void(TCustomRichPaneEdit* sender, TStrings* files,
                                          TRPDropFileAction& fileAction, bool& doDefault)>;
// OnOleDragEnter and OnOleDragOver: the data, the keys, the point in the root editor's client coordinates,
// the effects the source allows, and the OLE effect (its low four bits) the handler may change.
using TRPOleDragEvent =
    TMethodPtr<void(TCustomRichPaneEdit* sender, IDataObject* dataObject, TShiftState shift, Longint x,
                    Longint y, TRPDropEffects possibleDropEffects, Longint& dropEffect)>;
// OnOleDrop: as the drag events; clearing doDefault leaves the drop to the handler.
using TRPOleDropEvent =
    TMethodPtr<void(TCustomRichPaneEdit* sender, IDataObject* dataObject, TShiftState shift, Longint x,
                    Longint y, TRPDropEffects possibleDropEffects, Longint& dropEffect, bool& doDefault)>;

class TCustomRichPaneEdit : public TCustomRichPane, public IRPEditorHost {
  TK_CLASS(TCustomRichPaneEdit)
  TK_MESSAGE_MAP
  TK_PUBLISHED_PROPERTIES

  explicit TCustomRichPaneEdit(TComponent* owner);
  ~TCustomRichPaneEdit() override;

  // The editing document (made on first use).
  TRPEditRPData* EditData();

  // ---- state
  virtual bool GetReadOnly();
  virtual void SetReadOnly(bool value);
  // Stores the flag alone (tables use it for their cell editors).
  void SetReadOnlyFlag(bool value) { FReadOnly = value; }
  bool Modified() const { return FModified; }
  void SetModified(bool value) override { FModified = value; }
  TRPEditorOptions EditorOptions() const { return FEditorOptions; }
  void SetEditorOptions(TRPEditorOptions value) { FEditorOptions = value; }
  TRPDragDropFormats AcceptDragDropFormats() const { return FAcceptDragDropFormats; }
  void SetAcceptDragDropFormats(TRPDragDropFormats value) { FAcceptDragDropFormats = value; }
  TRPTabNavigationType TabNavigation() const { return rptnNone; }
  // Anything but rptnNone: ERichPaneError "Not supported in editor".
  void SetTabNavigation(TRPTabNavigationType value) override;
  TRPLiveSpellingMode LiveSpellingMode() const { return FLiveSpellingMode; }
  void SetLiveSpellingMode(TRPLiveSpellingMode value) { FLiveSpellingMode = value; }

  // The editor of the absolute root document, and the innermost active in-place editor (this one when
  // no cell is being edited).
  TCustomRichPaneEdit* GetRootEditor();
  TCustomRichPaneEdit* GetActiveEditor();
  int GetCaretItemIndex();
  Longint GetCaretOffset();
  TCustomRPItemInfo* GetCurrentItem();
  Longint GetCurTextStyleNo();
  Longint GetCurParaStyleNo();
  Longint GetActualCurTextStyleNo();
  void SetCurTextStyleNo(Longint value) override;
  void SetCurParaStyleNo(Longint value) override;
  // Copies the viewer's and editor's handlers of `source` (cell editors get their outer editor's).
  void AssignEvents(TCustomRichPane* source);

  // ---- changes
  // Whether a change may happen now (read-only, style sheet, mouse capture unless fromOutside,
  // OnChanging); a refusal beeps.
  bool CanChange(bool fromOutside) override;
  bool CanChange() override { return CanChange(false); }
  bool CanDelete();
  void NotifyChanged(bool clearRedo) override;
  void Change() { NotifyChanged(true); }
  virtual void DeleteSelection();
  void SelectionChanging() override {}

  // ---- inserting (forwarded to an active in-place editor)
  void InsertText(const AnsiString& text, bool caretBefore = false);
  // UTF-16 text (the bytes of an item's text, low byte first).
  void InsertTextW(const AnsiString& rawUnicode);
  void InsertTextW(std::u16string_view text);
  bool InsertTextFromFile(const WideString& fileName);
  bool InsertStringTag(const AnsiString& text, const TRPTag& tag);
  bool InsertTab();
  // The picture item owns the graphic from here on (it is freed when the insertion is refused); vAlign is
  // the item's: 0 on the baseline, 1 centred on it.
  bool InsertPicture(const AnsiString& name, TGraphic* graphic, Byte vAlign);
  // The same with the size the picture shows at (pixels; 0 leaves the picture's own), part of the inserted
  // item, so that undo and redo keep it.
  bool InsertPictureSized(const AnsiString& name, TGraphic* graphic, Byte vAlign, Longint width,
                          Longint height);
  // A refused change answers True after the beep; False when the data cannot be read.
  bool InsertRPFFromStream(TStream* stream);
  bool InsertRPFFromFile(const WideString& fileName);
  bool InsertRTFFromStream(TStream* stream);
  bool InsertRTFFromFile(const WideString& fileName);

  // ---- OLE drops (RichPaneEditDrop.cpp): the control's side of the drop target, in the order of a drag
  // False at design time, without a style sheet, or read-only (unless the root document's flag bit 9
  // allows it); otherwise the drop caret appears and auto-scrolling starts.
  bool OleAcceptAtEnter(Longint x, Longint y);
  void OleDragEnterEvent(IDataObject* data, DWORD keyState, DWORD& effect, DWORD allowedEffects,
                         const TPoint& pos);
  // Sets the auto-scroll direction, moves the drop caret; whether something can be inserted there.
  bool OleDragOverCheck(Longint x, Longint y);
  void OleDragOverEvent(DWORD keyState, const TPoint& pos, DWORD& effect, DWORD allowedEffects);
  void OleDragLeave() override;
  // Inserts the dropped data at the drop caret as one undoable insertion; the effect done.
  DWORD OleDrop(IDataObject* data, bool move, DWORD keyState, const TPoint& pos,
                DWORD allowedEffects) override;
  void OleDropTargetGone();
  bool OleAcceptsFormat(Word format);
  // The format a drop of this editor's own drag takes: RPF, RTF, the picture's, UTF-16 or 8-bit text,
  // as AcceptDragDropFormats allows; 0 when none.
  Word GetOwnDragFormat();
  // Repaints the root editor and the active inner editors.
  void RefreshAll();
  // A dropped file: a picture, else by its extension an RTF, RPF or text document; whether it went in.
  bool InsertDroppedFile(const WideString& fileName);
  TRPDropSource* AcquireDropSource(DWORD& allowedEffects) override;
  void ReleaseDropSource(bool moved) override;
  TRPOleDragEvent OnOleDragEnter;
  TRPOleDragEvent OnOleDragOver;
  TRPOleDropEvent OnOleDrop;
  TNotifyEvent OnOleDragLeave;

 protected:
  void CreateWnd() override;
  bool OleCanAcceptAtPos(const TPoint& pos) override { return OleAcceptAtEnter(pos.X, pos.Y); }
  void OleDragEnter(IDataObject* data, DWORD keyState, DWORD& effect, DWORD allowedEffects,
                    const TPoint& pos) override {
    OleDragEnterEvent(data, keyState, effect, allowedEffects, pos);
  }
  bool OleCanDropAtPos(const TPoint& pos) override { return OleDragOverCheck(pos.X, pos.Y); }
  void OleDragOver(DWORD keyState, const TPoint& pos, DWORD& effect) override {
    OleDragOverEvent(keyState, pos, effect, FDragAllowedEffects);
  }
  void ReleaseOleDropTarget() override { OleDropTargetGone(); }
  bool OleCanAcceptFormat(Word format) override { return OleAcceptsFormat(format); }

 private:
  // One drop's insertion frame (BeginDropInsert .. EndDropInsert).
  struct TDropInsertState {
    bool GroupOpened = false;  // the drop's undo group is open (a move opens it before the insertion)
    bool FrameGroup = false;   // the insertion frame opened it
    bool Started = false;
    int ItemNo = -1;  // the caret before the insertion
    Longint Offs = 0;
    bool AtItemStart = false;
    bool WasText = false;
  };
  void BeginDropInsert(TDropInsertState& state);
  void EndDropInsert(TDropInsertState& state);
  // Tries the dropped formats (the own one only, for a drop of this editor's drag); true when inserted.
  bool InsertDroppedData(IDataObject* data, Word ownFormat, bool move, DWORD keyState, const TPoint& pos,
                         DWORD allowedEffects, TDropInsertState& state, Longint& handlerEffect);
  bool InsertDroppedFormat(IDataObject* data, Word format, Word ownFormat, TDropInsertState& state);
  bool InsertDroppedURL(IDataObject* data);
  bool InsertDroppedFiles(IDataObject* data, TDropInsertState& state);
  // The root editor's client point of one of this editor's.
  TPoint RootClientPoint(const TPoint& pos);
  DWORD FDragAllowedEffects = 0;  // of the drag over the editor, from its enter

 public:
  // ---- undo
  Longint UndoLimit();
  void SetUndoLimit(Longint value);
  // The undo limit's getter under its accessor name (UndoLimit is the property).
  Longint GetUndoLimit() { return UndoLimit(); }
  void BeginUndoGroup(TRPUndoType undoType);
  void SetUndoGroupMode(bool on);
  TRPUndoType CurrentUndoType();
  TRPUndoType CurrentRedoType();
  virtual void Undo();
  virtual void Redo();
  void ClearUndo() override;

  // ---- clipboard
  virtual bool CanPaste();
  bool CanPasteRPF();
  bool CanPasteRTF();
  virtual void Paste();
  bool PasteRPF();
  bool PasteRTF();
  void PasteText();
  void PasteTextW();
  void PasteBitmap(bool textAsName);
  void PasteMetafile(bool textAsName);
  void CutToClipboard();
  // The folder a pasted RTF's relative pictures come from: the clipboard's "HTML Format" SourceURL.
  AnsiString GetHTMLSourcePath();

  // ---- events
  TNotifyEvent OnChange;
  TRPChangingEvent OnChanging;
  TNotifyEvent OnCaretMove;
  TNotifyEvent OnCurTextStyleChanged;
  TNotifyEvent OnCurParaStyleChanged;
  TRPCaretGetOutEvent OnCaretGetOut;
  TRPStyleConversionEvent OnStyleConversion;
  TRPStyleConversionEvent OnParaStyleConversion;
  TRPPasteEvent OnPaste;
  TRPDropFilesEvent OnDropFiles;

  // ---- what the editing document asks of its control
  bool IsReadOnly() override { return GetReadOnly(); }
  bool HidesReadOnlyCaret() override { return FEditorOptions.Contains(rpoHideReadOnlyCaret); }
  bool NoCaretHighlightJumps() override { return FEditorOptions.Contains(rpoNoCaretHighlightJumps); }
  bool HasActiveInplaceEditor() override { return InnerEditor() != nullptr; }
  TRPTabNavigationType GetTabNavigation() override { return rptnNone; }
  void FireCaretMove() override;
  bool HasFocus() override;
  void CreateSystemCaret(Longint width, Longint height) override;
  void SetSystemCaretPos(Longint x, Longint y) override;
  void ShowSystemCaret() override;
  void HideSystemCaret() override;
  void DestroySystemCaret() override;

  // ---- item resizing
  bool NoImageResize() override { return FEditorOptions.Contains(rpoNoImageResize); }

  // ---- live spelling: the editing notifications steer the root editor's thread (RichPaneEditSpelling.cpp)
  void LiveSpellingRecheckFrom(TCustomRPData* rpData, int itemNo, Longint offs) override;
  void LiveSpellingTextInserted(TCustomRPData* rpData, int itemNo, WideChar ch, Longint offs) override;
  void LiveSpellingTextDeleted(TCustomRPData* rpData, int itemNo, Longint count, Longint first) override;
  void LiveSpellingCheckModified(TCustomRPData* rpData, int itemNo) override;
  // Before a change (a typed character keeps the thread's restart position), before undo and redo, and
  // after every change outside an undo group (LiveSpellingMode rplspOnChange starts it).
  void LiveSpellingBeforeChange();
  void LiveSpellingBeforeUndo();
  void LiveSpellingAfterChange();

 protected:
  // ---- the control's own slots and messages: keys and input methods (RichPaneEditKeys.cpp,
  // RichPaneEditIme.cpp, RichPaneEditInsert.cpp), the rest in RichPaneEdit.cpp
  TRichPaneRPData* CreateRPData() override;
  TClass GetDataClass() override;
  void DoVScrolled() override;
  void DoHScrolled() override;
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyUp(Word& key, TShiftState shift) override;
  void KeyPress(WideChar& key) override;
  virtual void FireCurParaStyleChanged();
  virtual void FireCurTextStyleChanged();
  virtual void OnBackSpacePressed(bool ctrl);
  virtual void OnDeletePressed(bool ctrl);
  virtual void OnEnterPressed(bool shift);

  void WMSetFocusEdit(TMessage& message);
  void WMKillFocusEdit(TMessage& message);
  void WMGetDlgCodeEdit(TMessage& message);
  void WMKeyDownEdit(TMessage& message);
  void WMCharEdit(TMessage& message);
  void WMSysCharEdit(TMessage& message);
  void WMInputLangChangeEdit(TMessage& message);
  void WMImeStartCompositionEdit(TMessage& message);
  void WMImeCompositionEdit(TMessage& message);
  void WMCutEdit(TMessage& message);
  void WMPasteEdit(TMessage& message);
  void WMClearEdit(TMessage& message);
  void WMUndoEdit(TMessage& message);
  void EMCanUndoEdit(TMessage& message);
  void EMRedoEdit(TMessage& message);
  void EMCanRedoEdit(TMessage& message);
  void EMCanPasteEdit(TMessage& message);
  void UndoAfterInplaceEdit(TMessage& message);
  void RedoAfterInplaceEdit(TMessage& message);

 private:
  // The in-place editor directly inside this one, nil when none.
  TCustomRichPaneEdit* InnerEditor();
  // The style sheet's default Unicode style becomes current when the current one is not Unicode.
  void SwitchToDefaultUnicodeStyle();
  bool CurTextStyleIsUnicode();
  // Types one UTF-16 character (a surrogate pair is one), or inserts several as Unicode text.
  void TypeWide(std::u16string_view text);
  // The insertion frame: a group of type 2 with the selection deleted; false (after a beep) when refused.
  bool BeginInsertion();
  void EndInsertion();
  // Moves the caret for a navigation key; false when the key is none of them.
  bool MoveCaretByKey(Word key, TShiftState shift);
  void FireCaretGetOut(TRPGetOutDirection direction);
  void FormatIfNeeded();

  bool FModified = false;
  bool FReadOnly = false;
  bool FTyping = false;          // CanChange is asked for a typed character
  bool FIgnoreNextChar = false;  // the key-down path typed the key already
  WideChar FHighSurrogate = 0;   // the first half of a pair that WM_CHAR delivered alone
  TRPEditorOptions FEditorOptions{rpoCtrlJumps, rpoWantTabs};
  TRPDragDropFormats FAcceptDragDropFormats{rpddRPF,    rpddRTF,      rpddText, rpddUnicodeText,
                                            rpddBitmap, rpddMetafile, rpddFiles};
  TRPLiveSpellingMode FLiveSpellingMode = rplspOnChange;
  TSelfPostedMessages FAfterInplacePosts;  // undo and redo waiting for the in-place editor to go

  // ---- style commands and item properties (forwarded to an active in-place editor)
 public:
  // Every paragraph touched by the selection (or the caret's) gets paragraph style paraNo.
  void ApplyParaStyle(Longint paraNo);
  // The selected text (or the text typed next) gets text style styleNo; styles protected against style
  // changes keep theirs.
  void ApplyTextStyle(Longint styleNo);
  // OnStyleConversion (OnParaStyleConversion) answers each style met with userData.
  void ConvertTextStyles(Longint userData);
  void ConvertParaStyles(Longint userData);
  // Style template templateIndex applied to the touched paragraph styles (negative: none).
  void ApplyParaTemplate(int templateIndex);
  // Style template templateIndex applied to the selected text's styles (negative: each paragraph's own).
  void ApplyTextTemplate(int templateIndex, bool wholeParagraphs);
  bool ClearsTagOnStyleApp() override { return FEditorOptions.Contains(rpoClearTagOnStyleApp); }
  // An extra integer property of item itemNo (picture size and the like) as one undo step; with reformat
  // the paragraph is formatted again when its width changed.
  void SetItemExtraIntPropertyEd(int itemNo, int propId, Longint value, bool reformat);
  // The context menu shows below the line of the misspelled word at the caret.
  void AdjustPopupMenuPos(TPoint& point) override;

 private:
  // The conversions the style commands hand to the editing document, one per command.
  void TextStyleConversion(TObject* editor, Longint oldStyleNo, Longint paraNo, Longint userData,
                           bool appliedToText, Longint& newStyleNo, bool wholeParagraphs);
  void TextStyleEventConversion(TObject* editor, Longint oldStyleNo, Longint paraNo, Longint userData,
                                bool appliedToText, Longint& newStyleNo, bool wholeParagraphs);
  void ParaStyleEventConversion(TObject* editor, Longint oldStyleNo, Longint paraNo, Longint userData,
                                bool appliedToText, Longint& newStyleNo, bool wholeParagraphs);
  void ParaTemplateConversion(TObject* editor, Longint oldStyleNo, Longint paraNo, Longint userData,
                              bool appliedToText, Longint& newStyleNo, bool wholeParagraphs);
  void TextTemplateConversion(TObject* editor, Longint oldStyleNo, Longint paraNo, Longint userData,
                              bool appliedToText, Longint& newStyleNo, bool wholeParagraphs);
};

class TRichPaneEdit : public TCustomRichPaneEdit {
  TK_CLASS(TRichPaneEdit)

  explicit TRichPaneEdit(TComponent* owner);
  ~TRichPaneEdit() override;
};

}  // namespace tk
