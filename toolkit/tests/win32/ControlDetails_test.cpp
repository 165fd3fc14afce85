// Details of single controls that other layers lean on: a memo refusing a line, the combo box's drop
// down state and AutoDropDown, the page control's CanShowTab and owner-drawn tabs, the popup menu's
// alignment, and a replaced popup list receiving the popup's messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Memo.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// The rectangle is left, top, right, bottom, so it spans 400 by 300 pixels. The tests work through
// what the base fixture supplies: form_, Add and ShowAndPaint.
class ControlDetails : public controlstest::TFormTest {
 protected:
  ControlDetails() : TFormTest(tk::Rect(60, 60, 460, 360)) {}
};

// The limit counts the line breaks too. "abc" and "defg" with their CR LF take 5 + 6 = 11 of the
// 12 characters, so inserting ten digits and a break would need 12 more where one is left.
TEST_F(ControlDetails, AMemoAtItsLengthLimitRefusesToInsertALine) {
  auto* memo = Add<TMemo>(Rect(0, 0, 200, 100));
  memo->SetMaxLength(12);
  TStrings* lines = memo->Lines();
  lines->Add("abc");
  lines->Add("defg");
  EXPECT_EQ(memo->Text(), u"abc\r\ndefg\r\n");
  try {
    lines->Insert(1, "0123456789");
    ADD_FAILURE() << "no exception";
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message, "Unable to insert a line");
  }
  // Even one letter needs three characters with its break, and one is left.
  EXPECT_THROW(lines->Add("x"), EOutOfResources);
  // A limit of zero lifts the restriction, so the line just refused now goes in.
  memo->SetMaxLength(0);
  lines->Add("x");
  EXPECT_EQ(lines->Strings(lines->Count() - 1), "x");
}

TEST_F(ControlDetails, ComboBoxDropsDownOnRequestAndWhenTypingWithAutoDropDown) {
  auto* combo = Add<TComboBox>(Rect(0, 0, 150, 21));
  combo->AddItem("English", nullptr);
  combo->AddItem("French", nullptr);
  ShowAndPaint();
  EXPECT_FALSE(combo->DroppedDown());
  combo->SetDroppedDown(true);
  EXPECT_TRUE(combo->DroppedDown());
  // The window is asked as well, so that a state kept only in the control would not pass.
  EXPECT_NE(SendMessageW(combo->Handle(), CB_GETDROPPEDSTATE, 0, 0), 0);
  combo->SetDroppedDown(false);
  EXPECT_FALSE(combo->DroppedDown());

  combo->SetFocus();
  // The keys below go to the inner edit window, so the test stops here if the focus is elsewhere.
  ASSERT_EQ(GetFocus(), combo->EditHandle());
  controlstest::PressKey(combo->EditHandle(), 'E');
  EXPECT_FALSE(combo->DroppedDown());
  // The letter typed before this left the list shut; with the property on, the next one opens it.
  combo->SetAutoDropDown(true);
  controlstest::PressKey(combo->EditHandle(), 'N');
  EXPECT_TRUE(combo->DroppedDown());
  combo->SetDroppedDown(false);
}

class TRefusingPageControl : public TPageControl {
  TK_CLASS(TRefusingPageControl)

  explicit TRefusingPageControl(TComponent* owner) : TPageControl(owner) {}
  // Index of the one tab to refuse; -1 matches no tab.
  int Refused = -1;

 protected:
  // A tab other than the refused one still has to pass the base's own check, which the disabled
  // page row relies on.
  bool CanShowTab(int tabIndex) override { return tabIndex != Refused && TPageControl::CanShowTab(tabIndex); }
};
TK_IMPLEMENT_CLASS(TRefusingPageControl, TPageControl)

TTabSheet* AddPage(TPageControl* pages, const char* caption) {
  // The sheet gets the page control's owner and is not deleted here. Tabs are numbered in the
  // order of the calls, from 0.
  auto* page = new TTabSheet(pages->Owner());
  page->SetPageControl(pages);
  page->SetCaption(AnsiToWide(caption));
  return page;
}

