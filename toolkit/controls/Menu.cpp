// TMenu and TMainMenu: the root item, lookups, dispatching of menu messages and the menu bar.
#include "toolkit/controls/Menu.h"

#include <functional>

#include "toolkit/controls/Action.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/MessageGate.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

// Holds the root of a tree of TMenuItem objects and turns window messages, shortcuts and idle
// updates into calls on the items. MenuMessage is the way in for window messages: it takes a
// command id, submenu handle or item pointer from the message, looks the item up in the tree, and
// lets it click, measure or draw itself. In the other direction a change climbs the tree to
// MenuChanged, which drops it while the menu loads or is destroyed and otherwise calls DoChange.
// TMainMenu extends DoChange to redraw the bar and notify its window or form before OnChange
// fires.
TK_IMPLEMENT_CLASS(TMenu, TComponent)
TK_IMPLEMENT_CLASS(TMainMenu, TMenu)
TK_PROPERTIES(TMainMenu, TK_PROPERTY(AutoMerge, AutoMerge, SetAutoMerge, TK_DEFAULT(false)),
              TK_PROPERTY(BiDiMode, BiDiMode, SetBiDiMode, TK_STORED(IsBiDiModeStored)),
              TK_PROPERTY(Images, Images, SetImages),
              TK_PROPERTY(OwnerDraw, OwnerDraw, SetOwnerDraw, TK_DEFAULT(false)),
              TK_PROPERTY(ParentBiDiMode, ParentBiDiMode, SetParentBiDiMode, TK_DEFAULT(true)),
              TK_PROPERTY(OnChange, OnChange, OnChange))

namespace {
// Definitions name the menu classes.
const TUnitRegistration kMenusUnit({TUnitId::Controls,
                                    [] {
                                      RegisterClass(&TMenuItem::ClassInfo);
                                      RegisterClass(&TMainMenu::ClassInfo);
                                    },
                                    [] {
                                      UnregisterClass(&TMainMenu::ClassInfo);
                                      UnregisterClass(&TMenuItem::ClassInfo);
                                    }});
}  // namespace

