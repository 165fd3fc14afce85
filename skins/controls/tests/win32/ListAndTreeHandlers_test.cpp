// The list-view and tree-view handlers over real "SysListView32" and "SysTreeView32" windows with the
// generated test skin active: the list view's header hooked like any foreign window, painted and tracked
// only in report style, and the colours both controls take and give back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "skins/controls/tests/win32/ButtonTestWindows.h"
#include "skins/controls/tests/win32/RecordingWindows.h"
#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/ListViewWnd.h"
#include "skins/controls/win32/ScrollBar.h"
#include "skins/controls/win32/ScrollBarRects.h"
#include "skins/controls/win32/ScrollTracking.h"
#include "skins/controls/win32/TreeWnd.h"
#include "skins/core/SkinModel.h"
#include "skins/core/tests/win32/TestSkinPixels.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/ListView.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/ScopeGuard.h"

// After the system header it needs.
#include <commctrl.h>

namespace tk {
namespace {

using testsupport::ForEachRow;

constexpr int kColumnWidth = 80;
constexpr COLORREF kImageColor = RGB(250, 2, 1);  // no skin item has it

class ListAndTreeHandlers : public skintests::TButtonHandlersTest {
 protected:
  void SetUp() override {
    TButtonHandlersTest::SetUp();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
  }
  void TearDown() override {
    TButtonHandlersTest::TearDown();
    if (images_) ImageList_Destroy(images_);
  }
  // A list view of three columns in the view style given, with its header.
  HWND ListView(DWORD view) {
    HWND list = Foreign(WC_LISTVIEWW, L"", view, nullptr, 300, 150);
    for (int i = 0; i < 3; ++i) {
      std::wstring text = L"Column " + std::to_wstring(i);
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.cx = kColumnWidth;
      column.pszText = text.data();
      SendMessageW(list, LVM_INSERTCOLUMNW, i, LPARAM(&column));
    }
    return list;
  }
  static HWND HeaderOf(HWND list) { return HWND(SendMessageW(list, LVM_GETHEADER, 0, 0)); }
  // The screen point `x` pixels into the header, halfway down.
  static LPARAM HeaderPoint(HWND header, int x) {
    RECT r{};
    GetClientRect(header, &r);
    return MAKELPARAM(x, r.bottom / 2);
  }
  static LPARAM ScreenPoint(HWND header, int x) {
    RECT r{};
    GetClientRect(header, &r);
    POINT p{x, r.bottom / 2};
    ClientToScreen(header, &p);
    return MAKELPARAM(p.x, p.y);
  }
  // Two small images of one plain colour in the list's small-image list.
  void GiveSmallImages(HWND list) {
    images_ = ImageList_Create(16, 16, ILC_COLOR24, 2, 0);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP image = CreateCompatibleBitmap(screen, 16, 16);
    // The image list reads the bitmap's pixels only when no context holds it.
    HGDIOBJ old = SelectObject(dc, image);
    FillRectSolid(dc, Rect(0, 0, 16, 16), TColor(kImageColor));
    SelectObject(dc, old);
    for (int i = 0; i < 2; ++i) ImageList_Add(images_, image, nullptr);
    DeleteObject(image);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, LPARAM(images_));
  }
  const TsGeneralData& SectionOf(TskMainWnd* handler) const {
    return manager_->Model().GeneralData()[size_t(handler->SkinData->SectionIndex)];
  }

