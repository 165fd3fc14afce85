// The left button on the title: a press makes an element pressed (or starts a move), the release over the
// same element runs its command, and a double click on the caption or the icon maximizes or closes.
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SystemSettings.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/InteractionBindings.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemMenu.h"
#include "skins/forms/win32/TitleBar.h"
#include "skins/forms/win32/TitleButtons.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// Set by a double click on the icon while a click on it waits for one: the menu must not open after.
bool iconDoubleClicked = false;

bool SkinnedPopupsOn(TsSkinManager* manager) { return manager && manager->SkinnedPopups(); }

TsTitleButton* UserButtonOf(TsTitleButtons* buttons, Longint code) {
  const Longint index = code - teUserButton;
  if (!buttons || code < teUserButton || index >= buttons->Count()) return nullptr;
  return buttons->Items(int(index));
}

}  // namespace

TPoint TsSkinProvider::SystemMenuPoint() {
  const TPoint origin = FormOrigin();
  if (OwnerForm->FormStyle() == fsMDIChild)
    return Point(origin.X, origin.Y + SysCaptionHeight() + 4 - (FormIconic() ? 16 : 0));
  return Point(origin.X + GetFrameWidth(false),
               origin.Y + BorderWidthStd(true) + TitleIconHeight() + StdFrameWidth(true));
}

void TsSkinProvider::TakeBorderWindowHit(TMessage& Message) {
  // The form's own hit test knows nothing of the buttons the border window draws.
  if (Message.WParam == WPARAM(-1) && ExtBorderForm) Message.WParam = WPARAM(ExtBorderForm->HitTest(Message));
}

void TsSkinProvider::WMNCLButtonDown(TMessage& Message) {
  TakeBorderWindowHit(Message);
  const Longint code = Longint(Message.WParam);
  if (!DrawNonClientArea()) {
    if (code != HTSYSMENU) return PassOn(Message);
    HotElement = teNone;
    CaptionBtnPressed = false;
    TPoint at = SystemMenuPoint();
    if (OwnerForm->FormStyle() == fsMDIChild) at.Y += CaptionHeight(false);
    return ShowSystemMenu(at.X, at.Y);
  }
  if (ExtBorderForm && code == HTOBJECT) return PassOn(Message);
  if (code == HTSYSMENU) {
    Message.Result = 0;
    PassOn(Message);
    if (Message.Result != 0) return;
    SetHotElement(teNone, true);
    CaptionBtnPressed = false;
    if (!SkinnedPopupsOn(Manager())) {
      // A double click on the icon closes the form instead: give it the time to arrive.
      iconDoubleClicked = false;
      WaitWithMessages(200);
      if (iconDoubleClicked || FormBeingDestroyed()) return;
    }
    const TPoint at = SystemMenuPoint();
    return ShowSystemMenu(at.X, at.Y);
  }
  if (code == HTMENU) return PassOn(Message);
  if (!NcButtonDownOnElement(Message, code)) NcButtonDownElsewhere(Message, code);
}

bool TsSkinProvider::NcButtonDownOnElement(TMessage& Message, Longint code) {
  switch (code) {
    case teMdiMinimize:
    case teMdiRestore:
      if (TsSkinProvider* child = MaxMdiChildProvider; child && child->SysMenu) {
        const bool enabled =
            code == teMdiMinimize ? child->SysMenu->EnabledMin() : child->SysMenu->EnabledRestore();
        if (!enabled) return true;
      }
      [[fallthrough]];
    case teMinimize:
    case teMaximize:
    case teClose:
    case teHelp:
    case teMdiClose:
      PressElement(code);
      return true;
    default:
      break;
  }
  if (TsTitleButton* button = UserButtonOf(TitleButtons(), code)) {
    PressElement(code);
    const TPoint cursor = SmallPointToPoint(Message.LParam);
    if (button->OnMouseDown) button->OnMouseDown(button, mbLeft, TShiftState{}, cursor.X, cursor.Y);
    return true;
  }
  if (TskTitleBarItem* item = TitleBarItemOf(code)) {
    PressElement(code);
    const TPoint cursor = SmallPointToPoint(Message.LParam);
    item->MouseDown(mbLeft, TShiftState{}, cursor.X, cursor.Y);
    // A drop-down menu took the release: the press is over, and the next move lights the item again.
    if (!item->Pressed && ElementPressed(code)) {
      CaptionBtnPressed = false;
      HotElement = teNoneUntilMoved;
    }
    return true;
  }
  return false;
}

