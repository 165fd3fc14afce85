// The documents bound to a control: TRPControlData adds keyboard focus over focusable items to the
// formatted document, and TRichPaneRPData answers every host question from its viewer control and keeps
// the control's font cache for the length of a formatting pass.
#pragma once

#include <memory>

#include "richtext/layout/Animation.h"
#include "richtext/layout/FormattedData.h"
#include "richtext/model/MarkerList.h"

namespace tk {

// Vertical scroll ranges stay within this many units: a taller document takes a larger unit.
inline constexpr Int64 kMaxVUnits = 32000;

class IRPViewerHost;

class TRPControlData : public TCustomRPFormattedData {
  TK_CLASS(TRPControlData)

  Longint FocusItemNo = -1;                     // the item that shows the focus mark
  TCustomRPFormattedData* FocusData = nullptr;  // the document that holds it (this or a sub-document)

  // ---- the focused item (ControlData.cpp)
  using TCustomRPFormattedData::SetFocusedItemNo;
  void SetFocusedItemNo(TCustomRPFormattedData* rpData, int itemNo);
  void Deselect(TCustomRPItemInfo* exceptItem, bool notify) override;
  void ResetFormatting() override;
  // Lets the focused item perform its jump.
  void ExecuteFocusedJump();
  // ---- tab navigation (FocusNavigation.cpp)
  // Tab navigation: the focus mark moves to the next focusable item (the previous one when `backward`);
  // after the last one the keyboard focus goes on to the form's next control, or round to the first item
  // when there is none. `control` is the window that had the focus (a hosted control moves the mark to
  // its item first). Does nothing once, after a mouse press set rpstFocusByMouse.
  void MoveFocus(bool backward, TObject* control);
  // The client rectangles of the focus mark: each draw item of the focused item, one pixel larger.
  void GetFocusMarkRects(std::vector<TRect>& rects);
  // ---- painting (ControlPaint.cpp; the host build's in FormattedDataPainting.cpp)
  // The control's paint message: the background and the document painted off-screen into a bitmap of the
  // clip rectangle, copied to the control in one operation; a failure shows "Error:" and its message.
  virtual void Paint();
  // The XOR focus rectangles.
  virtual void DrawFocusMark(TCanvas* canvas);

 protected:
  // Gives the keyboard focus to the next control of the form's tab order outside this document's control;
  // False when there is none.
  virtual bool FocusNextControl(bool backward) { return false; }

 private:
  void FocusOnItem(TCustomRPFormattedData* rpData, int itemNo);  // FocusNavigation.cpp
};

class TRichPaneRPData : public TRPControlData {
  TK_CLASS(TRichPaneRPData)

  explicit TRichPaneRPData(IRPViewerHost* host);  // host is borrowed: the control owns this document
  ~TRichPaneRPData() override;

  IRPViewerHost* Host() const { return FHost; }

  TRPOptions GetOptions() override;
  void SetOptions(TRPOptions value) override;
  Word GetFlags() override;
  void SetFlags(Word value) override;
  TRPStyle* GetRPStyle() override;
  TRPBiDiMode GetBiDiMode() override;
  TObject* GetParentControl() override;
  bool IsMainControlData() const override { return true; }
  // The control's root document keeps the marker list of the document family.
  TRPMarkerList* GetMarkers(bool allowCreate) override;
  void DestroyMarkers() override;
  AnsiString GetDelimiters() override;
  // The control's list, when this is the control's root document.
  TStrings* GetDocProperties() override;

  Longint GetLeftMargin() override;
  Longint GetRightMargin() override;
  Longint GetTopMargin() override;
  Longint GetBottomMargin() override;
  Longint GetMinTextWidth() override;
  Longint GetMaxTextWidth() override;
  Longint GetAreaWidth() override;
  Longint GetAreaHeight() override;
  Longint GetScrollRangeWidth() override;
  Longint GetHOffs() override;
  Longint GetVOffs() override;
  Longint GetVSmallStep() override;
  Longint GetVAlignOffset() override;
  TColor GetColor() override;
  TRPBackground* GetBackground() override;
  TCanvas* GetCanvas() override;
  void SetDocumentAreaSize(Longint width, Longint height, bool updateBars) override;
  void AdjustVScrollUnit() override;
  void ScrollToY(Longint y, bool redraw) override;
  void HScrollToX(Longint x) override;
  void InvalidateRect(const TRect& rect, bool updateNow) override;

  void CreateFontInfoCache(TCanvas* canvas) override;
  TRPFontInfoCache* GetFontInfoCache(TCanvas* canvas, TCustomRPFormattedData* requester) override;
  void FreeFontInfoCache(TRPFontInfoCache* cache) override;

  bool HasOnJump() override;
  void DoJump(Longint id) override;
  bool HasOnRPMouseMove() override;
  void DoRPMouseMove(Longint id) override;
  void DoSelect() override;

