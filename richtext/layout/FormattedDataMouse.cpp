// What the mouse does in a formatted document: presses start, extend and end selections (by characters,
// words, paragraphs or lines), moves hover over jumps and items, a press and release on one jump fires it,
// and double clicks select words.
#include <algorithm>

#include "richtext/layout/ControlData.h"
#include "richtext/layout/FormattedData.h"
#include "richtext/layout/LayoutMath.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/UnicodeText.h"

namespace tk {

namespace {

// The controls' crNone and crArrow.
constexpr TCursor kNoCursor = -1;
constexpr TCursor kArrowCursor = -2;

// The client rectangle of a jump area contains (x, y); the right and bottom edges count when inclusive.
bool JumpContains(const TRPJumpInfo& j, Longint hOffs, Longint vOffs, Longint x, Longint y, bool inclusive) {
  // Jump rectangles are in document coordinates, so the scroll offsets come off first, in Int64 so
  // that the sums can't wrap. A jump with X 100 and W 50 under hOffs 30 spans 70 to 120: x = 120
  // is a hit when inclusive and a miss otherwise.
  const Int64 left = Int64{j.X} - hOffs, top = Int64{j.Y} - vOffs;
  const Int64 right = left + j.W, bottom = top + j.H;
  if (x < left || y < top) return false;
  return inclusive ? (x <= right && y <= bottom) : (x < right && y < bottom);
}

}  // namespace

// Jumps are tried in list order and the first hit wins. A negative id accepts any jump; MouseUp
// passes the pressed id so that no other jump can match. The list keeps ownership of the result.
TRPJumpInfo* TCustomRPFormattedData::FindJumpAtClient(Longint x, Longint y, bool inclusive, Longint id) {
  const Longint h = GetHOffs(), v = GetVOffs();
  for (auto& j : Jumps)
    if ((id < 0 || j->Id == id) && JumpContains(*j, h, v, x, y, inclusive)) return j.get();
  return nullptr;
}

// With a vertical scroll offset of 300, client y = 20 becomes document y = 320.
void TCustomRPFormattedData::ClientToDoc(Longint x, Longint y, Longint& dx, Longint& dy) {
  dx = Clamp32(Int64{x} + GetHOffs());
  dy = Clamp32(Int64{y} + GetVOffs());
}

// The search runs only when the pointer has left the bounds of the draw item found last. While an
// item holds the capture the number is frozen, so moves and the release keep going to the item
// that was pressed.
void TCustomRPFormattedData::UpdateDrawItemUnderPointer(Longint x, Longint y) {
  if (CaptureItem) return;
  Longint dx, dy;
  ClientToDoc(x, y, dx, dy);
  // The stored number may come from a longer list, so it is checked against the count before it is
  // used as an index.
  if (DrawItemUnderPointer >= 0 && DrawItemUnderPointer < DrawItems.Count()) {
    const TRPDrawLineInfo* d = DrawItems[DrawItemUnderPointer];
    if (PtInBounds(dx, dy, d->Left, d->Top, d->Width, d->Height)) return;
  }
  DrawItemUnderPointer = GetDrawItemAtPoint(dx, dy);
}

// ------------------------------------------------------------------------------------------ press

void TCustomRPFormattedData::MouseDown(TRPMouseButton button, Word shift, Longint x, Longint y) {
  // Without a style sheet nothing can be measured: the draw items of an earlier formatting stay, but the
  // view shows only its warning text, so there is nothing to click on.
  if (!GetRPStyle()) return;
  NotifyCaretLeaving();
  UpdateDrawItemUnderPointer(x, y);
  PressedDrawItem = DrawItemUnderPointer;
  // The second press of a double click runs the same steps but leaves the focus alone: each
  // FocusHost call below is skipped for it.
  const bool secondPress = shift & rpmsDouble;
  Longint dx, dy;
  ClientToDoc(x, y, dx, dy);
  int itemNo = -1;
  if (DrawItemUnderPointer < 0) {
    DestroyInplaceEditor();
    if (!secondPress) FocusHost();
  } else {
    const TRPDrawLineInfo* d = DrawItems[DrawItemUnderPointer];
    itemNo = d->ItemNo;
    TCustomRPItemInfo* item = GetItem(itemNo);
    // Pressing the item that holds the partial selection or the editor keeps them; pressing
    // another item drops both.
    if (item != PartialSelectedItem && item != GetInplaceItem()) {
      UnselectPartialItem(nullptr);
      if (!secondPress) FocusHost();
    }
    if (GetActiveInplaceData() && !item->OwnsInplaceEditor(GetInplaceEditor())) {
      DestroyInplaceEditor();
      if (!secondPress) FocusHost();
    }
    // The item gets the point relative to the top left corner of its draw item. The editor and
    // CaptureItem are read after this call, so what the item does with the press decides whether
    // the document goes on to select.
    item->MouseDown(static_cast<Byte>(button), shift, this, itemNo, dx - d->Left, dy - d->Top);
  }
  const bool inplace = GetActiveInplaceData() != nullptr;
  if (!inplace && HasOnRPMouseDown()) DoRPMouseDown(button, shift, itemNo, x, y);
  if (!inplace && button == TRPMouseButton::mbLeft) {
    // The edges count here as they do in MouseUp, so that press and release are tested against the
    // same rectangle. Hovering leaves the right and bottom edges out.
    const TRPJumpInfo* j = FindJumpAtClient(x, y, true, -1);
    PressedJump = j ? j->Id : -1;
  }
  // The item or its editor has the mouse now, so the document's own selection shrinks to a caret
  // at the pressed draw item. The clamp brings offset 1 into the range that this draw item allows.
  if (CaptureItem || inplace) {
    if (DrawItemUnderPointer >= 0) {
      SelStartDrawItem = SelEndDrawItem = DrawItemUnderPointer;
      SelStartOffs = SelEndOffs = 1;
      ClampSelectionOffsets();
      AfterSelectionChange(true);
    }
    return;
  }
  TCustomRPFormattedData* root = GetFormattedRoot();
  // After DblClick has selected a word, rpstDblClickHandled stays set until MouseUp; without this
  // test the press would replace that word with a new caret.
  if (button != TRPMouseButton::mbLeft || (State & rpstDblClickHandled) || (root->State & rpstDragPending))
    return;
  const TRPOptions options = GetOptions();
  // In single click mode the press itself raises the double click event, and DblClick returns
  // early unless it has to select the word.
  if (options.Contains(rpoSingleClick) && HasOnRPDblClick()) {
    AnsiString word;
    TCustomRPFormattedData* found;
    Longint offs, styleNo;
    int wordItem;
    if (GetWordAt(x, y, word, found, offs, wordItem, styleNo)) DoRPDblClick(word, styleNo);
  }
  if (!options.Contains(rpoAllowSelection) || !(shift & rpmsLeft)) return;
  State &= ~rpstLineSelecting;
  UnselectPartialItem(nullptr);
  int anchor;
  Longint anchorOffs;
  GetSelectionStart(anchor, anchorOffs);
  int n;
  Longint o;
  FindDrawItemAtPoint(dx, dy, false, n, o);
  const bool extend = shift & rpmsShift;
  // The drag flags live in the root document, so a press in a nested document can't begin a second
  // drag. Shift and presses left of the margin select instead of dragging.
  if (!extend && dx >= GetLeftMargin() && !root->IsDragging() && IsPointInSelection(n, o) && CanStartDrag()) {
    // A press inside the selection may start a drag; the posted message decides once the press is over.
    root->State |= rpstDragPending;
    root->PostDragStart();
    return;
  }
  // The moving end goes to the press; the fixed end follows only without Shift or when there is no
  // start yet. With offsets 5 to 9 selected, a press at 20 gives 5 to 20 with Shift and an empty
  // 20 to 20 without.
  SelEndDrawItem = n;
  SelEndOffs = o;
  if (!extend || SelStartDrawItem < 0) {
    SelStartDrawItem = n;
    SelStartOffs = o;
  }
  if (n < 0) {
    State &= ~rpstSelecting;
  } else {
    State |= rpstSelecting;
    // ExtendSelectionToPoint takes a null SelectingInfo as plain character selection, so the state
    // of an earlier drag must go before the mode is chosen.
    SelectingInfo.reset();
    TRPStyle* style = GetRPStyle();
    const TRPSelectionMode mode = style ? style->SelectionMode : rpsmChar;
    // A press left of the text selects whole lines. MouseMove shows the line cursor under matching
    // conditions, so a change here needs the same change there, or the cursor will promise
    // something else.
    if (style && style->LineSelectCursor != kNoCursor && GetBiDiMode() != rpbdRightToLeft &&
        dx < GetLeftMargin() && !extend) {
      State |= rpstLineSelecting;
      // Passing true first collapses the end onto the start, so one line is selected, the pressed
      // one.
      ExpandSelectionToLines(true);
    } else if (mode == rpsmWord || mode == rpsmParagraph) {
      SelectingInfo = std::make_unique<TRPSelectingInfo>();
      TRPSelectingInfo& info = *SelectingInfo;
      // The anchor is kept as pressed, because extending moves the selection's start to a word or
      // paragraph edge and later needs the original position back.
      info.StartDrawItem = SelStartDrawItem;
      info.StartOffs = SelStartOffs;
      if (mode == rpsmParagraph) {
        // The InitMode numbers here are kParagraph (3), kWord (0) and kFree (2) of
        // FormattedDataSelection.cpp and must stay in step with them.
        info.InitMode(3);
        if (extend) ExtendSelectionToPoint(dx, dy);
      } else if (IsInsideWord(SelStartDrawItem, SelStartOffs)) {
        GetWordBounds(SelStartDrawItem, SelStartOffs, info.StartWordFrom, info.StartWordTo);
        info.InitMode(0);
      } else {
        // The press hit no word, so there is no start word to snap to and the drag goes by
        // characters.
        info.StartWordFrom = info.StartWordTo = -1;
        info.InitMode(2);
      }
    }
  }
  AfterSelectionChange(true);
  InvalidateHost();
}

// ------------------------------------------------------------------------------------------- move

void TCustomRPFormattedData::ExtendMouseSelection(Longint x, Longint y, bool& changed) {
  // Unless the flag lifts the limit, a point outside the view counts as its nearest edge: in an
  // area 640 wide, x = -15 becomes 0 and x = 900 becomes 640. The inner max keeps the upper bound
  // from falling below 0, which std::clamp does not allow.
  if (!(GetFlags() & rpdfUnclampedMouse)) {
    x = std::clamp<Longint>(x, 0, std::max<Longint>(GetAreaWidth(), 0));
    y = std::clamp<Longint>(y, 0, std::max<Longint>(GetAreaHeight(), 0));
  }
  Longint dx, dy;
  ClientToDoc(x, y, dx, dy);
  // MouseMove repaints only when changed is true; MouseUp ignores it because it repaints anyway.
  changed = (State & rpstLineSelecting) ? ExtendLineSelectionToPoint(dx, dy) : ExtendSelectionToPoint(dx, dy);
}

// HoverData names the document whose item is hovered, which can be another one than this, so the
// flag and the number are reset there while the repaint and the event start here.
void TCustomRPFormattedData::EndJumpHover() {
  if (!HoverData) return;
  TCustomRPFormattedData* hovered = HoverData;
  // Read before the reset below, since the invalidation still needs the number.
  const Longint id = hovered->HoveredJump;
  hovered->State &= ~rpstJumpHovered;
  // Cleared before the repaint that the invalidation brings, which must show the link unhovered.
  hovered->HoveredJump = -1;
  HoverData = nullptr;
  if (id >= 0) InvalidateJump(id);
  DoRPMouseMove(-1);
}

// The list belongs to this document, but a jump's item belongs to the document in RPData, and the
// hover state is written there. On false nothing has changed, and the caller has to end the old
// hover.
bool TCustomRPFormattedData::HoverJumpAt(Word shift, Longint x, Longint y) {
  TRPJumpInfo* j = FindJumpAtClient(x, y, false, -1);
  if (!j) return false;
  SetControlCursor(j->Cursor);
  TCustomRPFormattedData* previous = HoverData;
  const Longint previousId = previous ? previous->HoveredJump : -1;
  // The event comes on entering a jump, not on moves within it. Events number jumps from
  // FirstJumpNo: if that is 100, id 3 is reported as 103.
  if (!previous || previousId != j->Id) DoRPMouseMove(FirstJumpNo + j->Id);
  // The old jump is cleared before the new number is stored. Both may lie in the same document,
  // and the other order would wipe the new HoveredJump.
  if (previous && previousId != j->Id && (previous->State & rpstJumpHovered)) {
    previous->State &= ~rpstJumpHovered;
    previous->HoveredJump = -1;
    InvalidateJump(previousId);
  }
  TCustomRPFormattedData* owner = j->RPData;
  owner->HoveredJump = j->Id;
  const TRPDrawLineInfo* d = owner->DrawItems[j->DrawItemNo];
  TCustomRPItemInfo* item = owner->GetItem(d->ItemNo);
  Longint dx, dy;
  ClientToDoc(x, y, dx, dy);
  item->MouseMove(shift, dx - j->X, dy - j->Y, d->ItemNo, owner);
  HoverData = owner;
  // Only an item that is hover sensitive needs a repaint, and the flag limits it to one per entry.
  if (!(owner->State & rpstJumpHovered) &&
      item->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbHoverSensitive, GetRPStyle())) {
    owner->State |= rpstJumpHovered;
    InvalidateJump(j->Id);
  }
  return true;
}

