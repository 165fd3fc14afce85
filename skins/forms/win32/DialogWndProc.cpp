// The skinned dialog's window procedure: the skin commands, painting, sizing, showing and activation.
// The title buttons' mouse messages: DialogMouse.cpp.
#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/WindowText.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/DesktopComposition.h"
#include "skins/forms/win32/DialogWnd.h"
#include "skins/forms/win32/FormAnimations.h"
#include "skins/forms/win32/LayeredWindows.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Color.h"

namespace tk {

namespace {

// The dialog provider's children are dispatched again when the dialog asks for it.
constexpr Word kCmdInitChildren = 28;
// A dialog's request to dispatch its children again after it changed them.
constexpr UINT kDialogChildrenChanged = 0x52E;

// RDW_UPDATENOW makes the redraw complete, frame and children included, before RedrawWindow
// returns.
constexpr UINT kRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;

}  // namespace

// Goes straight to the dialog's procedure and bypasses TskScrollWnd::WndProc, which Inherited
// runs. Callers use it to let the dialog act first and then put the skin's state right.
void TskDialogWnd::CallOwn(TMessage& Message) {
  Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
}

void TskDialogWnd::Inherited(TMessage& Message) { TskScrollWnd::WndProc(Message); }

// The base handler's geometry is read afresh and copied to the dialog's own fields. WM_ERASEBKGND
// compares DialogSize with the cache, so this has to run before that test.
void TskDialogWnd::RefreshGeometry() {
  UpdateWndGeometry(this);
  DialogRect = WindowRect;
  DialogSize = WindowSize;
}

// Messages pass through three handlers in turn, and the first that returns true ends the matter.
// What none of them claims goes to the base handler and then to AfterInherited, so follow-up work
// placed there is not reached for a claimed message. During destruction, after detaching or
// without a skin, the base handler gets everything. The one exception is CmdSetNewSkin, which an
// attached handler must receive while still unskinned, because that command brings the skin.
void TskDialogWnd::WndProc(TMessage& Message) {
  if (Message.Msg == WM_DESTROY || Message.Msg == WM_NCDESTROY || Detached || !SkinData->IsSkinned()) {
    if (Message.Msg == SkinCommandMessage && HIWORD(Message.WParam) == CmdSetNewSkin && !Detached)
      return HandleSkinCommand(Message);
    return Inherited(Message);
  }
  if (Message.Msg == SkinCommandMessage) return HandleSkinCommand(Message);
  if (HandlePaintMessage(Message) || HandleMouseMessage(Message) || HandleWindowMessage(Message)) return;
  Inherited(Message);
  AfterInherited(Message);
}

void TskDialogWnd::HandleSkinCommand(TMessage& Message) {
  TsSkinManager* manager = SkinData->GetSkinManager();
  switch (HIWORD(Message.WParam)) {
    case CmdSetNewSkin:
      // The border follows the manager's setting even when the command names another manager; the
      // rest is done only for this handler's own.
      UpdateExtendedBorders(manager && manager->ExtendedBorders());
      if (manager && Message.LParam == LPARAM(manager)) {
        // The indexes are renewed before the title buttons and the children use the new skin.
        SkinData->UpdateIndexes();
        CaptionMaskIndex = manager->Model().GetSectionIndex("CAPTION");
        InitTitleButtons();
        // Only direct children are visited, and they get the message unchanged. A child with
        // children of its own has to pass it on itself.
        for (HWND child = GetTopWindow(HandledWnd); child; child = GetWindow(child, GW_HWNDNEXT))
          SendMessageW(child, Message.Msg, Message.WParam, Message.LParam);
      }
      return;
    case CmdRefresh:
      SkinData->UpdateIndexes();
      UpdateExtendedBorders(manager && manager->ExtendedBorders());
      SkinData->Invalidate(false);
      if (IsWindowVisible(HandledWnd)) RepositionBorder(true);
      return;
    case CmdSetUpdating:
      // Low word 1 starts an update and any other value ends it. While one is running, the cache
      // is marked stale so that the next paint rebuilds it.
      SkinData->SetUpdating(LOWORD(Message.WParam) == 1);
      if (SkinData->IsUpdating) SkinData->BackgroundChanged = true;
      return Inherited(Message);
    case CmdIsUpdating:
      Message.Result = SkinData->IsUpdating ? 1 : 0;
      return;
    case CmdRepaintFrame:
      if (BorderWindow) BorderWindow->UpdatePosition(false, 255);
      return Inherited(Message);
    case CmdHasNonUniformBg: {
      const TsGeneralData* section = SkinData->Section();
      // The comparison binds tighter than &&, so a missing section gives 0. A gradient of 0 and an
      // image of 30 give 1, and two zeros give 0. The normal state is tested whether or not the
      // dialog is active.
      Message.Result = section && section->Props[0].GradientPercent + section->Props[0].ImagePercent > 0;
      return;
    }
    case CmdGetBgColor:
      Message.Result = LRESULT(SkinData->GetBackgroundColor(FaceState(), HandledWnd));
      return;
    case kCmdInitChildren:
      InitChildControls();
      return Inherited(Message);
    case CmdGetBackground:
      return AnswerBackground(*reinterpret_cast<TsBackgroundInfo*>(Message.LParam), Message);
    case CmdGetClientOffset:
      // X goes into the low word and Y into the high word: offsets 4 and 23 are returned as
      // 0x00170004.
      Message.Result = MAKELONG(ClientOffsetX(), ClientOffsetY());
      return;
    default:
      return Inherited(Message);
  }
}

// Serves two kinds of request. A caller that paints now has its offset moved from client to window
// coordinates before the fill: with a client offset of 4, 23, a request at 10, 5 becomes 14, 28.
// Any other caller may get the cached picture together with the point where the client area begins
// in it.
void TskDialogWnd::AnswerBackground(TsBackgroundInfo& info, TMessage& Message) {
  // Kept from before FillBackgroundInfo, which receives the record by reference.
  const bool paintNow = info.PaintNow;
  if (paintNow) {
    info.OffsetX += ClientOffsetX();
    info.OffsetY += ClientOffsetY();
  }
  SkinData->FillBackgroundInfo(info, FaceState(), HandledWnd);
  if (info.Kind == TsBackgroundKind::Bitmap && !paintNow) {
    // No picture came back, so PaintAll is run and the cache is handed out. The bitmap still
    // belongs to SkinData; the caller only borrows it.
    if (!info.Bitmap) {
      PaintAll();
      info.Bitmap = SkinData->CacheBitmap.get();
    }
    info.OffsetX = ClientOffsetX();
    info.OffsetY = ClientOffsetY();
  }
  Message.Result = 1;
}

void TskDialogWnd::ServeChildrenOnce() {
  if (FirstEraseDone) return;
  // Set before the children are served, so a paint or erase that arrives during that work does not
  // start it a second time.
  FirstEraseDone = true;
  InitChildControls();
}

bool TskDialogWnd::HandlePaintMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      // The children are served before the first paint is decided: a child that needs the dialog's own
      // painting (the font dialog writes its sample there) hands it back for this paint, not the next.
      ServeChildrenOnce();
      if (!PaintSuppressed) return false;
      PaintByErasing(HandledWnd, false);
      Message.Result = 0;
      return true;
    case WM_ERASEBKGND:
      RefreshGeometry();
      ServeChildrenOnce();
      // Without a border window, a cache of another width does not match the window, for example a
      // 400 pixel picture in a dialog now 500 wide. The client area is first filled with the face
      // colour, so no old content shows where the picture does not reach. Only the width is
      // compared, and nothing is filled when the message carries no DC.
      if (!BorderWindow && Message.WParam && SkinData->CacheBitmap &&
          SkinData->CacheBitmap->Width() != DialogSize.X) {
        RECT r{};
        GetClientRect(HandledWnd, &r);
        HBRUSH brush = CreateSolidBrush(ColorToRGB(SkinData->GetBackgroundColor(FaceState(), HandledWnd)));
        FillRect(reinterpret_cast<HDC>(Message.WParam), &r, brush);
        DeleteObject(brush);
      }
      PaintBackground(Message);
      Message.Result = 1;
      return true;
    case WM_NCPAINT:
      if (!IsWindowVisible(HandledWnd)) return false;
      RefreshGeometry();
      FTitleText = ReadWindowText(HandledWnd);
      // The dialog is visible but its border window is not, so the border has to be brought back.
      // This waits while an animation is running.
      if (BorderWindow && BorderWindow->BorderWnd && !IsWindowVisible(BorderWindow->BorderWnd->Handle()) &&
          !AnimationRunning()) {
        if (IsDwmCompositionOn()) {
          // The region is applied before the border is repainted and placed around the dialog.
          ApplyRegion(true);
          RepositionBorder(true);
          SetFocus(HandledWnd);
        } else {
          RepositionBorder(false);
        }
      }
      PaintFrame();
      Message.Result = 0;
      return true;
    // The default handling of this message draws the system caption. Redrawing is therefore
    // switched off around the dialog's own procedure, whose answer stays in Message.Result.
    // DialogActive changes before RepaintAll because FaceState reads it to choose the colours, and
    // the repaint makes up for whatever was held back while redrawing was off.
    case WM_NCACTIVATE:
      if (!IsWindowVisible(HandledWnd)) return false;
      SendMessageW(HandledWnd, WM_SETREDRAW, 0, 0);
      CallOwn(Message);
      DialogActive = Message.WParam != 0;
      SendMessageW(HandledWnd, WM_SETREDRAW, 1, 0);
      RepaintAll();
      return true;
    case WM_CTLCOLORDLG:
      Message.Result = reinterpret_cast<LRESULT>(DialogBrush());
      return true;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // A child the system paints stands on the face, its text in the section's colour over it.
      auto dc = reinterpret_cast<HDC>(Message.WParam);
      SetBkMode(dc, TRANSPARENT);
      SetBkColor(dc, ColorToRGB(SkinData->GetBackgroundColor(FaceState(), HandledWnd)));
      // A negative font colour means the skin sets none, and the DC keeps the text colour it came
      // with.
      if (const TsGeneralData* section = SkinData->Section();
          section && section->Props[FaceState()].FontColor[0] >= 0)
        SetTextColor(dc, ColorToRGB(TColor(section->Props[FaceState()].FontColor[0])));
      // Text background and brush have the same colour, so the text leaves no box on the face. The
      // brush belongs to the handler, and the child must not delete it.
      Message.Result = reinterpret_cast<LRESULT>(FaceBrush());
      return true;
    }
    case WM_PRINT:
      PrintWindow(Message);
      return true;
    case WM_PRINTCLIENT:
      PrintClient(reinterpret_cast<HDC>(Message.WParam));
      Message.Result = 0;
      return true;
    case WM_DRAWITEM:
      // Only the DC is prepared here. Returning false still lets the message reach the dialog,
      // which does the drawing.
      if (reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)->CtlType == ODT_STATIC)
        SetBkMode(reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)->hDC, TRANSPARENT);
      return false;
  }
  return false;
}

