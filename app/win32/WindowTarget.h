// The main window as the place where a translation worker's outcome goes: one posted message per request,
// with the toolkit's token in LParam, which the window's handler takes (TakePrivatePost).
#pragma once

#include "app/MyThread.h"
#include "app/win32/ProgramMessages.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TWindowTarget : public ITranslationTarget {
 public:
  explicit TWindowTarget(HWND window) : FWindow(window) {}
  // A refused post is tried again while the window exists; a destroyed window takes nothing more.
  TDelivery Deliver(TTranslateMessage message) override;

 private:
  HWND FWindow;
};

}  // namespace tk
