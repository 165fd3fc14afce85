// The fixed skinned system menu of a skinned system dialog.
#include "skins/forms/win32/DialogSystemMenu.h"

#include "skins/core/SkinCaptions.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Builds a window menu with a fixed set of commands and passes each click on to a dialog. AddItem
// stores the system command in the item's tag and SendCommand reads it back from there, so the tag
// must keep that value. Both SendCommand and UpdateItems do nothing while DialogWnd is null, so
// the link has to be set before the first UpdateItems.
TK_IMPLEMENT_CLASS(TskSystemMenu, TsCustomSysMenu)

TskSystemMenu::TskSystemMenu(TComponent* owner)
    : TsCustomSysMenu(owner),
      miRestore(AddItem("miRestore", kCaptionRestore, SC_RESTORE)),
      miMove(AddItem("miMove", kCaptionMove, SC_MOVE)),
      miSize(AddItem("miSize", kCaptionSize, SC_SIZE)),
      miMinimize(AddItem("miMinimize", kCaptionMinimize, SC_MINIMIZE)),
      miMaximize(AddItem("miMaximize", kCaptionMaximize, SC_MAXIMIZE)),
      miClose(nullptr) {
  // Items stand in the order they are added: the line must go in before Close, which is why
  // miClose starts as null and is made here.
  TMenuItem* line = Create<TMenuItem>(this);
  Items()->Add(line);
  line->SetCaption(cLineCaption);
  miClose = AddItem("miClose", kCaptionClose, SC_CLOSE);
  miClose->SetShortCut(ShortCut(VK_F4, TShiftState{ssAlt}));
}

TMenuItem* TskSystemMenu::AddItem(const AnsiString& name, Word captionId, Word command) {
  TMenuItem* item = Create<TMenuItem>(this);
  Items()->Add(item);
  item->SetName(name);
  item->SetCaption(WideToAnsi(Caption(captionId)));
  item->SetTag(command);
  item->OnClick = TNotifyEvent(this, &TskSystemMenu::SendCommand);
  return item;
}

// Restoring and maximising change what the other items offer.
void TskSystemMenu::SendCommand(TObject* sender) {
  if (!DialogWnd) return;
  const auto command = static_cast<WPARAM>(As<TMenuItem>(sender)->Tag());
  // SendMessageW returns only after the dialog has handled the command, so UpdateItems then reads
  // the new state.
  SendMessageW(DialogWnd->DialogHandle(), WM_SYSCOMMAND, command, 0);
  if (command == SC_RESTORE || command == SC_MAXIMIZE) UpdateItems();
}

void TskSystemMenu::UpdateItems() {
  if (!DialogWnd) return;
  const HWND dialog = DialogWnd->DialogHandle();
  const DialogBorderKind kind = DialogWnd->BorderKind();
  // A fixed dbkSingle frame counts as sizeable here: its Size item is shown, but greyed below.
  const bool sizeable = kind != DialogBorderKind::dbkDialog && kind != DialogBorderKind::dbkNone &&
                        kind != DialogBorderKind::dbkToolWindow;
  miRestore->SetVisible(DialogWnd->RestoreVisible());
  miRestore->SetEnabled(DialogWnd->RestoreEnabled());
  miMove->SetEnabled(!IsZoomed(dialog));
  miSize->SetVisible(sizeable);
  miSize->SetEnabled(kind != DialogBorderKind::dbkSingle && !IsIconic(dialog));
  miMinimize->SetVisible(DialogWnd->HasMinButton());
  miMinimize->SetEnabled(DialogWnd->MinEnabled());
  miMaximize->SetVisible(DialogWnd->HasMaxButton());
  miMaximize->SetEnabled(DialogWnd->MaxEnabled());
  miClose->SetVisible(DialogWnd->HasSysMenu());
}

}  // namespace tk
