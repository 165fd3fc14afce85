// TMenuItem: the item tree, its Windows menus, properties, actions and streaming; TMenuActionLink.
#include "toolkit/controls/MenuItem.h"

#include <algorithm>
#include <mutex>

#include "toolkit/classes/Reader.h"
#include "toolkit/controls/Action.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Keeps a tree of menu entries and mirrors it into Windows menus. Handle makes a menu on first use
// and fills it through PopulateMenu and AppendTo, which calls Handle again for each entry with
// sub-items. Most setters store a value and call MenuChanged; the change climbs through
// SubItemChanged, the direct parent refills its Windows menu where needed, and the root passes the
// news to its TMenu and to the bar it is merged into. Merging links two roots through FMerged and
// FMergedWith without moving items. An action fills the item's properties through ActionChange,
// and TMenuActionLink passes on later changes only for properties in which item and action still
// agree.
const char* const SMenuIndexError = "Menu index out of range";
const char* const SMenuReinserted = "Menu inserted twice";
const char* const SMenuNotFound = "Sub-menu is not in menu";
const char* const cLineCaption = "-";

TK_IMPLEMENT_CLASS(TMenuItem, TComponent)
TK_IMPLEMENT_CLASS(TMenuActionLink, TActionLink)

TK_PROPERTIES(TMenuItem, TK_PROPERTY(Action, Action, SetAction),
              TK_PROPERTY(AutoCheck, AutoCheck, SetAutoCheck, TK_DEFAULT(false)),
              TK_PROPERTY(Bitmap, Bitmap, SetBitmap, TK_STORED(HasBitmap)),
              TK_PROPERTY(Break, Break, SetBreak, TK_DEFAULT(mbNone)),
              TK_PROPERTY(Caption, Caption, SetCaption),
              TK_PROPERTY(Checked, Checked, SetChecked, TK_DEFAULT(false)),
              TK_PROPERTY(Default, Default, SetDefault, TK_DEFAULT(false)),
              TK_PROPERTY(Enabled, Enabled, SetEnabled, TK_DEFAULT(true)),
              TK_PROPERTY(GroupIndex, GroupIndex, SetGroupIndex, TK_DEFAULT(0)),
              TK_PROPERTY(HelpContext, HelpContext, SetHelpContext, TK_DEFAULT(0)),
              TK_PROPERTY(Hint, Hint, SetHint),
              TK_PROPERTY(ImageIndex, ImageIndex, SetImageIndex, TK_DEFAULT(-1)),
              TK_PROPERTY(RadioItem, RadioItem, SetRadioItem, TK_DEFAULT(false)),
              TK_PROPERTY(ShortCut, ShortCut, SetShortCut, TK_DEFAULT(0)),
              TK_PROPERTY(SubMenuImages, SubMenuImages, SetSubMenuImages),
              TK_PROPERTY(Visible, Visible, SetVisible, TK_DEFAULT(true)),
              TK_PROPERTY(OnClick, OnClick, OnClick), TK_PROPERTY(OnDrawItem, OnDrawItem, OnDrawItem),
              TK_PROPERTY(OnAdvancedDrawItem, OnAdvancedDrawItem, OnAdvancedDrawItem),
              TK_PROPERTY(OnMeasureItem, OnMeasureItem, OnMeasureItem))

namespace {

// Command ids in use: WM_COMMAND carries 16 bits, and 0 means none.
class TCommandPool {
 public:
  // Hands out the lowest free id. The first call finds only the reserved slot 0, appends one and
  // returns 1, the next returns 2; once 1 is released, the call after that returns 1 again.
  Word Acquire() {
    std::lock_guard lock(mutex_);
    auto it = std::find(used_.begin() + 1, used_.end(), false);
    if (it == used_.end()) {
      // The vector's size is the next new id, so ids stay below cFirstMDIChildCommand, and an item
      // that finds none left fails to construct.
      if (used_.size() >= cFirstMDIChildCommand) throw EMenuError(SMenuIndexError);
      used_.push_back(true);
      return static_cast<Word>(used_.size() - 1);
    }
    *it = true;
    return static_cast<Word>(it - used_.begin());
  }
  // The id may go to the next item created, so it must be released only when no Windows menu entry
  // carries it any more.
  void Release(Word id) {
    std::lock_guard lock(mutex_);
    if (id < used_.size()) used_[id] = false;
  }