  HIMAGELIST images_ = nullptr;
};

// The header is hooked through the library's window procedure and its property, as every foreign window
// is, and gets its own procedure back when the skin goes, or is let go when it is destroyed.
TEST_F(ListAndTreeHandlers, HeaderHookedAsEveryForeignWindow) {
  HWND list = ListView(LVS_REPORT);
  HWND header = HeaderOf(list);
  ASSERT_TRUE(header);
  const LONG_PTR ownProc = GetWindowLongPtrW(header, GWLP_WNDPROC);
  std::vector<std::string> ownProps;
  EnumPropsExA(header, &skintests::CollectProp, reinterpret_cast<LPARAM>(&ownProps));
  TskMainWnd* handler = Create<TskListViewWnd>(list, nullptr, nullptr, AnsiString("EDIT"), false);
  auto* lists = static_cast<TskListViewWnd*>(handler);
  EXPECT_EQ(lists->HeaderWnd, header);
  EXPECT_TRUE(IsForeignWindowHooked(header));
  EXPECT_EQ(GetWndHandler(header), lists->HeaderStub.get());
  EXPECT_EQ(lists->HeaderOrigProc.Proc, reinterpret_cast<WNDPROC>(ownProc));

  DetachWndHandler(list, /*freeIt=*/false, /*frameChanged=*/false, handler);
  EXPECT_EQ(GetWindowLongPtrW(header, GWLP_WNDPROC), ownProc);
  EXPECT_EQ(GetWndHandler(header), nullptr);
  std::vector<std::string> props;
  EnumPropsExA(header, &skintests::CollectProp, reinterpret_cast<LPARAM>(&props));
  EXPECT_EQ(props, ownProps);
  EXPECT_EQ(lists->HeaderWnd, nullptr);
  Free(handler);

  // The skin goes and comes back: the header with it.
  auto* again = Handle<TskListViewWnd>(list, nullptr, "EDIT");
  SendMessageW(list, SkinCommandMessage, SkinCommandParam(CmdRemoveSkin), LPARAM(manager_.get()));
  EXPECT_EQ(GetWindowLongPtrW(header, GWLP_WNDPROC), ownProc);
  SendMessageW(list, SkinCommandMessage, SkinCommandParam(CmdRefresh), LPARAM(manager_.get()));
  EXPECT_TRUE(IsForeignWindowHooked(header));

  // Destroyed under a hooked header: the handler forgets it and goes on serving the list.
  ASSERT_EQ(again->HeaderWnd, header);
  DestroyWindow(header);
  EXPECT_EQ(again->HeaderWnd, nullptr);
  EXPECT_EQ(again->HeaderStub.get(), nullptr);
  SendMessageW(list, WM_PAINT, 0, 0);
}

// A header created later is hooked when none is; one created beside a hooked header ends that hook.
TEST_F(ListAndTreeHandlers, HeaderCreatedLater) {
  HWND list = ListView(LVS_REPORT);
  HWND first = HeaderOf(list);
  auto* handler = Handle<TskListViewWnd>(list, nullptr, "EDIT");
  auto newHeader = [&] {
    return CreateWindowExW(0, WC_HEADERW, L"", WS_CHILD, 0, 0, 100, 20, list, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  };
  HWND second = newHeader();
  EXPECT_EQ(handler->HeaderWnd, nullptr);
  EXPECT_FALSE(IsForeignWindowHooked(first));
  EXPECT_FALSE(IsForeignWindowHooked(second));
  HWND third = newHeader();
  EXPECT_EQ(handler->HeaderWnd, third);
  EXPECT_TRUE(IsForeignWindowHooked(third));
}

// Outside report style the header's messages go straight to its own procedure: it is neither painted
// nor hot-tracked.
TEST_F(ListAndTreeHandlers, HeaderLeftAloneOutsideReportStyle) {
  struct Row {
    const char* name;
    DWORD view;
    bool skinned;
  };
  const Row rows[] = {{"report", LVS_REPORT, true}, {"icons", LVS_ICON, false}, {"list", LVS_LIST, false}};
  ForEachRow(rows, [&](const Row& r) {
    HWND list = ListView(LVS_REPORT);
    HWND header = HeaderOf(list);
    skintests::TProcRecorder under(header, skintests::TProcRecorder::Under);
    auto* handler = Handle<TskListViewWnd>(list, nullptr, "EDIT");
    SetWindowLongPtrW(list, GWL_STYLE, (GetWindowLongPtrW(list, GWL_STYLE) & ~LVS_TYPEMASK) | r.view);
    under.Clear();
    SendMessageW(header, WM_PAINT, 0, 0);
    SendMessageW(header, WM_ERASEBKGND, 0, 0);
    EXPECT_EQ(under.Seen(WM_PAINT).empty(), r.skinned);
    EXPECT_EQ(under.Seen(WM_ERASEBKGND).empty(), r.skinned);
    SendMessageW(header, WM_NCHITTEST, 0, ScreenPoint(header, kColumnWidth + 10));
    EXPECT_EQ(handler->HotColumn, r.skinned ? 1 : -1);
    // The list's own hit test ends the header's hot look.
    SendMessageW(list, WM_NCHITTEST, 0, 0);
    EXPECT_EQ(handler->HotColumn, -1);
    DestroyWindow(list);
  });
}

// A press on a column makes it the pressed one until the button is released; a press on a divider
// resizes and presses no column.
TEST_F(ListAndTreeHandlers, HeaderPressedColumn) {
  struct Row {
    const char* name;
    int x;
    int pressed;
  };
  const Row rows[] = {
      {"first column", 10, 0},
      {"second column", kColumnWidth + 20, 1},
      {"the divider between them", kColumnWidth, -1},
  };
  ForEachRow(rows, [&](const Row& r) {
    HWND list = ListView(LVS_REPORT);
    HWND header = HeaderOf(list);
    auto* handler = Handle<TskListViewWnd>(list, nullptr, "EDIT");
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, HeaderPoint(header, r.x));
    EXPECT_EQ(handler->PressedColumn, r.pressed);
    SendMessageW(header, WM_LBUTTONUP, 0, HeaderPoint(header, r.x));
    EXPECT_EQ(handler->PressedColumn, -1);
    DestroyWindow(list);
  });
}

// A column image of index 0 is not shown; 1 and above are.
TEST_F(ListAndTreeHandlers, HeaderImageFromIndexOne) {
  HWND list = ListView(LVS_REPORT);
  HWND header = HeaderOf(list);
  GiveSmallImages(list);
  for (int column = 0; column < 2; ++column) {
    HDITEMW item{};
    item.mask = HDI_FORMAT | HDI_IMAGE;
    item.fmt = HDF_LEFT | HDF_STRING | HDF_IMAGE;
    item.iImage = column;
    SendMessageW(header, HDM_SETITEMW, column, LPARAM(&item));
  }
  auto* handler = Handle<TskListViewWnd>(list, nullptr, "EDIT");
  RECT r{};
  GetClientRect(header, &r);
  TOwned<TBitmap> painted = CreateBmp32(r.right, r.bottom);
  handler->PaintHeader(painted->Canvas()->Handle());
  const std::uint32_t image =
      GetRValue(kImageColor) << 16 | GetGValue(kImageColor) << 8 | GetBValue(kImageColor);
  auto imagePixels = [&](int column) {
    int count = 0;
    for (std::uint32_t p :
         skintests::PixelsOf(painted.get(), column * kColumnWidth, 0, kColumnWidth, r.bottom))
      count += p == image;
    return count;
  };
  EXPECT_EQ(imagePixels(0), 0);
  EXPECT_GT(imagePixels(1), 0);
}

// A printed report shows its header as the skin paints it, inside the list's frame.
TEST_F(ListAndTreeHandlers, PrintedReportShowsTheSkinnedHeader) {
  HWND list = ListView(LVS_REPORT);
  HWND header = HeaderOf(list);
  auto* handler = Handle<TskListViewWnd>(list, nullptr, "EDIT");
  SetWindowLongPtrW(list, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
  SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  ASSERT_GT(handler->EdgeLeft, 0);
  RECT r{};
  GetClientRect(header, &r);
  TOwned<TBitmap> painted = CreateBmp32(r.right, r.bottom);
  handler->PaintHeader(painted->Canvas()->Handle());
  RECT window{}, client{};
  GetWindowRect(list, &window);
  GetClientRect(list, &client);
  // What of the header lies inside the list's client area.
  const int w = std::min<int>(r.right, client.right), h = r.bottom;
  const skintests::TPixels printed = skintests::Printed(list);
  skintests::TPixels printedHeader;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      printedHeader.push_back(
          printed[size_t((y + handler->EdgeLeft) * (window.right - window.left) + x + handler->EdgeLeft)]);
  EXPECT_EQ(printedHeader, skintests::PixelsOf(painted.get(), 0, 0, w, h));
}

// The list takes its section's colours and gives back its own when the skin goes.
TEST_F(ListAndTreeHandlers, ListViewColors) {
  HWND list = ListView(LVS_REPORT);
  const COLORREF ownBack = RGB(1, 2, 3), ownText = RGB(4, 5, 6);
  SendMessageW(list, LVM_SETBKCOLOR, 0, ownBack);
  SendMessageW(list, LVM_SETTEXTCOLOR, 0, ownText);
  TskMainWnd* handler = Create<TskListViewWnd>(list, nullptr, nullptr, AnsiString("EDIT"), false);
  skintests::Printed(list);  // the first paint gives the skin's look
  const TsGeneralData& section = SectionOf(handler);
  EXPECT_EQ(COLORREF(SendMessageW(list, LVM_GETBKCOLOR, 0, 0)), ColorToRGB(section.Props[0].Color));
  EXPECT_EQ(COLORREF(SendMessageW(list, LVM_GETTEXTCOLOR, 0, 0)), ColorToRGB(section.Props[0].FontColor[0]));
  DetachWndHandler(list, /*freeIt=*/true, /*frameChanged=*/false, handler);
  EXPECT_EQ(COLORREF(SendMessageW(list, LVM_GETBKCOLOR, 0, 0)), ownBack);
  EXPECT_EQ(COLORREF(SendMessageW(list, LVM_GETTEXTCOLOR, 0, 0)), ownText);
}

// A thumb dragged over a report scrolls it by as many rows as the position moved since the last one sent.
TEST_F(ListAndTreeHandlers, ReportFollowsTheDraggedThumb) {
  HWND list = ListView(LVS_REPORT);
  for (int i = 0; i < 60; ++i) {
    std::wstring text = L"Item " + std::to_wstring(i);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = text.data();
    SendMessageW(list, LVM_INSERTITEMW, 0, LPARAM(&item));
  }
  Handle<TskListViewWnd>(list, nullptr, "EDIT");
  const int savedTrack = ScrollLastTrackPos;
  ScopeGuard restoreTrack([&] { ScrollLastTrackPos = savedTrack; });
  struct Row {
    const char* name;
    int lastSent, position;
    int top;
  };
  const Row rows[] = {
      {"five rows down", 0, 5, 5},
      {"the position last sent moves nothing", 5, 5, 5},
      {"two rows back up", 5, 3, 3},
  };
  ForEachRow(rows, [&](const Row& r) {
    ScrollLastTrackPos = r.lastSent;
    SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, r.position), 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), r.top);
  });
}

