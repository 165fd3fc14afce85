// The scroller under Wine: ranges and pages as the scroll bars report them, the wheel, keys and thumb,
// hosted controls far outside the view, window recreation, the palette cube and in-place editing.
#include "richtext/layout/win32/Scroller.h"

#include <gtest/gtest.h>

#include "richtext/model/CustomRPData.h"
#include "richtext/model/win32/ThemeBinding.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::Pump;

SCROLLINFO BarInfo(HWND wnd, int bar) {
  SCROLLINFO info{};
  // Windows checks the size to know the structure's version, and the mask asks for range, page and
  // position together.
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(wnd, bar, &info);
  return info;
}

// Gives a test a visible form with one scroller whose window exists, so that what the control
// reports can be compared with what Windows holds for its bars.
class ScrollerTest : public controlstest::TFormTest {
 protected:
  ScrollerTest() : TFormTest({100, 100, 600, 500}) {}

  void SetUp() override {
    TFormTest::SetUp();
    form_->Show();
    scroller_ = Add<TRPScroller>({0, 0, 300, 200});
    scroller_->HandleNeeded();
  }

  // Sets the range twice, as the viewer does when the bars that appear change the client area.
  void Range(int width, int height) {
    // The two measures differ: the width is in pixels, the height in units of VSmallStep.
    // Range(1000, 50) is thus 1000 pixels wide and, with a step of 10, 500 pixels high.
    scroller_->SetScrollRange(width, height, true, true);
    scroller_->SetScrollRange(width, height, true, true);
  }
  // Worked out on each call, because a horizontal bar that appears takes height from the client
  // area. A part of a unit is dropped: 183 pixels with a step of 10 make 18 units.
  int PageUnits() { return scroller_->ClientHeight() / scroller_->VSmallStep(); }
  HWND Wnd() { return scroller_->Handle(); }

  TRPScroller* scroller_ = nullptr;
};

TEST_F(ScrollerTest, RangesAndPagesReachTheScrollBars) {
  EXPECT_EQ(scroller_->VSmallStep(), 10) << "the default step once the window exists";
  Range(1000, 50);
  SCROLLINFO h = BarInfo(Wnd(), SB_HORZ), v = BarInfo(Wnd(), SB_VERT);
  EXPECT_EQ(h.nMin, 0);
  // The bar's maximum is the last position, counted from 0, so a width of 1000 ends at 999.
  EXPECT_EQ(h.nMax, 999);
  EXPECT_EQ(static_cast<int>(h.nPage), scroller_->ClientWidth());
  EXPECT_EQ(v.nMax, 49);
  EXPECT_EQ(static_cast<int>(v.nPage), PageUnits());
  EXPECT_EQ(scroller_->VScrollPage(), PageUnits());

  // The bar keeps the position where a page still fits.
  scroller_->SetVScrollPos(45, true);
  // The furthest position is the range less one page. With a page of 18 units the request for 45
  // ends at 32, where the last page is just filled.
  EXPECT_EQ(scroller_->VScrollPos(), 50 - PageUnits());
  EXPECT_EQ(BarInfo(Wnd(), SB_VERT).nPos, 50 - PageUnits());
  // A shorter document pulls the position back.
  Range(1000, 20);
  // The position set for 50 units lies beyond the new end, so setting the range alone has to move
  // it: with a page of 18 it drops to 2.
  EXPECT_EQ(scroller_->VScrollPos(), 20 - PageUnits());
  EXPECT_EQ(BarInfo(Wnd(), SB_VERT).nPos, 20 - PageUnits());
  // A document smaller than the view scrolls to 0.
  scroller_->SetHScrollPos(5000);
  EXPECT_EQ(scroller_->HScrollPos(), 1000 - scroller_->ClientWidth());
  Range(100, 5);
  EXPECT_EQ(scroller_->HScrollPos(), 0);
  EXPECT_EQ(scroller_->VScrollPos(), 0);
}

