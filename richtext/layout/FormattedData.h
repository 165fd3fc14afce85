// TCustomRPFormattedData, a document that can be laid out and shown: the formatter that wraps its items
// into draw items for a width, the lookups and hit tests over the draw items, the selection kept as draw
// item bounds, the jump areas, partial reformatting after an edit, and the operations its host (a viewer,
// a print copy, a table cell) answers.
//
// Where the members live (richtext/layout, FormattedData*.cpp):
//   FormattedData.cpp               formatting a whole document, font caches, colours, device
//   FormattedDataFormatLines.cpp    the formatter: items wrapped into lines of draw items
//   FormattedDataBiDiLines.cpp      the visual order of a line with right-to-left runs
//   FormattedDataPartialFormat.cpp  reformatting the paragraphs an edit touched
//   FormattedDataDrawItemLookups.cpp  draw items from items and points, widths, selection bounds
//   FormattedDataSelection.cpp      the selection and what it covers, words, the save range
//   FormattedDataItemQueries.cpp    what the host answers: events, cursors, the caret line, dragging
//   FormattedDataMouse.cpp          mouse input, hovering over jumps
//   FormattedDataJumpsAndFocus.cpp  jump areas, focusable items, positions, visible checkpoints
//   FormattedDataClipboardCopy.cpp  copying to the clipboard
//   FormattedDataDragStart.cpp, FormattedDataDragRendering.cpp  dragging out, the drop caret's place
//   FormattedDataSoftPageBreaks.cpp  soft page breaks
//   FormattedDataAnimation.cpp      the animator list
//   {win32,native}/FormattedDataPainting.cpp, FormattedDataDropCaret.cpp, FormattedDataItemBackground.cpp
//                                   painting
#pragma once

#include <memory>
#include <vector>

#include "richtext/layout/DrawLines.h"
#include "richtext/layout/FontInfoCache.h"
#include "richtext/layout/JumpInfo.h"
#include "richtext/layout/ViewerTypes.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/ScreenAndDevice.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;
class TCanvas;
class TParaInfo;
class TRPBackground;
class TRPFontInfoCacheItem;
class TRPListLevel;

// The document flags (GetFlags): how a document lays itself out.
constexpr Word rpdfJumps = 0x0001;                 // hypertext jumps are live (jump areas are built)
constexpr Word rpdfTrimSpaces = 0x0002;            // a space at a soft line break is consumed
constexpr Word rpdfNoControlPositioning = 0x0004;  // hosted controls are not positioned
constexpr Word rpdfExternalLeading = 0x0008;       // the font's external leading is added above text runs
constexpr Word rpdfUnclampedMouse = 0x0010;        // mouse positions are passed on unclamped
constexpr Word rpdfPrintDrawItems = 0x0020;        // items make their own print draw items
constexpr Word rpdfPrinting = 0x0040;              // laid out for printing
constexpr Word rpdfRootData = 0x0100;              // a control's root document
constexpr Word rpdfStylePPI = 0x0400;              // fonts are sized from the style sheet's own resolution
constexpr Word rpdfWindowText = 0x0800;            // window-text messages are answered from the document

// Document state bits the formatted document uses.
constexpr Cardinal rpstMouseSelecting = 0x0003;
constexpr Cardinal rpstJumpHovered = 0x0004;
constexpr Cardinal rpstFormatting = 0x0008;
constexpr Cardinal rpstControlsHidden = 0x0100;
constexpr Cardinal rpstDeselecting = 0x1000;
constexpr Cardinal rpstClearingInplace = 0x2000;  // ClearInplaceEditing runs (it reenters through the item)
constexpr Cardinal rpstNoScrolling = 0x4000;      // scrolling requests are ignored
constexpr Cardinal rpstFirstParaContinuesList = 0x200000;
constexpr Cardinal rpstLastParaContinues = 0x400000;

// Mouse selection, hover and drag state (bits 0 and 1 are rpstMouseSelecting together).
constexpr Cardinal rpstSelecting = 0x0001;        // a mouse selection is in progress
constexpr Cardinal rpstLineSelecting = 0x0002;    // it runs line by line (started in the left margin)
constexpr Cardinal rpstDblClickHandled = 0x0010;  // the next release neither extends nor ends a selection
constexpr Cardinal rpstInplaceClosing = 0x0200;
constexpr Cardinal rpstFocusByMouse = 0x0800;
constexpr Cardinal rpstDragPending = 0x2000000;        // root: a drag starts from the posted message
constexpr Cardinal rpstDragMayDelete = 0x4000000;      // root: a drag runs; moved data may be deleted
constexpr Cardinal rpstDragButtonNotSeen = 0x8000000;  // root: a drag runs; the button was not seen held

