// The skinned menus' life and the hooking of the application's menus to their handlers.
#include "skins/core/win32/SkinableMenus.h"

#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Font.h"

namespace tk {

namespace {

// The handler where the event is empty (enable), or none where it is `own` (disable): what the
// application set stays.
template <class Event>
void HookEvent(Event& event, const Event& own, bool enable) {
  if (enable) {
    // A handler the application assigned wins over the skin's, and hooking twice changes nothing.
    if (!event) event = own;
  } else if (event == own) {
    event = nullptr;
  }
}

}  // namespace

TsSkinableMenus::TsSkinableMenus(TsSkinManager* manager) : Manager(manager), FCaptionFont(Create<TFont>()) {}

// Defined here, where TFont and TBitmap are complete types; the header only declares them.
TsSkinableMenus::~TsSkinableMenus() = default;

// The owned font object stays the same, so a pointer got from CaptionFont() remains valid.
void TsSkinableMenus::SetCaptionFont(TFont* value) { FCaptionFont->Assign(value); }

void TsSkinableMenus::SetActive(bool value) {
  if (value != FActive) ApplyActive(value);
}

void TsSkinableMenus::ApplyActive(bool value) {
  FActive = value;
  // FActive is already recorded here, so Active() answers the new value even when no menu is
  // touched: before the application exists, or in the designer.
  if (!Application || (Manager && Manager->ComponentState().Contains(csDesigning))) return;
  // Popup handlers need both `value` and this flag. A walk with SkinnedPopups off therefore takes
  // them away again, even while the skin is active.
  const bool popups = Manager && Manager->SkinnedPopups();
  // The lambda gets itself as a parameter because it cannot name itself while it is being defined.
  const auto walk = [&](auto& self, TComponent* owner) -> void {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
      TComponent* c = owner->Components(i);
      if (auto* main = dynamic_cast<TMainMenu*>(c)) {
        HookMainMenu(main, value);
        // HookItemTree starts below the item it is given, so the top items keep the menu-line
        // handlers set just above and only their drop-downs get the popup ones.
        for (int j = 0; j < main->Items()->Count(); ++j)
          HookItemTree(main->Items()->Items(j), value && popups);
      } else if (auto* popup = dynamic_cast<TPopupMenu*>(c)) {
        HookMenuItems(popup, value && popups);
      } else if (auto* item = dynamic_cast<TMenuItem*>(c)) {
        // Items of a menu bar are reached through their TMainMenu above. For other items the tree
        // below them is hooked, which does no harm if their popup menu was walked too.
        if (!dynamic_cast<TMainMenu*>(item->GetParentMenu())) HookItemTree(item, value && popups);
      }
      if (c->ComponentCount() > 0) self(self, c);
    }
  };
  walk(walk, Application);
}

// Works on the whole item tree from the menu's root, filling only empty events when enabling and
// clearing only the skin's own when disabling.
void TsSkinableMenus::HookMenuItems(TMenu* menu, bool enable) {
  if (!menu) return;
  const bool popups = Manager && Manager->SkinnedPopups();
  menu->SetOwnerDraw(enable && popups);
  if (auto* popup = dynamic_cast<TPopupMenu*>(menu)) {
    // The system's own menu animation would show the popup before its skinned frame is painted.
    TMenuAnimation animation = popup->MenuAnimation();
    popup->SetMenuAnimation(enable ? animation.Include(maNone) : animation.Exclude(maNone));
  }
  const TAdvancedMenuDrawItemEvent draw(this, &TsSkinableMenus::DrawMenuItem);
  const TMenuMeasureItemEvent measure(this, &TsSkinableMenus::MeasureItem);
  const auto walk = [&](auto& self, TMenuItem* item) -> void {
    for (int i = 0; i < item->Count(); ++i) {
      TMenuItem* sub = item->Items(i);
      HookEvent(sub->OnAdvancedDrawItem, draw, enable);
      HookEvent(sub->OnMeasureItem, measure, enable);
      self(self, sub);
    }
  };
  walk(walk, menu->Items());
}

