// The edit handler's construction, its look (the control's colours and the skin's), and its messages but
// the painting ones (EditWndPainting.cpp).
#include "skins/controls/win32/EditWnd.h"

#include <iterator>
#include <utility>

#include "skins/controls/win32/CornerRepair.h"
#include "skins/controls/win32/ScrollHandlers.h"
#include "skins/controls/win32/WindowFace.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/PublishedProps.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/RedrawFlags.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/ListView.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {

// Gives an edit or list window the skin's colours and routes its messages between the skin and the
// control. WndProc offers skin commands to HandleEditCommand first, treats painting, focus and
// text changes itself, and passes the rest to the base handler, after which AfterPassedOn brings
// the scroll bars up to date. ApplySkinLook writes the skin's colours into the owner control, so
// SaveNativeLook has to run before it for RestoreNativeLook to have the right values. IsUpdating
// and IgnoreStyleChange hold back redraws and nested calls meanwhile, and a ClientArea.Top of -1
// means the client rectangle must be measured again.
TK_IMPLEMENT_CLASS(TskEditWnd, TskBaseWnd)

namespace {

constexpr std::string_view kFocusColorProp = "FocusColor";

bool IsEditControl(HWND wnd, TControl* owner) {
  if (dynamic_cast<TCustomEdit*>(owner)) return true;
  // Room for seven characters: a longer class name is cut, as "EditControl" to "EditCon", and
  // still cannot equal "Edit".
  wchar_t name[8]{};
  return GetClassNameW(wnd, name, int(std::size(name))) && lstrcmpiW(name, L"Edit") == 0;
}

bool EditKeepsItsStyle(TsCommonData* data) {
  if (data && data->ControlKind == 10 && IsWinVistaOrLater()) return true;
  return data && data->OwnerControl && HasPublishedProperty(data->OwnerControl, "UseXPThemes");
}

}  // namespace

TskEditWnd::TskEditWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                       bool Repaint)
    : TskBaseWnd(Wnd, SkinData, SkinManager, Section.empty() ? AnsiString("EDIT") : Section, Repaint) {
  // Has to come before the next line, which overwrites the control kind this test reads. `this->`
  // reaches the member; the parameter of the same name hides it and may be null.
  FKeepsStyle = EditKeepsItsStyle(this->SkinData);
  this->SkinData->ControlKind = EditHandlerControlKind;
  FEditControl = IsEditControl(Wnd, this->SkinData->OwnerControl);
  // Only a toolkit edit can become SingleLine; a foreign window of the Edit class keeps false
  // whatever its style.
  if (dynamic_cast<TCustomEdit*>(this->SkinData->OwnerControl))
    SingleLine = !(GetWindowLongPtrW(Wnd, GWL_STYLE) & ES_MULTILINE);
}

bool TskEditWnd::KeepsVisualStyle() const { return FKeepsStyle; }

void TskEditWnd::AfterConstruction() {
  TskBaseWnd::AfterConstruction();
  // A list view leaves what its items do not cover to the system's erase: the toolkit must go on painting
  // its parent behind it, so it is not marked opaque.
  if (auto* list = dynamic_cast<TCustomListView*>(SkinData->OwnerControl))
    list->SetControlStyle(SavedControlStyle);
}

void UpdateEditHandler(TsCommonData* skinData, TOwned<TskEditWnd>& handler) {
  const HWND wnd = KeptHandlerWindow(skinData);
  if (!wnd) return;
  const bool skinned = skinData->IsSkinned();
  // Runs before the test for a missing handler, so that a detached one on a control that is still
  // skinned is replaced in the same call. The frame change is asked for only when the skin goes
  // and no new handler follows.
  if (handler && (handler->Detached || !skinned))
    DetachScrollHandler(wnd, /*freeIt=*/true, /*frameChanged=*/!skinned, handler);
  if (skinned && !handler)
    handler.reset(
        Create<TskEditWnd>(wnd, skinData, skinData->GetSkinManager(), skinData->SkinSection(), true));
}

