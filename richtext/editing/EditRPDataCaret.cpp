// The caret of the editing document: the system caret placed at the caret stop, the current styles, the
// current-item frame and the highlighted jump following it, the caret predicates, and the selection
// questions that answer with the caret when nothing is selected.
#include <algorithm>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/EditorHost.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"

namespace tk {

namespace {

// The system caret's shape, the same for every editor (kCaretWidth wide).
constexpr Longint kExtraCaretHeight = 0;  // added above and below
constexpr Longint kMaxCaretHeight = 1000;

}  // namespace

// Works in two parts. The first places or hides the system caret; the second makes the current
// styles, the item frame and the jump highlight follow the caret's item, and runs even while the
// system caret is hidden. Scrolling and the caret-move event come last. keepStyles leaves the
// current paragraph and text style alone, and refresh updates the host and the resizer first.
// Nothing happens during formatting.
void TRPEditRPData::UpdateCaret(bool scroll, bool keepStyles, bool refresh) {
  if (State & rpstFormatting) return;
  if (refresh) {
    UpdateHost();
    CheckResizer();
  }
  // A height still zero at the end means no caret was placed, and then no scrolling takes place.
  Longint height = 0, x = 0, top = 0;
  // While a drag is over the editor its drop caret shows instead, and resize handles hide the caret.
  if (GetPartialSelectedItemNo() >= 0 || FEditorHost->HasActiveInplaceEditor() || (State & rpstCaretHidden) ||
      ItemResizer || GetDragDropCaretInfo()) {
    FEditorHost->HideSystemCaret();
  } else {
    if (CaretDrawItemNo >= 0 && CaretDrawItemNo < DrawItems.Count()) {
      if (CaretStop < 0 || CaretStop >= CharEnds->Count()) {
        // Leave the editor usable: the caret at the document's first stop.
        CaretDrawItemNo = 0;
        CaretStop = 0;
        Longint offs = GetOffsBeforeDrawItem(0);
        MoveCaretOffMarker(true, offs);
        // The stops are rebuilt for the repaired position before the throw, so that the next call
        // finds a valid caret.
        BuildCaretStops(offs - 2);
        throw ERichPaneError(
            "Invalid caret position. Please contact the developer, if you can reproduce this problem");
      }
      const TRPCharPos* stop = CharEnds->Items(CaretStop);
      // A line's stops can span several draw items, so the draw item is taken from the stop
      // itself.
      CaretDrawItemNo = stop->DrawItemNo;
      const TRPDrawLineInfo* d = DrawItems[CaretDrawItemNo];
      // The caret is two taller than its line, up to the cap: a line of 20 gives 22, a line of
      // 1200 gives 1000.
      height = std::min<Longint>(d->Height + 2, kMaxCaretHeight);
      x = stop->X + stop->MoveCaret - 1;
      top = d->Top - 1;
    }
    const bool focused = FEditorHost->HasFocus();
    // The caret is made anew every time: its height follows the line.
    if (CaretHeight != 0 && focused) {
      FEditorHost->HideSystemCaret();
      FEditorHost->DestroySystemCaret();
    }
    // A nonzero height means that the branch above found a valid draw item, which the lookup below
    // relies on.
    if (height != 0 && focused && !(FEditorHost->IsReadOnly() && FEditorHost->HidesReadOnlyCaret())) {
      const TRPDrawLineInfo* d = DrawItems[CaretDrawItemNo];
      FEditorHost->CreateSystemCaret(kCaretWidth, height + 2 * kExtraCaretHeight);
      // Aligns the caret's bottom with the line's bottom, so a capped caret stands at the foot of
      // a tall line. Unscrolled, a line at 100 of height 20 gives 98, and one of height 1200 gives
      // 300.
      FEditorHost->SetSystemCaretPos(x - GetHOffs() - kCaretWidth / 2,
                                     top + 1 + d->Height - GetVOffs() - kExtraCaretHeight - height);
      FEditorHost->ShowSystemCaret();
    }
    CaretHeight = height;
  }

  if (CaretDrawItemNo >= 0 && CaretDrawItemNo < DrawItems.Count()) {
    const int itemNo = DrawItems[CaretDrawItemNo]->ItemNo;
    TCustomRPItemInfo* item = GetItem(itemNo);
    if (!keepStyles) SetCurParaStyleNo(item->ParaNo);
    if (item->GetBoolProperty(TRPItemBoolProperty::ibpCurrentItemFrame)) {
      CaretFrameItem = item;
      InvalidateHost();
    } else if (CaretFrameItem) {
      CaretFrameItem = nullptr;
      InvalidateHost();
    }
    // Typing after a backward selection that ends at a run's end continues the next item of the line.
    TCustomRPItemInfo* styleItem = item;
    // If the selection was dragged back from draw item 5 to the end of draw item 3, and the item
    // of draw item 4 joins the previous one, the text style comes from that item.
    if (SelEndDrawItem >= 0 && (SelEndDrawItem < SelStartDrawItem ||
                                (SelEndDrawItem == SelStartDrawItem && SelEndOffs < SelStartOffs))) {
      const int n = SelEndDrawItem;
      if (SelEndOffs >= GetOffsAfterDrawItem(n) && n + 1 < DrawItems.Count() &&
          GetItem(DrawItems[n + 1]->ItemNo)->GetJoinsPrevious())
        styleItem = GetItem(DrawItems[n + 1]->ItemNo);
    }
    if (!keepStyles) FollowCaretTextStyle(styleItem);
    if (TRPStyle* style = GetRPStyle();
        style && item->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbHoverSensitive, style))
      HighlightCaretJump(item);
    else
      RemoveCaretJumpHighlight();
  }
  if (scroll && height != 0 && !CaptureItem) ScrollToShowRect(x, top, height, 5);
  FEditorHost->FireCaretMove();
}

