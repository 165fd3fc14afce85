// TCustomEdit over the system's "EDIT" class.
#include "toolkit/controls/Edit.h"

#include <algorithm>

#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Wraps the system's EDIT window in a control whose settings outlive the window. The fields hold
// the settings; CreateParams turns some into window styles, and InitializeWindow sends others once
// the handle exists. The setters for the length limit, the password character and read-only update
// a live window by message, while those for border, case and selection hiding call RecreateWnd.
// SaveWindowState reads the modified flag and the selection out of the window so that
// InitializeWindow can put them into the next one.
TK_IMPLEMENT_CLASS(TCustomEdit, TWinControl)
TK_IMPLEMENT_CLASS(TEdit, TCustomEdit)
TK_PROPERTIES(TCustomEdit, TK_PROPERTY(AutoSelect, AutoSelect, SetAutoSelect, TK_DEFAULT(true)),
              TK_PROPERTY(AutoSize, AutoSize, SetAutoSize, TK_DEFAULT(true)),
              TK_PROPERTY(BorderStyle, BorderStyle, SetBorderStyle, TK_DEFAULT(bsSingle)),
              TK_PROPERTY(CharCase, CharCase, SetCharCase, TK_DEFAULT(ecNormal)),
              TK_PROPERTY(HideSelection, HideSelection, SetHideSelection, TK_DEFAULT(true)),
              TK_PROPERTY(MaxLength, MaxLength, SetMaxLength, TK_DEFAULT(0)),
              TK_PROPERTY(PasswordChar, PasswordChar, SetPasswordChar, TK_DEFAULT(0)),
              TK_PROPERTY(ReadOnly, ReadOnly, SetReadOnly, TK_DEFAULT(false)),
              TK_PROPERTY(OnChange, OnChange, OnChange))
TK_PROPERTIES(TEdit, TK_PROPERTY(Text, Text, SetText))
TK_MESSAGES(TCustomEdit, TK_MESSAGE(CN_COMMAND, CNCommand), TK_MESSAGE(CM_ENTER, CMEnter),
            TK_MESSAGE(CM_FONTCHANGED, CMFontChanged), TK_MESSAGE(CM_CTL3DCHANGED, CMCtl3DChanged),
            TK_MESSAGE(WM_SETFONT, WMSetFont), TK_MESSAGE(CM_TEXTCHANGED, CMTextChanged))

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
  SetBounds(0, 0, 121, 25);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
  // The qualified call passes by this class's own SetAutoSize, which would go on to AdjustHeight.
  TWinControl::SetAutoSize(true);
}

void TCustomEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"EDIT");
  params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  if (FBorderStyle == bsSingle) {
    // Either the sunken edge or the thin border, never both; AdjustHeight makes the same choice
    // when it adds room for the frame.
    if (NewStyleControls && Ctl3D())
      params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      params.Style |= WS_BORDER;
  }
  if (FPasswordChar) params.Style |= ES_PASSWORD;
  if (FReadOnly) params.Style |= ES_READONLY;
  if (!FHideSelection) params.Style |= ES_NOHIDESEL;
  if (FCharCase == ecUpperCase) params.Style |= ES_UPPERCASE;
  if (FCharCase == ecLowerCase) params.Style |= ES_LOWERCASE;
  // These class styles would repaint the whole window at each change of its size.
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomEdit::CreateWnd() {
  // An EN_CHANGE sent while the window is being made reports no edit by the user, so CNCommand
  // ignores it. The guard clears the flag even when creation throws.
  FCreating = true;
  ScopeGuard reset([&] { FCreating = false; });
  TWinControl::CreateWnd();
}

void TCustomEdit::InitializeWindow() {
  // A limit of 0 asks the system for its own largest length, not for an empty text.
  SendMessageW(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
  SendMessageW(FHandle, EM_SETPASSWORDCHAR, FPasswordChar, 0);
  SendMessageW(FHandle, EM_SETMODIFY, FModified, 0);
  // -1 means that nothing was saved, as 0 is a valid position. A saved selection is used once and
  // then forgotten.
  if (FSavedSelStart >= 0) {
    SendMessageW(FHandle, EM_SETSEL, static_cast<WPARAM>(FSavedSelStart),
                 static_cast<LPARAM>(FSavedSelStart + FSavedSelLength));
    FSavedSelStart = -1;
  }
  AdjustHeight();
}

void TCustomEdit::SaveWindowState() {
  FModified = SendMessageW(FHandle, EM_GETMODIFY, 0, 0) != 0;
  FSavedSelStart = SelStart();
  FSavedSelLength = SelLength();
}

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  AdjustHeight();
  RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase value) {
  if (value == FCharCase) return;
  FCharCase = value;
  RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool value) {
  if (value == FHideSelection) return;
  FHideSelection = value;
  RecreateWnd();
}

void TCustomEdit::SetMaxLength(int value) {
  if (value == FMaxLength) return;
  FMaxLength = std::max(value, 0);
  if (FHandle) SendMessageW(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
}

void TCustomEdit::SetPasswordChar(WideChar value) {
  if (value == FPasswordChar) return;
  FPasswordChar = value;
  if (FHandle) {
    SendMessageW(FHandle, EM_SETPASSWORDCHAR, value, 0);
    SetTextValue(Text());
    Invalidate();
  }
}

void TCustomEdit::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  if (FHandle) SendMessageW(FHandle, EM_SETREADONLY, value, 0);
}