namespace {

// Calls `visit` on `item` and every item below it, the items of a menu merged into it included, until it
// answers true; that item, or nil.
TMenuItem* FindInTree(TMenuItem* item, const std::function<bool(TMenuItem*)>& visit) {
  if (visit(item)) return item;
  for (int i = 0; i < item->Count(); ++i)
    if (TMenuItem* found = FindInTree(item->Items(i), visit)) return found;
  // The merged root itself is not visited, only its items, since they show as entries of this
  // item.
  if (TMenuItem* merged = item->Merged())
    for (int i = 0; i < merged->Count(); ++i)
      if (TMenuItem* found = FindInTree(merged->Items(i), visit)) return found;
  return nullptr;
}

// A canvas over a device context the system lends for one message: the menu font, and the objects and
// the context's state given back afterwards.
class TMenuCanvas {
 public:
  explicit TMenuCanvas(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {
    canvas_.SetHandle(dc);
    if (Screen) canvas_.SetFont(Screen->MenuFont());
  }
  ~TMenuCanvas() {
    // Detaching comes first, so the canvas no longer works on the context when RestoreDC puts the
    // saved state back; canvas_ itself is destroyed only after this body.
    canvas_.SetHandle(nullptr);
    RestoreDC(dc_, saved_);
  }
  // A copy would restore the same saved state a second time.
  TMenuCanvas(const TMenuCanvas&) = delete;
  TMenuCanvas& operator=(const TMenuCanvas&) = delete;

  TCanvas* operator->() { return &canvas_; }
  TCanvas* get() { return &canvas_; }

 private:
  HDC dc_;
  int saved_;
  TCanvas canvas_;
};

}  // namespace

// The root item has no owner component: FItems frees it, and its FMenu pointer is what
// GetParentMenu finds at the top of the tree.
TMenu::TMenu(TComponent* owner) : TComponent(owner), FImageChangeLink(std::make_unique<TChangeLink>()) {
  FItems.reset(Create<TMenuItem>(nullptr));
  FItems->FMenu = this;
  FImageChangeLink->OnChange = TNotifyEvent(this, &TMenu::ImageListChange);
}

TMenu::~TMenu() {
  // The items are gone with the root; nothing of theirs may reach this half-destroyed menu.
  FItems->FMenu = nullptr;
  FItems.reset();
}

HMENU TMenu::Handle() { return FItems->Handle(); }

// The change link's Sender is the only record of the image list kept here, so SetImages has to
// unregister from the old list before it registers with the new one.
TCustomImageList* TMenu::Images() const { return FImageChangeLink->Sender; }

void TMenu::SetImages(TCustomImageList* value) {
  if (value == Images()) return;
  if (Images()) Images()->UnRegisterChanges(FImageChangeLink.get());
  if (value) value->RegisterChanges(FImageChangeLink.get());
  RebuildItems();
}

void TMenu::ImageListChange(TObject* sender) {
  if (sender == Images()) RebuildItems();
}

void TMenu::SetOwnerDraw(bool value) {
  if (value == FOwnerDraw) return;
  FOwnerDraw = value;
  RebuildItems();
}

void TMenu::SetWindowHandle(HWND value) { FWindowHandle = value; }

void TMenu::SetAutoMerge(bool value) {
  if (value == FAutoMerge) return;
  FAutoMerge = value;
  // The form shows the bar itself, or no longer does.
  MenuChanged(this, nullptr, false);
}

TBiDiMode TMenu::BiDiMode() const {
  if (!FParentBiDiMode) return FBiDiMode;
  if (Is<TControl>(Owner())) return static_cast<TControl*>(Owner())->BiDiMode();
  return Application ? Application->BiDiMode() : bdLeftToRight;
}

void TMenu::SetBiDiMode(TBiDiMode value) {
  // Assigning the value already held still matters while ParentBiDiMode is on: it pins the menu to
  // its own mode.
  if (value == FBiDiMode && !FParentBiDiMode) return;
  FBiDiMode = value;
  FParentBiDiMode = false;
  RebuildItems();
}

void TMenu::SetParentBiDiMode(bool value) {
  if (value == FParentBiDiMode) return;
  FParentBiDiMode = value;
  RebuildItems();
}

void TMenu::RebuildItems() {
  // The visitor answers false for each item, so FindInTree serves as a plain walk of the whole
  // tree. Items without a Windows menu are skipped; Handle fills theirs with the current settings
  // when it is first asked for.
  FindInTree(FItems.get(), [](TMenuItem* item) {
    if (item->FHandle) item->RebuildHandle();
    return false;
  });
  MenuChanged(this, nullptr, true);
}

void TMenu::UpdateItems() {
  FindInTree(FItems.get(), [this](TMenuItem* item) {
    if (item != FItems.get()) item->InitiateAction();
    return false;
  });
}

TMenuItem* TMenu::FindItem(UINT_PTR value, TFindItemKind kind) const {
  // Windows menus are made on demand, so many items may have none; a zero value must not match
  // them.
  if (kind == fkHandle && !value) return nullptr;
  return FindInTree(FItems.get(), [&](TMenuItem* item) {
    switch (kind) {
      case fkCommand:
        // The root draws an id from the same pool although no entry carries it, so it is left out.
        return item != FItems.get() && item->Command() == value;
      case fkHandle:
        return item->FHandle && reinterpret_cast<UINT_PTR>(item->FHandle) == value;
      case fkShortCut:
        return item->ShortCut() != scNone && item->ShortCut() == value;
    }
    return false;
  });
}

bool TMenu::DispatchCommand(Word command) {
  TMenuItem* item = FindItem(command, fkCommand);
  if (!item) return false;
  item->Click();
  return true;
}

bool TMenu::DispatchPopup(HMENU menu) {
  TMenuItem* item = FindItem(reinterpret_cast<UINT_PTR>(menu), fkHandle);
  if (!item) return false;
  // The sub-items take their state from their actions first; OnClick runs afterwards and can still
  // change them before the popup shows.
  item->InitiateActions();
  // The root item's popup is the menu itself, which has no OnClick of its own to run.
  if (item != FItems.get()) item->Click();
  return true;
}

bool TMenu::IsShortCut(TShortCut shortCut) {
  TMenuItem* item = FindItem(shortCut, fkShortCut);
  if (!item) return false;
  // Every menu on the way must be enabled; their actions decide that, so they are updated first. The way
  // ends at a root: this menu's, or that of a menu merged into it.
  std::vector<TMenuItem*> path;
  // Each parent is put in front, so the check runs from the top down: for Open inside File the
  // path is File, Open, and a disabled File stops the shortcut before Open's action is updated.
  // The root has no parent and stays out.
  for (TMenuItem* p = item; p && p->Parent(); p = p->Parent()) path.insert(path.begin(), p);
  for (TMenuItem* p : path) {
    p->InitiateAction();
    if (!p->Enabled()) return false;
  }
  item->Click();
  return true;
}

bool TMenu::IsShortCut(TMessage& message) { return IsShortCut(ShortCutFromMessage(message)); }

bool TMenu::MenuMessage(TMessage& message) {
  switch (message.Msg) {
    case WM_COMMAND:
      // Menus send 0 as the notification code; accelerators 1 and controls their own.
      return HIWORD(message.WParam) == 0 && message.LParam == 0 && DispatchCommand(LOWORD(message.WParam));
    case WM_INITMENUPOPUP:
      return DispatchPopup(reinterpret_cast<HMENU>(message.WParam));
    case WM_MENUSELECT: {
      const UINT flags = HIWORD(message.WParam);
      auto* menu = reinterpret_cast<HMENU>(message.LParam);
      // This pair of values means that the menu has closed. The answer stays false, so the caller
      // does not take the message as handled.
      if (flags == 0xFFFF && !menu) {
        if (Application) Application->SetHint(AnsiString());
        return false;
      }
      UINT_PTR id = LOWORD(message.WParam);
      TFindItemKind kind = fkCommand;
      // For an entry that opens a submenu the low word is its position, not a command id, so the
      // submenu's handle is fetched and looked up instead.
      if (flags & MF_POPUP) {
        kind = fkHandle;
        id = menu ? reinterpret_cast<UINT_PTR>(GetSubMenu(menu, static_cast<int>(id))) : 0;
      }
      TMenuItem* item = FindItem(id, kind);
      if (!item) return false;
      if (Application) Application->SetHint(GetLongHint(item->Hint()));
      return true;
    }
    case WM_MENUCHAR:
      // ProcessMenuChar answers 0 when nothing matches, which leaves the message unhandled for the
      // caller.
      message.Result =
          ProcessMenuChar(reinterpret_cast<HMENU>(message.LParam), static_cast<char>(LOWORD(message.WParam)));
      return message.Result != 0;
    case WM_MEASUREITEM:
      message.Result = TRUE;
      return DispatchMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam));
    case WM_DRAWITEM:
      message.Result = TRUE;
      return DispatchDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam));
    default:
      return false;
  }
}