 private:
  std::mutex mutex_;
  std::vector<bool> used_{true};  // id 0 is never handed out
};

// A function-local static is built on first use, so even an item created during static
// initialization finds a working pool.
TCommandPool& Commands() {
  static TCommandPool pool;
  return pool;
}

// The entries of a menu merged with another: group by group in GroupIndex order, the merged menu's run
// of a group in place of the own run of that group.
std::vector<TMenuItem*> MergeByGroup(const std::vector<TMenuItem*>& own,
                                     const std::vector<TMenuItem*>& merged) {
  // Example with the groups 0, 1, 1, 2 in own and 1, 3 in merged: group 0 comes from own, group 1
  // from merged while both own items of that group are skipped, group 2 from own and group 3 from
  // merged, which gives four entries.
  std::vector<TMenuItem*> result;
  size_t i = 0, j = 0;
  while (i < own.size() || j < merged.size()) {
    // GroupIndex is a Byte, so 256 lies above every real group and marks a list that is used up.
    const int ownGroup = i < own.size() ? own[i]->GroupIndex() : 256;
    const int mergedGroup = j < merged.size() ? merged[j]->GroupIndex() : 256;
    const int group = std::min(ownGroup, mergedGroup);
    const bool fromMerged = mergedGroup == group;
    const std::vector<TMenuItem*>& from = fromMerged ? merged : own;
    // The test is "at most group", not "equal": an item with a lower index standing behind a
    // higher one goes along with that run. Both lists are then advanced past the group, and since
    // one of them has it at its head, each round makes progress.
    for (size_t k = fromMerged ? j : i; k < from.size() && from[k]->GroupIndex() <= group; ++k)
      result.push_back(from[k]);
    while (i < own.size() && own[i]->GroupIndex() <= group) ++i;
    while (j < merged.size() && merged[j]->GroupIndex() <= group) ++j;
  }
  return result;
}

}  // namespace

// Every item takes an id, the root and items with sub-items included, and holds it until its
// destructor ends.
TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), FCommand(Commands().Acquire()) {}

TMenuItem::~TMenuItem() {
  // A merged menu leaves the bar it shows in while its own menus still exist.
  if (FMergedWith) FMergedWith->MergeWith(nullptr);
  // This item's menu is going away as a whole, so only the back pointer of the merged root is
  // cleared and nothing is refilled.
  if (FMerged) FMerged->FMergedWith = nullptr;
  // Remove makes the parent refill its Windows menu without this item, so no entry there still
  // refers to FHandle when it is destroyed below.
  if (FParent) FParent->Remove(this);
  // Detach the sub-items' menus first, so that destroying this one does not destroy theirs twice.
  if (FHandle)
    while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
  // Each sub-item is taken off the list and loses its parent before it is freed; otherwise its
  // destructor would call Remove on this half-destroyed item.
  while (!FItems.empty()) {
    TMenuItem* item = FItems.back();
    FItems.pop_back();
    item->FParent = nullptr;
    Free(item);
  }
  if (FHandle) DestroyMenu(FHandle);
  FActionLink.reset();
  Commands().Release(FCommand);
}

