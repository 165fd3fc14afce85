// Posting the worker's outcome to the main window.
#include "app/win32/WindowTarget.h"

namespace tk {

TDelivery TWindowTarget::Deliver(TTranslateMessage message) {
  const UINT id = message == TTranslateMessage::Done ? WM_TRANSLATE_DONE : WM_TRANSLATE_FAILED;
  if (PostMessageW(FWindow, id, 0, 0)) return TDelivery::Delivered;
  return IsWindow(FWindow) ? TDelivery::Retry : TDelivery::Gone;
}

}  // namespace tk
