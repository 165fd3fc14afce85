// The viewer's context menu. It opens from the right-button release (so that the document has handled the
// click first: selection, OnRPRightClick), not from the WM_CONTEXTMENU that the release's default handling
// sends; that message is used only for the keyboard's menu request and for hosted controls with menus of
// their own. An in-place editor of a table cell opens the menu of the outermost control.
#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RichPane.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

TCustomRichPane* TCustomRichPane::RootHostPane() {
  auto* root = dynamic_cast<TRichPaneRPData*>(RPData()->GetAbsoluteRootData());
  auto* pane = root ? dynamic_cast<TCustomRichPane*>(root->Host()->GetControl()) : nullptr;
  return pane ? pane : this;
}

void TCustomRichPane::PopupContextMenu(int x, int y) {
  if (ComponentState().Contains(csDesigning) || !FStyle || !HandleAllocated()) return;
  TPoint client{x, y};
  AdjustPopupMenuPos(client);
  const TPoint screen = ClientToScreen(client);
  TCustomRichPane* host = RootHostPane();
  bool handled = false;
  host->DoContextPopup(host->ScreenToClient(screen), handled);
  if (handled) return;
  IControlPopupMenu* menu = GetPopupMenu();  // this control's, else the nearest parent's
  if (!menu || !menu->AutoPopup()) return;
  // A drag or a pressed button elsewhere lets go before the menu takes over.
  if (HWND capture = ::GetCapture()) ::SendMessageW(capture, WM_CANCELMODE, 0, 0);
  menu->PopupFor(this, screen.X, screen.Y);
}

void TCustomRichPane::WMContextMenuRichPane(TMessage& message) {
  if (ComponentState().Contains(csDesigning)) return Inherited(&ClassInfo, message);
  const TPoint screen = SmallPointToPoint(message.LParam);
  if (screen.X == -1 && screen.Y == -1) {
    TCustomRichPane* host = RootHostPane();
    if (host == this) return Inherited(&ClassInfo, message);
    if (host->HandleAllocated())
      message.Result = host->Perform(WM_CONTEXTMENU, message.WParam, message.LParam);
    return;
  }
  // A hosted control with a menu of its own shows that one.
  if (TControl* child = ControlAtPos(ScreenToClient(screen), true, true)) {
    if (child != this && child->PopupMenu() && child->PopupMenu() != PopupMenu())
      return Inherited(&ClassInfo, message);
  }
  message.Result = 1;  // the right-button release opens the menu
}

}  // namespace tk