// ---- the tree

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) throw EMenuError(SMenuIndexError);
  return FItems[static_cast<size_t>(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

int TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

// The value is the final position, clamped to the list. In A, B, C, D, moving A to 2 first leaves
// B, C, D and then gives B, C, A, D; a value of 99 means 3.
void TMenuItem::SetMenuIndex(int value) {
  if (!FParent) return;
  auto& list = FParent->FItems;
  const int current = MenuIndex();
  value = std::clamp(value, 0, static_cast<int>(list.size()) - 1);
  if (value == current) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + value, this);
  MenuChanged(true);
}

// Looks at the direct sub-items only and answers the first match, nil when there is none.
TMenuItem* TMenuItem::Find(const AnsiString& caption) const {
  for (TMenuItem* item : FItems)
    if (AnsiSameCaption(item->FCaption, caption)) return item;
  return nullptr;
}

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) return;
  // An item has one parent at most. To move it, Remove it first, even when it stays under the same
  // parent.
  if (item->FParent) throw EMenuError(SMenuReinserted);
  // -1 appends.
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) throw EMenuError(SMenuIndexError);
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
  if (FHandle) RebuildHandle();
  // The first sub-item turns this item's entry into a submenu.
  MenuChanged(Count() == 1);
}

// Takes the item out without freeing it; it can be inserted elsewhere afterwards. Delete is the
// call that also frees.
void TMenuItem::Remove(TMenuItem* item) {
  const int index = IndexOf(item);
  if (index < 0) throw EMenuError(SMenuNotFound);
  FItems.erase(FItems.begin() + index);
  item->FParent = nullptr;
  if (FHandle) RebuildHandle();
  // When the last sub-item goes, this item's own entry must turn from a submenu back into a plain
  // command, so the parent refills too.
  MenuChanged(Count() == 0);
}

void TMenuItem::Delete(int index) {
  TMenuItem* item = Items(index);
  // Removed before it is freed, so that the item's destructor finds no parent to leave.
  Remove(item);
  Free(item);
}

void TMenuItem::Clear() {
  while (Count() > 0) Delete(Count() - 1);
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* item = this;
  while (item->FParent) item = item->FParent;
  // Only the root's FMenu is read. The result is nil for a tree that no menu holds, and callers
  // have to allow for that.
  return item->FMenu;
}

TCustomImageList* TMenuItem::GetImageList() const {
  // The search starts at the parent, because an item's SubMenuImages serve its sub-items and not
  // the item itself. The nearest ancestor with a list wins over the menu's Images.
  for (const TMenuItem* item = FParent; item; item = item->FParent)
    if (TCustomImageList* images = item->SubMenuImages()) return images;
  TMenu* menu = GetParentMenu();
  return menu ? menu->Images() : nullptr;
}

// True only for the direct entries of a menu bar; the first level of a popup menu answers false.
bool TMenuItem::IsTopLevel() const { return FParent && FParent->FMenu && FParent->FMenu->IsMenuBar(); }

// ---- running

void TMenuItem::Click() {
  if (!FEnabled) return;
  // The check mark changes before any handler runs, so OnClick sees the new state. While the
  // action's AutoCheck is linked, the item does not toggle itself.
  if (FAutoCheck && !(FActionLink && FActionLink->IsAutoCheckLinked())) SetChecked(!FChecked);
  // An OnClick that differs from the action's OnExecute replaces the action. When both are the
  // same handler, as after ActionChange has copied it, the call goes through the link, so that the
  // action executes and not just its handler.
  TBasicAction* action = Action();
  if (OnClick && action && !(OnClick == action->OnExecute))
    OnClick(this);
  else if (FActionLink && action)
    FActionLink->Execute(this);
  else if (OnClick)
    OnClick(this);
}

void TMenuItem::InitiateAction() {
  if (FActionLink) FActionLink->Update();
}

void TMenuItem::InitiateActions() {
  // Walks a copy of the list, since an action's update may insert or remove items and would
  // invalidate the iteration.
  for (TMenuItem* item : std::vector(FItems)) item->InitiateAction();
}

// ---- the Windows menu

