// The forms' side of a skin change: the forms a manager's providers serve are held still while the skin
// changes under them (no repaint in between), and shown again, repainted whole, once it is applied.
//   PrepareFormsForSkinChange(manager);          // before the load of an animated change
//   LockFormsForSkinChange(manager);             // before the broadcast
//   UnlockFormsAfterSkinChange(manager, true);   // after it
// The providers are reached through the manager's services; the flags of each provider's part in a change
// are kept here, for the provider's painters to read.
#pragma once

namespace tk {

class TObject;
class TsSkinManager;

// A form provider's flags in a skin change.
enum class TFormChangeFlag {
  Animating,     // a change is under way: the provider does not paint its frame
  RedrawLocked,  // its form got WM_SETREDRAW False and waits for True
  ChangeCover,   // its border window shows a picture of the form while the change runs
};

// Raises AnimationRunning (the default manager, when skin changes are animated) and marks the providers of
// the manager's shown forms as animating; nothing while the application is minimized or the manager is
// designed or loading.
void PrepareFormsForSkinChange(TsSkinManager* manager);
// The same, and the shown forms stop redrawing; nothing while the application is minimized.
void LockFormsForSkinChange(TsSkinManager* manager);
// Clears AnimationRunning (the default manager), lets the locked forms redraw and repaints each one whole,
// frame and children (`animate`), or only lets them redraw.
void UnlockFormsAfterSkinChange(TsSkinManager* manager, bool animate);
// Undoes PrepareFormsForSkinChange for a change that was not applied: AnimationRunning and the flags fall.
void AbandonFormsSkinChange(TsSkinManager* manager);
// The provider's flag; false for any provider outside a change.
bool FormChangeFlag(const TObject* provider, TFormChangeFlag flag);

}  // namespace tk