// A list whose items need a horizontal bar from the start shows the skin's bar from its first paint: the
// list lays its items out then and sets its bars, which the system draws in its own look.
TEST_F(ListAndTreeHandlers, AListsFirstPaintShowsTheSkinsBar) {
  form_->Show();
  HWND list = Foreign(WC_LISTVIEWW, L"", LVS_LIST, nullptr, 300, 150);
  for (int i = 0; i < 60; ++i) {
    std::wstring text = L"Item " + std::to_wstring(i);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = text.data();
    SendMessageW(list, LVM_INSERTITEMW, 0, LPARAM(&item));
  }
  TskMainWnd* created = Create<TskListViewWnd>(list, nullptr, nullptr, AnsiString("EDIT"), true);
  ScopeGuard detach([&] { DetachWndHandler(list, /*freeIt=*/true, /*frameChanged=*/false, created); });
  auto* handler = static_cast<TskListViewWnd*>(created);
  UpdateWindow(list);
  ASSERT_TRUE(handler->HorzBar && handler->HorzBar->Shown);
  const TRect bar = GetHorzBarRect(list);
  const int arrow = GetScrollBarMetric(handler->HorzBar.get(), 0, /*fromSkin=*/true);
  RECT w{};
  GetWindowRect(list, &w);
  // What the window shows at screen point `p`, read back from its window DC.
  const auto shown = [&](TPoint p) {
    TOwned<TBitmap> copy = CreateBmp32(1, 1);
    HDC dc = GetWindowDC(list);
    BitBlt(copy->Canvas()->Handle(), 0, 0, 1, 1, dc, p.X - w.left, p.Y - w.top, SRCCOPY);
    ReleaseDC(list, dc);
    GdiFlush();
    return ReadPixel32(copy.get(), 0, 0) & 0xFFFFFF;
  };
  struct Row {
    const char* name;
    TPoint at;
    const char* section;
  } rows[] = {
      {"right arrow", TPoint{bar.Right - 2, bar.Bottom - 2}, "SCROLLBTNRIGHT"},
      {"track after the thumb", TPoint{bar.Right - arrow - 3, (bar.Top + bar.Bottom) / 2}, "SCROLLBAR2H"},
  };
  ForEachRow(rows, [&](const Row& r) { EXPECT_EQ(shown(r.at), skintests::SectionPixel(r.section, 0)); });
}

