// The user sub-menu of a form's skinned system menu.
#include "skins/forms/win32/SysSubMenu.h"

#include "toolkit/classes/Component.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/controls/PopupMenu.h"

namespace tk {

TK_IMPLEMENT_CLASS(TskSysSubMenu, TPersistent)
TK_PROPERTIES(TskSysSubMenu, TK_PROPERTY(Caption, Caption, SetCaption),
              TK_PROPERTY(PopupMenu, PopupMenu, SetPopupMenu),
              TK_PROPERTY(Position, Position, SetPosition, TK_DEFAULT(ipBeforeClose)))

// A persistent object hears of no component's end; this one does for it, so that the system menu never
// copies the items of a menu that is gone.
class TskSysSubMenu::TMenuWatch : public TComponent {
 public:
  TMenuWatch() : TComponent(nullptr) {}
  ~TMenuWatch() override { Watch(nullptr); }

  TPopupMenu* Menu() const { return FMenu; }
  void Watch(TPopupMenu* menu) {
    if (menu == FMenu) return;
    if (FMenu) FMenu->RemoveFreeNotification(this);
    FMenu = menu;
    if (FMenu) FMenu->FreeNotification(this);
  }

  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FMenu) FMenu = nullptr;
  }

 private:
  TPopupMenu* FMenu = nullptr;  // borrowed
};

TskSysSubMenu::TskSysSubMenu() : FMenuWatch(std::make_unique<TMenuWatch>()) {}

TskSysSubMenu::~TskSysSubMenu() = default;

TPopupMenu* TskSysSubMenu::PopupMenu() const { return FMenuWatch->Menu(); }

void TskSysSubMenu::SetPopupMenu(TPopupMenu* value) { FMenuWatch->Watch(value); }

void TskSysSubMenu::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TskSysSubMenu*>(source);
  if (!other) return TPersistent::Assign(source);
  FCaption = other->FCaption;
  SetPopupMenu(other->PopupMenu());
  FPosition = other->FPosition;
}

}  // namespace tk