bool TskEditWnd::OwnerGoing() const {
  TControl* owner = SkinData->OwnerControl;
  return owner && owner->ComponentState().Contains(csDestroying);
}

// A foreign list box has no toolkit owner and gives false even when it is empty.
bool TskEditWnd::IsEmptyToolkitListBox() const {
  auto* list = dynamic_cast<TCustomListBox*>(SkinData->OwnerControl);
  return list && list->Items() && list->Items()->Count() == 0;
}

// Does nothing for a window without a control, whose colours the handler does not change either.
void TskEditWnd::SaveNativeLook() {
  TControl* owner = SkinData->OwnerControl;
  if (!owner) return;
  SavedColor = owner->Color();
  SavedFontColor = owner->Font()->Color();
  // Setting the skin's colours ends taking them from the parent; giving them back must not.
  FSavedParentColor = owner->ParentColor();
  FSavedParentFont = owner->ParentFont();
  if (HasPublishedProperty(owner, kFocusColorProp))
    SavedFocusColor = TColor(GetOrdPropByName(owner, kFocusColorProp));
}

void TskEditWnd::RestoreNativeLook() {
  // Position, size and order stay as they are; SWP_FRAMECHANGED alone makes the system calculate
  // the frame again.
  if (IsWindowVisible(HandledWnd))
    SetWindowPos(HandledWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  TControl* owner = SkinData->OwnerControl;
  if (!owner || OwnerGoing()) return;
  owner->SetColor(SavedColor);
  owner->Font()->SetColor(SavedFontColor);
  if (HasPublishedProperty(owner, kFocusColorProp)) SetOrdPropByName(owner, kFocusColorProp, SavedFocusColor);
  // The parent flags go last, since setting the colours above would clear them again.
  if (FSavedParentColor) owner->SetParentColor(true);
  if (FSavedParentFont) owner->SetParentFont(true);
}

void TskEditWnd::ApplySkinLook() {
  // Setting the owner's colour or font can send messages back to this window; this flag stops such
  // a message from starting the whole change again.
  if (IgnoreStyleChange) return;
  SkinData->IsUpdating = true;
  IgnoreStyleChange = true;
  TskBaseWnd::ApplySkinLook();
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TsGeneralData* section = SkinData->Section();
  // Both flags must be released on this way out too, or later calls would return at once and
  // painting would stay with the base handler.
  if (!manager || !section) {
    BorderColor = 0;
    SkinData->IsUpdating = false;
    IgnoreStyleChange = false;
    return;
  }
  if (TControl* owner = SkinData->OwnerControl) {
    // A section with a single state has no hot values, so index 1 is used only when States is
    // above 1.
    const bool hot = SkinData->IsHot() && section->States > 1;
    if (!SkinData->CustomColor()) {
      const TColor color = SkinData->GetBackgroundColor(hot ? 1 : 0, HandledWnd);
      // Compared first, so that applying the same skin again does not set off another colour
      // change in the control.
      if (owner->Color() != color) owner->SetColor(color);
      // A control that changes colour with the focus would show its own focus colour.
      if (HasPublishedProperty(owner, kFocusColorProp)) SetOrdPropByName(owner, kFocusColorProp, color);
      SkinColor = color;
    }
    if (!SkinData->CustomFont()) {
      const TColor fontColor = TColor(section->Props[hot ? 1 : 0].FontColor[0]);
      if (owner->Font()->Color() != fontColor) {
        owner->Font()->SetColor(fontColor);
        // The control made its window anew: this handler is no longer the window's.
        if (Detached) return;
      }
    }
  } else {
    // A foreign window has no properties to set, so the colours are only kept here for the
    // painting code; in dialog mode the background stays the system's window colour.
    if (!SkinData->CustomColor())
      SkinColor = InDialogMode ? TColor(clWindow) : TColor(section->Props[0].Color);
    BorderColor = TColor(manager->CommonSkinData().BorderColor);
  }
  SkinData->BackgroundChanged = true;
  SkinData->IsUpdating = false;
  IgnoreStyleChange = false;
}

void TskEditWnd::ApplySkinLookIfNeeded() {
  if (!SkinLookApplied) ApplySkinLook();
}

const TRect& TskEditWnd::GetClientArea() {
  if (ClientArea.Top != -1) return ClientArea;
  RECT window{}, client{};
  GetWindowRect(HandledWnd, &window);
  GetClientRect(HandledWnd, &client);
  // Maps both corners to the screen before the window's origin is taken off: a window at 100, 200
  // whose 50 x 20 client area starts at 102, 202 gives 2, 2, 52, 22. The result is kept until
  // WM_NCCALCSIZE or WM_SIZE sets Top back to -1.
  MapWindowPoints(HandledWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  ClientArea = Rect(client.left - window.left, client.top - window.top, client.right - window.left,
                    client.bottom - window.top);
  return ClientArea;
}

// True means the command is finished and WndProc returns; false sends it on to the base handler,
// as with a refresh meant for another skin manager.
bool TskEditWnd::HandleEditCommand(TMessage& Message) {
  const bool ofOurManager = Message.LParam == LPARAM(SkinData->GetSkinManager());
  switch (HIWORD(Message.WParam)) {
    case CmdRefresh:
      if (!ofOurManager) return false;
      TskBaseWnd::WndProc(Message);
      ApplySkinLook();
      return true;
    case CmdParentUpdated:
      if (SkinData->IsUpdating) {
        SkinData->IsUpdating = false;
        // The flag is dropped first and then set from a new check. Once it is false the window is
        // redrawn in full, which makes up for redraws skipped while it was set, such as the one
        // after WM_SETTEXT.
        SkinData->IsUpdating = SkinData->CheckUpdating();
        if (!SkinData->IsUpdating) RedrawWindow(HandledWnd, nullptr, nullptr, kRedrawAllNow);
      }
      TskBaseWnd::WndProc(Message);
      return true;
    case CmdIsHandled:
      Message.Result = 1;
      return true;
    case CmdBorderToCache:
      // The order matters: the geometry gives the corner repair its window size and position, and
      // the repair needs the face already in the cache.
      UpdateWndGeometry(this);
      PaintWindowToCache(SkinData, HandledWnd, InDialogMode);
      PaintParentUnderCorners(SkinData, 0, this);
      return true;
    case CmdGetSkinIndex:
      if (Message.LParam) *reinterpret_cast<Longint*>(Message.LParam) = SkinData->SectionIndex;
      Message.Result = 1;
      return true;
    case CmdGetBackground: {
      TskBaseWnd::WndProc(Message);
      auto* info = reinterpret_cast<TsBackgroundInfo*>(Message.LParam);
      // The base handler has the first word; only a request it left unanswered is filled in below.
      if (!info || info->Kind != TsBackgroundKind::Unanswered) return true;
      if (SkinData->CustomColor()) {
        info->Kind = TsBackgroundKind::Color;
        info->Color = SkinData->OwnerControl ? SkinData->OwnerControl->Color() : SkinColor;
      } else {
        SkinData->FillBackgroundInfo(*info, 0, HandledWnd);
      }
      Message.Result = 1;
      return true;
    }
    case CmdScrollBefore:
    case CmdScrollAfter:
      if (!(GetWindowLongPtrW(HandledWnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR)) return false;
      // The control scrolls with the system's bar on the wrong side: nothing of it may show.
      SendMessageW(HandledWnd, WM_SETREDRAW, 0, 0);
      TskBaseWnd::WndProc(Message);
      SendMessageW(HandledWnd, WM_SETREDRAW, 1, 0);
      // What changed while redrawing was off has not been drawn, so the whole client area is
      // invalidated.
      InvalidateRect(HandledWnd, nullptr, TRUE);
      return true;
    case CmdGetApplication:
      Message.Result = reinterpret_cast<LRESULT>(Application);
      return true;
  }
  return false;
}

void TskEditWnd::WndProc(TMessage& Message) {
  if (!Skinned()) {
    TskBaseWnd::WndProc(Message);
    return;
  }
  if (Message.Msg == SkinCommandMessage && HandleEditCommand(Message)) return;
  switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // The control handles the focus change first. The frame is then sent a paint of its own, but
      // only where the skin has a second state that could look different.
      TskBaseWnd::WndProc(Message);
      auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl);
      if (HasHotStates(SkinData) && owner && owner->TabStop() && owner->CanFocus()) {
        SkinData->BackgroundChanged = true;
        SkinData->HasFocus = Message.Msg == WM_SETFOCUS;
        SendMessageW(HandledWnd, WM_NCPAINT, 0, 0);
      }
      return;
    }
    case WM_SETREDRAW:
      // New child windows only set the pending flag; the request for their handlers waits for the
      // WM_SETREDRAW that turns drawing on again. The message itself still goes on to the base
      // handler.
      if (Message.WParam == 1 && HandlerRequestPending && SkinData->OwnerControl) {
        RequestSkinHandler(SkinData->OwnerControl);
        HandlerRequestPending = false;
      }
      break;
    case WM_SETTEXT:
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED:
      // The control must have its new text, font or enabled state before the redraw is asked for.
      TskBaseWnd::WndProc(Message);
      SkinData->BackgroundChanged = true;
      if (!SkinData->IsUpdating)
        RedrawWindow(HandledWnd, nullptr, nullptr, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE);
      return;
    case WM_PAINT:
      // A hidden window, or one in the middle of a look change, leaves the paint to the base
      // handler.
      if (!IsWindowVisible(HandledWnd) || IgnoreStyleChange) break;
      PaintClient(Message);
      return;
    case WM_ERASEBKGND:
      if (!IsWindowVisible(HandledWnd) || IgnoreStyleChange) break;
      EraseBackground(Message);
      return;
    case WM_NCPAINT:
      PaintNonClientFrame(Message);
      return;
    case WM_PRINT:
      PrintWindow(Message);
      return;
    case WM_NCCALCSIZE:
      // The frame is about to be calculated again, so the measured client rectangle no longer
      // holds.
      ClientArea.Top = -1;
      break;
  }
  TskBaseWnd::WndProc(Message);
  // Only messages that left the switch by break get here; those that returned have had their full
  // treatment.
  AfterPassedOn(Message);
}

