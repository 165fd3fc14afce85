// TUniMenuItem, its action link, the Windows-entry updates and the Unicode popup menus.
#include "unicode_controls/win32/UniMenus.h"

#include "toolkit/classes/Reader.h"
#include "toolkit/controls/Action.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "unicode_controls/HotKeys.h"
#include "unicode_controls/UniSystem.h"
#include "unicode_controls/WideCodecs.h"
#include "unicode_controls/WideStreamProps.h"
#include "unicode_controls/win32/UniActions.h"
#include "unicode_controls/win32/UniControlHelpers.h"
#include "unicode_controls/win32/UniForms.h"
#include "unicode_controls/win32/WideCanvas.h"
#include "unicode_controls/win32/WideShortCuts.h"

namespace tk {

// Keeps wide captions and hints beside the toolkit's 8-bit ones and brings them to the screen.
// When a menu changes or finishes loading, the toolkit acts first and UpdateWideMenuItem then
// writes the wide text into the Windows entry. Owner-drawn items are measured and painted by the
// toolkit, with the wide texts accounted for afterwards. Unicode popup menus sit in a list of
// their own, whose window procedure sends the selected item's hint to UniApplication().
TK_IMPLEMENT_CLASS(TUniMenuItem, TMenuItem)
TK_IMPLEMENT_CLASS(TUniMenuActionLink, TMenuActionLink)
TK_IMPLEMENT_CLASS(TUniPopupMenu, TPopupMenu)
TK_IMPLEMENT_CLASS(TUniPopupList, TPopupList)
TK_PROPERTIES(TUniMenuItem, TK_PROPERTY(Caption, Caption, SetCaption, TK_STORED(IsCaptionStored)),
              TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)))

namespace {

// The shortcut ends this far from the item's right edge, as the toolkit draws it.
constexpr int kShortCutRightGap = 10;

void SetApplicationWideHint(const WideString& hint) {
  if (TUniApplication* app = UniApplication()) app->SetHint(hint);
}

// Gives access to the list without creating it, which UniPopupList() would do. The destructor of a
// popup menu relies on this after shutdown.
TOwned<TUniPopupList>& OwnUniPopupList() {
  static TOwned<TUniPopupList> list;
  return list;
}

const TUnitRegistration kUniMenusUnit({TUnitId::UniControls,
                                       [] {
                                         RegisterClass(&TUniMenuItem::ClassInfo);
                                         RegisterClass(&TUniPopupMenu::ClassInfo);
                                       },
                                       [] {
                                         UnregisterClass(&TUniPopupMenu::ClassInfo);
                                         UnregisterClass(&TUniMenuItem::ClassInfo);
                                         // Popup menus destroyed after this find an empty holder
                                         // and skip the list handling.
                                         OwnUniPopupList().reset();
                                       }});

// The width `text` takes as a menu entry's text on `canvas`.
int MenuTextWidth(TCanvas* canvas, const WideString& text) {
  // DT_CALCRECT makes the rectangle grow to fit the text. DT_NOPREFIX is left out, so an "&" marks
  // a hot key and adds no width.
  TRect r{};
  WideCanvasDrawText(canvas, text, r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP);
  return RectWidth(r);
}

bool IsReadingOrDestroying(TComponent* c) {
  return c->ComponentState().Contains(csReading) || c->ComponentState().Contains(csDestroying);
}

}  // namespace

// ---- TUniMenuItem

WideString TUniMenuItem::Caption() {
  // If the wide caption is "&Open" and the 8-bit one has become "O&pen", the narrowed texts differ
  // and the mark is moved in the wide caption too.
  const AnsiString& current = TMenuItem::Caption();
  // The toolkit may have moved the hot key of its 8-bit copy (SyncHotKeyPosition leaves the caption
  // alone when the two differ in more than that).
  if (Narrow(FWideCaption) != current) SyncHotKeyPosition(Widen(current), FWideCaption);
  return GetSyncedWideString(FWideCaption, current);
}

