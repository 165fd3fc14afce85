// The editor's keyboard: key-down dispatch to undo and redo, the clipboard shortcuts, caret movement and
// the key actions; typed characters (UTF-16 from the wide window, surrogate pairs joined; letters
// translated at key-down for a Unicode style); Alt+Backspace; and the keyboard language switch.
#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/platform/Utf8.h"

namespace tk {

namespace {

// Keys whose meaning is a character of the keyboard layout: digits, letters and the OEM punctuation keys.
bool IsCharacterKey(WPARAM key) {
  // Letter and digit key codes equal the uppercase ASCII character, so 'A' stands for the key
  // whether it types a or A. The case is settled later by ToUnicode in WMKeyDownEdit, not here.
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 186 && key <= 192) ||
         (key >= 219 && key <= 221);
}

// Keys the editor leaves alone: modifiers, locks, function and browser keys, the IME process key.
bool IsInertKey(Word key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_PAUSE:
    case VK_CAPITAL:
    case VK_ESCAPE:
    case VK_SNAPSHOT:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_PROCESSKEY:
      return true;
    default:
      break;
  }
  // Codes 160 to 183 run from the left and right modifier keys through the browser, volume, media
  // and launch keys. Those from 246 up are the rarely found terminal keys.
  return (key >= VK_F1 && key <= VK_F24) || (key >= 160 && key <= 183) || key >= 246;
}

bool IsNavigationKey(Word key) {
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      return true;
    default:
      return false;
  }
}

// The keyboard layout's language has no ANSI code page (a Unicode-only language).
bool KeyboardHasNoAnsiCodePage() {
  // The low word of a layout handle is its language identifier. Thread 0 asks for the layout of
  // the calling thread.
  const LANGID language = LOWORD(reinterpret_cast<UINT_PTR>(GetKeyboardLayout(0)));
  wchar_t value[8] = {};
  // The code page comes back as decimal text, "1252" for example, and "0" means that there is
  // none. Both characters are compared, so only the lone digit counts. A failed query answers
  // false and leaves the style alone.
  if (!GetLocaleInfoW(MAKELCID(language, SORT_DEFAULT), LOCALE_IDEFAULTANSICODEPAGE, value, 8)) return false;
  return value[0] == L'0' && value[1] == 0;
}

}  // namespace

// ------------------------------------------------------------------------------------ styles

bool TCustomRichPaneEdit::CurTextStyleIsUnicode() {
  TRPStyle* style = Style();
  return style && style->TextStyles()->GetItem(GetActualCurTextStyleNo())->Unicode;
}

void TCustomRichPaneEdit::SwitchToDefaultUnicodeStyle() {
  TRPStyle* style = Style();
  if (!style || CurTextStyleIsUnicode()) return;
  // An index outside the style list leaves the current style as it is, so callers can't count on a
  // Unicode style being current afterwards.
  if (style->DefUnicodeStyle >= 0 && style->DefUnicodeStyle < style->TextStyles()->Count())
    SetCurTextStyleNo(style->DefUnicodeStyle);
}

void TCustomRichPaneEdit::WMInputLangChangeEdit(TMessage& message) {
  TRPStyle* style = Style();
  if (!style || GetItemCount() == 0 || !FEditorOptions.Contains(rpoAutoSwitchLang) || CurTextStyleIsUnicode())
    return Inherited(&ClassInfo, message);
  // WM_INPUTLANGCHANGE carries the character set of the new keyboard language in WParam.
  const Byte charset = static_cast<Byte>(message.WParam);
  TFontInfos* styles = style->TextStyles();
  const Longint current = GetCurTextStyleNo();
  int found = styles->FindStyleWithCharset(current, charset);
  if (found < 0) {
    // A copy of the current style in the new character set, not one of the standard styles.
    TFontInfo* copy = styles->Add();
    // Assign has to come before the next two lines, which replace the copied character set and
    // Standard flag. The new style is the last in the list, hence Count() - 1 below.
    copy->Assign(styles->GetItem(current));
    copy->Charset = charset;
    copy->Standard = false;
    found = styles->Count() - 1;
  }
  SetCurTextStyleNo(found);
  message.Result = 1;
}

// ------------------------------------------------------------------------------------ key-down

