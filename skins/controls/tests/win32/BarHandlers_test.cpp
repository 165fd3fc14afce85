// The handlers of the toolkit's tool bar and of status bars with the generated test skin active: which
// buttons the mouse repaints, the drawing events the tool-bar handler holds while skinned, and where a
// simple status bar writes its text (compared by area only).
#include <gtest/gtest.h>

#include "skins/controls/tests/win32/ButtonTestWindows.h"
// clang-format off: the system header needs the Windows types first
#include <commctrl.h>
// clang-format on

#include <vector>

#include "skins/controls/win32/StatusBarWnd.h"
#include "skins/controls/win32/ToolBarTkWnd.h"
#include "tests/support/Table.h"
#include "toolkit/controls/StatusBar.h"
#include "toolkit/controls/ToolBar.h"

namespace tk {
namespace {

using skintests::DifferingArea;
using skintests::Printed;
using skintests::TPixels;
using testsupport::ForEachRow;

// A tool-bar handler that writes down the buttons it repaints.
class TRecordingToolBarWnd : public TskToolBarTkWnd {
 public:
  TK_CLASS(TRecordingToolBarWnd)
  using TskToolBarTkWnd::TskToolBarTkWnd;
  std::vector<int> Repainted;
  void RepaintButton(TToolButton* Button) override {
    Repainted.push_back(Button->Index());
    TskToolBarTkWnd::RepaintButton(Button);
  }
};
TK_IMPLEMENT_CLASS(TRecordingToolBarWnd, TskToolBarTkWnd)

class BarHandlers : public skintests::TButtonHandlersTest {
 protected:
  void TearDown() override {
    handlers_.clear();
    data_.clear();
    TButtonHandlersTest::TearDown();
  }
  TToolBar* Bar(int buttons) {
    auto* bar = new TToolBar(form_.get());
    bar->SetParent(form_.get());
    for (int i = 0; i < buttons; ++i) {
      auto* button = new TToolButton(form_.get());
      button->SetParent(bar);
      button->SetCaption(u"B");
    }
    return bar;
  }
  TsCommonData* DataOf(TControl* control) {
    data_.emplace_back(new TsCommonData(control, /*createCacheBmp=*/true));
    return data_.back().get();
  }
  std::vector<std::unique_ptr<TsCommonData>> data_;
};

// The mouse going from one button to another repaints exactly those two; a button held down is left.
TEST_F(BarHandlers, HotTrackingRepaintsTheButtonsLeftAndEntered) {
  TToolBar* bar = Bar(3);
  bar->Buttons(2)->SetDown(true);
  auto* handler = Handle<TRecordingToolBarWnd>(bar->Handle(), DataOf(bar), "");
  ASSERT_EQ(handler->ToolBarCtrl, bar);
  const auto middleOf = [&](int index) {
    const TRect r = bar->Buttons(index)->BoundsRect();
    return MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  struct Row {
    const char* name;
    LPARAM at;
    std::vector<int> repainted;
    int hot;
  };
  const Row rows[] = {
      {"onto the first", middleOf(0), {0}, 0},
      {"within the first", middleOf(0), {}, 0},
      {"to the second", middleOf(1), {0, 1}, 1},
      {"to the one held down", middleOf(2), {1}, 2},
      {"off every button", MAKELPARAM(bar->Width() - 2, 1), {}, -1},
  };
  ForEachRow(rows, [&](const Row& r) {
    handler->Repainted.clear();
    SendMessageW(bar->Handle(), WM_MOUSEMOVE, 0, r.at);
    EXPECT_EQ(handler->Repainted, r.repainted);
    EXPECT_EQ(handler->HotIndex, r.hot);
  });
}

// While skinned the handler draws the bar through its two events; detached, the bar draws itself again.
TEST_F(BarHandlers, TheToolBarsDrawingEventsAreHeldWhileSkinned) {
  TToolBar* bar = Bar(2);
  TskMainWnd* handler = Create<TskToolBarTkWnd>(bar->Handle(), DataOf(bar), nullptr, AnsiString(), false);
  EXPECT_TRUE(bar->OnCustomDraw);
  EXPECT_TRUE(bar->OnCustomDrawButton);
  EXPECT_EQ(handler->SkinData->SkinSection(), "TOOLBAR");
  const TPixels skinned = Printed(bar->Handle());
  DetachWndHandler(bar->Handle(), true, false, handler);
  EXPECT_FALSE(bar->OnCustomDraw);
  EXPECT_FALSE(bar->OnCustomDrawButton);
  EXPECT_NE(Printed(bar->Handle()), skinned) << "the bar's own look back";
}

// A simple status bar writes the text of its simple part in one panel over the
// whole bar; a foreign bar, whose font and alignment nothing tells, shows its panel without text.
TEST_F(BarHandlers, ASimpleStatusBarWritesItsTextOverOnePanel) {
  struct Row {
    const char* name;
    bool toolkit;
  };
  const Row rows[] = {{"a toolkit bar", true}, {"a foreign bar", false}};
  ForEachRow(rows, [&](const Row& r) {
    const auto printedWith = [&](const wchar_t* text, TRect& panel, int& width) {
      HWND wnd = nullptr;
      TStatusBar* bar = nullptr;
      TsCommonData* data = nullptr;
      if (r.toolkit) {
        bar = new TStatusBar(form_.get());
        bar->SetParent(form_.get());
        bar->SetSimplePanel(true);
        wnd = bar->Handle();
        data = DataOf(bar);
      } else {
        wnd = Foreign(STATUSCLASSNAMEW, L"", 0, nullptr, 300, 22);
        SendMessageW(wnd, SB_SIMPLE, TRUE, 0);
      }
      SendMessageW(wnd, SB_SETTEXTW, SB_SIMPLEID, LPARAM(text));
      auto* handler = Handle<TskStatusBarWnd>(wnd, data, "");
      EXPECT_EQ(handler->StatusBarCtrl, bar);
      const TPixels printed = Printed(wnd);
      width = handler->WindowSize.X;
      const std::vector<TRect> panels = handler->PanelRects();
      EXPECT_EQ(panels.size(), 1u);
      panel = panels.empty() ? TRect{} : panels[0];
      EXPECT_EQ(panel, Rect(0, 1, handler->WindowSize.X - 1, handler->WindowSize.Y - 1));
      return printed;
    };
    TRect panel;
    int width = 0, width2 = 0;
    const TPixels blank = printedWith(L"", panel, width);
    const TPixels written = printedWith(L"Ready to go", panel, width2);
    ASSERT_EQ(width, width2);
    const TRect text = DifferingArea(blank, written, width);
    if (!r.toolkit) {
      EXPECT_TRUE(IsRectEmpty(text));
      return;
    }
    ASSERT_FALSE(IsRectEmpty(text));
    EXPECT_GE(text.Left, panel.Left + 3) << "left-justified from the panel's text margin";
    EXPECT_LT(text.Left, panel.Left + 12);
    EXPECT_LE(text.Right, panel.Right - 5);
    EXPECT_GE(text.Top, panel.Top + 1);
    EXPECT_LE(text.Bottom, panel.Bottom - 2);
  });
}

}  // namespace
}  // namespace tk
