// The main form's static texts read from the screen: where their letters stand.
#include "tools/skins-sample/SampleTextPlaces.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "tools/samples/MouseInput.h"

namespace sample {

using namespace tk;

namespace {

bool IsTextStatic(const std::string& name) {
  return name == "static text" || name == "right-aligned static" || name == "centred static";
}

// The side the letters of the window's text lean to on the screen.
std::string PlaceOf(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  std::vector<std::uint32_t> pixels;
  std::map<std::uint32_t, int> counts;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      pixels.push_back(skintests::ScreenPixel(TPoint{r.left + x, r.top + y}));
      ++counts[pixels.back()];
    }
  if (pixels.empty()) return "blank";
  // The face the letters stand on shows most.
  const std::uint32_t face = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                               return a.second < b.second;
                             })->first;
  int first = w, last = -1;
  for (int i = 0; i < int(pixels.size()); ++i)
    if (pixels[size_t(i)] != face) {
      first = std::min(first, i % w);
      last = std::max(last, i % w);
    }
  if (last < 0) return "blank";
  const int leftGap = first, rightGap = w - 1 - last;
  // Centred: its middle within an eighth of the static's width of the static's middle.
  if (std::abs(leftGap - rightGap) * 8 <= w) return "centre";
  return leftGap < rightGap ? "left" : "right";
}

}  // namespace

std::string TextPlacesReport(const std::vector<TSampleWindow>& windows) {
  std::string text;
  for (const TSampleWindow& w : windows)
    if (IsTextStatic(w.Name)) text += "text " + w.Name + " " + PlaceOf(w.Wnd) + "\n";
  return text;
}

}  // namespace sample
