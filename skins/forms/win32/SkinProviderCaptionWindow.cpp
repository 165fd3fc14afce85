// The caption window: a borderless window showing the cached title over the form's own caption while
// the system would paint its caption there (a new caption text, an activation).
#include "skins/core/win32/LibraryWindowTag.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"

namespace tk {

// An MDI child answers for its parent's UpdateLock instead of its own, because it shows inside the
// parent's client area. A form with a border window qualifies only when it has a menu.
bool TsSkinProvider::CanShowCaptionWindow() const {
  if (!DrawNonClientArea() || IsShowAnimating() || HasFormState(BlendMoving) || !OwnerForm->HandleAllocated())
    return false;
  const TsSkinProvider* locking =
      OwnerForm->FormStyle() == fsMDIChild && MdiParentProvider ? MdiParentProvider : this;
  if (locking->UpdateLock > 0) return false;
  return !ExtBorderForm || OwnerForm->Menu();
}

void TsSkinProvider::ShowCaptionWindow(bool whole) {
  // One caption window lives at a time. A second call leaves the first one's bounds and
  // SavedCaptionWindowProc alone until FreeCaptionWindow runs.
  if (CaptionWindow || !CanShowCaptionWindow()) return;
  HWND wnd = OwnerForm->Handle();
  RECT bounds{};
  GetWindowRect(wnd, &bounds);
  int x = bounds.left, y = bounds.top;
  const int w = bounds.right - bounds.left;
  const int h = whole ? bounds.bottom - bounds.top : TitleAreaHeight();
  if (OwnerForm->FormStyle() == fsMDIChild && MdiParentProvider && MdiParentProvider->OwnerForm) {
    // An MDI child's Left and Top count from the parent's client window. With that origin at
    // screen (100, 150), the point (2, 2) maps to (102, 152), and a child at (10, 20) gives x =
    // 112, y = 172.
    POINT origin{2, 2};
    ClientToScreen(MdiParentProvider->OwnerForm->ClientHandle(), &origin);
    x = origin.x + OwnerForm->Left();
    y = origin.y + OwnerForm->Top();
  }
  if (w <= 0 || h <= 0) return;
  auto* window = new TForm(Application, CreateNew);
  window->SetTag(kLibraryWindowTag);
  window->SetBorderStyle(bsNone);
  window->OnPaint = TNotifyEvent(this, &TsSkinProvider::CaptionWindowPaint);
  SavedCaptionWindowProc = window->WindowProc;
  window->WindowProc = TWndMethod(this, &TsSkinProvider::CaptionWindowProc);
  CaptionWindow = Own(window);
  window->SetBounds(x, y, w, h);
  // GW_HWNDPREV names the window just above the form, so inserting after it lands directly over
  // the form and under everything else. Nothing is above a form at the top of the order, hence
  // HWND_TOP.
  HWND above = (OwnerForm->FormStyle() == fsStayOnTop) ? HWND_TOPMOST : GetWindow(wnd, GW_HWNDPREV);
  SetWindowPos(window->Handle(), above ? above : HWND_TOP, x, y, w, h,
               SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
  // SWP_NOREDRAW suppressed the painting, so this call paints the cached title at once instead of
  // waiting for the message loop.
  RedrawWindow(window->Handle(), nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_INVALIDATE);
}

void TsSkinProvider::FreeCaptionWindow() {
  // Moved into a local first, so CaptionWindow is already empty while the window goes away at the
  // end of this method, with its own window procedure back in place.
  TOwned<TForm> window = std::move(CaptionWindow);
  if (!window) return;
  window->WindowProc = SavedCaptionWindowProc;
}

void TsSkinProvider::CaptionWindowPaint(TObject*) { PaintCaptionWindow(); }

void TsSkinProvider::CaptionWindowProc(TMessage& Message) {
  // The window shows nothing but the cache, which covers it whole.
  if (Message.Msg == WM_ERASEBKGND) {
    Message.Result = 1;
    return;
  }
  SavedCaptionWindowProc(Message);
}

}  // namespace tk
