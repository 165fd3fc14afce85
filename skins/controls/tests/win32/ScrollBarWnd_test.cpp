// The stand-alone scroll-bar handler over a real toolkit scroll bar with the generated test skin and bar
// sections of plain colours: its geometry at the edges, the scroll information it keeps beside the
// system's, the part states the mouse leaves, the redraw locks around everything it hands to the system,
// and the pixels it paints.
#include "skins/controls/win32/ScrollBarWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "skins/controls/tests/win32/RecordingWindows.h"
#include "skins/controls/tests/win32/TestHandlerWindows.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/SkinModel.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/tests/win32/TestSkinPixels.h"
#include "skins/core/win32/SkinCommonData.h"
#include "tests/support/Table.h"
#include "toolkit/controls/ScrollBar.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "tools/samples/PrintedPixels.h"

namespace tk {
namespace {

using skintests::FramePixel;
using skintests::Printed;
using skintests::SectionPixel;
using skintests::TPixels;
using testsupport::ForEachRow;

TPoint Centre(const TRect& r) { return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

class ScrollBarWnd : public skintests::SkinnedTest {
 protected:
  void SetUp() override {
    SkinnedTest::SetUp();
    if (SkinApplied()) form_ = skintests::MakeHostForm();
  }
  void TearDown() override {
    Drop();
    SkinnedTest::TearDown();
  }

  // A bar `length` long at (10, 10) of the host, taken over by a handler; with `record`, a recorder
  // lies under the handler.
  TskSBWnd* MakeBar(bool vertical, int length, int min, int max, int page, int pos, bool record = false) {
    Drop();
    bar_ = new TScrollBar(form_.get());
    bar_->SetKind(vertical ? sbVertical : sbHorizontal);
    bar_->SetParent(form_.get());
    const int thickness = GetSystemMetrics(vertical ? SM_CXVSCROLL : SM_CYHSCROLL);
    bar_->SetBounds(10, 10, vertical ? thickness : length, vertical ? length : thickness);
    bar_->SetParams(pos, min, max);
    bar_->SetPageSize(page);
    bar_->SetTabStop(false);  // as the handlers' creator leaves it: a press does not focus the bar
    if (record) recorder_ = std::make_unique<skintests::TWindowProcRecorder>(bar_);
    data_ = skintests::MakeSkinData(bar_, manager_.get(), "ONESTATE");
    handler_ = Create<TskSBWnd>(bar_->Handle(), data_.get(), manager_.get(), AnsiString("ONESTATE"), false);
    handler_->ScrollBarCtrl = bar_;
    handler_->LoadInfoFromControl();
    if (recorder_) recorder_->Clear();  // the window's creation
    return handler_;
  }
  void Drop() {
    if (handler_) {
      TskMainWnd* h = handler_;
      DetachWndHandler(bar_->Handle(), /*freeIt=*/true, /*frameChanged=*/false, h);
      handler_ = nullptr;
    }
    // The handler gave the recorder's WindowProc back; the control's own follows.
    if (recorder_) recorder_->Remove();
    recorder_.reset();
    data_.reset();
    delete bar_;
    bar_ = nullptr;
  }
  // The bar's pixel at client point p, as it prints itself.
  Cardinal PrintedAt(TPoint p) {
    const TPixels pixels = Printed(bar_->Handle());
    return pixels[size_t(p.Y * bar_->Width() + p.X)];
  }

  TScrollBar* bar_ = nullptr;
  std::unique_ptr<skintests::TWindowProcRecorder> recorder_;
  std::unique_ptr<TsCommonData> data_;
  TskSBWnd* handler_ = nullptr;
};

// The thumb and the arrows where the bar's edges put them.
TEST_F(ScrollBarWnd, ThumbAndArrowsAtTheEdges) {
  struct Row {
    const char* name;
    bool vertical;
    int length, min, max, page, pos;
    std::function<void(TskSBWnd&, int arrow)> check;
  };
  const Row rows[] = {
      {"no page: a thumb of 14", true, 200, 0, 100, 0, 0,
       [](TskSBWnd& h, int) { EXPECT_EQ(h.GetThumbSize(), 14); }},
      {"a page share below 14 is raised to 14", true, 200, 0, 1000, 10, 0,
       [](TskSBWnd& h, int) { EXPECT_EQ(h.GetThumbSize(), 14); }},
      {"a page of half the range: half the track", true, 200, 0, 99, 50, 0,
       [](TskSBWnd& h, int a) { EXPECT_EQ(h.GetThumbSize(), (200 - 2 * a) / 2); }},
      {"a page covering the range centres the thumb", true, 200, 0, 9, 10, 0,
       [](TskSBWnd& h, int) {
         EXPECT_EQ(h.GetThumbCentre(), 100);
         const TRect r = h.GetThumbRect();
         EXPECT_EQ(r.Top + r.Bottom, 200);
       }},
      {"a vertical bar's last position ends at the second arrow", true, 200, 0, 100, 10, 90,
       [](TskSBWnd& h, int) { EXPECT_EQ(h.GetThumbRect().Bottom, h.GetArrow2Rect().Top); }},
      {"a horizontal bar has no end case", false, 200, 0, 100, 10, 90,
       [](TskSBWnd& h, int) { EXPECT_LT(h.GetThumbRect().Right, h.GetArrow2Rect().Left); }},
      {"Max = Min: the thumb right after the first arrow (vertical)", true, 200, 5, 5, 0, 5,
       [](TskSBWnd& h, int) { EXPECT_EQ(h.GetThumbRect().Top, h.GetArrow1Rect().Bottom); }},
      {"Max = Min: the thumb right after the first arrow (horizontal)", false, 200, 5, 5, 0, 5,
       [](TskSBWnd& h, int) { EXPECT_EQ(h.GetThumbRect().Left, h.GetArrow1Rect().Right); }},
      {"a bar shorter than two arrows splits its length (vertical)", true, 20, 0, 100, 0, 0,
       [](TskSBWnd& h, int) {
         const int w = GetSystemMetrics(SM_CXVSCROLL);
         EXPECT_EQ(h.GetArrow1Rect(), Rect(0, 0, w, 10));
         EXPECT_EQ(h.GetArrow2Rect(), Rect(0, 10, w, 20));
       }},
      {"a bar shorter than two arrows splits its length (horizontal)", false, 21, 0, 100, 0, 0,
       [](TskSBWnd& h, int) {
         const int t = GetSystemMetrics(SM_CYHSCROLL);
         EXPECT_EQ(h.GetArrow1Rect(), Rect(0, 0, 10, t));
         EXPECT_EQ(h.GetArrow2Rect(), Rect(10, 0, 21, t));
       }},
      {"an empty range gets the shortest thumb", true, 200, 0, 100, 10, 0,
       [](TskSBWnd& h, int) {
         h.Info.nMin = 1;
         h.Info.nMax = 0;
         EXPECT_EQ(h.GetThumbSize(), 14);
       }},
  };
  ForEachRow(rows, [&](const Row& r) {
    TskSBWnd* h = MakeBar(r.vertical, r.length, r.min, r.max, r.page, r.pos);
    r.check(*h, GetSystemMetrics(r.vertical ? SM_CYVSCROLL : SM_CXHSCROLL));
  });
}

// Scroll information on its way to the system is merged into the handler's copy and normalised; the
// control's properties follow only a change of range that comes with a position.
TEST_F(ScrollBarWnd, ScrollInfoIsMergedAndNormalised) {
  struct Row {
    const char* name;
    UINT mask;
    int min, max, page, pos;
    bool thumbPressed;
    SCROLLINFO kept;  // nMin, nMax, nPage, nPos of Info afterwards
    int drawnPos;
    int ctrlMin, ctrlMax, ctrlPage;
  };
  auto info = [](int min, int max, int page, int pos) {
    return SCROLLINFO{sizeof(SCROLLINFO), 0, min, max, UINT(page), pos, 0};
  };
  const Row rows[] = {
      {"a range ending before its start is 0 .. 0", SIF_RANGE, 10, 5, 0, 0, false, info(0, 0, 1, 0), 0, 0,
       100, 10},
      {"a page above the range is cut", SIF_PAGE, 0, 0, 500, 0, false, info(0, 100, 101, 0), 0, 0, 100, 10},
      {"a position before the range moves to its start", SIF_POS, 0, 0, 0, -5, false, info(0, 100, 10, 0), 0,
       0, 100, 10},
      {"a position past the range moves to the last one", SIF_POS, 0, 0, 0, 1000, false, info(0, 100, 10, 91),
       91, 0, 100, 10},
      {"a range without position leaves the control alone", SIF_RANGE, 0, 50, 0, 0, false,
       info(0, 50, 10, 20), 20, 0, 100, 10},
      {"a range with position lines the control up", SIF_RANGE | SIF_POS, 10, 60, 0, 30, false,
       info(10, 60, 10, 30), 30, 10, 60, 10},
      {"a range wholly above the old one lines the control up", SIF_ALL, 200, 300, 20, 250, false,
       info(200, 300, 20, 250), 250, 200, 300, 20},
      {"a pressed thumb keeps its drawn place", SIF_POS, 0, 0, 0, 50, true, info(0, 100, 10, 50), 20, 0, 100,
       10},
  };
  ForEachRow(rows, [&](const Row& r) {
    TskSBWnd* h = MakeBar(false, 200, 0, 100, 10, 20);
    if (r.thumbPressed) h->PendingCode = SB_THUMBTRACK;
    SCROLLINFO si{sizeof(si), r.mask, r.min, r.max, UINT(r.page), r.pos, 0};
    SendMessageW(bar_->Handle(), SBM_SETSCROLLINFO, TRUE, LPARAM(&si));
    EXPECT_EQ(h->Info.nMin, r.kept.nMin);
    EXPECT_EQ(h->Info.nMax, r.kept.nMax);
    EXPECT_EQ(h->Info.nPage, r.kept.nPage);
    EXPECT_EQ(h->Info.nPos, r.kept.nPos);
    EXPECT_EQ(h->DrawnPos, r.drawnPos);
    EXPECT_EQ(bar_->Min(), r.ctrlMin);
    EXPECT_EQ(bar_->Max(), r.ctrlMax);
    EXPECT_EQ(bar_->PageSize(), r.ctrlPage);
  });
}

// A press and a release on or off the thumb, an arrow or the track leave the parts in their states
// (the mouse is not over the control: the skin data is not hot).
TEST_F(ScrollBarWnd, PressAndReleaseLeaveThePartStates) {
  struct States {
    std::uint32_t arrow1, arrow2, track1, track2, thumb;
    bool operator==(const States&) const = default;
  };
  enum Where { OnThumb, OnArrow2, OnTrack2, Away };
  struct Row {
    const char* name;
    Where press, release;
    States pressed, released;
    int code;  // PendingCode of the press
  };
  const Row rows[] = {
      {"thumb, released over it", OnThumb, OnThumb, {0, 0, 1, 1, 2}, {0, 0, 1, 1, 1}, SB_THUMBTRACK},
      {"thumb, released away from it", OnThumb, Away, {0, 0, 1, 1, 2}, {0, 0, 0, 0, 0}, SB_THUMBTRACK},
      {"second arrow, released over it", OnArrow2, OnArrow2, {0, 2, 1, 1, 0}, {0, 1, 1, 1, 0}, SB_LINEDOWN},
      // Track 1 takes the hot state first, then the press of track 2 makes it 1 again.
      {"track after the thumb", OnTrack2, OnTrack2, {0, 0, 1, 2, 0}, {0, 0, 1, 0, 0}, SB_PAGEDOWN},
  };
  ForEachRow(rows, [&](const Row& r) {
    TskSBWnd* h = MakeBar(false, 200, 0, 100, 10, 0);
    auto at = [&](Where w) {
      switch (w) {
        case OnThumb:
          return Centre(h->GetThumbRect());
        case OnArrow2:
          return Centre(h->GetArrow2Rect());
        case OnTrack2:
          return Point(h->GetArrow2Rect().Left - 3, 5);
        case Away:
          break;
      }
      return Point(h->GetThumbRect().Right + 20, 5);
    };
    auto states = [&] {
      return States{h->Arrow1State, h->Arrow2State, h->Track1State, h->Track2State, h->ThumbState};
    };
    h->MouseDownAt(at(r.press).X, at(r.press).Y);
    EXPECT_EQ(states(), r.pressed);
    EXPECT_EQ(h->PendingCode, r.code);
    h->MouseUpAt(at(r.release).X, at(r.release).Y);
    EXPECT_EQ(states(), r.released);
    EXPECT_EQ(h->PendingCode, SB_ENDSCROLL);
  });
}

// While the thumb is pressed, the mouse moving over the bar (WM_NCHITTEST, a screen point) sets the control's
// Position, kept within the positions a page can start at; the thumb is drawn where it was until the release.
TEST_F(ScrollBarWnd, ADraggedThumbMovesThePosition) {
  struct Row {
    const char* name;
    int min, dx;  // the mouse's move along the bar from the press
    int position;
  };
  const Row rows[] = {
      {"back to the press", 0, 0, 30},
      {"far past the end", 0, 400, 91},
      {"far before the start", 0, -400, 0},
      {"past the end, range from 10", 10, 400, 101},
      {"before the start, range from 10", 10, -400, 10},
  };
  ForEachRow(rows, [&](const Row& r) {
    TskSBWnd* h = MakeBar(false, 200, r.min, r.min + 100, 10, r.min + 30);
    const TPoint grip = Centre(h->GetThumbRect());
    h->MouseDownAt(grip.X, grip.Y);
    POINT screen{grip.X + r.dx, grip.Y};
    ClientToScreen(bar_->Handle(), &screen);
    SendMessageW(bar_->Handle(), WM_NCHITTEST, 0, MAKELPARAM(Word(screen.x), Word(screen.y)));
    EXPECT_EQ(bar_->Position(), r.position);
    EXPECT_EQ(h->Info.nPos, r.position);
    EXPECT_EQ(h->DrawnPos, r.min + 30) << "the thumb stays drawn where it was pressed";
    h->MouseUpAt(grip.X + r.dx, grip.Y);
    bar_->SetPosition(r.min + 31);
    EXPECT_EQ(h->DrawnPos, r.min + 31) << "released, the thumb follows again";
  });
}

// Scroll information and changes reach the system only with redrawing off, and the locks another party
// holds are there again afterwards.
TEST_F(ScrollBarWnd, TheSystemDrawsOnlyWithRedrawingOff) {
  struct Row {
    const char* name;
    int locks;  // WM_SETREDRAW 0 sent by another party first
  };
  const Row rows[] = {{"no lock of another party", 0}, {"a lock of another party", 1}, {"two locks", 2}};
  ForEachRow(rows, [&](const Row& r) {
    TskSBWnd* h = MakeBar(false, 200, 0, 100, 10, 0, /*record=*/true);
    for (int i = 0; i < r.locks; ++i) SendMessageW(bar_->Handle(), WM_SETREDRAW, 0, 0);
    EXPECT_EQ(h->RedrawLocks, r.locks);
    bar_->SetPosition(50);
    EXPECT_EQ(h->RedrawLocks, r.locks);
    EXPECT_EQ(h->DrawnPos, 50);
    bool redrawOn = r.locks == 0;
    int handedOn = 0;
    for (const skintests::TRecorded& m : recorder_->All()) {
      if (m.Msg == WM_SETREDRAW) redrawOn = m.WParam != 0;
      if (m.Msg == SBM_SETSCROLLINFO || m.Msg == CM_CHANGED) {
        ++handedOn;
        EXPECT_FALSE(redrawOn) << "message " << m.Msg << " reached the system with redrawing on";
      }
    }
    EXPECT_EQ(handedOn, 2);
    EXPECT_EQ(redrawOn, r.locks == 0);
  });
}

// A double click on an arrow is the system's first (the bar moves a line, the arrow not yet pressed),
// then the handler's press and release at the cursor.
TEST_F(ScrollBarWnd, ADoubleClickOnAnArrowActsAfterTheSystem) {
  TskSBWnd* h = MakeBar(false, 200, 0, 100, 10, 0, /*record=*/true);
  static TskSBWnd* watched;
  static std::vector<std::uint32_t> arrowWhenMoved;
  watched = h;
  arrowWhenMoved.clear();
  bar_->OnChange = TNotifyEvent([](TObject*) { arrowWhenMoved.push_back(watched->Arrow2State); });
  const TPoint arrow = Centre(h->GetArrow2Rect());
  POINT screen{arrow.X, arrow.Y};
  ClientToScreen(bar_->Handle(), &screen);
  SetCursorPos(screen.x, screen.y);
  // The system tracks the press until the button comes up.
  PostMessageW(bar_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(arrow.X, arrow.Y));
  SendMessageW(bar_->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(arrow.X, arrow.Y));
  EXPECT_EQ(bar_->Position(), 1);
  EXPECT_EQ(arrowWhenMoved, std::vector<std::uint32_t>{0});
  EXPECT_EQ(h->Arrow2State, 1u) << "pressed and released over the arrow";
  bool redrawOn = true;
  for (const skintests::TRecorded& m : recorder_->All()) {
    if (m.Msg == WM_SETREDRAW) redrawOn = m.WParam != 0;
    if (m.Msg == WM_LBUTTONDBLCLK) {
      EXPECT_FALSE(redrawOn);
    }
  }
  EXPECT_TRUE(redrawOn);
}

// A press is tracked by the system with redrawing off and released when it lets the capture go; the
// window then shows the released look (the track in its normal colour), not the pressed one.
TEST_F(ScrollBarWnd, APressEndsWithTheReleasedLookOnScreen) {
  TskSBWnd* h = MakeBar(false, 200, 0, 100, 10, 0);
  form_->Show();
  const TPoint onTrack = Point(h->GetArrow2Rect().Left - 3, 5);
  POINT screen{onTrack.X, onTrack.Y};
  ClientToScreen(bar_->Handle(), &screen);
  SetCursorPos(screen.x, screen.y);
  PostMessageW(bar_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(onTrack.X, onTrack.Y));
  SendMessageW(bar_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onTrack.X, onTrack.Y));
  EXPECT_EQ(bar_->Position(), 1) << "the system paged once";
  EXPECT_EQ(h->Track2State, 0u);
  TOwned<TBitmap> shown = CreateBmp32(1, 1);
  HDC dc = GetDC(bar_->Handle());
  BitBlt(shown->Canvas()->Handle(), 0, 0, 1, 1, dc, onTrack.X, onTrack.Y, SRCCOPY);
  ReleaseDC(bar_->Handle(), dc);
  GdiFlush();
  EXPECT_EQ(ReadPixel32(shown.get(), 0, 0) & 0xFFFFFF, SectionPixel("SCROLLBAR2H", 0));
}

// The tracks, the arrows and the thumb in the skin's colours, a track framed by its border mask; a hot thumb
// in its hot colour; a disabled bar faded, with no thumb.
TEST_F(ScrollBarWnd, PaintsThePartsFromTheSkin) {
  struct Row {
    const char* name;
    bool vertical;
    const char *track1, *track2, *arrow2, *thumb;
  };
  const Row rows[] = {
      {"horizontal", false, "SCROLLBAR1H", "SCROLLBAR2H", "SCROLLBTNRIGHT", "SCROLLSLIDERH"},
      {"vertical", true, "SCROLLBAR1V", "SCROLLBAR2V", "SCROLLBTNBOTTOM", "SCROLLSLIDERV"},
  };
  ForEachRow(rows, [&](const Row& r) {
    TskSBWnd* h = MakeBar(r.vertical, 200, 0, 100, 10, 50);
    const TRect a1 = h->GetArrow1Rect(), a2 = h->GetArrow2Rect(), thumb = h->GetThumbRect();
    const TPoint inTrack1 = r.vertical ? Point(5, a1.Bottom + 2) : Point(a1.Right + 2, 5);
    const TPoint inTrack2 = r.vertical ? Point(5, a2.Top - 2) : Point(a2.Left - 2, 5);
    const TPoint inArrow2 = Point(a2.Right - 2, a2.Bottom - 2);
    EXPECT_EQ(PrintedAt(inTrack1), SectionPixel(r.track1, 0));
    EXPECT_EQ(PrintedAt(inTrack2), SectionPixel(r.track2, 0));
    EXPECT_EQ(PrintedAt(r.vertical ? Point(0, a2.Top - 2) : Point(a2.Left - 2, 0)), FramePixel(r.track2, 0))
        << "the track's border mask";
    EXPECT_EQ(PrintedAt(inArrow2), SectionPixel(r.arrow2, 0));
    EXPECT_EQ(PrintedAt(Centre(thumb)), SectionPixel(r.thumb, 0));
    h->ThumbState = 1;
    EXPECT_EQ(PrintedAt(Centre(thumb)), SectionPixel(r.thumb, 1));
    bar_->SetEnabled(false);
    const Cardinal fadedTrack = PrintedAt(inTrack2);
    EXPECT_NE(fadedTrack, SectionPixel(r.track2, 0));
    const TPoint underThumb = Centre(thumb);
    const TPoint pastCentre = r.vertical ? Point(underThumb.X, underThumb.Y + 2) : Point(underThumb.X + 2, 5);
    EXPECT_EQ(PrintedAt(pastCentre), fadedTrack) << "no thumb on a disabled bar";
  });
}

// The arrow's and the thumb's glyphs (the generator's SCROLLBTNTOP glyph, given to the thumb as well) show
// only with a whole state image: a state count of 0 or no height leaves them out, and nothing divides by 0.
TEST_F(ScrollBarWnd, GlyphsWithoutAStateImageAreLeftOut) {
  TsSkinModel& model = manager_->Model();
  const int glyph = model.ConstIndexes.ArrowTop;
  ASSERT_TRUE(model.IsValidMaskIndex(glyph));
  const TsMaskData savedMask = model.Mask(glyph);
  const TsConstIndexes savedIndexes = model.ConstIndexes;
  ScopeGuard restore([&] {
    model.Mask(glyph) = savedMask;
    model.ConstIndexes = savedIndexes;
  });
  model.ConstIndexes.SliderVGlyph = glyph;
  struct Row {
    const char* name;
    std::int16_t states, maskKind;
    bool shown;
  };
  const Row rows[] = {
      {"a whole state image", savedMask.StateCount, savedMask.MaskKind, true},
      {"a state count of 0", 0, savedMask.MaskKind, false},
      {"no height (mask kind -1)", savedMask.StateCount, -1, false},
  };
  ForEachRow(rows, [&](const Row& r) {
    model.Mask(glyph).StateCount = r.states;
    model.Mask(glyph).MaskKind = r.maskKind;
    TskSBWnd* h = MakeBar(true, 200, 0, 100, 10, 50);
    const TPixels printed = Printed(bar_->Handle());
    // Inside the part's frame, its border mask one pixel wide.
    auto uniform = [&](const TRect& part) {
      const TRect area{part.Left + 1, part.Top + 1, part.Right - 1, part.Bottom - 1};
      for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
          if (printed[size_t(y * bar_->Width() + x)] != printed[size_t(area.Top * bar_->Width() + area.Left)])
            return false;
      return true;
    };
    EXPECT_EQ(uniform(h->GetArrow1Rect()), !r.shown) << "the arrow's glyph";
    EXPECT_EQ(uniform(h->GetThumbRect()), !r.shown) << "the thumb's glyph";
  });
}

// A system scroll bar that is not the toolkit's control (another party's window) is painted from the skin
// where the skin has the bar's sections, on the screen as in print, its thumb where the system's position
// puts it as the bar's owner moves it; where the skin lacks them, the system keeps painting it. Either way
// its paints are answered (an unanswered one comes back forever and starves the timers).
TEST_F(ScrollBarWnd, ASystemBarShowsTheSkinWhereTheSkinHasItsSections) {
  TsSkinModel& model = manager_->Model();
  const TsConstIndexes savedIndexes = model.ConstIndexes;
  ScopeGuard restore([&] { model.ConstIndexes = savedIndexes; });
  struct Row {
    const char* name;
    bool sections;
  };
  const Row rows[] = {{"the skin has the bar's sections", true}, {"the skin lacks them", false}};
  form_->Show();  // paints come only to visible windows
  constexpr int kLength = 150;
  const int arrow = GetSystemMetrics(SM_CXHSCROLL);
  // The middle of the shortest thumb at `pos` of the bar's range 0..100 (no page).
  const auto thumbAt = [&](int pos) {
    return Point(arrow + MinBarThumbSize / 2 + (kLength - 2 * arrow - MinBarThumbSize) * pos / 100, 8);
  };
  ForEachRow(rows, [&](const Row& r) {
    model.ConstIndexes = savedIndexes;
    if (!r.sections) model.ConstIndexes.ScrollBar1H = -1;
    const auto makeBar = [&](int y) {
      HWND wnd = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, y, kLength, 17,
                                 form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
      SendMessageW(wnd, SBM_SETRANGE, 0, 100);
      return wnd;
    };
    HWND served = makeBar(40), twin = makeBar(70);
    ScopeGuard guard([&] {
      DestroyWindow(served);
      DestroyWindow(twin);
    });
    TskMainWnd* handler = Create<TskSBWnd>(served, nullptr, manager_.get(), AnsiString("ONESTATE"), false);
    ScopeGuard detach([&] { DetachWndHandler(served, /*freeIt=*/true, /*frameChanged=*/false, handler); });
    for (HWND wnd : {served, twin}) SendMessageW(wnd, SBM_SETPOS, 30, TRUE);
    EXPECT_EQ(GetScrollPos(served, SB_CTL), 30);
    UpdateWindow(form_->Handle());
    InvalidateRect(served, nullptr, TRUE);
    int paints = 0;
    MSG msg{};
    while (paints < 10 && PeekMessageW(&msg, served, WM_PAINT, WM_PAINT, PM_REMOVE)) {
      ++paints;
      DispatchMessageW(&msg);
    }
    EXPECT_EQ(paints, 1) << "an unanswered paint comes back";
    if (!r.sections) {
      EXPECT_EQ(Printed(served), Printed(twin));
      return;
    }
    const auto printedAt = [&](TPoint p) { return Printed(served)[size_t(p.Y * kLength + p.X)]; };
    EXPECT_EQ(printedAt(Point(arrow + 2, 8)), SectionPixel("SCROLLBAR1H", 0)) << "the track before the thumb";
    EXPECT_EQ(printedAt(Point(kLength - arrow - 2, 8)), SectionPixel("SCROLLBAR2H", 0))
        << "the track after it";
    EXPECT_EQ(printedAt(Point(kLength - 2, 15)), SectionPixel("SCROLLBTNRIGHT", 0)) << "the right arrow";
    EXPECT_EQ(printedAt(thumbAt(30)), SectionPixel("SCROLLSLIDERH", 0)) << "the thumb at 30";
    // The owner moves the bar as it answers a scroll message, either way the system offers: the thumb
    // follows on the screen.
    const std::pair<const char*, std::function<void(int)>> moves[] = {
        {"SetScrollPos", [&](int pos) { SetScrollPos(served, SB_CTL, pos, TRUE); }},
        {"SBM_SETPOS", [&](int pos) { SendMessageW(served, SBM_SETPOS, pos, TRUE); }},
    };
    int before = 30;
    for (const auto& [way, move] : moves) {
      SCOPED_TRACE(way);
      const int pos = before + 30;
      move(pos);
      EXPECT_EQ(GetScrollPos(served, SB_CTL), pos);
      HDC dc = GetDC(served);
      const COLORREF thumb = GetPixel(dc, thumbAt(pos).X, thumbAt(pos).Y);
      const COLORREF left = GetPixel(dc, thumbAt(before).X, thumbAt(before).Y);
      ReleaseDC(served, dc);
      EXPECT_EQ(SwapRB(Cardinal(thumb)), SectionPixel("SCROLLSLIDERH", 0)) << "the thumb, on the screen";
      EXPECT_EQ(SwapRB(Cardinal(left)), SectionPixel("SCROLLBAR1H", 0)) << "the track where the thumb was";
      before = pos;
    }
  });
}

}  // namespace
}  // namespace tk