HMENU TMenuItem::Handle() {
  if (!FHandle) {
    // Only the root of a menu bar gets CreateMenu; submenus and popup menus need CreatePopupMenu.
    // FHandle must be set before PopulateMenu, which appends to it.
    const bool bar = !FParent && FMenu && FMenu->IsMenuBar();
    FHandle = bar ? CreateMenu() : CreatePopupMenu();
    if (!FHandle) RaiseLastOSError();
    PopulateMenu();
  }
  return FHandle;
}

bool TMenuItem::IsOwnerDraw() const {
  TMenu* menu = GetParentMenu();
  if (menu && menu->OwnerDraw()) return true;
  // Images are drawn beside the items of submenus; a menu bar shows its texts.
  if (!IsTopLevel() && GetImageList()) return true;
  // An item's own bitmap makes it owner-drawn even in a menu bar, where image lists do not count.
  return HasBitmap();
}

WideString TMenuItem::EntryText() {
  AnsiString text = FCaption;
  // The tab puts the shortcut into the right-hand column, for example "&Save", a tab, "Ctrl+S".
  // Entries that open a submenu and entries of a bar show none.
  if (FItems.empty() && FShortCut != scNone && !IsTopLevel()) text += "\t" + ShortCutToText(FShortCut);
  return AnsiToWide(text);
}

void TMenuItem::AppendTo(HMENU menu) {
  // A local variable, because info only points at its buffer, which has to live until
  // InsertMenuItemW returns.
  WideString text = EntryText();
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_CHECKMARKS | MIIM_DATA | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_FTYPE;
  // Indexed by FBreak, so the order of this table must follow the values of TMenuBreak.
  static constexpr UINT kBreaks[] = {0, MFT_MENUBREAK, MFT_MENUBARBREAK};
  info.fType = kBreaks[FBreak] | (FRadioItem ? MFT_RADIOCHECK : 0) | (IsOwnerDraw() ? MFT_OWNERDRAW : 0);
  if (TMenu* parentMenu = GetParentMenu(); parentMenu && parentMenu->IsRightToLeft())
    info.fType |= MFT_RIGHTORDER | MFT_RIGHTJUSTIFY;
  if (IsLine()) {
    info.fType |= MFT_SEPARATOR;
  } else {
    info.fMask |= MIIM_STRING;
    info.dwTypeData = reinterpret_cast<wchar_t*>(text.data());
  }
  info.fState =
      (FChecked ? MFS_CHECKED : 0) | (FEnabled ? MFS_ENABLED : MFS_GRAYED) | (FDefault ? MFS_DEFAULT : 0);
  info.wID = FCommand;
  // Handle makes and fills the submenu when it has none yet, so asking the root for its handle
  // builds all visible levels below it.
  info.hSubMenu = FItems.empty() ? nullptr : Handle();
  // The dispatchers of TMenu compare this pointer with the tree to find the item that is to be
  // measured or drawn.
  info.dwItemData = reinterpret_cast<ULONG_PTR>(this);
  // Position -1, with TRUE for "by position", appends the entry at the end.
  if (!InsertMenuItemW(menu, static_cast<UINT>(-1), TRUE, &info)) RaiseLastOSError();
}

void TMenuItem::PopulateMenu() {
  // A hidden item gets no entry, so positions in the Windows menu can be lower than list indexes:
  // with item 0 hidden, item 1 stands at position 0.
  for (TMenuItem* item : FMerged ? MergeByGroup(FItems, FMerged->FItems) : FItems)
    if (item->FVisible) item->AppendTo(FHandle);
}

// Needs an existing FHandle; the callers test for it. The menu is emptied and refilled, not made
// anew, so the handle stays good for the parent's entry or the window that already shows it.
void TMenuItem::RebuildHandle() {
  // RemoveMenu leaves the sub-items' own menus alive for the refill.
  while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
  PopulateMenu();
}

