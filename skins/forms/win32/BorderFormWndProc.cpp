// The border window's messages: it never activates, never paints itself, and hands what the mouse does
// on the frame to the form, while the shadow lets the mouse through to the windows below.
#include "skins/core/SkinAnimEffects.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/FrameMetrics.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemMenu.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Window.h"

namespace tk {

namespace {

// Counts only the title buttons as hot: minimize, maximize, close, help, and the codes from
// teUserButton up to and including 2100. Codes such as HTCAPTION or HTLEFT give false, so moving
// from a button to the bare caption makes WndProc reset HotElement to teNone.
bool IsHotTitleCode(int code) {
  return code == HTMINBUTTON || code == HTMAXBUTTON || code == HTCLOSE || code == HTHELP ||
         (code >= teUserButton && code <= 2100);
}

}  // namespace

// Does nothing when the owner has no window. The message is sent, not posted, so the owner has
// finished with it before the caller goes on.
void TskBorderForm::SendToOwner(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (const HWND owner = OwnerHandle()) SendMessageW(owner, msg, wParam, lParam);
}

// The hide image of the main form: the whole form, frozen, shown over everything while the form goes.
void TskBorderForm::ShowHideImage() {
  TForm* form = Provider->OwnerForm;
  // Raised before anything is painted. From here on HideWindowMessage answers a further hide
  // message with 0 instead of building the image a second time.
  Provider->FormStateFlags |= TsSkinProvider::HideImage;
  // Marks the cached picture as stale ahead of PaintFormCache, so that the image shows the form as
  // it is now.
  SkinData->BackgroundChanged = true;
  Provider->PaintFormCache();
  CopyOwnerClientToCache();
  Frozen = true;
  TBitmap* cache = SkinData->CacheBitmap.get();
  const auto push = UpdateLayeredWindowBinding();
  // Without a cache bitmap or the layered-window function there is nothing to show. The HideImage
  // flag and Frozen stay set even so.
  if (!cache || !push) return;
  const HWND wnd = BorderWnd->Handle();
  RECT r{};
  GetWindowRect(wnd, &r);
  POINT at{r.left, r.top}, origin{0, 0};
  SIZE extent{cache->Width(), cache->Height()};
  // The constant alpha multiplies the alpha of each pixel: 255 leaves the pixels as they are,
  // while a form blended at 128 gets an image about half as strong.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, form->AlphaBlend() ? form->AlphaBlendValue() : Byte(255), AC_SRC_ALPHA};
  const HDC screen = GetDC(nullptr);
  push(wnd, screen, &at, &extent, cache->Canvas()->Handle(), &origin, 0, &blend, ULW_ALPHA);
  ReleaseDC(nullptr, screen);
  // The system owns the region after this call, so it is not deleted here. FALSE leaves out a
  // redraw, as the picture has just been set.
  SetWindowRgn(wnd, CreateBorderRegion(0, 0), FALSE);
  SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0,
               SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW);
}

// True when the message was answered here and must not pass on.
bool TskBorderForm::HideWindowMessage(TMessage& message) {
  // The checks run from cheap to final. A window that does not belong to the main form has its
  // show message swallowed; missing layering, a running animation or a frame not drawn by the skin
  // lets it pass to BorderWndProc; only a plain hide with animation allowed ends in ShowHideImage.
  TForm* form = Provider ? Provider->OwnerForm : nullptr;
  if (!form || form != Application->MainForm()) return true;
  if (!UpdateLayeredWindowBinding() || AnimationRunning() || !Provider->DrawNonClientArea()) return false;
  // WParam is nonzero when the window is being shown. LParam 0 means a direct ShowWindow call and
  // 1 an owner being minimized; 2 and above come from other windows being maximized or restored
  // and are left to the default path.
  if (message.WParam != 0 || message.LParam >= 2) return false;
  if (Provider->HasFormState(TsSkinProvider::Minimizing | TsSkinProvider::HideImage)) {
    message.Result = 0;
    return true;
  }
  TsSkinManager* manager = Manager();
  if (!Provider->AllowAnimation() || !manager || !manager->AnimEffects()->FormHide()->Active ||
      manager->LastShowCommand == 2)
    return false;
  ShowHideImage();
  return true;
}

