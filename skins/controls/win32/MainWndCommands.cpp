// The base skin handler's part of the skin command message, while a skin is active: what it answers for
// the window, and what it does before the control underneath answers too.
#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/WindowFace.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/SkinCommandHandler.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Control.h"

namespace tk {
// Dispatches on the command in the high word of wParam; WndProc calls it only while the skin
// data's manager is active. A case that ends in break falls through to PassOn, so the replaced
// procedure sees the command too, while a case that returns gives the final answer itself. For new
// skin, removal and refresh, lParam names the manager concerned, and another manager's command is
// passed on without touching this window. For other commands lParam is a pointer, a DC or unused.
void TskMainWnd::HandleCommand(TMessage& Message) {
  const bool ofOurManager = Message.LParam == LPARAM(SkinData->GetSkinManager());
  switch (HIWORD(Message.WParam)) {
    case CmdSetNewSkin:
      if (ofOurManager) {
        SkinData->UpdateIndexes();
        SkinData->BackgroundChanged = true;
        BroadcastSkinCommand(SkinData->OwnerControl, HandledWnd, Message);
      }
      break;
    case CmdRemoveSkin:
      if (ofOurManager) RestoreNativeLook();
      break;
    case CmdRefresh:
      if (!ofOurManager) break;
      SkinData->UpdateIndexes();
      SkinData->BackgroundChanged = true;
      SkinData->SetUpdating(false);
      // A hidden window gets its new indexes but neither paints nor tells its children, and the
      // command still ends here.
      if (IsWindowVisible(HandledWnd)) {
        SendMessageW(HandledWnd, WM_PAINT, 0, 0);
        BroadcastSkinCommand(SkinData->OwnerControl, HandledWnd, Message);
      }
      return;
    case CmdParentUpdated:
      if (!SkinData->IsUpdating) break;
      SkinData->IsUpdating = false;
      SkinData->IsUpdating = SkinData->CheckUpdating();
      // The redraw waits until the recheck finds no update pending; if one is, the window stays
      // marked and a later CmdParentUpdated tries again.
      if (!SkinData->IsUpdating)
        RedrawWindow(HandledWnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
      return;
    case CmdIsHandled:
      Message.Result = 1;
      return;
    case CmdIsUpdating:
      Message.Result = SkinData->CheckUpdating() ? 1 : 0;
      return;
    case CmdSetSection:
      if (Message.LParam)
        SkinData->SetSkinSection(reinterpret_cast<const TskSectionInfo*>(Message.LParam)->SectionName);
      break;
    case CmdHasNonUniformBg:
      if (!SkinData->OwnerControl) break;
      HandleSkinCommand(Message, SkinData);
      return;
    case CmdGetBgColor:
      // The control answers first. Zero counts as no answer, so a control that really reports
      // colour 0 also gets the skin's background colour.
      PassOn(Message);
      if (Message.Result == 0) Message.Result = SkinData->GetBackgroundColor(0, HandledWnd);
      return;
    case CmdBorderToCache:
      PaintWindowToCache(SkinData, HandledWnd, /*borderOnly=*/false);
      break;
    case CmdGetBackground:
      if (Message.LParam)
        SkinData->FillBackgroundInfo(*reinterpret_cast<TsBackgroundInfo*>(Message.LParam), 0, HandledWnd);
      return;
    case CmdGetCommonData:
      // The pointer stays the handler's: it may be OwnedSkinData, which is freed with the handler.
      Message.Result = reinterpret_cast<LRESULT>(SkinData);
      return;
    case CmdSetPrintTarget:
      if (Message.LParam)
        SkinData->StateFlags |= kStatePrinting;
      else
        SkinData->StateFlags &= ~kStatePrinting;
      SkinData->PrintTarget = reinterpret_cast<HDC>(Message.LParam);
      break;
    case CmdGetApplication:
      Message.Result = reinterpret_cast<LRESULT>(Application);
      return;
  }
  PassOn(Message);
}

}  // namespace tk
