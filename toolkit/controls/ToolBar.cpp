// TToolBar and TToolButton over the system's tool bar.
#include "toolkit/controls/ToolBar.h"

#include <commctrl.h>

#include <algorithm>

#include "toolkit/classes/BasicAction.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {
// The command of a system button is its tool button's index plus this, so that 0 is never one.
constexpr WPARAM kFirstCommand = 1;
}  // namespace

// ---- TToolButton

TK_IMPLEMENT_CLASS(TToolButton, TGraphicControl)
TK_IMPLEMENT_CLASS(TToolButtonActionLink, TControlActionLink)
TK_PROPERTIES(TToolButton, TK_PROPERTY(AllowAllUp, AllowAllUp, SetAllowAllUp, TK_DEFAULT(false)),
              TK_PROPERTY(Caption, Caption, SetCaption, TK_STORED(IsCaptionStored)),
              TK_PROPERTY(Down, Down, SetDown, TK_DEFAULT(false)),
              TK_PROPERTY(DropdownMenu, DropdownMenu, SetDropdownMenu),
              TK_PROPERTY(Grouped, Grouped, SetGrouped, TK_DEFAULT(false)),
              TK_PROPERTY(ImageIndex, ImageIndex, SetImageIndex, TK_DEFAULT(-1)),
              TK_PROPERTY(Indeterminate, Indeterminate, SetIndeterminate, TK_DEFAULT(false)),
              TK_PROPERTY(Marked, Marked, SetMarked, TK_DEFAULT(false)),
              TK_PROPERTY(Style, Style, SetStyle, TK_DEFAULT(tbsButton)),
              TK_PROPERTY(Wrap, Wrap, SetWrap, TK_DEFAULT(false)))
TK_MESSAGES(TToolButton, TK_MESSAGE(CM_HITTEST, CMHitTest), TK_MESSAGE(CM_TEXTCHANGED, CMStateChanged),
            TK_MESSAGE(CM_VISIBLECHANGED, CMStateChanged), TK_MESSAGE(CM_ENABLEDCHANGED, CMStateChanged))

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) {
  FControlStyle = {csCaptureMouse, csSetCaption};
  SetBounds(0, 0, 23, 22);
}

// The button takes itself off the bar while it is still a TToolButton. Once the base destructors
// run, the dynamic_cast in CMControlListChange would no longer recognise it, and FButtons would
// keep a dangling pointer.
TToolButton::~TToolButton() {
  if (FToolBar) FToolBar->RemoveButton(this);
}

// The search relies on FToolBar being set only while the button is in that bar's FButtons;
// InsertButton and RemoveButton change both together. The result is also the button's position in
// the system's bar, and -1 means it has no bar.
int TToolButton::Index() const {
  if (!FToolBar) return -1;
  auto& buttons = FToolBar->FButtons;
  return static_cast<int>(std::find(buttons.begin(), buttons.end(), this) - buttons.begin());
}

void TToolButton::UpdateButton() {
  if (FToolBar) FToolBar->UpdateButton(this);
}

// Caption, visibility and enabled state live in the base control, so the inherited handler runs
// first and the system button is then refreshed from the new values.
void TToolButton::CMStateChanged(TMessage& message) {
  Inherited(&ClassInfo, message);
  UpdateButton();
}

void TToolButton::SetStyle(TToolButtonStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  // UpdateButton sends state, image and text but no style, so a change of style needs the system
  // buttons built again. SetGrouped does the same, since grouping is part of the style.
  if (FToolBar) FToolBar->RecreateButtons();
}

// With checkDefaults, only properties still at their default are taken from the action: an
// ImageIndex of 4 set on the button stays, while -1 is replaced. Without it the action's values
// win. Actions lacking a property are left out by ActionHasProp.
void TToolButton::ActionChange(TObject* sender, bool checkDefaults) {
  TGraphicControl::ActionChange(sender, checkDefaults);
  auto* action = dynamic_cast<TBasicAction*>(sender);
  if (!action) return;
  if (ActionHasProp(action, "ImageIndex") && (!checkDefaults || FImageIndex == -1))
    SetImageIndex(static_cast<int>(ActionOrdProp(action, "ImageIndex", -1)));
  if (ActionHasProp(action, "Checked") && (!checkDefaults || !FDown))
    SetDown(ActionOrdProp(action, "Checked", 0) != 0);
}