class TRPBackground;
class TRPCPInfo;
class TStream;
struct TRPDragDropCaretInfo;

// The formats a drag from a document renders.
enum class TRPDragFormat : Byte {
  RPF,          // "RichPane Format"
  RTF,          // "Rich Text Format"
  Text,         // CF_TEXT
  UnicodeText,  // CF_UNICODETEXT
};
class TCustomRPFormattedData;
class TRPAnimator;
class TRPAnimatorList;
// Draws (and, drawn again, erases) the tracking line of a dragged table border at a client point.
using TRPXorDrawProc =
    TMethodPtr<void(TCustomRPItemInfo* owner, TCustomRPFormattedData* rpData, Longint x, Longint y)>;

// An automatic page break shown on screen: before the character position (ItemNo, Offset), or, with
// ExtraData not negative, inside item ItemNo where the item's GetSoftPageBreakOffset(ExtraData) says.
struct TRPSoftPageBreak {
  Longint PageNo = 0;
  Longint ItemNo = 0;
  Longint Offset = 0;
  Longint ExtraData = -1;
};

// The state of one formatting pass (or one partial reformat).
struct TRPFormattingState {
  Longint LineX = 0;    // x of the next draw item relative to LineLeft
  Longint BaseY = 0;    // baseline of the current line
  Longint Descent = 0;  // below the baseline; between lines also the gap before the next line
  Longint Ascent = 0;
  bool NewPara = true;  // the next line begins a paragraph or follows a line break
  Longint LineWidth = 0;
  Longint LineLeft = 0;
  Longint DrawCount = 0;  // index of the next draw item
  Longint VShiftPx = 0;
  Longint ParaLeftIndent = 0;
  Longint ParaRightIndent = 0;
  Longint CurStyleNo = -1;  // -1 forces a reload of the font metrics
  Longint ParaStartNo = -1;
  bool LayoutOption2 = false;
  bool LayoutOption1 = false;
  bool SkipFinish = true;  // the next request to finish a line only clears this
  Longint TabDrawItem = -1;
  TRPTabAlign TabAlign = rptaLeft;
  Longint TabPos = 0;
  bool SpaceEaten = false;
  TRPFontInfoCache* FontCache = nullptr;
  TRPFontInfoCacheItem* Font = nullptr;  // of CurStyleNo
  TCanvas* Canvas = nullptr;
  TRPFontMetrics Metrics;
  // The UTF-16 forms of the Unicode text item being placed (display and stored), kept across its chunks.
  int WideItemNo = -1;
  WideString WideDisplay;
  WideString WideStored;
};

class TCustomRPFormattedData : public TCustomRPData {
  TK_CLASS(TCustomRPFormattedData)

  TCustomRPFormattedData();
  ~TCustomRPFormattedData() override;

  TRPDrawLines DrawItems;
  std::vector<TOwned<TRPJumpInfo>> Jumps;
  Longint NextJumpId = 0;
  Longint LastFormattedItem = -1;  // the last item that has draw items
  Longint DocumentWidth = -1;
  Longint DocumentHeight = 0;  // including both margins
  Longint TextWidth = -1;      // where ordinary paragraphs wrap
  bool SizingGuard = false;    // set while the size goes to the host

  // The selection as draw item bounds; the end may lie before the start.
  Longint SelStartDrawItem = -1;
  Longint SelEndDrawItem = -1;
  Longint SelStartOffs = 0;
  Longint SelEndOffs = 0;
  Longint FocusedItemNo = -1;  // keyboard focus inside the document
  TCustomRPFormattedData* HoverData = nullptr;
  Longint HoveredJump = -1;
  std::unique_ptr<TRPSelectingInfo> SelectingInfo;