void TCustomRichPaneEdit::KeyDown(Word& key, TShiftState shift) {
  // The tests below form a chain whose order matters. Branches that use the key up set it to 0,
  // and keys that type characters fall through to the end so that the character message can
  // deliver them.
  TRPEditRPData* data = EditData();
  data->EnsureNotEmpty();
  // Escape during a drag of a resize handle cancels the drag and is used up.
  if (key == VK_ESCAPE && data->CancelResize()) {
    key = 0;
    return;
  }
  const bool ctrl = shift.Contains(ssCtrl), alt = shift.Contains(ssAlt), withShift = shift.Contains(ssShift);
  // There is no return here: the base class is still called, with key 0, and the test after that
  // call ends the method.
  if (key == VK_RETURN && FEditorOptions.Contains(rpoDoNotWantReturns)) key = 0;
  // Undo and redo are tested before the base class sees the key. The !alt test keeps AltGr+Z,
  // which Windows reports as Ctrl+Alt+Z, free for layouts that have a character there.
  if (!withShift && ((key == 'Z' && ctrl && !alt) || (key == VK_BACK && alt))) {
    Undo();
    key = 0;
    return;
  }
  if (withShift && ((key == 'Z' && ctrl && !alt) || (key == VK_BACK && alt))) {
    Redo();
    key = 0;
    return;
  }
  // The base class gets the key by reference and may change or clear it. The copy test further
  // down needs the key as it was pressed.
  const Word original = key;
  TCustomRichPane::KeyDown(key, shift);
  if (key == 0) return;
  // Ctrl+Up and Ctrl+Down scroll the root editor by one unit and leave the caret alone, so these
  // two never reach MoveCaretByKey from here.
  if (ctrl && (key == VK_UP || key == VK_DOWN)) {
    TCustomRichPaneEdit* root = GetRootEditor();
    root->SetVScrollPos(root->VScrollPos() + (key == VK_UP ? -1 : 1), true);
    return;
  }
  // With a selection, these keys remove the selection and nothing beside it. The cut test comes
  // first because Shift+Delete is both a cut shortcut and a Delete key.
  if ((key == VK_BACK || key == VK_DELETE) && SelectionExists()) {
    if (IsCutShortcut(key, shift)) {
      Perform(WM_CUT, 0, 0);
    } else if (CanChange(false)) {
      data->DeleteSelectionUndoable();
      key = 0;
      Invalidate();
    }
    return;
  }
  // This must stand before the IsInertKey test, which would swallow Ctrl. The flag bit has to be
  // clear here and set in KeyUp, so the key-downs that repeat while Ctrl is held don't activate
  // the links again once it is set.
  if (key == VK_CONTROL && FEditorOptions.Contains(rpoCtrlJumps) && !(GetDocFlags() & 1)) {
    // Links react while Ctrl is held.
    data->ActivateJumps(false);
    SimulateMouseMove();
    return;
  }
  if (IsInertKey(key)) return;
  if (IsNavigationKey(key)) {
    // The selection has to be started before the caret moves, since MoveCaretByKey then extends it
    // to the new caret position. Without Shift, a move drops the selection first.
    if (withShift) {
      data->StartSelectionAtCaret();
    } else if (SelectionExists()) {
      Deselect();
      Invalidate();
    }
    MoveCaretByKey(key, shift);
    key = 0;
    return;
  }
  if (IsCopyShortcut(original, shift)) {
    key = 0;
    return;
  }
  if (IsCutShortcut(key, shift)) {
    // Perform hands the message straight to the control's own handling, so the shortcut takes the
    // same route as a WM_CUT from elsewhere.
    Perform(WM_CUT, 0, 0);
    key = 0;
    return;
  }
  if (IsPasteShortcut(key, shift)) {
    Perform(WM_PASTE, 0, 0);
    key = 0;
    return;
  }
  // Inert, navigation and clipboard keys have returned by now, so what is left replaces the
  // selection: pressing 5 over a selected word deletes the word here, and the character message
  // then types the 5. Ctrl and Alt combinations keep the selection.
  if (!alt && !ctrl && key != VK_INSERT && SelectionExists()) {
    if (!CanChange(false)) return;
    data->DeleteSelectionUndoable();
    Invalidate();
  }
  switch (key) {
    case VK_BACK:
      OnBackSpacePressed(ctrl);
      key = 0;
      break;
    case VK_DELETE:
      OnDeletePressed(ctrl);
      key = 0;
      break;
    case VK_TAB:
      // Ctrl+Tab types a tab (the dialog would take a plain Tab without rpoWantTabs).
      if (ctrl && HandleAllocated()) PostMessageW(Handle(), WM_CHAR, VK_TAB, 0);
      break;
    case VK_RETURN:
      // Under rpoDoNotWantShiftReturns, Shift+Enter does nothing but is still used up by the next
      // line.
      if (!(withShift && FEditorOptions.Contains(rpoDoNotWantShiftReturns))) OnEnterPressed(withShift);
      key = 0;
      break;
    default:
      break;
  }
}

