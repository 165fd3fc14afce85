// The messages every skinned control reacts to alike.
#include "skins/core/win32/SkinControlMessages.h"

#include "skins/core/win32/SkinCommandHandler.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Themes.h"

namespace tk {

namespace {

void SendToOwner(TsCommonData& data, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* windowed = data.OwnerWindowed();
  // With a window the message goes through its window procedure. A control without a window, or
  // whose handle is not allocated yet, gets it through Perform instead, and without an owner
  // nothing is sent.
  if (windowed && windowed->HandleAllocated())
    SendMessageW(windowed->Handle(), msg, wParam, lParam);
  else if (data.OwnerControl)
    data.OwnerControl->Perform(msg, wParam, lParam);
}

// Every child control not being destroyed gets `command`; the count is read again at every step, since
// a child may go while it is told.
void TellChildren(TWinControl* parent, TSkinCommand command, Word argument) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* child = parent->Controls(i);
    if (child->ComponentState().Contains(csDestroying)) continue;
    // Windowed children are told through their window, graphic ones directly. Unlike in
    // SendToOwner there is no fallback: a windowed child without a handle is passed over.
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
      if (windowed->HandleAllocated())
        SendMessageW(windowed->Handle(), SkinCommandMessage, SkinCommandParam(command, argument), 0);
    } else {
      child->Perform(SkinCommandMessage, SkinCommandParam(command, argument), 0);
    }
  }
}

bool FocusChanged(TsCommonData& data, bool focused) {
  TWinControl* windowed = data.OwnerWindowed();
  // A control that cannot take the focus, or is not a tab stop, keeps its flags and its cached
  // picture as they are.
  if (!windowed || !windowed->CanFocus() || !windowed->TabStop()) return false;
  // Both flags are set before the redraw is asked for, so that the painting it leads to finds the
  // new focus state. They change even when the control is not skinned.
  data.BackgroundChanged = true;
  data.HasFocus = focused;
  // The section is fetched only for a skinned control; the null pointer otherwise rules out the
  // redraw below.
  const TsGeneralData* section = data.IsSkinned() ? data.Section() : nullptr;
  // With a single state there is no other look to change to, so a redraw would show nothing new.
  // RDW_INVALIDATE only marks the window and RDW_FRAME adds its frame; the painting comes later.
  if (section && section->ShowFocus && section->States > 1 && windowed->HandleAllocated())
    RedrawWindow(windowed->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  // False on every path: the control's own focus handling must still see the message.
  return false;
}

void VisibleChanged(TsCommonData& data, bool visible) {
  // Without a cache bitmap there is nothing to drop or rebuild, and a control being destroyed must
  // not start work on its children.
  if (data.OwnerIsDestroying() || !data.CacheBitmap) return;
  if (visible) {
    data.IsUpdating = false;
  } else {
    // A hidden control gives up its cached pixels but keeps the bitmap object, so the null test
    // above still passes when it is shown again. The children are then told to reset their caches
    // too.
    data.CacheBitmap->SetSize(0, 0);
    if (TWinControl* windowed = data.OwnerWindowed())
      for (int i = 0; i < windowed->ControlCount(); ++i)
        SendSkinCommandToControl(windowed->Controls(i), CmdResetCache, 0);
  }
  // Needed both ways: after hiding the cache is 0 x 0, and after showing it has to be painted
  // anew.
  data.BackgroundChanged = true;
}

// Call it only for a skinned control, as the dispatcher does: the section is dereferenced below
// without a test.
void MouseEntered(TsCommonData& data) {
  if (!KindHasNoHoverLook(data.ControlKind)) data.MouseInside = true;
  TWinControl* windowed = data.OwnerWindowed();
  // The service is a function pointer that may be unset, so it is tested before the call.
  if (windowed && windowed->HandleAllocated() && DefaultManager)
    if (auto setHot = SkinManagerServices().SetHotControl) setHot(DefaultManager, windowed->Handle());
  if (!KindNeverGlows(data.ControlKind)) data.ShowGlow(false, nullptr);
  if (KindFollowsSkinColors(data.ControlKind) && data.Section()->States > 1) {
    // Marked before the message is sent, because WM_NCPAINT is handled at once and would otherwise
    // find the old cache still valid. The 1 stands where a region handle would be and means the
    // whole frame.
    data.BackgroundChanged = true;
    SendToOwner(data, WM_NCPAINT, 1, 0);
  }
}

void MouseLeft(TsCommonData& data) {
  if (!KindHasNoHoverLook(data.ControlKind)) data.MouseInside = false;
  if (!KindNeverGlows(data.ControlKind)) data.HideGlow();
  // Unlike MouseEntered this does not look at the number of states, so a control with a single
  // state is painted again on leaving though not on entering. A hidden control is left alone.
  if (data.OwnerControl && data.OwnerControl->Visible() && KindFollowsSkinColors(data.ControlKind)) {
    data.BackgroundChanged = true;
    SendToOwner(data, WM_NCPAINT, 1, 0);
  }
}

}  // namespace