void TskEditWnd::AfterPassedOn(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE:
      ClientArea.Top = -1;
      RepaintFrame();
      return;
    case WM_SETFONT:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case CN_KEYDOWN:
    case CN_KEYUP:
      // A key, a click or a new font can move the text or change its extent. InScrollNotify keeps
      // this from running while a scroll notification is being handled.
      if (!InScrollNotify) RefreshScrollInfo(true);
      return;
    case EM_REPLACESEL:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_SETCURSEL:
    case LB_SETTOPINDEX:
      // These messages change the content or position from code, with no user input to signal it,
      // so the bars are read again each time.
      RefreshScrollInfo(true);
      return;
    case LB_GETTOPINDEX:
      // The system answers 0 for a list without items, which is not an item either.
      if (Message.Result == 0 && IsEmptyToolkitListBox()) Message.Result = -1;
      return;
    case WM_MOUSEMOVE:
      // Dragging a selection past the edge scrolls the control, which holds the mouse capture
      // then; plain mouse moves need no refresh.
      if (GetCapture() == HandledWnd && !SkinData->IsUpdating) RefreshScrollInfo(true);
      return;
    case WM_PARENTNOTIFY: {
      TsSkinManager* manager = SkinData->GetSkinManager();
      // WM_PARENTNOTIFY also reports clicks and destroyed children; only a created child matters,
      // and only when the skinning rules include third-party controls.
      if (LOWORD(Message.WParam) == WM_CREATE && manager && manager->SkinningRules().Contains(srThirdParty))
        HandlerRequestPending = true;
      return;
    }
    case CM_CONTROLLISTCHANGE:
      HandlerRequestPending = true;
      return;
  }
}

}  // namespace tk
