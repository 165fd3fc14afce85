// The combo list handler: its frame, its bars and the mouse on them.
#include "skins/controls/win32/ComboListWnd.h"

#include "skins/controls/win32/CornerRepair.h"
#include "skins/controls/win32/ScrollBarPainting.h"
#include "skins/controls/win32/ScrollTracking.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

// Skins the list of a combo box, both the dropped window and the list that is part of a CBS_SIMPLE
// box. SimpleList, fixed at creation, separates them: a simple list takes the edit's border and
// fills the strip that the combo leaves below it, while a dropped one gets a plain filled face
// with a one pixel frame. Scroll bars are drawn by the handler, so presses and releases on them
// are picked out by hit test and given to the scroll code, and other button releases go straight
// to the list. Between ComboListStartTrack and ComboListEndTrack the prints leave frame and bars
// out.
TK_IMPLEMENT_CLASS(TskComboListWnd, TskEditWnd)

TskComboListWnd::TskComboListWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager,
                                 AnsiString Section, bool Repaint)
    : TskComboListWnd(Wnd, SkinData, SkinManager, std::move(Section), Repaint, false) {}

// FRepaint remembers whether the list was made with items, which KeepsVisualStyle asks later.
TskComboListWnd::TskComboListWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager,
                                 AnsiString Section, bool Repaint, bool SimpleList)
    : TskEditWnd(Wnd, SkinData, SkinManager, std::move(Section), Repaint),
      SimpleList(SimpleList),
      FRepaint(Repaint) {
  UpdateWndGeometry(this);
}

TskComboListWnd* TskComboListWnd::CreateList(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager,
                                             AnsiString Section, bool Repaint, bool SimpleList) {
  auto* list = Create<TskComboListWnd>(Wnd, SkinData, SkinManager, std::move(Section), Repaint, SimpleList);
  if (!SimpleList) {
    RECT r{};
    GetWindowRect(Wnd, &r);
    // The dropped list is made one pixel wider, say 200 to 201. SWP_FRAMECHANGED has its client
    // area calculated again now that the handler is there, and SWP_NOSENDCHANGING keeps
    // WM_WINDOWPOSCHANGING from altering the size. A simple list is laid out by its combo and left
    // alone.
    SetWindowPos(Wnd, nullptr, 0, 0, r.right - r.left + 1, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOCOPYBITS | SWP_NOOWNERZORDER |
                     SWP_NOSENDCHANGING);
  }
  return list;
}

// A list made before it has items keeps the system's look until the skin repaints it.
bool TskComboListWnd::KeepsVisualStyle() const { return !FRepaint || TskEditWnd::KeepsVisualStyle(); }

void TskComboListWnd::PaintComboListCache() {
  UpdateWndGeometry(this);
  if (SimpleList) {
    SendSkinCommand(HandledWnd, CmdBorderToCache, 0);
    return;
  }
  SkinData->UpdateIndexes();
  ApplySkinLook();
  // One pixel is enough to create the bitmap, since SetSize gives it the window's size right
  // after.
  if (!SkinData->CacheBitmap) SkinData->CacheBitmap = CreateBmp32(1, 1);
  TBitmap* cache = SkinData->CacheBitmap.get();
  cache->SetSize(WindowSize.X, WindowSize.Y);
  HDC dc = cache->Canvas()->Handle();
  FillRectSolid(dc, Rect(0, 0, WindowSize.X, WindowSize.Y), SkinColor);
  FillFrameDC(dc, Rect(0, 0, WindowSize.X, WindowSize.Y), 1, BorderColor, 1, 1, 1);
  SkinData->BackgroundChanged = false;
}

// Calls the window's original procedure directly, past the base handlers, which would otherwise
// act on the message as well.
void TskComboListWnd::PassStraightOn(TMessage& Message) {
  Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
}

void TskComboListWnd::FillUnderSimpleList(HDC comboDC) {
  HWND combo = GetParent(HandledWnd);
  RECT comboRect{}, listRect{};
  GetWindowRect(combo, &comboRect);
  GetWindowRect(HandledWnd, &listRect);
  // A list can end above its combo's bottom edge, as it may round its height to whole items. If it
  // reaches the edge, there is no strip to fill.
  if (listRect.bottom >= comboRect.bottom) return;
  TsBackgroundInfo info;
  info.Area = Rect(0, listRect.bottom - comboRect.top, comboRect.right - comboRect.left,
                   comboRect.bottom - comboRect.top);
  // The background is asked of the combo's parent, so the strip moves from the combo's coordinates
  // to the parent's client area. With the combo from 100 to 200 on the screen and the list ending
  // at 190, the strip is 90 to 100 in the combo; for a combo at 30 in its parent it becomes 120 to
  // 130.
  POINT topLeft{comboRect.left, comboRect.top};
  ScreenToClient(GetParent(combo), &topLeft);
  info.Area = Rect(topLeft.x, topLeft.y + info.Area.Top, topLeft.x + RectWidth(info.Area),
                   topLeft.y + info.Area.Bottom);
  GetWndBackgroundInfo(info, GetParent(combo), false);
  // The strip once more in the combo's own coordinates, because info.Area now speaks of the parent
  // and comboDC draws in the combo's window.
  const TRect below = Rect(0, listRect.bottom - comboRect.top, comboRect.right - comboRect.left,
                           comboRect.bottom - comboRect.top);
  if (info.Kind == TsBackgroundKind::Bitmap && info.Bitmap)
    BitBlt(comboDC, below.Left, below.Top, RectWidth(below), RectHeight(below),
           info.Bitmap->Canvas()->Handle(), info.OffsetX, info.OffsetY, SRCCOPY);
  else
    FillRectSolid(comboDC, below, info.Color);
}

