// The all-controls form's system windows: one row per window, its content and its handler.
#include "tools/skins-sample/SampleForeignWindows.h"

#include <commctrl.h>

#include <string>

#include "skins/controls/win32/ComboBoxWnd.h"
#include "skins/controls/win32/EditWnd.h"
#include "skins/controls/win32/ListViewWnd.h"
#include "skins/controls/win32/ScrollBarWnd.h"
#include "skins/controls/win32/SizeGripWnd.h"
#include "skins/controls/win32/SpinWnd.h"
#include "skins/controls/win32/StatusBarWnd.h"
#include "skins/controls/win32/TabWnd.h"
#include "skins/controls/win32/ToolBarWnd.h"
#include "skins/controls/win32/TrackBarWnd.h"
#include "skins/controls/win32/TreeWnd.h"
#include "tools/skins-sample/SampleHandlers.h"

namespace sample {

using namespace tk;

namespace {

// What a window shows beyond its text and style.
enum TForeignContent {
  // Fill leaves such a window as it was created, with an empty text; the single-line edit and the
  // size box use it.
  fcNone,
  fcLines,
  fcItems,
  fcListView,
  fcTree,
  // Serves scroll bars and the up-down alike, since Fill sends the range messages of both.
  fcRange,
  fcTicks,
  fcTabs,
  fcManyTabs,
  fcButtons,
  fcParts,
  fcSimple
};

// One row describes a window completely. MakeRowWindow uses the class, style, place and content to
// create and fill it, both at first and when it is remade; MakeForeignWindows hands the section
// and the maker to the handlers.
struct TForeignWindowRow {
  const char* name;
  const wchar_t* cls;
  // Only what the window needs beyond WS_CHILD, WS_VISIBLE and WS_TABSTOP, which MakeRowWindow
  // adds to every row.
  DWORD style;
  int x, y, w, h;  // from the form's left and top
  TForeignContent content;
  const char* section;
  TSampleHandlerMaker make;
};

// Keeps a tab control from painting over sibling windows that overlap it.
constexpr DWORD kTabs = WS_CLIPSIBLINGS;
// The order of the rows is the order of the returned windows. The height of a drop-down combo box
// includes its opened list, which is why one 200 pixels high can stand only 30 pixels above the
// next. The tool and status bars carry CCS_NORESIZE and CCS_NOPARENTALIGN, without which they
// would size and move themselves along the parent's edge.
const TForeignWindowRow kWindowRows[] = {
    {"system edit", L"EDIT", WS_BORDER | ES_AUTOHSCROLL, 0, 0, 150, 22, fcNone, "EDIT",
     &MakeSampleHandler<TskEditWnd>},
    {"system multi-line edit", L"EDIT", WS_BORDER | ES_MULTILINE | WS_VSCROLL | WS_HSCROLL, 0, 28, 150, 90,
     fcLines, "EDIT", &MakeSampleHandler<TskEditWnd>},
    {"system list box", L"LISTBOX", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 124, 150, 80, fcItems, "EDIT",
     &MakeSampleHandler<TskEditWnd>},
    {"system simple combo box", L"COMBOBOX", CBS_SIMPLE | WS_VSCROLL, 0, 210, 150, 80, fcItems, "EDIT",
     &MakeSampleHandler<TskComboBoxWnd>},
    {"system drop-down combo box", L"COMBOBOX", CBS_DROPDOWN | WS_VSCROLL, 0, 296, 150, 200, fcItems, "EDIT",
     &MakeSampleHandler<TskComboBoxWnd>},
    {"system drop-down list", L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 0, 326, 150, 200, fcItems, "EDIT",
     &MakeSampleHandler<TskComboBoxWnd>},
    {"system report list view", L"SysListView32", WS_BORDER | LVS_REPORT, 0, 356, 150, 90, fcListView, "EDIT",
     &MakeSampleHandler<TskListViewWnd>},
    {"system icon list view", L"SysListView32", WS_BORDER | LVS_ICON, 0, 452, 150, 90, fcListView, "EDIT",
     &MakeSampleHandler<TskListViewWnd>},
    {"system tree view", L"SysTreeView32", WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, 160,
     0, 150, 110, fcTree, "EDIT", &MakeSampleHandler<TskTreeViewWnd>},
    {"system horizontal scroll bar", L"SCROLLBAR", SBS_HORZ, 160, 116, 150, 17, fcRange, "SCROLLBAR1H",
     &MakeSampleHandler<TskSBWnd>},
    {"system vertical scroll bar", L"SCROLLBAR", SBS_VERT, 160, 140, 17, 100, fcRange, "SCROLLBAR1V",
     &MakeSampleHandler<TskSBWnd>},
    {"system size box", L"SCROLLBAR", SBS_SIZEBOX, 184, 140, 17, 17, fcNone, "CHECKBOX",
     &MakeSampleHandler<TskSizerWnd>},
    {"system up-down", L"msctls_updown32", 0, 210, 140, 20, 40, fcRange, "UPDOWNBTN",
     &MakeSampleHandler<TskSpinWnd>},
    {"system track bar, ticks below", L"msctls_trackbar32", TBS_AUTOTICKS | TBS_BOTTOM, 160, 246, 150, 32,
     fcTicks, "TRACKBAR", &MakeSampleHandler<TskTrackWnd>},
    {"system track bar, ticks above", L"msctls_trackbar32", TBS_AUTOTICKS | TBS_TOP, 160, 282, 150, 32,
     fcTicks, "TRACKBAR", &MakeSampleHandler<TskTrackWnd>},
    {"system track bar, ticks both", L"msctls_trackbar32", TBS_AUTOTICKS | TBS_BOTH, 160, 318, 150, 40,
     fcTicks, "TRACKBAR", &MakeSampleHandler<TskTrackWnd>},
    {"system vertical track bar, ticks left", L"msctls_trackbar32", TBS_AUTOTICKS | TBS_VERT | TBS_LEFT, 240,
     140, 32, 100, fcTicks, "TRACKBAR", &MakeSampleHandler<TskTrackWnd>},
    {"system vertical track bar, ticks right", L"msctls_trackbar32", TBS_AUTOTICKS | TBS_VERT | TBS_RIGHT,
     276, 140, 32, 100, fcTicks, "TRACKBAR", &MakeSampleHandler<TskTrackWnd>},
    {"system tab control", L"SysTabControl32", kTabs, 320, 0, 200, 80, fcTabs, "TABTOP",
     &MakeSampleHandler<TskTabControlWnd>},
    {"system bottom tab control", L"SysTabControl32", kTabs | TCS_BOTTOM, 320, 86, 200, 80, fcTabs,
     "TABBOTTOM", &MakeSampleHandler<TskTabControlWnd>},
    {"system vertical tab control", L"SysTabControl32", kTabs | TCS_VERTICAL | TCS_MULTILINE, 320, 172, 120,
     110, fcTabs, "TABLEFT", &MakeSampleHandler<TskTabControlWnd>},
    {"system right tab control", L"SysTabControl32", kTabs | TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE, 446,
     172, 120, 110, fcTabs, "TABRIGHT", &MakeSampleHandler<TskTabControlWnd>},
    {"system tab control, more tabs than fit", L"SysTabControl32", kTabs, 320, 288, 200, 60, fcManyTabs,
     "TABTOP", &MakeSampleHandler<TskTabControlWnd>},
    {"system tool bar", L"ToolbarWindow32", CCS_NORESIZE | CCS_NOPARENTALIGN | TBSTYLE_FLAT | CCS_NODIVIDER,
     160, 364, 300, 30, fcButtons, "TOOLBAR", &MakeSampleHandler<TskToolBarWnd>},
    {"system status bar with parts", L"msctls_statusbar32", CCS_NORESIZE | CCS_NOPARENTALIGN, 160, 400, 360,
     22, fcParts, "STATUSBAR", &MakeSampleHandler<TskStatusBarWnd>},
    {"system simple status bar", L"msctls_statusbar32", CCS_NORESIZE | CCS_NOPARENTALIGN, 160, 428, 360, 22,
     fcSimple, "STATUSBAR", &MakeSampleHandler<TskStatusBarWnd>},
};

void AddTabs(HWND wnd, int count) {
  for (int i = 0; i < count; ++i) {
    // The control copies the text when the tab is inserted, so the string may end with each turn
    // of the loop.
    std::wstring text = L"Tab " + std::to_wstring(i + 1);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(wnd, TCM_INSERTITEMW, i, LPARAM(&item));
  }
}

// Serves the report view and the icon view alike; the columns show only in the report view. Items
// get text for the first column only, so "Meaning" stays empty.
void AddListViewItems(HWND wnd) {
  const wchar_t* columns[] = {L"Word", L"Meaning"};
  for (int i = 0; i < 2; ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 70;
    // The structure wants a writable pointer because it also serves for reading columns; inserting
    // one only reads the text.
    column.pszText = const_cast<wchar_t*>(columns[i]);
    SendMessageW(wnd, LVM_INSERTCOLUMNW, i, LPARAM(&column));
  }
  for (int i = 0; i < 8; ++i) {
    std::wstring text = L"Item " + std::to_wstring(i + 1);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // The index equals the number of items already there, so each item is appended.
    item.iItem = i;
    item.pszText = text.data();
    SendMessageW(wnd, LVM_INSERTITEMW, 0, LPARAM(&item));
  }
}

void AddTreeItems(HWND wnd) {
  for (int i = 0; i < 3; ++i) {
    std::wstring text = L"Branch " + std::to_wstring(i + 1);
    // Zeroed afresh for each branch, so hParent is null and the branch goes in at the root. The
    // same structure then takes the branch as parent for its three leaves.
    TVINSERTSTRUCTW insert{};
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = text.data();
    auto* branch = reinterpret_cast<HTREEITEM>(SendMessageW(wnd, TVM_INSERTITEMW, 0, LPARAM(&insert)));
    for (int j = 0; j < 3; ++j) {
      std::wstring leaf = L"Leaf " + std::to_wstring(j + 1);
      insert.hParent = branch;
      insert.item.pszText = leaf.data();
      SendMessageW(wnd, TVM_INSERTITEMW, 0, LPARAM(&insert));
    }
    insert.hParent = nullptr;
    // Expanding has to wait for the leaves, because an item without children has nothing to open.
    // Only the first branch opens, so six rows show: three branches and three leaves.
    if (i == 0) SendMessageW(wnd, TVM_EXPAND, TVE_EXPAND, LPARAM(branch));
  }
}

// Buttons with the system's standard images, a separator and a drop-down button.
void AddToolButtons(HWND wnd) {
  // A tool bar made with CreateWindowExW has to learn the size of TBBUTTON before it is given
  // bitmaps or buttons; it tells the structure's version by that size.
  SendMessageW(wnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // With this style the BTNS_DROPDOWN button gets an arrow part of its own beside the button,
  // while BTNS_WHOLEDROPDOWN opens from its whole face.
  SendMessageW(wnd, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  // With HINST_COMMCTRL the second value names one of the system's own image sets. It is the first
  // set added, so its images start at index 0 and the STD_ constants below can serve directly as
  // image indexes.
  TBADDBITMAP images{HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
  SendMessageW(wnd, TB_ADDBITMAP, 0, LPARAM(&images));
  // The row covers the states a handler has to draw: enabled, checked, and disabled, which is the
  // paste button with state 0. Commands run from 1 to 5, and the separators carry 0.
  const TBBUTTON buttons[] = {
      {STD_FILENEW, 1, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
      {STD_FILEOPEN, 2, TBSTATE_ENABLED, BTNS_DROPDOWN, {}, 0, 0},
      {0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, 0},
      {STD_COPY, 3, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK, {}, 0, 0},
      {STD_PASTE, 4, 0, BTNS_BUTTON, {}, 0, 0},
      {0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, 0},
      {STD_PRINT, 5, TBSTATE_ENABLED, BTNS_WHOLEDROPDOWN, {}, 0, 0},
  };
  SendMessageW(wnd, TB_ADDBUTTONSW, std::size(buttons), LPARAM(buttons));
}

void AddParts(HWND wnd) {
  // These are right edges, not widths, and -1 reaches to the end of the bar: in a bar 360 pixels
  // wide the parts run from 0 to 120, 120 to 240 and 240 to the end.
  const int rights[] = {120, 240, -1};
  SendMessageW(wnd, SB_SETPARTS, std::size(rights), LPARAM(rights));
  const wchar_t* texts[] = {L"Ready", L"Line 1", L"English"};
  for (int i = 0; i < 3; ++i) SendMessageW(wnd, SB_SETTEXTW, i, LPARAM(texts[i]));
}

void Fill(HWND wnd, TForeignContent content) {
  switch (content) {
    case fcNone:
      break;
    case fcLines: {
      std::wstring text;
      // Forty lines are far more than the 90-pixel edit can show, so its vertical scroll bar has a
      // range to move over.
      for (int i = 1; i <= 40; ++i) text += L"Line " + std::to_wstring(i) + L" of the edit\r\n";
      SetWindowTextW(wnd, text.c_str());
      break;
    }
    case fcItems: {
      wchar_t cls[32] = {};
      GetClassNameW(wnd, cls, 32);
      // List boxes and combo boxes share this content but add strings through different messages,
      // so the class decides. The comparison ignores case because the system may report the name
      // as "ComboBox".
      const bool combo = lstrcmpiW(cls, L"COMBOBOX") == 0;
      for (int i = 1; i <= 12; ++i) {
        const std::wstring text = L"Entry " + std::to_wstring(i);
        SendMessageW(wnd, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, LPARAM(text.c_str()));
      }
      // The index counts from 0, so "Entry 3" is selected; no row asks for sorting, so the entries
      // stay in the order they were added.
      if (combo) SendMessageW(wnd, CB_SETCURSEL, 2, 0);
      break;
    }
    case fcListView:
      AddListViewItems(wnd);
      break;
    case fcTree:
      AddTreeItems(wnd);
      break;
    case fcRange:
      // A scroll bar acts on the SBM_ messages and an up-down on the UDM_ one; each ignores the
      // other's, so the class need not be asked here.
      SendMessageW(wnd, SBM_SETRANGE, 0, 100);
      SendMessageW(wnd, SBM_SETPOS, 30, TRUE);
      SendMessageW(wnd, UDM_SETRANGE32, 0, 100);
      break;
    case fcTicks:
      // The low word is the minimum and the high word the maximum. With TBS_AUTOTICKS, which every
      // track bar row has, the range 0 to 10 gives a tick at each step.
      SendMessageW(wnd, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
      SendMessageW(wnd, TBM_SETPOS, TRUE, 4);
      break;
    case fcTabs:
      AddTabs(wnd, 3);
      break;
    case fcManyTabs:
      // Twelve tabs do not fit into the row's 200 pixels, so the control has to show its scroll
      // arrows.
      AddTabs(wnd, 12);
      break;
    case fcButtons:
      AddToolButtons(wnd);
      break;
    case fcParts:
      AddParts(wnd);
      break;
    case fcSimple:
      SendMessageW(wnd, SB_SIMPLE, TRUE, 0);
      // SB_SIMPLEID addresses the single text of simple mode; a part's index would set a text that
      // this mode hides.
      SendMessageW(wnd, SB_SETTEXTW, SB_SIMPLEID, LPARAM(L"A simple status bar"));
      break;
  }
}

HWND MakeRowWindow(const TForeignWindowRow& row, HWND parent, HFONT font, int left, int top) {
  HWND wnd = CreateWindowExW(0, row.cls, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | row.style, left + row.x,
                             top + row.y, row.w, row.h, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Sent before Fill, so the content is laid out in the form's font from the start. The control
  // only borrows the font, which must stay valid as long as the window uses it.
  SendMessageW(wnd, WM_SETFONT, WPARAM(font), 0);
  Fill(wnd, row.content);
  return wnd;
}

}  // namespace

std::vector<TSampleWindow> MakeForeignWindows(HWND parent, HFONT font, int left, int top,
                                              TSampleHandlers& handlers) {
  INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  // Registers the common control classes named in the table; CreateWindowExW would fail for a
  // class that is not registered yet.
  InitCommonControlsEx(&init);
  std::vector<TSampleWindow> windows;
  for (const TForeignWindowRow& row : kWindowRows) {
    HWND wnd = MakeRowWindow(row, parent, font, left, top);
    handlers.Serve(wnd, nullptr, row.section, row.make);
    // `row` may be held by reference because the table is static and lasts as long as the program.
    // The parent and the font are plain handles and must still be valid when the closure runs. Its
    // own `wnd` is replaced on each call, so the next call destroys the newest window.
    windows.push_back({row.name, wnd, [&row, parent, font, left, top, wnd]() mutable {
                         DestroyWindow(wnd);
                         wnd = MakeRowWindow(row, parent, font, left, top);
                         return wnd;
                       }});
  }
  return windows;
}

}  // namespace sample
