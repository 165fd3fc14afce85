// The control-bound document classes.
#include "richtext/layout/ControlData.h"

#include <algorithm>

#include "richtext/layout/LayoutMath.h"
#include "richtext/layout/ViewerHost.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"

namespace tk {

// Connects a formatted document to the control that shows it. The first class tracks the focus
// mark as a pair, a document and an item number in it, and drops the pair when the selection or
// the layout goes. The second forwards most questions and events to its borrowed host and keeps
// only the animator list, the font cache and the marker list itself. Vertical scroll positions are
// held by the host in units of its small step, so the scrolling methods here convert between those
// units and pixels.
TK_IMPLEMENT_CLASS(TRPControlData, TCustomRPFormattedData)
TK_IMPLEMENT_CLASS(TRichPaneRPData, TRPControlData)

namespace {

// In pixels. At this step the scroll range covers a document of about 320000 pixels before
// kMaxVUnits calls for a larger one.
constexpr Longint kDefaultVSmallStep = 10;

}  // namespace

// ------------------------------------------------------------------------------------- TRPControlData

void TRPControlData::SetFocusedItemNo(TCustomRPFormattedData* rpData, int itemNo) {
  // The old item is looked up by number, and items may have been removed since the mark was set,
  // so the number is checked against the current count first.
  if (FocusData && FocusItemNo >= 0 && FocusItemNo < FocusData->GetItemCount())
    FocusData->GetItem(FocusItemNo)->ClearFocus();
  FocusData = rpData;
  FocusItemNo = itemNo;
  // A sub-document (a table cell) hands the focus up through the items that hold it, so that this
  // document knows which of its items holds the mark and Tab goes on from there.
  if (rpData && rpData != this) rpData->SetFocusedItemNo(itemNo);
}

void TRPControlData::Deselect(TCustomRPItemInfo* exceptItem, bool notify) {
  // While a deselection is already under way the mark is left alone; the inherited Deselect runs
  // in either case. The whole client area is repainted, so the rectangles of the mark need not be
  // worked out.
  if (!(State & rpstDeselecting) && FocusItemNo >= 0) {
    // The focus mark goes with the selection.
    if (GetParentControl()) InvalidateRect({0, 0, GetAreaWidth(), GetAreaHeight()}, false);
    FocusItemNo = -1;
    FocusData = nullptr;
  }
  TCustomRPFormattedData::Deselect(exceptItem, notify);
}

void TRPControlData::ResetFormatting() {
  // Only an existing layout takes the mark with it. A focus set before the document is first
  // formatted has no draw items to lose and survives this call.
  if (DrawItems.Count() > 0) {
    FocusItemNo = -1;
    FocusData = nullptr;
  }
  TCustomRPFormattedData::ResetFormatting();
}

void TRPControlData::ExecuteFocusedJump() {
  // The stored number can be out of date after items are deleted, so it is tested again before
  // use.
  if (!FocusData || FocusItemNo < 0 || FocusItemNo >= FocusData->GetItemCount()) return;
  TCustomRPItemInfo* item = FocusData->GetItem(FocusItemNo);
  // A link (text, hot picture, hotspot) fires the jump a click on it fires; the item classes below the
  // formatted documents cannot reach that event themselves.
  if (item->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbJump, FocusData->GetRPStyle()))
    FocusData->DoJump(Clamp32(Int64{FocusData->FirstJumpNo} + item->JumpID));
  else
    item->ExecuteJump(FocusData);
}

// ------------------------------------------------------------------------------------ TRichPaneRPData

// A viewer animates the pictures it holds: the animator factory is in place before the first item comes.
TRichPaneRPData::TRichPaneRPData(IRPViewerHost* host) : FHost(host) { RegisterAnimatorFactory(); }

// Destroying the list runs its Clear, which sets each animator's List to nil and stops the timer.
// The animators freed later with their items therefore do not call back into a list that is gone.
TRichPaneRPData::~TRichPaneRPData() {
  // The items, freed after this, still own their animators; the list must not outlive its timer.
  FAnimators.reset();
}