void TMenuItem::MenuChanged(bool rebuild) {
  // A change of a menu's root concerns the menu as a whole, which listeners see as a nil source.
  TMenuItem* source = !FParent && FMenu ? nullptr : this;
  if (FParent) {
    FParent->SubItemChanged(this, source, rebuild);
    return;
  }
  if (FMenu) FMenu->MenuChanged(this, source, rebuild);
  // The root's items are entries of the bar it is merged into.
  if (FMergedWith) FMergedWith->SubItemChanged(this, source, true);
}

// Only the direct parent refills, as the levels above hold just its handle. When the caption of
// Open inside File changes, File refills and passes rebuild as false to the root, which refills
// nothing and reports Open as the source. When File itself changes, the root refills the bar.
void TMenuItem::SubItemChanged(TMenuItem* sender, TMenuItem* source, bool rebuild) {
  if (rebuild && FHandle) RebuildHandle();
  if (FParent) {
    FParent->SubItemChanged(this, source, false);
    return;
  }
  if (FMenu) FMenu->MenuChanged(this, source, rebuild);
  if (FMergedWith) FMergedWith->SubItemChanged(this, source, rebuild);
}

void TMenuItem::MergeWith(TMenuItem* menu) {
  if (menu == FMerged || menu == this) return;
  // A menu shows in one bar at a time, so it leaves its former one first. FMerged and FMergedWith
  // must always be set and cleared as a pair; neither side owns the other.
  if (menu && menu->FMergedWith) menu->FMergedWith->MergeWith(nullptr);
  if (FMerged) FMerged->FMergedWith = nullptr;
  FMerged = menu;
  if (menu) menu->FMergedWith = this;
  if (FHandle) RebuildHandle();
  MenuChanged(true);
}

// ---- properties

void TMenuItem::SetCaption(const AnsiString& value) {
  // Unchanged values return early, because MenuChanged(true) makes the parent refill its whole
  // Windows menu and notifies the listeners.
  if (value == FCaption) return;
  FCaption = value;
  MenuChanged(true);
}

void TMenuItem::TurnSiblingsOff() {
  if (!FParent) return;
  // Walks a copy, because SetChecked raises change events whose handlers may alter the parent's
  // list. Passing false never leads back here, so the calls do not recurse.
  for (TMenuItem* item : std::vector(FParent->FItems))
    if (item != this && item->FRadioItem && item->FGroupIndex == FGroupIndex) item->SetChecked(false);
}

void TMenuItem::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  // FChecked is already set here. With radio items A (checked), B and C in one group, checking C
  // turns A off; items of other groups and items that are not radio items keep their marks.
  if (value && FRadioItem) TurnSiblingsOff();
  MenuChanged(true);
}

void TMenuItem::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  MenuChanged(true);
}

void TMenuItem::SetDefault(bool value) {
  if (value == FDefault) return;
  if (value && FParent)
    for (TMenuItem* item : FParent->FItems) item->FDefault = false;
  FDefault = value;
  MenuChanged(true);
}

void TMenuItem::SetAutoCheck(bool value) {
  if (value == FAutoCheck) return;
  FAutoCheck = value;
  // AutoCheck does not show in the Windows entry, so nothing is refilled.
  MenuChanged(false);
}

void TMenuItem::SetRadioItem(bool value) {
  if (value == FRadioItem) return;
  FRadioItem = value;
  // An item that becomes a radio item while checked must be the only checked one of its group, as
  // in SetChecked.
  if (FChecked && FRadioItem) TurnSiblingsOff();
  MenuChanged(true);
}

void TMenuItem::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  MenuChanged(true);
}

void TMenuItem::SetGroupIndex(Byte value) {
  if (value == FGroupIndex) return;
  FGroupIndex = value;
  // A checked radio item that moves into another group displaces the one checked there.
  if (FChecked && FRadioItem) TurnSiblingsOff();
  MenuChanged(false);
}

void TMenuItem::SetImageIndex(int value) {
  if (value == FImageIndex) return;
  FImageIndex = value;
  MenuChanged(true);
}

