// The text of every served control class as the screen shows it, skinned and beside a never-skinned twin of
// the same class, style, font and caption, in a left-to-right and a mirrored (WS_EX_LAYOUTRTL) window, with
// captions in Latin, Cyrillic, Greek, CJK and Arabic. A caption's ink is where the window with the caption
// differs from the same window with none; skinned and twin each compared with themselves, so that the
// skin's colours do not count. The ink must stand where the twin's stands, read forwards and show as many
// glyphs of the same widths: a caption passed through a code page shows question marks, and a cache copied
// into a mirrored DC shows it reversed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "skins/controls/tests/win32/ButtonTestWindows.h"
#include "skins/controls/win32/ButtonWnd.h"
#include "skins/controls/win32/CheckBoxWnd.h"
#include "skins/controls/win32/EditWnd.h"
#include "skins/controls/win32/GroupBoxWnd.h"
#include "skins/controls/win32/StaticWnd.h"
#include "skins/core/tests/win32/TestWindowClass.h"
#include "tests/support/Table.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "tools/samples/MouseInput.h"

namespace tk {
namespace {

using skintests::TPixels;
using testsupport::ForEachRow;

constexpr int kWidth = 220;

// One control class the skin serves, as a window of that class and style gets its handler.
struct TServedClass {
  const char* name;
  const wchar_t* cls;
  DWORD style;
  int height;
  const char* section;
  TskMainWnd* (*serve)(HWND wnd, const char* section);
};

template <class T>
TskMainWnd* Serve(HWND wnd, const char* section) {
  return Create<T>(wnd, nullptr, nullptr, AnsiString(section), false);
}

const TServedClass kClasses[] = {
    {"static", L"STATIC", SS_LEFT, 24, "CHECKBOX", &Serve<TskStaticWnd>},
    {"right-aligned static", L"STATIC", SS_RIGHT, 24, "CHECKBOX", &Serve<TskStaticWnd>},
    {"centred static", L"STATIC", SS_CENTER, 24, "CHECKBOX", &Serve<TskStaticWnd>},
    {"vertically centred static", L"STATIC", SS_LEFT | SS_CENTERIMAGE, 44, "CHECKBOX", &Serve<TskStaticWnd>},
    {"push button", L"BUTTON", BS_PUSHBUTTON, 30, "BUTTON", &Serve<TskBtnWnd>},
    {"check box", L"BUTTON", BS_AUTOCHECKBOX, 24, "CHECKBOX", &Serve<TskCheckBoxWnd>},
    {"radio button", L"BUTTON", BS_AUTORADIOBUTTON, 24, "CHECKBOX", &Serve<TskCheckBoxWnd>},
    {"check box, text at the left", L"BUTTON", BS_AUTOCHECKBOX | BS_LEFTTEXT, 24, "CHECKBOX",
     &Serve<TskCheckBoxWnd>},
    {"group box", L"BUTTON", BS_GROUPBOX, 50, "GROUPBOX", &Serve<TskGroupBoxWnd>},
    {"edit", L"EDIT", ES_LEFT | WS_BORDER, 24, "EDIT", &Serve<TskEditWnd>},
};

struct TScript {
  const char* name;
  const wchar_t* caption;
};
const TScript kScripts[] = {
    {"Latin", L"Wave of Text"},
    {"Cyrillic", L"\u041f\u0435\u0440\u0435\u0432\u043e\u0434 \u0433\u043e\u0442\u043e\u0432"},
    {"Greek", L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"},
    {"CJK", L"\u65e5\u672c\u8a9e\u306e\u6587"},
    {"Arabic", L"\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"},
};

// What the screen shows in the window's rectangle.
TPixels OnScreen(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return skintests::ScreenArea(TRect{r.left, r.top, r.right, r.bottom});
}

void Repaint(HWND wnd) {
  RedrawWindow(wnd, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  skintests::PumpMessagesFor(30);
}

// A caption's ink: the pixels where the window showing `caption` differs from it showing none.
struct TInk {
  int width = 0, height = 0;
  std::vector<bool> at;  // row by row
  int Left() const { return ColumnWhere(true); }
  int Right() const { return ColumnWhere(false); }
  int Count() const { return int(std::count(at.begin(), at.end(), true)); }
  // Ink pixels in each column.
  std::vector<int> Columns() const {
    std::vector<int> columns(size_t(width), 0);
    for (int i = 0; i < int(at.size()); ++i) columns[size_t(i % width)] += at[size_t(i)];
    return columns;
  }
  int Top() const {
    for (int i = 0; i < int(at.size()); ++i)
      if (at[size_t(i)]) return i / width;
    return -1;
  }
  int Bottom() const {
    for (int i = int(at.size()) - 1; i >= 0; --i)
      if (at[size_t(i)]) return i / width + 1;
    return -1;
  }
  // Runs of inked columns between blank ones: the glyphs, as far as they do not touch.
  int Runs() const {
    int runs = 0;
    bool in = false;
    for (int c : Columns()) {
      runs += c > 0 && !in;
      in = c > 0;
    }
    return runs;
  }

 private:
  int ColumnWhere(bool first) const {
    const std::vector<int> columns = Columns();
    for (int i = 0; i < width; ++i) {
      const int x = first ? i : width - 1 - i;
      if (columns[size_t(x)] > 0) return first ? x : x + 1;
    }
    return -1;
  }
};

// `colours`: the caption's own, as pixels read them. Text is written unsmoothed: its letters are of those
// colours alone, where a contour, a glow or a frame that moves for the caption is of others.
TInk InkOf(HWND wnd, HWND parent, const wchar_t* caption, const std::vector<std::uint32_t>& colours) {
  SetWindowTextW(wnd, caption);
  Repaint(parent);
  const TPixels with = OnScreen(wnd);
  SetWindowTextW(wnd, L"");
  Repaint(parent);
  const TPixels without = OnScreen(wnd);
  RECT r{};
  GetWindowRect(wnd, &r);
  TInk ink{int(r.right - r.left), int(r.bottom - r.top), {}};
  for (size_t i = 0; i < with.size(); ++i)
    ink.at.push_back(with[i] != without[i] &&
                     std::find(colours.begin(), colours.end(), with[i]) != colours.end());
  return ink;
}

// How far apart the letters of two inks are: each cut to its own extent and laid over the other, the second
// moved up to two pixels either way for the best fit and read forwards or turned over from left to right;
// the ink the two do not share against all they hold: 0 the same, 1 nothing in common.
double InkDistance(const TInk& a, const TInk& b, bool turnedOver) {
  const auto inked = [](const TInk& ink, int x, int y) {
    return x >= 0 && y >= 0 && x < ink.width && y < ink.height && ink.at[size_t(y * ink.width + x)];
  };
  const int aLeft = a.Left(), aTop = a.Top(), bLeft = b.Left(), bRight = b.Right(), bTop = b.Top();
  const int w = std::max(a.Right() - aLeft, bRight - bLeft) + 2;
  const int h = std::max(a.Bottom() - aTop, b.Bottom() - bTop) + 2;
  double best = 1;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      int apart = 0, all = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const bool mine = inked(a, aLeft + x, aTop + y);
          const bool theirs = inked(b, turnedOver ? bRight - 1 - (x + dx) : bLeft + x + dx, bTop + y + dy);
          apart += mine != theirs;
          all += mine || theirs;
        }
      if (all > 0) best = std::min(best, double(apart) / all);
    }
  return best;
}

std::uint32_t Pixel(COLORREF c) {
  return std::uint32_t(GetRValue(c)) << 16 | std::uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

// The colours the skin writes the handler's caption in, normal and hot.
std::vector<std::uint32_t> SkinTextColours(TskMainWnd* handler) {
  const TsGeneralData* section = handler->SkinData->Section();
  if (!section) return {};
  return {Pixel(COLORREF(ColorToRGB(section->Props[0].FontColor[0]))),
          Pixel(COLORREF(ColorToRGB(section->Props[1].FontColor[0])))};
}

LRESULT CALLBACK PlainProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

class TextInEveryScript : public skintests::TButtonHandlersTest {
 protected:
  void SetUp() override {
    TButtonHandlersTest::SetUp();
    if (!SkinApplied()) return;
    static const ATOM atom =
        skintests::RegisterTestClass(L"TextInEveryScriptDialog", &PlainProc, GetSysColorBrush(COLOR_BTNFACE));
    ASSERT_NE(atom, 0);
    font_ = CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                        L"Tahoma");
  }
  void TearDown() override {
    TButtonHandlersTest::TearDown();
    if (dialog_) DestroyWindow(dialog_);
    if (font_) DeleteObject(font_);
  }
  // A shown top-level window of the layout given, on top of the others.
  void MakeDialog(bool mirrored) {
    dialog_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | (mirrored ? WS_EX_LAYOUTRTL : 0),
                              L"TextInEveryScriptDialog", L"", WS_POPUP | WS_VISIBLE, 40, 40, kWidth + 40,
                              160, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(dialog_);
  }
  int UnjoinedWidth(const wchar_t* text) const {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font_);
    SIZE size{};
    GetTextExtentPoint32W(dc, text, int(wcslen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
  }
  HWND Child(const TServedClass& c, int y) {
    HWND wnd = CreateWindowExW(0, c.cls, L"", WS_CHILD | WS_VISIBLE | c.style, 10, y, kWidth, c.height,
                               dialog_, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(wnd, WM_SETFONT, WPARAM(font_), FALSE);
    return wnd;
  }

  HWND dialog_ = nullptr;
  HFONT font_ = nullptr;
};

TEST_F(TextInEveryScript, InkStandsWhereTheTwinsDoesReadingForwards) {
  for (const bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored dialog" : "left-to-right dialog");
    MakeDialog(mirrored);
    ForEachRow(kClasses, [&](const TServedClass& c) {
      HWND skinned = Child(c, 10);
      HWND twin = Child(c, 80);
      ASSERT_EQ((GetWindowLongPtrW(skinned, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0, mirrored)
          << "a child takes its dialog's layout";
      TskMainWnd* handler = c.serve(skinned, c.section);
      ScopeGuard freeHandler([&] {
        DetachWndHandler(skinned, /*freeIt=*/true, /*frameChanged=*/false, handler);
        DestroyWindow(skinned);
        DestroyWindow(twin);
      });
      ForEachRow(kScripts, [&](const TScript& s) {
        const TInk mine = InkOf(skinned, dialog_, s.caption, SkinTextColours(handler)),
                   theirs = InkOf(twin, dialog_, s.caption, {Pixel(GetSysColor(COLOR_BTNTEXT))});
        ASSERT_GT(theirs.Count(), 0) << "the twin shows its caption";
        ASSERT_GT(mine.Count(), 0) << "the skinned window shows its caption";
        // Wine lays a line out by the width of its letters unjoined: where joined letters are narrower
        // (Arabic), text written from its end (right-aligned, or left-aligned in a mirrored DC) stands
        // off by the difference.
        const int slack = std::max(0, UnjoinedWidth(s.caption) - (theirs.Right() - theirs.Left()));
        EXPECT_NEAR(mine.Left(), theirs.Left(), 6 + slack) << "where the ink starts";
        EXPECT_NEAR(mine.Right(), theirs.Right(), 6 + slack) << "where it ends";
        EXPECT_NEAR(mine.Top(), theirs.Top(), 3);
        EXPECT_NEAR(mine.Bottom(), theirs.Bottom(), 3);
        EXPECT_EQ(mine.Runs(), theirs.Runs()) << "as many glyphs";
        const double forwards = InkDistance(mine, theirs, false), backwards = InkDistance(mine, theirs, true);
        EXPECT_LT(forwards, 0.25) << "the same glyphs";
        // A text that reads the same both ways (glyphs the font lacks, shown as boxes) tells nothing.
        EXPECT_TRUE(forwards < backwards || backwards < 0.05)
            << "reading forwards: " << forwards << " against " << backwards << " read backwards";
      });
    });
    DestroyWindow(dialog_);
    dialog_ = nullptr;
  }
}

}  // namespace
}  // namespace tk
