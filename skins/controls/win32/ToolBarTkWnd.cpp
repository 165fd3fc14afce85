// The toolkit tool-bar handler: its events, its face, its buttons and the button under the mouse.
#include "skins/controls/win32/ToolBarTkWnd.h"

#include <commctrl.h>

#include <algorithm>

#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinMessages.h"
#include "skins/core/win32/SkinnedText.h"
#include "skins/core/win32/ToolButtonImage.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Skins a toolkit tool bar partly through its window messages and partly through its two
// custom-draw events. The messages cover the frame, printing, the hot button and the dropped
// button; the events draw the face and then each button. Both sides draw from one cache bitmap the
// size of the whole window, which RenderBackground renews only when it is out of date. Cache
// positions are window coordinates and button rectangles are client coordinates, so ClientOffset
// links the two. HotIndex and DroppedButton must be changed before a button is repainted, because
// DrawButton reads them.
TK_IMPLEMENT_CLASS(TskToolBarTkWnd, TskMainWnd)

namespace {
// The system's custom-draw item states.
constexpr Word kItemSelected = 0x1, kItemGrayed = 0x4, kItemChecked = 0x8, kItemHot = 0x40;
// DT_SINGLELINE, DT_VCENTER and DT_CENTER.
constexpr UINT kToolCaptionFlags = 0x25;
// A disabled or indeterminate button keeps 40 % of its own look over the bar's face.
constexpr double kFadedToolButton = 0.4;

// Selected, checked, marked and indeterminate buttons look pressed (2). Of the remaining states, 0
// and grayed alone are normal (0) and anything else is hot (1): 0x40 gives 1, 0x4 gives 0.
int ToolButtonState(TToolButton* button, Word itemState) {
  if ((itemState & (kItemSelected | kItemChecked)) || button->Marked() || button->Indeterminate()) return 2;
  return itemState != 0 && itemState != kItemGrayed ? 1 : 0;
}
}  // namespace

// If the owner is not a TToolBar, ToolBarCtrl stays null: no events are taken, no default section
// is set, and WndProc leaves ordinary messages to the base.
TskToolBarTkWnd::TskToolBarTkWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager,
                                 AnsiString Section, bool Repaint)
    : TskMainWnd(Wnd, SkinData, SkinManager, Section, Repaint) {
  // `this->` is needed because the parameter SkinData hides the member.
  ToolBarCtrl = dynamic_cast<TToolBar*>(this->SkinData->OwnerControl);
  if (!ToolBarCtrl) return;
  TakeOverEvents();
  if (Section.empty()) this->SkinData->SetSkinSection("TOOLBAR");
}

// The events hold a pointer to this handler, so they must be withdrawn before it is gone.
TskToolBarTkWnd::~TskToolBarTkWnd() { GiveBackEvents(); }

// Can be repeated without harm; CmdSetNewSkin uses it to bind the events again after they were
// given back.
void TskToolBarTkWnd::TakeOverEvents() {
  if (!ToolBarCtrl) return;
  ToolBarCtrl->OnCustomDraw = TToolBarCustomDrawEvent(this, &TskToolBarTkWnd::ToolBarCustomDraw);
  ToolBarCtrl->OnCustomDrawButton =
      TToolBarCustomDrawButtonEvent(this, &TskToolBarTkWnd::ToolBarCustomDrawButton);
}

void TskToolBarTkWnd::GiveBackEvents() {
  if (!ToolBarCtrl) return;
  // Only what is still ours: the application may have set events of its own since.
  if (ToolBarCtrl->OnCustomDraw == TToolBarCustomDrawEvent(this, &TskToolBarTkWnd::ToolBarCustomDraw))
    ToolBarCtrl->OnCustomDraw = nullptr;
  if (ToolBarCtrl->OnCustomDrawButton ==
      TToolBarCustomDrawButtonEvent(this, &TskToolBarTkWnd::ToolBarCustomDrawButton))
    ToolBarCtrl->OnCustomDrawButton = nullptr;
}

void TskToolBarTkWnd::RestoreNativeLook() {
  GiveBackEvents();
  DroppedButton = nullptr;
}

// Only non-flat bars need the handler's own tracking, since the system's tool bar tracks the hot
// button itself when it is flat. At design time nothing is tracked.
bool TskToolBarTkWnd::TracksHotButtons() const {
  return ToolBarCtrl && !ToolBarCtrl->Flat() && !ToolBarCtrl->ComponentState().Contains(csDesigning);
}