bool TMenu::DispatchMeasureItem(MEASUREITEMSTRUCT& measure) {
  if (measure.CtlType != ODT_MENU) return false;
  TMenuItem* item = FindItem(measure.itemID, fkCommand);
  if (!item) {
    // The pointer is only compared with the items of the tree, and used as an item once a match
    // shows that it belongs to this menu.
    auto* data = reinterpret_cast<TMenuItem*>(measure.itemData);
    item = FindInTree(FItems.get(), [data](TMenuItem* i) { return i == data; });
  }
  if (!item) return false;
  // The message brings no device context, so the screen's is borrowed for measuring. The inner
  // block ends the canvas, which restores the context's state, before ReleaseDC gives the context
  // back.
  HDC dc = GetDC(nullptr);
  {
    TMenuCanvas canvas(dc);
    int width = static_cast<int>(measure.itemWidth);
    int height = static_cast<int>(measure.itemHeight);
    item->MeasureItem(canvas.get(), width, height);
    // The message's sizes are unsigned: a width of -1 would turn into a huge one, so negative
    // results become 0.
    measure.itemWidth = static_cast<UINT>(std::max(width, 0));
    measure.itemHeight = static_cast<UINT>(std::max(height, 0));
  }
  ReleaseDC(nullptr, dc);
  return true;
}

