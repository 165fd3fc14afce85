// The vertical scroll bar of every served control class that has one, a combo box's opened list among
// them, read from the screen through what a user does to it (BarSteps.h).
#include <gtest/gtest.h>

#include <string>

#include "skins/controls/tests/win32/BarSteps.h"
#include "skins/controls/tests/win32/ButtonTestWindows.h"
#include "skins/controls/win32/ComboBoxWnd.h"
#include "skins/controls/win32/EditWnd.h"
#include "skins/controls/win32/ListViewWnd.h"
#include "skins/controls/win32/TreeWnd.h"
#include "skins/core/tests/win32/TestWindowClass.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/ScopeGuard.h"

// After the system header it needs.
#include <commctrl.h>

namespace tk {
namespace {

using testsupport::ForEachRow;

// Sixty rows, here as in the other fill functions, overflow the window even at the last step's 210
// pixels, where each would have to be 3.5 pixels high to fit; so there is still something to
// scroll.
void FillList(HWND wnd) {
  for (int i = 1; i <= 60; ++i)
    SendMessageW(wnd, LB_ADDSTRING, 0, LPARAM((L"Entry " + std::to_wstring(i)).c_str()));
}

void FillMemo(HWND wnd) {
  std::wstring text;
  for (int i = 1; i <= 60; ++i) text += L"Line " + std::to_wstring(i) + L"\r\n";
  SetWindowTextW(wnd, text.c_str());
}

// The column goes in first: a report view lays its items out under columns.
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
    // Indexes count from zero: "Item 1" goes in at 0 and "Item 60" at 59.
    item.iItem = i - 1;
    item.pszText = text.data();
    SendMessageW(wnd, LVM_INSERTITEMW, 0, LPARAM(&item));
  }
}

void FillTree(HWND wnd) {
  for (int i = 1; i <= 60; ++i) {
    std::wstring text = L"Node " + std::to_wstring(i);
    TVINSERTSTRUCTW insert{};
    // Root nodes show without anything being expanded, so all sixty count towards the scroll
    // range.
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = text.data();
    SendMessageW(wnd, TVM_INSERTITEMW, 0, LPARAM(&insert));
  }
}

void FillCombo(HWND wnd) {
  for (int i = 1; i <= 60; ++i)
    SendMessageW(wnd, CB_ADDSTRING, 0, LPARAM((L"Choice " + std::to_wstring(i)).c_str()));
}

// A drop-down combo box's list: opened, it asks its colours, and the combo box's handler serves it.
HWND OpenedList(HWND combo) {
  // If the query below fails, info stays zeroed and null is returned, which the test's visibility
  // check turns into a failure.
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(combo, &info);
  return info.hwndList;
}

HWND Itself(HWND wnd) { return wnd; }

struct TBarredClass {
  const char* name;
  const wchar_t* cls;
  DWORD style;
  void (*fill)(HWND wnd);
  TskMainWnd* (*serve)(HWND wnd);
  HWND (*barred)(HWND wnd);  // the window whose bar the user works, shown
};

// Gives each handler class the one signature the table's serve column takes; the caller must
// detach and free the result.
template <class T>
TskMainWnd* Serve(HWND wnd) {
  return Create<T>(wnd, nullptr, nullptr, AnsiString("EDIT"), true);
}

// LBS_NOINTEGRALHEIGHT keeps the list box from rounding its height to whole rows. The list view
// and tree view need no WS_VSCROLL: they add the bar once their items overflow.
const TBarredClass kClasses[] = {
    {"list box", L"LISTBOX", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, &FillList, &Serve<TskEditWnd>, &Itself},
    {"memo", L"EDIT", WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, &FillMemo, &Serve<TskEditWnd>, &Itself},
    {"list view", WC_LISTVIEWW, LVS_REPORT, &FillListView, &Serve<TskListViewWnd>, &Itself},
    {"tree view", WC_TREEVIEWW, TVS_HASLINES, &FillTree, &Serve<TskTreeViewWnd>, &Itself},
    {"combo box list", L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, &FillCombo, &Serve<TskComboBoxWnd>,
     &OpenedList},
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
  // Black reference colours would contradict the later check that no pixel of the bar is black.
  ASSERT_NE(skintests::SectionPixel("SCROLLBTNBOTTOM", 0), 0u);
  ASSERT_NE(skintests::SectionPixel("SCROLLBAR2V", 0), 0u);
  // Topmost, so that ordinary windows don't cover the pixels read from the screen. The child at
  // (10, 10), grown to 240 by 210, ends at (250, 220), still inside 300 by 240.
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
    // Runs also when an assertion leaves the row early; the handler goes while its window still
    // exists.
    ScopeGuard freeHandler([&] {
      DetachWndHandler(wnd, /*freeIt=*/true, /*frameChanged=*/false, handler);
      DestroyWindow(wnd);
    });
    ShowWindow(wnd, SW_SHOWNA);
    UpdateWindow(wnd);
    // Only now, with the combo box shown and painted, is its list opened.
    HWND barred = c.barred(wnd);
    ASSERT_TRUE(IsWindowVisible(barred));
    // Steps build on each other: each starts from the scroll position and size the one before
    // left. A failed assertion inside the check leaves only that check, so the later steps still
    // run.
    for (const skintests::TBarStep& step : skintests::kBarSteps) {
      SCOPED_TRACE(step.name);
      step.take(barred);
      skintests::ExpectTheSkinsBar(barred);
    }
  });
}

}  // namespace
}  // namespace tk
