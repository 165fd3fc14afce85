// Helpers of the tests that free forms and controls inside their own messages: a watcher told of the
// freeing, and the closes a user makes that reach a form's OnClose.
#pragma once

#include <windows.h>

#include "toolkit/classes/Component.h"

namespace controlstest {

// Tells when the component it watches is freed.
class TFreeWatch : public tk::TComponent {
 public:
  explicit TFreeWatch(tk::TComponent* watched) : tk::TComponent(nullptr) { watched->FreeNotification(this); }
  bool Freed = false;
  void Notification(tk::TComponent* component, tk::TOperation operation) override {
    tk::TComponent::Notification(component, operation);
    if (operation == tk::opRemove) Freed = true;
  }
};

// The closes a user makes. The close button is pressed the way each test's frame draws it.
enum class TUserClose { CloseButton, AltF4, CloseSent, ClosePosted, SystemCommandClose };

// Makes `close` on `wnd`, but for the close button; the posted ones are handled by the next messages.
inline void MakeKeyOrMessageClose(HWND wnd, TUserClose close) {
  const LPARAM altF4 = LPARAM(MapVirtualKeyW(VK_F4, MAPVK_VK_TO_VSC)) << 16 | 0x20000000;
  switch (close) {
    case TUserClose::CloseButton:
      return;
    case TUserClose::AltF4:
      PostMessageW(wnd, WM_SYSKEYDOWN, VK_F4, 1 | altF4);
      PostMessageW(wnd, WM_SYSKEYUP, VK_F4, LPARAM(0xC0000001) | altF4);
      return;
    case TUserClose::CloseSent:
      SendMessageW(wnd, WM_CLOSE, 0, 0);
      return;
    case TUserClose::ClosePosted:
      PostMessageW(wnd, WM_CLOSE, 0, 0);
      return;
    case TUserClose::SystemCommandClose:
      SendMessageW(wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return;
  }
}

}  // namespace controlstest