bool TCustomRichPaneEdit::MoveCaretByKey(Word key, TShiftState shift) {
  TRPEditRPData* data = EditData();
  const bool ctrl = shift.Contains(ssCtrl), select = shift.Contains(ssShift);
  // Left and Right follow the reading order of a right-to-left document.
  if (BiDiMode() == rpbdRightToLeft && (key == VK_LEFT || key == VK_RIGHT))
    key = key == VK_LEFT ? VK_RIGHT : VK_LEFT;
  // The bounds before the move are kept to tell afterwards whether the selection changed. -1
  // stands for not set.
  int oldStart = -1, oldEnd = -1;
  Longint oldStartOffs = -1, oldEndOffs = -1;
  data->GetSelBounds(oldStart, oldStartOffs, oldEnd, oldEndOffs, false);
  // A caret method that returns true raises OnCaretGetOut. The direction follows the swapped key,
  // so the Left key in a right-to-left document reports rpdRight. The page keys raise no such
  // event.
  switch (key) {
    case VK_PRIOR:
      data->CaretPageUp();
      break;
    case VK_NEXT:
      data->CaretPageDown();
      break;
    case VK_HOME:
      if (data->CaretHome(ctrl)) FireCaretGetOut(rpdTop);
      break;
    case VK_END:
      if (data->CaretEnd(ctrl)) FireCaretGetOut(rpdBottom);
      break;
    case VK_LEFT:
      if (data->CaretLeft(select, ctrl)) FireCaretGetOut(rpdLeft);
      break;
    case VK_RIGHT:
      if (data->CaretRight(select, ctrl)) FireCaretGetOut(rpdRight);
      break;
    case VK_UP:
      if (data->CaretUp(select, ctrl)) FireCaretGetOut(rpdUp);
      break;
    case VK_DOWN:
      if (data->CaretDown(select, ctrl)) FireCaretGetOut(rpdDown);
      break;
    default:
      return false;
  }
  if (select) {
    data->ExtendSelectionToCaret();
    int start = -1, end = -1;
    Longint startOffs = -1, endOffs = -1;
    data->GetSelBounds(start, startOffs, end, endOffs, false);
    // A move that changes nothing, such as Shift+Right with the caret already at the end, costs no
    // repaint.
    if (start != oldStart || end != oldEnd || startOffs != oldStartOffs || endOffs != oldEndOffs)
      Invalidate();
  }
  return true;
}

void TCustomRichPaneEdit::FireCaretGetOut(TRPGetOutDirection direction) {
  if (OnCaretGetOut) OnCaretGetOut(this, direction);
}

void TCustomRichPaneEdit::KeyUp(Word& key, TShiftState shift) {
  TCustomRichPane::KeyUp(key, shift);
  // A read-only editor skips this, so links that Ctrl activated stay active there after the key is
  // released.
  if (key == VK_CONTROL && FEditorOptions.Contains(rpoCtrlJumps) && (GetDocFlags() & 1) && !GetReadOnly()) {
    EditData()->DeactivateJumps();
    SimulateMouseMove();
  }
}

// The key actions report their change themselves.
void TCustomRichPaneEdit::OnBackSpacePressed(bool ctrl) {
  EditData()->PressBackspace(ctrl, /*wholeChar=*/false, /*repeated=*/false);
}

void TCustomRichPaneEdit::OnDeletePressed(bool ctrl) { EditData()->PressDelete(ctrl, false); }

void TCustomRichPaneEdit::OnEnterPressed(bool shift) {
  if (!CanChange(false)) return;
  EditData()->PressEnter(shift, false);
  Invalidate();
}

// ------------------------------------------------------------------------------------ characters

void TCustomRichPaneEdit::TypeWide(std::u16string_view text) {
  // One character, a surrogate pair included, is typed; more are inserted as text.
  const bool oneCharacter = text.size() == 1 || (text.size() == 2 && platform::IsHighSurrogate(text[0]) &&
                                                 platform::IsLowSurrogate(text[1]));
  // ToUnicode can give two separate characters for one key, such as an accent that doesn't combine
  // with the letter after it. Those go in as text, while a surrogate pair counts as one typed
  // character.
  if (!oneCharacter) return InsertTextW(text);
  EditData()->TypeCharW(text);
}