TEST_F(ScrollerTest, BarsThatMayNotShowAreHiddenAndPositionsClampedByTheModel) {
  scroller_->SetHScrollVisible(false);
  scroller_->SetVScrollVisible(false);
  Range(1000, 50);
  for (int bar : {SB_HORZ, SB_VERT}) {
    const SCROLLINFO info = BarInfo(Wnd(), bar);
    // Positions 0 to 1 with a page of 2 leave nothing to scroll, and Windows hides such a bar.
    EXPECT_EQ(info.nMax, 1) << bar;
    EXPECT_EQ(info.nPage, 2u) << bar;
  }
  EXPECT_EQ(scroller_->ClientWidth(), 300) << "no bar takes room";
  scroller_->SetHScrollPos(5000);
  // The hidden bar knows nothing of the document's real size, so the limit has to come from the
  // control's own figures: 1000 - 300 = 700.
  EXPECT_EQ(scroller_->HScrollPos(), 1000 - 300) << "document width less client width";
  scroller_->SetVScrollPos(5000, true);
  EXPECT_EQ(scroller_->VScrollPos(), 50 - PageUnits());
  scroller_->SetVScrollPos(-3, true);
  EXPECT_EQ(scroller_->VScrollPos(), 0);
}

// The expected units are the wheel step times the lines, divided by 3 and rounded to the nearest:
// 2 * 4 / 3 = 2.67 gives 3. A line count of -1 stands for scrolling by pages and returns the page
// instead.
TEST(ScrollerWheel, StepsPerNotch) {
  const struct {
    const char* name;
    int wheelStep, lines, page, units;
  } cases[] = {
      {"three lines: the wheel step", 2, 3, 17, 2},
      {"one line: 2 / 3 rounds to 1", 2, 1, 17, 1},
      {"two lines: 4 / 3 rounds to 1", 2, 2, 17, 1},
      {"four lines: 8 / 3 rounds to 3", 2, 4, 17, 3},
      {"a step of 1, one line: 1 / 3 rounds to 0", 1, 1, 17, 0},
      {"a step of 5, one line: 5 / 3 rounds to 2", 5, 1, 17, 2},
      {"no lines", 2, 0, 17, 0},
      {"wheel step 0", 0, 3, 17, 0},
      {"page scrolling", 2, -1, 17, 17},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TRPScroller::WheelScrollUnits(c.wheelStep, c.lines, c.page), c.units) << c.name;
}

// The 3 remains if the call fails. A system set to scroll by pages reports the largest unsigned
// value, which the cast turns into the -1 that WheelScrollUnits takes as a page.
int SystemLines() {
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  return static_cast<int>(lines);
}

