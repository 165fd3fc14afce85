// The tab-control handlers over real "SysTabControl32" windows with the generated test skin active and
// sections of the tests' own: frame and tab sections by tab position, the tabs' drawing order, the tab
// texts turned on the sides, and the scroll arrows a control gains. Texts are compared by their area.
#include <gtest/gtest.h>

#include "skins/controls/tests/win32/ButtonTestWindows.h"
// clang-format off: the system header needs the Windows types first
#include <commctrl.h>
// clang-format on

#include <string>
#include <utility>
#include <vector>

#include "skins/controls/win32/PageWnd.h"
#include "skins/controls/win32/SpinWnd.h"
#include "skins/controls/win32/TabGeometry.h"
#include "skins/controls/win32/TabWnd.h"
#include "skins/core/tests/win32/TestSkinPixels.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "tests/support/Table.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/rtl/Strings.h"

namespace tk {
namespace {

using skintests::DifferingArea;
using skintests::PixelsOf;
using skintests::Printed;
using skintests::TPixels;
using testsupport::ForEachRow;

// An active tab overlaps the frame and its neighbours; an inactive one reaches under the frame.
TEST(TabGeometry, SkinnedTabRectGrowsByPositionAndState) {
  struct Row {
    const char* name;
    DWORD style;
    bool active;
    TRect rect;
  };
  const TRect system{10, 20, 60, 40};
  const Row rows[] = {
      {"top, active", 0, true, TRect{8, 18, 62, 42}},
      {"top, inactive", 0, false, TRect{10, 20, 59, 44}},
      {"bottom, active", TCS_BOTTOM, true, TRect{8, 17, 62, 41}},
      {"bottom, inactive", TCS_BOTTOM, false, TRect{10, 18, 59, 40}},
      {"left, active", TCS_VERTICAL, true, TRect{9, 18, 63, 41}},
      {"left, inactive", TCS_VERTICAL, false, TRect{10, 19, 63, 40}},
      {"right, active", TCS_VERTICAL | TCS_RIGHT, true, TRect{7, 18, 61, 42}},
      {"right, inactive", TCS_VERTICAL | TCS_RIGHT, false, TRect{8, 19, 59, 40}},
      {"buttons stay", TCS_BUTTONS, true, system},
  };
  ForEachRow(rows, [&](const Row& r) { EXPECT_EQ(SkinnedTabRect(system, r.style, r.active), r.rect); });
  EXPECT_EQ(SkinnedTabRect(TRect{}, 0, true), TRect{}) << "an empty rectangle stays empty";
}

// Row 1 is the farthest from the pages; a tab size of 0 cannot divide the strip into rows.
TEST(TabGeometry, RowOfATab) {
  struct Row {
    const char* name;
    TTabPosition position;
    TRect tab;
    TSize size;
    int rows, row;
  };
  const TRect strip{0, 100, 200, 140};  // the strip of bottom tabs, rows of 20
  const Row rows[] = {
      {"top, first row", TTabPosition::Top, TRect{0, 2, 50, 22}, {50, 20}, 2, 1},
      {"top, second row", TTabPosition::Top, TRect{0, 22, 50, 42}, {50, 20}, 2, 2},
      {"bottom, next to the pages", TTabPosition::Bottom, TRect{0, 100, 50, 120}, {50, 20}, 2, 2},
      {"bottom, outer row", TTabPosition::Bottom, TRect{0, 120, 50, 140}, {50, 20}, 2, 1},
      {"one row", TTabPosition::Top, TRect{0, 22, 50, 42}, {50, 20}, 1, 1},
      {"tabs of no height", TTabPosition::Top, TRect{0, 22, 50, 22}, {50, 0}, 2, 1},
      {"tabs of no width", TTabPosition::Right, TRect{150, 0, 150, 50}, {0, 50}, 3, 1},
      {"beyond the last row", TTabPosition::Top, TRect{0, 90, 50, 110}, {50, 20}, 2, 2},
  };
  ForEachRow(rows, [&](const Row& r) { EXPECT_EQ(TabRow(r.tab, r.position, r.size, strip, r.rows), r.row); });
}

// A tab handler that writes down which tab it draws in which state, in order.
class TRecordingTabWnd : public TskTabControlWnd {
 public:
  TK_CLASS(TRecordingTabWnd)
  using TskTabControlWnd::TskTabControlWnd;
  std::vector<std::pair<int, int>> Drawn;