// The cursor is chosen from the most specific claim down: the item itself, then a selection that
// can be dragged, then the normal cursor.
void TCustomRPFormattedData::MouseMoveOverItems(Word shift, Longint x, Longint y) {
  UpdateDrawItemUnderPointer(x, y);
  const bool hints = GetOptions().Contains(rpoShowItemHints);
  if (DrawItemUnderPointer < 0) {
    if (hints) ShowItemHint(DoItemHint(this, -1, AnsiString()));
    SetControlCursor(GetNormalCursor());
    return;
  }
  const TRPDrawLineInfo* d = DrawItems[DrawItemUnderPointer];
  TCustomRPItemInfo* item = GetItem(d->ItemNo);
  Longint dx, dy;
  ClientToDoc(x, y, dx, dy);
  // An item that took care of the cursor (a table over its borders) keeps it.
  if (item->MouseMove(shift, dx - d->Left, dy - d->Top, d->ItemNo, this)) return;
  if (hints) ShowItemHint(DoItemHint(this, d->ItemNo, item->Hint));
  // The arrow announces a drag, so Shift rules it out: a press with Shift extends the selection in
  // MouseDown.
  if (!(shift & rpmsShift) && CanStartDrag()) {
    int n;
    Longint o;
    FindDrawItemAtPoint(dx, dy, true, n, o);
    if (n >= 0 && IsPointInSelection(n, o)) {
      SetControlCursor(kArrowCursor);
      return;
    }
  }
  SetControlCursor(GetNormalCursor());
}

