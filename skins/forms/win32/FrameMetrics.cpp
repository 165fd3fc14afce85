// The frame metrics of a skinned form.
#include "skins/forms/win32/FrameMetrics.h"

#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Screen.h"

namespace tk {

bool IsToolWindowForm(TCustomForm* form) {
  return form->BorderStyle() == bsToolWindow || form->BorderStyle() == bsSizeToolWin;
}

int SkinExtBorderWidth(const TskBorderForm* borderForm, TsSkinManager* manager) {
  return borderForm && manager ? manager->CommonSkinData().BorderWidth : 0;
}

int SkinExtTitleHeight(const TskBorderForm* borderForm, TsSkinManager* manager) {
  return borderForm && manager ? manager->CommonSkinData().TitleHeight : 0;
}

int GetFrameWidth(HWND wnd, const TskBorderForm* borderForm, bool withExt, TsSkinManager* manager) {
  if (withExt) {
    const int ext = SkinExtBorderWidth(borderForm, manager);
    // A skin without a border width gives 0 here and falls through to the system's metrics.
    if (ext > 0) return ext;
  }
  const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
  // The thick frame is tested first, because a sizable window with a caption carries WS_BORDER too
  // and would otherwise get the narrower answer's metric.
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXDLGFRAME);
  return 0;
}

// GetFrameWidth is reached only with a null border form, so `withExt` cannot change the result
// here.
int StdFrameWidth(HWND wnd, const TskBorderForm* borderForm, bool withExt, TsSkinManager* manager) {
  return borderForm ? 0 : GetFrameWidth(wnd, borderForm, withExt, manager);
}

int SysCaptionHeight(TCustomForm* form) {
  static const int small = GetSystemMetrics(SM_CYSMCAPTION);
  static const int normal = GetSystemMetrics(SM_CYCAPTION);
  // HandleAllocated comes first, so that measuring a form without a window does not ask for its
  // handle.
  const bool iconic = form->HandleAllocated() && IsIconic(form->Handle());
  return IsToolWindowForm(form) && !iconic ? small : normal;
}

int SkinTitleHeight(TsSkinManager* manager) {
  if (!manager) return 0;
  const TsSkinData& skin = manager->CommonSkinData();
  return skin.MaxHeight != 0 ? skin.MaxHeight : skin.TitleHeight;
}

// The steps are 8 to 1, 9 to 8, 16 to 8 and 17 to 16. A height below -100 misses both ranges and
// gives 16 as well.
int IconSizeFor(int h) {
  if (h >= -100 && h <= 8) return 1;
  if (h >= 9 && h <= 16) return 8;
  return 16;
}

TRect FormWorkArea(TCustomForm* form) {
  const TMonitorInfo monitor = Screen->MonitorFromWindow(form->Handle());
  return form->FormStyle() == fsStayOnTop ? monitor.BoundsRect : monitor.WorkareaRect;
}

}  // namespace tk
