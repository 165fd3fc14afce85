// The messages of a skinned form: which of them the provider answers itself, which reach the form's own
// procedure, and the work around those that do.
#include "skins/controls/win32/ScrollWnd.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/EditorCopyData.h"
#include "skins/core/win32/GlowEffects.h"
#include "skins/core/win32/NonClientHeights.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinMessages.h"
#include "skins/forms/win32/DialogSkinning.h"
#include "skins/forms/win32/SkinEditorLink.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/SystemMenu.h"
#include "skins/forms/win32/TaskbarPreviews.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"

namespace tk {

namespace {

// Routes the messages of a skinned form. SkinnedMessage answers some itself, gives others to a
// handler that decides when the form's own procedure runs, and sends the rest through
// TitleMessage, PassOnAndSurvive and AfterPassingOn, in that order. When PassOnAndSurvive returns
// false the form and this provider may be gone, so no member is touched after it. Many handlers do
// not draw: they set BackgroundChanged, MenuLineChanged or a MenuLineCount of -1 for a later paint
// to act on, which is why these marks are set before a paint message is sent.
constexpr UINT kDwmSendIconicThumbnail = 0x323;
constexpr UINT kDwmSendIconicLivePreviewBitmap = 0x326;
constexpr int kTabSelectionChanged = -551;  // TCN_SELCHANGE

// Set while the editor's data is taken, which sends the form messages of its own.
bool takingEditorData = false;

// Answers WM_NCCALCSIZE with the client area where it stands, in the coordinates of the message's
// rectangles (the parent's client area, the screen for a top-level window); false when it cannot. The
// skinned bars' room is given back: their handler, which passed the message on, takes it again.
bool KeepClientArea(HWND wnd, const TskScrollWnd* bars, TMessage& message) {
  auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam);
  RECT client{};
  // With a zero WParam the message carries a single RECT instead of NCCALCSIZE_PARAMS, so it is
  // turned down here and the caller passes it on.
  if (!message.WParam || !params || !wnd || !GetClientRect(wnd, &client)) return false;
  // GetParent gives the owner for an owned popup, so only a WS_CHILD window is asked; a null
  // parent makes the mapping below go to the screen.
  const HWND parent = (GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CHILD) ? GetParent(wnd) : nullptr;
  MapWindowPoints(wnd, parent, reinterpret_cast<POINT*>(&client), 2);
  if (bars && !bars->Detached) {
    // With 17 pixels of bar room on the right, a client area whose right edge is at 400 is
    // reported as 417, and the bars' handler brings it back to 400. Without this the client area
    // would shrink by the bars at each region change.
    client.left -= bars->BarRoom.Left;
    client.right += bars->BarRoom.Right;
    client.bottom += bars->BarRoom.Bottom;
  }
  // The first rectangle is read back as the new client area. The other two count only with a
  // valid-rectangles result, so a Result of 0 lets them stay as they came.
  params->rgrc[0] = client;
  message.Result = 0;
  return true;
}

}  // namespace

