// TUniForm, the form every window of the program descends from, with a Unicode window, a wide caption and
// hint, and the wide hints of its menu; TUniApplication, the application's wide title and wide hint.
#pragma once

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "unicode_controls/win32/UniControlHelpers.h"

namespace tk {

// A form of a class below TUniForm reads the definitions of its classes from TUniForm down; a class
// without any raises EResNotFound "Resource <class name> not found".
class TUniForm : public TForm {
  TK_CLASS(TUniForm)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP
  UNI_CONTROL_MEMBERS(TForm)
  UNI_ACTION_MEMBERS(TForm)

  explicit TUniForm(TComponent* owner) : TForm(owner) {}
  TUniForm(TComponent* owner, TCreateNew) : TForm(owner, CreateNew) {}

  // The toolkit's, then the application's wide hint follows the control under the mouse.
  void UpdateActions() override;

 protected:
  TClass DefinitionRoot() const override { return &TUniForm::ClassInfo; }
  // A Unicode window, an MDI child's too (made by the frame's client window).
  void CreateWindowHandle(const TCreateParams& params) override;
  // The docking manager of a form is made once its window exists.
  std::unique_ptr<TDockZoneRow> CreateDockManager() override;
  // A menu item under the mouse puts its wide long hint into the application's wide hint; leaving the menu
  // clears it.
  void WMMenuSelect(TMessage& message);
  // The system may show the first entry of a menu in 8-bit text after a change of layout or of the
  // window: its wide text is written again.
  void CMBiDiModeChanged(TMessage& message);
  void WMWindowPosChanging(TMessage& message);
};

class TUniAppIdleEventControl;

// The wide title and hint of the application object, one process-wide instance (UniApplication()).
class TUniApplication : public TComponent {
  TK_CLASS(TUniApplication)

  explicit TUniApplication(TComponent* owner);
  ~TUniApplication() override;

  // Hooks the application window of `app` (nil: none), giving it a title set while there was none.
  void Attach(TApplication* app);

  // The application's hint, wide: the long part of the wide hint of the control under the mouse while
  // the 8-bit hint is its 8-bit form.
  WideString Hint();
  // Sets the application's 8-bit hint too (its OnHint, or the hint action, follows).
  void SetHint(const WideString& value);
  WideString Title() const;
  // Before there is an application window the title waits, and is given to the window when there is one.
  void SetTitle(const WideString& value);
  // Takes the wide long hint of the control under the mouse as the hint while the 8-bit hint is its
  // 8-bit form.
  void RefreshWideHint();
  // IsDialogMessage of the application's modeless dialog window; false without one.
  bool IsDialogMessageOf(MSG& msg);

 private:
  bool AppWindowHook(TMessage& message);
  WideString MouseControlHint() const;
  // The first time the application has a main form that is not a TUniForm, puts an idle-event control on
  // it, so that the wide hint follows the mouse there too.
  void NoteMainForm();

  friend class TUniAppIdleEventControl;
  TApplication* FApplication = nullptr;  // borrowed: the application hooked
  bool FMainFormSeen = false;
  WideString FWideHint;
  TUniAppIdleEventControl* FIdleEventControl = nullptr;  // owned by the main form; freed here if still there
  WideString FWideTitlePending;
};

// Placed on a main form that is not a TUniForm: the toolkit's idle processing updates the action of every
// visible control, and this one's action refreshes the application's wide hint. It paints nothing.
class TUniAppIdleEventControl : public TControl {
  TK_CLASS(TUniAppIdleEventControl)
  explicit TUniAppIdleEventControl(TComponent* owner);
  ~TUniAppIdleEventControl() override;

 private:
  void RefreshHint(TObject* sender);
};

// The process's one TUniApplication, made when the Unicode controls start.
TUniApplication* UniApplication();

}  // namespace tk
