// The hint window of a title element.
#include "skins/forms/win32/TitleHint.h"

#include "skins/forms/win32/FrameMetrics.h"
#include "skins/forms/win32/InteractionBindings.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/HintWindow.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

// Longer hints appear at once: a fade of a large window is slow to watch.
constexpr int kLongestFadedHint = 99;
constexpr int kHintMaxWidth = 800;

// Shows the element's wide text as it stands.
class TTitleHintWindow : public THintWindow {
 public:
  using THintWindow::THintWindow;
  void ShowText(const WideString& text) { SetHintText(text); }
};

}  // namespace

void ShowTitleHint(TOwned<THintWindow>& window, const WideString& text, TCustomForm* form) {
  if (window || text.empty()) return;
  // The element alone frees it: an owner component could free it first at shut-down.
  auto* hint = new TTitleHintWindow(nullptr);
  window = Own<THintWindow>(hint);
  hint->SetColor(clInfoBk);
  TRect r = hint->CalcHintRect(kHintMaxWidth, WideToAnsi(text), nullptr);
  POINT cursor{};
  GetCursorPos(&cursor);
  OffsetRect(r, cursor.x + 8, cursor.y + 16);
  const TRect work = FormWorkArea(form);
  if (r.Right > work.Right) OffsetRect(r, work.Right - r.Right, 0);
  if (r.Bottom > work.Bottom) OffsetRect(r, 0, work.Bottom - r.Bottom);
  r.Bottom += 4;
  if (Application) hint->SetParentWindow(Application->Handle());
  hint->SetBounds(r.Left, r.Top, RectWidth(r), RectHeight(r));
  hint->ShowText(text);
  HWND wnd = hint->Handle();
  SetWindowPos(wnd, HWND_TOPMOST, r.Left, r.Top, RectWidth(r), RectHeight(r), SWP_NOACTIVATE);
  const TInteractionBindings& system = InteractionBindings();
  if (int(text.size()) <= kLongestFadedHint && system.AnimateWindow &&
      SystemSettingOn(SPI_GETTOOLTIPANIMATION) && SystemSettingOn(SPI_GETTOOLTIPFADE))
    system.AnimateWindow(wnd, 200, AW_BLEND);
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  UpdateWindow(wnd);
}

}  // namespace tk