void TsSkinProvider::NcButtonDownElsewhere(TMessage& Message, Longint code) {
  HWND wnd = FormWnd();
  if (FormIconic()) return InteractionBindings().RunSystemMove(wnd);
  SetHotElement(teNone, true);
  const TPoint cursor = SmallPointToPoint(Message.LParam);
  RECT window{};
  GetWindowRect(wnd, &window);
  if (FormZoomed() && cursor.Y - window.top < StdFrameWidth(true) + CaptionHeight(true)) {
    // A maximized form stays where it is: the click only activates it.
    if (GetActiveWindow() != wnd && OwnerForm->Enabled()) SetFocus(wnd);
    return;
  }
  if (!SystemSettingOn(SPI_GETDRAGFULLWINDOWS)) return PassOn(Message);
  if (ResizeMode() == rmBorder && OwnerForm->Enabled()) {
    if (code == HTCAPTION) PassOn(Message);
    const bool sizing = code >= HTLEFT && code <= HTBOTTOMRIGHT;
    // The sizing command carries the edge as the system's own does (WMSZ_LEFT for HTLEFT and on).
    const WPARAM command = sizing ? SC_SIZE + WPARAM(code - HTLEFT + WMSZ_LEFT) : SC_MOVE;
    SendMessageW(wnd, WM_SYSCOMMAND, command, 0);
    return BeginFrameDrag(cursor.X, cursor.Y);
  }
  TsSkinManager* manager = Manager();
  const TskBlendOnMoving* blend = manager ? manager->AnimEffects()->BlendOnMoving() : nullptr;
  const bool blending = code == HTCAPTION && OwnerForm->FormStyle() != fsMDIChild && blend && blend->Active &&
                        blend->BlendValue != 255 && AllowBlendOnMoving();
  if (!blending) return PassOn(Message);
  if (!FormIsActive) {
    FormIsActive = true;
    SkinData()->BackgroundChanged = true;
  }
  SetFocus(wnd);
  StartBlendOnMoving();
}

void TsSkinProvider::WMNCLButtonUp(TMessage& Message) {
  if (!DrawNonClientArea() || !OwnerForm->Enabled()) return PassOn(Message);
  if (Message.Msg == WM_NCLBUTTONUP) TakeBorderWindowHit(Message);
  // A release over the client area ends a press that began on the title (or an outline drag).
  const Longint code = Message.Msg == WM_NCLBUTTONUP ? Longint(Message.WParam)
                       : CaptionBtnPressed           ? PressedElement
                                                     : HTCLIENT;
  // Whatever happens, the button is up: nothing stays pressed.
  ScopeGuard released([] { CaptionBtnPressed = false; });
  // An item pressed and let go elsewhere takes no click, and takes the next press again.
  if (TskTitleBarItem* pressed = TitleBarItemOf(PressedElement);
      pressed && CaptionBtnPressed && code != PressedElement) {
    pressed->Pressed = false;
    pressed->SetState(0);
  }
  if (NcButtonUpOnSystemButton(Message, code)) return;
  if (TsTitleButton* button = UserButtonOf(TitleButtons(), code)) {
    if (ElementPressed(code) && button->OnMouseUp) {
      const TPoint cursor = ScreenPointOfMouse(Message);
      button->OnMouseUp(button, mbLeft, TShiftState{}, cursor.X, cursor.Y);
    }
    CaptionBtnPressed = false;
    return SetHotElement(teNone, true);
  }
  if (TskTitleBarItem* item = TitleBarItemOf(code)) return NcButtonUpOnTitleItem(Message, code, item);
  NcButtonUpElsewhere(Message);
}