void TUniMenuItem::SetCaption(const WideString& value) {
  // Called for its side effect: FWideCaption is brought in line with the 8-bit caption before the
  // two are handed on together.
  Caption();
  SetSyncedWideString(value, FWideCaption, TMenuItem::Caption(),
                      [this](const AnsiString& s) { TMenuItem::SetCaption(s); });
}

WideString TUniMenuItem::Hint() { return GetSyncedWideString(FWideHint, TMenuItem::Hint()); }

void TUniMenuItem::SetHint(const WideString& value) {
  SetSyncedWideString(value, FWideHint, TMenuItem::Hint(),
                      [this](const AnsiString& s) { TMenuItem::SetHint(s); });
}

bool TUniMenuItem::IsCaptionStored() { return !(ActionLink() && ActionLink()->IsCaptionLinked()); }

bool TUniMenuItem::IsHintStored() { return !(ActionLink() && ActionLink()->IsHintLinked()); }

void TUniMenuItem::DefineProperties(TFiler* filer) {
  TMenuItem::DefineProperties(filer);
  DefineWideStreamProperties(filer, this);
}

// UpdateWideMenuItem skips an item that is still being read, so its entry gets the wide text here.
void TUniMenuItem::Loaded() {
  TMenuItem::Loaded();
  UpdateWideMenuItem(this, GetParentMenu());
}

void TUniMenuItem::MenuChanged(bool rebuild) {
  // Set while AdvancedDrawItem swaps the caption and shortcut out and back. Without this test,
  // painting an item would trigger an update of its menu.
  if (FIgnoreMenuChanged) return;
  TMenuItem::MenuChanged(rebuild);
  TMenu* menu = GetParentMenu();
  // Follows the base call so that the wide texts replace any 8-bit ones it wrote.
  UpdateWideMenuItems(this, menu);
  RefreshFirstVisibleItem(menu);
}

void TUniMenuItem::InitiateAction() {
  // The shortcut's text can depend on the keyboard layout. The update records the new layout, so
  // the next call with the same one skips this.
  if (GetKeyboardLayout(0) != FKeyboardLayout) MenuChanged(false);
  TMenuItem::InitiateAction();
}

TActionLinkClass TUniMenuItem::GetActionLinkClass() { return &TUniMenuActionLink::ClassInfo; }

// With checkDefaults, a caption or hint the item already has is kept and just an empty one is
// filled. The base call comes last, when the wide texts are in place.
void TUniMenuItem::ActionChange(TObject* sender, bool checkDefaults) {
  if (auto* action = dynamic_cast<TCustomAction*>(sender);
      action && Supports(action, IWideCaptionAction::IID)) {
    if (!checkDefaults || Caption().empty()) SetCaption(GetWideActionCaption(action));
    if (!checkDefaults || Hint().empty()) SetHint(GetWideActionHint(action));
  }
  TMenuItem::ActionChange(sender, checkDefaults);
}

WideString TUniMenuItem::EntryText() {
  if (!UnicodePlatform) return TMenuItem::EntryText();
  WideString text = Caption();
  // The tab separates caption and shortcut, as in "Open\tCtrl+O". Items with sub-items and
  // top-level items show no shortcut.
  if (Count() == 0 && ShortCut() != scNone && !IsTopLevel()) text += u"\t" + ShortCutToWideText(ShortCut());
  return text;
}

