// The hint of a user title button, shown while the button is hot.
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/TitleButtons.h"
#include "skins/forms/win32/TitleHint.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/HintWindow.h"

namespace tk {

void TsSkinProvider::ShowTitleButtonHint(TsTitleButton* button) {
  if (button) ShowTitleHint(button->HintWindow, button->Hint(), OwnerForm);
}

void TsSkinProvider::HideTitleButtonHint(TsTitleButton* button) {
  if (button) button->HintWindow.reset();
}

}  // namespace tk