bool TMenu::DispatchDrawItem(const DRAWITEMSTRUCT& draw) {
  if (draw.CtlType != ODT_MENU) return false;
  // A submenu's entry carries its data; a plain item's id is its command.
  auto* data = reinterpret_cast<TMenuItem*>(draw.itemData);
  // The same pointer comparison as in DispatchMeasureItem, here tried before the command id.
  TMenuItem* item = FindInTree(FItems.get(), [data](TMenuItem* i) { return i == data; });
  if (!item) item = FindItem(draw.itemID, fkCommand);
  if (!item) return false;
  const TOwnerDrawState state = OwnerDrawStateOf(draw.itemState);
  TMenuCanvas canvas(draw.hDC);
  if (state.Contains(odSelected)) {
    canvas->Brush()->SetColor(clHighlight);
    canvas->Font()->SetColor(clHighlightText);
  } else {
    canvas->Brush()->SetColor(clMenu);
    canvas->Font()->SetColor(clMenuText);
  }
  const TRect rect{draw.rcItem.left, draw.rcItem.top, draw.rcItem.right, draw.rcItem.bottom};
  item->AdvancedDrawItem(canvas.get(), rect, state, item->IsTopLevel());
  return true;
}

LRESULT TMenu::ProcessMenuChar(HMENU menu, char key) {
  TMenuItem* parent = FindItem(reinterpret_cast<UINT_PTR>(menu), fkHandle);
  if (!parent) return 0;
  const AnsiString wanted(1, key);
  // Counts visible items only, because PopulateMenu gives hidden ones no entry. With New (hidden),
  // Open and Save, the hot key of Save answers position 1 although its index is 2. A disabled item
  // cannot match but still takes up a position.
  int position = 0;
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    if (!item->Visible()) continue;
    if (item->Enabled() && AnsiSameText(GetHotkey(item->Caption()), wanted))
      return MAKELRESULT(position, MNC_EXECUTE);
    ++position;
  }
  return 0;
}

// The root item is not streamed itself: its sub-items pass as direct children of the menu, and
// their GetParentComponent names the menu to match.
void TMenu::GetChildren(const TGetChildProc& proc, TComponent* root) { FItems->GetChildren(proc, root); }

void TMenu::SetChildOrder(TComponent* child, int order) { FItems->SetChildOrder(child, order); }

void TMenu::Loaded() {
  TComponent::Loaded();
  // MenuChanged drops the changes made while loading, so one notice for the menu as a whole goes
  // out here, straight through DoChange.
  DoChange(nullptr, false);
}

void TMenu::MenuChanged(TObject* sender, TMenuItem* source, bool rebuild) {
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  DoChange(source, rebuild);
}

void TMenu::DoChange(TMenuItem* source, bool rebuild) {
  if (OnChange) OnChange(this, source, rebuild);
}

// ---- TMainMenu

void TMainMenu::Merge(TMainMenu* menu) { Items()->MergeWith(menu ? menu->Items() : nullptr); }

void TMainMenu::Unmerge(TMainMenu* menu) {
  // Only the menu linked at this moment is taken out; one that has replaced it since stays.
  if (menu && Items()->Merged() == menu->Items()) Items()->MergeWith(nullptr);
}

void TMainMenu::MergeMenu(IFormMenu* menu, bool merge) {
  // A menu of another class becomes nil here: Merge then takes out whatever is merged, while
  // Unmerge does nothing.
  auto* other = dynamic_cast<TMainMenu*>(menu);
  if (merge)
    Merge(other);
  else
    Unmerge(other);
}

void TMainMenu::SetWindowHandle(HWND value) {
  TMenu::SetWindowHandle(value);
  if (value) DrawMenuBar(value);
}

void TMainMenu::DoChange(TMenuItem* source, bool rebuild) {
  // A window set with SetWindowHandle takes precedence over the owner form. The form is told only
  // when this menu is its Menu and its window exists, so a change before that sends nothing.
  if (HWND window = WindowHandle()) {
    DrawMenuBar(window);
    SendPrivateMessage(window, CM_MENUCHANGED, 0, 0);
  } else if (Is<TCustomForm>(Owner())) {
    auto* form = static_cast<TCustomForm*>(Owner());
    if (form->Menu() == this && form->HandleAllocated()) form->Perform(CM_MENUCHANGED, 0, 0);
  }
  TMenu::DoChange(source, rebuild);
}

}  // namespace tk
