// Scroll arrows clicked for real, and the bars as the screen shows them after.
#include "tools/skins-sample/SampleScrollCheck.h"

#include <cstdint>

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/ScrollBar.h"
#include "skins/controls/win32/ScrollBarRects.h"
#include "skins/controls/win32/ScrollWnd.h"
#include "skins/core/SkinModel.h"
#include "toolkit/graphics/Color.h"
#include "tools/samples/MouseInput.h"

namespace sample {

using namespace tk;

namespace {

// The section's colour in its normal state as the screen reads it (red high); none for a missing section.
std::uint32_t SectionPixel(const TsSkinModel& model, const char* section) {
  const int index = model.GetSectionIndex(section);
  if (!model.IsValidSectionIndex(index)) return 0xFFFFFFFF;
  const COLORREF c = COLORREF(ColorToRGB(model.GeneralData()[size_t(index)].Props[0].Color));
  return std::uint32_t(GetRValue(c)) << 16 | std::uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

}  // namespace

bool BarShowsSkin(const TsSkinModel& model, HWND wnd, int kind) {
  const auto* handler = dynamic_cast<const TskScrollWnd*>(GetWndHandler(wnd));
  const TskScrollBar* bar = handler ? handler->Bar(kind) : nullptr;
  if (!bar) return false;
  const TRect r = GetBarRect(kind, wnd);
  const int arrow = GetScrollBarMetric(bar, 0, /*fromSkin=*/true);
  const bool vertical = kind == SB_VERT;
  const TPoint lastArrow = vertical ? TPoint{r.Left + 1, r.Bottom - 2} : TPoint{r.Right - 2, r.Bottom - 2};
  const TPoint track = vertical ? TPoint{(r.Left + r.Right) / 2, r.Bottom - arrow - 3}
                                : TPoint{r.Right - arrow - 3, (r.Top + r.Bottom) / 2};
  return skintests::ScreenPixel(lastArrow) ==
             SectionPixel(model, vertical ? "SCROLLBTNBOTTOM" : "SCROLLBTNRIGHT") &&
         skintests::ScreenPixel(track) == SectionPixel(model, vertical ? "SCROLLBAR2V" : "SCROLLBAR2H");
}

std::string ScrollClicksReport(const TsSkinModel& model, const std::vector<TSampleWindow>& windows) {
  std::string text;
  for (const TSampleWindow& w : windows) {
    const auto* handler = dynamic_cast<const TskScrollWnd*>(GetWndHandler(w.Wnd));
    if (!handler || !handler->VertBar) {
      text += "scroll " + w.Name + " unserved\n";
      continue;
    }
    const TRect bar = GetVertBarRect(w.Wnd);
    const int arrow = GetScrollBarMetric(handler->VertBar.get(), 0, /*fromSkin=*/true);
    skintests::ClickAt(TPoint{(bar.Left + bar.Right) / 2, bar.Bottom - arrow / 2});
    // Out of every form, and long enough for the system's own note that the pointer left the bar.
    skintests::MoveMouseTo(TPoint{2, GetSystemMetrics(SM_CYSCREEN) - 2});
    skintests::PumpMessagesFor(400);
    text += "scroll " + w.Name + (BarShowsSkin(model, w.Wnd, SB_VERT) ? " skin\n" : " system\n");
  }
  return text;
}

}  // namespace sample