TActionLinkClass TToolButton::GetActionLinkClass() { return &TToolButtonActionLink::ClassInfo; }

// The button counts as linked only while its Down equals the action's Checked, so a button set
// differently by hand stops following. SetChecked therefore has to arrive before the action stores
// its new value: afterwards the two would differ and the change would be ignored.
bool TToolButtonActionLink::IsCheckedLinked() {
  return TControlActionLink::IsCheckedLinked() && ActionHasProp(Action(), "Checked") &&
         Button()->Down() == (ActionOrdProp(Action(), "Checked", 0) != 0);
}

// Same rule as for Checked: equal values mean linked, so SetImageIndex must be called while the
// action still holds the old index.
bool TToolButtonActionLink::IsImageIndexLinked() {
  return TControlActionLink::IsImageIndexLinked() && ActionHasProp(Action(), "ImageIndex") &&
         Button()->ImageIndex() == ActionOrdProp(Action(), "ImageIndex", -1);
}

void TToolButtonActionLink::SetChecked(bool value) {
  if (IsCheckedLinked()) Button()->SetDown(value);
}

void TToolButtonActionLink::SetImageIndex(int value) {
  if (IsImageIndexLinked()) Button()->SetImageIndex(value);
}

void TToolButton::SetImageIndex(int value) {
  if (value == FImageIndex) return;
  FImageIndex = value;
  UpdateButton();
}

void TToolButton::SetDown(bool value) {
  if (value == FDown) return;
  // The last button down of a group that must keep one stays down.
  if (!value && FGrouped && !FAllowAllUp && FStyle == tbsCheck) return;
  FDown = value;
  // The group is every grouped button on the bar, wherever it stands. Pressing one releases the
  // others.
  if (value && FGrouped && FToolBar)
    for (TToolButton* other : FToolBar->FButtons)
      if (other != this && other->FGrouped && other->FDown) {
        // The field is written directly because SetDown(false) refuses to release a grouped check
        // button whose AllowAllUp is off, which would leave two buttons down.
        other->FDown = false;
        other->UpdateButton();
      }
  UpdateButton();
}

void TToolButton::SetGrouped(bool value) {
  if (value == FGrouped) return;
  FGrouped = value;
  if (FToolBar) FToolBar->RecreateButtons();
}

void TToolButton::SetMarked(bool value) {
  if (value == FMarked) return;
  FMarked = value;
  UpdateButton();
}

void TToolButton::SetIndeterminate(bool value) {
  if (value == FIndeterminate) return;
  FIndeterminate = value;
  UpdateButton();
}

void TToolButton::SetWrap(bool value) {
  if (value == FWrap) return;
  FWrap = value;
  UpdateButton();
}

void TToolButton::SetDropdownMenu(TComponent* value) {
  if (value == FDropdownMenu) return;
  // The check comes before any change, so a component that is no popup menu raises an exception
  // and leaves the old menu and its notification in place. Null is accepted and clears the menu.
  if (value && !dynamic_cast<IControlPopupMenu*>(value)) RaiseInvalidCast(value, &TComponent::ClassInfo);
  if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
  FDropdownMenu = value;
  // Asks to be told when the menu is freed, so that Notification can clear the pointer; the button
  // does not own the menu.
  if (value) value->FreeNotification(this);
}

void TToolButton::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove && component == FDropdownMenu) FDropdownMenu = nullptr;
}

void TToolButton::Click() { TGraphicControl::Click(); }

// ---- TToolBar

TK_IMPLEMENT_CLASS(TToolBar, TWinControl)
TK_PROPERTIES(TToolBar, TK_PROPERTY(ButtonHeight, ButtonHeight, SetButtonHeight, TK_DEFAULT(22)),
              TK_PROPERTY(ButtonWidth, ButtonWidth, SetButtonWidth, TK_DEFAULT(23)),
              TK_PROPERTY(Caption, Caption, SetCaption, TK_STORED(IsCaptionStored)),
              TK_PROPERTY(DisabledImages, DisabledImages, SetDisabledImages),
              TK_PROPERTY(Flat, Flat, SetFlat, TK_DEFAULT(false)),
              TK_PROPERTY(HotImages, HotImages, SetHotImages), TK_PROPERTY(Images, Images, SetImages),
              TK_PROPERTY(List, List, SetList, TK_DEFAULT(false)),
              TK_PROPERTY(ShowCaptions, ShowCaptions, SetShowCaptions, TK_DEFAULT(false)),
              TK_PROPERTY(OnCustomDraw, OnCustomDraw, OnCustomDraw),
              TK_PROPERTY(OnCustomDrawButton, OnCustomDrawButton, OnCustomDrawButton))