void TCustomRPFormattedData::MouseMove(Word shift, Longint x, Longint y) {
  TRPStyle* style = GetRPStyle();
  if (!style) return;
  if ((State & rpstSelecting) && !(shift & rpmsLeft)) {
    // The button went up outside the window.
    State &= ~rpstSelecting;
    SelectingInfo.reset();
  }
  // The line is hidden before anything below can repaint, and gets its new position at the very
  // end.
  HideXorLine();
  if (!CaptureItem) {
    if (State & rpstSelecting) {
      bool changed;
      ExtendMouseSelection(x, y, changed);
      if (changed) {
        AfterSelectionChange(!(State & rpstLineSelecting));
        RefreshHost();
      }
    }
    Longint dx, dy;
    ClientToDoc(x, y, dx, dy);
    // The margin wins over jumps and items. A drag that strays into the margin doesn't get this
    // cursor, as it still selects in the mode it began with.
    if (style->LineSelectCursor != kNoCursor && !(State & rpstSelecting) &&
        GetBiDiMode() != rpbdRightToLeft && dx < GetLeftMargin() &&
        GetOptions().Contains(rpoAllowSelection)) {
      SetControlCursor(style->LineSelectCursor);
    } else if (GetFlags() & rpdfJumps) {
      // When the pointer has left the jumps, the old hover ends before the item below sets its own
      // cursor and hint.
      if (!HoverJumpAt(shift, x, y)) {
        EndJumpHover();
        MouseMoveOverItems(shift, x, y);
      }
    } else {
      MouseMoveOverItems(shift, x, y);
    }
  } else {
    // While an item holds the capture it alone gets the moves: no selecting and no jump hover.
    MouseMoveOverItems(shift, x, y);
  }
  MoveXorLine(x, y);
}