// Each case leaves the method itself, so of the messages handled here only CM_RECREATEWND and
// those that reach the default branch go on to AfterPassingOn. A message given a case here is lost
// to AfterPassingOn unless that case calls it too.
void TsSkinProvider::SkinnedMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOVE:
      FreeAllGlowEffects(false);
      PassOn(Message);
      return;
    case WM_SIZE:
      return WMSize(Message);
    case WM_NCCALCSIZE:
      // The frame change that setting the region makes moves and sizes nothing: the client area stays,
      // without the system measuring an owner-drawn menu bar again at every step of a drag.
      if (RegionUpdating && KeepClientArea(FormWnd(), ScrollHandler.get(), Message)) return;
      PassOn(Message);
      return;
    case WM_ACTIVATE:
      return WMActivate(Message);
    case WM_SETREDRAW:
      return WMSetRedraw(Message);
    case WM_SETTEXT:
      return WMSetText(Message);
    case WM_PAINT:
      return WMPaint(Message);
    case WM_ERASEBKGND:
      return WMEraseBkgnd(Message);
    case WM_SHOWWINDOW:
      return WMShowWindow(Message);
    case WM_SETTINGCHANGE:
      // The stored heights may no longer match the system's settings. They are dropped before the
      // form's procedure runs, so that a layout or paint it causes measures them afresh.
      ForgetNonClientHeights();
      SkinData()->BackgroundChanged = true;
      PassOn(Message);
      return;
    case WM_CLOSE:
      return WMClose(Message);
    case WM_GETMINMAXINFO:
      return HandleGetMinMaxInfo(Message);
    case WM_WINDOWPOSCHANGING:
      return WMWindowPosChanging(Message);
    case WM_WINDOWPOSCHANGED:
      return WMWindowPosChanged(Message);
    case WM_SETICON:
      return WMSetIcon(Message);
    case WM_NCPAINT:
      return WMNCPaint(Message);
    case WM_NCACTIVATE:
      return WMNCActivate(Message);
    case WM_SYSCOMMAND:
      return WMSysCommand(Message);
    // These three are answered with 0 and do not reach the form's procedure.
    case WM_ENTERIDLE:
    case kForeignLibraryMessage:
    case kRegionOwnerQuery:
      Message.Result = 0;
      return;
    case WM_PARENTNOTIFY:
      return WMParentNotify(Message);
    case WM_PRINT:
      return WMPrint(Message);
    case WM_PRINTCLIENT:
      // The client area is the provider's: what the system would print there is painted over anyway.
      return;
    case kDwmSendIconicThumbnail:
      // The box comes width high, height low.
      Message.Result = IconicPreviewOn && HIWORD(Message.LParam) && LOWORD(Message.LParam) &&
                       SetIconicThumbnail(FormWnd(), this, HIWORD(Message.LParam), LOWORD(Message.LParam));
      return;
    case kDwmSendIconicLivePreviewBitmap:
      Message.Result = IconicPreviewOn && SetIconicLivePreview(FormWnd(), this);
      return;
    case kSkinEditorMessage:
      return EditorMessage(Message);
    case CM_VISIBLECHANGED:
      return CMVisibleChanged(Message);
    case CM_MENUCHANGED:
      // The show animation's picture of the menu line stays as it was taken.
      if (!OwnerForm->ControlState().Contains(csCreating) && OwnerForm->Visible() && !IsShowAnimating() &&
          !SkinData()->IsUpdating) {
        // No menu has -1 lines, so the value drops the count taken for the old menu. The marks are
        // set before passing on because the form's procedure may already cause a paint.
        MenuLineCount = -1;
        MenuLineChanged = true;
        SkinData()->BackgroundChanged = true;
      }
      PassOn(Message);
      return;
    case CM_SHOWINGCHANGED:
      return CMShowingChanged(Message);
    case CM_RECREATEWND: {
      // The handle is read before the window is recreated, since afterwards FormWnd gives the new
      // one and the editor is told of both.
      HWND before = FormWnd();
      if (!PassOnAndSurvive(Message)) return;
      AfterPassingOn(Message);
      NotifySkinEditorOfNewWindow(before, FormWnd());
      return;
    }
    case CM_CONTROLLISTCHANGE:
      return CMControlListChange(Message);
    default:
      // The title handling has the first say: once it returns true, the message goes no further
      // from here.
      if (TitleMessage(Message)) return;
      // CM_RELEASE among them: the form frees itself, and this provider with it.
      if (PassOnAndSurvive(Message)) AfterPassingOn(Message);
      return;
  }
}

