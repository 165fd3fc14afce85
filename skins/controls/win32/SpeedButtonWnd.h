// TskSpeedButtonHandler: the skin's hook on a toolkit speed button, a control without a window of its own.
// It takes over the button's WindowProc and paints the button into the DC its parent passes with WM_PAINT;
// the skin's removal, the button's WM_DESTROY or the button's destruction give the WindowProc back.
//   auto* hook = new TskSpeedButtonHandler(button, "SPEEDBUTTON", nullptr, skinData);
//   ...
//   Free(hook);   // the button's own WindowProc again, if it still lives
#pragma once

#include <memory>

#include "toolkit/classes/Component.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/controls/Window.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Object.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;
class TControl;
class TsCommonData;
class TsSkinManager;
class TSpeedButton;

class TskSpeedButtonHandler : public TObject {
 public:
  TK_CLASS(TskSpeedButtonHandler)

  // Hooks `control` (a speed button, or another graphic control painted as one). `skinData` is the
  // button's (borrowed) and takes `section` when it has none; `skinManager` nil means the skin data's.
  TskSpeedButtonHandler(TControl* control, const AnsiString& section, TsSkinManager* skinManager,
                        TsCommonData* skinData);
  TskSpeedButtonHandler(const TskSpeedButtonHandler&) = delete;
  TskSpeedButtonHandler& operator=(const TskSpeedButtonHandler&) = delete;
  ~TskSpeedButtonHandler() override;

  virtual void WndProc(TMessage& Message);

  // 2 down or held down in its group, 1 hot, 0 otherwise.
  int ButtonState() const;
  // The button rendered into the skin data's cache; false when its parent has no background to show yet.
  bool RenderToCache();

  TControl* Button = nullptr;  // borrowed: the speed button served
  // Borrowed, set while the button lives: the watcher that hears of the button's destruction, which a
  // control without a window may meet with no WM_DESTROY.
  TComponent* ControlAlive = nullptr;
  TWndMethod ToolkitWindowProc;
  TsSkinManager* SkinManager = nullptr;  // borrowed
  TsCommonData* SkinData = nullptr;      // borrowed
  bool Detached = false;

 private:
  void GiveWindowProcBack();
  // The skin command message; true when it was answered and goes no further.
  bool HandleCommand(TMessage& Message);
  void PassOn(TMessage& Message);
  void Repaint();
  void Paint(HDC dc);
  void PaintCaption(const TRect& r, int state);
  void PaintGlyph(TSpeedButton* button, const TRect& r, int state);

  std::unique_ptr<TComponent> FWatcher;
};

}  // namespace tk