bool TCustomEdit::Modified() {
  // While a window exists it holds the true flag, and the field is only a copy for the time
  // without one.
  if (FHandle) FModified = SendMessageW(FHandle, EM_GETMODIFY, 0, 0) != 0;
  return FModified;
}

void TCustomEdit::SetModified(bool value) {
  FModified = value;
  if (FHandle) SendMessageW(FHandle, EM_SETMODIFY, value, 0);
}

void TCustomEdit::SetAutoSize(bool value) {
  if (value == AutoSize()) return;
  TWinControl::SetAutoSize(value);
  AdjustHeight();
}

void TCustomEdit::AdjustHeight() {
  // During loading the font and the border may still change, so Loaded calls this again at the
  // end. A multi-line edit keeps the height it was given.
  if (!AutoSize() || IsMultiLine() || ComponentState().Contains(csLoading)) return;
  // A font 13 pixels high gives 13 + 8 = 21 with the sunken edge, 13 + 6 = 19 with the thin border
  // and 13 without a border.
  int height = FontMetrics(Font()).tmHeight;
  if (FBorderStyle == bsSingle) height += (NewStyleControls && Ctl3D()) ? 8 : 6;
  SetHeight(height);
}

int TCustomEdit::SelStart() {
  DWORD start = 0;
  // The position comes back through the pointer, because the message's result has only 16 bits for
  // it and fails beyond 65535.
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int value) {
  // Equal start and end place the caret there and select nothing.
  SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(value), value);
}

int TCustomEdit::SelLength() {
  DWORD start = 0, end = 0;
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(end - start);
}

void TCustomEdit::SetSelLength(int value) {
  const int start = SelStart();
  // The end is a position, not a length: from 3, a length of 4 selects up to 7.
  SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(start), start + value);
  // EM_SETSEL does not scroll by itself, so the caret is brought into view separately.
  SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
}

WideString TCustomEdit::SelText() {
  const int start = SelStart(), length = SelLength();
  const WideString text = Text();
  // A start equal to the size is allowed and gives an empty text; beyond it, substr would throw.
  if (start < 0 || static_cast<size_t>(start) > text.size()) return {};
  return text.substr(static_cast<size_t>(start), static_cast<size_t>(std::max(length, 0)));
}

void TCustomEdit::SetSelText(const WideString& value) {
  // The 0 in WParam means that this replacement cannot be undone.
  SendMessageW(Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(value.c_str()));
}

// From 0 to -1 is the system's way of saying the whole text.
void TCustomEdit::SelectAll() { SendMessageW(Handle(), EM_SETSEL, 0, -1); }
void TCustomEdit::ClearSelection() { SendMessageW(Handle(), WM_CLEAR, 0, 0); }
void TCustomEdit::CopyToClipboard() { SendMessageW(Handle(), WM_COPY, 0, 0); }
void TCustomEdit::CutToClipboard() { SendMessageW(Handle(), WM_CUT, 0, 0); }
void TCustomEdit::PasteFromClipboard() { SendMessageW(Handle(), WM_PASTE, 0, 0); }
void TCustomEdit::Undo() { SendMessageW(Handle(), WM_UNDO, 0, 0); }
bool TCustomEdit::CanUndo() { return SendMessageW(Handle(), EM_CANUNDO, 0, 0) != 0; }

void TCustomEdit::Change() {
  // The control's own notification comes first, then the program's handler.
  Changed();
  if (OnChange) OnChange(this);
}

void TCustomEdit::CNCommand(TMessage& message) {
  if (HIWORD(message.WParam) == EN_CHANGE && !FCreating) Change();
}

void TCustomEdit::Loaded() {
  TWinControl::Loaded();
  AdjustHeight();
}

void TCustomEdit::CMTextChanged(TMessage& message) {
  Inherited(&ClassInfo, message);
  // Without a window nothing reports the change; a multi-line edit does not report text set as a whole.
  if (!FHandle || IsMultiLine()) Change();
}

void TCustomEdit::CMEnter(TMessage& message) {
  // A negative key state means the button is down: an edit entered by a click keeps the caret the
  // click sets, while one entered by the keyboard is selected whole.
  if (FAutoSelect && !(GetKeyState(VK_LBUTTON) < 0) && !IsMultiLine()) SelectAll();
  Inherited(&ClassInfo, message);
}

void TCustomEdit::CMFontChanged(TMessage& message) {
  Inherited(&ClassInfo, message);
  AdjustHeight();
}

void TCustomEdit::CMCtl3DChanged(TMessage& message) {
  // Only a single border looks different with and without Ctl3D. The style is fixed in
  // CreateParams, hence the new window, and the height changes by 2 pixels.
  if (NewStyleControls && FBorderStyle == bsSingle) {
    AdjustHeight();
    RecreateWnd();
  }
  Inherited(&ClassInfo, message);
}

void TCustomEdit::WMSetFont(TMessage& message) {
  Inherited(&ClassInfo, message);
  // The margins follow the font only when asked; the system's edit leaves them as they were.
  if (FHandle && NewStyleControls) SendMessageW(FHandle, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

}  // namespace tk