  // ---- formatting (FormattedData.cpp, FormattedDataAnimation.cpp, FormattedDataFormatLines.cpp)
  virtual void Format(bool keepSelection, bool force, bool noScrollRestore, int depth, TCanvas* canvas,
                      bool append, bool layoutOption2, bool layoutOption1);
  void FormatAll(bool flag) {
    Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, GetCanvas(),
           /*append=*/false, flag, /*layoutOption1=*/false);
  }
  virtual void ResetFormatting();
  void Clear() override;

  // Line-level operations, shared by full and partial formatting. From is the 0-based character after
  // which the run starts.
  void FormatItemRun(const AnsiString& displayText, const AnsiString& storedText, int from, int count,
                     int itemNo, TRPFormattingState& state);
  void FormatItemByWords(int itemNo, TRPFormattingState& state);
  void FinishTab(TRPFormattingState& state);
  // Returns the line gap (line spacing) given to the line that ends with draw item drawCount - 1.
  Longint FinishLine(Longint lineRight, int drawCount, bool isLastLineOfPara, bool& skipFinish);
  // Indents (device pixels) of a line that begins with item itemNo.
  void GetLineIndents(int itemNo, bool newPara, Longint& lineIndent, Longint& paraLeftIndent,
                      Longint& paraRightIndent);

  // What the host answers (margins and sizes in screen pixels, offsets in document pixels).
  virtual Longint GetLeftMargin() = 0;
  virtual Longint GetRightMargin() = 0;
  virtual Longint GetTopMargin() = 0;
  virtual Longint GetBottomMargin() = 0;
  virtual Longint GetMinTextWidth() = 0;
  virtual Longint GetMaxTextWidth() = 0;
  virtual Longint GetAreaWidth() = 0;
  virtual Longint GetAreaHeight() = 0;
  virtual void SetDocumentAreaSize(Longint width, Longint height, bool updateBars) = 0;
  virtual void AdjustVScrollUnit() {}
  virtual void ScrollToY(Longint y, bool redraw) {}
  virtual void HScrollToX(Longint x) {}
  virtual Longint GetScrollRangeWidth() { return GetAreaWidth(); }
  virtual Longint GetHOffs() { return 0; }
  virtual Longint GetVOffs() { return 0; }
  virtual Longint GetVAlignOffset() { return 0; }
  virtual Longint GetVSmallStep() { return 10; }
  virtual TCanvas* GetCanvas() = 0;
  // The animators of the viewer that shows the document: the root's list; nil where pictures do not
  // animate (no viewer, or animation switched off).
  virtual TRPAnimatorList* GetAnimatorList();
  // Adds an item's new animator to that list (the list may refuse and free it).
  void InsertAnimator(TRPAnimator*& animator);
  // ---- animation allowed, and the view changing under the animators (the viewer's root answers)
  // (FormattedDataAnimation.cpp)
  // Pictures may animate: the document is shown by a viewer whose AnimationMode is not rpaniDisabled.
  virtual bool AllowAnimation();
  // Tells every animator of the viewer that the view changed.
  virtual void NotifyAnimatorsViewChanged();
  // ---- end of animation allowed
  virtual void GetDeviceInfo(TCanvas* canvas, TRPScreenAndDevice& res);
  virtual void GetContinuedListMarker(int& listNo, int& levelNo, bool& found) {
    listNo = levelNo = -1;
    found = false;
  }
  virtual void CreateFontInfoCache(TCanvas* canvas) {}
  virtual TRPFontInfoCache* GetFontInfoCache(TCanvas* canvas, TCustomRPFormattedData* requester);
  virtual void FreeFontInfoCache(TRPFontInfoCache* cache);
  // A new cache for the canvas, owned by owner, of the strategy the options and the platform ask for.
  virtual TRPFontInfoCache* MakeFontInfoCache(TCustomRPFormattedData* owner, TCanvas* canvas);
  // A partial reformat is about to free the draw items of its range and move those below it: whatever
  // keeps a draw item's place lets it go here (a full reformat goes through ResetFormatting).
  virtual void BeforeFormatRange() {}
  virtual void AfterFormatRange(int firstItem, int lastItem, bool partial) {}
  // Invalidates a client rectangle of the host (without erasing) and, with updateNow, repaints it at once.
  virtual void InvalidateRect(const TRect& rect, bool updateNow) {}

  // Events of the host, fired through the root document; a root without a control has none.
  virtual void DoSelect();
  virtual void DoRPMouseMove(Longint id);
  virtual void DoJump(Longint id);
  virtual bool HasOnJump();
  virtual bool HasOnRPMouseMove();

  // Painting (Windows build; nothing in the host build). PaintTo paints what the client rectangle rect
  // shows into a canvas whose origin is rect's top-left corner; PaintBackground fills that canvas with the
  // view's background, or its colour when there is none.
  virtual void PaintTo(TCanvas* canvas, const TRect& rect);
  virtual void PaintBackground(TCanvas* canvas, const TRect& rect);
  // The view's background (borrowed); nil when the host has none.
  virtual TRPBackground* GetBackground() { return nullptr; }
  virtual void PaintOverlay(TCanvas* canvas, Longint hOffset, Longint vOffset, int firstDrawItem,
                            int lastDrawItem) {}
  // The drop caret, dotted, in pen mode "not" (a second drawing erases it), when it is in this document.
  virtual void DrawDropCaret(TCanvas* canvas, Longint hOffset, Longint vOffset);
  // How an item paints under itself (pictures with transparency, controls): the colour of its paragraph's
  // background; without one, the view's colour and, when the view has a background picture, that
  // picture's part under rect (document coordinates) in bitmap (made when missing). With forImage rect
  // receives the item's image area; without it the caller gives the area, which may be a part of the item
  // (a table cell asks for what lies under one of its items).
  virtual void PrepareItemBackground(int itemNo, TRect& rect, bool forImage, TColor& color,
                                     TOwned<TBitmap>& bitmap, bool& useBitmap);
  virtual TColor GetColor();
  virtual void BeforeInvalidateDrawItem(int drawItemNo) {}

  // ---- painting hooks and soft page breaks (FormattedDataSoftPageBreaks.cpp)
  // Called by the control's paint routine around painting the document into the off-screen bitmap: the
  // two after the view background, the last after the document; empty here.
  virtual void PrePaint(TCanvas* canvas, const TRect& clip) {}
  virtual void PrePaintDocument(TCanvas* canvas, const TRect& clip) {}
  virtual void PostPaint(TCanvas* canvas, const TRect& clip) {}
  // The automatic page breaks shown on screen (a pagination fills them), in item order.
  std::vector<TRPSoftPageBreak> SoftPageBreaks;
  // Drops them; true when there were any.
  bool ClearSoftPageBreaks();
  // The document y of soft page break n: the top of the line that holds its position, or, for a break
  // inside an item (ExtraData not negative), the item's draw item top plus the item's own offset.
  Longint GetSoftPageBreakY(int n);
  // Selection hooks that the mouse handling and the editor fill.
  virtual void NotifyCaretLeaving() {}
  virtual void AfterSelectionChange(bool notify) {}
  virtual void AfterPositionControls(TCustomRPFormattedData* rpData) {}

  // ---- lookups and hit testing (FormattedDataDrawItemLookups.cpp)
  Longint GetOffsBeforeDrawItem(int n) const;
  Longint GetOffsAfterDrawItem(int n) const;
  void DrawItemToItem(int drawItemNo, Longint drawOffs, int& itemNo, Longint& itemOffs) const;
  void ItemToDrawItem(int itemNo, Longint itemOffs, int& drawItemNo, Longint& drawOffs) const;
  int GetItemFirstDrawItem(int itemNo) const;
  int GetItemLastDrawItem(int itemNo) const;
  int FindItemDrawItemByScan(int itemNo) const;
  virtual void GetDrawSelectionBounds(int& startDrawItemNo, int& endDrawItemNo, Longint& startDrawOffs,
                                      Longint& endDrawOffs, bool ordered) const;
  void GetSelectionBounds(int& startItemNo, int& endItemNo, Longint& startItemOffs, Longint& endItemOffs,
                          bool ordered) const;
  void StoreSelectionBounds(int startItemNo, int endItemNo, Longint startItemOffs, Longint endItemOffs);
  virtual void Deselect(TCustomRPItemInfo* exceptItem, bool notify);
  void SelectAll();
  bool SelectionExists() const { return SelStartDrawItem >= 0; }
  void GetLineDrawItems(int n, int& first, int& last) const;
  int FindDrawItemAtY(Longint y, int mode) const;
  virtual int GetFirstVisibleItemNo();
  virtual int GetLastVisibleItemNo();
  void InvalidateDrawItem(int n, Longint margin);
  void FindDrawItemAtPoint(Longint x, Longint y, bool exact, int& drawItemNo, Longint& drawOffs);
  int GetDrawItemAtPoint(Longint x, Longint y) const;
  // The 1-based caret boundary of text draw item n nearest to x (document coordinates).
  Longint FindOffsetInTextDrawItem(int n, Longint x);
  // The right edge of every character of text draw item n, from the start of its text.
  void MeasureDrawItemChars(int n, std::vector<Longint>& positions);
  // ---- character placement of bidirectional text (FormattedDataDrawItemLookups.cpp)
  // The logical character boundaries of text draw item n as its font places the run: positions[0..Length]
  // from the draw item's left plus its justify extra (positions[0] where the first character begins,
  // then where each one ends). False where no placement exists (the fixed-width fonts) or when it does not
  // reproduce the draw item's width.
  virtual bool PlaceDrawItemChars(int n, std::vector<Longint>& positions);
  // ---- the character under a point (FormattedDataDrawItemLookups.cpp)
  // The character of text draw item n (from 0, within the run) whose cell holds x (document coordinates):
  // where the font places it in a paragraph with a BiDi mode, else by the measured widths from the left.
  // Left of the run its first cell's character, right of it its last; 0 for an empty run.
  int FindCharInTextDrawItem(int n, Longint x);
  // ---- end of the character under a point
 private:
  // Calls use(font, the run's text as drawn, the item's options) for text draw item n.
  template <class Use>
  void WithDrawItemText(int n, Use use);

 public:
  // ---- bidirectional lines (FormattedDataBiDiLines.cpp, FormattedDataDrawItemLookups.cpp)
  // Puts the draw items first..last, a line of a paragraph with a BiDi mode, in visual order (their Left);
  // the list itself stays in logical order.
  void OrderBiDiLine(int first, int last);
  // The draw items first..last of a line in visual order: sorted by Left in a paragraph with a BiDi mode.
  std::vector<int> VisualLineOrder(int first, int last);

  // Minimal widths (device pixels of res when given).
  Longint CalcDocumentMinWidth(const TRPScreenAndDevice* res, TCanvas* canvas);
  Longint CalcRangeMinWidth(int first, int last);
  Longint CalcParaMinWidth(int itemNo);
  // The same width: the document measures on its own canvas either way.
  Longint CalcParaMinWidthNoCanvas(int itemNo) { return CalcParaMinWidth(itemNo); }
  Longint CalcItemsMinWidth(int first, int last);
  Longint GetParaIndentSum(int itemNo, const TRPScreenAndDevice* res);

  void PositionControls();
  void ClearJumps();
  void ClearHover();

  // ---- partial reformatting (FormattedData.cpp, FormattedDataPartialFormat.cpp)
  void ExpandToParagraphs(int firstDrawItem, int lastDrawItem, int& newFirst, int& newLast) const;
  void FormatPartial(int firstDrawItem, int lastDrawItem, int delta);
  void ReformatDrawRange(int firstDrawItem, int lastDrawItem, int delta, bool layoutOption1);

  // The paragraph style of an item (the placeholder for a bad number).
  TParaInfo* GetItemParaStyle(int itemNo);
  bool IsJumpItem(int itemNo);

  // ---- mouse, selection and jumps
  TCustomRPItemInfo* PartialSelectedItem = nullptr;  // an item whose inner selection belongs to ours
  Longint DrawItemUnderPointer = -1;                 // cached between mouse calls
  Longint PressedDrawItem = -1;
  Longint PressedJump = -1;                  // the jump id of the last left press
  TRPCPInfo* LastVisibleCP = nullptr;        // the checkpoint last reported as visible
  TCustomRPItemInfo* CaptureItem = nullptr;  // takes all mouse input while set
  TRPXorDrawProc XorDrawer;
  TCustomRPItemInfo* XorOwner = nullptr;
  TPoint XorPoint{};
  bool XorVisible = false;

  // ---- the mouse (FormattedDataMouse.cpp)
  // Mouse entry points of the host control: client coordinates, the viewer's button and shift bits.
  virtual void MouseDown(TRPMouseButton button, Word shift, Longint x, Longint y);
  virtual void MouseMove(Word shift, Longint x, Longint y);
  virtual void MouseUp(TRPMouseButton button, Word shift, Longint x, Longint y);
  virtual void DblClick();
  virtual void MouseLeave();
  void UpdateDrawItemUnderPointer(Longint x, Longint y);
  // The word (stored form) or non-text item under a client point, in this or a sub-document.
  bool GetWordAt(Longint x, Longint y, AnsiString& word, TCustomRPFormattedData*& rpData, Longint& offs,
                 int& itemNo, Longint& styleNo);

  // ---- the selection (FormattedDataSelection.cpp)
  // Selection.
  void SetSelectionBounds(int startItemNo, Longint startItemOffs, int endItemNo, Longint endItemOffs);
  void SetSelectionBoundsCore(int startItemNo, Longint startItemOffs, int endItemNo, Longint endItemOffs);
  virtual void SelectInItem(int itemNo, Longint offs, Longint length, bool backward);
  bool SelectionExists(bool normalize, bool countPartial);
  virtual void GetSelectionStart(int& drawItemNo, Longint& offs);
  virtual void GetSelBounds(int& startItemNo, Longint& startItemOffs, int& endItemNo, Longint& endItemOffs,
                            bool normalize);
  void GetSelBoundsInItems(int& startItemNo, Longint& startItemOffs, int& endItemNo, Longint& endItemOffs,
                           bool normalize) {
    GetSelBounds(startItemNo, startItemOffs, endItemNo, endItemOffs, normalize);
  }
  virtual void GetSearchStart(bool down, int& itemNo, Longint& offs);
  bool IsPointInSelection(int drawItemNo, Longint offs);
  bool IsInSelection(int itemNo, Longint offs);
  bool ExtendSelectionToPoint(Longint x, Longint y);
  bool ExtendLineSelectionToPoint(Longint x, Longint y);
  void ExpandSelectionToLines(bool collapseFirst);
  bool ExpandSelectionToParagraphs(bool onlyWhenSpanning);
  bool SelectionSpansParagraphs();
  bool IsInsideWord(int drawItemNo, Longint offs);
  void GetWordBounds(int drawItemNo, Longint offs, Longint& wordStart, Longint& wordEnd);
  void ClampSelectionOffsets();
  virtual void SetPartialSelectedItem(TCustomRPItemInfo* item);
  virtual void UnselectPartialItem(TCustomRPItemInfo* keep);
  void GetSaveRange(int scope, int& startItemNo, int& endItemNo, int& startOffs, int& endOffs) override;
  // The selection as plain text (CR LF between paragraphs): ANSI, or UTF-16 bytes when unicode.
  void GetSelText(bool unicode, AnsiString& text);

  // Draw item predicates.
  bool DrawItemStartsParagraph(int n) const;
  bool DrawItemStartsItem(int n) const;
  bool DrawItemStartsNewLine(int n) const;
  bool DrawItemEndsParagraph(int n) const;
  bool DrawItemStartsLine(int n) const;
  bool DrawItemEndsWrappedLine(int n) const;
  Longint GetDrawItemStyle(int n) const;
  bool DrawItemSkipsChars(int n) const;

  // ---- jumps and the focus (FormattedDataJumpsAndFocus.cpp)
  // Jumps, checkpoints, focus and geometry.
  int GetJumpPointItemNo(Longint jumpNo);
  void CollectJumps(Longint& nextId, std::vector<TOwned<TRPJumpInfo>>* list);
  void InvalidateJump(Longint id);
  void CheckCheckpointsVisibility();
  int FindFocusableItem(int startItemNo, bool forward, TCustomRPFormattedData*& rpData, int& itemNo);
  virtual void SetFocusedItemNo(int itemNo) { FocusedItemNo = itemNo; }
  void RefreshFocusedItem();
  virtual void ScrollToShowRect(Longint x, Longint y, Longint height, Longint width);
  bool GetItemPosition(int itemNo, Longint& left, Longint& top);
  bool GetItemClientPosition(int itemNo, Longint& left, Longint& top);
  // The item's image at its first draw item, inside its border spacing; false when it has no draw item.
  bool GetItemImageRect(int itemNo, TRect& rect);
  void InvalidateHost() { InvalidateRect({0, 0, GetAreaWidth(), GetAreaHeight()}, false); }
  void RefreshHost() { InvalidateRect({0, 0, GetAreaWidth(), GetAreaHeight()}, true); }
  virtual void UpdateHost() {}
  void InvalidateClientRect(const TRect& rect) { InvalidateRect(rect, false); }

  // ---- XOR lines, the captured item and what items allow (FormattedDataItemQueries.cpp)
  // Tracking line and mouse capture.
  void RegisterXorDrawer(const TRPXorDrawProc& proc, TCustomRPItemInfo* owner);
  void UnregisterXorDrawer(const TRPXorDrawProc& proc, TCustomRPItemInfo* owner);
  bool IsXorDrawer(const TRPXorDrawProc& proc, TCustomRPItemInfo* owner) const;
  virtual void DrawXorLine();
  void MoveXorLine(Longint x, Longint y);
  bool HideXorLine();
  void SetCaptureItem(TCustomRPItemInfo* item, Longint& left, Longint& top);
  void ReleaseCaptureItem(TCustomRPItemInfo* item);

  // Protection and paragraph queries.
  bool ItemHasProtection(int itemNo, TRPProtectOption option);
  bool ParaHasOption(Longint paraNo, TRPParaOption option);
  bool IsItemParaReadOnly(int itemNo) { return ParaHasOption(GetItemPara(itemNo), rppaoReadOnly); }
  bool IsBoundarySticking(int itemNo, bool silent);
  bool CanInsertAt(int itemNo, Longint offs);

  // ---- copying (FormattedDataClipboardCopy.cpp)
  // Copying: the selection's formats as the options ask for them (the clipboard of the platform).
  bool CopyToClipboard(TColor color, TRPBackground* background);
  void CopyRPF(TColor color, TRPBackground* background);
  void CopyRTF(TColor color, TRPBackground* background);
  void CopyTextA();
  void CopyTextW();
  void CopyImage();
  TPicture* GetSelectedImage();
  // The RPF and RTF of the selection, written by the document-format writers; false when writing failed
  // (then the format is left out of the copy).
  virtual bool WriteSelectionRPF(TStream* stream, TColor color, TRPBackground* background);
  virtual bool WriteSelectionRTF(TStream* stream, TColor color, TRPBackground* background);

  // The in-place editor of a table cell (the viewer's scroller keeps one); none in the base.
  // The content document of the document edited in place, and the item (a table) that holds it.
  virtual TCustomRPFormattedData* GetActiveInplaceData() { return nullptr; }
  virtual TCustomRPItemInfo* GetInplaceItem() { return nullptr; }
  // The editor control of the document edited in place; nil when none.
  virtual TObject* GetInplaceEditor() { return nullptr; }
  virtual void DestroyInplaceEditor() {}
  // `document` (a cell) of `item` is now edited in place; the editing of another document ends first.
  virtual void SetInplaceEditing(TCustomRPData* document, TCustomRPItemInfo* item) {}
  // The in-place editing of `document` (or of the document whose content it is) ends.
  virtual void ClearInplaceEditing(TCustomRPData* document) { State |= rpstInplaceClosing; }
  virtual void AfterMouseSelection() {}  // the editor selects a clicked resizable item
  // ---- origins and in-place editing of documents shown inside others
  // Where this document's (0, 0) lies in the outermost document's coordinates, and the offset of its
  // origin: (0, 0) here; a viewer's root answers (0, its vertical alignment offset), a table cell adds its
  // place in the table.
  virtual void GetDrawOrigin(Longint& x, Longint& y) { x = y = 0; }
  virtual void GetOriginOffset(Longint& x, Longint& y) { x = y = 0; }
  // Records the document edited in place in the viewer (nil forgets it and its item); nothing here.
  virtual void AssignInplaceItem(TCustomRPData* document) {}
  // The in-place editor control that edits this very document; nil here (table cells answer theirs).
  virtual TObject* GetOwnInplaceEditor() { return nullptr; }
  // ---- end of origins and in-place editing

  // What the root document answers from its control; a root without a control answers these defaults.
  virtual TCPEventKind GetCPEventKind();
  virtual TRPTabNavigationType GetTabNavigation();
  virtual bool HasOnRPDblClick();
  virtual void DoRPDblClick(const AnsiString& word, Longint styleNo);
  virtual bool HasOnRPRightClick();
  virtual void DoRPRightClick(const AnsiString& word, Longint styleNo, Longint screenX, Longint screenY);
  virtual bool HasOnRPMouseDown();
  virtual void DoRPMouseDown(TRPMouseButton button, Word shift, int itemNo, Longint x, Longint y);
  virtual bool HasOnRPMouseUp();
  virtual void DoRPMouseUp(TRPMouseButton button, Word shift, int itemNo, Longint x, Longint y);
  virtual bool HasOnCheckpointVisible();
  virtual void DoCheckpointVisible(TRPCPInfo* checkpoint);
  virtual bool HasOnCopy();
  virtual void DoCopy();
  virtual AnsiString DoItemHint(TCustomRPFormattedData* rpData, int itemNo, const AnsiString& hint);
  virtual void ShowItemHint(const AnsiString& hint);
  virtual TCursor GetNormalCursor();
  virtual void SetControlCursor(TCursor cursor);
  virtual bool CanStartDrag();
  virtual bool IsDragging();
  virtual void PostDragStart();  // posts the drag-start message to the host window
  virtual void FocusHost();
  virtual void Beep();
  virtual void ClientToScreenPoint(TPoint p, TPoint& result);
  virtual void ScreenToClientPoint(TPoint p, TPoint& result);
  virtual bool GetCursorScreenPos(TPoint& p);
  // The formatted root that answers the above (this document when it is its own root).
  TCustomRPFormattedData* GetFormattedRoot();

  // Starting a drag (the host's handler of the posted drag-start message) and what lies under a point
  // through sub-documents.
  void DoDragDrop();
  void FindItemAtPoint(Longint x, Longint y, bool strict, Longint& offs, int& itemNo,
                       TCustomRPFormattedData*& rpData, bool& tableLike);
  // Runs the system's drag and drop of the selection and answers the drop effect (0: nothing dropped);
  // the root's drop source does it, and without one nothing is dragged.
  virtual Cardinal PerformDragDrop();
  void FreeItem(TCustomRPItemInfo* item, bool clearing) override;

  // ---- OLE drag and drop: the dragged selection's blocks and the drop caret
  // (FormattedDataDragRendering.cpp, FormattedDataDropCaret.cpp, FormattedDataClipboardCopy.cpp)
  //
  // The selection as a drag hands it over, one block per format: RPF behind its 32-bit length, RTF,
  // 8-bit text with a NUL, UTF-16 text with a NUL character; False when it cannot be written.
  bool RenderDragFormat(TRPDragFormat format, AnsiString& block, TColor color, TRPBackground* background);
  // The item of the picture GetSelectedImage answers for: the selection is that one item.
  TCustomRPItemInfo* GetSelectedImageItem();
  // The RPF of the selection behind its 32-bit little-endian byte count, as copies and drags hand it out.
  bool MakeRPFBlock(AnsiString& block, TColor color, TRPBackground* background);
  // The drop caret record of the control showing this document (the editor's root keeps it); nil when
  // no drag is over the control.
  virtual TRPDragDropCaretInfo* GetDragDropCaretInfo();
  // Moves the drop caret to the item under a client point of this document (through sub-documents).
  void MoveDropCaret(Longint x, Longint y);
  // Places the caret record at (itemNo, offs) of this document.
  void SetDropCaret(int itemNo, Longint offs);
  // Draws or erases the caret on the document's canvas (the Windows build; nothing elsewhere).
  void ToggleDropCaret();

 private:
  // ---- the mouse's parts (FormattedDataMouse.cpp)
  TRPJumpInfo* FindJumpAtClient(Longint x, Longint y, bool inclusive, Longint id);
  void ClientToDoc(Longint x, Longint y, Longint& dx, Longint& dy);
  void ExtendMouseSelection(Longint x, Longint y, bool& changed);
  void EndJumpHover();
  bool HoverJumpAt(Word shift, Longint x, Longint y);
  void MouseMoveOverItems(Word shift, Longint x, Longint y);

 public:
 protected:
  // Pass-wide values of the current formatting pass.
  TRPScreenAndDevice FRes;
  Longint FScaledLeftMargin = 0;
  Longint FScaledRightMargin = 0;

 private:
  // ---- laying out lines (FormattedDataFormatLines.cpp)
  void FormatItems(int firstItem, int lastItem, TRPFormattingState& state);
  void FormatNonTextItem(int itemNo, TRPFormattingState& state);
  void FormatFullLineItem(int itemNo, TRPFormattingState& state);
  void FormatRectItem(int itemNo, TRPFormattingState& state);
  // A plain draw item, or the item's own when the document lays out for paginated printing.
  TRPDrawLineInfo* NewDrawItem(TCustomRPItemInfo* item);
  void StartNewLine(int itemNo, bool softWrap, TRPFormattingState& state);
  // The list level that indents the paragraph starting at paraStart: its marker's, or, for the first
  // paragraph of a print copy that continues a list, the level of the list it continues; nil for none.
  const TRPListLevel* ParagraphListLevel(int paraStart, bool continuesPrinted);
  void EndLine(bool isLastLineOfPara, TRPFormattingState& state);
  void RaiseLine(Longint ascent, TRPFormattingState& state);
  void LoadTextStyle(Longint styleNo, int itemNo, TRPFormattingState& state);
  void InsertDrawItem(TRPDrawLineInfo* drawItem, int itemNo, bool firstOfItem, TRPFormattingState& state);
  void AddJump(int drawItemNo, Longint id, TCursor cursor);
  // ---- widths (FormattedData.cpp)
  void ComputeWidths(TCanvas* canvas);
  // Format's steps: the document and text widths for the canvas (true when either changed), and the items
  // laid out from the start (or, appending, after the last formatted item).
  bool UpdateWidths(TCanvas* canvas);
  void FormatAllItems(TCanvas* canvas, bool append, bool layoutOption2, bool layoutOption1);
  void SpaceBelowLastItem(TRPFormattingState& state);
};

}  // namespace tk