// The distance from the window's corner to its client area, which is the width of the left and top
// border.
TPoint TskToolBarTkWnd::ClientOffset() {
  const TRect client = GetClientRectInWindow(HandledWnd);
  return TPoint{client.Left, client.Top};
}

// Skin commands are handled even without an active skin. For ordinary messages the first switch
// holds what must happen before the base or replace it, and the second what follows the base's
// handling.
void TskToolBarTkWnd::WndProc(TMessage& Message) {
  if (Message.Msg == SkinCommandMessage) {
    const bool ours = Message.LParam == LPARAM(SkinData->GetSkinManager());
    switch (HIWORD(Message.WParam)) {
      case CmdSetNewSkin:
        TakeOverEvents();
        break;
      case CmdRefresh:
        if (ours) DroppedButton = nullptr;
        break;
      case CmdGetBackground:
        // Here LParam is a pointer to the background record to fill, not a manager as in the other
        // commands, so `ours` has no meaning in this case.
        if (!Message.LParam) break;
        UpdateWndGeometry(this);
        SkinData->FillBackgroundInfo(*reinterpret_cast<TsBackgroundInfo*>(Message.LParam), 0, HandledWnd);
        // The caller draws in client coordinates, so the border's size is added to the offsets.
        reinterpret_cast<TsBackgroundInfo*>(Message.LParam)->OffsetX += ClientOffset().X;
        reinterpret_cast<TsBackgroundInfo*>(Message.LParam)->OffsetY += ClientOffset().Y;
        Message.Result = 1;
        return;
    }
    TskMainWnd::WndProc(Message);
    return;
  }
  if (!HandlerSkinActive(this) || !ToolBarCtrl) {
    TskMainWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_PAINT:
      // Outside an update the base paints, and that leads to the custom-draw events.
      if (!SkinData->CheckUpdating()) break;
      PaintByErasing(HandledWnd, false);
      Message.Result = 0;
      return;
    case WM_ERASEBKGND:
      // The face is drawn by ToolBarCustomDraw, so erasing beforehand would only flicker.
      Message.Result = 1;
      return;
    case WM_NCPAINT:
      if (!AnimationRunning()) PaintFrame(nullptr);
      Message.Result = 0;
      return;
    case WM_PRINT: {
      // Cleared so that an earlier interrupted update does not affect the printout.
      SkinData->IsUpdating = false;
      auto dc = reinterpret_cast<HDC>(Message.WParam);
      PaintFrame(dc);
      {
        TClientPrintScope client(dc, HandledWnd);
        // The client part is printed as a WM_PAINT with the DC in wParam. It goes straight to the
        // base, so it does not pass through this method's own WM_PAINT case.
        TMessage paint{WM_PAINT, Message.WParam, 0, 0};
        TskMainWnd::WndProc(paint);
      }
      Message.Result = 0;
      return;
    }
    case CN_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(Message.LParam);
      // Deleting a button shortens the list, so an index at its end would point past it: with a
      // count of 5, HotIndex 4 is dropped while 3 stays.
      if (header && header->code == UINT(TBN_DELETINGBUTTON) && HotIndex >= ToolBarCtrl->ButtonCount() - 1)
        HotIndex = -1;
      if (header && header->code == UINT(TBN_DROPDOWN)) {
        const auto* drop = reinterpret_cast<const NMTOOLBARW*>(header);
        const int index = int(SendMessageW(HandledWnd, TB_COMMANDTOINDEX, WPARAM(drop->iItem), 0));
        if (index >= 0 && index < ToolBarCtrl->ButtonCount()) {
          // Recorded and repainted before the base gets the notification, so the arrow already
          // looks pressed when the drop-down is handled.
          DroppedButton = ToolBarCtrl->Buttons(index);
          RepaintButton(DroppedButton);
        }
      }
      break;
    }
  }
  TskMainWnd::WndProc(Message);
  switch (Message.Msg) {
    case WM_SIZE:
      if (!SkinData->CheckUpdating()) {
        // The cache no longer fits the new size and is rebuilt at the next painting.
        SkinData->BackgroundChanged = true;
        RedrawWindow(HandledWnd, nullptr, nullptr, RDW_INVALIDATE);
      }
      break;
    case WM_MOUSEMOVE:
      if (TracksHotButtons())
        TrackHotButton(TPoint{short(LOWORD(Message.LParam)), short(HIWORD(Message.LParam))});
      break;
    case kDropDownClosed:
      // The exchange empties DroppedButton before the repaint, so DrawButton no longer sees the
      // button as dropped.
      if (TToolButton* dropped = std::exchange(DroppedButton, nullptr)) RepaintButton(dropped);
      HotIndex = -1;
      break;
    case CM_MOUSELEAVE:
      if (!TracksHotButtons() || HotIndex < 0) break;
      // The index is checked against the count again, since buttons may have gone since it was
      // stored.
      if (TToolButton* hot = HotIndex < ToolBarCtrl->ButtonCount() ? ToolBarCtrl->Buttons(HotIndex) : nullptr;
          hot && !hot->Down()) {
        // Reset before the repaint; otherwise DrawButton would add the hot state again.
        HotIndex = -1;
        RepaintButton(hot);
      }
      // Also covers a button that is held down or no longer exists, neither of which is repainted.
      HotIndex = -1;
      break;
  }
}