// Text items give their actual style. Other items count only if they are styled like text and have
// an associated style; the rest leave the current text style unchanged.
void TRPEditRPData::FollowCaretTextStyle(const TCustomRPItemInfo* item) {
  TRPStyle* style = GetRPStyle();
  if (!style) return;
  Longint styleNo = -1;
  if (item->StyleNo >= 0)
    styleNo = GetActualStyleNo(item);
  else if (item->GetAssociatedTextStyleNo() >= 0 &&
           item->GetBoolProperty(TRPItemBoolProperty::ibpStyledLikeText))
    styleNo = item->GetAssociatedTextStyleNo();
  const int count = style->TextStyles()->Count();
  if (styleNo < 0 || styleNo >= count) return;
  auto noAutoSwitch = [&](Longint n) {
    return style->TextStyles()->GetItem(n)->Protection.Contains(rpprDoNotAutoSwitch);
  };
  if (noAutoSwitch(styleNo)) {
    // Typing goes on in the last ordinary style.
    const Longint last = LastAutoSwitchTextStyleNo;
    // The remembered number is checked again, since the style list may have shrunk or the style's
    // protection changed since it was stored.
    if (last >= 0 && last < count && !noAutoSwitch(last)) SetCurTextStyleNo(last);
    return;
  }
  SetCurTextStyleNo(styleNo);
  // Only styles without rpprDoNotAutoSwitch reach this line, so there is an ordinary style to
  // return to after a protected run.
  LastAutoSwitchTextStyleNo = styleNo;
}

void TRPEditRPData::HighlightCaretJump(const TCustomRPItemInfo* item) {
  if (FEditorHost->NoCaretHighlightJumps()) return;
  // HoveredJump and rpstJumpHovered are set together, and RemoveCaretJumpHighlight relies on the
  // flag to know that there is something to undo.
  HoveredJump = item->JumpID;
  State |= rpstJumpHovered;
  InvalidateHost();
}

void TRPEditRPData::RemoveCaretJumpHighlight() {
  // UpdateCaret calls this whenever the caret's item is not hover-sensitive, so leaving early
  // avoids a repaint on each such move.
  if (!(State & rpstJumpHovered)) return;
  HoveredJump = -1;
  State &= ~rpstJumpHovered;
  InvalidateHost();
}

Longint TRPEditRPData::ActivateJumps(bool force) {
  // force overrides the read-only test alone; a set CaptureItem blocks activation either way, and
  // the result is then 0.
  if ((!force && FEditorHost->IsReadOnly()) || CaptureItem) return 0;
  // Old jumps are cleared before collecting, so that the count starts from zero and NextJumpId
  // follows the new total.
  ClearJumps();
  Longint count = 0;
  CollectJumps(count, nullptr);
  NextJumpId = count;
  SetFlags(GetFlags() | rpdfJumps);
  State &= ~rpstJumpHovered;
  InvalidateHost();
  return count;
}

void TRPEditRPData::DeactivateJumps() {
  if (FEditorHost->IsReadOnly() || CaptureItem || !(GetFlags() & rpdfJumps)) return;
  ClearJumps();
  SetFlags(GetFlags() & ~rpdfJumps);
  State &= ~rpstJumpHovered;
  // Neither scrolls nor touches the current styles: leaving jump mode must not move the view or
  // change what is typed next.
  UpdateCaret(/*scroll=*/false, /*keepStyles=*/true, /*refresh=*/false);
  InvalidateHost();
}

