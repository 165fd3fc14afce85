// TCustomRPFormattedData, a document that can be laid out and shown: the formatter that wraps its items
// into draw items for a width, the lookups and hit tests over the draw items, the selection kept as draw
// item bounds, the jump areas, partial reformatting after an edit, and the operations its host (a viewer,
// a print copy, a table cell) answers.
#pragma once

#include <memory>
#include <vector>

#include "richtext/layout/DrawLines.h"
#include "richtext/layout/FontInfoCache.h"
#include "richtext/layout/JumpInfo.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/ScreenAndDevice.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TCanvas;
class TParaInfo;
class TRPBackground;
class TRPFontInfoCacheItem;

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

// Document state bits the formatted document uses.
constexpr Cardinal rpstMouseSelecting = 0x0003;
constexpr Cardinal rpstJumpHovered = 0x0004;
constexpr Cardinal rpstFormatting = 0x0008;
constexpr Cardinal rpstControlsHidden = 0x0100;
constexpr Cardinal rpstDeselecting = 0x1000;
constexpr Cardinal rpstNoScrolling = 0x4000;  // scrolling requests are ignored
constexpr Cardinal rpstFirstParaContinuesList = 0x200000;
constexpr Cardinal rpstLastParaContinues = 0x400000;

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

  // ------------------------------------------------------------------------------------------ formatting
  virtual void Format(bool keepSelection, bool force, bool noScrollRestore, int depth, TCanvas* canvas,
                      bool append, bool layoutOption2, bool layoutOption1);
  void FormatAll(bool flag) { Format(false, true, false, 0, GetCanvas(), false, flag, false); }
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
  virtual void AfterFormatRange(int firstItem, int lastItem, bool partial) {}
  // Invalidates a client rectangle of the host (without erasing) and, with updateNow, repaints it at once.
  virtual void InvalidateRect(const TRect& rect, bool updateNow) {}

  // Events of the host; the base has none.
  virtual void DoSelect() {}
  virtual void DoRPMouseMove(Longint id) {}
  virtual void DoJump(Longint id) {}
  virtual bool HasOnJump() { return false; }
  virtual bool HasOnRPMouseMove() { return false; }

  // Painting (Windows build; nothing in the host build). PaintTo paints what the client rectangle rect
  // shows into a canvas whose origin is rect's top-left corner; PaintBackground fills that canvas with the
  // view's background, or its colour when there is none.
  virtual void PaintTo(TCanvas* canvas, const TRect& rect);
  virtual void PaintBackground(TCanvas* canvas, const TRect& rect);
  // The view's background (borrowed); nil when the host has none.
  virtual TRPBackground* GetBackground() { return nullptr; }
  virtual void PaintOverlay(TCanvas* canvas, Longint hOffset, Longint vOffset, int firstDrawItem,
                            int lastDrawItem) {}
  virtual void DrawDropCaret(TCanvas* canvas, Longint hOffset, Longint vOffset) {}
  virtual void PrepareItemBackground(int itemNo, const TRect& rect, bool forImage, TColor& color,
                                     bool& useBitmap) {
    color = clNone;
    useBitmap = false;
  }
  virtual TColor GetColor();
  virtual void BeforeInvalidateDrawItem(int drawItemNo) {}
  // Selection hooks that the mouse handling and the editor fill.
  virtual void NotifyCaretLeaving() {}
  virtual void AfterSelectionChange(bool notify) {}
  virtual void AfterPositionControls(TCustomRPFormattedData* rpData) {}

  // ----------------------------------------------------------------------- lookups and hit testing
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

  // Minimal widths (device pixels of res when given).
  Longint CalcDocumentMinWidth(const TRPScreenAndDevice* res, TCanvas* canvas);
  Longint CalcRangeMinWidth(int first, int last);
  Longint CalcParaMinWidth(int itemNo);
  Longint CalcItemsMinWidth(int first, int last);
  Longint GetParaIndentSum(int itemNo, const TRPScreenAndDevice* res);

  void PositionControls();
  void ClearJumps();
  void ClearHover();

  // ------------------------------------------------------------------------ partial reformatting
  void ExpandToParagraphs(int firstDrawItem, int lastDrawItem, int& newFirst, int& newLast) const;
  void FormatPartial(int firstDrawItem, int lastDrawItem, int delta);
  void ReformatDrawRange(int firstDrawItem, int lastDrawItem, int delta, bool layoutOption1);

  // The paragraph style of an item (the placeholder for a bad number).
  TParaInfo* GetItemParaStyle(int itemNo);
  bool IsJumpItem(int itemNo);

 protected:
  // Pass-wide values of the current formatting pass.
  TRPScreenAndDevice FRes;
  Longint FScaledLeftMargin = 0;
  Longint FScaledRightMargin = 0;

 private:
  void FormatItems(int firstItem, int lastItem, TRPFormattingState& state);
  void FormatNonTextItem(int itemNo, TRPFormattingState& state);
  void FormatFullLineItem(int itemNo, TRPFormattingState& state);
  void FormatRectItem(int itemNo, TRPFormattingState& state);
  // A plain draw item, or the item's own when the document lays out for paginated printing.
  TRPDrawLineInfo* NewDrawItem(TCustomRPItemInfo* item);
  void StartNewLine(int itemNo, bool softWrap, TRPFormattingState& state);
  void EndLine(bool isLastLineOfPara, TRPFormattingState& state);
  void RaiseLine(Longint ascent, TRPFormattingState& state);
  void LoadTextStyle(Longint styleNo, int itemNo, TRPFormattingState& state);
  void InsertDrawItem(TRPDrawLineInfo* drawItem, int itemNo, bool firstOfItem, TRPFormattingState& state);
  void AddJump(int drawItemNo, Longint id, TCursor cursor);
  void ComputeWidths(TCanvas* canvas);
  void SpaceBelowLastItem(TRPFormattingState& state);
};

}  // namespace tk
