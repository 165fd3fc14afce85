// The floating host of a control: made for it, following it, gone after it.
#include "toolkit/controls/FloatingDockForm.h"

#include "toolkit/controls/DockObject.h"

namespace tk {

// Hosts one floating control in a tool window and ties the two lives together. CreateFor builds
// the host around a screen rectangle, and docking makes the client fill it. Caption and visibility
// changes travel between them by messages, and the host releases itself when its last client
// leaves.
TK_IMPLEMENT_CLASS(TFloatingDockForm, TCustomForm)
TK_MESSAGES(TFloatingDockForm, TK_MESSAGE(CM_DOCKNOTIFICATION, CMDockNotification),
            TK_MESSAGE(CM_VISIBLECHANGED, CMVisibleChanged), TK_MESSAGE(WM_NCLBUTTONDOWN, WMNCLButtonDown))

TFloatingDockForm::TFloatingDockForm(TComponent* owner) : TCustomForm(owner, CreateNew) {
  SetBorderStyle(bsSizeToolWin);
  SetDockSite(true);
}

TFloatingDockForm* TFloatingDockForm::CreateFor(TControl* client, const TRect& screenRect) {
  auto* host = new TFloatingDockForm(client->Owner());
  host->SetCaption(client->Caption());
  host->PlaceClientArea(screenRect);
  return host;
}

void TFloatingDockForm::PlaceClientArea(const TRect& screenRect) {
  // The system grows the client rectangle by the frame, so left and top turn negative. A client at
  // (300, 400) with 8 pixels of frame at the left and 30 above puts the host at (292, 370).
  RECT frame{0, 0, RectWidth(screenRect), RectHeight(screenRect)};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(Handle(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE)));
  SetBounds(screenRect.Left + frame.left, screenRect.Top + frame.top, frame.right - frame.left,
            frame.bottom - frame.top);
}

void TFloatingDockForm::DoAddDockClient(TControl* client, const TRect&) {
  client->SetParent(this);
  client->SetAlign(alClient);
}

void TFloatingDockForm::DoRemoveDockClient(TControl* client) {
  if (client->Align() == alClient) client->SetAlign(alNone);
  // Freed with its host otherwise: the client leaves before the host goes.
  if (client->Parent() == this) client->SetParent(nullptr);
  if (DockClientCount() == 0 && !ComponentState().Contains(csDestroying)) {
    // With a window, Release only posts a message, so this call can finish before the host is
    // freed.
    Hide();
    Release();
  }
}

void TFloatingDockForm::CMDockNotification(TMessage& message) {
  Inherited(&ClassInfo, message);
  const auto* notify = reinterpret_cast<const TDockNotifyRec*>(message.LParam);
  if (!notify) return;
  if (notify->ClientMsg == WM_SETTEXT && notify->MsgLParam)
    SetCaption(WideString(reinterpret_cast<const WideChar*>(notify->MsgLParam)));
  else if (notify->ClientMsg == CM_VISIBLECHANGED)
    SetVisible(notify->MsgWParam != 0);
}

void TFloatingDockForm::CMVisibleChanged(TMessage& message) {
  Inherited(&ClassInfo, message);
  if (message.WParam) return;
  // Hiding a client may undock others, so the loop runs backwards and checks the index again.
  for (int i = DockClientCount() - 1; i >= 0; --i)
    if (i < DockClientCount()) DockClients(i)->Hide();
}

void TFloatingDockForm::WMNCLButtonDown(TMessage& message) {
  if (message.WParam != HTCAPTION || DockClientCount() != 1 || IsIconic(Handle())) {
    Inherited(&ClassInfo, message);
    return;
  }
  // The inherited handling is skipped on this path, so the host is raised here.
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  DragManager::BeginDock(DockClients(0), /*immediate=*/false, -1);
}

}  // namespace tk