TK_MESSAGES(TToolBar, TK_MESSAGE(CN_COMMAND, CNCommand), TK_MESSAGE(CN_NOTIFY, CNNotify),
            TK_MESSAGE(CM_CONTROLLISTCHANGE, CMControlListChange), TK_MESSAGE(WM_SIZE, WMSize))

TToolBar::TToolBar(TComponent* owner)
    : TWinControl(owner),
      FCanvas(std::make_unique<TControlCanvas>()),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
  FCanvas->SetControl(this);
  // One change link serves all three image lists, so a change in any of them runs ImageListChange.
  FImageChangeLink->OnChange = TNotifyEvent(this, &TToolBar::ImageListChange);
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,
                   csDoubleClicks,    csMenuEvents,   csSetCaption};
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
  SetParentColor(false);
  SetColor(clBtnFace);
}

TToolBar::~TToolBar() {
  for (TCustomImageList* list : {FImages, FHotImages, FDisabledImages})
    if (list) list->UnRegisterChanges(FImageChangeLink.get());
  // Buttons may outlive this part of the bar; with FToolBar cleared, their destructors no longer
  // call RemoveButton on it.
  for (TToolButton* button : FButtons) button->FToolBar = nullptr;
}

TToolButton* TToolBar::Buttons(int index) const {
  if (index < 0 || index >= ButtonCount()) throw EListError(SListIndexError, {index});
  return FButtons[static_cast<size_t>(index)];
}

void TToolBar::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, L"ToolbarWindow32");
  // The toolkit places the bar; the buttons' captions come from the tool buttons.
  params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_WRAPABLE;
  // The styles are fixed when the window is made, which is why SetFlat and SetList call
  // RecreateWnd instead of sending a message.
  if (FFlat) params.Style |= TBSTYLE_FLAT | TBSTYLE_TRANSPARENT;
  if (FList) params.Style |= TBSTYLE_LIST;
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TToolBar::InitializeWindow() {
  // The system needs the size of TBBUTTON before the first button is inserted, so this must stay
  // ahead of RecreateButtons.
  SendMessageW(FHandle, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // This style gives drop-down buttons a separate arrow part; a click on it arrives in CNNotify as
  // TBN_DROPDOWN.
  SendMessageW(FHandle, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  UpdateImages();
  RecreateButtons();
}

// `field` is a reference to one of the three list members, so a single routine serves all the
// roles.
void TToolBar::SetImageList(TCustomImageList*& field, TCustomImageList* value) {
  if (value == field) return;
  TCustomImageList* old = field;
  // The new value is stored before the test below, so that the test sees only the roles the old
  // list still has. If one list is both Images and HotImages and Images is replaced, it still
  // equals FHotImages and stays registered.
  field = value;
  // One list may serve in several roles; the bar lets go of it once it serves in none.
  if (old && old != FImages && old != FHotImages && old != FDisabledImages) {
    old->UnRegisterChanges(FImageChangeLink.get());
    old->RemoveFreeNotification(this);
  }
  if (value) {
    value->RegisterChanges(FImageChangeLink.get());
    value->FreeNotification(this);
  }
  UpdateImages();
  RecreateButtons();
}

// A freed list is already past its own destructor here: the bar only forgets it.
void TToolBar::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation != opRemove) return;
  bool forgot = false;
  // The loop goes over the addresses of the members, since the members themselves must be cleared.
  // It does not stop at the first match because one list may fill several roles.
  for (TCustomImageList** field : {&FImages, &FHotImages, &FDisabledImages}) {
    if (*field && static_cast<TComponent*>(*field) == component) {
      *field = nullptr;
      forgot = true;
    }
  }
  // The system's bar still holds the freed list's handle, so it is given the new handles once,
  // after all roles are cleared.
  if (forgot) {
    UpdateImages();
    RecreateButtons();
  }
}

