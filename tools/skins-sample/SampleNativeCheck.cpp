// The form whose skin was removed against its never-skinned twin, window by window.
#include "tools/skins-sample/SampleNativeCheck.h"

#include <cstdint>

#include "toolkit/rtl/Rect.h"
#include "toolkit/rtl/StrUtils.h"
#include "tools/samples/PrintedPixels.h"
#include "tools/skins-sample/SampleMainForm.h"

namespace sample {

using namespace tk;

namespace {

TPrintedWindow PrintedWindow(const std::string& name, HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return {name, int(r.right - r.left), int(r.bottom - r.top), skintests::Printed(wnd)};
}

std::string Compared(const TPrintedWindow& mine, const TPrintedWindow& twin) {
  std::string line = "native " + mine.Name + " ";
  if (mine.Width != twin.Width || mine.Height != twin.Height)
    return line + "size " + IntToStr(mine.Width) + " " + IntToStr(mine.Height) + " " + IntToStr(twin.Width) +
           " " + IntToStr(twin.Height) + "\n";
  const TRect area = skintests::DifferingArea(mine.Pixels, twin.Pixels, mine.Width);
  if (IsRectEmpty(area)) return line + "same\n";
  return line + "differs " + IntToStr(area.Left) + " " + IntToStr(area.Top) + " " + IntToStr(area.Right) +
         " " + IntToStr(area.Bottom) + "\n";
}

}  // namespace

std::vector<TPrintedWindow> PrintWindows(TSampleMainForm* form) {
  std::vector<TPrintedWindow> printed{PrintedWindow("form", form->Handle())};
  for (const TSampleWindow& w : form->Windows()) printed.push_back(PrintedWindow(w.Name, w.Wnd));
  return printed;
}

std::string NativeLookReport(const std::vector<TPrintedWindow>& skinnedBefore,
                             const std::vector<TPrintedWindow>& twin, HWND wnd) {
  std::string text;
  for (std::size_t i = 0; i < skinnedBefore.size() && i < twin.size(); ++i)
    text += Compared(skinnedBefore[i], twin[i]);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const int kind = GetWindowRgn(wnd, region);
  DeleteObject(region);
  text += kind == NULLREGION || kind == ERROR ? "region none\n" : "region kept\n";
  return text;
}

}  // namespace sample
