// The frame bookkeeping shared by the handlers of self-painting scrolled windows.
#include "skins/controls/win32/BaseWnd.h"

#include "skins/controls/win32/WindowFace.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinMessages.h"

namespace tk {

// Filters a control's messages while a skin is active; when Skinned() is false, TskScrollWnd gets
// them untouched. WndProc looks at skin commands first, then at the messages it must act on before
// the base class or answer alone, and after the base class has run it repaints the frame where the
// enabled state changed.
TK_IMPLEMENT_CLASS(TskBaseWnd, TskScrollWnd)

bool TskBaseWnd::Skinned() const {
  return !Detached && SkinData && SkinData->IsSkinned() && SkinData->GetSkinManager() &&
         SkinData->GetSkinManager()->Active();
}

void TskBaseWnd::RepaintFrame() {
  if (IsWindowVisible(HandledWnd)) SendMessageW(HandledWnd, WM_NCPAINT, 0, 0);
}

void TskBaseWnd::WndProc(TMessage& Message) {
  if (!Skinned()) {
    TskScrollWnd::WndProc(Message);
    return;
  }
  if (Message.Msg == SkinCommandMessage) {
    switch (HIWORD(Message.WParam)) {
      case CmdRefresh:
        if (Message.LParam != LPARAM(SkinData->GetSkinManager())) break;
        // The base class refreshes first, so the frame is painted after it. A refresh meant for
        // another manager leaves the switch and reaches the base class without the frame repaint.
        TskScrollWnd::WndProc(Message);
        RepaintFrame();
        return;
      case CmdBorderToCache:
        PaintWindowToCache(SkinData, HandledWnd, /*borderOnly=*/false);
        break;
    }
  }
  switch (Message.Msg) {
    case WM_SIZE:
    case WM_EXITSIZEMOVE:
      SkinData->BackgroundChanged = true;
      break;
    case WM_SETCURSOR:
      Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
      return;
    case SkinnedFrameSwallowedMessage:
      return;
  }
  TskScrollWnd::WndProc(Message);
  switch (Message.Msg) {
    case WM_ENABLE:
    case CM_ENABLEDCHANGED:
      RepaintFrame();
      break;
  }
}

}  // namespace tk
