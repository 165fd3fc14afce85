// Which standard items a form's skinned system menu shows and offers, by the form's border style,
// border icons and state.
#include "skins/forms/win32/SystemMenu.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"

namespace tk {

// Goes by the border icon, not by the window's real menu.
bool TsSystemMenu::HasSystemMenu() const { return OwnerForm->BorderIcons().Contains(biSystemMenu); }

bool TsSystemMenu::IsIconicForm() const {
  // Before the window exists there is nothing to ask IsIconic, so the form's stored state answers.
  return OwnerForm->HandleAllocated() ? IsIconic(OwnerForm->Handle()) != FALSE
                                      : OwnerForm->WindowState() == wsMinimized;
}

bool TsSystemMenu::IsMdiChild() const { return OwnerForm->FormStyle() == fsMDIChild; }

// An iconic form or an MDI child shows the command even without its border icon. An MDI child
// lacking biMaximize thus shows Maximize, but disabled, because EnabledMax does require the icon.
bool TsSystemMenu::CommandVisible(TBorderIcon icon) const {
  if (!HasSystemMenu()) return false;
  if (IsIconicForm() || IsMdiChild()) return true;
  switch (OwnerForm->BorderStyle()) {
    case bsDialog:
    case bsNone:
    case bsToolWindow:
    case bsSizeToolWin:
      return false;
    default:
      return OwnerForm->BorderIcons().Contains(icon);
  }
}

// GetMenuState gives -1 for a command the menu lacks, so Close disappears once the form has
// deleted SC_CLOSE from its system menu.
bool TsSystemMenu::VisibleClose() {
  return HasSystemMenu() &&
         GetMenuState(GetSystemMenu(FormHandle(), FALSE), SC_CLOSE, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

bool TsSystemMenu::VisibleMax() { return CommandVisible(biMaximize); }

bool TsSystemMenu::VisibleMin() { return CommandVisible(biMinimize); }

bool TsSystemMenu::EnabledMax() {
  const TFormBorderStyle style = OwnerForm->BorderStyle();
  return (IsMdiChild() || style == bsSingle || style == bsSizeable) &&
         OwnerForm->BorderIcons().Contains(biMaximize);
}

// An iconic form that is not the main form cannot be minimised further; the main form's minimise
// button minimises the whole application.
bool TsSystemMenu::EnabledMin() {
  if (!OwnerForm->BorderIcons().Contains(biMinimize)) return false;
  return !IsIconicForm() || (Application && Application->MainForm() == OwnerForm);
}

// A minimised form can always be restored, a maximised one only with biMaximize.
bool TsSystemMenu::EnabledRestore() {
  const TWindowState state = OwnerForm->WindowState();
  return state == wsMinimized || (OwnerForm->BorderIcons().Contains(biMaximize) && state != wsNormal);
}

// Ignores biMaximize, so Restore can show while EnabledRestore keeps it disabled.
bool TsSystemMenu::RestoreVisible() {
  const TFormBorderStyle style = OwnerForm->BorderStyle();
  return HasSystemMenu() && (IsMdiChild() || style == bsSingle || style == bsSizeable);
}

// A bsSingle form still shows Size, which SizeEnabled then disables.
bool TsSystemMenu::SizeVisible() {
  const TFormBorderStyle style = OwnerForm->BorderStyle();
  return IsMdiChild() || (style != bsNone && style != bsDialog && style != bsToolWindow);
}

bool TsSystemMenu::MoveEnabled() { return OwnerForm->WindowState() != wsMaximized; }

bool TsSystemMenu::SizeEnabled() { return OwnerForm->BorderStyle() != bsSingle && !IsIconicForm(); }

void TsSystemMenu::UpdateItems(bool rebuild) {
  // BuildItems leaves ItemClose nil when the form has no system menu, so the next call tries
  // again.
  if (rebuild || !ItemClose) BuildItems();
  struct TItemRule {
    TMenuItem* item;
    bool visible, enabled;
  };
  // Must be filled after BuildItems, which replaces the item pointers copied here.
  const TItemRule rules[] = {
      {ItemRestore, RestoreVisible(), EnabledRestore()}, {ItemMove, true, MoveEnabled()},
      {ItemSize, SizeVisible(), SizeEnabled()},          {ItemMinimize, VisibleMin(), EnabledMin()},
      {ItemMaximize, VisibleMax(), EnabledMax()},        {ItemClose, VisibleClose(), true},
  };
  // Items are nil when nothing could be built, and are then skipped.
  for (const TItemRule& rule : rules)
    if (rule.item) {
      rule.item->SetVisible(rule.visible);
      rule.item->SetEnabled(rule.enabled);
    }
}

}  // namespace tk
