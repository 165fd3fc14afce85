// The viewer control's input: mouse forwarding to the document with auto-scroll while a selection is
// dragged beyond the window, the copy shortcut and message, the drag start, and the events the document
// fires through its control.
#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/layout/win32/RichPaneInputMap.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

namespace {

// Must differ from AnimationTimerId, which WMTimerRichPane tests first; with equal ids the
// auto-scroll ticks would all go to the animation.
constexpr UINT_PTR kAutoScrollTimer = 1;

// The auto-scroll step for a pointer at `pos` on an axis of `size` pixels: faster far outside.
Longint AutoScrollStep(int pos, int size) {
  // The far limits are tested before the near ones, or the fast steps could not be reached. For a
  // size of 100, -21 gives -10, -20 gives -1, 99 gives 0, 100 gives 1 and 120 gives 10.
  if (pos < -20) return -10;
  if (pos < 0) return -1;
  if (pos >= size + 20) return 10;
  if (pos >= size) return 1;
  return 0;
}

// Windows reports AltGr as Ctrl+Alt, so without this test typing a character with AltGr+C or
// AltGr+V would count as a shortcut.
bool ShortcutWithoutAlt(TShiftState shift) { return !shift.Contains(ssAlt); }

}  // namespace

// ------------------------------------------------------------------------------------------- mouse

void TCustomRichPane::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Set before the document sees the press, so that it already holds for a focus change made
  // during it. HandleNavigationKey clears it again on Tab.
  RPData()->State |= rpstFocusByMouse;
  RPData()->MouseDown(RPButton(button), RPShift(shift), x, y);
  TRPScroller::MouseDown(button, shift, x, y);
  // The timer starts with the press, not when the pointer leaves the window; ticks do nothing
  // while both steps are 0.
  if (button == mbLeft) StartAutoScrollTimer(false);
}

void TCustomRichPane::MouseMove(TShiftState shift, int x, int y) {
  // Only the steps are stored here; the timer ticks do the scrolling. In a client area 400 high, y
  // = 430 sets FAutoScrollV to 10.
  FAutoScrollV = AutoScrollStep(y, ClientHeight());
  FAutoScrollH = AutoScrollStep(x, ClientWidth());
  TRPScroller::MouseMove(shift, x, y);
  RPData()->MouseMove(RPShift(shift), x, y);
}

void TCustomRichPane::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TRPScroller::MouseUp(button, shift, x, y);
  // Stopped before the document handles the release, so that a dialog opened from there does not
  // leave the view scrolling on.
  if (button == mbLeft) StopAutoScrollTimer();
  RPData()->MouseUp(RPButton(button), RPShift(shift), x, y);
  if (button == mbRight) PopupContextMenu(x, y);
}

void TCustomRichPane::DblClick() {
  TRPScroller::DblClick();
  RPData()->DblClick();
}

void TCustomRichPane::CMMouseLeaveRichPane(TMessage& message) {
  // LParam is compared with this control, so a notice that carries another control does not count
  // as leaving the document.
  if (message.LParam == reinterpret_cast<LPARAM>(this) && FRPData) FRPData->MouseLeave();
  Inherited(&ClassInfo, message);
}

// Replays the resting pointer's position as a mouse move, so that the document can react to what
// has scrolled under it.
void TCustomRichPane::SimulateMouseMove() {
  TPoint screen;
  // A window that is not on the screen has no mouse over it; asking the display where the mouse is
  // would cost a window being made and formatted a round trip each time it scrolls.
  if (!HandleAllocated() || !IsWindowVisible(Handle()) || !GetMouseScreenPos(screen)) return;
  const TPoint p = ScreenToClient(screen);
  // These are the same edges at which AutoScrollStep stops returning 0, so a move that passes this
  // test sets both steps to 0.
  if (p.X < 0 || p.Y < 0 || p.X >= ClientWidth() || p.Y >= ClientHeight()) return;
  MouseMove(KeyboardStateToShiftState(), p.X, p.Y);
}

void TCustomRichPane::StartAutoScrollTimer(bool first) {
  // A second start while the timer runs is ignored and keeps the interval of the first.
  if (FAutoScrollRunning || !HandleAllocated()) return;
  ::SetTimer(Handle(), kAutoScrollTimer, first ? 300 : 100, nullptr);
  FAutoScrollRunning = true;
}

void TCustomRichPane::StopAutoScrollTimer() {
  if (!FAutoScrollRunning) return;
  // Without a window there is no timer to kill, but the flag is still cleared, or it would block
  // the next start.
  if (HandleAllocated()) ::KillTimer(Handle(), kAutoScrollTimer);
  FAutoScrollRunning = false;
}

// Timer ids other than the two known here go on to the inherited handler.
void TCustomRichPane::WMTimerRichPane(TMessage& message) {
  if (message.WParam == AnimationTimerId) return AnimationTick();
  if (message.WParam != kAutoScrollTimer) return Inherited(&ClassInfo, message);
  // The step is added once per tick: from position 35 a step of 10 asks for 45.
  if (FAutoScrollV != 0) SetVScrollPos(VScrollPos() + FAutoScrollV, true);
  if (FAutoScrollH != 0) SetHScrollPos(HScrollPos() + FAutoScrollH);
  if (FAutoScrollV != 0 || FAutoScrollH != 0) SimulateMouseMove();
}