void TUniMenuItem::AdvancedDrawItem(TCanvas* canvas, const TRect& rect, TOwnerDrawState state,
                                    bool topLevel) {
  // An item with draw handlers of its own draws all of itself.
  if (!UnicodePlatform || IsLine() || OnDrawItem || OnAdvancedDrawItem) {
    TMenuItem::AdvancedDrawItem(canvas, rect, state, topLevel);
    return;
  }
  // The toolkit draws background, check and glyph without texts; the wide texts follow.
  {
    // The member is copied directly, since Caption() could re-align it. The guard puts everything
    // back at the end of this block, even after an exception, and before DrawWideMenuItemText
    // reads the caption and shortcut again. The flag is cleared last, so the restoring calls are
    // covered as well.
    const WideString wideCaption = FWideCaption;
    const AnsiString caption = TMenuItem::Caption();
    const TShortCut shortCut = ShortCut();
    FIgnoreMenuChanged = true;
    ScopeGuard restore([&] {
      TMenuItem::SetCaption(caption);
      SetShortCut(shortCut);
      FWideCaption = wideCaption;
      FIgnoreMenuChanged = false;
    });
    TMenuItem::SetCaption(AnsiString());
    SetShortCut(scNone);
    TMenuItem::AdvancedDrawItem(canvas, rect, state, topLevel);
  }
  DrawWideMenuItemText(canvas, rect, state, topLevel);
}

void TUniMenuItem::DrawWideMenuItemText(TCanvas* canvas, const TRect& rect, TOwnerDrawState state,
                                        bool topLevel) {
  TMenu* menu = GetParentMenu();
  const bool mirrored = menu && menu->IsRightToLeft();
  const bool selected = state.Contains(odSelected);
  const TRect text = DefaultTextRect(rect, state, topLevel);
  UINT flags = DT_EXPANDTABS | DT_SINGLELINE;
  flags |= Is<TPopupMenu>(menu) ? menu->TextAlignment() : DT_LEFT;
  if (state.Contains(odNoAccel)) flags |= DT_HIDEPREFIX;
  const WideString caption = Caption();
  // Measured for its height, then centred vertically across the whole width.
  TRect measured = text;
  DrawWideMenuText(canvas, caption, measured, selected, flags | DT_CALCRECT | DT_NOCLIP);
  TRect line = text;
  // With a text rectangle from 0 to 20 and a measured height of 13, the line runs from 3 to 16, as
  // the halved difference is rounded down.
  line.Top = text.Top + (RectHeight(text) - RectHeight(measured)) / 2;
  line.Bottom = line.Top + RectHeight(measured);
  // A selected top-level item shifts by one pixel, towards the left in a mirrored menu.
  if (topLevel && selected) OffsetRect(line, mirrored ? -1 : 1, 0);
  DrawWideMenuText(canvas, caption, line, selected, flags);
  if (ShortCut() == scNone || topLevel) return;
  // The shortcut shares the caption's line, so both have the same height and shift. With the right
  // edge at 200 it ends at 190; in a mirrored menu the gap is taken from the left edge instead.
  TRect keys = line;
  if (mirrored)
    keys.Left = text.Left + kShortCutRightGap;
  else
    keys.Right = text.Right - kShortCutRightGap;
  DrawWideMenuText(canvas, ShortCutToWideText(ShortCut()), keys, selected, DT_RIGHT | DT_SINGLELINE);
}

void TUniMenuItem::DrawWideMenuText(TCanvas* canvas, const WideString& text, TRect& rect, bool selected,
                                    UINT flags) {
  if (!UnicodePlatform || IsLine())
    DoDrawText(canvas, Narrow(text), rect, selected, flags);
  else
    DrawMenuText(canvas, text, rect, selected, flags);
}

void TUniMenuItem::MeasureItem(TCanvas* canvas, int& width, int& height) {
  if (!UnicodePlatform || IsLine()) {
    TMenuItem::MeasureItem(canvas, width, height);
    return;
  }
  // The toolkit measures the 8-bit texts; the width then takes the difference the wide texts make.
  {
    // The handler is detached so that the base call cannot run it on a width still based on 8-bit
    // text. It is back once the block ends and then runs once, on the final size.
    const TMenuMeasureItemEvent handler = OnMeasureItem;
    OnMeasureItem = {};
    ScopeGuard reattach([&] { OnMeasureItem = handler; });
    TMenuItem::MeasureItem(canvas, width, height);
    // If the toolkit measured 80 and the caption takes 60 in wide text but 50 in 8-bit text, the
    // width becomes 90.
    width += MenuTextWidth(canvas, Caption()) - MenuTextWidth(canvas, Widen(TMenuItem::Caption()));
    if (ShortCut() != scNone)
      width += MenuTextWidth(canvas, ShortCutToWideText(ShortCut())) -
               MenuTextWidth(canvas, Widen(ShortCutToText(ShortCut())));
  }
  if (OnMeasureItem) OnMeasureItem(this, canvas, width, height);
}

