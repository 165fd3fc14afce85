// The form whose skin was removed against its never-skinned twin, window by window.
#include "tools/skins-sample/SampleNativeCheck.h"

#include <algorithm>
#include <cstdint>

#include "toolkit/rtl/Rect.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/WideConvert.h"
#include "tools/samples/PrintedPixels.h"

namespace sample {

using namespace tk;

namespace {

// EnumPropsExW passes the caller's vector through its last argument. The name is copied into a
// string, as the pointer is only for use during the call.
BOOL CALLBACK CollectPropertyName(HWND, LPWSTR name, HANDLE, ULONG_PTR names) {
  auto* list = reinterpret_cast<std::vector<std::string>*>(names);
  // Atoms of names the system keeps to itself come as numbers.
  list->push_back(IS_INTRESOURCE(name) ? "#" + IntToStr(int(reinterpret_cast<UINT_PTR>(name)))
                                       : WideToAnsi(WideString(reinterpret_cast<const char16_t*>(name))));
  // TRUE keeps the enumeration going to the last property.
  return TRUE;
}

// The window's property names, sorted, comma-separated ("-" for none).
std::string PropertyNames(HWND wnd) {
  std::vector<std::string> names;
  EnumPropsExW(wnd, &CollectPropertyName, reinterpret_cast<LPARAM>(&names));
  // The enumeration promises no order, and Compared tests the joined text, so equal sets must give
  // equal strings: b and a become "a,b".
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  return text.empty() ? "-" : text;
}

// The values follow the field order of TPrintedWindow. The size is that of the whole window,
// borders included, taken from its screen rectangle.
TPrintedWindow PrintedWindow(const std::string& name, HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return {name,
          int(r.right - r.left),
          int(r.bottom - r.top),
          skintests::Printed(wnd),
          GetWindowLongPtrW(wnd, GWL_STYLE),
          GetWindowLongPtrW(wnd, GWL_EXSTYLE),
          PropertyNames(wnd)};
}

// Reports only the first kind of difference found, in the order size, styles, properties, pixels;
// a window with other styles gets no pixel line.
std::string Compared(const TPrintedWindow& mine, const TPrintedWindow& twin) {
  std::string line = "native " + mine.Name + " ";
  // Also guards the pixel comparison below, which takes a single width for both pictures. A window
  // of 80 x 25 against 80 x 24 ends here with "size 80 25 80 24".
  if (mine.Width != twin.Width || mine.Height != twin.Height)
    return line + "size " + IntToStr(mine.Width) + " " + IntToStr(mine.Height) + " " + IntToStr(twin.Width) +
           " " + IntToStr(twin.Height) + "\n";
  if (mine.Style != twin.Style || mine.ExStyle != twin.ExStyle)
    return line + "styles " + IntToHex(mine.Style, 8) + " " + IntToHex(mine.ExStyle, 8) + " " +
           IntToHex(twin.Style, 8) + " " + IntToHex(twin.ExStyle, 8) + "\n";
  if (mine.Properties != twin.Properties)
    return line + "properties " + mine.Properties + " " + twin.Properties + "\n";
  const TRect area = skintests::DifferingArea(mine.Pixels, twin.Pixels, mine.Width);
  if (IsRectEmpty(area)) return line + "same\n";
  return line + "differs " + IntToStr(area.Left) + " " + IntToStr(area.Top) + " " + IntToStr(area.Right) +
         " " + IntToStr(area.Bottom) + "\n";
}

}  // namespace

// The form comes first and the windows follow in the order given. NativeLookReport pairs two such
// lists by position, so both forms must list their windows alike.
std::vector<TPrintedWindow> PrintWindows(const std::string& formName, HWND formWnd,
                                         const std::vector<TSampleWindow>& windows) {
  std::vector<TPrintedWindow> printed{PrintedWindow(formName, formWnd)};
  for (const TSampleWindow& w : windows) printed.push_back(PrintedWindow(w.Name, w.Wnd));
  return printed;
}

// The lists are pictures taken earlier, but the region is read from wnd during this call, so wnd
// must still exist then. Pairing stops at the end of the shorter list.
std::string NativeLookReport(const std::vector<TPrintedWindow>& skinnedBefore,
                             const std::vector<TPrintedWindow>& twin, HWND wnd) {
  std::string text;
  for (std::size_t i = 0; i < skinnedBefore.size() && i < twin.size(); ++i)
    text += Compared(skinnedBefore[i], twin[i]);
  // GetWindowRgn copies into a region that must already exist, so an empty one is made for it;
  // only the returned kind is used.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const int kind = GetWindowRgn(wnd, region);
  DeleteObject(region);
  // ERROR is what a window without a region gives; an empty region counts as none too.
  text += kind == NULLREGION || kind == ERROR ? "region none\n" : "region kept\n";
  return text;
}

}  // namespace sample