TEST_F(ControlDetails, PageAcceleratorsOnlyReachTabsThatCanShow) {
  auto* pages = Add<TRefusingPageControl>(Rect(0, 0, 300, 200));
  TTabSheet* general = AddPage(pages, "&General");
  TTabSheet* network = AddPage(pages, "&Network");
  TTabSheet* colours = AddPage(pages, "&Colours");
  pages->SetActivePage(general);
  ShowAndPaint();
  struct Row {
    const char* name;
    bool networkEnabled;
    int refused;
    WPARAM key;
    TTabSheet* expected;
  };
  // The tabs are 0 General, 1 Network and 2 Colours. Refusing 2 keeps Alt+C on General, while
  // refusing 1 leaves the way to Colours open.
  const Row rows[] = {
      {"enabled page", true, -1, 'N', network},
      {"disabled page", false, -1, 'N', general},
      {"refused by the descendant", true, 2, 'C', general},
      {"another tab", true, 1, 'C', colours},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    // Starting on General makes a refused switch visible as no change.
    pages->SetActivePage(general);
    network->SetEnabled(r.networkEnabled);
    pages->Refused = r.refused;
    form_->SetFocus();
    controlstest::PressKey(GetFocus(), r.key, true);
    EXPECT_EQ(pages->ActivePage(), r.expected);
  });
}

struct TDrawnTab {
  int index;
  TRect rect;
  bool active;
};

TEST_F(ControlDetails, OwnerDrawnTabsPaintThroughOnDrawTab) {
  auto* pages = Add<TPageControl>(Rect(0, 0, 300, 200));
  AddPage(pages, "One");
  TTabSheet* two = AddPage(pages, "Two");
  pages->SetActivePage(two);
  pages->SetOwnerDraw(true);
  struct THandler {
    std::vector<TDrawnTab> drawn;
    void Draw(TCustomTabControl* control, int index, const TRect& rect, bool active) {
      drawn.push_back({index, rect, active});
      control->Canvas()->Brush()->SetColor(active ? clRed : clBlue);
      control->Canvas()->FillRect(rect);
    }
  } handler;
  pages->OnDrawTab = TDrawTabEvent(&handler, &THandler::Draw);
  ShowAndPaint();
  ASSERT_GE(handler.drawn.size(), 2u);
  // A tab may be drawn more than once, so the last call for each index is kept; -1 marks a tab not
  // drawn yet.
  std::vector<TDrawnTab> last(2, TDrawnTab{-1, {}, false});
  for (const TDrawnTab& d : handler.drawn)
    if (d.index == 0 || d.index == 1) last[static_cast<size_t>(d.index)] = d;
  EXPECT_FALSE(last[0].active);
  EXPECT_TRUE(last[1].active);
  // Neighbouring tabs may overlap by up to two pixels.
  EXPECT_LE(last[0].rect.Right, last[1].rect.Left + 2);
  // What the handler drew is on the screen.
  const TPoint inOne = {(last[0].rect.Left + last[0].rect.Right) / 2,
                        (last[0].rect.Top + last[0].rect.Bottom) / 2};
  const TPoint inTwo = {(last[1].rect.Left + last[1].rect.Right) / 2,
                        (last[1].rect.Top + last[1].rect.Bottom) / 2};
  // The handler picked the colour from the active flag, so the two pixels check the flag, the
  // rectangle and the canvas together.
  EXPECT_EQ(controlstest::ClientPixel(pages->Handle(), inOne.X, inOne.Y), clBlue);
  EXPECT_EQ(controlstest::ClientPixel(pages->Handle(), inTwo.X, inTwo.Y), clRed);
}

// ---- popup menus

// Records the menu's window while it shows, then chooses its first item or closes it.
struct TMenuDriver {
  bool Choose = false;
  // Empty until the menu is first seen, which also tells DriveMenu whether it has measured it yet.
  TRect Shown;
  int Ticks = 0;
};
// A timer callback takes no pointer of the caller's, so the driver is reached through this global;
// it is null outside RunPopup.
TMenuDriver* gDriver = nullptr;

void CALLBACK DriveMenu(HWND, UINT, UINT_PTR, DWORD) {
  if (!gDriver) return;
  // #32768 is the window class of the system's menus.
  HWND menu = FindWindowW(L"#32768", nullptr);
  if (!menu || !IsWindowVisible(menu)) {
    // At 30 ms a tick this gives up after about six seconds, so a menu that never shows cannot
    // hang the test.
    if (++gDriver->Ticks > 200) EndMenu();
    return;
  }
  if (IsRectEmpty(gDriver->Shown)) {
    RECT r;
    GetWindowRect(menu, &r);
    gDriver->Shown = {r.left, r.top, r.right, r.bottom};
    if (gDriver->Choose) {
      // Posted, not sent, so that the menu's own loop takes the keys in order once this callback
      // returns: Down selects the first item, Return chooses it.
      PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
      return;
    }
  }
  // Reached at first sight when nothing is to be chosen, or on a later tick if the keys left the
  // menu open.
  EndMenu();
}