void TCustomRichPaneEdit::KeyPress(WideChar& key) {
  if (key == VK_RETURN && FEditorOptions.Contains(rpoDoNotWantReturns)) {
    key = 0;
    EditData()->Beep();
    return;
  }
  // Control codes end here, before the base class: Backspace is 8, Enter 13 and Ctrl+Backspace
  // 127, and KeyDown has dealt with those keys. Tab, 9, is the one let through.
  if ((key < 32 && key != VK_TAB) || key == 127) return;
  // FTyping is true only while CanChange runs. LiveSpellingBeforeChange passes it on, which lets
  // live spelling tell typing from other changes.
  FTyping = true;
  const bool allowed = CanChange(false);
  FTyping = false;
  if (!allowed) return;
  TCustomRichPane::KeyPress(key);
  if (key == 0) return;
  if (SelectionExists()) EditData()->DeleteSelectionUndoable();
  if (key == VK_TAB) {
    // With SpacesInTab at 4 a tab becomes four spaces; at 0 or less a real tab item is inserted.
    const Longint spaces = Style()->SpacesInTab;
    if (spaces <= 0)
      InsertTab();
    else
      InsertText(AnsiString(static_cast<size_t>(spaces), ' '));
    return;
  }
  const char16_t c = key;
  TypeWide(std::u16string_view(&c, 1));
}

void TCustomRichPaneEdit::WMCharEdit(TMessage& message) {
  if (FIgnoreNextChar) {
    // The key-down path typed this key already.
    FIgnoreNextChar = false;
    message.Result = 0;
    return;
  }
  const auto c = static_cast<WideChar>(message.WParam);
  // A character beyond U+FFFF arrives as two messages: U+1F600 comes as D83D, kept here, and then
  // DE00, which completes it.
  if (platform::IsHighSurrogate(c)) {
    FHighSurrogate = c;
    return;
  }
  // The stored half is cleared by whatever character follows, so a high surrogate without its
  // partner is dropped and can't join a later one.
  const WideChar high = FHighSurrogate;
  FHighSurrogate = 0;
  if (platform::IsLowSurrogate(c)) {
    // Half a pair alone is not text.
    if (high == 0) return;
    const char16_t pair[2] = {high, c};
    if (!CanChange(false)) return;
    SwitchToDefaultUnicodeStyle();
    if (SelectionExists()) EditData()->DeleteSelectionUndoable();
    TypeWide(std::u16string_view(pair, 2));
    return;
  }
  // Characters up to 255, control codes included, take the base class's ordinary route.
  if (c < 256) return Inherited(&ClassInfo, message);
  // Beyond Latin-1 the character needs a Unicode style to be stored as it is.
  FTyping = true;
  const bool allowed = CanChange(false);
  FTyping = false;
  if (!allowed) return;
  SwitchToDefaultUnicodeStyle();
  if (SelectionExists()) EditData()->DeleteSelectionUndoable();
  const char16_t one = c;
  TypeWide(std::u16string_view(&one, 1));
}

void TCustomRichPaneEdit::WMKeyDownEdit(TMessage& message) {
  // Each key-down starts afresh. Otherwise a flag whose character message never came would swallow
  // the next character typed.
  FIgnoreNextChar = false;
  // This comes before the style test below, so a language without an ANSI code page gets its keys
  // translated here as soon as the switch succeeds.
  if (IsWinNT && KeyboardHasNoAnsiCodePage()) SwitchToDefaultUnicodeStyle();
  const TShiftState shift = KeyboardStateToShiftState();
  const bool ctrl = shift.Contains(ssCtrl), alt = shift.Contains(ssAlt);
  // Ctrl alone marks a shortcut, but Ctrl with Alt is AltGr, which types characters on many
  // layouts.
  if (CurTextStyleIsUnicode() && IsCharacterKey(message.WParam) && (!ctrl || alt)) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    wchar_t buffer[5] = {};
    // Bits 16 to 23 of LParam hold the scan code.
    const UINT scan = (static_cast<UINT>(message.LParam) >> 16) & 0xFF;
    const int n = ToUnicode(static_cast<UINT>(message.WParam), scan, state, buffer, 5, 0);
    // Zero means that the key has no character in this state, and a negative count means a dead
    // key. Both go on to the inherited handling.
    if (n > 0) {
      message.Result = 0;
      if (!CanChange(false)) return;
      if (SelectionExists()) EditData()->DeleteSelectionUndoable();
      TypeWide(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(n)));
      message.WParam = 0;
      // The character message for this key may already be queued, so WMCharEdit is told to drop
      // it. When CanChange refuses above, the flag stays false and WMCharEdit asks again.
      FIgnoreNextChar = true;
      return;
    }
  }
  Inherited(&ClassInfo, message);
}

void TCustomRichPaneEdit::WMSysCharEdit(TMessage& message) {
  // Alt+Backspace is the undo shortcut: no system beep for it.
  if (message.WParam == VK_BACK && UndoLimit() != 0) {
    message.Result = 0;
    return;
  }
  Inherited(&ClassInfo, message);
}

}  // namespace tk