// Does the provider's work that needs the form's procedure to have run first. True means the
// message has a case here; SkinnedMessage ignores the answer. The window handle is null when the
// form has no window, and the cases that send to it or compare it check that first.
bool TsSkinProvider::AfterPassingOn(TMessage& Message) {
  HWND wnd = OwnerForm->HandleAllocated() ? OwnerForm->Handle() : nullptr;
  switch (Message.Msg) {
    case WM_CREATE:
      if (OwnerForm->FormStyle() == fsMDIChild) {
        // A child skinned before its frame: the frame takes the skin too.
        if (TForm* mainForm = Application ? Application->MainForm() : nullptr;
            !MdiParentProvider && mainForm && mainForm->HandleAllocated())
          AttachSkinToWindow(mainForm->Handle(), nullptr);
        // MdiParentProvider is read again after the attach above, which may have given the frame
        // its provider.
        TForm* parent = MdiParentProvider ? MdiParentProvider->OwnerForm : nullptr;
        TCustomForm* active = parent ? parent->ActiveMDIChild() : nullptr;
        // True only when another child is active and maximized while this one is being created;
        // for the first child of a frame it is false.
        MdiChildMaxPending = active && active != OwnerForm && active->WindowState() == wsMaximized;
      } else {
        PrepareSkinning();
      }
      return true;
    case WM_NCCREATE:
      // WM_NCCREATE comes before WM_CREATE, so PrepareSkinning can run twice for one window and
      // has to bear that. MDI children skip it in both places.
      if (OwnerForm->FormStyle() != fsMDIChild) PrepareSkinning();
      return true;
    case WM_SYSCOLORCHANGE:
      RefreshMenus();
      return true;
    case WM_CHILDACTIVATE:
      RefreshMenus();
      if (MdiParentProvider && MdiParentProvider->OwnerForm) {
        TCustomForm* active = MdiParentProvider->OwnerForm->ActiveMDIChild();
        // A maximized child shows its buttons in the frame, so the frame is refreshed; otherwise
        // the child's own system menu style is set.
        if (active && active->WindowState() == wsMaximized)
          MdiParentProvider->RefreshFrame();
        else if (active)
          SetSysMenuStyle(true);
      }
      return true;
    case WM_COPYDATA:
      // Only data that the form left unanswered, sent to the window the editor was told of, is
      // taken. The flag is shared by all forms, so data arriving during the handling is turned
      // down whichever form gets it; the guard clears it on every way out.
      if (Message.Result == 0 && wnd && wnd == EditorNotifiedWnd && !takingEditorData && Message.LParam) {
        takingEditorData = true;
        ScopeGuard done([] { takingEditorData = false; });
        HandleEditorCopyData(Message, Manager());
      }
      return true;
    case WM_NOTIFY:
      // The notification code is unsigned, so -551 has to be compared as 4294966745.
      if (Message.LParam &&
          reinterpret_cast<const NMHDR*>(Message.LParam)->code == UINT(kTabSelectionChanged))
        AttachControlHandlers();
      return true;
    case WM_STYLECHANGED:
      // Style changes come for many reasons; the repaint is made only when the menu's close entry
      // and the form's border icons disagree.
      if (SysMenu && SysMenu->VisibleClose() != OwnerForm->BorderIcons().Contains(biSystemMenu)) {
        SysMenu->UpdateItems(false);
        RepaintNonClient();
      }
      return true;
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:
      WMMdiActivate(Message);
      return true;
    case CM_ENABLEDCHANGED:
      if (DrawNonClientArea() && wnd) {
        SkinData()->BackgroundChanged = true;
        SendMessageW(wnd, WM_NCPAINT, 0, 0);
      }
      return true;
    case CM_MOUSEENTER:
      if (SkinManagerServices().SetHotControl && wnd) SkinManagerServices().SetHotControl(Manager(), wnd);
      return true;
    case CM_FLOAT:
      UpdateFormScrollHandler();
      if (wnd) SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdRefresh), LPARAM(Manager()));
      return true;
    default:
      return false;
  }
}

// Passes the activation on first, then renews what may be out of date: the scroll handler, the
// menu line count and, for some activations only, the menus and the system menu.
void TsSkinProvider::WMActivate(TMessage& Message) {
  if (!PassOnAndSurvive(Message) || !FormShowing()) return;
  if (!ScrollHandler && DrawNonClientArea()) UpdateFormScrollHandler();
  if (OwnerForm->ControlState().Contains(csCreating)) return;
  MenuLineCount = -1;
  // WA_ACTIVE is 1. Activation by a mouse click comes as 2 and deactivation as 0, so both stop
  // here. The high word tells whether the window is minimized and must not enter the comparison.
  if (LOWORD(Message.WParam) != WA_ACTIVE) return;
  TsSkinManager* manager = Manager();
  if (manager && !manager->ComponentState().Contains(csDesigning)) SkinFormMenus(true);
  if (SysMenu) SysMenu->UpdateItems(false);
  if (OwnerForm->BorderStyle() == bsNone) RepaintChildrenAfterUpdate(OwnerForm);
}

void TsSkinProvider::WMSetRedraw(TMessage& Message) {
  // Counts nested locks: off, off, on leaves 1, and a surplus on stays at 0 instead of going
  // negative. Only a WParam of exactly 1 unlocks. The pair that WMSetIcon sends also passes
  // through here and cancels itself out.
  UpdateLock = Message.WParam == 1 ? std::max<Longint>(0, UpdateLock - 1) : UpdateLock + 1;
  PassOn(Message);
}