void TMenuItem::SetBreak(TMenuBreak value) {
  if (value == FBreak) return;
  FBreak = value;
  MenuChanged(true);
}

// Made on first access, so merely reading the property creates an empty bitmap. HasBitmap
// therefore also tests Empty, and such an item is neither owner-drawn nor stored with a bitmap.
TBitmap* TMenuItem::Bitmap() {
  if (!FBitmap) {
    FBitmap.reset(Create<TBitmap>());
    FBitmap->OnChange = TNotifyEvent(this, &TMenuItem::BitmapChange);
  }
  return FBitmap.get();
}

// Assigns into the item's own bitmap; the caller's object itself is not kept.
void TMenuItem::SetBitmap(TBitmap* value) { Bitmap()->Assign(value); }

bool TMenuItem::HasBitmap() const { return FBitmap && !FBitmap->Empty(); }

void TMenuItem::BitmapChange(TObject*) { MenuChanged(true); }

// Neither the help context nor the hint is part of the Windows entry, so these two setters notify
// nobody. TMenu reads the hint when the item is selected.
void TMenuItem::SetHelpContext(THelpContext value) { FHelpContext = value; }

void TMenuItem::SetHint(const AnsiString& value) { FHint = value; }

void TMenuItem::SetShortCut(TShortCut value) {
  if (value == FShortCut) return;
  FShortCut = value;
  MenuChanged(true);
}

TCustomImageList* TMenuItem::SubMenuImages() const {
  return FSubMenuImagesLink ? FSubMenuImagesLink->Sender : nullptr;
}

void TMenuItem::SetSubMenuImages(TCustomImageList* value) {
  if (value == SubMenuImages()) return;
  // The link is made for the first real list only: assigning nil without a link has already
  // returned above.
  if (!FSubMenuImagesLink) {
    FSubMenuImagesLink = std::make_unique<TChangeLink>();
    FSubMenuImagesLink->OnChange = TNotifyEvent(this, &TMenuItem::ImageListChange);
  }
  if (SubMenuImages()) SubMenuImages()->UnRegisterChanges(FSubMenuImagesLink.get());
  if (value) value->RegisterChanges(FSubMenuImagesLink.get());
  // Owner drawing of the sub-items depends on it.
  if (FHandle) RebuildHandle();
  // This item's own entry in the parent stays as it was, so the parent need not refill.
  MenuChanged(false);
}

void TMenuItem::ImageListChange(TObject*) {
  if (FHandle) RebuildHandle();
  MenuChanged(false);
}

// ---- actions

TBasicAction* TMenuItem::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TMenuItem::SetAction(TBasicAction* value) {
  // Dropping the action leaves the item with the caption, state and handlers it took from it.
  if (!value) {
    FActionLink.reset();
    return;
  }
  if (value == Action()) return;
  if (!FActionLink) {
    FActionLink.reset(As<TMenuActionLink>(GetActionLinkClass()->Create(this)));
    FActionLink->OnChange = TNotifyEvent(this, &TMenuItem::DoActionChange);
  }
  FActionLink->SetAction(value);
  // While the item is loading, values already read from the stream take precedence over the
  // action's.
  ActionChange(value, ComponentState().Contains(csLoading));
  // Asks for the action's free notification, on which Notification drops the link.
  value->FreeNotification(this);
}

TActionLinkClass TMenuItem::GetActionLinkClass() { return &TMenuActionLink::ClassInfo; }

void TMenuItem::DoActionChange(TObject* sender) {
  if (sender && sender == Action()) ActionChange(sender, false);
}