// A tree erases to its section's colour and shows its system colour again when the skin goes.
TEST_F(ListAndTreeHandlers, TreeViewColors) {
  HWND tree = Foreign(WC_TREEVIEWW, L"", 0, nullptr, 200, 120);
  const COLORREF native = COLORREF(SendMessageW(tree, TVM_GETBKCOLOR, 0, 0));
  TskMainWnd* handler = Create<TskTreeViewWnd>(tree, nullptr, nullptr, AnsiString("EDIT"), false);
  skintests::Printed(tree);  // the first paint gives the skin's look
  const COLORREF skin = ColorToRGB(SectionOf(handler).Props[0].Color);
  EXPECT_EQ(COLORREF(SendMessageW(tree, TVM_GETBKCOLOR, 0, 0)), skin);
  TOwned<TBitmap> erased = CreateBmp32(200, 120);
  SendMessageW(tree, WM_ERASEBKGND, WPARAM(erased->Canvas()->Handle()), 0);
  EXPECT_EQ(skintests::PixelsOf(erased.get(), 5, 5, 1, 1)[0],
            std::uint32_t(GetRValue(skin) << 16 | GetGValue(skin) << 8 | GetBValue(skin)));
  DetachWndHandler(tree, /*freeIt=*/true, /*frameChanged=*/false, handler);
  // The system's default colour, which a tree may answer as such or as the window colour.
  const COLORREF back = COLORREF(SendMessageW(tree, TVM_GETBKCOLOR, 0, 0));
  EXPECT_TRUE(back == native || (native == CLR_NONE && back == GetSysColor(COLOR_WINDOW))) << back;
}