void TToolBar::SetImages(TCustomImageList* value) { SetImageList(FImages, value); }
void TToolBar::SetHotImages(TCustomImageList* value) { SetImageList(FHotImages, value); }
void TToolBar::SetDisabledImages(TCustomImageList* value) { SetImageList(FDisabledImages, value); }

void TToolBar::ImageListChange(TObject*) {
  UpdateImages();
  RecreateButtons();
}

// Does nothing without a window; InitializeWindow calls it once there is one. Each caller follows
// it with RecreateButtons, so the buttons and their bounds are worked out again for the new sizes.
void TToolBar::UpdateImages() {
  if (!FHandle) return;
  auto handle = [](TCustomImageList* list) {
    // A missing list is sent as a null handle, which takes the former list away from the system's
    // bar.
    return reinterpret_cast<LPARAM>(list ? list->Handle() : nullptr);
  };
  SendMessageW(FHandle, TB_SETIMAGELIST, 0, handle(FImages));
  SendMessageW(FHandle, TB_SETHOTIMAGELIST, 0, handle(FHotImages));
  SendMessageW(FHandle, TB_SETDISABLEDIMAGELIST, 0, handle(FDisabledImages));
  // The image size follows FImages alone; the hot and disabled lists have no say in it.
  if (FImages) SendMessageW(FHandle, TB_SETBITMAPSIZE, 0, MAKELPARAM(FImages->Width(), FImages->Height()));
  SendMessageW(FHandle, TB_SETBUTTONSIZE, 0, MAKELPARAM(FButtonWidth, FButtonHeight));
}

void TToolBar::SetButtonWidth(int value) {
  // Zero and negative sizes are ignored without an error, and the former width stays.
  if (value == FButtonWidth || value <= 0) return;
  FButtonWidth = value;
  UpdateImages();
  RecreateButtons();
}

void TToolBar::SetButtonHeight(int value) {
  if (value == FButtonHeight || value <= 0) return;
  FButtonHeight = value;
  UpdateImages();
  RecreateButtons();
}

void TToolBar::SetFlat(bool value) {
  if (value == FFlat) return;
  FFlat = value;
  RecreateWnd();
}

void TToolBar::SetList(bool value) {
  if (value == FList) return;
  FList = value;
  RecreateWnd();
}

void TToolBar::SetShowCaptions(bool value) {
  if (value == FShowCaptions) return;
  FShowCaptions = value;
  RecreateButtons();
}

// Adding a button twice has no effect, so the index and the command of each button stay unique.
void TToolBar::InsertButton(TToolButton* button) {
  if (std::find(FButtons.begin(), FButtons.end(), button) != FButtons.end()) return;
  FButtons.push_back(button);
  button->FToolBar = this;
  RecreateButtons();
}

// Called both by the button's destructor and by CMControlListChange; whichever comes second finds
// nothing and returns. The button leaves the list before the rebuild, so the rebuild never touches
// it.
void TToolBar::RemoveButton(TToolButton* button) {
  auto it = std::find(FButtons.begin(), FButtons.end(), button);
  if (it == FButtons.end()) return;
  FButtons.erase(it);
  button->FToolBar = nullptr;
  if (!ComponentState().Contains(csDestroying)) RecreateButtons();
}

// Command 3 gives FButtons[2]. Command 0 would wrap the unsigned index to a huge value, so both
// bounds are tested and anything outside them gives null.
TToolButton* TToolBar::ButtonOfCommand(WPARAM command) const {
  const size_t index = command - kFirstCommand;
  return command >= kFirstCommand && index < FButtons.size() ? FButtons[index] : nullptr;
}

