// The border window of a skinned system dialog: made for the dialog's handler, drawn from its cache while
// the dialog is shown, and answering hit tests for the dialog's title.
#include "skins/core/win32/SkinCommonData.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/DialogWnd.h"
#include "skins/forms/win32/FrameMetrics.h"
#include "toolkit/controls/Form.h"

namespace tk {

TskBorderForm::TskBorderForm(TskDialogWnd* dialog) : Owner(dialog), Dialog(dialog) {
  SkinData = dialog ? dialog->SkinData : nullptr;
  CreateBorderWnd();
}

bool TskBorderForm::DialogAllowsUpdate() {
  if (!Dialog || SkinData->IsUpdating || (SkinData->StateFlags & kStateInUpdate) || Dialog->Detached)
    return false;
  if (!IsWindowVisible(OwnerHandle()) && OwnerFlags() == 0) {
    // A hidden dialog shows no frame: its window is made again when the dialog shows.
    FreeBorderWnd();
    SkinData->BackgroundChanged = true;
    return false;
  }
  return true;
}

int TskBorderForm::HitTestDialog(const TPoint& p) {
  if (!IsWindowEnabled(OwnerHandle())) return -1;
  if (Dialog->HasSysMenu() && PtInRect(Dialog->CloseButton.Rect, p))
    return Dialog->CloseEnabled() ? HTCLOSE : HTNOWHERE;
  if (Dialog->HasHelpButton() && PtInRect(Dialog->HelpButton.Rect, p)) return HTHELP;
  if (const int edge = HitTestSizingEdge(p); edge != -1) return edge;
  const TRect s = ShadowMargins();
  const int captionBottom = Dialog->StdFrameWidth(true) + Dialog->CaptionHeight(true) + s.Top;
  if (p.Y < s.Top || p.Y > captionBottom) return -1;
  return PtInRect(Dialog->IconRect(), p) ? HTSYSMENU : HTCAPTION;
}

}  // namespace tk
