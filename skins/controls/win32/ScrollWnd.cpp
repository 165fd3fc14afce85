// The scroll handler's construction, its bars, and its window procedure but for the mouse's tracking
// (ScrollWndMouse.cpp).
#include "skins/controls/win32/ScrollWnd.h"

#include "skins/controls/win32/ScrollBar.h"
#include "skins/controls/win32/ScrollBarPainting.h"
#include "skins/controls/win32/ScrollBarRects.h"
#include "skins/controls/win32/ScrollHandlers.h"
#include "skins/controls/win32/ScrollTracking.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/ComboBox.h"

namespace tk {

TK_IMPLEMENT_CLASS(TskScrollWnd, TskMainWnd)

void TskScrollWnd::Attach(bool Repaint) { AttachScrollHandler(this, HandledWnd, Repaint); }

void TskScrollWnd::DetachDestroyed() {
  TskScrollWnd* self = this;
  DetachScrollHandler(HandledWnd, /*freeIt=*/false, /*frameChanged=*/false, self);
}

TskScrollBar* TskScrollWnd::Bar(int kind) const {
  if (kind == SB_HORZ) return HorzBar.get();
  if (kind == SB_VERT) return VertBar.get();
  return nullptr;
}

void TskScrollWnd::PassOn(TMessage& Message) {
  Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
}

void TskScrollWnd::Inherited(TMessage& Message) {
  // The system prints its own bars; ours go over them when asked for the frame.
  if (Message.Msg == WM_PRINT)
    PrintBars(Message);
  else
    TskMainWnd::WndProc(Message);
}

namespace {

// A combo box's window that stands recreated under a hidden, nameless combo box while the toolkit
// rebuilds it; the message would build it again.
bool IsHiddenNamelessComboBox(HWND wnd, TControl* owner) {
  return !IsWindowVisible(wnd) && dynamic_cast<TCustomComboBox*>(owner) && owner->Name().empty();
}

bool IsOverBar(WPARAM hitCode) { return hitCode == HTHSCROLL || hitCode == HTVSCROLL; }

}  // namespace

void TskScrollWnd::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_CONTEXTMENU:
    case WM_UPDATEUISTATE:
      // The base handler's: detaching, the skinned popup menu, swallowing.
      TskMainWnd::WndProc(Message);
      return;
    case CM_RECREATEWND:
      if (IsHiddenNamelessComboBox(HandledWnd, SkinData->OwnerControl)) return;
      break;
  }
  if (Detached) {
    PassOn(Message);
    return;
  }
  if (!SkinData->IsSkinned()) {
    if (Message.Msg == SkinCommandMessage && HIWORD(Message.WParam) == CmdSetNewSkin &&
        Message.LParam == LPARAM(SkinData->GetSkinManager()))
      SkinData->UpdateIndexes();
    PassOn(Message);
    return;
  }
  if (Message.Msg == SkinCommandMessage) {
    HandleScrollCommand(Message);
    return;
  }
  if (HandleBarMessage(Message)) return;
  Inherited(Message);
  switch (Message.Msg) {
    // The window's own answer set its scroll information, and the system drew its bars over ours.
    case WM_SIZE:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case CM_MOUSEWHEEL:
      if (!InScrollNotify) RefreshScrollInfo(true);
      break;
    case CM_FOCUSCHANGED:
      RefreshScrollInfo(true);
      break;
  }
}

bool TskScrollWnd::HandleBarMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NOTIFY:
      Notify(Message);
      return true;
    case WM_SETCURSOR:
      SetCursor(Message);
      return true;
    case WM_STYLECHANGED:
      if (IgnoreStyleChange)
        Message.Result = 0;
      else
        StyleChanged(Message);
      return true;
    case WM_NCCALCSIZE:
      NCCalcSize(Message);
      return true;
    case WM_NCHITTEST:
      NCHitTest(Message);
      return true;
    case WM_NCPAINT:
      PaintNonClient(Message);
      return true;
    case WM_NCMOUSEMOVE:
      NCMouseMove(Message);
      return true;
    case WM_NCMOUSELEAVE:
      // The system's note that the pointer left the frame redraws its own bars, in the place of ours.
      PassOn(Message);
      if (IsWindowVisible(HandledWnd)) PaintScrollBars(HandledWnd, nullptr, NoThumbOverride);
      return true;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (IsOverBar(Message.WParam)) {
        NCLButtonDown(Message);
        return true;
      }
      return false;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
      if (!IsOverBar(Message.WParam)) return false;
      Message.Result = 0;
      return true;
    case WM_SYSCOMMAND:
      // The system's own tracking of its bars, which ours cover.
      if (Message.WParam != (SC_VSCROLL | HTVSCROLL) && Message.WParam != (SC_HSCROLL | HTHSCROLL))
        return false;
      Message.Result = 0;
      return true;
    case WM_TIMER:
      Timer(Message);
      return true;
    case WM_MOUSEMOVE:
      MouseMove(Message);
      return true;
    case WM_LBUTTONUP:
      LButtonUp(Message);
      return true;
    case WM_CAPTURECHANGED:
      CaptureChanged(Message);
      return true;
  }
  return false;
}