// ---- TUniMenuActionLink

bool TUniMenuActionLink::IsCaptionLinked() {
  // An action that is not a TCustomAction has no wide caption to compare, so it counts as not
  // linked.
  auto* action = dynamic_cast<TCustomAction*>(Action());
  return TActionLink::IsCaptionLinked() && action &&
         WideSameCaption(GetWideActionCaption(action), UniItem()->Caption());
}

bool TUniMenuActionLink::IsHintLinked() {
  auto* action = dynamic_cast<TCustomAction*>(Action());
  // Hints are compared exactly, unlike captions, which carry hot keys.
  return TActionLink::IsHintLinked() && action && GetWideActionHint(action) == UniItem()->Hint();
}

void TUniMenuActionLink::SetCaption(const AnsiString& value) {
  // A caption that no longer matches the action's is left as it is. The cast holds because
  // IsCaptionLinked has already found a TCustomAction.
  if (IsCaptionLinked())
    UniItem()->SetCaption(WideActionCaptionFor(static_cast<TCustomAction*>(Action()), value));
}

void TUniMenuActionLink::SetHint(const AnsiString& value) {
  if (IsHintLinked()) UniItem()->SetHint(WideActionHintFor(static_cast<TCustomAction*>(Action()), value));
}

// ---- updating the Windows entries

WideString GetMenuItemHint(TMenuItem* item) {
  if (auto* uni = dynamic_cast<TUniMenuItem*>(item)) return uni->Hint();
  return Widen(item->Hint());
}

void UpdateWideMenuItem(TMenuItem* item, TMenu* menu) {
  auto* uni = dynamic_cast<TUniMenuItem*>(item);
  // Recorded before the early returns below, so a layout counts as seen even when no entry is
  // written.
  if (uni) uni->FKeyboardLayout = GetKeyboardLayout(0);
  TMenuItem* parent = item->Parent();
  // For a merged menu, the handle is taken from the item it is merged with.
  if (parent && parent->MergedWith()) parent = parent->MergedWith();
  // HandleAllocated is tested before Handle() is called, so a menu that has not been built is left
  // alone.
  if (!UnicodePlatform || !parent || !menu || !parent->HandleAllocated() || IsReadingOrDestroying(item) ||
      !item->Visible())
    return;
  HMENU handle = parent->Handle();
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE;
  // Failure here means the menu has no entry with this command, which is no error; a failed write
  // further down is one.
  if (!GetMenuItemInfoW(handle, item->Command(), FALSE, &info)) return;
  if (info.fType & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW)) return;
  WideString text = uni ? uni->EntryText() : Widen(item->Caption());
  wchar_t current[1024] = {};
  // Comparing first avoids needless writes and menu bar redraws. The buffer holds 1023 characters
  // and the terminator, so a longer text counts as different and is written again.
  const int n = GetMenuStringW(handle, item->Command(), current, 1024, MF_BYCOMMAND);
  if (WideString(reinterpret_cast<const char16_t*>(current), static_cast<size_t>(std::max(n, 0))) == text)
    return;
  info.fMask = MIIM_STRING;
  info.dwTypeData = reinterpret_cast<wchar_t*>(text.data());
  if (!SetMenuItemInfoW(handle, item->Command(), FALSE, &info)) RaiseLastOSError();
  // Windows does not repaint the menu bar by itself when one of its entries changes.
  if (item->IsTopLevel() && menu->WindowHandle()) DrawMenuBar(menu->WindowHandle());
}

void UpdateWideMenuItems(TMenuItem* item, TMenu* menu) {
  if (IsReadingOrDestroying(item)) return;
  for (int i = item->Count() - 1; i >= 0; --i) UpdateWideMenuItems(item->Items(i), menu);
  // A plain TMenuItem is not rewritten, but its sub-items have still been visited.
  if (Is<TUniMenuItem>(item)) UpdateWideMenuItem(item, menu);
}