void TRichPaneRPData::ResetAnimators() {
  if (!FAnimators) return;
  // FreeAll has to come before the list is dropped: the list's own destructor only detaches the
  // animators and would leave them with their items.
  FAnimators->FreeAll();
  FAnimators.reset();
}

TRPAnimatorList* TRichPaneRPData::GetAnimatorList() {
  // The timer is asked for on each call, so a host that stops offering one gets nil here even if a
  // list exists. A list already made goes on with the timer it was given.
  TRPAnimationTimer* timer = FHost->GetAnimationTimer();
  if (!timer) return nullptr;
  if (!FAnimators) FAnimators = std::make_unique<TRPAnimatorList>(timer);
  return FAnimators.get();
}

// Tests the same condition as GetAnimatorList, so an item is allowed an animator only while there
// is a list for it to join.
bool TRichPaneRPData::AllowAnimation() { return FHost->GetAnimationTimer() != nullptr; }

void TRichPaneRPData::NotifyAnimatorsViewChanged() {
  if (FAnimators) FAnimators->ViewChanged();
}

// Options and flags are not copied into the document. Each read goes to the host, so a change made
// there counts at once.
TRPOptions TRichPaneRPData::GetOptions() { return FHost->GetOptions(); }
void TRichPaneRPData::SetOptions(TRPOptions value) { FHost->SetOptions(value); }
Word TRichPaneRPData::GetFlags() { return FHost->GetDocFlags(); }
void TRichPaneRPData::SetFlags(Word value) { FHost->SetDocFlags(value); }
TRPStyle* TRichPaneRPData::GetRPStyle() { return FHost->GetStyle(); }
TRPBiDiMode TRichPaneRPData::GetBiDiMode() { return FHost->GetBiDiMode(); }
TObject* TRichPaneRPData::GetParentControl() { return FHost->GetControl(); }

TRPMarkerList* TRichPaneRPData::GetMarkers(bool allowCreate) {
  // Only a document flagged as root uses FMarkers; any other takes the inherited way.
  // DestroyMarkers makes the same test, so both work on the same list.
  if (!(GetFlags() & rpdfRootData)) return TRPControlData::GetMarkers(allowCreate);
  if (!FMarkers && allowCreate) {
    FMarkers.reset(Create<TRPMarkerList>());
    // The link to the preceding list is made once, when this list is created. With allowCreate
    // false the result may be nil.
    FMarkers->PrevMarkerList = GetPrevMarkers();
  }
  return FMarkers.get();
}

void TRichPaneRPData::DestroyMarkers() {
  if (!(GetFlags() & rpdfRootData)) return TRPControlData::DestroyMarkers();
  FMarkers.reset();
}
AnsiString TRichPaneRPData::GetDelimiters() { return FHost->GetDelimiters(); }
TStrings* TRichPaneRPData::GetDocProperties() {
  // A print copy of a table cell has the print control for host, but a root of its own elsewhere.
  return GetRootData() == this ? FHost->GetDocProperties() : nullptr;
}

Longint TRichPaneRPData::GetLeftMargin() { return FHost->GetLeftMargin(); }
Longint TRichPaneRPData::GetRightMargin() { return FHost->GetRightMargin(); }
Longint TRichPaneRPData::GetTopMargin() { return FHost->GetTopMargin(); }
Longint TRichPaneRPData::GetBottomMargin() { return FHost->GetBottomMargin(); }
Longint TRichPaneRPData::GetMinTextWidth() { return FHost->GetMinTextWidth(); }
Longint TRichPaneRPData::GetMaxTextWidth() { return FHost->GetMaxTextWidth(); }
Longint TRichPaneRPData::GetAreaWidth() { return FHost->GetClientWidth(); }
Longint TRichPaneRPData::GetAreaHeight() { return FHost->GetClientHeight(); }
Longint TRichPaneRPData::GetScrollRangeWidth() { return FHost->GetScrollRangeWidth(); }
Longint TRichPaneRPData::GetHOffs() { return FHost->GetHScrollPos(); }
Longint TRichPaneRPData::GetVSmallStep() { return FHost->GetVSmallStep(); }
TCanvas* TRichPaneRPData::GetCanvas() { return FHost->GetCanvas(); }