void TRPEditRPData::GetCaretClientPoint(TPoint& point) {
  // The point stays at 0, 0 when there is no valid caret stop, so that value can also mean no
  // caret.
  point = {0, 0};
  if (CaretDrawItemNo < 0 || CaretStop < 0 || CaretStop >= CharEnds->Count()) return;
  const TRPCharPos* stop = CharEnds->Items(CaretStop);
  point.X = stop->X + stop->MoveCaret - GetHOffs() - 1;
  point.Y = DrawItems[CaretDrawItemNo]->Top - GetVOffs() - 1;
}

// Sets an empty selection at the caret as the anchor. An existing selection keeps its anchor, so
// calling this before each caret move and ExtendSelectionToCaret after it grows one selection.
void TRPEditRPData::StartSelectionAtCaret() {
  if (SelStartDrawItem >= 0 || CaretStop < 0 || CaretStop >= CharEnds->Count()) return;
  const TRPCharPos* stop = CharEnds->Items(CaretStop);
  SelStartDrawItem = SelEndDrawItem = stop->DrawItemNo;
  SelStartOffs = SelEndOffs = stop->DrawOffs;
}

void TRPEditRPData::ExtendSelectionToCaret() {
  if (CaretStop < 0 || CaretStop >= CharEnds->Count()) return;
  const TRPCharPos* stop = CharEnds->Items(CaretStop);
  SelEndDrawItem = stop->DrawItemNo;
  SelEndOffs = stop->DrawOffs;
  if (TRPStyle* style = GetRPStyle(); style && style->SelectionMode == rpsmParagraph)
    ExpandSelectionToParagraphs(false);
  // Runs after any expansion to paragraphs, because it puts the caret at the selection's final
  // end.
  AfterSelectionChange(true);
  DoSelect();
}

// ------------------------------------------------------------------------------------ predicates

namespace {

// The caret's text position in its item (draw start + stop offset - 1; the stop offset for other items).
Longint CaretItemOffs(const TRPEditRPData& d, const TRPCharPos* stop) {
  const TRPDrawLineInfo* di = d.DrawItems[stop->DrawItemNo];
  // Both offsets count from 1, hence the minus one: a draw item starting at character 11 with stop
  // offset 3 gives 13.
  return d.IsTextItem(di->ItemNo) ? di->CharOffset + stop->DrawOffs - 1 : stop->DrawOffs;
}

}  // namespace

// A line here is one that starts a paragraph or follows a line break, not one made by wrapping. As
// a side effect CaretDrawItemNo is brought in step with the caret stop.
bool TRPEditRPData::IsCaretAtLineStart() {
  if (CaretStop < 0 || CaretStop >= CharEnds->Count()) return false;
  const TRPCharPos* stop = CharEnds->Items(CaretStop);
  CaretDrawItemNo = stop->DrawItemNo;
  if (CaretStop != 0) return false;
  const int itemNo = DrawItems[CaretDrawItemNo]->ItemNo;
  // On a wrapped line the first stop lies inside its item, beyond the item's start.
  if (GetOffsBeforeItem(itemNo) < CaretItemOffs(*this, stop)) return false;
  // The item after a list marker joins the marker, yet its start counts as the line start.
  return !GetItem(itemNo)->GetJoinsPrevious() ||
         (itemNo > 0 && GetItem(itemNo - 1)->StyleNo == rpsnListMarker);
}

bool TRPEditRPData::IsCaretAtLineEnd() {
  if (CaretStop < 0 || CaretStop >= CharEnds->Count()) return false;
  const TRPCharPos* stop = CharEnds->Items(CaretStop);
  CaretDrawItemNo = stop->DrawItemNo;
  if (CaretStop != CharEnds->Count() - 1) return false;
  const int itemNo = DrawItems[CaretDrawItemNo]->ItemNo;
  // If the next item joins this one, the line merely wraps here and goes on below.
  if (itemNo + 1 < GetItemCount() && GetItem(itemNo + 1)->GetJoinsPrevious()) return false;
  // In a text item the caret must be past the last character: for 5 characters, at offset 6.
  return !IsTextItem(itemNo) || CaretItemOffs(*this, stop) > GetItemLength(itemNo);
}

// CharEnds holds the stops of the caret's line, so it is enough to compare the last stop's draw
// item with the document's last one.
bool TRPEditRPData::IsCaretOnLastLine() {
  return CharEnds->Count() > 0 && CharEnds->Items(CharEnds->Count() - 1)->DrawItemNo == DrawItems.Count() - 1;
}

// ------------------------------------------------------------------------------------ selection

void TRPEditRPData::GetSelectionStart(int& drawItemNo, Longint& offs) {
  TRichPaneRPData::GetSelectionStart(drawItemNo, offs);
  // The inherited answer is -1 when nothing is selected; it stays -1 if the caret has no valid
  // stop either.
  if (drawItemNo == -1 && CaretStop >= 0 && CaretStop < CharEnds->Count()) {
    drawItemNo = CharEnds->Items(CaretStop)->DrawItemNo;
    offs = CharEnds->Items(CaretStop)->DrawOffs;
  }
}