// Popup returns only when the menu has closed, so the timer has to run before the call. The driver
// is set before the timer starts and cleared after it is killed, because it lives on this stack
// frame. An empty result means that no menu was seen.
TRect RunPopup(TPopupMenu* popup, int x, int y, bool choose) {
  TMenuDriver driver;
  driver.Choose = choose;
  gDriver = &driver;
  const UINT_PTR timer = tk::SetThreadTimer(30, &DriveMenu);
  popup->Popup(x, y);
  tk::KillThreadTimer(timer);
  gDriver = nullptr;
  return driver.Shown;
}

TEST_F(ControlDetails, PopupAlignmentPlacesTheMenuAgainstThePoint) {
  auto* popup = new TPopupMenu(form_.get());
  auto* item = new TMenuItem(form_.get());
  item->SetCaption("A fairly long menu item");
  popup->Items()->Add(item);
  popup->SetMenuAnimation(TMenuAnimation{maNone});
  struct Row {
    const char* name;
    TPopupAlignment alignment;
    TBiDiMode mode;
  };
  const Row rows[] = {
      {"left", paLeft, bdLeftToRight},
      {"right", paRight, bdLeftToRight},
      {"centre", paCenter, bdLeftToRight},
      {"left, right to left", paLeft, bdRightToLeft},
  };
  const int x = 500, y = 300;
  testsupport::ForEachRow(rows, [&](const Row& r) {
    popup->SetAlignment(r.alignment);
    popup->SetBiDiMode(r.mode);
    const TRect shown = RunPopup(popup, x, y, false);
    ASSERT_FALSE(IsRectEmpty(shown));
    EXPECT_EQ(shown.Top, y);
    // Right alignment puts the menu's right edge at the point, and right-to-left mode swaps the
    // sides. The last row is left-aligned but right to left, so its right edge is expected at 500.
    const bool rightEdgeAtPoint = (r.alignment == paRight) != (r.mode == bdRightToLeft);
    // Halving an odd sum rounds, hence the tolerance of one pixel.
    if (r.alignment == paCenter)
      EXPECT_NEAR((shown.Left + shown.Right) / 2, x, 1);
    else if (rightEdgeAtPoint)
      EXPECT_EQ(shown.Right, x);
    else
      EXPECT_EQ(shown.Left, x);
  });
}

// A popup list of its own that sees the popup's messages before the toolkit's handling.
class TRecordingPopupList : public TPopupList {
  TK_CLASS(TRecordingPopupList)

  std::vector<UINT> Seen;

 protected:
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_ENTERMENULOOP || message.Msg == WM_INITMENUPOPUP || message.Msg == WM_MENUSELECT ||
        message.Msg == WM_COMMAND)
      Seen.push_back(message.Msg);
    // Recorded or not, the message goes on to the base, so that the popup still works.
    TPopupList::WndProc(message);
  }
};
TK_IMPLEMENT_CLASS(TRecordingPopupList, TPopupList)

TEST_F(ControlDetails, AReplacedPopupListGetsThePopupsMessagesAndRunsTheChoice) {
  auto* popup = new TPopupMenu(form_.get());
  auto* item = new TMenuItem(form_.get());
  item->SetCaption("Copy");
  popup->Items()->Add(item);
  controlstest::TEventCounter clicked;
  item->OnClick = TNotifyEvent(&clicked, &controlstest::TEventCounter::Notify);

  TOwned<TRecordingPopupList> list(Create<TRecordingPopupList>());
  list->Add(popup);
  // The previous list is put back before the local one is destroyed; otherwise the toolkit would
  // be left with a dead list.
  TPopupList* saved = SetPopupList(list.get());
  EXPECT_EQ(PopupList(), list.get());
  RunPopup(popup, 200, 200, true);
  SetPopupList(saved);
  list->Remove(popup);
  EXPECT_EQ(PopupList(), saved);

  EXPECT_EQ(clicked.Count, 1);
  EXPECT_EQ(clicked.LastSender, item);
  auto seen = [&](UINT msg) { return std::count(list->Seen.begin(), list->Seen.end(), msg); };
  // One popup means one menu loop and one choice one command, while selection and initialising may
  // be reported repeatedly.
  EXPECT_EQ(seen(WM_ENTERMENULOOP), 1);
  EXPECT_GE(seen(WM_INITMENUPOPUP), 1);
  EXPECT_GE(seen(WM_MENUSELECT), 1);
  EXPECT_EQ(seen(WM_COMMAND), 1);
}

}  // namespace
}  // namespace tk
