// The skinned form's windows, their children and scroll bars against the never-skinned twin's.
#include "tools/skins-sample/SampleLookCheck.h"

#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/WideConvert.h"
#include "tools/samples/PrintedPixels.h"

namespace sample {

using namespace tk;

namespace {

std::string ClassOf(HWND wnd) {
  wchar_t name[64]{};
  GetClassNameW(wnd, name, 64);
  return WideToAnsi(WideString(reinterpret_cast<const char16_t*>(name)));
}

// The `rect` (in the window) of a picture `width` pixels wide.
skintests::TPixels Cut(const skintests::TPixels& pixels, int width, const RECT& rect) {
  skintests::TPixels cut;
  for (LONG y = rect.top; y < rect.bottom; ++y)
    for (LONG x = rect.left; x < rect.right; ++x) cut.push_back(pixels[std::size_t(y) * width + x]);
  return cut;
}

// The window as it prints, and each scroll bar it shows cut from that picture; for a child (named by
// `prefix`), its scroll bars alone: an edit or list inside a control shows the same white field and text
// whether skinned or not.
void AddPrintedParts(HWND wnd, const std::string& prefix, std::vector<TPrintedPart>& parts) {
  RECT window{};
  GetWindowRect(wnd, &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  const skintests::TPixels printed = skintests::Printed(wnd);
  if (prefix.empty()) parts.push_back({"window", w, h, printed});
  for (const auto& [object, name] : {std::pair{LONG(OBJID_VSCROLL), "vertical scroll bar"},
                                     std::pair{LONG(OBJID_HSCROLL), "horizontal scroll bar"}}) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    if (!GetScrollBarInfo(wnd, object, &info) ||
        info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN))
      continue;
    RECT bar = info.rcScrollBar;
    OffsetRect(&bar, -window.left, -window.top);
    RECT inside{0, 0, w, h};
    if (!IntersectRect(&bar, &bar, &inside)) continue;
    parts.push_back({(prefix.empty() ? "" : prefix + " ") + name, int(bar.right - bar.left),
                     int(bar.bottom - bar.top), Cut(printed, w, bar)});
  }
}

// A part shows the system look when all but a few of its pixels (a caret, a focus dot) are the twin's.
bool LooksTheSame(const TPrintedPart& mine, const TPrintedPart& twin) {
  if (mine.Pixels.size() != twin.Pixels.size() || mine.Pixels.empty()) return false;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < mine.Pixels.size(); ++i) differing += mine.Pixels[i] != twin.Pixels[i];
  return differing * 100 < mine.Pixels.size();
}

}  // namespace

std::vector<TPrintedParts> PrintParts(const std::vector<TSampleWindow>& windows) {
  std::vector<TPrintedParts> printed;
  for (const TSampleWindow& w : windows) {
    TPrintedParts& parts = printed.emplace_back();
    AddPrintedParts(w.Wnd, "", parts.Parts);
    for (HWND child = GetWindow(w.Wnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (IsWindowVisible(child)) AddPrintedParts(child, ClassOf(child), parts.Parts);
  }
  return printed;
}

std::string LookReport(const std::vector<TSampleWindow>& windows, const std::vector<TPrintedParts>& skinned,
                       const std::vector<TPrintedParts>& twin) {
  std::string text;
  for (std::size_t i = 0; i < windows.size() && i < skinned.size() && i < twin.size(); ++i) {
    const std::vector<TPrintedPart>&mine = skinned[i].Parts, &theirs = twin[i].Parts;
    const std::string line = "look " + windows[i].Name + " ";
    if (mine.empty() || theirs.empty() || mine[0].Width != theirs[0].Width ||
        mine[0].Height != theirs[0].Height) {
      text += line + "size\n";
      continue;
    }
    std::string system;
    for (std::size_t j = 0; j < mine.size() && j < theirs.size(); ++j)
      if (mine[j].Name == theirs[j].Name && LooksTheSame(mine[j], theirs[j]))
        system += (system.empty() ? "" : ",") + mine[j].Name;
    text += line + (system.empty() ? "skinned" : "system " + system) + "\n";
  }
  return text;
}

}  // namespace sample
