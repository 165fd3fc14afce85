// The skinned dialog's title under the mouse: hit testing its title buttons, their hot and pressed
// states, clicks on them and on the caption, and the system menu.
#include "skins/core/SkinData.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/DialogWnd.h"
#include "toolkit/controls/Messages.h"

namespace tk {

namespace {

// HitTest answers this on the outer rim of a maximized window, and BorderHitCode takes it as the
// cue to ask the border window instead.
constexpr int kHitError = -1;
// The title buttons of a maximized MDI child, which a press may report too.
constexpr int kFirstMdiButton = 101, kLastMdiButton = 103;
constexpr WPARAM kDragMove = 0xF012;

bool InRange(int v, int low, int high) { return v >= low && v <= high; }

}  // namespace

// Null means the code has no button record here, as with HTCAPTION, HTSYSMENU, 0 or the MDI child
// codes; callers use that to tell buttons from the rest.
CaptionBtnRec* TskDialogWnd::ButtonOf(int HitCode) {
  switch (HitCode) {
    case HTMINBUTTON:
      return &MinButton;
    case HTMAXBUTTON:
      return &MaxButton;
    case HTCLOSE:
      return &CloseButton;
    case HTHELP:
      return &HelpButton;
    default:
      return nullptr;
  }
}

// Index is the place ButtonIndexAt gives, with Close at 1. With Close and Help alone, 2 gives
// HTHELP; with Close, Maximize and an enabled Minimize, 3 gives HTMINBUTTON. A disabled Maximize
// or Minimize answers as caption, a disabled Close as HTNOWHERE, and -2 means no button.
int TskDialogWnd::ButtonHitCode(int Index) {
  const bool minimize = HasMinButton() || IsIconic(HandledWnd);
  switch (Index) {
    case 1:
      return CloseEnabled() ? HTCLOSE : HTNOWHERE;
    case 2:
      if (HasMaxButton()) return MaxEnabled() || RestoreEnabled() ? HTMAXBUTTON : HTCAPTION;
      if (minimize) return MinEnabled() ? HTMINBUTTON : HTCAPTION;
      return HasHelpButton() ? HTHELP : -2;
    case 3:
      if (minimize) return IsIconic(HandledWnd) || MinEnabled() ? HTMINBUTTON : HTCAPTION;
      return HasHelpButton() ? HTHELP : -2;
    case 4:
      return HasHelpButton() && HasMaxButton() ? HTHELP : -2;
    default:
      return HTCAPTION;
  }
}

// Compares X alone, so the caller must first check that the cursor is at button height. Places
// count from 1, 0 means no button, and the order of `present` must stay in step with the cases of
// ButtonHitCode.
int TskDialogWnd::ButtonIndexAt(int X) {
  if (!HasSysMenu()) return 0;
  const CaptionBtnRec* present[4]{};
  int count = 0;
  present[count++] = &CloseButton;
  if (HasMaxButton()) present[count++] = &MaxButton;
  if (HasMinButton()) present[count++] = &MinButton;
  if (HasHelpButton()) present[count++] = &HelpButton;
  for (int i = 0; i < count; ++i)
    if (InRange(X, present[i]->Rect.Left, present[i]->Rect.Right)) return i + 1;
  return 0;
}

TPoint TskDialogWnd::ImageOrigin() {
  RECT r{};
  // The title's rectangles are those of the image: a border window shows it, else the dialog itself.
  if (BorderWindow && BorderWindow->BorderWnd)
    GetWindowRect(BorderWindow->BorderWnd->Handle(), &r);
  else
    GetWindowRect(HandledWnd, &r);
  return TPoint{r.left, r.top};
}

// Besides answering a hit code, this moves the hot state to what lies under the cursor. When none
// of its tests settles the matter, it hands back the Result the message came with.
int TskDialogWnd::HitTest(TMessage& Message) {
  RECT wr{};
  GetWindowRect(HandledWnd, &wr);
  const TPoint cursor = SmallPointToPoint(Message.LParam);
  const TPoint origin = ImageOrigin();
  const TPoint p{cursor.X - origin.X, cursor.Y - origin.Y};
  const TRect shadow = ShadowMargins();
  const int closeHeight = TitleButtonHeight(CloseButton.GlyphMaskIndex);
  // Centres the buttons in frame and caption together, below the shadow. With a frame of 4, a
  // caption of 26, a button height of 18 and a top shadow of 10, the band runs from (30 - 18) / 2
  // + 10 = 16 to 34.
  const int top = (StdFrameWidth(true) + CaptionHeight(true) - closeHeight) / 2 + shadow.Top;
  if (InRange(p.Y, top, top + closeHeight)) {
    const int left = FrameWidth(true) + shadow.Left;
    if (InRange(p.X, left, left + GetSystemMetrics(SM_CXSMICON))) {
      SetHotButton(HTSYSMENU, false);
      return HTSYSMENU;
    }
    const int index = ButtonIndexAt(p.X);
    const int count = (HasSysMenu() ? 1 : 0) + (HasMaxButton() ? 1 : 0) +
                      (HasMinButton() || IsIconic(HandledWnd) ? 1 : 0) + (HasHelpButton() ? 1 : 0);
    const int code = index < 1 || index > count ? HTCAPTION : ButtonHitCode(index);
    if (code == HTNOWHERE) return HTNOWHERE;
    if (code != -2) {
      SetHotButton(code, true);
      return code;
    }
  }
  if (IsZoomed(HandledWnd)) {
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    const int x = cursor.X - wr.left, y = cursor.Y - wr.top;
    // The rim is 2 pixels wide at the left and top and 4 at the right and bottom: in a window 1000
    // wide, an x of 0, 1 or from 996 up lies on it.
    if (!(x >= 2 && x < w - 4 && y >= 2 && y < h - 4)) {
      SetHotButton(0, true);
      return kHitError;
    }
  }
  return int(Message.Result);
}

void TskDialogWnd::SetHotButton(int HitCode, bool Repaint) {
  // While the code stays the same nothing is touched, so a held button keeps its pressed state and
  // no repaint is spent; moving to another code drops the press.
  if (HitCode == MouseHitCode) return;
  if (CaptionBtnRec* old = ButtonOf(MouseHitCode)) {
    old->State = 0;
    if (Repaint) RepaintTitleButton(MouseHitCode);
  }
  MouseHitCode = HitCode;
  DialogBtnPressed = false;
  if (CaptionBtnRec* hot = ButtonOf(HitCode)) {
    hot->State = 1;
    if (Repaint) RepaintTitleButton(HitCode);
  }
}

// Unlike SetHotButton, this goes on when the code is unchanged, since hovering has usually made
// the button hot before the press. The command itself waits for ButtonUp.
void TskDialogWnd::SetPressedButton(int HitCode) {
  if (CaptionBtnRec* old = ButtonOf(MouseHitCode)) old->State = 0;
  if (MouseHitCode != 0) RepaintTitleButton(MouseHitCode);
  MouseHitCode = HitCode;
  CaptionBtnRec* pressed = ButtonOf(HitCode);
  const bool maxPressable = MaxEnabled() || (IsZoomed(HandledWnd) && RestoreEnabled());
  if (pressed && (HitCode != HTMAXBUTTON || maxPressable)) pressed->State = 2;
  DialogBtnPressed = true;
  RepaintTitleButton(HitCode);
}

void TskDialogWnd::PopupSystemMenu(int X, int Y) {
  PopupSysMenu->UpdateItems();
  PopupSysMenu->SetWindowHandle(HandledWnd);
  PopupSysMenu->Popup(X, Y);
}

bool TskDialogWnd::HandleMouseMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCHITTEST: {
      const int code = HitTest(Message);
      // For these two codes the window's own procedure gives the answer, and no title button stays
      // hot.
      if (code == HTNOWHERE || code == HTCAPTION) {
        CallOwn(Message);
        SetHotButton(0, true);
      } else {
        Message.Result = code;
      }
      return true;
    }
    case WM_NCLBUTTONDOWN:
      NcLButtonDown(Message);
      return true;
    case WM_NCLBUTTONUP:
    case WM_LBUTTONUP:
      ButtonUp(Message);
      return true;
    case WM_NCLBUTTONDBLCLK:
      NcDoubleClick(Message);
      return true;
    case WM_NCRBUTTONDOWN:
      // The press is swallowed because the system menu opens on the release, in NcRButtonUp.
      if (Message.WParam == HTCAPTION || Message.WParam == HTSYSMENU) return true;
      return false;
    case WM_NCRBUTTONUP:
      NcRButtonUp(Message);
      return true;
  }
  return false;
}