bool TskDialogWnd::HandleWindowMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE:
      SizeChanged(Message);
      return true;
    case WM_SETFOCUS:
      CallOwn(Message);
      RedrawWindow(GetActiveWindow(), nullptr, nullptr, kRedrawAll);
      return true;
    case WM_ENABLE:
    case WM_SETTEXT:
      // A hidden dialog has no frame to repaint. WM_NCPAINT reads the title again once the dialog
      // is shown.
      if (!IsWindowVisible(HandledWnd)) return false;
      CallOwn(Message);
      SkinData->BackgroundChanged = true;
      if (Message.Msg == WM_SETTEXT) FTitleText = ReadWindowText(HandledWnd);
      // A new title with a border window only needs that window brought into step. In the other
      // cases the frame is repainted directly; wParam 1 stands for the whole frame rather than an
      // update region.
      if (Message.Msg == WM_SETTEXT && BorderWindow)
        RepositionBorder(false);
      else
        SendMessageW(HandledWnd, WM_NCPAINT, 1, 0);
      return true;
    case WM_SHOWWINDOW:
      ShowWindowChanged(Message);
      return true;
    case WM_WINDOWPOSCHANGED:
      WindowPosChanged(Message);
      return true;
    case WM_GETDLGCODE:
      return true;
    case WM_COMMAND:
      CommandMessage(Message);
      return true;
    case WM_MOUSEMOVE:
      // The pointer is over the dialog itself, so no child control can still be the hot one.
      if (IsWindowEnabled(HandledWnd) && SkinData->GetSkinManager())
        SkinData->GetSkinManager()->HotControl = nullptr;
      return false;
    case WM_MOUSELEAVE:
      SetHotButton(0, true);
      return false;
    // Changing the default button can alter the styles of the buttons, so the children are
    // dispatched after the dialog has handled it.
    case DM_SETDEFID:
      Inherited(Message);
      InitChildControls();
      return true;
    case kDialogChildrenChanged:
      CallOwn(Message);
      InitChildControls();
      RedrawWindow(HandledWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
      return true;
    case CM_VISIBLECHANGED:
      Inherited(Message);
      if (Message.WParam == 0) FreeButtonAnimations();
      return true;
  }
  return false;
}