void TCustomRPFormattedData::MouseLeave() {
  if (!(GetFlags() & rpdfJumps)) return;
  // Read before ClearHover, for the invalidation at the end. Resetting PressedJump means that a
  // release after the pointer has left no longer fires the jump.
  const Longint id = HoverData ? HoverData->HoveredJump : HoveredJump;
  ClearHover();
  PressedJump = -1;
  if (id >= 0) InvalidateJump(id);
}

// ---------------------------------------------------------------------------------------- release

void TCustomRPFormattedData::MouseUp(TRPMouseButton button, Word shift, Longint x, Longint y) {
  if (!GetRPStyle()) return;  // as in MouseDown
  // Asked before the release changes anything. A selection dragged out by this press counts, and
  // later keeps the release from focusing an item or firing a jump; the empty one of a plain click
  // does not.
  const bool hadSelection = SelectionExists(true, true);
  const TRPOptions options = GetOptions();
  Longint dx, dy;
  ClientToDoc(x, y, dx, dy);
  if (!CaptureItem) {
    State &= ~rpstDblClickHandled;
    if ((State & rpstSelecting) && button == TRPMouseButton::mbLeft) {
      bool changed;
      // The last point is applied while the flags still stand, because the extension reads
      // rpstLineSelecting and SelectingInfo to know its mode.
      ExtendMouseSelection(x, y, changed);
      State &= ~(rpstSelecting | rpstLineSelecting);
      SelectingInfo.reset();
      UpdateDrawItemUnderPointer(x, y);
      AfterMouseSelection();
      AfterSelectionChange(true);
      InvalidateHost();
      DoSelect();
    }
    if (options.Contains(rpoRClickDeselects) && button == TRPMouseButton::mbRight) {
      int n;
      Longint o;
      FindDrawItemAtPoint(dx, dy, false, n, o);
      int s, e;
      Longint so, eo;
      GetDrawSelectionBounds(s, e, so, eo, true);
      // Both ends count as inside. For a selection from draw item 2, offset 3 to draw item 4,
      // offset 5, a click at (4, 5) keeps it, and one at (4, 6) puts an empty selection there.
      const bool outside = s < 0 || e < 0 || n < s || (n == s && o < so) || n > e || (n == e && o > eo);
      if (n >= 0 && outside) {
        SelStartDrawItem = SelEndDrawItem = n;
        SelStartOffs = SelEndOffs = o;
        AfterSelectionChange(true);
        RefreshHost();
        DoSelect();
      }
    }
  }
  UpdateDrawItemUnderPointer(x, y);
  int itemNo = -1;
  TCustomRPItemInfo* item = nullptr;
  if (DrawItemUnderPointer >= 0) {
    const TRPDrawLineInfo* d = DrawItems[DrawItemUnderPointer];
    itemNo = d->ItemNo;
    item = GetItem(itemNo);
    item->MouseUp(static_cast<Byte>(button), shift, this, itemNo, dx - d->Left, dy - d->Top);
  }
  // If the item still holds the capture after its MouseUp, the release is its own: no focus
  // change, event or jump follows.
  if (CaptureItem) return;
  if (!hadSelection && button != TRPMouseButton::mbMiddle && item &&
      item->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbFocusable, GetRPStyle())) {
    if (auto* control = dynamic_cast<TRPControlData*>(GetFormattedRoot());
        control && GetTabNavigation() != rptnNone) {
      control->SetFocusedItemNo(this, itemNo);
      item->FocusControl();
    }
  }
  if (HasOnRPMouseUp()) DoRPMouseUp(button, shift, itemNo, x, y);
  if (button == TRPMouseButton::mbRight && HasOnRPRightClick()) {
    AnsiString word;
    TCustomRPFormattedData* found;
    Longint offs, styleNo;
    int wordItem;
    if (GetWordAt(x, y, word, found, offs, wordItem, styleNo)) {
      TPoint screen{x, y};
      ClientToScreenPoint({x, y}, screen);
      DoRPRightClick(word, styleNo, screen.X, screen.Y);
    }
  }
  if (button == TRPMouseButton::mbLeft && PressedJump >= 0) {
    const Longint id = PressedJump;
    // Cleared before the jump fires, so a handler that comes back into this document finds no
    // press pending.
    PressedJump = -1;
    // Only a click: the press and the release on the same jump, nothing selected in between.
    if (HasOnJump() && !hadSelection && FindJumpAtClient(x, y, true, id))
      DoJump(FirstJumpNo + id);
    else
      PressedDrawItem = -1;
  }
}