int TskDialogWnd::BorderHitCode(TMessage& Message) {
  int code = int(Message.WParam);
  if (BorderWindow && code == kHitError) code = BorderWindow->HitTest(Message);
  return code;
}

void TskDialogWnd::NcLButtonDown(TMessage& Message) {
  int code = int(Message.WParam);
  if (BorderWindow && code == HTOBJECT) return CallOwn(Message);
  code = BorderHitCode(Message);
  // Sizing codes are taken as they came, since HitTest has none of its own for the edges; other
  // codes are worked out afresh from the cursor.
  if (!InRange(code, HTLEFT, HTBOTTOMRIGHT)) code = HitTest(Message);
  RECT wr{};
  GetWindowRect(HandledWnd, &wr);
  if (code == HTSYSMENU) {
    SetHotButton(0, true);
    // Screen coordinates just under the title icon: with the window at (100, 50), both frame
    // widths 4 and an icon height of 16, the menu opens at (104, 70).
    return PopupSystemMenu(wr.left + FrameWidth(true),
                           wr.top + StdFrameWidth(true) + GetSystemMetrics(SM_CYSMICON));
  }
  if (ButtonOf(code) || InRange(code, kFirstMdiButton, kLastMdiButton)) return SetPressedButton(code);
  if (IsIconic(HandledWnd)) {
    SendMessageW(HandledWnd, WM_SYSCOMMAND, kDragMove, 0);
    return;
  }
  SetHotButton(0, true);
  const int y = SmallPointToPoint(Message.LParam).Y - wr.top;
  // A press below the title of a maximized dialog may activate it but must not start a move or a
  // resize.
  if (IsZoomed(HandledWnd) && y >= StdFrameWidth(true) + CaptionHeight(true)) {
    if (GetActiveWindow() != HandledWnd) SetFocus(HandledWnd);
    return;
  }
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TskBlendOnMoving* blend = manager ? manager->AnimEffects()->BlendOnMoving() : nullptr;
  if (code == HTCAPTION && blend && blend->Active && blend->BlendValue != 255) {
    // The image is redrawn before the move starts, because PaintAll returns at once while
    // BlendMoving is set.
    SkinData->BackgroundChanged = true;
    DialogActive = true;
    PaintAll();
    return StartDialogBlendOnMoving();
  }
  Message.WParam = WPARAM(code);
  CallOwn(Message);
}