void TskDialogWnd::AfterInherited(const TMessage& Message) {
  const bool borderShown = BorderWindow && IsWindowVisible(HandledWnd);
  if (Message.Msg == WM_SYSCOMMAND) {
    // The system uses the low four bits of the command itself, so they are masked off before
    // comparing. A caption drag arrives as 0xF012: the mask leaves 0xF010, which is SC_MOVE, and
    // the low bits are 2.
    const WPARAM command = Message.WParam & 0xFFF0;
    if (command == SC_MOVE && (Message.WParam & 0xF) == 2) {
      UpdateWindow(HandledWnd);
      if (borderShown) RepositionBorder(false);
    } else if (command == SC_MAXIMIZE || command == SC_RESTORE) {
      if (HasMaxButton()) MouseHitCode = HTMAXBUTTON;
      SetHotButton(0, true);
    }
  } else if (Message.Msg == WM_SIZING && borderShown && !(DialogFlags & BlendMoving)) {
    // The border follows each step of a resize. During a blended move it is left alone, here as in
    // WindowPosChanged.
    RepositionBorder(false);
  }
}

void TskDialogWnd::ShowWindowChanged(TMessage& Message) {
  // Composition would fade the window in with its system frame.
  const bool composition = IsDwmCompositionOn();
  const LONG exStyle = LONG(GetWindowLongW(HandledWnd, GWL_EXSTYLE));
  if (composition) SetWindowLongW(HandledWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
  CallOwn(Message);
  if (composition)
    SetWindowLongW(HandledWnd, GWL_EXSTYLE, GetWindowLongW(HandledWnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
  DisableDwmTransitions(HandledWnd, true);
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TskDialogShow* show = manager ? manager->AnimEffects()->DialogShow() : nullptr;
  // WParam 1 means the dialog is being shown. A missing, inactive or zero-length effect leaves it
  // at the plain show that has already taken place.
  if (Message.WParam == 1 && show && show->Active && show->Time > 0) {
    // Title and children are brought up to date before the animation, since the first paint, which
    // would otherwise serve the children, may not have come yet.
    FTitleText = ReadWindowText(HandledWnd);
    InitChildControls();
    AnimShowDialog(this, show->Time, 255, show->Mode);
  }
}

// CommandMessage and WindowPosChanged both ask this, so a picture is prepared under the same
// condition that later starts the hide animation.
bool TskDialogWnd::HideAnimated() {
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TskFormHide* hide = manager ? manager->AnimEffects()->DialogHide() : nullptr;
  return hide && hide->Active && hide->Time > 0;
}

void TskDialogWnd::WindowPosChanged(TMessage& Message) {
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
  if ((pos->flags & SWP_HIDEWINDOW) && UpdateLayeredWindowBinding()) {
    // The region has to be applied again if the dialog is shown once more.
    RegionDirty = true;
    CallOwn(Message);
    if (HideAnimated()) {
      AnimHideDialog(this);
      // Clearing the bit directly marks the window hidden without another WM_WINDOWPOSCHANGED that
      // would lead back into this branch.
      SetWindowLongW(HandledWnd, GWL_STYLE, GetWindowLongW(HandledWnd, GWL_STYLE) & ~WS_VISIBLE);
      SetWindowLongW(HandledWnd, GWL_EXSTYLE, GetWindowLongW(HandledWnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
    }
    // The border window goes with the hidden dialog. CmdSetNewSkin or CmdRefresh creates it again
    // if the manager still wants extended borders.
    UpdateExtendedBorders(false);
    return;
  }
  CallOwn(Message);
  if (IsWindowVisible(HandledWnd) && BorderWindow && !(DialogFlags & BlendMoving)) RepositionBorder(false);
}

void TskDialogWnd::CommandMessage(TMessage& Message) {
  const WPARAM id = LOWORD(Message.WParam);
  // Only these two answers prepare a fade-out, and only when hiding is animated and a cache exists
  // to hold the picture. It must be taken before the dialog sees the command, because its
  // procedure may close the window during that call.
  if ((id != IDCANCEL && id != IDYES) || !HideAnimated() || !SkinData->CacheBitmap) return Inherited(Message);
  // The picture that fades out is the dialog as it looks now.
  PaintDialogToBitmap(this, SkinData->CacheBitmap.get(), /*fromScreen=*/true);
  if (BorderWindow && BorderWindow->BorderWnd) {
    const HWND borderWnd = BorderWindow->BorderWnd->Handle();
    // The region is removed first, so the border window can show the whole picture unclipped.
    SetWindowRgn(borderWnd, nullptr, FALSE);
    UpdateLayeredFromBitmap(borderWnd, SkinData->CacheBitmap.get(), 255, nullptr);
    // Set before the dialog's procedure runs, because that call may hide the dialog and reach
    // WindowPosChanged while the border window still exists.
    BorderWindow->Frozen = true;
    return CallOwn(Message);
  }
  // Without a border window to carry the picture, a cover window takes its place. The handler owns
  // it, and the destructor releases it at the latest.
  CoverWindow = Own(MakeCoverWindow(HandledWnd));
  Inherited(Message);
}

}  // namespace tk