namespace {
BYTE ButtonState(const TToolButton* b) {
  BYTE state = 0;
  if (b->Enabled()) state |= TBSTATE_ENABLED;
  if (b->Down()) state |= TBSTATE_CHECKED;
  // A hidden button is still inserted, only marked hidden, so positions in the system's bar keep
  // matching those in FButtons.
  if (!b->Visible()) state |= TBSTATE_HIDDEN;
  if (b->Marked()) state |= TBSTATE_MARKED;
  if (b->Indeterminate()) state |= TBSTATE_INDETERMINATE;
  if (b->Wrap()) state |= TBSTATE_WRAP;
  return state;
}

// Separator and divider are the same to the system. Grouping reaches it only for check buttons; on
// other styles Grouped adds no flag.
BYTE ButtonStyle(const TToolButton* b) {
  switch (b->Style()) {
    case tbsCheck:
      return static_cast<BYTE>(BTNS_CHECK | (b->Grouped() ? BTNS_GROUP : 0));
    case tbsDropDown:
      return BTNS_DROPDOWN;
    case tbsSeparator:
    case tbsDivider:
      return BTNS_SEP;
    default:
      return BTNS_BUTTON;
  }
}
}  // namespace

// Empties the system's bar and fills it again in the order of FButtons, so that system index i is
// FButtons[i] and its command is i + 1. It does nothing while the bar is loading or being
// destroyed.
void TToolBar::RecreateButtons() {
  if (!FHandle || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  while (SendMessageW(FHandle, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(FHandle, TB_DELETEBUTTON, 0, 0);
  for (size_t i = 0; i < FButtons.size(); ++i) {
    TToolButton* b = FButtons[i];
    WideString caption = FShowCaptions ? b->Caption() : WideString();
    TBBUTTON button{};
    // For a separator the system reads iBitmap as its width in pixels, not as an image: one of
    // width 8 sends 8. Other buttons send their image index, or I_IMAGENONE when it is negative.
    button.iBitmap = b->Style() == tbsSeparator || b->Style() == tbsDivider ? b->Width()
                     : b->ImageIndex() >= 0                                 ? b->ImageIndex()
                                                                            : I_IMAGENONE;
    button.idCommand = static_cast<int>(i + kFirstCommand);
    button.fsState = ButtonState(b);
    button.fsStyle = ButtonStyle(b);
    // The text pointer refers to `caption`, which has to live until the insert message below has
    // returned. -1 stands for no text.
    button.iString = FShowCaptions && !caption.empty() ? reinterpret_cast<INT_PTR>(caption.c_str()) : -1;
    SendMessageW(FHandle, TB_INSERTBUTTONW, i, reinterpret_cast<LPARAM>(&button));
  }
  UpdateButtonBounds();
}

// Refreshes one button in place, which is enough for state, image and caption; style and order
// need RecreateButtons.
void TToolBar::UpdateButton(TToolButton* button) {
  if (!FHandle || ComponentState().Contains(csLoading)) return;
  const int index = button->Index();
  if (index < 0) return;
  // TB_SETBUTTONINFOW finds the button by command, unlike TB_GETITEMRECT, which takes the index;
  // hence the offset here and none in UpdateButtonBounds.
  const WPARAM command = static_cast<WPARAM>(index) + kFirstCommand;
  TBBUTTONINFOW info{};
  info.cbSize = sizeof(info);
  // Without ShowCaptions the text flag is missing, so the system ignores pszText although it is
  // filled in below.
  info.dwMask = TBIF_STATE | TBIF_IMAGE | (FShowCaptions ? TBIF_TEXT : 0);
  info.fsState = ButtonState(button);
  info.iImage = button->ImageIndex() >= 0 ? button->ImageIndex() : I_IMAGENONE;
  WideString caption = button->Caption();
  info.pszText = reinterpret_cast<LPWSTR>(caption.data());
  SendMessageW(FHandle, TB_SETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info));
  UpdateButtonBounds();
}

// The system lays out the buttons and the tool buttons take over its rectangles: {23, 0, 46, 22}
// becomes SetBounds(23, 0, 23, 22). FUpdatingBounds stops a nested pass if SetBounds leads back
// here.
void TToolBar::UpdateButtonBounds() {
  if (!FHandle || FUpdatingBounds) return;
  TemporaryChange updating(FUpdatingBounds, true);
  for (size_t i = 0; i < FButtons.size(); ++i) {
    RECT r{};
    // The call fails for a hidden button, which then keeps its former bounds.
    if (SendMessageW(FHandle, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)))
      FButtons[i]->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
}

// WParam carries the child control, and LParam is nonzero when it is added and zero when it is
// removed. Children that are not tool buttons get only the inherited handling.
void TToolBar::CMControlListChange(TMessage& message) {
  Inherited(&ClassInfo, message);
  auto* button = dynamic_cast<TToolButton*>(reinterpret_cast<TControl*>(message.WParam));
  if (!button) return;
  if (message.LParam)
    InsertButton(button);
  else
    RemoveButton(button);
}

void TToolBar::CNCommand(TMessage& message) {
  // The low word holds the command; the high word is a notification code and must be cut off
  // before the lookup.
  TToolButton* button = ButtonOfCommand(LOWORD(message.WParam));
  if (!button) return;
  if (button->Style() == tbsCheck) {
    // The system toggled its button; the tool button follows (and its group).
    const bool checked = SendMessageW(FHandle, TB_ISBUTTONCHECKED, LOWORD(message.WParam), 0) != 0;
    // FDown is first set to the opposite value because SetDown returns at once when nothing
    // changes. When a click presses a grouped button, checked is true, FDown becomes false, and
    // SetDown(true) then runs in full and releases the rest of the group.
    button->FDown = !checked;
    button->SetDown(checked);
  }
  // Click comes last, so its handler already sees the new Down, and nothing here uses the button
  // afterwards.
  button->Click();
}

void TToolBar::CNNotify(TMessage& message) {
  const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
  switch (header->code) {
    case TBN_DROPDOWN: {
      const auto* toolbar = reinterpret_cast<const NMTOOLBARW*>(message.LParam);
      TToolButton* button = ButtonOfCommand(static_cast<WPARAM>(toolbar->iItem));
      auto* menu = button ? dynamic_cast<IControlPopupMenu*>(button->DropdownMenu()) : nullptr;
      if (menu) {
        // The menu opens at the button's lower left corner: for a button 22 high, the client point
        // (0, 22) turned into screen coordinates.
        const TPoint p = button->ClientToScreen({0, button->Height()});
        menu->PopupFor(button, p.X, p.Y);
        message.Result = TBDDRET_DEFAULT;
      } else {
        message.Result = TBDDRET_NODEFAULT;
      }
      break;
    }
    case NM_CUSTOMDRAW: {
      auto* draw = reinterpret_cast<NMTBCUSTOMDRAW*>(message.LParam);
      message.Result = CDRF_DODEFAULT;
      TCanvasLock lock(*FCanvas);
      FCanvas->SetHandle(draw->nmcd.hdc);
      // Locals are destroyed in reverse order, so the canvas lets go of the system's device
      // context before the lock is released, even when a handler throws. The context belongs to
      // the system and must not be kept after the notification.
      ScopeGuard release([&] { FCanvas->SetHandle(nullptr); });
      FCanvas->SetFont(Font());
      FCanvas->Brush()->SetColor(Color());
      const RECT& rc = draw->nmcd.rc;
      if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        bool defaultDraw = true;
        if (OnCustomDraw) OnCustomDraw(this, {rc.left, rc.top, rc.right, rc.bottom}, defaultDraw);
        message.Result = defaultDraw ? CDRF_DODEFAULT : CDRF_SKIPDEFAULT;
        // Item notifications come only if asked for at this stage, so without this flag the item
        // branch below would not run.
        if (OnCustomDrawButton) message.Result |= CDRF_NOTIFYITEMDRAW;
      } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && OnCustomDrawButton) {
        TToolButton* button = ButtonOfCommand(draw->nmcd.dwItemSpec);
        // When the command matches no button, the handler is not called and the system draws the
        // item itself.
        bool defaultDraw = true;
        if (button)
          OnCustomDrawButton(this, button, TCustomDrawState::FromBits(draw->nmcd.uItemState & 0x1FF),
                             defaultDraw);
        message.Result = defaultDraw ? CDRF_DODEFAULT : CDRF_SKIPDEFAULT;
      }
      break;
    }
    default:
      break;
  }
}

void TToolBar::WMSize(TMessage& message) {
  Inherited(&ClassInfo, message);
  if (FHandle) {
    // The bar was created with CCS_NORESIZE, so the system is told to lay out its buttons for the
    // new size; the bounds are read only after that, since wrapping may have moved buttons to
    // other rows.
    SendMessageW(FHandle, TB_AUTOSIZE, 0, 0);
    UpdateButtonBounds();
  }
}

}  // namespace tk