void TsSkinProvider::WMSetIcon(TMessage& Message) {
  TsSkinManager* manager = Manager();
  const bool loading = ComponentState().Contains(csLoading);
  // Turning redraw on again also gives a window the visible style, so the pair below must not run
  // for a form that is not showing.
  if (loading || !Message.LParam || AnimationRunning() || !FormShowing() || !manager) {
    PassOn(Message);
    return;
  }
  HWND wnd = OwnerForm->Handle();
  // The system paints the new icon into its own caption at once: it must not show over the skinned one.
  const bool quiet = !CompositionOn;
  if (quiet) SendMessageW(wnd, WM_SETREDRAW, FALSE, 0);
  const bool survived = PassOnAndSurvive(Message);
  // Sent even when the form did not survive: the handle and the flag are local copies, so no
  // member is touched. RepaintNonClient does need the provider and waits for the answer.
  if (quiet) SendMessageW(wnd, WM_SETREDRAW, TRUE, 0);
  if (survived) RepaintNonClient();
}

void TsSkinProvider::WMParentNotify(TMessage& Message) {
  const Word event = LOWORD(Message.WParam);
  // Mouse clicks in child windows are reported by this message too; they need no skin work and are
  // just passed on.
  if (ComponentState().Contains(csLoading) || OwnerForm->ComponentState().Contains(csLoading) ||
      (event != WM_CREATE && event != WM_DESTROY)) {
    PassOn(Message);
    return;
  }
  if (!PassOnAndSurvive(Message)) return;
  if (event == WM_CREATE) AttachControlHandlers();
  // Sent after a child's creation and after its destruction alike, while handlers are attached
  // only after a creation.
  TMessage plain{SkinCommandMessage, SkinCommandParam(CmdPlainState), 1, 0};
  BroadcastToControls(OwnerForm, plain);
  if (DrawNonClientArea()) UpdateFormScrollHandler();
}

void TsSkinProvider::WMMdiActivate(TMessage& Message) {
  (void)Message;
  TsSkinProvider* parent = MdiParentProvider;
  if (OwnerForm->FormStyle() == fsMDIChild && parent && parent->OwnerForm &&
      parent->OwnerForm->HandleAllocated()) {
    HWND parentWnd = parent->OwnerForm->Handle();
    // Set before the paint is sent, because SendMessageW returns only after the frame has handled
    // it.
    parent->SkinData()->BackgroundChanged = true;
    if (OwnerForm->WindowState() == wsMaximized) {
      SendMessageW(parentWnd, WM_NCPAINT, 0, 0);
      parent->RefreshMdiParentFrame(true);
    } else {
      MenusReady = false;
      // A child that is not maximized changes what the frame's menu line holds, so its count and
      // picture are dropped before the paint.
      parent->MenuLineChanged = true;
      parent->MenuLineCount = -1;
      SendMessageW(parentWnd, WM_NCPAINT, 0, 0);
    }
  }
  MaxMdiChildProvider = this;
}

// Command 3 alone reaches the form's procedure. Command 1 closes the form and touches nothing of
// the provider afterwards, 4 is answered with 1, and other values end here with Result unchanged.
void TsSkinProvider::EditorMessage(TMessage& Message) {
  switch (Message.WParam) {
    case 1:
      OwnerForm->Close();
      return;
    case 3:
      PassOn(Message);
      return;
    case 4:
      Message.Result = 1;
      return;
    default:
      return;
  }
}

void TsSkinProvider::CMVisibleChanged(TMessage& Message) {
  if (InitPending && Message.WParam == 1) {
    // Cleared before the setup runs, so a nested visibility change cannot start it again. The
    // setup comes before passing on, so the skin is ready when the form appears.
    InitPending = false;
    InitRuntime();
    if (Manager()) UpdateExtBorder(Manager()->ExtendedBorders());
  }
  if (!PassOnAndSurvive(Message)) return;
  if (Message.WParam == 0) {
    // A hidden form gives up its pixels but keeps the bitmap object, so pointers to it stay valid.
    if (!FormBeingDestroyed() && SkinData()->CacheBitmap) SkinData()->CacheBitmap->SetSize(0, 0);
  } else if (OwnerForm->Parent()) {
    RepaintChildrenAfterUpdate(OwnerForm);
  }
}

void TsSkinProvider::CMControlListChange(TMessage& Message) {
  if (!PassOnAndSurvive(Message)) return;
  auto* control = reinterpret_cast<TControl*>(Message.WParam);
  if (!control) return;
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    // LParam is nonzero when the control was added; a removed one must not enter the adapter.
    if (Message.LParam && CtrlAdapter) AddToAdapter(windowed);
    TMessage plain{SkinCommandMessage, SkinCommandParam(CmdPlainState), 1, 0};
    BroadcastToControls(windowed, plain);
  }
  // Outside the branch, so that controls without a window of their own get the state as well.
  SendSkinCommandToControl(control, CmdPlainState, 1);
}

}  // namespace tk