// Finds the visible button under the mouse, leaving out separators and the styles ordered after
// them. Outside the buttons `under` stays -1, which clears the hot button.
void TskToolBarTkWnd::TrackHotButton(TPoint at) {
  int under = -1;
  for (int i = 0; i < ToolBarCtrl->ButtonCount(); ++i) {
    TToolButton* button = ToolBarCtrl->Buttons(i);
    if (button->Visible() && button->Style() < tbsSeparator && PtInRect(button->BoundsRect(), at)) under = i;
  }
  // Over a disabled button the previous hot button stays hot.
  if (under == HotIndex || (under >= 0 && !ToolBarCtrl->Buttons(under)->Enabled())) return;
  // HotIndex is switched first, so the loop draws the old button normal and the new one hot.
  const int old = std::exchange(HotIndex, under);
  // A button held down shows its press whatever the mouse does.
  for (int index : {old, under})
    if (index >= 0 && index < ToolBarCtrl->ButtonCount() && !ToolBarCtrl->Buttons(index)->Down())
      RepaintButton(ToolBarCtrl->Buttons(index));
}

// Draws one button at once, without waiting for WM_PAINT. The item state passed is 0; DrawButton
// adds the hot state from HotIndex.
void TskToolBarTkWnd::RepaintButton(TToolButton* Button) {
  HDC dc = GetWindowDC(HandledWnd);
  const int saved = SaveDC(dc);
  ScopeGuard release([&] {
    RestoreDC(dc, saved);
    ReleaseDC(HandledWnd, dc);
  });
  const TPoint offset = ClientOffset();
  // Moves the window DC's origin to the client area, because DrawButton works in client
  // coordinates. With a border of 2, a button at {0, 0} lands at {2, 2}.
  SetViewportOrgEx(dc, offset.X, offset.Y, nullptr);
  DrawButton(Button, 0, dc);
}

// Called before each use of the cache and returns at once while it is unchanged and has the
// window's size, so drawing many buttons builds the face only once.
void TskToolBarTkWnd::RenderBackground() {
  UpdateWndGeometry(this);
  if (!SkinData->BackgroundChanged && SkinData->CacheBitmap &&
      SkinData->CacheBitmap->Width() == WindowSize.X && SkinData->CacheBitmap->Height() == WindowSize.Y)
    return;
  const TsBackgroundCache behind = PrepareHandlerCache(this);
  PaintSkinDataItem(SkinData, behind, true, SkinData->CacheBitmap.get(), PosInParent,
                    TRect{0, 0, WindowSize.X, WindowSize.Y}, 0);
  SkinData->BackgroundChanged = false;
}