// ---------------------------------------------------------------------------------- double click

void TCustomRPFormattedData::DblClick() {
  if (!GetRPStyle()) return;  // as in MouseDown
  const TRPOptions options = GetOptions();
  const bool selectsWord = options.Contains(rpoDblClickSelectsWord);
  // Without word selection only the event is left to raise, and in single click mode MouseDown has
  // raised it already.
  if (!selectsWord && (options.Contains(rpoSingleClick) || !HasOnRPDblClick())) return;
  TPoint screen, p;
  // The call brings no coordinates, so the point is taken from the cursor.
  if (!GetCursorScreenPos(screen)) return;
  ScreenToClientPoint(screen, p);
  AnsiString word;
  TCustomRPFormattedData* found = nullptr;
  Longint offs = 0, styleNo = 0;
  int itemNo = -1;
  const bool hit = GetWordAt(p.X, p.Y, word, found, offs, itemNo, styleNo);
  if (selectsWord && options.Contains(rpoAllowSelection)) {
    if (!hit) return;
    // An item that is not text is selected whole, from offset 0 before it to offset 1 after it.
    if (styleNo < 0) {
      found->SetSelectionBounds(itemNo, 0, itemNo, 1);
    } else {
      // Offsets count characters while word holds bytes, two per character in a Unicode item: 10
      // bytes found at offset 4 select 4 to 9.
      const Longint length =
          static_cast<Longint>(found->GetItem(itemNo)->IsUnicode() ? word.size() / 2 : word.size());
      found->SetSelectionBounds(itemNo, offs, itemNo, offs + length);
    }
    // The word may lie in a nested document, so both documents stop selecting and get the flag;
    // otherwise a move with the button still down would stretch the word.
    found->State = (found->State | rpstDblClickHandled) & ~rpstSelecting;
    found->InvalidateHost();
    State &= ~rpstSelecting;
    DoRPDblClick(word, styleNo);
    State |= rpstDblClickHandled;
  } else if (hit && HasOnRPDblClick()) {
    DoRPDblClick(word, styleNo);
  }
}