void TskScrollWnd::HandleScrollCommand(TMessage& Message) {
  const bool ofOurManager = Message.LParam == LPARAM(SkinData->GetSkinManager());
  switch (HIWORD(Message.WParam)) {
    case CmdRefresh:
      if (ofOurManager) {
        SkinData->UpdateIndexes();
        SkinData->BackgroundChanged = true;
      }
      PassOn(Message);
      return;
    case CmdRemoveSkin:
      // Answered here: the manager reports itself inactive by the time it says so.
      if (ofOurManager) RestoreNativeLook();
      PassOn(Message);
      return;
    case CmdSetUpdating:
      SkinData->IsUpdating = LOWORD(Message.WParam) == 1;
      PassOn(Message);
      return;
    case CmdBorderToCache:
      // Handlers that paint a face of their own render it; the bars need none.
      PassOn(Message);
      return;
    case CmdGetBackground:
      PassOn(Message);
      if (auto* info = reinterpret_cast<TsBackgroundInfo*>(Message.LParam);
          info && info->Kind == TsBackgroundKind::Unanswered)
        SkinData->FillBackgroundInfo(*info, 0, HandledWnd);
      return;
  }
  TskMainWnd::WndProc(Message);
}

void TskScrollWnd::RefreshScrollInfo(bool Repaint) {
  if (!IsWindowVisible(HandledWnd) || SkinData->IsUpdating || !HorzBar || !VertBar) return;
  HorzBar->ReadInfo();
  VertBar->ReadInfo();
  if (Repaint && !AnimationRunning()) PaintScrollBars(HandledWnd, nullptr, NoThumbOverride);
}

void TskScrollWnd::NCCalcSize(TMessage& Message) {
  auto* rect = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                              : reinterpret_cast<RECT*>(Message.LParam);
  if (!rect || !HorzBar || !VertBar) {
    PassOn(Message);
    return;
  }
  const RECT old = *rect;
  const LONG_PTR style = GetWindowLongPtrW(HandledWnd, GWL_STYLE);
  constexpr LONG_PTR kBars = WS_HSCROLL | WS_VSCROLL;
  if (style & kBars) {
    // The system leaves no room for bars it does not see; ours take theirs below.
    IgnoreStyleChange = true;
    SetWindowLongPtrW(HandledWnd, GWL_STYLE, style & ~kBars);
    PassOn(Message);
    SetWindowLongPtrW(HandledWnd, GWL_STYLE, style);
    IgnoreStyleChange = false;
  } else {
    PassOn(Message);
  }
  EdgeLeft = rect->left - old.left;
  EdgeRight = old.right - rect->right;
  EdgeTop = rect->top - old.top;
  EdgeBottom = old.bottom - rect->bottom;

  BarRoom = TRect{};
  HorzBar->StateFlags = (style & WS_HSCROLL) ? 8 : 0;
  const int h = GetScrollBarMetric(HorzBar.get(), 1, /*fromSkin=*/false);
  HorzBar->Shown = HorzBar->StateFlags && rect->bottom - rect->top >= h;
  if (HorzBar->Shown) BarRoom.Bottom = h;

  VertBar->StateFlags = (style & WS_VSCROLL) ? 8 : 0;
  const int v = GetScrollBarMetric(VertBar.get(), 1, /*fromSkin=*/false);
  VertBar->Shown = VertBar->StateFlags && rect->right - rect->left >= v;
  if (VertBar->Shown) (LeftScrollBar ? BarRoom.Left : BarRoom.Right) = v;
  rect->left += BarRoom.Left;
  rect->right -= BarRoom.Right;
  rect->bottom -= BarRoom.Bottom;
}

void TskScrollWnd::NCHitTest(TMessage& Message) {
  const POINT p{short(LOWORD(Message.LParam)), short(HIWORD(Message.LParam))};
  const auto inside = [&](const TRect& r) {
    return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom;
  };
  if (HorzBar && VertBar) {
    if (HorzBar->Shown && inside(GetHorzBarRect(HandledWnd))) {
      Message.Result = IsScrollBarEnabled(HorzBar.get()) ? HTHSCROLL : HTNOWHERE;
      return;
    }
    if (VertBar->Shown && inside(GetVertBarRect(HandledWnd))) {
      Message.Result = IsScrollBarEnabled(VertBar.get()) ? HTVSCROLL : HTNOWHERE;
      return;
    }
    const TRect box = GetSizeBoxRect(HandledWnd);
    if (inside(box) && IsSizeGripCorner(HandledWnd, box)) {
      // The box sizes the corner it stands in.
      Message.Result = LeftScrollBar ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
      return;
    }
  }
  PassOn(Message);
}

void TskScrollWnd::StyleChanged(TMessage& Message) {
  if (Message.WParam == WPARAM(GWL_EXSTYLE) && Message.LParam)
    LeftScrollBar =
        (reinterpret_cast<const STYLESTRUCT*>(Message.LParam)->styleNew & WS_EX_LEFTSCROLLBAR) != 0;
  PassOn(Message);
}

void TskScrollWnd::Notify(TMessage& Message) { PassOn(Message); }
void TskScrollWnd::SetCursor(TMessage& Message) { PassOn(Message); }

void TskScrollWnd::PaintNonClient(TMessage& Message) {
  if (!IsWindowVisible(HandledWnd)) {
    PassOn(Message);
    return;
  }
  SkinData->IsUpdating = SkinData->CheckUpdating();
  // The system's frame painting draws its own bars where ours stand: ours go over them afterwards.
  PassOn(Message);
  if (!SkinData->IsUpdating && !InScrollNotify) PaintScrollBars(HandledWnd, nullptr, NoThumbOverride);
}

void TskScrollWnd::PrintBars(TMessage& Message) {
  PassOn(Message);
  if ((Message.LParam & PRF_NONCLIENT) && Message.WParam)
    PaintScrollBars(HandledWnd, reinterpret_cast<HDC>(Message.WParam), NoThumbOverride);
}

}  // namespace tk
