// The scroll handler over a real window with both standard bars, with the generated test skin and bar
// sections of plain colours: the room it keeps for its bars, the hit codes along them, the skin's pixels
// where the system would draw its own, presses with auto-repeat driven by sending the timers, thumb drags
// to either end, and what a window that keeps its scroll information itself gets.
#include "skins/controls/win32/ScrollWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "skins/controls/tests/win32/TestHandlerWindows.h"
#include "skins/controls/win32/ScrollBar.h"
#include "skins/controls/win32/ScrollBarPainting.h"
#include "skins/controls/win32/ScrollBarRects.h"
#include "skins/controls/win32/ScrollHandlers.h"
#include "skins/controls/win32/ScrollTracking.h"
#include "skins/core/SkinColors.h"
#include "skins/core/SkinModel.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/tests/win32/TestSkinPixels.h"
#include "skins/core/tests/win32/TestWindowClass.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Memo.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/rtl/Strings.h"
#include "tools/samples/PrintedPixels.h"

namespace tk::scrollwnd {
namespace {

using testsupport::ForEachRow;

constexpr TColor kFaceColor = 0x102030;  // the generator's ONESTATE section: the window's own face

// ColorToRGB gives a COLORREF, which holds blue in the high byte, while a 32-bit bitmap pixel
// holds red there. The swap makes the two comparable: 0x102030 becomes 0x302010. The mask drops
// the top byte, as ShownPixel does.
Cardinal PixelOf(TColor color) { return SwapRB(Cardinal(ColorToRGB(color))) & 0xFFFFFF; }
Cardinal NormalPixel(const char* section) { return skintests::SectionPixel(section, 0); }
// State 1 is what the tests below expect both for a hovered thumb and for a pressed arrow.
Cardinal HotPixel(const char* section) { return skintests::SectionPixel(section, 1); }

// The scrolled window's own procedure: records the scroll messages it gets and, when told, keeps its scroll
// information itself (answers CmdScrollBefore with 1).
struct TSeenScroll {
  UINT Msg;
  int Code;
  int Pos;  // wParam's high word
  LPARAM LParam;
  int InfoPos;  // the bar's position when the message came
};
// The window procedure has no way to reach the fixture, so what it sees goes into globals. They
// outlive a test, which is why SetUp clears them.
std::vector<TSeenScroll> seenScrolls;
std::vector<UINT> seenOther;
bool keepsScrollInfo = false;

LRESULT CALLBACK ScrolledProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
    // The position is read while the message is being handled, so a test can tell whether the
    // system's scroll information was already updated when the window was told.
    seenScrolls.push_back({msg, LOWORD(wParam), HIWORD(wParam), lParam,
                           GetScrollPos(wnd, msg == WM_HSCROLL ? SB_HORZ : SB_VERT)});
    // The procedure never moves the bar itself, so a changed InfoPos can only come from the code
    // that sent the message.
    return 0;
  }
  // The command travels in the high word of wParam. This question is answered before the logging
  // below, so it never shows up in seenOther.
  if (msg == SkinCommandMessage && HIWORD(wParam) == CmdScrollBefore) return keepsScrollInfo ? 1 : 0;
  seenOther.push_back(msg);
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

// Client coordinates of screen point `p` for a mouse message's lParam.
LPARAM ClientLParam(HWND wnd, TPoint p) {
  POINT c{p.X, p.Y};
  ScreenToClient(wnd, &c);
  // Word keeps the low 16 bits, so a point left of or above the client area survives as a negative
  // 16-bit value. Drags past the start of a bar depend on that.
  return MAKELPARAM(Word(c.x), Word(c.y));
}
TPoint Center(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// SetUp provides the skin, the host form and the skin data; a test then calls MakeWindow or builds
// its own window. Tests that loop over rows detach the handler and destroy the window at the end
// of each row, and TearDown clears up whatever is left.
class ScrollWnd : public skintests::SkinnedTest {
 protected:
  void SetUp() override {
    // The static makes the registration run once per process. Windows refuses a second
    // registration of the same class name, so later tests reuse the first result.
    static const bool registered = skintests::RegisterTestClass(L"SkinScrollTestWindow", &ScrolledProc) != 0;
    ASSERT_TRUE(registered);
    seenScrolls.clear();
    seenOther.clear();
    keepsScrollInfo = false;
    // Hover, press and timer state live in globals shared by all scroll handlers, so each test has
    // to start from a known state.
    ResetScrollTracking();
    // The system's answer whether a bar is disabled.
    savedBindings_ = SkinBindings();
    // The binding is set before the base fixture runs, and TearDown puts the saved set back only
    // after the base has finished. The tests with disabled bars rely on the system's real answer.
    SkinBindings().GetScrollBarInfo = &::GetScrollBarInfo;
    SkinnedTest::SetUp();
    if (!SkinApplied()) return;
    // A negative index means that the skin has no such item, and then the thumb pixels checked
    // below would have no source.
    ASSERT_GE(manager_->Model().ConstIndexes.SliderV, 0);
    form_ = Own(Create<TForm>(nullptr, CreateNew));
    form_->SetBounds(20, 20, 420, 320);
    form_->Show();
    data_ = skintests::MakeSkinData(nullptr, manager_.get(), "ONESTATE");
  }
  void TearDown() override {
    // The handler was built on the window, the skin data and the manager, so it goes before them.
    // wnd_ can already be null here, after a test that destroyed its window but left the handler
    // to be freed.
    if (handler_) DetachScrollHandler(wnd_, /*freeIt=*/true, /*frameChanged=*/false, handler_);
    if (wnd_) DestroyWindow(wnd_);
    ReleaseCapture();
    // A test cut short by a failed ASSERT between Press and Release would otherwise hand its
    // pressed part and its timers on to the next test.
    ResetScrollTracking();
    data_.reset();
    SkinnedTest::TearDown();
    SkinBindings() = savedBindings_;
  }

  // A bordered window with both bars at (x, y) of the host's client area, its bars over range
  // nMin .. nMin + 99 with a page of 10, taken over by a scroll handler.
  void MakeWindow(int x, int y, int w, int h, int nMin = 0, DWORD exStyle = 0) {
    wnd_ = CreateWindowExW(exStyle, L"SkinScrollTestWindow", L"",
                           WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL, x, y, w, h,
                           form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(wnd_, nullptr);
    // With a page of 10 the last position a bar can reach is nMax - nPage + 1, so 90 for nMin 0
    // and 100 for nMin 10.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, nMin, nMin + 99, 10, nMin, 0};
    SetScrollInfo(wnd_, SB_HORZ, &si, FALSE);
    SetScrollInfo(wnd_, SB_VERT, &si, FALSE);
    // handler_ is a plain pointer. The handler is freed by DetachScrollHandler with freeIt set,
    // not by the fixture's destruction.
    handler_ = Create<TskScrollWnd>(wnd_, data_.get(), manager_.get(), AnsiString("ONESTATE"), true);
    UpdateWindow(form_->Handle());
  }
  TRect ScreenClient() const {
    RECT c{};
    GetClientRect(wnd_, &c);
    // The four numbers of a RECT lie in memory as two POINTs, so one call with a count of 2
    // converts both corners. The null target window stands for the screen.
    MapWindowPoints(wnd_, nullptr, reinterpret_cast<POINT*>(&c), 2);
    return TRect{c.left, c.top, c.right, c.bottom};
  }
  // WM_NCHITTEST carries screen coordinates, so the point goes in as it is, unlike in MoveTo and
  // Release.
  LRESULT HitTest(TPoint p) { return SendMessageW(wnd_, WM_NCHITTEST, 0, MAKELPARAM(Word(p.X), Word(p.Y))); }
  // The hit code is handed over by the caller, not worked out from p, so the two have to name the
  // same bar. Non-client mouse messages carry screen coordinates.
  void Press(int hitCode, TPoint p) {
    SendMessageW(wnd_, WM_NCLBUTTONDOWN, hitCode, MAKELPARAM(Word(p.X), Word(p.Y)));
  }
  // Once a press has captured the mouse, moves arrive as client messages even when the mouse is
  // over the bar or outside the window. That is why these two convert the point, which may come
  // out negative.
  void MoveTo(TPoint p) { SendMessageW(wnd_, WM_MOUSEMOVE, MK_LBUTTON, ClientLParam(wnd_, p)); }
  void Release(TPoint p) { SendMessageW(wnd_, WM_LBUTTONUP, 0, ClientLParam(wnd_, p)); }
  // What the window shows at screen point p, read back from its window DC.
  Cardinal ShownPixel(TPoint p) {
    RECT w{};
    GetWindowRect(wnd_, &w);
    TOwned<TBitmap> copy = CreateBmp32(1, 1);
    HDC dc = GetWindowDC(wnd_);
    // A window DC has its origin at the outer corner of the window, frame included, so the
    // window's top-left is subtracted and not the client area's.
    BitBlt(copy->Canvas()->Handle(), 0, 0, 1, 1, dc, p.X - w.left, p.Y - w.top, SRCCOPY);
    ReleaseDC(wnd_, dc);
    // GDI may batch its calls. The flush makes sure the copied pixel has arrived before the bitmap
    // is read.
    GdiFlush();
    return ReadPixel32(copy.get(), 0, 0) & 0xFFFFFF;
  }
  // A point 3 pixels into the vertical bar's thumb from its top-left.
  TPoint VertThumbGrip() const {
    const TRect bar = GetVertBarRect(wnd_);
    // Pos is a screen coordinate along the bar, like the rectangle passed in, and not an offset
    // from the bar's top.
    return TPoint{bar.Left + 3, GetThumbGeometry(handler_->VertBar.get(), bar).Pos + 3};
  }
  // A memo with both bars on the host, and its skin data in the plain section.
  TMemo* MakeMemo(std::unique_ptr<TsCommonData>& data) {
    // The tests free the memo themselves, and reset data first because it was built on the memo.
    auto* memo = new TMemo(form_.get());
    memo->SetParent(form_.get());
    memo->SetBounds(10, 10, 150, 100);
    memo->SetScrollBars(ssBoth);
    data = std::make_unique<TsCommonData>(memo, /*createCacheBmp=*/true);
    data->SetSkinManager(manager_.get());
    data->SetSkinSection("ONESTATE");
    data->UpdateIndexes();
    return memo;
  }
  // The codes in order of arrival, so that one comparison checks number, kind and order of the
  // messages.
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const TSeenScroll& s : seenScrolls) codes.push_back(s.Code);
    return codes;
  }

  TSkinBindings savedBindings_;
  std::unique_ptr<TsCommonData> data_;
  HWND wnd_ = nullptr;
  TskScrollWnd* handler_ = nullptr;
};

TEST_F(ScrollWnd, TheClientAreaLeavesRoomForTheSkinsBarsOnTheirSide) {
  struct Row {
    const char* name;
    DWORD exStyle;
  } rows[] = {{"right-hand vertical bar", 0}, {"left-hand vertical bar", WS_EX_LEFTSCROLLBAR}};
  ForEachRow(rows, [&](const Row& row) {
    MakeWindow(10, 10, 200, 150, 0, row.exStyle);
    const TRect client = ScreenClient();
    const TRect vert = GetVertBarRect(wnd_), horz = GetHorzBarRect(wnd_);
    // The 1 asks for the size across the bar: the width of the vertical one, the height of the
    // horizontal one. Later tests pass 0 to get the length of an arrow.
    const int v = GetScrollBarMetric(handler_->VertBar.get(), 1, false);
    const int h = GetScrollBarMetric(handler_->HorzBar.get(), 1, false);
    EXPECT_EQ(RectWidth(vert), v);
    EXPECT_EQ(RectHeight(horz), h);
    // The bars lie outside the client area and touch it. The horizontal bar runs exactly along the
    // client's bottom edge, which leaves the corner below the vertical bar to the size box.
    EXPECT_EQ(horz.Top, client.Bottom);
    EXPECT_EQ(vert.Top, client.Top);
    EXPECT_EQ(vert.Bottom, client.Bottom);
    if (row.exStyle) {
      EXPECT_EQ(vert.Right, client.Left);
      EXPECT_EQ(horz.Left, client.Left);
    } else {
      EXPECT_EQ(vert.Left, client.Right);
      EXPECT_EQ(horz.Right, client.Right);
    }
    EXPECT_EQ(handler_->EdgeLeft, 1);  // WS_BORDER
    DetachScrollHandler(wnd_, true, false, handler_);
    // Clearing wnd_ in the same step keeps TearDown from destroying the window a second time, and
    // the next row starts with a new one.
    DestroyWindow(std::exchange(wnd_, nullptr));
  });
}

TEST_F(ScrollWnd, HitCodesAlongTheBarsAndTheSizeBoxOnTheParentsCorner) {
  struct Row {
    const char* name;
    DWORD exStyle;
    LRESULT box;
  } rows[] = {{"right-hand bar", 0, HTBOTTOMRIGHT}, {"left-hand bar", WS_EX_LEFTSCROLLBAR, HTBOTTOMLEFT}};
  ForEachRow(rows, [&](const Row& row) {
    // The window fills the host's client area, so that its size box stands in the host's corner.
    RECT hostClient{};
    GetClientRect(form_->Handle(), &hostClient);
    MakeWindow(0, 0, hostClient.right, hostClient.bottom, 0, row.exStyle);
    EXPECT_EQ(HitTest(Center(GetVertBarRect(wnd_))), HTVSCROLL);
    EXPECT_EQ(HitTest(Center(GetHorzBarRect(wnd_))), HTHSCROLL);
    // The box answers with a sizing code for the corner it stands in, so a vertical bar on the
    // left turns it into the bottom-left one.
    EXPECT_EQ(HitTest(Center(GetSizeBoxRect(wnd_))), row.box);
    EXPECT_EQ(HitTest(Center(ScreenClient())), HTCLIENT);
    // A disabled bar answers nothing.
    EnableScrollBar(wnd_, SB_VERT, ESB_DISABLE_BOTH);
    EXPECT_EQ(HitTest(Center(GetVertBarRect(wnd_))), HTNOWHERE);
    DetachScrollHandler(wnd_, true, false, handler_);
    DestroyWindow(std::exchange(wnd_, nullptr));
  });
}

TEST_F(ScrollWnd, OnlyASizeBoxOnTheParentsCornerShowsTheGrip) {
  const TsSkinModel& model = manager_->Model();
  const TsMaskData* grip = model.MaskOrNil(model.ConstIndexes.GripImage);
  ASSERT_NE(grip, nullptr);
  // A pixel of the grip image's first state, 3 pixels in from its bottom-right corner.
  const Cardinal gripPixel =
      ReadPixel32(manager_->MasterBitmap(), grip->SrcRect.Left + MaskStateWidth(*grip) - 3,
                  grip->SrcRect.Top + MaskStateHeight(*grip) - 3) &
      0xFFFFFF;
  RECT hostClient{};
  GetClientRect(form_->Handle(), &hostClient);
  struct Row {
    const char* name;
    int x, y;
    // Says whether the box is expected to act as a grip; the three checks below must agree on it.
    bool grip;
  } rows[] = {{"in the host's corner", hostClient.right - 200, hostClient.bottom - 150, true},
              {"away from it", 10, 10, false}};
  ForEachRow(rows, [&](const Row& row) {
    MakeWindow(row.x, row.y, 200, 150);
    const TRect box = GetSizeBoxRect(wnd_);
    EXPECT_EQ(IsSizeGripCorner(wnd_, box), row.grip);
    // Comparing two booleans lets one line serve both rows: away from the corner it demands that
    // the code is not HTBOTTOMRIGHT.
    EXPECT_EQ(HitTest(Center(box)) == HTBOTTOMRIGHT, row.grip);
    // A wParam of 1 in place of a region handle asks for the whole frame to be painted.
    // SendMessageW returns only when that is done, so the pixel can be read at once.
    SendMessageW(wnd_, WM_NCPAINT, 1, 0);
    EXPECT_EQ(ShownPixel(TPoint{box.Right - 3, box.Bottom - 3}) == gripPixel, row.grip);
    DetachScrollHandler(wnd_, true, false, handler_);
    DestroyWindow(std::exchange(wnd_, nullptr));
  });
}

TEST_F(ScrollWnd, AfterTheFramePaintTheBarsShowTheSkinsPixels) {
  MakeWindow(10, 10, 200, 150);
  RedrawWindow(wnd_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  SendMessageW(wnd_, WM_NCPAINT, 1, 0);
  const TRect vert = GetVertBarRect(wnd_), horz = GetHorzBarRect(wnd_);
  const int arrow = GetScrollBarMetric(handler_->VertBar.get(), 0, true);
  // Position 0: the thumb at the start of the track, the second half of the track after it.
  const TThumbGeometry thumb = GetThumbGeometry(handler_->VertBar.get(), vert);
  // The middle of the bar's width, used for the thumb and for the track after it.
  const int x = (vert.Left + vert.Right) / 2;
  struct Row {
    const char* name;
    TPoint at;
    Cardinal pixel;
  } rows[] = {
      {"vertical thumb", TPoint{x, thumb.Pos + 2}, NormalPixel("SCROLLSLIDERV")},
      {"vertical track after the thumb", TPoint{x, vert.Bottom - arrow - 3}, NormalPixel("SCROLLBAR2V")},
      {"second arrow", TPoint{vert.Left + 1, vert.Bottom - 2}, NormalPixel("SCROLLBTNBOTTOM")},
      {"horizontal track after the thumb", TPoint{horz.Right - arrow - 3, horz.Top + 2},
       NormalPixel("SCROLLBAR2H")},
      {"left arrow", TPoint{horz.Left + 1, horz.Top + 1}, NormalPixel("SCROLLBTNLEFT")},
      {"right arrow", TPoint{horz.Right - 2, horz.Bottom - 2}, NormalPixel("SCROLLBTNRIGHT")},
  };
  // The same pixels through WM_PRINT, which the system answers with its own bars first.
  const skintests::TPixels printed = skintests::Printed(wnd_);
  RECT w{};
  GetWindowRect(wnd_, &w);
  ForEachRow(rows, [&](const Row& row) {
    EXPECT_EQ(ShownPixel(row.at), row.pixel);
    // The printed pixels run row by row over the whole window, frame included. In a window 200
    // wide, a point 5 right and 3 down from its corner is pixel 3 * 200 + 5 = 605.
    EXPECT_EQ(printed[size_t((row.at.Y - w.top) * (w.right - w.left) + row.at.X - w.left)], row.pixel);
  });
}

TEST_F(ScrollWnd, ADisabledBarIsFadedTowardsTheWindowsBackground) {
  MakeWindow(10, 10, 200, 150);
  EnableScrollBar(wnd_, SB_VERT, ESB_DISABLE_BOTH);
  SendMessageW(wnd_, WM_NCPAINT, 1, 0);
  const TRect vert = GetVertBarRect(wnd_);
  // No thumb: the second half of the track where it stood, 40 % of it over 60 % of the face's colour.
  const Cardinal shown = ShownPixel(TPoint{vert.Left + 3, (vert.Top + vert.Bottom) / 2 + 5});
  const Cardinal bar = NormalPixel("SCROLLBAR2V"), face = PixelOf(kFaceColor);
  for (int channel = 0; channel < 3; ++channel) {
    // Two parts bar to three parts face, in whole numbers. A bar channel of 200 over a face
    // channel of 16 gives (400 + 48) / 5 = 89; the tolerance of 2 leaves room for rounding in the
    // blend.
    const int expected = (2 * ChannelOf(bar, channel) + 3 * ChannelOf(face, channel)) / 5;
    EXPECT_NEAR(ChannelOf(shown, channel), expected, 2) << "channel " << channel;
  }
}

TEST_F(ScrollWnd, WithoutTheSkinTheWindowPrintsAsOneNeverSkinned) {
  MakeWindow(10, 10, 200, 150);
  // The twin has the same class, styles, size and scroll information but no handler. It starts at
  // x = 210, where the first window ends, so neither covers the other.
  const HWND twin = CreateWindowExW(0, L"SkinScrollTestWindow", L"",
                                    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL, 210, 10, 200,
                                    150, form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
  SetScrollInfo(twin, SB_HORZ, &si, FALSE);
  SetScrollInfo(twin, SB_VERT, &si, FALSE);
  // The prints have to differ while the skin is active, otherwise the equality below would prove
  // nothing.
  EXPECT_NE(skintests::Printed(wnd_), skintests::Printed(twin));
  // The handler stays attached here and only the skin is switched off, so the handler itself has
  // to leave the bars to the system.
  manager_->SetActive(false);
  EXPECT_EQ(skintests::Printed(wnd_), skintests::Printed(twin));
  DestroyWindow(twin);
}

TEST_F(ScrollWnd, AHoveredThumbTurnsHotAndCoolsWhenTheMouseLeaves) {
  MakeWindow(10, 10, 200, 150);
  const TRect vert = GetVertBarRect(wnd_);
  const TThumbGeometry thumb = GetThumbGeometry(handler_->VertBar.get(), vert);
  const TPoint onThumb{(vert.Left + vert.Right) / 2, thumb.Pos + thumb.Size / 2};
  // A timer message carries no point, so the real cursor has to be where the test claims the mouse
  // is.
  SetCursorPos(onThumb.X, onThumb.Y);
  SendMessageW(wnd_, WM_NCMOUSEMOVE, HTVSCROLL, MAKELPARAM(Word(onThumb.X), Word(onThumb.Y)));
  EXPECT_EQ(ScrollHoverBar, SB_VERT);
  // The move above only names the bar; the part under the mouse is checked after a tick. Sending
  // the tick by hand spares the test the wait.
  SendMessageW(wnd_, WM_TIMER, ScrollHoverTimerId, 0);
  EXPECT_EQ(ScrollHoverPart, sbpThumb);
  EXPECT_EQ(ShownPixel(onThumb), HotPixel("SCROLLSLIDERV"));
  const TPoint inside = Center(ScreenClient());
  SetCursorPos(inside.X, inside.Y);
  SendMessageW(wnd_, WM_TIMER, ScrollHoverTimerId, 0);
  // Leaving the bar clears the hovered bar and stops the timer, and the thumb is painted again in
  // its normal state without another paint request from the test.
  EXPECT_EQ(ScrollHoverBar, -1);
  EXPECT_EQ(ScrollHoverTimer, 0u);
  EXPECT_EQ(ShownPixel(onThumb), NormalPixel("SCROLLSLIDERV"));
}

TEST_F(ScrollWnd, APressedArrowRepeatsWhileTheMouseIsOverIt) {
  MakeWindow(10, 10, 200, 150);
  const TRect vert = GetVertBarRect(wnd_);
  const TPoint arrow{(vert.Left + vert.Right) / 2, vert.Bottom - 3};
  SetCursorPos(arrow.X, arrow.Y);
  // The press itself sends the first line step, before any timer has run.
  Press(HTVSCROLL, arrow);
  EXPECT_EQ(GetCapture(), wnd_);
  EXPECT_EQ(Codes(), std::vector<int>{SB_LINEDOWN});
  EXPECT_EQ(ShownPixel(arrow), HotPixel("SCROLLBTNBOTTOM"));  // pressed: the section's second state

  // The tick of the delay timer hands over to the repeat timer. The two ticks sent here add one
  // line step in all.
  SendMessageW(wnd_, WM_TIMER, ScrollDelayTimerId, 0);
  EXPECT_EQ(ScrollRepeatTimer, ScrollRepeatTimerId);
  SendMessageW(wnd_, WM_TIMER, ScrollRepeatTimerId, 0);
  EXPECT_EQ(Codes(), (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN}));

  // Off the arrow: no repeat, the arrow shown unpressed; back on it: both again.
  const TPoint off = Center(ScreenClient());
  SetCursorPos(off.X, off.Y);
  // The timer keeps running while the mouse is off the arrow, but its tick sends nothing. The
  // press itself stays alive, which lets the repeat resume further down.
  SendMessageW(wnd_, WM_TIMER, ScrollRepeatTimerId, 0);
  EXPECT_EQ(seenScrolls.size(), 2u);
  EXPECT_EQ(ScrollPressedShown, sbpNone);
  EXPECT_EQ(ShownPixel(arrow), NormalPixel("SCROLLBTNBOTTOM"));
  SetCursorPos(arrow.X, arrow.Y);
  SendMessageW(wnd_, WM_TIMER, ScrollRepeatTimerId, 0);
  EXPECT_EQ(seenScrolls.size(), 3u);
  EXPECT_EQ(ScrollPressedShown, sbpLineDown);

  Release(arrow);
  // The release adds only SB_ENDSCROLL after the three line steps, and it gives up the capture,
  // the pressed part and the timer.
  EXPECT_EQ(Codes(), (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
  EXPECT_NE(GetCapture(), wnd_);
  EXPECT_EQ(ScrollPressedPart, sbpNone);
  EXPECT_EQ(ScrollRepeatTimer, 0u);
}

TEST_F(ScrollWnd, APressOnTheTrackPagesAndOnTheFirstArrowLinesUp) {
  MakeWindow(10, 10, 200, 150);
  const TRect horz = GetHorzBarRect(wnd_);
  Press(HTHSCROLL, TPoint{horz.Left + 2, horz.Top + 2});
  Release(TPoint{horz.Left + 2, horz.Top + 2});
  // The point lies 3 pixels before the second arrow. At position 0 the thumb stands at the start
  // of the track, so this is track after the thumb and pages down.
  Press(HTHSCROLL,
        TPoint{horz.Right - GetScrollBarMetric(handler_->HorzBar.get(), 0, false) - 3, horz.Top + 2});
  // The release comes at another place than the press, and still just ends the scroll.
  Release(TPoint{horz.Left + 2, horz.Top + 2});
  EXPECT_EQ(Codes(), (std::vector<int>{SB_LINEUP, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL}));
  for (const TSeenScroll& s : seenScrolls) EXPECT_EQ(s.Msg, UINT(WM_HSCROLL));
}

TEST_F(ScrollWnd, AThumbDraggedToEitherEndReportsTheFirstAndLastPositions) {
  struct Row {
    const char* name;
    int kind;
    int nMin;
  } rows[] = {
      {"horizontal from 0", SB_HORZ, 0},
      {"horizontal from 10", SB_HORZ, 10},
      {"vertical from 0", SB_VERT, 0},
      {"vertical from 10", SB_VERT, 10},
  };
  ForEachRow(rows, [&](const Row& row) {
    MakeWindow(10, 10, 200, 150, row.nMin);
    // SetUp clears the log only once per test, so each row has to start its own count.
    seenScrolls.clear();
    const bool horizontal = row.kind == SB_HORZ;
    const TRect bar = GetBarRect(row.kind, wnd_);
    const TThumbGeometry thumb = GetThumbGeometry(handler_->Bar(row.kind), bar);
    const TPoint grip = horizontal ? TPoint{thumb.Pos + 3, bar.Top + 3} : TPoint{bar.Left + 3, thumb.Pos + 3};
    // The target lies 50 pixels beyond the bar, so the position has to be held at the end of the
    // range and not follow the mouse.
    const TPoint farEnd = horizontal ? TPoint{bar.Right + 50, grip.Y} : TPoint{grip.X, bar.Bottom + 50};
    const int last = row.nMin + 99 - 10 + 1;  // nMax - nPage + 1

    Press(horizontal ? HTHSCROLL : HTVSCROLL, grip);
    EXPECT_TRUE(handler_->ThumbTracking);
    MoveTo(farEnd);
    // One message after the press and the move: pressing the thumb sends nothing until the
    // position changes.
    ASSERT_EQ(seenScrolls.size(), 1u);
    EXPECT_EQ(seenScrolls[0].Code, SB_THUMBTRACK);
    EXPECT_EQ(seenScrolls[0].Pos, last);
    EXPECT_EQ(seenScrolls[0].InfoPos, last);  // the system's scroll information holds it
    MoveTo(farEnd);                           // the same position is not sent twice
    EXPECT_EQ(seenScrolls.size(), 1u);
    MoveTo(horizontal ? TPoint{bar.Left - 50, grip.Y} : TPoint{grip.X, bar.Top - 50});
    ASSERT_EQ(seenScrolls.size(), 2u);
    EXPECT_EQ(seenScrolls[1].Pos, row.nMin);
    MoveTo(farEnd);
    Release(farEnd);
    // Three track messages (last, first, last), then SB_THUMBPOSITION and SB_ENDSCROLL from the
    // release.
    ASSERT_EQ(seenScrolls.size(), 5u);
    EXPECT_EQ(seenScrolls[3].Code, SB_THUMBPOSITION);
    EXPECT_EQ(seenScrolls[3].Pos, last);
    EXPECT_EQ(seenScrolls[4].Code, SB_ENDSCROLL);
    EXPECT_EQ(seenScrolls[4].Pos, last);
    for (const TSeenScroll& s : seenScrolls) {
      EXPECT_EQ(s.Msg, UINT(horizontal ? WM_HSCROLL : WM_VSCROLL));
      // For a window's standard bars lParam is zero; only a window that keeps its scroll
      // information itself gets the position there.
      EXPECT_EQ(s.LParam, 0);
    }
    EXPECT_FALSE(handler_->ThumbTracking);
    DetachScrollHandler(wnd_, true, false, handler_);
    DestroyWindow(std::exchange(wnd_, nullptr));
  });
}

TEST_F(ScrollWnd, ADragTheMouseIsTakenFromEndsAsAReleaseWould) {
  MakeWindow(10, 10, 200, 150);
  const TPoint grip = VertThumbGrip();
  Press(HTVSCROLL, grip);
  MoveTo(TPoint{grip.X, grip.Y + 40});
  ASSERT_EQ(Codes(), std::vector<int>{SB_THUMBTRACK});
  const int reached = seenScrolls[0].Pos;
  // Windows tells the window that loses the capture with WM_CAPTURECHANGED before this call
  // returns, so the closing messages are already logged on the next line.
  ReleaseCapture();
  EXPECT_EQ(Codes(), (std::vector<int>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_EQ(seenScrolls[1].Pos, reached);
  EXPECT_FALSE(handler_->ThumbTracking);
  EXPECT_EQ(ScrollPressedPart, sbpNone);
  // A release that follows finds no press.
  Release(grip);
  EXPECT_EQ(seenScrolls.size(), 3u);
}

TEST_F(ScrollWnd, AWindowThatKeepsItsScrollInformationGetsThePositionInLParam) {
  // Set before the window and its handler exist, so the handler gets this answer whenever it asks.
  keepsScrollInfo = true;
  MakeWindow(10, 10, 200, 150);
  const TRect bar = GetVertBarRect(wnd_);
  const TPoint grip = VertThumbGrip();
  Press(HTVSCROLL, grip);
  MoveTo(TPoint{grip.X, bar.Bottom + 50});
  ASSERT_EQ(seenScrolls.size(), 1u);
  // 99 - 10 + 1 = 90, the last position. The system's own scroll information stays at 0, since the
  // handler leaves it to the window to move it.
  EXPECT_EQ(seenScrolls[0].LParam, 90);
  EXPECT_EQ(seenScrolls[0].InfoPos, 0);
  EXPECT_EQ(GetScrollPos(wnd_, SB_VERT), 0);
  Release(grip);
}

TEST_F(ScrollWnd, TheStyleChangeOfItsOwnFrameCalculationStaysWithTheHandler) {
  MakeWindow(10, 10, 200, 150);
  seenOther.clear();
  // Nothing moves or resizes; SWP_FRAMECHANGED alone forces a new frame calculation, which is the
  // step under test. The style must hold both scroll bits again once it is over.
  SetWindowPos(wnd_, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  EXPECT_EQ(std::count(seenOther.begin(), seenOther.end(), UINT(WM_STYLECHANGED)), 0);
  EXPECT_EQ(GetWindowLongPtrW(wnd_, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), WS_HSCROLL | WS_VSCROLL);
  // A change of the window's own is passed on, and moves the vertical bar to the left.
  SetWindowLongPtrW(wnd_, GWL_EXSTYLE, WS_EX_LEFTSCROLLBAR);
  // The log was not cleared since the frame calculation, so the one message counted here comes
  // from the extended style change.
  EXPECT_EQ(std::count(seenOther.begin(), seenOther.end(), UINT(WM_STYLECHANGED)), 1);
  EXPECT_TRUE(handler_->LeftScrollBar);
}

TEST_F(ScrollWnd, DestroyingTheWindowLeavesTheHandlerDetachedWithoutBars) {
  MakeWindow(10, 10, 200, 150);
  // The handler outlives its window: it drops its bars and marks itself detached, but its memory
  // stays valid until TearDown frees it.
  DestroyWindow(std::exchange(wnd_, nullptr));
  EXPECT_TRUE(handler_->Detached);
  EXPECT_EQ(handler_->HorzBar.get(), nullptr);
  EXPECT_EQ(handler_->VertBar.get(), nullptr);
}

TEST_F(ScrollWnd, DetachingGivesTheSystemItsBarsBack) {
  // Built by hand and not with MakeWindow, because the client area has to be measured before a
  // handler changes it.
  wnd_ = CreateWindowExW(0, L"SkinScrollTestWindow", L"",
                         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL, 10, 10, 200, 150,
                         form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  RECT native{};
  GetClientRect(wnd_, &native);
  handler_ = Create<TskScrollWnd>(wnd_, data_.get(), manager_.get(), AnsiString("ONESTATE"), true);
  EXPECT_EQ(GetScrollHandler(wnd_), handler_);
  ASSERT_NE(GetScrollBarState(wnd_, SB_VERT), nullptr);
  // Only SB_HORZ (0) and SB_VERT (1) name a bar of the window; other kinds give null.
  EXPECT_EQ(GetScrollBarState(wnd_, 2), nullptr);
  EXPECT_TRUE(SetMinThumbSize(wnd_, 1, 20));
  EXPECT_EQ(handler_->VertBar->MinThumbSize, 20);
  EXPECT_EQ(handler_->HorzBar->MinThumbSize, DefaultMinThumbSize);
  // frameChanged is set so that the system works out the client area again before it is measured.
  // TearDown passes false, as its window is destroyed right after.
  DetachScrollHandler(wnd_, /*freeIt=*/true, /*frameChanged=*/true, handler_);
  RECT back{};
  GetClientRect(wnd_, &back);
  EXPECT_EQ(back.right, native.right);
  EXPECT_EQ(back.bottom, native.bottom);
  EXPECT_EQ(GetScrollHandler(wnd_), nullptr);
  // By now the window has no handler, so there is no bar whose thumb size could be set.
  EXPECT_FALSE(SetMinThumbSize(wnd_, 3, 20));
}

TEST_F(ScrollWnd, TheKeeperFollowsTheControlsWindowAndSkin) {
  std::unique_ptr<TsCommonData> data;
  TMemo* memo = MakeMemo(data);
  TOwned<TskScrollWnd> kept;
  // The keeper acts only when it is called: it makes a handler where one is due, replaces a
  // detached one, and empties kept once the skin is off.
  UpdateScrollHandler(data.get(), kept);
  ASSERT_NE(kept.get(), nullptr);
  EXPECT_EQ(GetScrollHandler(memo->Handle()), kept.get());
  // A new window under the control: the old handler let it go, the keeper makes another for the new one.
  memo->RecreateWnd();
  const HWND recreated = memo->Handle();
  EXPECT_TRUE(kept->Detached);
  UpdateScrollHandler(data.get(), kept);
  ASSERT_NE(kept.get(), nullptr);
  EXPECT_FALSE(kept->Detached);
  EXPECT_EQ(GetScrollHandler(recreated), kept.get());
  manager_->SetActive(false);
  UpdateScrollHandler(data.get(), kept);
  EXPECT_EQ(kept.get(), nullptr);
  EXPECT_EQ(GetScrollHandler(recreated), nullptr);
  data.reset();
  delete memo;
}

// A handler of a control with a native look of its own to give back.
class TRestoringScrollWnd : public TskScrollWnd {
 public:
  using TskScrollWnd::TskScrollWnd;
  void RestoreNativeLook() override { ++Restored; }
  int Restored = 0;
};

TEST_F(ScrollWnd, RemovingTheSkinGivesTheControlItsLookBack) {
  std::unique_ptr<TsCommonData> data;
  TMemo* memo = MakeMemo(data);
  auto* handler = Create<TRestoringScrollWnd>(memo->Handle(), data.get(), manager_.get(), AnsiString(), true);
  // The manager's broadcast, to the memo alone.
  static HWND broadcastTo;
  // The lambda below captures nothing, so it reaches its target window through this static.
  broadcastTo = memo->Handle();
  const TSkinManagerServices saved = SkinManagerServices();
  SkinManagerServices().Broadcast = [](TsSkinManager* manager, TSkinCommand command) {
    SendMessageW(broadcastTo, SkinCommandMessage, SkinCommandParam(command), LPARAM(manager));
  };
  manager_->SetActive(false);
  // The services are global, so they are put back before any check and before the cleanup.
  SkinManagerServices() = saved;
  EXPECT_EQ(handler->Restored, 1);
  TskScrollWnd* owned = handler;
  DetachScrollHandler(memo->Handle(), /*freeIt=*/true, /*frameChanged=*/false, owned);
  data.reset();
  delete memo;
}

TEST_F(ScrollWnd, AGlyphIsCentredAndAnItemWithoutStateImagesDrawsNothing) {
  const int index = manager_->Model().ConstIndexes.ArrowTop;  // 4 states of 8 x 8 over mask rows
  ASSERT_GE(index, 0);
  // A reference into the live model, so the rows change what DrawCenteredGlyph reads. The copy
  // kept below puts the item back after the last row.
  TsMaskData& glyph = manager_->Model().Mask(index);
  const TsMaskData saved = glyph;
  struct Row {
    const char* name;
    int stateCount, maskKind, index;
    TRect drawn;
  } rows[] = {
      {"an 8 x 8 glyph in a 20 x 17 rectangle at (2, 3)", 4, 1, index, TRect{8, 7, 16, 15}},
      {"no state count", 0, 1, index, TRect()},
      {"no mask kind", 4, -1, index, TRect()},
      {"no item", 4, 1, -1, TRect()},
  };
  ForEachRow(rows, [&](const Row& row) {
    glyph.StateCount = row.stateCount;
    glyph.MaskKind = row.maskKind;
    TOwned<TBitmap> bmp = CreateBmp32(30, 30);
    FillRectSolid(bmp->Canvas()->Handle(), TRect{0, 0, 30, 30}, clWhite);
    const auto before = [&] {
      std::vector<Cardinal> p;
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) p.push_back(ReadPixel32(bmp.get(), x, y));
      return p;
    };
    const std::vector<Cardinal> blank = before();
    // Centring gives 2 + (20 - 8) / 2 = 8 across and 3 + (17 - 8) / 2 = 7 down, with the half
    // pixel dropped, so the glyph covers (8, 7) to (16, 15).
    DrawCenteredGlyph(bmp.get(), row.index, 1, manager_.get(), TRect{2, 3, 22, 20});
    const std::vector<Cardinal> after = before();
    // Starts inside out, so that the first differing pixel sets all four sides. If no pixel
    // differs, Right stays -1 and the check below reads that as an empty rectangle.
    TRect area{30, 30, -1, -1};
    // Index i stands for column i % 30 and row i / 30: 218 is (8, 7), the first pixel the glyph
    // can touch.
    for (int i = 0; i < 900; ++i)
      if (blank[i] != after[i])
        area = TRect{std::min(area.Left, i % 30), std::min(area.Top, i / 30),
                     std::max(area.Right, i % 30 + 1), std::max(area.Bottom, i / 30 + 1)};
    EXPECT_EQ(area.Right < 0 ? TRect() : area, row.drawn);
  });
  glyph = saved;
}

}  // namespace
}  // namespace tk::scrollwnd
