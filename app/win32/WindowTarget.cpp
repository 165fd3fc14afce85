// Posting the worker's outcome to the main window.
#include "app/win32/WindowTarget.h"

#include "toolkit/controls/SelfPostedMessages.h"

namespace tk {

TDelivery TWindowTarget::Deliver(TTranslateMessage message) {
  const UINT id = message == TTranslateMessage::Done ? WM_TRANSLATE_DONE : WM_TRANSLATE_FAILED;
  // Any process can post these numbers: the token tells the window's handler the worker's own.
  if (PostPrivateMessage(FWindow, id, 0)) return TDelivery::Delivered;
  return IsWindow(FWindow) ? TDelivery::Retry : TDelivery::Gone;
}

}  // namespace tk
