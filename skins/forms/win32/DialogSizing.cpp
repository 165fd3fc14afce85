// A skinned dialog resized: its image, region, border window and the children whose background follows
// the dialog's size.
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/DialogWnd.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

namespace {

// Keeps a skinned dialog's window image in step with its size. SizeChanged first lets the dialog's
// own code take the message, then, if there is a border window, refreshes the geometry and calls
// ResizedImage when the cached image no longer fits DialogSize. PrevClientRect carries the client
// size from one message to the next and is written last, because ResizedImage still compares the
// new size with it. ResizedImage marks region and background stale, moves the border and then has
// the window and its dependent children repainted.
bool HasVisibleScrollBar(HWND wnd) {
  return (GetWindowLongW(wnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0;
}

}  // namespace

void TskDialogWnd::InvalidateRightCorners(const TRect& client) {
  // The right corner images stood at the old right edge: their old places show through a shrunk client.
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TsGeneralData* section = SkinData->Section();
  if (!manager || !section) return;
  const bool erase = !SkinData->HasComplexBackground();
  const int corners[] = {section->ImgTopRight, section->ImgBottomRight};
  for (int i = 0; i < 2; ++i) {
    const TsMaskData* image = manager->Model().MaskOrNil(corners[i]);
    if (!image) continue;
    const int w = MaskStateWidth(*image), h = MaskStateHeight(*image);
    // For a 400 by 300 client and 20 by 10 images this gives 380,0 to 400,10 for the top corner
    // and 380,290 to 400,300 for the bottom one.
    RECT r{client.Right - w, i == 0 ? 0 : client.Bottom - h, client.Right, i == 0 ? h : client.Bottom};
    InvalidateRect(HandledWnd, &r, erase);
  }
}

void TskDialogWnd::SizeChanged(TMessage& Message) {
  // Without a border window the whole window, frame included, is redrawn at once; Inherited is not
  // called and PrevClientRect stays as it was.
  if (!BorderWindow) {
    SkinData->BackgroundChanged = true;
    RegionDirty = true;
    CallOwn(Message);
    RedrawWindow(HandledWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    return;
  }
  // A size message that comes during an update passes straight through and leaves PrevClientRect
  // alone, so the outer call still compares with the size from before.
  if (SkinData->IsUpdating) {
    CallOwn(Message);
    return Inherited(Message);
  }
  RECT client{};
  GetClientRect(HandledWnd, &client);
  const TRect newClient{0, 0, client.right, client.bottom};
  if (RectWidth(PrevClientRect) == 0 || newClient.Right < PrevClientRect.Right ||
      newClient.Bottom < PrevClientRect.Bottom)
    InvalidateRightCorners(PrevClientRect);
  SkinData->SetUpdating(true);
  CallOwn(Message);
  SkinData->SetUpdating(false);
  if (!AnimationRunning()) {
    if (IsWindowVisible(HandledWnd)) {
      RefreshGeometry();
      TBitmap* cache = SkinData->CacheBitmap.get();
      // A minimised window under composition is judged by its width alone: a different cached
      // height does not rebuild the image.
      const bool iconicComposed = IsIconic(HandledWnd) && IsDwmCompositionOn();
      if (!cache || cache->Width() != DialogSize.X || (!iconicComposed && cache->Height() != DialogSize.Y))
        ResizedImage(newClient);
    } else {
      // A hidden dialog is only marked stale here; no geometry or image work is done for it.
      SkinData->BackgroundChanged = true;
    }
  }
  PrevClientRect = newClient;
  Inherited(Message);
}

void TskDialogWnd::ResizedImage(const TRect& newClient) {
  RegionDirty = true;
  SkinData->BackgroundChanged = true;
  const bool bars = HasVisibleScrollBar(HandledWnd);
  // BorderSync holds only during RepositionBorder, and only for a dialog without scroll bars.
  if (!bars) DialogFlags |= BorderSync;
  RepositionBorder(true);
  DialogFlags &= ~BorderSync;
  // A WM_NCPAINT region of 1 asks for the whole frame.
  SendMessageW(HandledWnd, WM_NCPAINT, 1, 0);
  const bool heightChanged = RectHeight(newClient) != RectHeight(PrevClientRect);
  const bool widthChanged = RectWidth(newClient) != RectWidth(PrevClientRect);
  // Bit 0x2 ties the children to the height and bit 0x1 to the width. With kind 1, going from 400
  // by 300 to 400 by 350 sends nothing, while 420 by 300 does.
  if (((SkinData->BackgroundKind & 0x2) && heightChanged) ||
      ((SkinData->BackgroundKind & 0x1) && widthChanged)) {
    TMessage invalidate{SkinCommandMessage, SkinCommandParam(CmdInvalidate, 1), 0, 0};
    BroadcastSkinCommand(nullptr, HandledWnd, invalidate);
  }
  RedrawWindow(HandledWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | (bars ? 0 : RDW_ERASE));
  // Changes only the stacking order: the border window goes directly below the dialog.
  if (!bars && BorderWindow && BorderWindow->BorderWnd)
    SetWindowPos(BorderWindow->BorderWnd->Handle(), HandledWnd, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (SkinData->HasComplexBackground() && cache && !IsDwmCompositionOn() &&
      (cache->Width() > DialogSize.X || cache->Height() > DialogSize.Y))
    InvalidateRect(HandledWnd, nullptr, FALSE);
}

}  // namespace tk