// Needed for stay-on-top forms only, whose border window has to keep its place in the z-order next
// to the form. Nothing is done once the form or its provider is being destroyed.
void TskBorderForm::AfterPositionChanged() {
  TForm* form = Provider ? Provider->OwnerForm : nullptr;
  if (!form || form->FormStyle() != fsStayOnTop || Provider->FormBeingDestroyed() ||
      Provider->ComponentState().Contains(csDestroying))
    return;
  const bool topmost =
      IsDwmCompositionOn() && form == Application->MainForm() && GetActiveWindow() == OwnerHandle();
  // The second argument names the window that comes before this one, so passing the owner puts the
  // border directly beneath it. HWND_TOPMOST is used only for the active main form under desktop
  // composition.
  SetWindowPos(BorderWnd->Handle(), topmost ? HWND_TOPMOST : OwnerHandle(), 0, 0, 0, 0,
               SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void TskBorderForm::NcButtonDown(TMessage& message) {
  if (IsOutsideFrame(message)) return;
  // A press on the frame ends the frozen state that ShowHideImage sets.
  Frozen = false;
  const int code = HitTest(message);
  if (code == HTSYSMENU) {
    // 3 is the value of HTSYSMENU, so the owner gets the final code here and not the -1 used for
    // the other parts.
    SendToOwner(WM_NCLBUTTONDOWN, 3, message.LParam);
    return;
  }
  // The owner hit-tests again, through this border form.
  SendToOwner(WM_NCLBUTTONDOWN, WPARAM(-1), message.LParam);
}

// A toggle: the first call stores the form's place and spreads it along one axis, the next puts it
// back. Each axis has its own flag and its own fields of the saved bounds, so a form can be spread
// both ways and restored one axis at a time.
void TskBorderForm::SpreadOverWorkArea(bool horizontal) {
  TForm* form = Provider->OwnerForm;
  const TRect area = FormWorkArea(form);
  TRect& saved = Provider->SavedNormalBounds;  // left, top, width, height
  const auto pending = horizontal ? TsSkinProvider::RestoreBoundsPending : TsSkinProvider::RestoreTopPending;
  if (Provider->HasFormState(pending)) {
    Provider->FormStateFlags &= ~pending;
    if (horizontal)
      form->SetBounds(saved.Left, form->Top(), saved.Right, form->Height());
    else
      form->SetBounds(form->Left(), saved.Top, form->Width(), saved.Bottom);
    return;
  }
  if (horizontal) {
    // Right holds a width here, not an edge, and must be stored before SetBounds changes the form.
    // For a work area from 0 to 1920 and an extra border of 8, the form goes to left 8 with width
    // 1904.
    saved.Left = form->Left(), saved.Right = form->Width();
    const int extra = Provider->ExtraBorderWidth();
    form->SetBounds(area.Left + extra, form->Top(), RectWidth(area) - 2 * extra, form->Height());
  } else {
    saved.Top = form->Top(), saved.Bottom = form->Height();
    // The title takes space at the top and the border at the bottom. With an area 1040 high from
    // 0, a title of 30 and a border of 8, the form gets top 30 and height 1002.
    const int title = Provider->ExtraTitleHeight();
    form->SetBounds(form->Left(), area.Top + title, form->Width(),
                    RectHeight(area) - title - Provider->ExtraBorderWidth());
  }
  Provider->FormStateFlags |= pending;
}

void TskBorderForm::NcDoubleClick(TMessage& message) {
  if (!Provider) return;
  if (FrameDragging) ReleaseCapture();
  TForm* form = Provider->OwnerForm;
  switch (HitTest(message)) {
    case HTCAPTION: {
      TsSystemMenu* menu = Provider->SysMenu;
      const bool iconic = OwnerIconic();
      // A minimized form can be restored even without a system menu; otherwise the menu must allow
      // maximizing or restoring, or the double click does nothing.
      if (iconic || (menu && (menu->EnabledMax() || menu->EnabledRestore()))) {
        const bool restore = iconic || OwnerZoomed();
        SendToOwner(WM_SYSCOMMAND, restore ? SC_RESTORE : SC_MAXIMIZE, 0);
        if (menu) menu->UpdateItems(false);
      }
      break;
    }
    case HTSYSMENU:
      SendToOwner(WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case HTLEFT:
    case HTRIGHT:
      if (form->BorderStyle() == bsSizeable) SpreadOverWorkArea(true);
      break;
    case HTTOP:
    case HTBOTTOM:
      if (form->BorderStyle() == bsSizeable) SpreadOverWorkArea(false);
      break;
    default:
      break;
  }
}

void TskBorderForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      message.Result = 1;
      return;
    case WM_SHOWWINDOW:
      if (HideWindowMessage(message)) return;
      break;
    case WM_SETCURSOR:
      if (SetCursorForHit(message)) return;
      break;
    case WM_MOUSEACTIVATE:
      message.Result = MA_NOACTIVATE;
      // The border window refuses activation, so the click brings the form to the front in its
      // place, unless the form is disabled.
      if (Provider && Provider->OwnerForm->Enabled()) SetForegroundWindow(OwnerHandle());
      return;
    case WM_WINDOWPOSCHANGING:
      // The default handling comes first, and the position is noted afterwards, only while a
      // blended move is under way.
      BorderWndProc(message);
      if (Provider && Provider->HasFormState(TsSkinProvider::BlendMoving))
        LastMovePos = Point(BorderWnd->Left(), BorderWnd->Top());
      return;
    case WM_WINDOWPOSCHANGED:
      if (Provider) Provider->StopCaptionAnimations();
      BorderWndProc(message);
      AfterPositionChanged();
      return;
    case WM_NCHITTEST: {
      const bool outside = IsOutsideFrame(message);
      BorderWndProc(message);
      // HTOBJECT is not a client code, so the system reports the mouse over the frame as WM_NC
      // messages. The handlers below work out the real part themselves with HitTest. Points
      // outside keep the answer of BorderWndProc.
      if (!outside) message.Result = HTOBJECT;
      return;
    }
    case WM_NCMOUSEMOVE: {
      if (TsSkinManager* manager = Manager()) manager->HotGraphicControl = nullptr;
      const int code = HitTest(message);
      message.Result = code;
      if (Provider) Provider->HotElement = IsHotTitleCode(code) ? code : teNone;
      return;
    }
    case WM_NCLBUTTONDOWN:
      NcButtonDown(message);
      return;
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
      if (!IsOutsideFrame(message)) SendToOwner(message.Msg, WPARAM(-1), message.LParam);
      return;
    case WM_NCRBUTTONDOWN:
      // Unlike the button-up messages, which carry -1, this one hands the owner the hit code
      // already worked out.
      if (!IsOutsideFrame(message)) SendToOwner(message.Msg, WPARAM(HitTest(message)), message.LParam);
      return;
    case WM_NCLBUTTONDBLCLK:
      NcDoubleClick(message);
      return;
    default:
      break;
  }
  // The range covers moves, presses, releases and double clicks of the three main buttons, but not
  // the wheel. All of these stop here; only points outside the frame do anything, through
  // ApplyMouseHole.
  if (message.Msg >= WM_MOUSEMOVE && message.Msg <= WM_MBUTTONDBLCLK) {
    if (IsOutsideFrame(message)) ApplyMouseHole(message);
    return;
  }
  BorderWndProc(message);
}

}  // namespace tk