Longint TRichPaneRPData::GetVOffs() {
  // Position 12 with a step of 10 gives 120 pixels. A short document shifted down by 50 at
  // position 0 gives -50, so a draw item with Top 0 lands at y = 50. The product is made in 64
  // bits, as position times step could pass the 32-bit range.
  const Int64 offs = Int64{FHost->GetVScrollPos()} * FHost->GetVSmallStep() - GetVAlignOffset();
  return Clamp32(offs);
}

Longint TRichPaneRPData::GetVAlignOffset() {
  // A 300 pixel document in a 400 pixel window has 100 free: centred it moves down by 50, at the
  // bottom by 100. A taller document makes this negative, and the clamp at the end turns that into
  // 0, so its top can still be reached by scrolling.
  const Int64 free = Int64{FHost->GetClientHeight()} - DocumentHeight;
  Int64 offs = 0;
  switch (FHost->GetVAlign()) {
    case TRPVAlign::Center:
      offs = free / 2;
      break;
    case TRPVAlign::Bottom:
      offs = free;
      break;
    case TRPVAlign::Top:
      break;
  }
  return static_cast<Longint>(std::clamp<Int64>(offs, 0, INT32_MAX));
}

TColor TRichPaneRPData::GetColor() {
  const TColor color = FHost->GetColor();
  // clNone means that the control sets no colour of its own: the style's colour is used then, or
  // the system window colour when there is no style.
  if (color != clNone) return color;
  TRPStyle* style = GetRPStyle();
  return style ? style->Color : clWindow;
}

TRPBackground* TRichPaneRPData::GetBackground() { return FHost->GetBackground(); }

void TRichPaneRPData::SetDocumentAreaSize(Longint width, Longint height, bool updateBars) {
  const Int64 unit = std::max<Longint>(FHost->GetVSmallStep(), 1);
  // Rounds up so that the last partial unit can be scrolled to: 1005 pixels at a step of 10 make
  // 101 units. The step is raised to at least 1 above, which keeps the division valid.
  const Int64 units = (Int64{height} + unit - 1) / unit;
  FHost->SetScrollRange(width, static_cast<Longint>(std::clamp<Int64>(units, 0, INT32_MAX)), updateBars,
                        true);
}

void TRichPaneRPData::AdjustVScrollUnit() {
  const Int64 height = DocumentHeight;
  const Longint unit = FHost->GetVSmallStep();
  if (FHost->GetVScrollVisible() && unit > 0 && height / unit > kMaxVUnits) {
    // For 1000000 pixels, u starts at 31; 1000000 / 31 = 32258 is still over 32000, so it becomes
    // 32, giving 31250 units. It cannot be 0 here, as the height is above kMaxVUnits whenever this
    // branch is taken.
    Int64 u = height / kMaxVUnits;
    if (height / u > kMaxVUnits) ++u;
    FHost->SetVSmallStep(static_cast<Longint>(u));
  } else if (unit > kDefaultVSmallStep && height / kDefaultVSmallStep <= kMaxVUnits) {
    // Returns to the fine step once the document fits at it. A step of 10 or less is never changed
    // by this branch.
    FHost->SetVSmallStep(kDefaultVSmallStep);
  }
}

void TRichPaneRPData::ScrollToY(Longint y, bool redraw) {
  // While this state flag is set, requests to scroll are dropped and not kept for later.
  if (State & rpstNoScrolling) return;
  const Longint unit = std::max<Longint>(FHost->GetVSmallStep(), 1);
  // Rounds down to a whole unit, so y itself is not pushed above the top edge: y = 95 at a step of
  // 10 goes to position 9, which is 90 pixels.
  FHost->ScrollTo(y / unit, redraw);
}

