// The show and hide animations of skinned forms: the form's picture (its frame from the provider's
// cache and its controls) fades in, or out, in a layered window over the form; in atAero it also zooms
// between three quarters and all of its size. Both raise AnimationRunning while they run, on every way
// out. Started by the provider as its form shows and hides, and by the manager at the program's end.
//   AnimShowForm(provider, show->Time, 255, show->Mode);
#pragma once

#include <functional>

#include "skins/core/SkinAnimEffects.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TBitmap;
class TForm;
class TsSkinProvider;
class TskDialogWnd;

// The form comes in over `time` ms up to `maxAlpha`; nothing without the provider's skin data or cache.
// A time below one frame paints the form where it stands, with no picture over it unless its border
// window shows the frame.
void AnimShowForm(TsSkinProvider* provider, Word time, Byte maxAlpha, TskAnimType mode);
// The form's picture fades out by the manager's FormHide settings while the form goes at once; nothing
// for an MDI child or a provider without a cache.
void AnimHideForm(TsSkinProvider* provider);

// The pieces the skin change's animation shares with these.
// The provider's cache painted anew for the form as it is now; nil when the provider has none.
TBitmap* RepaintProviderCache(TsSkinProvider* provider);
// The whole form with its controls, the size of `cache`; opaque unless the border window shows it.
TOwned<TBitmap> FormPicture(TsSkinProvider* provider, TBitmap* cache);
// The frames of `picture` coming in, shown in the layered window `wnd`, a pause after each; a dialog's
// alpha steps are a frame shorter. `afterFrame` runs after each frame is shown, with the frame's alpha.
void RunFadeInFrames(HWND wnd, TBitmap* picture, int steps, Byte maxAlpha, TskAnimType mode,
                     bool dialog = false, const std::function<void(Byte alpha)>& afterFrame = {});
bool IsTopmostWindow(HWND wnd);
// Where a window goes to lie directly above `wnd`: topmost for a topmost `wnd`.
HWND PlaceAboveWindow(HWND wnd);

// A skinned dialog comes in over `time` ms up to `maxAlpha`, its picture (frame and children) in a
// layered window over it; nothing without its cache.
void AnimShowDialog(TskDialogWnd* dialog, Word time, Byte maxAlpha, TskAnimType mode);
// The dialog's picture (its cache) fades out by the manager's DialogHide settings while the dialog goes.
void AnimHideDialog(TskDialogWnd* dialog);
// The dialog's client part into `bitmap` at the dialog's client offsets, opaque: from the screen with
// `fromScreen`, else printed from its children.
void PaintDialogToBitmap(TskDialogWnd* dialog, TBitmap* bitmap, bool fromScreen);

void RegisterFormAnimations();

}  // namespace tk