// Without a DC the window's own is taken and released here; a DC passed in stays with the caller.
void TskToolBarTkWnd::PaintFrame(HDC dc) {
  RECT client{};
  GetClientRect(HandledWnd, &client);
  UpdateWndGeometry(this);
  const TPoint offset = ClientOffset();
  // If the client area fills the whole window there is no border to draw.
  if ((client.right == WindowSize.X && client.bottom == WindowSize.Y) || SkinData->CheckUpdating()) return;
  RenderBackground();
  const bool taken = !dc;
  if (taken) dc = GetWindowDC(HandledWnd);
  const int saved = SaveDC(dc);
  // Leaves the client area out, so the copy of the whole cache does not paint over the buttons.
  ExcludeClipRect(dc, offset.X, offset.Y, offset.X + client.right, offset.Y + client.bottom);
  BitBlt(dc, 0, 0, WindowSize.X, WindowSize.Y, SkinData->CacheBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
  RestoreDC(dc, saved);
  if (taken) ReleaseDC(HandledWnd, dc);
}

void TskToolBarTkWnd::ToolBarCustomDraw(TToolBar* Sender, const TRect& ARect, bool& DefaultDraw) {
  // The buttons still come one by one (skinned by the button event): only the face is the handler's.
  DefaultDraw = true;
  if (!HandlerSkinActive(this)) return;
  SkinData->IsUpdating = SkinData->CheckUpdating();
  if (SkinData->IsUpdating) return;
  RenderBackground();
  const TPoint offset = ClientOffset();
  RECT client{};
  GetClientRect(HandledWnd, &client);
  // The source rectangle is shifted by the border because the cache covers the window, while the
  // canvas starts at the client area.
  SkinData->CopyCacheExcludingChildren(
      Sender, TRect{offset.X, offset.Y, offset.X + client.right, offset.Y + client.bottom}, 0, 0, false,
      Sender->Canvas()->Handle(), TRect{0, 0, client.right, client.bottom});
  RepaintChildrenAfterUpdate(Sender);
  // Only a bar with a border needs this. The message comes back to WndProc and paints the frame
  // from the cache just built.
  if (client.right != WindowSize.X || client.bottom != WindowSize.Y)
    SendMessageW(HandledWnd, WM_NCPAINT, 0, 0);
  (void)ARect;
}

void TskToolBarTkWnd::ToolBarCustomDrawButton(TToolBar* Sender, TToolButton* Button, TCustomDrawState State,
                                              bool& DefaultDraw) {
  if (!HandlerSkinActive(this)) {
    DefaultDraw = true;
    return;
  }
  // Stops the tool bar from drawing its own button over the skinned one.
  DefaultDraw = false;
  DrawButton(Button, Word(State.Bits()), Sender->Canvas()->Handle());
}

// Composes the button in a bitmap and copies it to `dc` in one step, so no half-drawn state shows.
// The layers go from back to front: bar face, button section, arrow, caption, image, and last the
// fading. `dc` must have its origin at the client area.
void TskToolBarTkWnd::DrawButton(TToolButton* button, Word itemState, HDC dc) {
  const int index = button->Index();
  if (index == HotIndex && TracksHotButtons()) itemState |= kItemHot;
  RECT item{};
  // Fails for a hidden button, which is then not drawn.
  if (!SendMessageW(HandledWnd, TB_GETITEMRECT, index, LPARAM(&item))) return;
  const TRect r{item.left, item.top, item.right, item.bottom};
  if (IsRectEmpty(r)) return;
  RenderBackground();
  const int state = ToolButtonState(button, itemState);
  TsSkinManager* manager = SkinData->GetSkinManager();
  TBitmap* cache = SkinData->CacheBitmap.get();
  const TPoint offset = ClientOffset();
  // The button's place in the cache, in window coordinates; `r` itself remains the place in `dc`.
  const TPoint at{r.Left + offset.X, r.Top + offset.Y};
  TOwned<TBitmap> face = CreateBmp32(RectWidth(r), RectHeight(r));
  BitBlt(face->Canvas()->Handle(), 0, 0, face->Width(), face->Height(), cache->Canvas()->Handle(), at.X, at.Y,
         SRCCOPY);
  const TRect whole{0, 0, face->Width(), face->Height()};
  PaintSectionItem(manager->Model().GetSectionIndex("TOOLBUTTON"), "TOOLBUTTON",
                   MakeBackgroundCache(cache, 0, 0), -1, -1, manager, face.get(), at, whole, state);
  const bool dropDown = button->Style() == tbsDropDown;
  // With a scroll bar width of 17 the arrow takes 15 pixels, so a button 40 wide keeps 25 for
  // caption and image.
  const int arrowWidth = dropDown ? GetSystemMetrics(SM_CXVSCROLL) - 2 : 0;
  const int contentWidth = face->Width() - arrowWidth;
  if (dropDown) {
    // The arrow's state is separate from the button's: a held button or an open menu gives 2, else
    // hot gives 1.
    const bool dropped = button->Down() || (button == DroppedButton && button->DropdownMenu());
    DrawDropDownArrow(face.get(), contentWidth, dropped ? 2 : (itemState & kItemHot) ? 1 : 0);
  }
  if (ToolBarCtrl->ShowCaptions()) DrawCaption(button, face.get(), contentWidth, state);
  TCustomImageList* images = ToolBarCtrl->Images();
  if (images && button->ImageIndex() >= 0 && button->ImageIndex() < images->Count())
    DrawToolButtonImage(ToolBarCtrl, button, itemState, face.get());
  // The fading comes after all other layers, so caption and image are faded along with the face.
  if (!button->Enabled() || button->Indeterminate())
    BlendBitmapRect(face.get(), 0, 0, cache,
                    TRect{at.X, at.Y, at.X + face->Width() - 1, at.Y + face->Height() - 1}, kFadedToolButton,
                    clFuchsia);
  BitBlt(dc, r.Left, r.Top, face->Width(), face->Height(), face->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// Both masks are optional: without a border mask only the arrow is drawn, without an arrow mask
// only the border.
void TskToolBarTkWnd::DrawDropDownArrow(TBitmap* face, int contentWidth, int state) {
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TsSkinModel& model = manager->Model();
  const TRect area{contentWidth, 0, face->Width(), face->Height()};
  if (const TsMaskData* border = model.MaskOrNil(model.GetMaskIndex("TOOLBUTTON", "BORDERSMASK")))
    DrawSkinMask(face, area, TsBackgroundCache{}, *border, state, false);
  const TsMaskData* arrow = model.MaskOrNil(model.ConstIndexes.ArrowBottom);
  if (!arrow) return;
  const int w = MaskStateWidth(*arrow), h = MaskStateHeight(*arrow);
  // The arrow is centred with a small shift to the right: with content 25, an area of 15 and an
  // arrow 7 wide, x = (15 - 10) / 2 + 25 + 2 = 29.
  DrawMaskGlyph(
      face, TPoint{(RectWidth(area) - (w + 3)) / 2 + contentWidth + 2, (ToolBarCtrl->ButtonHeight() - h) / 2},
      0, TsBackgroundCache{}, *arrow, 1);
}

void TskToolBarTkWnd::DrawCaption(TToolButton* button, TBitmap* face, int contentWidth, int state) {
  const WideString caption = button->Caption();
  if (caption.empty()) return;
  TCanvas* canvas = face->Canvas();
  canvas->SetFont(ToolBarCtrl->Font());
  SetBkMode(canvas->Handle(), TRANSPARENT);
  TCustomImageList* images = ToolBarCtrl->Images();
  const bool withImage = images && button->ImageIndex() >= 0;
  const int height = face->Height();
  TRect r;
  if (ToolBarCtrl->List()) {
    // In list mode the text stands beside the image: after one 16 wide it starts at 22, without an
    // image at 1.
    r = TRect{withImage ? images->Width() + 6 : 1, 2, contentWidth - 2, height - 2};
  } else {
    const int textWidth = canvas->TextExtent(caption).cx;
    const int th = SkinData->CacheBitmap->Canvas()->TextHeight("A");
    // Image and text are centred as a block with 3 pixels between them. Height 40, image 16 and
    // text 13 give v = 4, so the text runs from 23 to 36.
    const int v = withImage ? (height - images->Height() - th - 3) / 2 : (height - th) / 2;
    r = TRect{(contentWidth - textWidth) / 2 - 1, withImage ? v + images->Height() + 3 : v,
              contentWidth - (contentWidth - textWidth) / 2 + 2, height - v};
  }
  // The caption of a pressed button moves by one pixel to the right and down.
  if (state == 2) OffsetRect(r, 1, 1);
  TsSkinManager* manager = SkinData->GetSkinManager();
  // The caption is always written as enabled, since DrawButton fades the whole face of a disabled
  // button afterwards.
  WriteSectionText(canvas, caption, true, r, kToolCaptionFlags,
                   manager->Model().GetSectionIndex("TOOLBUTTON"), state == 1, manager);
}

}  // namespace tk