void TRichPaneRPData::HScrollToX(Longint x) {
  if (State & rpstNoScrolling) return;
  // Horizontal positions are passed on unscaled, just as GetHOffs reads them back.
  FHost->HScrollTo(x);
}

void TRichPaneRPData::InvalidateRect(const TRect& rect, bool updateNow) {
  FHost->InvalidateRect(rect);
  if (updateNow) FHost->Update();
}

void TRichPaneRPData::CreateFontInfoCache(TCanvas* canvas) {
  // The old cache is let go before the new one is made, so the two do not exist side by side.
  FFontInfoCache.reset();
  FFontInfoCache = Own(MakeFontInfoCache(this, canvas));
}

TRPFontInfoCache* TRichPaneRPData::GetFontInfoCache(TCanvas* canvas, TCustomRPFormattedData* requester) {
  // The kept cache is shared with any requester, whatever canvas it passes. Without one, a new
  // cache is made for the requester and not stored here, so the caller has to hand it to
  // FreeFontInfoCache.
  if (FFontInfoCache) return FFontInfoCache.get();
  return MakeFontInfoCache(requester, canvas);
}

void TRichPaneRPData::FreeFontInfoCache(TRPFontInfoCache* cache) {
  // Ownership is given up before the inherited method frees the cache; otherwise FFontInfoCache
  // would free the same object a second time.
  if (cache && cache == FFontInfoCache.get()) (void)FFontInfoCache.release();  // freed just below
  TRPControlData::FreeFontInfoCache(cache);
}

bool TRichPaneRPData::HasOnJump() { return FHost->HasOnJump(); }
// Makes no test for a handler; callers can ask HasOnJump first. The mouse and copy events below
// come in the same kind of pair.
void TRichPaneRPData::DoJump(Longint id) { FHost->DoJump(id); }
bool TRichPaneRPData::HasOnRPMouseMove() { return FHost->HasOnRPMouseMove(); }
void TRichPaneRPData::DoRPMouseMove(Longint id) { FHost->DoRPMouseMove(id); }

void TRichPaneRPData::DoSelect() {
  // Unlike the other events, this one is held back while the host does not accept notifications.
  if (FHost->CanNotify()) FHost->DoSelect();
}

void TRichPaneRPData::UpdateHost() { FHost->Update(); }
TCPEventKind TRichPaneRPData::GetCPEventKind() { return FHost->GetCPEventKind(); }
TRPTabNavigationType TRichPaneRPData::GetTabNavigation() { return FHost->GetTabNavigation(); }
bool TRichPaneRPData::HasOnRPDblClick() { return FHost->HasOnRPDblClick(); }
void TRichPaneRPData::DoRPDblClick(const AnsiString& word, Longint styleNo) {
  FHost->DoRPDblClick(word, styleNo);
}
bool TRichPaneRPData::HasOnRPRightClick() { return FHost->HasOnRPRightClick(); }
void TRichPaneRPData::DoRPRightClick(const AnsiString& word, Longint styleNo, Longint screenX,
                                     Longint screenY) {
  FHost->DoRPRightClick(word, styleNo, screenX, screenY);
}
bool TRichPaneRPData::HasOnRPMouseDown() { return FHost->HasOnRPMouseDown(); }
void TRichPaneRPData::DoRPMouseDown(TRPMouseButton button, Word shift, int itemNo, Longint x, Longint y) {
  FHost->DoRPMouseDown(button, shift, itemNo, x, y);
}
bool TRichPaneRPData::HasOnRPMouseUp() { return FHost->HasOnRPMouseUp(); }
void TRichPaneRPData::DoRPMouseUp(TRPMouseButton button, Word shift, int itemNo, Longint x, Longint y) {
  FHost->DoRPMouseUp(button, shift, itemNo, x, y);
}
bool TRichPaneRPData::HasOnCheckpointVisible() { return FHost->HasOnCheckpointVisible(); }
void TRichPaneRPData::DoCheckpointVisible(TRPCPInfo* checkpoint) { FHost->DoCheckpointVisible(checkpoint); }
bool TRichPaneRPData::HasOnCopy() { return FHost->HasOnCopy(); }
void TRichPaneRPData::DoCopy() { FHost->DoCopy(); }
AnsiString TRichPaneRPData::DoItemHint(TCustomRPFormattedData* rpData, int itemNo, const AnsiString& hint) {
  return FHost->GetItemHint(rpData, itemNo, hint);
}
void TRichPaneRPData::ShowItemHint(const AnsiString& hint) { FHost->ShowItemHint(hint); }