TEST_F(ScrollerTest, WheelNotchesScrollAndAStepOfZeroLeavesTheMessageUnhandled) {
  Range(300, 500);
  // Uses the machine's own wheel setting, so the test holds on systems with different settings.
  // The assertion after it stops the test where a notch would not move at all, since the later
  // checks would then prove nothing.
  const int notch = TRPScroller::WheelScrollUnits(2, SystemLines(), PageUnits());
  ASSERT_GT(notch, 0);
  // The turn is in the high word, negative for scrolling down. The result 1 tells the sender that
  // the message was handled.
  EXPECT_EQ(SendMessageW(Wnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0), 1);
  EXPECT_EQ(scroller_->VScrollPos(), notch);
  SendMessageW(Wnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  SendMessageW(Wnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  // Two notches down and one up leave one notch, so both directions must move by the same amount.
  EXPECT_EQ(scroller_->VScrollPos(), notch);
  scroller_->SetWheelStep(0);
  EXPECT_EQ(SendMessageW(Wnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0), 0);
  EXPECT_EQ(scroller_->VScrollPos(), notch);
}

TEST_F(ScrollerTest, ScrollBarMessages) {
  Range(2000, 500);
  // The scroll code goes in the low word and the thumb's position in the high one; the position
  // matters for the two thumb codes only.
  auto vscroll = [&](WORD code, WORD pos = 0) { SendMessageW(Wnd(), WM_VSCROLL, MAKEWPARAM(code, pos), 0); };
  auto hscroll = [&](WORD code, WORD pos = 0) { SendMessageW(Wnd(), WM_HSCROLL, MAKEWPARAM(code, pos), 0); };
  vscroll(SB_LINEDOWN);
  EXPECT_EQ(scroller_->VScrollPos(), 1);
  vscroll(SB_PAGEDOWN);
  // The steps build on one another: the page is added to the 1 left by the line before it.
  EXPECT_EQ(scroller_->VScrollPos(), 1 + PageUnits());
  vscroll(SB_BOTTOM);
  EXPECT_EQ(scroller_->VScrollPos(), 500 - PageUnits());
  vscroll(SB_TOP);
  EXPECT_EQ(scroller_->VScrollPos(), 0);

  scroller_->SetTracking(false);
  vscroll(SB_THUMBTRACK, 30);
  EXPECT_EQ(scroller_->VScrollPos(), 0) << "no scrolling while the thumb is dragged";
  vscroll(SB_THUMBPOSITION, 30);
  EXPECT_EQ(scroller_->VScrollPos(), 30) << "releasing the thumb scrolls";
  scroller_->SetTracking(true);
  vscroll(SB_THUMBTRACK, 12);
  // The thumb's position is absolute, so tracking goes from 30 straight to 12.
  EXPECT_EQ(scroller_->VScrollPos(), 12);

  hscroll(SB_LINERIGHT);
  EXPECT_EQ(scroller_->HScrollPos(), 10) << "a line is VSmallStep pixels";
  hscroll(SB_PAGERIGHT);
  EXPECT_EQ(scroller_->HScrollPos(), 10 + scroller_->ClientWidth());
  hscroll(SB_RIGHT);
  EXPECT_EQ(scroller_->HScrollPos(), 2000 - scroller_->ClientWidth());
  hscroll(SB_LEFT);
  EXPECT_EQ(scroller_->HScrollPos(), 0);
}

TEST_F(ScrollerTest, NavigationKeysScrollUnlessTurnedOff) {
  Range(2000, 500);
  // Without this answer a dialog-style window would use the arrow keys to move the focus, and the
  // scroller would not get them.
  EXPECT_EQ(SendMessageW(Wnd(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  const struct {
    WPARAM key;
    int v, h;
  } steps[] = {{VK_NEXT, PageUnits(), 0},
               {VK_DOWN, PageUnits() + 1, 0},
               {VK_UP, PageUnits(), 0},
               {VK_PRIOR, 0, 0},
               {VK_END, 500 - PageUnits(), 0},
               {VK_HOME, 0, 0},
               {VK_RIGHT, 0, 10},
               {VK_LEFT, 0, 0}};
  // The keys are sent in the table's order, and each starts where the one before it stopped. With
  // a page of 18, Down expects 19 and Up 18 again, so a new row has to fit the position before it.
  for (const auto& s : steps) {
    SendMessageW(Wnd(), WM_KEYDOWN, s.key, 1);
    EXPECT_EQ(scroller_->VScrollPos(), s.v) << s.key;
    EXPECT_EQ(scroller_->HScrollPos(), s.h) << s.key;
  }
  scroller_->SetKeyboardScroll(false);
  SendMessageW(Wnd(), WM_KEYDOWN, VK_NEXT, 1);
  EXPECT_EQ(scroller_->VScrollPos(), 0);
}

TEST_F(ScrollerTest, HostedControlsFarOutsideTheViewComeBackExactly) {
  for (bool fullRedraw : {false, true}) {
    SCOPED_TRACE(fullRedraw ? "full redraw" : "pixels moved");
    scroller_->SetFullRedraw(fullRedraw);
    auto* panel = new TPanel(scroller_);
    panel->SetParent(scroller_);
    panel->SetBounds(20, 50, 60, 30);
    // The Tag holds the panel's true top, which Top itself cannot keep once it is limited far
    // outside the view.
    panel->SetTag(50);
    panel->HandleNeeded();
    Range(5000, 5000);
    scroller_->SetVScrollPos(2007, true);
    // 2007 units of 10 pixels are 20070, so the true top is -20020, while the window stops at
    // -10000. Scrolling back from Top alone would give -10000 + 20070 = 10070; the Tag leads back
    // to 50.
    EXPECT_EQ(panel->Tag(), 50 - 20070);
    EXPECT_EQ(panel->Top(), -10000);
    RECT r;
    GetWindowRect(panel->Handle(), &r);
    POINT p{r.left, r.top};
    ScreenToClient(Wnd(), &p);
    EXPECT_EQ(p.y, -10000) << "the window itself is parked at the limit";
    scroller_->SetHScrollPos(1234);
    EXPECT_EQ(panel->Left(), 20 - 1234);
    scroller_->SetVScrollPos(0, true);
    scroller_->SetHScrollPos(0);
    EXPECT_EQ(panel->Tag(), 50);
    EXPECT_EQ(panel->Top(), 50);
    EXPECT_EQ(panel->Left(), 20);
    // Scrolling without redraw moves the controls too.
    scroller_->SetVScrollPos(3, false);
    // Three units are 30 pixels, so the panel goes from 50 to 20.
    EXPECT_EQ(panel->Top(), 20);
    scroller_->SetVScrollPos(0, false);
    EXPECT_EQ(panel->Top(), 50);
    // Removed so that the second round, with full redraw, begins with a new panel and no leftover
    // Tag.
    Free(panel);
  }
}

TEST_F(ScrollerTest, ScrollEventsFireOncePerMove) {
  controlstest::TEventCounter v, h;
  scroller_->OnVScrolled = TNotifyEvent(&v, &controlstest::TEventCounter::Notify);
  scroller_->OnHScrolled = TNotifyEvent(&h, &controlstest::TEventCounter::Notify);
  // The handlers are attached before the range is set, so the counts of 1 below also show that
  // setting the range at position 0 fires nothing.
  Range(2000, 500);
  scroller_->SetVScrollPos(5, true);
  scroller_->SetHScrollPos(7);
  EXPECT_EQ(v.Count, 1);
  EXPECT_EQ(h.Count, 1);
  EXPECT_EQ(v.LastSender, scroller_);
}

TEST_F(ScrollerTest, BorderAndDirectionChangesRecreateTheWindow) {
  HWND first = Wnd();
  scroller_->SetBorderStyle(bsNone);
  EXPECT_EQ(Wnd(), first) << "the same value changes nothing";
  scroller_->SetBorderStyle(bsSingle);
  HWND second = Wnd();
  // The handle is compared because the border is part of the style a window is created with, and
  // the control applies it by making a new window.
  EXPECT_NE(second, first);
  EXPECT_TRUE(GetWindowLongPtrW(second, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  const auto style = GetWindowLongPtrW(second, GWL_STYLE);
  EXPECT_TRUE(style & WS_CLIPCHILDREN);
  scroller_->SetBiDiMode(rpbdRightToLeft);
  EXPECT_NE(Wnd(), second);
  EXPECT_TRUE(GetWindowLongPtrW(Wnd(), GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR);
  HWND third = Wnd();
  scroller_->SetBiDiMode(rpbdRightToLeft);
  EXPECT_EQ(Wnd(), third);
  // The themed border, where a theme is active, must not break the frame's painting.
  scroller_->SetUseXPThemes(false);
  // The flags make the frame repaint before the call returns. The step has no check of its own: it
  // must simply get through, with a theme active or not.
  RedrawWindow(Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  scroller_->SetUseXPThemes(true);
  RedrawWindow(Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  Pump(20);
}

// Theme functions that paint the border red, so that the frame shows where the themed border went.
struct FakeTheme {
  // The theme functions are plain function pointers without an object, so their records are
  // static. Nothing resets them between tests, so a check of a change has to compare with a value
  // taken before.
  static inline int Opened = 0, Closed = 0, Drawn = 0;
  static inline std::wstring ClassName;
  static BOOL WINAPI Yes() { return TRUE; }
  static HANDLE WINAPI Open(HWND, LPCWSTR name) {
    ++Opened;
    ClassName = name;
    // Any value that is not null passes for an opened theme; the other functions here do not look
    // at the handle.
    return reinterpret_cast<HANDLE>(0x1234);
  }
  static HRESULT WINAPI Close(HANDLE) {
    ++Closed;
    return S_OK;
  }
  // Ignores the part, state and clip rectangle and fills the whole rectangle. Keeping the client
  // area and the bars free of red is thus left to the caller, which is what the test checks.
  static HRESULT WINAPI Draw(HANDLE, HDC dc, int, int, const RECT* r, const RECT*) {
    ++Drawn;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, r, red);
    DeleteObject(red);
    return S_OK;
  }
};

TColor WindowPixel(HWND wnd, int x, int y) {
  // The window's DC counts from the outer corner, so the border can be read, which a client DC
  // would not reach.
  HDC dc = GetWindowDC(wnd);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(wnd, dc);
  return static_cast<TColor>(c);
}

TEST_F(ScrollerTest, ThemedBorderIsDrawnAroundTheClientAreaAndTheBars) {
  const TRPThemeFunctions saved = RPThemes;
  // The function table is shared by the whole program, so the guard puts it back however the test
  // ends.
  ScopeGuard restore([&] { RPThemes = saved; });
  RPThemes.IsThemeActive = RPThemes.IsAppThemed = &FakeTheme::Yes;
  RPThemes.OpenThemeData = &FakeTheme::Open;
  RPThemes.CloseThemeData = &FakeTheme::Close;
  RPThemes.DrawThemeBackground = &FakeTheme::Draw;
  scroller_->SetBorderStyle(bsSingle);  // a new window opens the theme
  EXPECT_EQ(FakeTheme::ClassName, L"Edit");
  Range(2000, 500);
  RedrawWindow(Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  Pump(20);
  EXPECT_GT(FakeTheme::Drawn, 0);
  constexpr TColor red = 0x0000FF;
  RECT window;
  GetWindowRect(Wnd(), &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  EXPECT_EQ(WindowPixel(Wnd(), 0, 0), red) << "the border";
  EXPECT_EQ(WindowPixel(Wnd(), w - 1, h / 2), red) << "the border beside the vertical bar";
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  // Steps in from the right edge past a border of 2 pixels and half a bar: with a bar 16 wide this
  // is w - 10, the bar's middle.
  EXPECT_NE(WindowPixel(Wnd(), w - 2 - bar / 2, h / 2), red) << "the vertical bar";
  EXPECT_NE(WindowPixel(Wnd(), w / 2, h / 2), red) << "the client area";

  const int closed = FakeTheme::Closed;
  // Closes the made-up theme handle while the fake functions are still in the table; the window
  // itself lives on after the guard has put the saved ones back.
  scroller_->SetUseXPThemes(false);
  EXPECT_EQ(FakeTheme::Closed, closed + 1);
  const int drawn = FakeTheme::Drawn;
  RedrawWindow(Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(FakeTheme::Drawn, drawn) << "no theme, the classic edge";
}

// The using declarations make the palette function and the constructor callable from the test.
class TPaletteScroller : public TRPScroller {
 public:
  using TRPScroller::CreateLogPalette;
  using TRPScroller::TRPScroller;
};

TEST(ScrollerPalette, ColourCube) {
  TOwned<TPaletteScroller> scroller(new TPaletteScroller(nullptr));
  LOGPALETTE* log = scroller->CreateLogPalette();
  ASSERT_NE(log, nullptr);
  // The header takes 4 bytes, two words, and an entry 4 more: 4 + 4 * 216 = 868. The allocation
  // may be larger, hence the comparison.
  EXPECT_GE(GlobalSize(log), 4u + 4u * 216u);
  EXPECT_EQ(log->palVersion, 0x300);
  EXPECT_EQ(log->palNumEntries, 216);
  const PALETTEENTRY* e = log->palPalEntry;
  const struct {
    int index;
    BYTE r, g, b;
  } cases[] = {
      {0, 0, 0, 0},        {1, 51, 0, 0}, {6, 0, 51, 0}, {36, 0, 0, 51}, {5 + 6 * 2 + 36 * 3, 255, 102, 153},
      {215, 255, 255, 255}};
  // The index is red + 6 * green + 36 * blue, with levels 0 to 5 in steps of 51. Entry 5 + 12 +
  // 108 = 125 therefore has red 255, green 102 and blue 153, and 215 is white.
  for (const auto& c : cases) {
    EXPECT_EQ(e[c.index].peRed, c.r) << c.index;
    EXPECT_EQ(e[c.index].peGreen, c.g) << c.index;
    EXPECT_EQ(e[c.index].peBlue, c.b) << c.index;
    EXPECT_EQ(e[c.index].peFlags, 0) << c.index;
  }
  // The memory is global and the caller's to free; e points into it and is not to be used after
  // this.
  GlobalFree(log);
  // A true-colour screen needs no palette.
  scroller->SetDoInPaletteMode(rppaAssignPalette);
  EXPECT_EQ(scroller->GetPalette(), nullptr);
}

// ---- in-place editing

class TTestDocument : public TCustomRPData {
 public:
  Word GetFlags() override { return 0; }
  void SetFlags(Word) override {}
};

class TTestItem : public TCustomRPItemInfo {
 public:
  TTestItem() : TCustomRPItemInfo(nullptr) {}
  int Left = 0;
  // Counts the calls, so a test can tell that an item was told once and not twice when its editing
  // ended.
  void MouseLeave() override { ++Left; }
};

// A scroller whose in-place editors are panels, one per document.
class TEditingScroller : public TRPScroller {
 public:
  using TRPScroller::TRPScroller;
  std::map<TCustomRPData*, TPanel*> Editors;
  std::vector<TCustomRPData*> Deselected;

  TPanel* NewEditor(TCustomRPData* doc, int top) {
    auto* editor = new TPanel(this);
    editor->SetParent(this);
    editor->SetBounds(0, top, 40, 20);
    Editors[doc] = editor;
    // Asks for a notice when the editor is destroyed, so that Notification can take it out of the
    // map.
    editor->FreeNotification(this);
    return editor;
  }

 protected:
  TWinControl* InplaceEditorOf(TCustomRPData* doc) override {
    auto it = Editors.find(doc);
    // A document without an editor gives null; looking it up with find avoids adding an empty
    // entry.
    return it == Editors.end() ? nullptr : it->second;
  }
  void DeselectInplaceContent(TCustomRPData* doc) override { Deselected.push_back(doc); }
  void Notification(TComponent* component, TOperation operation) override {
    TRPScroller::Notification(component, operation);
    // Drops the entry as the editor goes, so the map holds no pointer to a destroyed panel. Other
    // components that are removed match no entry and change nothing.
    if (operation == opRemove) std::erase_if(Editors, [&](const auto& e) { return e.second == component; });
  }
};

class InplaceEditingTest : public controlstest::TFormTest {
 protected:
  InplaceEditingTest() : TFormTest({100, 100, 600, 500}) {}
  void SetUp() override {
    TFormTest::SetUp();
    // The form stays hidden here; a test that needs the focus has to show it itself.
    scroller_ = Add<TEditingScroller>({0, 0, 300, 200});
  }
  TEditingScroller* scroller_ = nullptr;
  TOwned<TTestDocument> a_{Create<TTestDocument>()}, b_{Create<TTestDocument>()},
      other_{Create<TTestDocument>()};
  TTestItem itemA_, itemB_;
};

TEST_F(InplaceEditingTest, AnotherDocumentEndsTheEditingOfTheFirst) {
  TPanel* editorA = scroller_->NewEditor(a_.get(), 37);
  scroller_->SetInplaceEditing(a_.get(), &itemA_);
  EXPECT_EQ(editorA->Tag(), 37) << "the editor keeps its top in its Tag";
  EXPECT_EQ(scroller_->GetInplaceEditor(), editorA);
  EXPECT_EQ(scroller_->GetActiveInplaceData(), a_.get());

  // The second editor must exist before editing starts, because the scroller asks InplaceEditorOf
  // for the document's editor.
  scroller_->NewEditor(b_.get(), 5);
  scroller_->SetInplaceEditing(b_.get(), &itemB_);
  // The map is emptied by the removal notice alone, so a missing entry proves that the panel was
  // really destroyed.
  EXPECT_EQ(scroller_->Editors.count(a_.get()), 0u) << "the first editor was destroyed";
  EXPECT_EQ(itemA_.Left, 1);
  // Comparing the whole list shows that the first document was deselected once and the second not
  // at all.
  EXPECT_EQ(scroller_->Deselected, (std::vector<TCustomRPData*>{a_.get()}));
  EXPECT_EQ(scroller_->GetActiveInplaceItem(), &itemB_);

  scroller_->ClearInplaceEditing(other_.get());
  EXPECT_EQ(scroller_->GetActiveInplaceData(), b_.get()) << "another document's clearing is ignored";
  scroller_->ClearInplaceEditing(b_.get());
  EXPECT_EQ(scroller_->GetActiveInplaceData(), nullptr);
  EXPECT_EQ(scroller_->GetActiveInplaceItem(), nullptr);
  EXPECT_EQ(itemB_.Left, 1);
  EXPECT_EQ(scroller_->GetInplaceEditor(), nullptr);
}

TEST_F(InplaceEditingTest, FocusGoesToTheEditorAndCountsInTheChain) {
  form_->Show();
  // Focus goes only to the active window, and other test programs on the display may hold it.
  ASSERT_TRUE(controlstest::BringToForeground(form_->Handle()));
  TPanel* editor = scroller_->NewEditor(a_.get(), 0);
  editor->SetTabStop(true);
  scroller_->SetInplaceEditing(a_.get(), &itemA_);
  scroller_->SetFocus();
  // Focus may arrive through messages, so the loop runs until it is there. The check after it
  // turns a wait that ran out into a failure.
  controlstest::PumpUntil([&] { return GetFocus() == editor->Handle(); });
  EXPECT_EQ(GetFocus(), editor->Handle());
  // The focus is on the child editor and not on the scroller's own window, yet the scroller must
  // count as focused.
  EXPECT_TRUE(scroller_->IsFocusedInChain());
  // Giving no document must also drop the item, or the scroller would keep a pointer to an item
  // whose document it has let go.
  scroller_->AssignInplaceDocument(nullptr);
  EXPECT_EQ(scroller_->GetActiveInplaceItem(), nullptr);
}

}  // namespace
}  // namespace tk