 protected:
  void DrawTab(int index, int state, TBitmap* target, TPoint origin) override {
    Drawn.emplace_back(index, state);
    TskTabControlWnd::DrawTab(index, state, target, origin);
  }
};
TK_IMPLEMENT_CLASS(TRecordingTabWnd, TskTabControlWnd)

// The middle of a section's face: of the page frame of each position, or of the check box's section.
std::uint32_t Face(const char* section) { return skintests::SectionPixel(section, 0); }

class TabHandlers : public skintests::TButtonHandlersTest {
 protected:
  void SetUp() override {
    TButtonHandlersTest::SetUp();
    if (!SkinApplied()) return;
    INITCOMMONCONTROLSEX init{sizeof init, ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&init);
    ASSERT_GE(manager_->Model().ConstIndexes.TabTopMask, 0);
    ASSERT_GE(manager_->Model().ConstIndexes.TabRightMask, 0);
  }
  HWND Tabs(DWORD style, int count, const wchar_t* text = L"Tab", int w = 240, int h = 160) {
    HWND tabs = Foreign(WC_TABCONTROLW, L"", WS_CLIPSIBLINGS | style, nullptr, w, h);
    for (int i = 0; i < count; ++i) {
      std::wstring caption = text;
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = caption.data();
      SendMessageW(tabs, TCM_INSERTITEMW, i, LPARAM(&item));
    }
    return tabs;
  }
  // The colour of section `name`'s item in `state`, at the middle of its left edge, painted alone.
  TPixels ItemEdge(const char* name, int state, int w, int h) {
    TOwned<TBitmap> bmp = CreateBmp32(w, h);
    PaintSectionItem(manager_->Model().GetSectionIndex(name), name, TsBackgroundCache{}, -1, -1,
                     manager_.get(), bmp.get(), TPoint{0, 0}, TRect{0, 0, w, h}, state);
    return PixelsOf(bmp.get(), 0, h / 2, 1, 1);
  }
};

TEST_F(TabHandlers, AControlWithoutTabsIsOneCheckBoxFace) {
  HWND tabs = Tabs(0, 0);
  auto* handler = Handle<TskTabControlWnd>(tabs, nullptr, "PAGECONTROL");
  const TPixels printed = Printed(tabs);
  EXPECT_EQ(handler->SkinData->SectionIndex, manager_->Model().GetSectionIndex("CHECKBOX"));
  for (std::size_t at : {std::size_t(0), printed.size() / 2 + 120, printed.size() - 1})
    EXPECT_EQ(printed[at], Face("CHECKBOX")) << at;
}

// Each position takes its own frame and tab sections; the frame shows over the tabs' inner edge.
TEST_F(TabHandlers, TabsAndFrameTakeTheSectionsOfTheirPosition) {
  struct Row {
    const char* name;
    DWORD style;
    const char* tab;
    const char* frame;
  };
  const Row rows[] = {
      {"top", 0, "TABTOP", "PAGECONTROL"},
      {"right", TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE, "TABRIGHT", "PAGECONTROLRIGHT"},
  };
  ForEachRow(rows, [&](const Row& r) {
    HWND tabs = Tabs(r.style, 3);
    SendMessageW(tabs, TCM_SETCURSEL, 0, 0);
    auto* handler = Handle<TskTabControlWnd>(tabs, nullptr, "PAGECONTROL");
    const TPixels printed = Printed(tabs);
    const int width = handler->WindowSize.X;
    EXPECT_EQ(handler->SkinData->SectionIndex, manager_->Model().GetSectionIndex(r.frame));
    TRect page;
    handler->GetPageRect(page);
    EXPECT_EQ(printed[std::size_t((page.Top + page.Bottom) / 2 * width + (page.Left + page.Right) / 2)],
              Face(r.frame))
        << "the page frame";
    // The last tab's outer edge, which neither the selected first tab nor the frame overlaps.
    const TRect inactive = handler->TabRect(2, false);
    ASSERT_FALSE(IsRectEmpty(inactive));
    const int y = (inactive.Top + inactive.Bottom) / 2;
    EXPECT_EQ(TPixels{printed[std::size_t(y * width + inactive.Right - 1)]},
              ItemEdge(r.tab, 0, RectWidth(inactive), RectHeight(inactive)))
        << "an inactive tab's edge";
    const TRect active = handler->TabRect(0, true);
    EXPECT_EQ(TPixels{printed[std::size_t((active.Top + active.Bottom) / 2 * width + active.Left)]},
              ItemEdge(r.tab, 2, RectWidth(active), RectHeight(active)))
        << "the selected tab's edge";
  });
}

// Inactive tabs go row by row from the farthest; the selected tab comes last, over the frame it opens
// into, while an inactive tab's inner edge stays under the frame.
TEST_F(TabHandlers, TheSelectedTabIsDrawnLastOverTheFrame) {
  HWND tabs = Tabs(TCS_MULTILINE, 8, L"A longer tab", 240, 160);
  ASSERT_GE(SendMessageW(tabs, TCM_GETROWCOUNT, 0, 0), 2);
  SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
  auto* handler = Handle<TRecordingTabWnd>(tabs, nullptr, "PAGECONTROL");
  const TPixels printed = Printed(tabs);
  ASSERT_FALSE(handler->Drawn.empty());
  EXPECT_EQ(handler->Drawn.back(), std::make_pair(1, 2)) << "the selected tab last, active";
  int lastRow = 1;
  for (std::size_t i = 0; i + 1 < handler->Drawn.size(); ++i) {
    EXPECT_EQ(handler->Drawn[i].second, 0) << "inactive tabs in the normal state";
    const int row = handler->TabRowOf(handler->Drawn[i].first);
    EXPECT_GE(row, lastRow) << "tab " << handler->Drawn[i].first << " drawn after a nearer row's";
    lastRow = row;
  }
  EXPECT_EQ(lastRow, int(SendMessageW(tabs, TCM_GETROWCOUNT, 0, 0))) << "every row drawn";

  const int width = handler->WindowSize.X;
  TRect frame;
  handler->GetPageFrameRect(frame);
  const TRect active = handler->TabRect(1, true);
  ASSERT_GT(active.Bottom, frame.Top) << "the selected tab reaches into the frame";
  const TPixels tabBottom{
      printed[std::size_t((active.Bottom - 1) * width + (active.Left + active.Right) / 2)]};
  EXPECT_NE(tabBottom, TPixels{Face("PAGECONTROL")}) << "the selected tab over the frame";
  for (int i = 0; i < 8; ++i) {
    const TRect inactive = handler->TabRect(i, false);
    if (i == 1 || inactive.Bottom <= frame.Top) continue;
    EXPECT_EQ(printed[std::size_t(frame.Top * width + (inactive.Left + inactive.Right) / 2)],
              skintests::FramePixel("PAGECONTROL", 0))
        << "the frame's border over tab " << i;
  }
}

// Texts on the right run down the tab (turned by -900), texts on top along it: with tabs of one fixed
// size, the pixels a text adds are taller than wide on the right and wider than tall on top.
TEST_F(TabHandlers, SideTabTextsAreTurned) {
  struct Row {
    const char* name;
    DWORD style;
    bool tall;
  };
  const Row rows[] = {
      {"top", 0, false},
      {"right", TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE, true},
  };
  ForEachRow(rows, [&](const Row& r) {
    const auto printedWith = [&](const wchar_t* text) {
      HWND tabs = Tabs(r.style | TCS_FIXEDWIDTH, 1, text);
      // The same tab whatever its text: the size is given in the system's horizontal terms.
      SendMessageW(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(120, 30));
      Handle<TskTabControlWnd>(tabs, nullptr, "PAGECONTROL");
      RECT w{};
      GetWindowRect(tabs, &w);
      std::pair<TPixels, int> result{Printed(tabs), int(w.right - w.left)};
      DestroyWindow(tabs);
      return result;
    };
    const auto [blank, width] = printedWith(L"");
    const auto [written, width2] = printedWith(L"WWWWWWWW");
    ASSERT_EQ(width, width2);
    const TRect text = DifferingArea(blank, written, width);
    ASSERT_FALSE(IsRectEmpty(text));
    EXPECT_EQ(RectHeight(text) > RectWidth(text), r.tall) << RectWidth(text) << " x " << RectHeight(text);
  });
  LOGFONTW font{};
  font.lfHeight = -11;
  font.lfWeight = FW_BOLD;
  std::wcscpy(font.lfFaceName, L"MS Sans Serif");
  const LOGFONTW turned = TurnedTabFont(font, TabTextEscapement(TTabPosition::Right));
  EXPECT_EQ(turned.lfEscapement, -900);
  EXPECT_EQ(turned.lfWeight, FW_NORMAL);
  EXPECT_EQ(turned.lfHeight, -11);
  EXPECT_STREQ(turned.lfFaceName, L"Arial") << "the bitmap face cannot turn";
}

// More tabs than fit bring the system's scroll arrows; the next size change or paint skins them.
TEST_F(TabHandlers, ScrollArrowsGetASpinHandler) {
  struct Row {
    const char* name;
    void (*after)(HWND);
  };
  const Row rows[] = {
      {"a size change", [](HWND w) { SetWindowPos(w, nullptr, 0, 0, 200, 120, SWP_NOMOVE | SWP_NOZORDER); }},
      {"a paint", [](HWND w) { Printed(w); }},
  };
  ForEachRow(rows, [&](const Row& r) {
    HWND tabs = Tabs(0, 0);
    auto* handler = Handle<TskTabControlWnd>(tabs, nullptr, "PAGECONTROL");
    for (int i = 0; i < 30; ++i) {
      TCITEMW item{};
      wchar_t text[] = L"A tab";
      item.mask = TCIF_TEXT;
      item.pszText = text;
      SendMessageW(tabs, TCM_INSERTITEMW, i, LPARAM(&item));
    }
    HWND arrows = FindWindowExW(tabs, nullptr, UPDOWN_CLASSW, nullptr);
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(handler->ArrowsHandler.get(), nullptr);
    r.after(tabs);
    ASSERT_NE(handler->ArrowsHandler.get(), nullptr);
    EXPECT_EQ(handler->ArrowsHandler->HandledWnd, arrows);
    EXPECT_EQ(handler->ArrowsHandler->SkinData->SkinSection(), "UPDOWNBTN");
    EXPECT_EQ(SendSkinCommand(arrows, CmdIsHandled, 0), 1);
    SendMessageW(tabs, SkinCommandMessage, SkinCommandParam(CmdRemoveSkin), LPARAM(manager_.get()));
    EXPECT_EQ(handler->ArrowsHandler.get(), nullptr) << "the arrows' handler goes with the skin";
    EXPECT_EQ(SendSkinCommand(arrows, CmdIsHandled, 0), 0);
  });
}

// A page control gives each child window one page handler, kept in the library's list until it is freed or
// the control's handler goes.
TEST_F(TabHandlers, PageHandlersServeEachPageOnce) {
  HWND otherTabs = Tabs(0, 1);
  HWND otherPage = Foreign(L"STATIC", L"", 0, otherTabs, 100, 60);
  Handle<TskPageControlWnd>(otherTabs, nullptr, "PAGECONTROL");
  HWND tabs = Tabs(0, 2);
  HWND first = Foreign(L"STATIC", L"", 0, tabs, 100, 60);
  HWND second = Foreign(L"STATIC", L"", 0, tabs, 100, 60);
  const std::size_t before = PageHandlers().size();
  Handle<TskPageControlWnd>(tabs, nullptr, "PAGECONTROL");
  ASSERT_EQ(PageHandlers().size(), before + 2);
  SendMessageW(tabs, WM_NCPAINT, 1, 0);
  EXPECT_EQ(PageHandlers().size(), before + 2) << "a page already served gets no second handler";
  EXPECT_EQ(SendSkinCommand(first, CmdIsHandled, 0), 1);
  EXPECT_EQ(SendSkinCommand(second, CmdIsHandled, 0), 1);

  // The control's handler freed (its skin removed), its pages are left as the system made them; another
  // control's page keeps its handler.
  handlers_.pop_back();
  EXPECT_EQ(PageHandlers().size(), before);
  for (HWND page : {first, second}) {
    EXPECT_EQ(SendSkinCommand(page, CmdIsHandled, 0), 0);
    EXPECT_EQ(GetPropW(page, L"ux_subapp"), nullptr) << "the page has its visual style back";
  }
  EXPECT_EQ(SendSkinCommand(otherPage, CmdIsHandled, 0), 1);
  FreePageHandlers();
  EXPECT_TRUE(PageHandlers().empty());
}

// The sheets of a toolkit page control get page handlers; a page shows the page control's frame behind it.
TEST_F(TabHandlers, ToolkitSheetsShowTheFrameBehindThem) {
  auto* pages = new TPageControl(form_.get());
  pages->SetParent(form_.get());
  pages->SetBounds(10, 10, 240, 160);
  for (const char16_t* caption : {u"First", u"Second"}) {
    auto* sheet = new TTabSheet(form_.get());
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
    sheet->HandleNeeded();
  }
  std::unique_ptr<TsCommonData> data(new TsCommonData(pages, /*createCacheBmp=*/true));
  const std::size_t before = PageHandlers().size();
  Handle<TskPageControlWnd>(pages->Handle(), data.get(), "PAGECONTROL");
  ASSERT_EQ(PageHandlers().size(), before + 2);
  EXPECT_EQ(PageHandlers()[before]->Page, pages->Pages(0));
  EXPECT_EQ(PageHandlers()[before + 1]->Page, pages->Pages(1));
  pages->SetActivePage(pages->Pages(0));
  Printed(pages->Handle());
  HWND sheet = pages->Pages(0)->Handle();
  const TPixels page = Printed(sheet);
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page[page.size() / 2], Face("PAGECONTROL")) << "the frame behind the page";

  // An owner-drawn control draws each tab's content itself, onto the skin's tab, the active one last.
  static std::vector<std::pair<int, bool>> drawn;
  drawn.clear();
  pages->SetOwnerDraw(true);
  pages->OnDrawTab = TDrawTabEvent(
      +[](TCustomTabControl*, int index, const TRect&, bool active) { drawn.emplace_back(index, active); });
  Printed(pages->Handle());
  EXPECT_EQ(drawn, (std::vector<std::pair<int, bool>>{{1, false}, {0, true}}));
  handlers_.clear();
  FreePageHandlers();
}

}  // namespace
}  // namespace tk