bool TsSkinProvider::NcButtonUpOnSystemButton(TMessage& Message, Longint code) {
  HWND wnd = FormWnd();
  const bool pressed = ElementPressed(code);
  switch (code) {
    case teMinimize: {
      const TPoint cursor = ScreenPointOfMouse(Message);
      if (!pressed || !PtInRect(MinBtn.Rect, ScreenToFormPoint(cursor.X, cursor.Y))) {
        SetHotElement(teNone, true);
        PassOn(Message);
        return true;
      }
      SetHotElement(teNone, true);
      const bool mainForm = Application && Application->MainForm() == OwnerForm;
      if (mainForm) NoShowAnimation = true;
      SendMessageW(wnd, WM_SYSCOMMAND, FormIconic() ? SC_RESTORE : SC_MINIMIZE, 0);
      if (mainForm) NoShowAnimation = false;
      SkinData()->BackgroundChanged = true;
      return true;
    }
    case teMaximize:
      if (!SysMenu || !(SysMenu->EnabledMax() || (FormZoomed() && SysMenu->EnabledRestore()))) return true;
      SetHotElement(teNone, true);
      if (!pressed) {
        PassOn(Message);
        return true;
      }
      if (OwnerForm->FormStyle() == fsMDIChild) MaxMdiChildProvider = nullptr;
      SendMessageW(wnd, WM_SYSCOMMAND, FormZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
      if (SysMenu) SysMenu->UpdateItems(false);
      return true;
    case teClose:
      if (!pressed) return true;
      CloseBtn.State = 0;
      {
        // The close may free the form, and the provider with it.
        const TAlive alive(this);
        SendMessageW(wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (!alive || FormBeingDestroyed()) return true;
      }
      StopCaptionAnimations();
      if (IsWindowVisible(wnd)) {
        SkinData()->BackgroundChanged = true;
        SetHotElement(teNone, true);
      }
      return true;
    case teHelp:
      if (pressed) {
        SendMessageW(wnd, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
        SetHotElement(teNone, true);
        if (SysMenu) SysMenu->UpdateItems(false);
        CaptionBtnPressed = false;
        OwnerForm->Perform(WM_NCPAINT, 0, 0);
      } else {
        SetHotElement(teNone, true);
      }
      return true;
    case teMdiClose:
    case teMdiRestore:
    case teMdiMinimize:
      if (pressed) MdiButtonUp(code);
      return true;
    default:
      return false;
  }
}

void TsSkinProvider::NcButtonUpOnTitleItem(TMessage& Message, Longint code, TskTitleBarItem* item) {
  if (item->Pressed || ElementPressed(code)) {
    const TPoint cursor = ScreenPointOfMouse(Message);
    item->MouseUp(mbLeft, TShiftState{}, cursor.X, cursor.Y);
  }
  CaptionBtnPressed = false;
  // Released over itself, the item is hot again: the mouse has not left it.
  if (HotElement != code) return SetHotElement(code, true);
  item->SetState(1);
  PaintCaptionButton(code);
}

void TsSkinProvider::MdiButtonUp(Longint code) {
  TCustomForm* child = OwnerForm->ActiveMDIChild();
  if (child && child->HandleAllocated()) {
    const WPARAM command = code == teMdiClose ? SC_CLOSE : code == teMdiRestore ? SC_RESTORE : SC_MINIMIZE;
    if (command == SC_MINIMIZE && MdiParentProvider) MdiParentProvider->SkinData()->BeginUpdate();
    SendMessageW(child->Handle(), WM_SYSCOMMAND, command, 0);
  }
  CaptionBtnPressed = false;
  SetHotElement(teNone, code == teMdiMinimize);
}

void TsSkinProvider::NcButtonUpElsewhere(TMessage& Message) {
  if (FormIconic()) {
    if (!MdiParentProvider) return PassOn(Message);
    const TPoint cursor = ScreenPointOfMouse(Message);
    return ShowSystemMenu(cursor.X, cursor.Y);
  }
  if (ResizeMode() == rmBorder && !FormZoomed() && FrameDragging) return EndFrameDrag();
  PassOn(Message);
}

void TsSkinProvider::WMNCLButtonDblClk(TMessage& Message) {
  if (FrameDragging) EndFrameDrag();
  HWND wnd = FormWnd();
  switch (Message.WParam) {
    case HTCAPTION: {
      const bool offered = HasSystemMenu() && SysMenu && (SysMenu->EnabledMax() || SysMenu->EnabledRestore());
      if (offered || (!HasBorder() && FormIconic()))
        SendMessageW(wnd, WM_SYSCOMMAND, FormZoomed() || FormIconic() ? SC_RESTORE : SC_MAXIMIZE, 0);
      else if (FormIconic())
        SendMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
      if (SysMenu && !FormBeingDestroyed()) SysMenu->UpdateItems(false);
      Message.WParam = 0;
      return;
    }
    case HTSYSMENU:
      iconDoubleClicked = true;
      OwnerForm->Close();
      return;
    default:
      PassOn(Message);
      return;
  }
}

}  // namespace tk