// Copies the action's properties to the item. With checkDefaults, only those still at their
// default are filled: an item that already has the caption "Open" keeps it, while an ImageIndex of
// -1 takes the action's. Without it, all are overwritten, except that GroupIndex is copied to
// radio items only.
void TMenuItem::ActionChange(TObject* sender, bool checkDefaults) {
  if (!Is<TCustomAction>(sender)) return;
  auto* action = static_cast<TCustomAction*>(sender);
  if (!checkDefaults || !FAutoCheck) SetAutoCheck(action->AutoCheck());
  if (!checkDefaults || FCaption.empty()) SetCaption(action->Caption());
  if (!checkDefaults || !FChecked) SetChecked(action->Checked());
  if (!checkDefaults || FEnabled) SetEnabled(action->Enabled());
  if (!checkDefaults || FHelpContext == 0) SetHelpContext(action->HelpContext());
  if (!checkDefaults || FHint.empty()) SetHint(action->Hint());
  if (FRadioItem && (!checkDefaults || FGroupIndex == 0))
    SetGroupIndex(static_cast<Byte>(action->GroupIndex()));
  if (!checkDefaults || FImageIndex == -1) SetImageIndex(action->ImageIndex());
  if (!checkDefaults || FShortCut == scNone) SetShortCut(action->ShortCut());
  if (!checkDefaults || FVisible) SetVisible(action->Visible());
  // Once OnClick equals OnExecute, Click runs the action through the link, and IsOnExecuteLinked
  // holds.
  if (!checkDefaults || !OnClick) OnClick = action->OnExecute;
}

void TMenuItem::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // The action's destructor has already left its links when its free notification arrives.
  if (operation == opRemove && FActionLink && (!FActionLink->Action() || component == FActionLink->Action()))
    FActionLink.reset();
}

// ---- streaming

void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Items with another owner, such as those added by code at run time, are left out.
  for (TMenuItem* item : FItems)
    if (item->Owner() == root) proc(item);
}

void TMenuItem::SetChildOrder(TComponent* child, int order) {
  if (Is<TMenuItem>(child) && static_cast<TMenuItem*>(child)->FParent == this)
    static_cast<TMenuItem*>(child)->SetMenuIndex(order);
}

TComponent* TMenuItem::GetParentComponent() const {
  // Entries of the first level name the TMenu and not the root item, which is not streamed;
  // SetParentComponent maps the TMenu back to its root.
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* value) {
  TMenuItem* parent = nullptr;
  if (Is<TMenu>(value))
    parent = static_cast<TMenu*>(value)->Items();
  else if (Is<TMenuItem>(value))
    parent = static_cast<TMenuItem*>(value);
  if (parent == FParent) return;
  // The old parent is left first, because inserting an item that still has a parent throws. A
  // value that is neither a menu nor an item only detaches.
  if (FParent) FParent->Remove(this);
  if (parent) parent->Add(this);
}

void TMenuItem::ReadState(TReader* reader) {
  TComponent::ReadState(reader);
  if (Is<TMenu>(reader->Parent()) || Is<TMenuItem>(reader->Parent())) SetParentComponent(reader->Parent());
}

void TMenuItem::Loaded() {
  TComponent::Loaded();
  // Applied again after loading, so that values the action received after SetAction ran still fill
  // the properties left at their default.
  if (TBasicAction* action = Action()) ActionChange(action, true);
}

// ---- TMenuActionLink

TCustomAction* TMenuActionLink::Linked(bool linked) const {
  // Joins the base class's answer with the check for TCustomAction, so that the tests below need
  // just one nil check before they compare values.
  return linked && Is<TCustomAction>(Action()) ? static_cast<TCustomAction*>(Action()) : nullptr;
}