void RefreshFirstVisibleItem(TMenu* menu) {
  if (!SysLocale().MiddleEast || !menu || menu->Items()->Count() == 0) return;
  for (int i = 0; i < menu->Items()->Count(); ++i) {
    TMenuItem* item = menu->Items()->Items(i);
    // Hidden items are passed over. The search ends at the first visible one, even if it is a
    // plain TMenuItem that needs no update.
    if (!item->Visible()) continue;
    if (Is<TUniMenuItem>(item)) UpdateWideMenuItem(item, menu);
    return;
  }
}

// ---- TUniPopupMenu and TUniPopupList

TUniPopupList* UniPopupList() {
  auto& list = OwnUniPopupList();
  // The toolkit's list is captured when the Unicode list is made, and stays the one that menus are
  // moved from and back to.
  if (!list) list.reset(Create<TUniPopupList>(PopupList()));
  return list.get();
}

// Moves the menu between lists so that it is not on both. The destructor reverses the move before
// the base destructor runs.
TUniPopupMenu::TUniPopupMenu(TComponent* owner) : TPopupMenu(owner) {
  TUniPopupList* uni = UniPopupList();
  uni->SavedPopupList()->Remove(this);
  uni->Add(this);
}

TUniPopupMenu::~TUniPopupMenu() {
  // After the Unicode controls have shut down there is no list to leave.
  if (TUniPopupList* uni = OwnUniPopupList().get()) {
    uni->Remove(this);
    uni->SavedPopupList()->Add(this);
  }
}

void TUniPopupMenu::Popup(int x, int y) {
  // The previous list is put back when the function exits, even by an exception. WM_ENTERMENULOOP
  // already puts the toolkit's list back earlier, once the menu is showing.
  TPopupList* saved = SetPopupList(UniPopupList());
  ScopeGuard restore([saved] { SetPopupList(saved); });
  TPopupMenu::Popup(x, y);
}

void TUniPopupMenu::DoChange(TMenuItem* source, bool rebuild) {
  TPopupMenu::DoChange(source, rebuild);
  UpdateWideMenuItems(Items(), this);
}

void TUniPopupList::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_MENUSELECT: {
      const UINT flags = HIWORD(message.WParam);
      auto* menu = reinterpret_cast<HMENU>(message.LParam);
      TMenuItem* item = nullptr;
      for (size_t i = 0; i < FMenus.size() && !item; ++i) {
        // Flags of 0xFFFF, sent when the menu closes, contain the MF_POPUP bit too, so they arrive
        // in this branch. The inner test rejects them, no item is found, and the hint is cleared
        // below.
        if (flags & MF_POPUP) {
          // A submenu is known by its handle; without the menu that holds it there is none to find.
          if (menu && flags != 0xFFFF)
            item = FMenus[i]->FindItem(
                reinterpret_cast<UINT_PTR>(GetSubMenu(menu, static_cast<int>(LOWORD(message.WParam)))),
                fkHandle);
        } else if (flags != 0xFFFF) {
          item = FMenus[i]->FindItem(LOWORD(message.WParam), fkCommand);
        }
      }
      // A found item ends the handling here and the base class does not see the message. Otherwise
      // the hint is cleared and the message goes on to it.
      if (item) {
        SetApplicationWideHint(WideLongHint(GetMenuItemHint(item)));
        message.Result = 0;
        return;
      }
      SetApplicationWideHint({});
      break;
    }
    case WM_ENTERMENULOOP:
      SetPopupList(FSavedPopupList);
      // Entries are refreshed as the menu loop starts, for all menus on the list, since the
      // message does not say which one is opening.
      for (TPopupMenu* menu : FMenus) RefreshFirstVisibleItem(menu);
      break;
    default:
      break;
  }
  TPopupList::WndProc(message);
}

}  // namespace tk