void TCustomRichPane::WMDestroyRichPane(TMessage& message) {
  // Done before the inherited handler, while the window handle is still valid. It also resets the
  // running flag, so a window created later can start the timer again.
  StopAutoScrollTimer();
  if (!FAnimationTimer) ::KillTimer(Handle(), AnimationTimerId);
  Inherited(&ClassInfo, message);
}

// ------------------------------------------------------------------------- keys, copy and drag

bool TCustomRichPane::IsCopyShortcut(Word key, TShiftState shift) {
  // Shift is not excluded, so Ctrl+Shift+C copies too.
  return ShortcutWithoutAlt(shift) && shift.Contains(ssCtrl) && (key == 'C' || key == VK_INSERT);
}

bool TCustomRichPane::IsCutShortcut(Word key, TShiftState shift) {
  return ShortcutWithoutAlt(shift) &&
         ((shift.Contains(ssCtrl) && key == 'X') || (shift.Contains(ssShift) && key == VK_DELETE));
}

bool TCustomRichPane::IsPasteShortcut(Word key, TShiftState shift) {
  // Ctrl+Shift+Insert satisfies both this test and IsCopyShortcut, so a caller that uses both
  // decides by the order in which it asks.
  return ShortcutWithoutAlt(shift) &&
         ((shift.Contains(ssCtrl) && key == 'V') || (shift.Contains(ssShift) && key == VK_INSERT));
}

void TCustomRichPane::KeyDown(Word& key, TShiftState shift) {
  // The inherited call comes first and takes key by reference, so the tests below see any change
  // made to it; a key set to 0 matches none of them.
  TRPScroller::KeyDown(key, shift);
  // The shortcut goes through WM_COPY, so it shares WMCopyRichPane with copy messages sent from
  // outside. Unlike a navigation key, the copy key is not set to 0.
  if (IsCopyShortcut(key, shift) && HandleAllocated())
    Perform(WM_COPY, 0, 0);
  else if (HandleNavigationKey(key, shift))
    key = 0;
}

void TCustomRichPane::WMCopyRichPane(TMessage&) { CopyToClipboard(); }

bool TCustomRichPane::CopyToClipboard() {
  return RPData()->CopyToClipboard(GetEffectiveColor(), FBackground.get());
}

void TCustomRichPane::PostDragStart() {
  // Posted, not sent, so the drag begins only after the current message handler has returned.
  if (HandleAllocated()) PostMessageW(Handle(), kRPDragStartMessage, 0, 0);
}

void TCustomRichPane::WMDragStartRichPane(TMessage&) {
  // The document may be gone by the time the posted message arrives, so the field is tested
  // directly.
  if (FRPData) FRPData->DoDragDrop();
}

// ------------------------------------------------------------------------------- selection

void TCustomRichPane::Deselect() { RPData()->Deselect(nullptr, true); }

void TCustomRichPane::SelectAll() { RPData()->SelectAll(); }

void TCustomRichPane::SetSelectionBounds(int startItemNo, Longint startItemOffs, int endItemNo,
                                         Longint endItemOffs) {
  RPData()->SetSelectionBounds(startItemNo, startItemOffs, endItemNo, endItemOffs);
}

bool TCustomRichPane::SelectionExists() { return RPData()->SelectionExists(false, true); }

TPicture* TCustomRichPane::GetSelectedImage() { return RPData()->GetSelectedImage(); }

int TCustomRichPane::GetJumpItemNo(Longint id) { return RPData()->GetJumpPointItemNo(id); }

// ------------------------------------------------------------------- what the document asks

void TCustomRichPane::DoRPDblClick(const AnsiString& word, Longint styleNo) {
  if (OnRPDblClick) OnRPDblClick(this, word, styleNo);
}

void TCustomRichPane::DoRPRightClick(const AnsiString& word, Longint styleNo, Longint screenX,
                                     Longint screenY) {
  if (OnRPRightClick) OnRPRightClick(this, word, styleNo, screenX, screenY);
}

void TCustomRichPane::DoRPMouseDown(TRPMouseButton button, Word shift, int itemNo, Longint x, Longint y) {
  // Undoes the RPButton and RPShift conversions, so the handler gets the toolkit's own types.
  if (OnRPMouseDown) OnRPMouseDown(this, ToolkitButton(button), TShiftState::FromBits(shift), itemNo, x, y);
}

void TCustomRichPane::DoRPMouseUp(TRPMouseButton button, Word shift, int itemNo, Longint x, Longint y) {
  if (OnRPMouseUp) OnRPMouseUp(this, ToolkitButton(button), TShiftState::FromBits(shift), itemNo, x, y);
}

void TCustomRichPane::DoCopy() {
  if (OnCopy) OnCopy(this);
}

void TCustomRichPane::FocusHost() {
  if (CanFocus()) SetFocus();
}

void TCustomRichPane::HostBeep() { MessageBeep(0); }

bool TCustomRichPane::GetMouseScreenPos(TPoint& p) {
  POINT screen;
  // On failure p is left untouched, and SimulateMouseMove gives up.
  if (!GetCursorPos(&screen)) return false;
  p = TPoint{screen.x, screen.y};
  return true;
}

}  // namespace tk