// ---- HTML export, links in files and imported pictures
AnsiString TRichPaneRPData::DoURLNeeded(Longint id) { return FHost->DoURLNeeded(id); }
void TRichPaneRPData::DoWriteHyperlink(Longint id, TCustomRPData* rpData, int itemNo, TRPSaveFormat format,
                                       AnsiString& target, AnsiString& extras) {
  if (FHost->HasOnWriteHyperlink())
    FHost->DoWriteHyperlink(id, rpData, itemNo, format, target, extras);
  else
    WriteHyperlinkDefault(id, rpData, itemNo, format, target, extras);
}
void TRichPaneRPData::DoHTMLSaveImage(TCustomRPData* rpData, int itemNo, const AnsiString& path,
                                      TColor backColor, AnsiString& location, bool& doDefault) {
  FHost->DoHTMLSaveImage(rpData, itemNo, path, backColor, location, doDefault);
}
void TRichPaneRPData::DoSaveImage2(TGraphic* graphic, TRPHTMLImageFormat saveFormat, const AnsiString& path,
                                   const AnsiString& imagePrefix, int& imageSaveNo, AnsiString& location,
                                   bool& doDefault) {
  // Set before the host is asked, so the default saving goes ahead unless the host turns it off.
  // DoHTMLSaveImage passes on the caller's value instead.
  doDefault = true;
  FHost->DoSaveImage2(graphic, saveFormat, path, imagePrefix, imageSaveNo, location, doDefault);
}
AnsiString TRichPaneRPData::DoSaveHTMLExtra(TRPHTMLSaveArea area, bool css) {
  return FHost->DoSaveHTMLExtra(area, css);
}
AnsiString TRichPaneRPData::DoSaveParaToHTML(int itemNo, bool css, bool opening) {
  return FHost->DoSaveParaToHTML(itemNo, css, opening);
}
TGraphic* TRichPaneRPData::DoImportPicture(const AnsiString& location, Longint width, Longint height, bool&) {
  return FHost->DoImportPicture(location, width, height);
}
// ---- end of HTML export
TCursor TRichPaneRPData::GetNormalCursor() { return FHost->GetHostCursor(); }
void TRichPaneRPData::SetControlCursor(TCursor cursor) { FHost->SetHostCursor(cursor); }
// One drag at a time: a drag source that still exists is a drag under way.
bool TRichPaneRPData::CanStartDrag() { return !GetOptions().Contains(rpoDisallowDrag) && !IsDragging(); }
bool TRichPaneRPData::IsDragging() { return FHost->HostIsDragging(); }
Cardinal TRichPaneRPData::PerformDragDrop() { return FHost->HostPerformDragDrop(); }
void TRichPaneRPData::PostDragStart() { FHost->PostDragStart(); }
void TRichPaneRPData::FocusHost() { FHost->FocusHost(); }
// False means that no other control took the focus, which is also the inherited answer; tab
// navigation then has to stay within this document.
bool TRichPaneRPData::FocusNextControl(bool backward) { return FHost->FocusNextHostControl(backward); }
void TRichPaneRPData::Beep() { FHost->HostBeep(); }
void TRichPaneRPData::ClientToScreenPoint(TPoint p, TPoint& result) { FHost->HostClientToScreen(p, result); }
void TRichPaneRPData::ScreenToClientPoint(TPoint p, TPoint& result) { FHost->HostScreenToClient(p, result); }
bool TRichPaneRPData::GetCursorScreenPos(TPoint& p) { return FHost->GetMouseScreenPos(p); }

}  // namespace tk