void TskDialogWnd::ButtonUp(TMessage& Message) {
  const int code = BorderHitCode(Message);
  const TPoint cursor = SmallPointToPoint(Message.LParam), origin = ImageOrigin();
  const TPoint at{cursor.X - origin.X, cursor.Y - origin.Y};
  // Read before the switch, because SetHotButton clears DialogBtnPressed when the hot code
  // changes.
  const bool pressed = DialogBtnPressed;
  switch (code) {
    case HTMINBUTTON:
      if (pressed && !PtInRect(MinButton.Rect, at)) return CallOwn(Message);
      SetHotButton(0, true);
      if (pressed)
        SendMessageW(HandledWnd, WM_SYSCOMMAND, IsIconic(HandledWnd) ? SC_RESTORE : SC_MINIMIZE, 0);
      break;
    case HTMAXBUTTON:
      if (IsIconic(HandledWnd) && !MaxEnabled()) break;
      SetHotButton(0, true);
      if (pressed) {
        SendMessageW(HandledWnd, WM_SYSCOMMAND, IsZoomed(HandledWnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
        PopupSysMenu->UpdateItems();
      }
      break;
    case HTCLOSE:
      if (!pressed) {
        SetHotButton(0, true);
        break;
      }
      CloseButton.State = 0;
      SetHotButton(0, true);
      SendMessageW(HandledWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      // Closing may have destroyed the window or detached this handler, and then the remaining
      // work is skipped. A dialog that refused to close carries on and gets its button state
      // reset.
      if (!IsWindow(HandledWnd) || Detached) return;
      FreeButtonAnimations();
      if (IsWindowVisible(HandledWnd)) SetHotButton(0, true);
      break;
    case HTHELP:
      if (pressed) {
        SendMessageW(HandledWnd, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
        SetHotButton(0, true);
        PopupSysMenu->UpdateItems();
        SendMessageW(HandledWnd, WM_NCPAINT, 1, 0);
      } else {
        SetHotButton(0, true);
      }
      break;
    default:
      return CallOwn(Message);
  }
  DialogBtnPressed = false;
  Message.WParam = 0;
}

void TskDialogWnd::NcDoubleClick(TMessage& Message) {
  if (Message.WParam == HTCAPTION) {
    if (MaxEnabled() || RestoreEnabled()) {
      // A minimized dialog counts as one to restore, so the double click brings it back before it
      // can be maximized.
      const bool restore = IsZoomed(HandledWnd) || IsIconic(HandledWnd);
      SendMessageW(HandledWnd, WM_SYSCOMMAND, restore ? SC_RESTORE : SC_MAXIMIZE, 0);
      PopupSysMenu->UpdateItems();
    }
    Message.WParam = 0;
  } else if (Message.WParam == HTSYSMENU) {
    SendMessageW(HandledWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
}

void TskDialogWnd::NcRButtonUp(TMessage& Message) {
  const int code = BorderHitCode(Message);
  if (code != HTCAPTION && code != HTSYSMENU) return Inherited(Message);
  SetHotButton(0, true);
  POINT cursor{};
  GetCursorPos(&cursor);
  PopupSystemMenu(cursor.x, cursor.y);
}

}  // namespace tk
