// The MDI client handler: its messages, and the form's picture under the client.
#include "skins/controls/win32/MdiClientWnd.h"

#include "skins/controls/win32/ScrollBar.h"
#include "skins/controls/win32/ScrollBarPainting.h"
#include "skins/controls/win32/ScrollTracking.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/RedrawFlags.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

// Skins the MDI client window so that the area behind the child windows continues the form's
// picture. WndProc leaves everything to TskBaseWnd while the window is not skinned; otherwise skin
// commands come first, then the messages that need the form's skin data, then scrolling and MDI
// messages, and the rest goes to the base with AfterPassedOn run behind it. Painting copies from
// the form's cached bitmap at the client's place in it, or fills with the form's colour. The form
// provider is reached through a table of optional functions, each tested before it is called.
TK_IMPLEMENT_CLASS(TskMDIWnd, TskBaseWnd)

TMdiProviderServices& MdiProviderServices() {
  // Constructed on the first call, so static initialisers elsewhere can fill in the table whatever
  // order they run in.
  static TMdiProviderServices services;
  return services;
}

namespace {

constexpr int kMdiClientEdge = 2;  // WS_EX_CLIENTEDGE's width
// Sent by the system when a child's scroll range may have changed.
constexpr UINT kMdiChildrenMoved = 0x3F;

int ClientEdgeOf(HWND wnd) {
  return (GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ? kMdiClientEdge : 0;
}

}  // namespace

TskMDIWnd::~TskMDIWnd() {
  FormSkinData = nullptr;
  Provider = nullptr;
}

// Falls back to the client's parent window while there is no owner form or the form has no window
// yet.
HWND TskMDIWnd::FormWnd() const {
  return OwnerForm && OwnerForm->HandleAllocated() ? OwnerForm->Handle() : GetParent(HandledWnd);
}

bool TskMDIWnd::FormSkinned() const { return FormSkinData && FormSkinData->IsSkinned(); }

// The system writes the maximized state through lParam; with no active child the answer is false.
bool TskMDIWnd::ActiveChildMaximized() {
  BOOL maximized = FALSE;
  const HWND active =
      reinterpret_cast<HWND>(SendMessageW(HandledWnd, WM_MDIGETACTIVE, 0, LPARAM(&maximized)));
  return active && maximized;
}

// Needs FormSkinData, which is used here without a test; callers must have made sure of it, as
// WndProc does before HandleFormMessage. A complex background is enough, and so is an MDIAREA
// section in the skin.
bool TskMDIWnd::ShowsFormPicture() {
  TsSkinManager* manager = FormSkinData->GetSkinManager();
  return FormSkinData->HasComplexBackground() ||
         (manager && manager->Model().GetSectionIndex("MDIAREA") >= 0);
}

TColor TskMDIWnd::FormColor() {
  if (auto color = MdiProviderServices().FormColor) return color(Provider);
  return FormSkinData->GetBackgroundColor(0, FormWnd());
}

TPoint TskMDIWnd::GetMdiClientSize() {
  RECT r{};
  GetClientRect(HandledWnd, &r);
  return TPoint{r.right, r.bottom};
}

// Subtracts the form's screen position from the client's and adds the form's origin in the cache,
// zero if the provider gives none. A client at 108,150 to 508,450 in a form at 100,100 with origin
// 0,0 gives 8,50 to 408,350. Both are window rectangles, so the result includes the client's
// border.
TRect TskMDIWnd::GetMdiClientRectInCache() {
  RECT client{}, form{};
  GetWindowRect(HandledWnd, &client);
  GetWindowRect(FormWnd(), &form);
  TPoint origin{};
  if (auto originOf = MdiProviderServices().FormOriginInCache) origin = originOf(Provider);
  const int left = client.left - form.left + origin.X, top = client.top - form.top + origin.Y;
  return Rect(left, top, left + client.right - client.left, top + client.bottom - client.top);
}

void TskMDIWnd::PaintMdiArea(HDC dc, bool Printing) {
  if (auto busy = MdiProviderServices().AnimBusy; busy && busy(Provider)) return;
  const TPoint size = GetMdiClientSize();
  if (!ShowsFormPicture()) {
    FillRectSolid(dc, Rect(0, 0, size.X, size.Y), FormColor());
    return;
  }
  // The provider paints the cache before the bitmap is fetched; without a bitmap nothing is drawn.
  if (auto paint = MdiProviderServices().PaintFormCache) paint(Provider);
  TBitmap* picture = FormSkinData->CacheBitmap.get();
  if (!picture) return;
  TRect r = GetMdiClientRectInCache();
  // The rectangle starts at the window's outer edge, but point 0,0 of a client DC lies inside the
  // border. With a client edge of 2 and a left of 8, copying starts at 10. Printing copies from
  // the outer edge.
  if (!Printing) OffsetRect(r, ClientEdgeOf(HandledWnd), ClientEdgeOf(HandledWnd));
  BitBlt(dc, 0, 0, size.X, size.Y, picture->Canvas()->Handle(), r.Left, r.Top, SRCCOPY);
}

// Expects a window DC, whose origin is the outer corner, so the cache rectangle is used without
// the shift PaintMdiArea makes. In the plain colour branch a window without a client edge gets no
// frame.
void TskMDIWnd::PaintMdiClientFrame(HDC dc) {
  RECT window{};
  GetWindowRect(HandledWnd, &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  if (ShowsFormPicture()) {
    if (auto paint = MdiProviderServices().PaintFormCache) paint(Provider);
    if (TBitmap* picture = FormSkinData->CacheBitmap.get()) {
      const TRect r = GetMdiClientRectInCache();
      CopyBorderStrips(dc, 0, 0, w, h, picture->Canvas()->Handle(), r.Left, r.Top, kMdiClientEdge);
    }
    return;
  }
  const int edge = ClientEdgeOf(HandledWnd);
  if (edge > 0) FillFrameDC(dc, Rect(0, 0, w, h), edge, FormColor(), edge, edge, edge);
}

// Stands in for painting the client area while a maximized child covers it: the form is asked to
// paint the background behind each of its panels straight onto its own canvas. The info record may
// live on the stack because SendMessageW returns only after the form has answered.
void TskMDIWnd::RefreshMdiControlsBackground() {
  auto* form = dynamic_cast<TForm*>(OwnerForm);
  if (!form || !ActiveChildMaximized()) return;
  for (int i = 0; i < form->ControlCount(); ++i) {
    TControl* control = form->Controls(i);
    // Panels aligned along the form are what an MDI parent usually shows beside its children.
    if (!dynamic_cast<TCustomPanel*>(control)) continue;
    TsBackgroundInfo info;
    info.Area = control->BoundsRect();
    info.PaintNow = true;
    info.DC = form->Canvas()->Handle();
    SendMessageW(FormWnd(), SkinCommandMessage, SkinCommandParam(CmdGetBackground),
                 reinterpret_cast<LPARAM>(&info));
  }
}

// Returns true when the command is answered here; on false WndProc carries on, and the command can
// still reach the base handler.
bool TskMDIWnd::HandleMdiCommand(TMessage& Message) {
  switch (HIWORD(Message.WParam)) {
    case CmdBeforePaint:
      if (OwnerForm) Message.Result = SendSkinCommandToControl(OwnerForm, CmdBeforePaint, Message.LParam);
      return true;
    case CmdGetBackground:
      Message.Result = SendMessageW(FormWnd(), Message.Msg, Message.WParam, Message.LParam);
      return true;
    case CmdScrollBefore: {
      // Read before the base handler runs, because that takes the message by reference and may
      // change it.
      const int code = LOWORD(Message.LParam);
      TskBaseWnd::WndProc(Message);
      // Drawing stays off until CmdScrollAfter turns it on again, so the two commands must come in
      // pairs or the client stops repainting.
      SendMessageW(HandledWnd, WM_SETREDRAW, 0, 0);
      // The positions of a drag travel in lParam: the scrolling below moves the children by them.
      if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) Message.Result = 1;
      return true;
    }
    case CmdScrollAfter:
      RefreshScrollInfo(true);
      TskBaseWnd::WndProc(Message);
      SendMessageW(HandledWnd, WM_SETREDRAW, 1, 0);
      // Turning redraw on does not repaint by itself, so the window is redrawn here, except while
      // the thumb is still being dragged.
      if (LOWORD(Message.LParam) != SB_THUMBTRACK) RedrawWindow(HandledWnd, nullptr, nullptr, kRedrawAllNow);
      RefreshScrollInfo(false);
      ReleaseCapture();
      return true;
  }
  return false;
}

void TskMDIWnd::ScrollContents(TMessage& Message) {
  const int code = LOWORD(Message.WParam);
  // Swallowed, so the children stay put during the drag and move once, when the thumb is released.
  if (code == SB_THUMBTRACK) {
    Message.Result = 0;
    return;
  }
  if (code != SB_THUMBPOSITION) {
    TskBaseWnd::WndProc(Message);
    return;
  }
  // The system keeps the client's scroll range in pixels; the drag ended at ScrollLastTrackPos.
  const int bar = Message.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(HandledWnd, bar, &info);
  // The contents move against the thumb: from position 120 to a drag end of 200 the delta is -80,
  // and the children move 80 pixels up or left. The message is not passed on, as the system would
  // then scroll as well.
  const int delta = info.nPos - ScrollLastTrackPos;
  if (bar == SB_HORZ)
    ScrollWindow(HandledWnd, delta, 0, nullptr, nullptr);
  else
    ScrollWindow(HandledWnd, 0, delta, nullptr, nullptr);
  SetScrollPos(HandledWnd, bar, ScrollLastTrackPos, FALSE);
  Message.Result = 0;
}

// The system arranges the children first; the menu line, the provider's frame and the redraw then
// follow the new arrangement. The result is 0 whatever the base handler answered.
void TskMDIWnd::ArrangeChildren(TMessage& Message) {
  TskBaseWnd::WndProc(Message);
  if (FormSkinData) FormSkinData->BackgroundChanged = true;
  if (auto changed = MdiProviderServices().MenuLineChanged) changed(Provider);
  HWND active = reinterpret_cast<HWND>(SendMessageW(HandledWnd, WM_MDIGETACTIVE, 0, 0));
  // The provider draws the children's title buttons: the system's menu box must not show beside them.
  if (active && Provider)
    SetWindowLongPtrW(active, GWL_STYLE, GetWindowLongPtrW(active, GWL_STYLE) & ~LONG_PTR(WS_SYSMENU));
  if (auto refresh = MdiProviderServices().RefreshProviderFrame) refresh(Provider);
  InvalidateRect(HandledWnd, nullptr, TRUE);
  RedrawWindow(HandledWnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
  if (auto menu = MdiProviderServices().RefreshSystemMenu) menu(Provider);
  Message.Result = 0;
}

void TskMDIWnd::PrintClient(TMessage& Message) {
  Message.Result = 0;
  const bool borderWindow =
      MdiProviderServices().HasBorderWindow && MdiProviderServices().HasBorderWindow(Provider);
  // The message counts as handled even when nothing is printed. A maximized child hides the
  // client, so there is no area to print.
  if (borderWindow || ActiveChildMaximized()) return;
  auto dc = reinterpret_cast<HDC>(Message.WParam);
  PaintMdiArea(dc, true);
  PaintScrollBars(HandledWnd, dc, NoThumbOverride);
}

void TskMDIWnd::HandleFormMessage(TMessage& Message, bool& handled) {
  // A case that returns leaves this true; one that breaks reaches the end, where it becomes false
  // and WndProc passes the message on. FormSkinData must not be nil here.
  handled = true;
  switch (Message.Msg) {
    case WM_PAINT:
      if (!AnimationRunning()) break;
      // Without validating, the update region would remain and the system would keep sending
      // WM_PAINT.
      ValidateRect(HandledWnd, nullptr);
      Message.Result = 0;
      return;
    case WM_ERASEBKGND: {
      if (!Message.WParam || !FormSkinned()) break;
      // Reports the background as erased even where nothing is painted, which keeps the system
      // from filling it with the class brush.
      Message.Result = 1;
      if (AnimationRunning()) return;
      if (ActiveChildMaximized()) {
        RefreshMdiControlsBackground();
        return;
      }
      auto dc = reinterpret_cast<HDC>(Message.WParam);
      const int saved = SaveDC(dc);
      PaintMdiArea(dc, false);
      RestoreDC(dc, saved);
      return;
    }
    case WM_WINDOWPOSCHANGING:
      FormSkinData->BackgroundChanged = true;
      break;
    case WM_WINDOWPOSCHANGED:
      TskBaseWnd::WndProc(Message);
      RedrawWindow(FormWnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      return;
    case WM_STYLECHANGED:
      // Goes straight to the replaced procedure, past the base handler.
      Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
      return;
    case WM_NCPAINT: {
      if (!FormSkinned()) break;
      Message.Result = 1;
      if (ActiveChildMaximized() || AnimationRunning()) return;
      HDC dc = GetWindowDC(HandledWnd);
      PaintMdiClientFrame(dc);
      PaintScrollBars(HandledWnd, dc, NoThumbOverride);
      ReleaseDC(HandledWnd, dc);
      return;
    }
    case WM_PRINT:
      if (!Message.WParam || !FormSkinned()) break;
      PrintClient(Message);
      return;
  }
  handled = false;
}

void TskMDIWnd::WndProc(TMessage& Message) {
  if (!Skinned()) {
    TskBaseWnd::WndProc(Message);
    return;
  }
  if (Message.Msg == SkinCommandMessage && HandleMdiCommand(Message)) return;
  if (FormSkinData) {
    bool handled = false;
    HandleFormMessage(Message, handled);
    if (handled) return;
  }
  switch (Message.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
      ScrollContents(Message);
      return;
    case WM_MDICREATE:
      // The child exists only after the base handler has passed the message on. The result is then
      // its window handle, or 0 if creation failed, in which case there is nothing to skin.
      TskBaseWnd::WndProc(Message);
      if (auto attach = MdiProviderServices().AttachSkinToWindow; attach && Message.Result)
        attach(reinterpret_cast<HWND>(Message.Result));
      return;
    case WM_MDITILE:
    case WM_MDICASCADE:
      ArrangeChildren(Message);
      return;
    case WM_MDISETMENU:
      TskBaseWnd::WndProc(Message);
      if (FormSkinData) FormSkinData->BackgroundChanged = true;
      if (auto changed = MdiProviderServices().MenuLineChanged) changed(Provider);
      return;
  }
  TskBaseWnd::WndProc(Message);
  AfterPassedOn(Message);
}

void TskMDIWnd::AfterPassedOn(TMessage& Message) {
  switch (Message.Msg) {
    case kMdiChildrenMoved:
    case WM_PARENTNOTIFY: {
      // Read after the system has handled the message, so the style bits already tell which scroll
      // bars it shows now. Either bar object may be nil.
      const LONG_PTR style = GetWindowLongPtrW(HandledWnd, GWL_STYLE);
      if (HorzBar) HorzBar->Shown = (style & WS_HSCROLL) ? 1 : 0;
      if (VertBar) VertBar->Shown = (style & WS_VSCROLL) ? 1 : 0;
      RefreshScrollInfo(true);
      return;
    }
    case WM_MDIREFRESHMENU:
      if (auto repaint = MdiProviderServices().RepaintNonClient) repaint(Provider);
      return;
  }
}

}  // namespace tk