void TRPEditRPData::GetSelBounds(int& startItemNo, Longint& startItemOffs, int& endItemNo,
                                 Longint& endItemOffs, bool normalize) {
  if (SelStartDrawItem >= 0) {
    TRichPaneRPData::GetSelBounds(startItemNo, startItemOffs, endItemNo, endItemOffs, normalize);
    return;
  }
  // Without a selection both ends are the caret, so the range is empty and already in order.
  startItemNo = endItemNo = GetCaretItemNo();
  startItemOffs = endItemOffs = GetCaretOffs();
}

void TRPEditRPData::GetDrawSelectionBounds(int& startDrawItemNo, int& endDrawItemNo, Longint& startDrawOffs,
                                           Longint& endDrawOffs, bool ordered) const {
  if (SelStartDrawItem >= 0) {
    TRichPaneRPData::GetDrawSelectionBounds(startDrawItemNo, endDrawItemNo, startDrawOffs, endDrawOffs,
                                            ordered);
    return;
  }
  if (CaretStop >= 0 && CaretStop < CharEnds->Count()) {
    startDrawItemNo = endDrawItemNo = CharEnds->Items(CaretStop)->DrawItemNo;
    startDrawOffs = endDrawOffs = CharEnds->Items(CaretStop)->DrawOffs;
  } else {
    startDrawItemNo = endDrawItemNo = -1;
    startDrawOffs = endDrawOffs = -1;
  }
}

// Starts at the caret, but steps over an item boundary so that the search does not begin in an
// item with nothing left in its direction. Searching down from offset 6 of a 5-character item 3
// starts at the beginning of item 4.
void TRPEditRPData::GetSearchStart(bool down, int& itemNo, Longint& offs) {
  itemNo = GetCaretItemNo();
  offs = GetCaretOffs();
  if (itemNo < 0) {
    TRichPaneRPData::GetSearchStart(down, itemNo, offs);
    return;
  }
  if (down && offs >= GetOffsAfterItem(itemNo) && itemNo + 1 < GetItemCount()) {
    ++itemNo;
    offs = GetOffsBeforeItem(itemNo);
  } else if (!down && offs <= GetOffsBeforeItem(itemNo) && itemNo > 0) {
    --itemNo;
    offs = GetOffsAfterItem(itemNo);
  }
}

// Makes the caret follow the end of the selection. The end is settled first, then the caret stops
// are built for it, and UpdateCaret comes last because it reads them.
void TRPEditRPData::AfterSelectionChange(bool scroll) {
  FEditorHost->SelectionChanging();
  if (SelEndDrawItem >= 0 && SelEndDrawItem + 1 < DrawItems.Count() &&
      GetDrawItemStyle(SelEndDrawItem) == rpsnListMarker) {
    // The selection must not end on a list marker, so its end moves to the start of what follows
    // the marker.
    ++SelEndDrawItem;
    SelEndOffs = GetOffsBeforeDrawItem(SelEndDrawItem);
  }
  if (SelEndDrawItem >= 0 && SelEndDrawItem < DrawItems.Count()) {
    CaretDrawItemNo = SelEndDrawItem;
    BuildCaretStops(SelEndOffs - 2);
  }
  UpdateResizer();
  UpdateCaret(scroll, /*keepStyles=*/false, /*refresh=*/false);
}

void TRPEditRPData::UnselectPartialItem(TCustomRPItemInfo* keep) {
  // Read before the inherited call, which may clear the field.
  const bool had = PartialSelectedItem != nullptr;
  TRichPaneRPData::UnselectPartialItem(keep);
  if (!had) return;
  // No event is fired while this document or one that contains it is being cleared.
  for (TCustomRPData* d = this; d; d = d->GetParentData())
    if (d->State & rpstClearing) return;
  FEditorHost->FireCaretMove();
}

void TRPEditRPData::SetPartialSelectedItem(TCustomRPItemInfo* item) {
  // Compared before the inherited call stores the new item; setting the same item again fires no
  // event.
  const bool changed = item != PartialSelectedItem;
  TRichPaneRPData::SetPartialSelectedItem(item);
  if (changed) FEditorHost->FireCaretMove();
}

// Reads the caret's present draw item, so it has to be called before the caret moves. An invalid
// draw item gives -1, and no spelling check is asked for.
void TRPEditRPData::NotifyCaretLeaving() {
  const int itemNo =
      CaretDrawItemNo >= 0 && CaretDrawItemNo < DrawItems.Count() ? DrawItems[CaretDrawItemNo]->ItemNo : -1;
  if (itemNo >= 0) FEditorHost->LiveSpellingCheckModified(GetSourceData(), itemNo);
}

}  // namespace tk
