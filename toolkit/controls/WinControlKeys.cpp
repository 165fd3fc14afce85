// TWinControl's focus and keyboard: tab order, focusing, key events, and the routing of keys to
// shortcuts, dialog keys and accelerators.
#include <algorithm>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

// ---- focus and keyboard

void TWinControl::SetTabStop(bool value) {
  if (value == FTabStop) return;
  FTabStop = value;
  // The style is changed in place on an existing window; without one only the field changes.
  // CM_TABSTOPCHANGED is sent either way.
  if (FHandle) {
    LONG style = GetWindowLongW(FHandle, GWL_STYLE);
    SetWindowLongW(FHandle, GWL_STYLE, value ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

// The order is not stored but is the control's position in its parent's FTabList; -1 means no
// parent or not in the list.
int TWinControl::TabOrder() const {
  if (!FParent) return -1;
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int value) {
  // While the definition is read the order is settled once all siblings are there (FixupTabList).
  if (FControlState.Contains(csReadingState)) {
    FReadTabOrder = value;
    return;
  }
  UpdateTabOrder(value);
}

void TWinControl::UpdateTabOrder(int value) {
  if (!FParent) return;
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  const int count = static_cast<int>(list.size());
  // An out-of-range value means last. The count is taken before the erase, so count - 1 is the end
  // of the shortened list. Moving A to 2 in A, B, C, D leaves B, C, D and then gives B, C, A, D.
  if (value < 0 || value >= count) value = count - 1;
  list.erase(it);
  list.insert(list.begin() + value, this);
}

// Sorts the children by the order read for them: A, B, C with 2, 0, 1 become B, C, A. If two ask
// for the same place, the first in the list gets it; that loser, like a child with no valid order,
// ends up wherever the other moves leave it.
void TWinControl::FixupTabList() {
  const size_t count = FTabList.size();
  std::vector<TWinControl*> ordered(count, nullptr);
  for (TWinControl* c : FTabList) {
    const int j = c->FReadTabOrder;
    if (j >= 0 && static_cast<size_t>(j) < count && !ordered[static_cast<size_t>(j)])
      ordered[static_cast<size_t>(j)] = c;
  }
  // UpdateTabOrder erases from and inserts into FTabList, so the loop walks the separate ordered
  // list. Going upwards, with every slot filled, no move disturbs the places already settled.
  for (size_t i = 0; i < count; ++i)
    if (ordered[i]) ordered[i]->UpdateTabOrder(static_cast<int>(i));
  for (TWinControl* c : FTabList) c->FReadTabOrder = -1;
}

// Appends each child followed at once by its own descendants: a panel P holding E1 and E2, then a
// button B, gives P, E1, E2, B. The list is not cleared first.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) {
  for (size_t i = 0; i < FTabList.size(); ++i) {
    TWinControl* c = FTabList[i];
    list.push_back(c);
    c->GetTabOrderList(list);
  }
}

bool TWinControl::CanFocus() {
  TCustomForm* form = GetParentForm();
  if (!form) return false;
  // Each control from this one up to the form must be visible and enabled; the form's own state is
  // not tested.
  for (TWinControl* c = this; c != form; c = c->FParent)
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm())
    form->FocusControl(this);
  else if (FParentWindow)
    ::SetFocus(Handle());
  else
    throw EInvalidOperation(SParentRequired, {Name()});
}

// GetFocus returns null when no window of the thread has the focus, so without the FHandle test a
// control with no window would count as focused.
bool TWinControl::Focused() { return FHandle && GetFocus() == FHandle; }

void TWinControl::SelectFirst() {
  TCustomForm* form = GetParentForm();
  if (!form) return;
  // The first pass wants a tab stop, the second takes any control that can be focused. If both
  // find none, the active control stays as it is.
  TWinControl* control =
      FindNextControl(nullptr, /*goForward=*/true, /*checkTabStop=*/true, /*checkParent=*/false);
  if (!control)
    control = FindNextControl(nullptr, /*goForward=*/true, /*checkTabStop=*/false, /*checkParent=*/false);
  if (control) form->SetActiveControl(control);
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  // With checkTabStop the whole subtree is searched; without it only direct children qualify, as
  // the last argument is its opposite.
  if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop)) next->SetFocus();
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  const int count = static_cast<int>(list.size());
  int start = static_cast<int>(std::find(list.begin(), list.end(), current) - list.begin());
  // A current that is null or not in the list starts the search just outside the end: with four
  // controls, forward starts at 3 so that 0 is tried first, and backward starts at 0 so that 3 is.
  if (start == count) start = goForward ? count - 1 : 0;
  int i = start;
  do {
    // Adding count before the modulo keeps the index from going negative: with four controls, 0
    // steps back to 3. The start itself is tried last, so current is returned if it is the only
    // match.
    i = goForward ? (i + 1) % count : (i + count - 1) % count;
    TWinControl* c = list[static_cast<size_t>(i)];
    if (c->CanFocus() && (!checkTabStop || c->TabStop()) && (!checkParent || c->FParent == this)) return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::RemoveFocus(bool removing) {
  if (TCustomForm* form = GetParentForm()) form->DefocusControl(this, removing);
}

// A handler that frees the control consumes its key: the overrides go on after these only for a key left
// non-zero, so they read nothing of a freed control.
void TWinControl::KeyDown(Word& key, TShiftState shift) {
  if (!OnKeyDown) return;
  const TAlive alive(this);
  OnKeyDown(this, key, shift);
  if (!alive) key = 0;
}

void TWinControl::KeyUp(Word& key, TShiftState shift) {
  if (!OnKeyUp) return;
  const TAlive alive(this);
  OnKeyUp(this, key, shift);
  if (!alive) key = 0;
}

void TWinControl::KeyPress(WideChar& key) {
  if (!OnKeyPress) return;
  const TAlive alive(this);
  OnKeyPress(this, key);
  if (!alive) key = 0;
}

// A handler (the form's key preview, the control's own) may free the control: the key then counts as
// consumed, so that nothing passes the message on to the freed control.
bool TWinControl::DoKeyDown(TMessage& message) {
  // Returns true when the key is consumed or the control is gone. TAlive has to be set up before
  // the form's preview, which can already free the control. DoKeyUp and DoKeyPress follow the same
  // steps.
  const TAlive alive(this);
  TCustomForm* form = GetParentForm();
  // A form with KeyPreview sees the key first, through this same method; the form != this test
  // stops it from calling itself without end.
  if (form && form != this && form->KeyPreview() && form->DoKeyDown(message)) return true;
  if (!alive) return true;
  // csNoStdEvents skips only the control's own event; the form's preview has already run.
  if (FControlStyle.Contains(csNoStdEvents)) return false;
  Word key = static_cast<Word>(message.WParam);
  KeyDown(key, KeyDataToShiftState(message.LParam));
  // Writing the key back lets a handler replace it: the inherited handling then gets the new key.
  // The message is the caller's, so this holds even if the control was freed.
  message.WParam = key;
  return key == 0 || !alive;
}

bool TWinControl::DoKeyUp(TMessage& message) {
  const TAlive alive(this);
  TCustomForm* form = GetParentForm();
  if (form && form != this && form->KeyPreview() && form->DoKeyUp(message)) return true;
  if (!alive) return true;
  if (FControlStyle.Contains(csNoStdEvents)) return false;
  Word key = static_cast<Word>(message.WParam);
  KeyUp(key, KeyDataToShiftState(message.LParam));
  message.WParam = key;
  return key == 0 || !alive;
}

bool TWinControl::DoKeyPress(TMessage& message) {
  const TAlive alive(this);
  TCustomForm* form = GetParentForm();
  if (form && form != this && form->KeyPreview() && form->DoKeyPress(message)) return true;
  if (!alive) return true;
  if (FControlStyle.Contains(csNoStdEvents)) return false;
  WideChar key = static_cast<WideChar>(message.WParam);
  KeyPress(key);
  message.WParam = key;
  return key == 0 || !alive;
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

bool TWinControl::IsMenuKey(TMessage& message) {
  if (ComponentState().Contains(csDesigning)) return false;
  // The nearest popup menu is asked first, then those of the parents, then the form's shortcuts
  // and last the application.
  for (TControl* c = this; c; c = c->Parent())
    if (c->PopupMenu()) {
      if (auto* menu = dynamic_cast<IControlPopupMenu*>(c->PopupMenu()); menu && menu->IsShortCut(message))
        return true;
    }
  if (TCustomForm* form = GetParentForm(); form && form->IsShortCut(message)) return true;
  return Application && Application->Perform(CM_APPKEYDOWN, message.WParam, message.LParam) != 0;
}

void TWinControl::WMKeyDown(TMessage& message) {
  // A true result also covers a freed control, so Inherited must not run after it.
  if (!DoKeyDown(message)) Inherited(&ClassInfo, message);
}

void TWinControl::WMSysKeyDown(TMessage& message) {
  if (!DoKeyDown(message)) Inherited(&ClassInfo, message);
}

void TWinControl::WMKeyUp(TMessage& message) {
  if (!DoKeyUp(message)) Inherited(&ClassInfo, message);
}

void TWinControl::WMSysKeyUp(TMessage& message) {
  if (!DoKeyUp(message)) Inherited(&ClassInfo, message);
}

void TWinControl::WMChar(TMessage& message) {
  if (!DoKeyPress(message)) Inherited(&ClassInfo, message);
}

void TWinControl::CNKeyDown(TMessage& message) {
  // Result is 1 for the early returns, which report the key as consumed; a key that nobody takes
  // reaches the end and gets 0. The order matters: shortcuts come before CM_CHILDKEY, and that
  // before the form's dialog keys.
  message.Result = 1;
  if (IsMenuKey(message)) return;
  if (!ComponentState().Contains(csDesigning)) {
    if (Perform(CM_CHILDKEY, message.WParam, reinterpret_cast<LPARAM>(this)) != 0) return;
    // The WM_GETDLGCODE bit by which a control claims the key for itself. Keys that leave it 0 are
    // not offered to the form as dialog keys.
    LRESULT mask = 0;
    switch (message.WParam) {
      case VK_TAB:
        mask = DLGC_WANTTAB;
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        mask = DLGC_WANTARROWS;
        break;
      case VK_RETURN:
      case VK_EXECUTE:
      case VK_ESCAPE:
      case VK_CANCEL:
        mask = DLGC_WANTALLKEYS;
        break;
      default:
        break;
    }
    // The form gets the key only if the control claims it in neither way. A control answering
    // DLGC_WANTTAB keeps Tab, for instance, while its arrow keys may still go to the form.
    if (mask != 0 && Perform(CM_WANTSPECIALKEY, message.WParam, 0) == 0 &&
        (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
      if (TCustomForm* form = GetParentForm();
          form && form->Perform(CM_DIALOGKEY, message.WParam, message.LParam) != 0)
        return;
    }
  }
  message.Result = 0;
}

void TWinControl::CNKeyUp(TMessage& message) { message.Result = 0; }

void TWinControl::CNChar(TMessage& message) {
  if (ComponentState().Contains(csDesigning)) return;
  message.Result = 1;
  // A control that wants characters, such as an edit, keeps them; for others a plain letter may
  // act as an accelerator in the form.
  if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
    if (TCustomForm* form = GetParentForm();
        form && form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam) != 0)
      return;
  }
  message.Result = 0;
}

void TWinControl::CNSysKeyDown(TMessage& message) {
  message.Result = 1;
  if (IsMenuKey(message)) return;
  if (!ComponentState().Contains(csDesigning)) {
    if (Perform(CM_CHILDKEY, message.WParam, reinterpret_cast<LPARAM>(this)) != 0) return;
    // Unlike CNKeyDown, this does not ask the control for its dialog code: every system key not
    // yet taken goes to the form.
    if (TCustomForm* form = GetParentForm();
        form && form->Perform(CM_DIALOGKEY, message.WParam, message.LParam) != 0)
      return;
  }
  message.Result = 0;
}

void TWinControl::CNSysChar(TMessage& message) {
  // Alt+Space is left to the system, which opens the window menu with it.
  if (ComponentState().Contains(csDesigning) || message.WParam == VK_SPACE) return;
  // WM_GETDLGCODE is not asked here, so Alt with a letter reaches the form's accelerators even
  // from a control that wants characters.
  if (TCustomForm* form = GetParentForm())
    message.Result = form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam);
}

void TWinControl::CMDialogKey(TMessage& message) { Broadcast(message); }

void TWinControl::CMDialogChar(TMessage& message) { Broadcast(message); }

// OnEnter and OnExit depend on CM_ENTER and CM_EXIT, not on WM_SETFOCUS and WM_KILLFOCUS, which
// are merely passed on below.
void TWinControl::CMEnter(TMessage&) { DoEnter(); }

void TWinControl::CMExit(TMessage&) { DoExit(); }

void TWinControl::CMFocusChanged(TMessage& message) { Broadcast(message); }

void TWinControl::WMSetFocus(TMessage& message) { Inherited(&ClassInfo, message); }

void TWinControl::WMKillFocus(TMessage& message) { Inherited(&ClassInfo, message); }

}  // namespace tk
