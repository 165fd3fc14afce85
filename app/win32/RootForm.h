// TfrmRoot, the form every window of the program derives from, and the program's own message boxes.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/classes/MethodTable.h"
#include "toolkit/controls/FieldTable.h"
#include "unicode_controls/win32/UniForms.h"

namespace tk {

class TfrmRoot : public TUniForm {
  TK_CLASS(TfrmRoot)
  TK_PUBLISHED_METHODS
  explicit TfrmRoot(TComponent* owner) : TUniForm(owner) {}

  // Bound by the definition; the main window binds its own create event instead.
  void FormCreate(TObject* sender);
  // A panel of the form that has a colour of its own paints it, instead of its parent's themed background.
  void FixPanelBackgrounds();
};

enum class TMessageBoxKind {
  Warning,      // warning icon, OK
  Error,        // error icon, OK
  Information,  // information icon, OK
  Question,     // question icon, OK and Cancel
};

// The application's message box with its title as caption; returns the id of the button that closed it.
// A kind outside the four shows a plain box with OK. The text is wide: interface texts come in every
// script, whatever the ANSI code page.
int ShowMessageBox(const WideString& text, TMessageBoxKind kind);

}  // namespace tk
