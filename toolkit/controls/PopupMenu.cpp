// TPopupMenu and TPopupList: showing a popup menu and routing its messages.
#include "toolkit/controls/PopupMenu.h"

#include <algorithm>
#include <memory>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

// Shows context menus and runs the chosen item before the call returns. Every TPopupMenu enters
// the current TPopupList when constructed and leaves it when destroyed. Popup tracks the menu with
// the list's hidden window as owner, so menu messages reach TPopupList::WndProc, which offers them
// to the registered menus until one accepts. Two process-wide slots stand behind PopupList(): a
// borrowed pointer to the list in use and the owned default list, made on demand.
TK_IMPLEMENT_CLASS(TPopupMenu, TMenu)
TK_IMPLEMENT_CLASS(TPopupList, TObject)
TK_PROPERTIES(TPopupMenu, TK_PROPERTY(Alignment, Alignment, SetAlignment, TK_DEFAULT(paLeft)),
              TK_PROPERTY(AutoPopup, AutoPopup, SetAutoPopup, TK_DEFAULT(true)),
              TK_PROPERTY(BiDiMode, BiDiMode, SetBiDiMode, TK_STORED(IsBiDiModeStored)),
              TK_PROPERTY(HelpContext, HelpContext, SetHelpContext, TK_DEFAULT(0)),
              TK_PROPERTY(Images, Images, SetImages),
              TK_PROPERTY(MenuAnimation, MenuAnimation, SetMenuAnimation, TK_DEFAULT(TMenuAnimation{})),
              TK_PROPERTY(OwnerDraw, OwnerDraw, SetOwnerDraw, TK_DEFAULT(false)),
              TK_PROPERTY(ParentBiDiMode, ParentBiDiMode, SetParentBiDiMode, TK_DEFAULT(true)),
              TK_PROPERTY(TrackButton, TrackButton, SetTrackButton, TK_DEFAULT(tbRightButton)),
              TK_PROPERTY(OnChange, OnChange, OnChange), TK_PROPERTY(OnPopup, OnPopup, OnPopup))

namespace {

// Borrowed pointer to the list in use; null means that PopupList() falls back to the owned one. As
// a function-local static it is ready even when a global constructor asks for it.
TPopupList*& CurrentPopupList() {
  static TPopupList* current = nullptr;
  return current;
}

TOwned<TPopupList>& OwnPopupList() {
  static TOwned<TPopupList> own;
  return own;
}

// Definitions name the class; the popup list's window goes with the unit.
const TUnitRegistration kPopupMenusUnit({TUnitId::Controls, [] { RegisterClass(&TPopupMenu::ClassInfo); },
                                         [] {
                                           UnregisterClass(&TPopupMenu::ClassInfo);
                                           // Cleared before the owned list is destroyed, so that
                                           // PopupList() cannot return a dangling pointer.
                                           CurrentPopupList() = nullptr;
                                           OwnPopupList().reset();
                                         }});

}  // namespace

// ---- TPopupMenu

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) { PopupList()->Add(this); }

// Leaves both the current list and the toolkit's own, since the list may have been swapped after
// this menu joined; a pointer left behind would be called by WndProc.
TPopupMenu::~TPopupMenu() {
  PopupList()->Remove(this);
  // A replaced list may hold the menu too.
  if (auto& own = OwnPopupList(); own && own.get() != PopupList()) own->Remove(this);
}

// The table follows the order of TPopupAlignment: paLeft, paRight, paCenter.
UINT TPopupMenu::TextAlignment() const {
  static constexpr UINT kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  return kAlignments[FAlignment];
}

// The component is borrowed, so the menu asks to be told when it is freed. The old registration is
// withdrawn first, and setting the same component again does nothing, which keeps registrations
// paired.
void TPopupMenu::SetPopupComponent(TComponent* value) {
  if (value == FPopupComponent) return;
  if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
  FPopupComponent = value;
  if (FPopupComponent) FPopupComponent->FreeNotification(this);
}