void TskComboListWnd::PaintListFrame() {
  PaintComboListCache();
  if (!InDialogMode) PaintParentUnderCorners(SkinData, 0, this);
  HDC dc = GetWindowDC(HandledWnd);
  if (TBitmap* cache = SkinData->CacheBitmap.get())
    CopyBorderStrips(dc, 0, 0, WindowSize.X, WindowSize.Y, cache->Canvas()->Handle(), 0, 0, 2);
  // After the frame strips, so that the bars lie on top where the two meet.
  PaintScrollBars(HandledWnd, dc, NoThumbOverride);
  ReleaseDC(HandledWnd, dc);
  if (SimpleList) {
    HWND combo = GetParent(HandledWnd);
    // The strip belongs to the combo's window, outside the list, and so needs the combo's DC.
    HDC comboDC = GetWindowDC(combo);
    FillUnderSimpleList(comboDC);
    ReleaseDC(combo, comboDC);
  }
}

void TskComboListWnd::PressOnFrame(TMessage& Message) {
  // LParam of a non-client press is already in screen coordinates, as WM_NCHITTEST wants it, and
  // can be passed on unchanged.
  TMessage hit{WM_NCHITTEST, 0, Message.LParam, 0};
  NCHitTest(hit);
  if (hit.Result == HTHSCROLL || hit.Result == HTVSCROLL) {
    // The scroll code gets the hit code found here in WParam, in place of the one the message came
    // with. Presses elsewhere on the frame are swallowed.
    Message.WParam = WPARAM(hit.Result);
    NCLButtonDown(Message);
    return;
  }
  Message.Result = 0;
}

void TskComboListWnd::ReleaseButton(TMessage& Message) {
  // The casts to short keep the sign: with the mouse captured, a release left of the window can
  // come as 0xFFFB, which is -5 and not 65531.
  POINT p{short(LOWORD(Message.LParam)), short(HIWORD(Message.LParam))};
  ClientToScreen(HandledWnd, &p);
  TMessage hit{WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y), 0};
  NCHitTest(hit);
  // A press that began on a bar must also end there, so a pressed part counts even when the button
  // is released away from the bars.
  if (hit.Result == HTHSCROLL || hit.Result == HTVSCROLL || ScrollPressedPart != -1) {
    LButtonUp(Message);
    // Only a simple list gives up the capture here; a dropped list relies on it to notice clicks
    // outside itself.
    if (SimpleList) ReleaseCapture();
    return;
  }
  PassStraightOn(Message);
}

void TskComboListWnd::PrintList(TMessage& Message) {
  auto dc = reinterpret_cast<HDC>(Message.WParam);
  if (!dc || !IsWindowVisible(HandledWnd)) {
    PassStraightOn(Message);
    return;
  }
  PaintComboListCache();
  // The list prints its items first, and the frame and bars then go over them.
  PassStraightOn(Message);
  const bool hasItems = SendMessageW(HandledWnd, LB_GETCOUNT, 0, 0) > 0;
  // WM_PRINTCLIENT asks for the client area alone, so it gets no frame or bars. Nor does an empty
  // list, or one being scrolled or tracked.
  if (Message.Msg != WM_PRINT || !hasItems || ScrollPressedPart != -1 || Tracking) return;
  if (TBitmap* cache = SkinData->CacheBitmap.get())
    CopyBorderStrips(dc, 0, 0, WindowSize.X, WindowSize.Y, cache->Canvas()->Handle(), 0, 0, 1);
  PaintScrollBars(HandledWnd, dc, NoThumbOverride);
}

void TskComboListWnd::WndProc(TMessage& Message) {
  if (!Skinned()) {
    TskEditWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      // Without a DC there is nothing to fill, and the base handler takes the message.
      if (!Message.WParam) break;
      UpdateWndGeometry(this);
      FillRectSolid(reinterpret_cast<HDC>(Message.WParam), Rect(0, 0, WindowSize.X, WindowSize.Y), SkinColor);
      Message.Result = 1;
      return;
    case WM_NCCALCSIZE:
      // Skips TskEditWnd, so the client area is the one the scroll handler works out.
      TskScrollWnd::WndProc(Message);
      return;
    case WM_NCPAINT:
      // Nothing is drawn during a scroll notification, but the message is still answered, so the
      // system's own frame doesn't appear.
      if (!InScrollNotify) PaintListFrame();
      Message.Result = 0;
      return;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      PressOnFrame(Message);
      return;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The list does the scrolling itself.
      PassStraightOn(Message);
      return;
    case ComboListStartTrack:
      Tracking = true;
      break;
    case ComboListEndTrack:
      Tracking = false;
      SkinData->BackgroundChanged = true;
      break;
    case WM_LBUTTONUP:
      ReleaseButton(Message);
      return;
    case WM_PRINT:
    case WM_PRINTCLIENT:
      PrintList(Message);
      return;
  }
  TskEditWnd::WndProc(Message);
  // Only after the base has handled the move or resize does the scroll information match the new
  // size.
  if (Message.Msg == WM_WINDOWPOSCHANGED) RefreshScrollInfo(true);
}

}  // namespace tk