// Handles the top items only; their drop-downs are left to HookItemTree. Enabling replaces
// whatever handlers the items had, unlike the popup hooks, while disabling clears only the skin's
// own.
void TsSkinableMenus::HookMainMenu(TMainMenu* menu, bool enable) {
  if (!menu) return;
  const TAdvancedMenuDrawItemEvent draw(this, &TsSkinableMenus::DrawMenuLineItem);
  const TMenuMeasureItemEvent measure(this, &TsSkinableMenus::MeasureMenuLineItem);
  TMenuItem* items = menu->Items();
  for (int i = 0; i < items->Count(); ++i) {
    TMenuItem* item = items->Items(i);
    if (!enable) {
      HookEvent(item->OnAdvancedDrawItem, draw, false);
      HookEvent(item->OnMeasureItem, measure, false);
      continue;
    }
    if (!Manager || !Manager->Active()) continue;
    // Without skinned popups the menu bar is left as it is, its owner-draw setting included.
    if (!Manager->SkinnedPopups()) return;
    item->OnAdvancedDrawItem = draw;
    item->OnMeasureItem = measure;
  }
  // A menu bar that is being destroyed or has no items keeps its owner-draw setting.
  if (!menu->ComponentState().Contains(csDestroying) && items->Count() > 0) menu->SetOwnerDraw(enable);
}

// Hooks this one item and not its sub-items. Its place picks the handler pair: a "File" on the
// menu bar gets the menu-line handlers, an "Open" below it the popup ones.
void TsSkinableMenus::HookItem(TMenuItem* item, bool enable) {
  if (!item) return;
  const bool topItem = item->IsTopLevel();
  const TAdvancedMenuDrawItemEvent draw =
      topItem ? TAdvancedMenuDrawItemEvent(this, &TsSkinableMenus::DrawMenuLineItem)
              : TAdvancedMenuDrawItemEvent(this, &TsSkinableMenus::DrawMenuItem);
  const TMenuMeasureItemEvent measure =
      topItem ? TMenuMeasureItemEvent(this, &TsSkinableMenus::MeasureMenuLineItem)
              : TMenuMeasureItemEvent(this, &TsSkinableMenus::MeasureItem);
  if (!enable) {
    HookEvent(item->OnAdvancedDrawItem, draw, false);
    HookEvent(item->OnMeasureItem, measure, false);
  } else if (topItem) {
    // A top item's handlers are replaced outright; a popup item's, below, are set only where empty
    // and only with SkinnedPopups on.
    item->OnAdvancedDrawItem = draw;
    item->OnMeasureItem = measure;
  } else if (Manager && Manager->SkinnedPopups()) {
    HookEvent(item->OnAdvancedDrawItem, draw, true);
    HookEvent(item->OnMeasureItem, measure, true);
  }
}

void TsSkinableMenus::HookItemTree(TMenuItem* item, bool enable) {
  if (!item) return;
  const TAdvancedMenuDrawItemEvent draw(this, &TsSkinableMenus::DrawMenuItem);
  const TMenuMeasureItemEvent measure(this, &TsSkinableMenus::MeasureItem);
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem* sub = item->Items(i);
    // Enabling passes over a top-level item, whose drawing belongs to the menu-line handlers, but
    // still descends into it. Disabling clears the popup handlers from it as well.
    if (!enable || !sub->IsTopLevel()) {
      HookEvent(sub->OnAdvancedDrawItem, draw, enable);
      HookEvent(sub->OnMeasureItem, measure, enable);
    }
    HookItemTree(sub, enable);
  }
}

void TsSkinableMenus::HookMenuComponent(TObject* menu, bool enable) {
  // The menu bar is tested before the general TMenu, which would match it too and give its top
  // items popup handlers. For a single item only the sub-items are hooked. Null fails every cast,
  // so nothing happens.
  if (auto* main = dynamic_cast<TMainMenu*>(menu))
    HookMainMenu(main, enable);
  else if (auto* popup = dynamic_cast<TMenu*>(menu))
    HookMenuItems(popup, enable);
  else if (auto* item = dynamic_cast<TMenuItem*>(menu))
    HookItemTree(item, enable);
}

bool TsSkinableMenus::MdiChildMenuIconVisible() const {
  TCustomForm* form = Application ? Application->MainForm() : nullptr;
  if (!form || form->FormStyle() != fsMDIForm) return false;
  TCustomForm* child = form->ActiveMDIChild();
  // Windows puts a maximised MDI child's system menu icon on the frame's menu bar, so a child that
  // is not maximised, or has no system menu or icon, answers false.
  return child && child->WindowState() == wsMaximized && child->BorderIcons().Contains(biSystemMenu) &&
         child->ShownIcon();
}

}  // namespace tk