  // Mouse, selection and copying: answered from the control.
  void UpdateHost() override;
  TCPEventKind GetCPEventKind() override;
  TRPTabNavigationType GetTabNavigation() override;
  bool HasOnRPDblClick() override;
  void DoRPDblClick(const AnsiString& word, Longint styleNo) override;
  bool HasOnRPRightClick() override;
  void DoRPRightClick(const AnsiString& word, Longint styleNo, Longint screenX, Longint screenY) override;
  bool HasOnRPMouseDown() override;
  void DoRPMouseDown(TRPMouseButton button, Word shift, int itemNo, Longint x, Longint y) override;
  bool HasOnRPMouseUp() override;
  void DoRPMouseUp(TRPMouseButton button, Word shift, int itemNo, Longint x, Longint y) override;
  bool HasOnCheckpointVisible() override;
  void DoCheckpointVisible(TRPCPInfo* checkpoint) override;
  bool HasOnCopy() override;
  void DoCopy() override;
  AnsiString DoItemHint(TCustomRPFormattedData* rpData, int itemNo, const AnsiString& hint) override;
  void ShowItemHint(const AnsiString& hint) override;
  // ---- HTML export, links in files and imported pictures: the control's events
  AnsiString DoURLNeeded(Longint id) override;
  // OnWriteHyperlink when assigned, else the target DoURLNeeded gives and the item's hint.
  void DoWriteHyperlink(Longint id, TCustomRPData* rpData, int itemNo, TRPSaveFormat format,
                        AnsiString& target, AnsiString& extras) override;
  void DoHTMLSaveImage(TCustomRPData* rpData, int itemNo, const AnsiString& path, TColor backColor,
                       AnsiString& location, bool& doDefault) override;
  void DoSaveImage2(TGraphic* graphic, TRPHTMLImageFormat saveFormat, const AnsiString& path,
                    const AnsiString& imagePrefix, int& imageSaveNo, AnsiString& location,
                    bool& doDefault) override;
  AnsiString DoSaveHTMLExtra(TRPHTMLSaveArea area, bool css) override;
  AnsiString DoSaveParaToHTML(int itemNo, bool css, bool opening) override;
  TGraphic* DoImportPicture(const AnsiString& location, Longint width, Longint height,
                            bool& invalid) override;
  // ---- end of HTML export
  TCursor GetNormalCursor() override;
  void SetControlCursor(TCursor cursor) override;
  // No drag source exists until one is made for a drag, so a drag can start unless the options forbid it.
  bool CanStartDrag() override;
  bool IsDragging() override;
  Cardinal PerformDragDrop() override;
  void PostDragStart() override;
  void FocusHost() override;
  void Beep() override;
  void ClientToScreenPoint(TPoint p, TPoint& result) override;
  void ScreenToClientPoint(TPoint p, TPoint& result) override;
  bool GetCursorScreenPos(TPoint& p) override;
  // ---- Format hooks: answered by the control's OnProgress and OnSaveRTFExtra
  bool HasProgressHandler() override;
  void DoProgress(TRPLongOperation operation, TRPProgressStage stage, Byte percentDone) override;
  AnsiString DoSaveRTFExtra(TRPRTFSaveArea area, TObject* obj, int index1, int index2,
                            bool inStyleSheet) override;
  // ---- end of format hooks

  // ---- hyperlinks read into the document: with an OnReadHyperlink handler, a bullet becomes a hotspot and
  // a picture a hot picture before the handler decides; without one, the document's default.
  void DoReadHyperlink(const AnsiString& target, const AnsiString& extras, TRPLoadFormat format,
                       Longint& styleNo, TRPTag& tag, AnsiString& itemText) override;
  // ---- end of hyperlinks
  // The animators of the control's pictures, made on first use; nil while the control does not animate.
  TRPAnimatorList* GetAnimatorList() override;
  // Frees the animators and the list (animation switched off); the items keep no animators.
  void ResetAnimators();
  // The list as it is, without making one.
  TRPAnimatorList* AnimatorList() const { return FAnimators.get(); }
  // The control animates unless its AnimationMode is rpaniDisabled (it then offers no timer).
  bool AllowAnimation() override;
  void NotifyAnimatorsViewChanged() override;

  // ---- hosted controls given and saved by the control's events
  TComponent* DoRPFControlNeeded(const AnsiString& name, const TRPTag& tag) override;
  AnsiString DoSaveComponentToFile(TComponent* control, TRPSaveFormat format) override;

  // ---- the document's item events, answered by the control's (ControlDataItemEvents.cpp)
  void DoControlAction(TRPControlAction action, int itemNo, TObject* control) override;
  void DoItemAction(TRPItemAction action, TCustomRPItemInfo* item, AnsiString& text,
                    TCustomRPData* rpData) override;
  TGraphic* DoRPFPictureNeeded(const AnsiString& name, const TRPTag& tag) override;
  TCustomImageList* DoRPFImageListNeeded(Longint tag) override;
  bool DoSaveItemToFile(const WideString& path, TCustomRPData* rpData, int itemNo, AnsiString& text,
                        bool unicode, TRPSaveFormat format) override;
  // ---- end of the document's item events

  // ---- origins, palette, progress, in-place editing and the smart popup, answered by the control
  void GetDrawOrigin(Longint& x, Longint& y) override;
  void GetOriginOffset(Longint& x, Longint& y) override;
  void* GetRPPalette() override;
  const void* GetRPLogPalette() override;
  void AssignInplaceItem(TCustomRPData* document) override;
  // The control's in-place record: the scroller's.
  TCustomRPFormattedData* GetActiveInplaceData() override;
  TCustomRPItemInfo* GetInplaceItem() override;
  TObject* GetInplaceEditor() override;
  void DestroyInplaceEditor() override;
  void SetInplaceEditing(TCustomRPData* document, TCustomRPItemInfo* item) override;
  // Once at a time: the control's clearing tells the item, whose closing clears again.
  void ClearInplaceEditing(TCustomRPData* document) override;
  // Places the control's smart popup button at the right end of the last draw item of its item, kept
  // inside the scrollable area; frees the button when that item has no draw item.
  void UpdateSmartPopupPosition();
  // ---- end of origins, palette, progress, in-place editing and the smart popup

 protected:
  bool FocusNextControl(bool backward) override;

 private:
  IRPViewerHost* FHost;
  std::unique_ptr<TRPAnimatorList> FAnimators;
  TOwned<TRPFontInfoCache> FFontInfoCache;  // kept during formatting
  TOwned<TRPMarkerList> FMarkers;
};

}  // namespace tk
