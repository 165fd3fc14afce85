// The vertical scroll bar of every served control class that has one, read from the screen through what a
// user does to it: the first paint, an arrow step, a page, a thumb drag, the wheel and a resize. After each,
// the bar's last arrow and its track show the skin's colours (the system's bar would show its own grey),
// and no pixel of the bar is black.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "skins/controls/tests/win32/ButtonTestWindows.h"
#include "skins/controls/win32/EditWnd.h"
#include "skins/controls/win32/ListViewWnd.h"
#include "skins/controls/win32/ScrollBarRects.h"
#include "skins/controls/win32/TreeWnd.h"
#include "skins/core/tests/win32/TestSkinPixels.h"
#include "skins/core/tests/win32/TestWindowClass.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "tools/samples/MouseInput.h"

// After the system header it needs.
#include <commctrl.h>

namespace tk {
namespace {

using testsupport::ForEachRow;

void FillList(HWND wnd) {
  for (int i = 1; i <= 60; ++i)
    SendMessageW(wnd, LB_ADDSTRING, 0, LPARAM((L"Entry " + std::to_wstring(i)).c_str()));
}

void FillMemo(HWND wnd) {
  std::wstring text;
  for (int i = 1; i <= 60; ++i) text += L"Line " + std::to_wstring(i) + L"\r\n";
  SetWindowTextW(wnd, text.c_str());
}

void FillListView(HWND wnd) {
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = 100;
  column.pszText = const_cast<wchar_t*>(L"Name");
  SendMessageW(wnd, LVM_INSERTCOLUMNW, 0, LPARAM(&column));
  for (int i = 1; i <= 60; ++i) {
    std::wstring text = L"Item " + std::to_wstring(i);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i - 1;
    item.pszText = text.data();
    SendMessageW(wnd, LVM_INSERTITEMW, 0, LPARAM(&item));
  }
}

void FillTree(HWND wnd) {
  for (int i = 1; i <= 60; ++i) {
    std::wstring text = L"Node " + std::to_wstring(i);
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = text.data();
    SendMessageW(wnd, TVM_INSERTITEMW, 0, LPARAM(&insert));
  }
}

struct TBarredClass {
  const char* name;
  const wchar_t* cls;
  DWORD style;
  void (*fill)(HWND wnd);
  TskMainWnd* (*serve)(HWND wnd);
};

template <class T>
TskMainWnd* Serve(HWND wnd) {
  return Create<T>(wnd, nullptr, nullptr, AnsiString("EDIT"), true);
}

const TBarredClass kClasses[] = {
    {"list box", L"LISTBOX", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, &FillList, &Serve<TskEditWnd>},
    {"memo", L"EDIT", WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, &FillMemo, &Serve<TskEditWnd>},
    {"list view", WC_LISTVIEWW, LVS_REPORT, &FillListView, &Serve<TskListViewWnd>},
    {"tree view", WC_TREEVIEWW, TVS_HASLINES, &FillTree, &Serve<TskTreeViewWnd>},
};

struct TStep {
  const char* name;
  std::function<void(HWND)> take;
};

const TStep kSteps[] = {
    {"first paint", [](HWND) {}},
    {"arrow", [](HWND wnd) { SendMessageW(wnd, WM_VSCROLL, SB_LINEDOWN, 0); }},
    {"page", [](HWND wnd) { SendMessageW(wnd, WM_VSCROLL, SB_PAGEDOWN, 0); }},
    {"thumb",
     [](HWND wnd) {
       SendMessageW(wnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 12), 0);
       SendMessageW(wnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 12), 0);
       SendMessageW(wnd, WM_VSCROLL, SB_ENDSCROLL, 0);
     }},
    {"wheel",
     [](HWND wnd) {
       RECT r{};
       GetWindowRect(wnd, &r);
       SendMessageW(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(r.left + 20, r.top + 20));
     }},
    {"resize", [](HWND wnd) { SetWindowPos(wnd, nullptr, 0, 0, 190, 170, SWP_NOMOVE | SWP_NOZORDER); }},
};

LRESULT CALLBACK PlainProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

class BarsThroughEveryStep : public skintests::TButtonHandlersTest {};

TEST_F(BarsThroughEveryStep, TheBarShowsTheSkin) {
  if (!SkinApplied()) GTEST_SKIP() << "no skin";
  static const ATOM atom = skintests::RegisterTestClass(L"BarsThroughEveryStepParent", &PlainProc,
                                                        GetSysColorBrush(COLOR_BTNFACE));
  ASSERT_NE(atom, 0);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  const Cardinal arrowColour = skintests::SectionPixel("SCROLLBTNBOTTOM", 0);
  const Cardinal trackColour = skintests::SectionPixel("SCROLLBAR2V", 0);
  ASSERT_NE(arrowColour, 0u);
  ASSERT_NE(trackColour, 0u);
  HWND parent = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"BarsThroughEveryStepParent", L"",
                                WS_POPUP | WS_VISIBLE, 40, 40, 300, 240, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(parent);
  ScopeGuard destroyParent([&] { DestroyWindow(parent); });
  ForEachRow(kClasses, [&](const TBarredClass& c) {
    // Served before it is shown, so that its first paint is the skin's.
    HWND wnd = CreateWindowExW(WS_EX_CLIENTEDGE, c.cls, L"", WS_CHILD | c.style, 10, 10, 150, 120, parent,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(wnd);
    c.fill(wnd);
    TskMainWnd* handler = c.serve(wnd);
    ScopeGuard freeHandler([&] {
      DetachWndHandler(wnd, /*freeIt=*/true, /*frameChanged=*/false, handler);
      DestroyWindow(wnd);
    });
    ShowWindow(wnd, SW_SHOWNA);
    UpdateWindow(wnd);
    for (const TStep& step : kSteps) {
      SCOPED_TRACE(step.name);
      step.take(wnd);
      UpdateWindow(wnd);
      skintests::PumpMessagesFor(40);
      const TRect bar = GetVertBarRect(wnd);
      ASSERT_GT(RectHeight(bar), 40) << "a vertical bar";
      EXPECT_EQ(skintests::ScreenPixel(TPoint{bar.Left + 1, bar.Bottom - 2}), arrowColour)
          << "the skin's arrow";
      const int arrow = RectWidth(bar);
      EXPECT_EQ(skintests::ScreenPixel(TPoint{(bar.Left + bar.Right) / 2, bar.Bottom - arrow - 3}),
                trackColour)
          << "the skin's track";
      const skintests::TPixels shown = skintests::ScreenArea(bar);
      EXPECT_EQ(std::count(shown.begin(), shown.end(), 0u), 0) << "black pixels in the bar";
    }
  });
}

}  // namespace
}  // namespace tk
