// TScreen: the program's view of the screen: its forms in activation order, the active form and
// control, cursors by identifier and the global cursor, the hint and menu fonts, monitors and their work
// areas, and the screen-wide suspension of alignment.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "toolkit/classes/Component.h"
#include "toolkit/controls/ControlTypes.h"
#include "toolkit/graphics/Font.h"

namespace tk {

class TControl;
class TCustomForm;
class TForm;
class TWinControl;

// One display: its whole area and the part not covered by task bars, in screen coordinates.
struct TMonitorInfo {
  HMONITOR Handle = nullptr;
  TRect BoundsRect;
  TRect WorkareaRect;
  bool Primary = false;
};

class TScreen : public TComponent {
  TK_CLASS(TScreen)

  explicit TScreen(TComponent* owner);
  ~TScreen() override;

  // ---- forms, most recently active first
  int CustomFormCount() const { return static_cast<int>(FCustomForms.size()); }
  TCustomForm* CustomForms(int index) const;
  int FormCount() const;
  TForm* Forms(int index) const;
  TCustomForm* ActiveCustomForm() const { return FActiveCustomForm; }
  TForm* ActiveForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const { return FActiveControl; }
  TCustomForm* FocusedForm() const { return FFocusedForm; }

  // ---- cursors
  // The cursor of an identifier: the system's for the built-in ones (crArrow, crIBeam, crHandPoint,
  // ...), one set with SetCursors for the program's own; the arrow for an unknown identifier.
  HCURSOR Cursors(TCursor id) const;
  // Gives identifier `id` a cursor (nil takes it away). The screen does not destroy the handle.
  void SetCursors(TCursor id, HCURSOR cursor);
  // The cursor every control shows while it is not crDefault (an hourglass during work, say).
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);

  // ---- fonts
  TFont* HintFont() const { return FHintFont.get(); }
  TFont* MenuFont() const { return FMenuFont.get(); }
  TFont* IconFont() const { return FIconFont.get(); }
  // Reads the fonts from the system again (on WM_SETTINGCHANGE).
  void ResetFonts();

  // ---- geometry
  int Width() const;
  int Height() const;
  int PixelsPerInch() const;
  TRect DesktopRect() const;
  // The primary monitor's work area.
  TRect WorkAreaRect() const;
  std::vector<TMonitorInfo> Monitors() const;
  // The monitor showing most of `wnd` (the nearest when none), and the one at a screen point.
  TMonitorInfo MonitorFromWindow(HWND wnd) const;
  TMonitorInfo MonitorFromPoint(const TPoint& p) const;

  // ---- alignment
  // While disabled, no control lays out its children; EnableAlign lays out every form again.
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  bool AligningDisabled() const { return FAlignLevel > 0; }

  // The control under the mouse now, graphic controls included.
  TControl* ControlAtCursor() const;

  TNotifyEvent OnActiveControlChange;
  TNotifyEvent OnActiveFormChange;

 private:
  friend class TCustomForm;
  friend class TControl;
  void AddForm(TCustomForm* form);
  void RemoveForm(TCustomForm* form);
  // The form became the active one: it moves to the front of the lists.
  void FormActivated(TCustomForm* form, TWinControl* control);
  // The control goes: it is no longer the active control, even when its form stays (a cell editor
  // freed while another program is in front).
  void ControlDestroyed(TControl* control);
  static HCURSOR LoadSystemCursor(TCursor id);

  std::vector<TCustomForm*> FCustomForms;  // borrowed
  TCustomForm* FActiveCustomForm = nullptr;
  TForm* FActiveForm = nullptr;
  TWinControl* FActiveControl = nullptr;
  TCustomForm* FFocusedForm = nullptr;
  std::vector<TCustomForm*> FSaveFocusedList;
  mutable std::map<TCursor, HCURSOR> FCursors;  // loaded on first use; empty for a removed one
  TCursor FCursor = crDefault;
  int FCursorCount = 0;
  std::unique_ptr<TFont> FHintFont;
  std::unique_ptr<TFont> FMenuFont;
  std::unique_ptr<TFont> FIconFont;
  int FAlignLevel = 0;
};

// The program's one screen object, made when the forms unit starts; nil before and after.
extern TScreen* Screen;

// The system's arrow, the cursor of the toolkit's window classes; loaded once, since each load is a round
// trip to the window system.
HCURSOR ArrowCursor();

}  // namespace tk
