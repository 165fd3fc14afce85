// The base form's create step and the program's message boxes.
#include "app/win32/RootForm.h"

#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/layout/win32/PrintComponent.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/OpenDialog.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "unicode_controls/win32/TrayIcon.h"
#include "unicode_controls/win32/UniButtons.h"
#include "unicode_controls/win32/UniComCtrls.h"
#include "unicode_controls/win32/UniComboBox.h"
#include "unicode_controls/win32/UniExtCtrls.h"
#include "unicode_controls/win32/UniMenus.h"
#include "unicode_controls/win32/UniStdCtrls.h"

namespace tk {

// Makes the window definitions' classes findable by name, gives coloured panels their own
// background when a form is created, and shows the program's message boxes. The registration runs
// apart from any form and must come before a definition is read, since the reader looks the
// classes up by name. FormCreate only hands on to FixPanelBackgrounds, while ShowMessageBox stands
// alone and takes its caption from the application's title.
TK_IMPLEMENT_CLASS(TfrmRoot, TUniForm)
TK_METHODS(TfrmRoot, TK_METHOD(FormCreate))

namespace {
// The component classes the program's window definitions name, found by the reader by name. Naming them
// here also links their libraries' units into the program.
const TClass kDefinitionClasses[] = {
    &TUniPanel::ClassInfo,     &TUniLabel::ClassInfo,       &TUniButton::ClassInfo,
    &TUniCheckBox::ClassInfo,  &TUniRadioButton::ClassInfo, &TUniGroupBox::ClassInfo,
    &TUniComboBox::ClassInfo,  &TUniPageControl::ClassInfo, &TUniTabSheet::ClassInfo,
    &TUniTrackBar::ClassInfo,  &TEdit::ClassInfo,           &TUniSpeedButton::ClassInfo,
    &TUniBitBtn::ClassInfo,    &TUniStatusBar::ClassInfo,   &TUniImage::ClassInfo,
    &TUniBevel::ClassInfo,     &TUniMemo::ClassInfo,        &TUniPopupMenu::ClassInfo,
    &TUniMenuItem::ClassInfo,  &TTrayIcon::ClassInfo,       &TRichPane::ClassInfo,
    &TRPStyle::ClassInfo,      &TOpenDialog::ClassInfo,     &TSaveDialog::ClassInfo,
    &TRichPaneEdit::ClassInfo, &TRPPrint::ClassInfo,
};
const TUnitRegistration kWindowDefinitionsUnit({TUnitId::Application,
                                                [] {
                                                  for (TClass c : kDefinitionClasses) RegisterClass(c);
                                                },
                                                [] {}});
}  // namespace

void TfrmRoot::FormCreate(TObject*) { FixPanelBackgrounds(); }

// Goes by the form's component list and picks panels by dynamic_cast, so classes derived from
// TCustomPanel count too. It needs the definition's components and colours in place: a panel added
// or recoloured later keeps its style until the next call.
void TfrmRoot::FixPanelBackgrounds() {
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* panel = dynamic_cast<TCustomPanel*>(Components(i));
    // A panel in clBtnFace counts as having no colour of its own and keeps its style.
    if (!panel || panel->Color() == clBtnFace) continue;
    TControlStyle style = panel->ControlStyle();
    style.Exclude(csParentBackground);
    // The style edited above is a copy, so the change takes effect only when it is set back.
    panel->SetControlStyle(style);
  }
}

int ShowMessageBox(const WideString& text, TMessageBoxKind kind) {
  UINT flags = MB_OK;
  switch (kind) {
    case TMessageBoxKind::Warning:
      flags = MB_ICONWARNING | MB_OK;
      break;
    case TMessageBoxKind::Error:
      flags = MB_ICONERROR | MB_OK;
      break;
    case TMessageBoxKind::Information:
      flags = MB_ICONINFORMATION | MB_OK;
      break;
    case TMessageBoxKind::Question:
      // The one kind with a choice: the caller tells IDOK from IDCANCEL by the result.
      flags = MB_ICONQUESTION | MB_OKCANCEL;
      break;
  }
  return Application->MessageBox(text, Application->WideTitle(), flags);
}

}  // namespace tk