// The edit handler marks its control opaque, but a toolkit list view keeps its own control style, and
// has it whole again when the handler goes.
TEST_F(ListAndTreeHandlers, ToolkitListViewIsNotMadeOpaque) {
  struct Row {
    const char* name;
    bool list;
  };
  const Row rows[] = {{"an edit", false}, {"a list view", true}};
  ForEachRow(rows, [&](const Row& r) {
    TWinControl* control =
        r.list ? static_cast<TWinControl*>(new TListView(form_.get())) : new TEdit(form_.get());
    control->SetParent(form_.get());
    control->SetBounds(10, 10, 200, 100);
    const TControlStyle own = control->ControlStyle();
    ASSERT_FALSE(own.Contains(csOpaque));
    TsCommonData data(control, /*createCacheBmp=*/true);
    TskMainWnd* handler =
        r.list ? static_cast<TskMainWnd*>(
                     Create<TskListViewWnd>(control->Handle(), &data, nullptr, AnsiString("EDIT"), false))
               : Create<TskEditWnd>(control->Handle(), &data, nullptr, AnsiString("EDIT"), false);
    EXPECT_EQ(control->ControlStyle().Contains(csOpaque), !r.list);
    DetachWndHandler(control->Handle(), /*freeIt=*/true, /*frameChanged=*/false, handler);
    EXPECT_EQ(control->ControlStyle(), own);
  });
}

}  // namespace
}  // namespace tk