bool TCustomRPFormattedData::GetWordAt(Longint x, Longint y, AnsiString& word,
                                       TCustomRPFormattedData*& rpData, Longint& offs, int& itemNo,
                                       Longint& styleNo) {
  // The result says whether a draw item lies under the point, not whether a word was found: on a
  // delimiter or in an empty run it is true with an empty word. The outputs are reset first, so a
  // miss leaves defined values.
  word.clear();
  rpData = this;
  offs = 0;
  itemNo = -1;
  styleNo = 0;
  Longint dx, dy;
  ClientToDoc(x, y, dx, dy);
  const int n = GetDrawItemAtPoint(dx, dy);
  if (n < 0) return false;
  const TRPDrawLineInfo* d = DrawItems[n];
  itemNo = d->ItemNo;
  TCustomRPItemInfo* item = GetItem(itemNo);
  const AnsiString& text = GetItemText(itemNo);
  styleNo = item->StyleNo;
  if (styleNo < 0) {
    Longint originX = 0, originY = 0;
    if (auto* sub = dynamic_cast<TCustomRPFormattedData*>(
            item->GetSubDocumentAt(dx - d->Left, dy - d->Top, originX, originY))) {
      // The nested call adds its own scroll offset again in ClientToDoc, so it is taken off here.
      // With dx = 150, Left = 100, originX = 10 and an offset of 5, it gets 35 and works with 40.
      const Int64 sx = Int64{dx} - d->Left - originX - sub->GetHOffs();
      const Int64 sy = Int64{dy} - d->Top - originY - sub->GetVOffs();
      return sub->GetWordAt(Clamp32(sx), Clamp32(sy), word, rpData, offs, itemNo, styleNo);
    }
    word = text;
    return true;
  }
  const Byte options = item->ItemOptions;
  const int length = GetItemLength(itemNo);
  if (length == 0 || d->Length == 0) {
    offs = std::min<Longint>(d->CharOffset, length + 1);
    return true;
  }
  // The character under the point, found where the run shows it (a right-to-left run is reversed).
  const int ch = std::min(d->CharOffset + FindCharInTextDrawItem(n, dx), length);
  if (IsDelimiter(text, ch, options)) {
    offs = ch;
    return true;
  }
  // Both ends move outwards until a delimiter or the end of the item, so a word wrapped over two
  // lines is found whole, but not one split between items. In "one two", character 6 gives 5 to 7.
  int from = ch, to = ch;
  while (from > 1 && !IsDelimiter(text, from - 1, options)) --from;
  while (to < length && !IsDelimiter(text, to + 1, options)) ++to;
  word = CopyItemText(text, from, to - from + 1, options);
  offs = from;
  return true;
}

}  // namespace tk