// Drops the borrowed pointer when the component goes, so that PopupComponent() gives null instead
// of a freed object.
void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  if (operation == opRemove && component == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::DoPopup(TObject* sender) {
  if (OnPopup) OnPopup(sender);
}

void TPopupMenu::PopupFor(TControl* control, int x, int y) {
  SetPopupComponent(control);
  Popup(x, y);
}

void TPopupMenu::Popup(int x, int y) {
  // Right to left, the menu opens towards the left of the point (and a right-aligned one to the right).
  static constexpr UINT kAlignFlags[2][3] = {{TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN},
                                             {TPM_RIGHTALIGN, TPM_LEFTALIGN, TPM_CENTERALIGN}};
  static constexpr UINT kButtonFlags[] = {TPM_RIGHTBUTTON, TPM_LEFTBUTTON};
  // Stored before OnPopup runs, so the handler can already read PopupPoint().
  FPopupPoint = {x, y};
  // Runs before the flags and the handle are fetched, so changes the handler makes to alignment,
  // animation or items still count for this showing.
  DoPopup(this);
  Items()->InitiateActions();
  // Both tables are indexed by enum value. For paRight the first gives TPM_RIGHTALIGN when reading
  // left to right (row 0) and TPM_LEFTALIGN when right to left (row 1).
  UINT flags = kAlignFlags[UseRightToLeftAlignment()][FAlignment] | kButtonFlags[FTrackButton];
  // maNone overrides the directions in the set; otherwise a horizontal and a vertical direction
  // may combine into a diagonal.
  if (FMenuAnimation.Contains(maNone)) {
    flags |= TPM_NOANIMATION;
  } else {
    if (FMenuAnimation.Contains(maLeftToRight)) flags |= TPM_HORPOSANIMATION;
    if (FMenuAnimation.Contains(maRightToLeft)) flags |= TPM_HORNEGANIMATION;
    if (FMenuAnimation.Contains(maTopToBottom)) flags |= TPM_VERPOSANIMATION;
    if (FMenuAnimation.Contains(maBottomToTop)) flags |= TPM_VERNEGANIMATION;
  }
  HWND window = PopupList()->Window();
  // Blocks in the menu's own message loop until the menu closes.
  TrackPopupMenu(Handle(), flags, x, y, 0, window, nullptr);
  // The choice arrives as a posted WM_COMMAND; handling it here runs the item before Popup returns.
  MSG msg;
  while (PeekMessageW(&msg, window, WM_COMMAND, WM_COMMAND, PM_REMOVE)) DispatchMessageW(&msg);
}

// ---- TPopupList

TPopupList::TPopupList() = default;

TPopupList::~TPopupList() { DeallocateHWnd(FWindow); }

// Null and menus already present are ignored, so WndProc offers a message to a menu only once.
void TPopupList::Add(TPopupMenu* menu) {
  if (menu && std::find(FMenus.begin(), FMenus.end(), menu) == FMenus.end()) FMenus.push_back(menu);
}

void TPopupList::Remove(TPopupMenu* menu) { std::erase(FMenus, menu); }

// Delays the window until a menu is first shown; a program that only creates menus never needs it.
HWND TPopupList::Window() {
  if (!FWindow) FWindow = AllocateHWnd(TWndMethod(this, &TPopupList::WndProc));
  return FWindow;
}

void TPopupList::WndProc(TMessage& message) {
  // Menus may close (and free themselves) from a handler: walk a copy.
  const std::vector<TPopupMenu*> menus = FMenus;
  // The first menu to accept a message ends the walk, and default processing is then skipped.
  for (TPopupMenu* menu : menus)
    if (menu->MenuMessage(message)) return;
  // A selection no popup menu knows clears the hint.
  if (message.Msg == WM_MENUSELECT && Application) Application->SetHint(AnsiString());
  message.Result = DefWindowProcW(FWindow, message.Msg, message.WParam, message.LParam);
}

TPopupList* PopupList() {
  TPopupList*& current = CurrentPopupList();
  if (!current) {
    auto& own = OwnPopupList();
    if (!own) own.reset(Create<TPopupList>());
    current = own.get();
  }
  return current;
}

// Reading the old list through PopupList() creates the default one if there was none, so the
// result is not null. A null value empties the slot, and the next PopupList() call returns to the
// toolkit's own list.
TPopupList* SetPopupList(TPopupList* value) {
  TPopupList* old = PopupList();
  CurrentPopupList() = value;
  return old;
}

}  // namespace tk
