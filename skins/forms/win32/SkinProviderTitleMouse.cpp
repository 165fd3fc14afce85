// The title's share of the form's mouse messages: the hit-test answer, hovering, right clicks and double
// clicks on the caption and the icon, the mouse leaving, and the wheel. The left button's presses and
// releases are in SkinProviderTitleClicks.cpp, the rmBorder outline in SkinProviderFrameDragging.cpp.
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemMenu.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/PopupMenu.h"

namespace tk {

namespace {

// The taskbar asks for the window menu (shift + right click on the button).
constexpr UINT kTaskbarWindowMenu = 0x313;

bool IsAnswerOfTitle(Longint code) {
  switch (code) {
    case HTNOWHERE:
    case HTCLIENT:
    case HTCAPTION:
    case HTMENU:
      return false;
    default:
      return code < HTLEFT || code > HTBOTTOMRIGHT;
  }
}

bool IsHoverElement(Longint code) {
  switch (code) {
    case teMinimize:
    case teMaximize:
    case teClose:
    case teHelp:
    case teMdiClose:
    case teMdiRestore:
    case teMdiMinimize:
      return true;
    default:
      return (code >= teUserButton && code <= teUserButton + 100) ||
             (code >= teTitleBarItem && code <= teTitleBarItem + 100);
  }
}

}  // namespace

bool TsSkinProvider::TitleMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCHITTEST:
      WMNCHitTest(Message);
      return true;
    case WM_NCMOUSEMOVE:
      // A disabled form's title stays as it is.
      if (!OwnerForm->Enabled()) return true;
      if (SkinManagerServices().SetHotControl && FormWnd())
        SkinManagerServices().SetHotControl(Manager(), FormWnd());
      if (!HandleNcMouseMove(Message)) PassOn(Message);
      return true;
    case WM_NCLBUTTONDOWN:
      WMNCLButtonDown(Message);
      return true;
    case WM_NCLBUTTONUP:
    case WM_LBUTTONUP:
      WMNCLButtonUp(Message);
      return true;
    case WM_NCLBUTTONDBLCLK:
      WMNCLButtonDblClk(Message);
      return true;
    case WM_NCRBUTTONDOWN:
      // The menu opens on the release; the system must not open its own on the press.
      if (Message.WParam != HTCAPTION && Message.WParam != HTSYSMENU) PassOn(Message);
      return true;
    case WM_NCRBUTTONUP:
      WMNCRButtonUp(Message);
      return true;
    case WM_MOUSEMOVE:
      PassOn(Message);
      FrameDragMouseMove(Message);
      return true;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      PassOn(Message);
      // The button-up that would end the outline may never come.
      if (Message.Msg == WM_CANCELMODE || HWND(Message.LParam) != FormWnd()) CancelFrameDrag();
      return true;
    case WM_MOUSELEAVE:
    case CM_MOUSELEAVE:
      SetHotElement(teNoneUntilMoved, true);
      CaptionBtnPressed = false;
      PassOn(Message);
      return true;
    case kTaskbarWindowMenu: {
      const TPoint at = SmallPointToPoint(Message.LParam);
      ShowSystemMenu(at.X, at.Y);
      return true;
    }
    case WM_CONTEXTMENU:
      if (OwnerForm->PopupMenu() && Manager())
        Manager()->SkinableMenus()->HookMenuComponent(OwnerForm->PopupMenu(), Manager()->SkinnedPopups());
      PassOn(Message);
      return true;
    case WM_INITMENUPOPUP:
      // Without skinned popups the system's own window list stays; the form's menus are prepared as ever.
      if (!Manager() || !Manager()->SkinnedPopups() || !BuildWindowMenu(Message)) PassOn(Message);
      return true;
    case WM_ENTERMENULOOP:
      EnterMenuLoop();
      PassOn(Message);
      return true;
    case WM_EXITMENULOOP:
      ExitMenuLoop();
      PassOn(Message);
      return true;
    case CM_MOUSEWHEEL:
      PassOn(Message);
      RouteMouseWheel(Message);
      return true;
    default:
      return false;
  }
}

void TsSkinProvider::WMNCHitTest(TMessage& Message) {
  if (InitPending) {
    InitPending = false;
    InitRuntime();
  }
  if (CaptionHeight(false) == 0 || !DrawNonClientArea()) return PassOn(Message);
  const TPoint cursor = SmallPointToPoint(Message.LParam);
  const Longint code = HitTestTitle(cursor);
  const bool systemButton = code == teMinimize || code == teMaximize || code == teClose;
  if (systemButton && OwnerForm->FormStyle() == fsMDIChild) SetSysMenuStyle(true);
  if (IsAnswerOfTitle(code)) {
    Message.Result = code;
    return;
  }
  if (GripShown() && InSizeGrip(ScreenToFormPoint(cursor.X, cursor.Y))) {
    Message.Result = HTBOTTOMRIGHT;
    return;
  }
  // The form's own procedure has the last word on its caption, menu, edges and client area.
  PassOn(Message);
}

bool TsSkinProvider::HandleNcMouseMove(TMessage& Message) {
  const TPoint cursor = SmallPointToPoint(Message.LParam);
  const Longint code = HitTestTitle(cursor);
  Message.WParam = WPARAM(code);
  if (IsHoverElement(code)) {
    SetHotElement(code, true);
    return true;
  }
  SetHotElement(teNone, true);
  return false;
}

void TsSkinProvider::WMNCRButtonUp(TMessage& Message) {
  if (!HasBorder()) return PassOn(Message);
  const TPoint cursor = SmallPointToPoint(Message.LParam);
  const Longint code = HitTestTitle(cursor);
  if (code != HTCAPTION && code != HTSYSMENU) return;
  SetHotElement(teNone, true);
  CaptionBtnPressed = false;
  ShowSystemMenu(cursor.X, cursor.Y);
}

}  // namespace tk
