// The control classes definitions may name.
#include "toolkit/controls/ControlRegistration.h"

#include "toolkit/controls/Bevel.h"
#include "toolkit/controls/BitBtn.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/CheckBox.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/ComboBoxEx.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/GroupBox.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/ListView.h"
#include "toolkit/controls/Memo.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/ScrollBar.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/controls/StatusBar.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/controls/TrackBar.h"
#include "toolkit/controls/TreeView.h"
#include "toolkit/graphics/ImageList.h"

namespace tk {

// Hands the class descriptors of the forms, frames, controls and image list to RegisterClass one
// at a time, so that a definition naming one of these classes can be resolved to it.
void RegisterStandardControls() {
  // A class left out of this list is not registered here, so a new control needs both its include
  // and an entry. TRadioButton, TTabSheet and TToolButton have no include of their own; their
  // declarations come in with the other headers. The array is local, but its elements are
  // addresses of the classes' own ClassInfo objects, so no descriptor is lost when it goes away.
  const TClass classes[] = {
      &TForm::ClassInfo,        &TLabel::ClassInfo,      &TEdit::ClassInfo,        &TMemo::ClassInfo,
      &TComboBox::ClassInfo,    &TListBox::ClassInfo,    &TButton::ClassInfo,      &TCheckBox::ClassInfo,
      &TRadioButton::ClassInfo, &TGroupBox::ClassInfo,   &TPanel::ClassInfo,       &TBevel::ClassInfo,
      &TImage::ClassInfo,       &TScrollBar::ClassInfo,  &TSpeedButton::ClassInfo, &TBitBtn::ClassInfo,
      &TPageControl::ClassInfo, &TTabSheet::ClassInfo,   &TTrackBar::ClassInfo,    &TStatusBar::ClassInfo,
      &TToolBar::ClassInfo,     &TToolButton::ClassInfo, &TListView::ClassInfo,    &TTreeView::ClassInfo,
      &TFrame::ClassInfo,       &TImageList::ClassInfo,  &TComboBoxEx::ClassInfo};
  // Array order is registration order, beginning with TForm.
  for (TClass cls : classes) RegisterClass(cls);
}

}  // namespace tk