bool TMenuActionLink::IsCaptionLinked() {
  // The qualified call runs the base version; an unqualified one would call this override again
  // without end.
  const TCustomAction* a = Linked(TActionLink::IsCaptionLinked());
  // A property counts as linked while item and action agree on it. Once the item is given a
  // caption of its own, later captions of the action no longer reach it.
  return a && AnsiSameCaption(Item()->Caption(), a->Caption());
}
bool TMenuActionLink::IsCheckedLinked() {
  const TCustomAction* a = Linked(TActionLink::IsCheckedLinked());
  return a && Item()->Checked() == a->Checked();
}
bool TMenuActionLink::IsEnabledLinked() {
  const TCustomAction* a = Linked(TActionLink::IsEnabledLinked());
  return a && Item()->Enabled() == a->Enabled();
}
bool TMenuActionLink::IsGroupIndexLinked() {
  const TCustomAction* a = Linked(TActionLink::IsGroupIndexLinked());
  // The group index matters for radio items only, matching the condition in ActionChange.
  return a && Item()->RadioItem() && Item()->GroupIndex() == a->GroupIndex();
}
bool TMenuActionLink::IsHelpContextLinked() {
  const TCustomAction* a = Linked(TActionLink::IsHelpContextLinked());
  return a && Item()->HelpContext() == a->HelpContext();
}
bool TMenuActionLink::IsHintLinked() {
  const TCustomAction* a = Linked(TActionLink::IsHintLinked());
  return a && Item()->Hint() == a->Hint();
}
bool TMenuActionLink::IsImageIndexLinked() {
  const TCustomAction* a = Linked(TActionLink::IsImageIndexLinked());
  return a && Item()->ImageIndex() == a->ImageIndex();
}
bool TMenuActionLink::IsShortCutLinked() {
  const TCustomAction* a = Linked(TActionLink::IsShortCutLinked());
  return a && Item()->ShortCut() == a->ShortCut();
}
bool TMenuActionLink::IsVisibleLinked() {
  const TCustomAction* a = Linked(TActionLink::IsVisibleLinked());
  return a && Item()->Visible() == a->Visible();
}
bool TMenuActionLink::IsAutoCheckLinked() {
  const TCustomAction* a = Linked(TActionLink::IsAutoCheckLinked());
  // Click relies on this answer to decide whether the item toggles its own check mark.
  return a && Item()->AutoCheck() == a->AutoCheck();
}

bool TMenuActionLink::IsOnExecuteLinked() {
  // The same comparison as in Click: an OnClick of the item's own breaks the link.
  return TActionLink::IsOnExecuteLinked() && Item()->OnClick == Action()->OnExecute;
}

void TMenuActionLink::SetAutoCheck(bool value) {
  // The test compares with the value the action holds at this moment, so this setter and those
  // below must be called before the action stores its new value. Called afterwards, the two would
  // differ and the item would not follow.
  if (IsAutoCheckLinked()) Item()->SetAutoCheck(value);
}
void TMenuActionLink::SetCaption(const AnsiString& value) {
  if (IsCaptionLinked()) Item()->SetCaption(value);
}
void TMenuActionLink::SetChecked(bool value) {
  if (IsCheckedLinked()) Item()->SetChecked(value);
}
void TMenuActionLink::SetEnabled(bool value) {
  if (IsEnabledLinked()) Item()->SetEnabled(value);
}
void TMenuActionLink::SetGroupIndex(int value) {
  if (IsGroupIndexLinked()) Item()->SetGroupIndex(static_cast<Byte>(value));
}
void TMenuActionLink::SetHelpContext(int value) {
  if (IsHelpContextLinked()) Item()->SetHelpContext(value);
}
void TMenuActionLink::SetHint(const AnsiString& value) {
  if (IsHintLinked()) Item()->SetHint(value);
}
void TMenuActionLink::SetImageIndex(int value) {
  if (IsImageIndexLinked()) Item()->SetImageIndex(value);
}
void TMenuActionLink::SetShortCut(TShortCut value) {
  if (IsShortCutLinked()) Item()->SetShortCut(value);
}
void TMenuActionLink::SetVisible(bool value) {
  if (IsVisibleLinked()) Item()->SetVisible(value);
}
void TMenuActionLink::SetOnExecute(const TNotifyEvent& value) {
  // Keeps OnClick equal to the action's handler when that is replaced, so Click goes on running
  // the action through the link.
  if (IsOnExecuteLinked()) Item()->OnClick = value;
}

}  // namespace tk