// Most cases only bring the skin data up to date and return false, so that the control still
// handles the message. True comes only from HandleSkinCommand or from WM_UPDATEUISTATE on a
// skinned control.
bool HandleSkinControlMessage(TMessage& message, TsCommonData* data) {
  if (!data) return false;
  if (message.Msg == SkinCommandMessage) return HandleSkinCommand(message, data);
  // May be null, so the cases below test it before they use it.
  TControl* owner = data->OwnerControl;
  switch (message.Msg) {
    case WM_MOVE:
      // Only a control that shows its parent through itself looks different at another place; an
      // opaque one keeps its cache when it moves.
      if (data->DependsOnParentBackground()) {
        data->BackgroundChanged = true;
        SendToOwner(*data, SkinCommandMessage, SkinCommandParam(CmdInvalidate, 1), 0);
      }
      data->HideGlow();
      return false;
    case WM_SIZE:
      if (data->IsSkinned()) {
        data->BackgroundChanged = true;
        // A gradient is spread over the control's size, so after a resize the children lying on it
        // must be invalidated as well. With GradientPercent 0 they are not told.
        if (TWinControl* windowed = data->OwnerWindowed(); windowed && data->Section()->GradientPercent > 0)
          TellChildren(windowed, CmdInvalidate, 1);
      }
      data->HideGlow();
      return false;
    case WM_SETFOCUS:
      return FocusChanged(*data, true);
    case WM_KILLFOCUS:
      return FocusChanged(*data, false);
    case WM_FONTCHANGE:
    case CM_ENABLEDCHANGED:
      // Font changes and enabling share this reset, but the glow goes only when the control is now
      // disabled.
      data->MouseInside = false;
      data->HasFocus = false;
      if (owner && !owner->Enabled()) data->HideGlow();
      return false;
    case WM_CONTEXTMENU:
      // The menu is hooked just before it pops up, so a popup menu assigned at run time is covered
      // too. It needs a manager, an owner and a menu.
      if (TsSkinManager* manager = data->GetSkinManager(); manager && owner && owner->PopupMenu())
        manager->SkinableMenus()->HookMenuComponent(owner->PopupMenu(), manager->Active());
      return false;
    case WM_UPDATEUISTATE:
      if (data->IsSkinned()) {
        message.Result = 0;
        return true;  // the skin draws its own focus and accelerator marks
      }
      if (TWinControl* windowed = data->OwnerWindowed();
          windowed && windowed->HandleAllocated() && ThemeServices().ThemesEnabled())
        if (auto setTheme = ThemeServices().SetWindowThemeFunction())
          setTheme(windowed->Handle(), nullptr, nullptr);
      return false;
    case WM_PARENTNOTIFY:
      // The low word of WParam names the event. Only the creation of a child matters here, as the
      // new window may need a skin handler.
      if (LOWORD(message.WParam) == WM_CREATE) RequestSkinHandler(owner);
      return false;
    case CM_VISIBLECHANGED:
      VisibleChanged(*data, message.WParam != 0);
      return false;
    case CM_MOUSEENTER:
      // The IsSkinned test also guards MouseEntered's use of the section. At design time controls
      // do not react to the mouse.
      if (!data->OwnerIsDesigning() && data->IsSkinned()) MouseEntered(*data);
      return false;
    case CM_MOUSELEAVE:
      if (!data->OwnerIsDesigning() && data->IsSkinned()) MouseLeft(*data);
      return false;
    case CM_SHOWINGCHANGED:
      if (owner && owner->Visible()) data->ApplySkin();
      return false;
    default:
      return false;
  }
}

}  // namespace tk
