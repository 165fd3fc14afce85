// The glow a skinned control shows while the mouse is over it: a borderless layered window slightly larger
// than the control, showing the section's glow mask with per-pixel alpha, through which clicks fall to
// the windows below. The glows are kept by number:
//   int glow = ShowGlowEffect(controlRect, controlRect, "BUTTON", manager, formWnd, 0, margin, "GLOW");
//   ...
//   HideGlowEffect(glow);  // glow is -1 again
#pragma once

#include <vector>

#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TskGlowEffect : public TObject {
 public:
  // `manager` (borrowed) draws the mask; nil stands for the default manager.
  explicit TskGlowEffect(TsSkinManager* manager);
  ~TskGlowEffect() override;

  // Replaces GlowBitmap by a `width` x `height` 32-bit image of transparent black with state 0 of the glow
  // mask painted over it.
  virtual void PrepareGlowBitmap(int width, int height);
  // Makes and shows the window around `controlRect` (on the screen), cut to the part `visibleRect` (on
  // the screen too) leaves visible, just above `controlWnd`. Nothing once the glow has a window.
  void Show(const TRect& controlRect, const TRect& visibleRect, HWND controlWnd);
  // Restores the window's own procedure and frees the window, at once or (`atOnce` False) once the
  // messages queued for it are handled.
  void FreeWindow(bool atOnce);

  TOwned<TForm> GlowWindow;
  TWndMethod SavedWndProc;
  TOwned<TBitmap> GlowBitmap;
  TsSkinManager* Manager = nullptr;  // borrowed
  // How far the image's border reaches into the control on each side.
  int Margin = 0;
  int MaskIndex = -1;

 private:
  void GlowWndProc(TMessage& message);
  // Freeing may not wait for the message loop: the manager is going or the program is ending.
  bool MustFreeAtOnce() const;
};

// The glows by number, a hidden one leaving an empty slot.
using TskGlowEffects = std::vector<TOwned<TskGlowEffect>>;

// Shows a glow of item `item` + "0" of `section` around `controlRect` (see TskGlowEffect::Show) and answers
// its number; -1, and no window, without layered windows or without such an item. `state` is not used.
int ShowGlowEffect(const TRect& controlRect, const TRect& visibleRect, const AnsiString& section,
                   TsSkinManager* manager, HWND controlWnd, int state, int margin, const AnsiString& item);
// Hides glow `glowId` and sets it to -1; a number that names no shown glow changes nothing.
void HideGlowEffect(int& glowId);
// Frees every glow; with `freeWindows` their windows go at once.
void FreeAllGlowEffects(bool freeWindows);
// The slots of the glow list, shown or hidden; the list is emptied once no glow is shown.
int GlowListSize();
// The glow a number names; nil for one that names no shown glow.
TskGlowEffect* GlowEffect(int glowId);

// Start-up: the manager and the skin links reach the glows through the manager's services.
void RegisterGlowEffects();
// Shut-down: every glow and its window freed.
void FreeGlowEffects();

}  // namespace tk
