// The title's elements under the mouse on real skinned forms: pressing and releasing the system buttons,
// right and double clicks on the caption and the icon, the window's own system menu, the title buttons'
// hints and the wheel's way to the control under the cursor. The system calls that block or show what a
// virtual display cannot are recorded through the interaction bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skins/core/win32/SkinBindings.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/InteractionBindings.h"
#include "skins/forms/win32/SystemMenu.h"
#include "skins/forms/win32/TitleButtons.h"
#include "tests/support/Table.h"
#include "toolkit/controls/HintWindow.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using formtests::CentreOf;
using testsupport::ForEachRow;

// What the faked system calls were handed.
struct TSystemCalls {
  struct TPopup {
    HMENU Menu;
    UINT Flags;
    int X, Y;
    HWND Owner;
    UINT MaximizeState, SizeState, MoveState, RestoreState;
  };
  std::vector<TPopup> Popups;
  UINT PopupAnswer = 0;
  int Fades = 0;
  bool SettingsOn = true;
};
TSystemCalls calls;

BOOL WINAPI RecordPopup(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  auto state = [menu](UINT command) {
    return GetMenuState(menu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED);
  };
  calls.Popups.push_back(
      {menu, flags, x, y, owner, state(SC_MAXIMIZE), state(SC_SIZE), state(SC_MOVE), state(SC_RESTORE)});
  return BOOL(calls.PopupAnswer);
}
BOOL WINAPI RecordFade(HWND, DWORD, DWORD) {
  ++calls.Fades;
  return TRUE;
}
BOOL WINAPI AnswerSettings(UINT, UINT, PVOID value, UINT) {
  *static_cast<BOOL*>(value) = calls.SettingsOn;
  return TRUE;
}

// A skinned form whose provider passes on into a recorder, with the blocking system calls faked; each test
// runs with desktop composition on and off.
class TitleInteraction : public formtests::SkinnedForms, public formtests::CompositionOnAndOff {
 protected:
  void SetUp() override {
    SkinnedForms::SetUp();
    saved_ = InteractionBindings();
    calls = TSystemCalls{};
    InteractionBindings().TrackPopupMenu = &RecordPopup;
    InteractionBindings().AnimateWindow = &RecordFade;
    InteractionBindings().SystemParametersInfoW = &AnswerSettings;
    if (!SkinApplied()) return;
    manager_->SetSkinnedPopups(false);
  }
  void TearDown() override {
    InteractionBindings() = saved_;
    CaptionBtnPressed = false;
    SkinnedForms::TearDown();
  }
  TsSkinProvider* MakeRecordedForm(const TFormSpec& spec) {
    MakeForm(spec);
    below_ = provider_->SavedFormProc;
    provider_->SavedFormProc = TWndMethod(this, &TitleInteraction::Below);
    return provider_;
  }
  void Below(TMessage& m) {
    passedOn_.push_back(m.Msg);
    below_(m);
  }
  bool PassedOn(UINT msg) const {
    return std::find(passedOn_.begin(), passedOn_.end(), msg) != passedOn_.end();
  }

  HWND Wnd() const { return form_->Handle(); }
  // `p` of the window image, on the screen.
  TPoint OnScreen(TPoint p) const {
    RECT r{};
    GetWindowRect(Wnd(), &r);
    return Point(r.left + p.X, r.top + p.Y);
  }
  LRESULT Send(UINT msg, WPARAM code, TPoint screen) {
    return SendMessageW(Wnd(), msg, code, MAKELPARAM(screen.X, screen.Y));
  }
  TPoint CaptionPoint() const { return Point(RectWidth(provider_->IconRect) + 60, provider_->TitleVCenter); }

  TInteractionBindings saved_;
  TWndMethod below_;
  std::vector<UINT> passedOn_;
};

TEST_P(TitleInteraction, ADisabledMaximizeButtonNeitherPressesNorMaximizes) {
  MakeRecordedForm({.style = bsSingle, .icons = {biSystemMenu, biMinimize}});
  ASSERT_FALSE(provider_->SysMenu->EnabledMax());
  // A code the system may still deliver from the form's own hit test.
  const TPoint at = OnScreen(CaptionPoint());
  Send(WM_NCLBUTTONDOWN, HTMAXBUTTON, at);
  EXPECT_NE(provider_->MaxBtn.State, 2);
  EXPECT_NE(provider_->HotElement, teMaximize);
  EXPECT_FALSE(CaptionBtnPressed);
  Send(WM_NCLBUTTONUP, HTMAXBUTTON, at);
  EXPECT_FALSE(IsZoomed(Wnd()));
}

TEST_P(TitleInteraction, MinimizeRunsOnlyWhenReleasedInsideItsButton) {
  struct Row {
    const char* name;
    bool moveOffAndBack;
    bool releaseInside;
    bool minimized;
  };
  const Row rows[] = {
      {"released on the button", false, true, true},
      {"moved off and back, released inside", true, true, true},
      {"moved off and back, released outside its rectangle", true, false, false},
  };
  ForEachRow(rows, [&](const Row& row) {
    MakeRecordedForm({});
    const TPoint on = OnScreen(CentreOf(provider_->MinBtn.Rect));
    Send(WM_NCLBUTTONDOWN, HTMINBUTTON, on);
    EXPECT_EQ(provider_->MinBtn.State, 2);
    if (row.moveOffAndBack) {
      Send(WM_NCMOUSEMOVE, HTCAPTION, OnScreen(CaptionPoint()));
      EXPECT_EQ(provider_->MinBtn.State, 0) << "off the button it shows normal";
      Send(WM_NCMOUSEMOVE, HTMINBUTTON, on);
    }
    // The system may still name the button from the last hit test while the point lies beside it.
    const TPoint release =
        row.releaseInside ? on
                          : OnScreen(Point(provider_->MinBtn.Rect.Left - 3, provider_->MinBtn.Rect.Top + 2));
    Send(WM_NCLBUTTONUP, HTMINBUTTON, release);
    EXPECT_EQ(IsIconic(Wnd()) != 0, row.minimized);
    EXPECT_FALSE(CaptionBtnPressed) << "the release ends the press";
  });
}

TEST_P(TitleInteraction, ARightClickOnTheCaptionShowsTheSystemMenuAtTheCursorOnRelease) {
  MakeRecordedForm({});
  const TPoint at = OnScreen(CaptionPoint());
  Send(WM_NCRBUTTONDOWN, HTCAPTION, at);
  EXPECT_FALSE(PassedOn(WM_NCRBUTTONDOWN)) << "the system would open its own menu";
  EXPECT_TRUE(calls.Popups.empty());
  Send(WM_NCRBUTTONUP, HTCAPTION, at);
  ASSERT_EQ(calls.Popups.size(), 1u);
  EXPECT_EQ(calls.Popups[0].X, at.X);
  EXPECT_EQ(calls.Popups[0].Y, at.Y);
  EXPECT_EQ(calls.Popups[0].Owner, Wnd());
  EXPECT_EQ(calls.Popups[0].Menu, GetSystemMenu(Wnd(), FALSE));
  EXPECT_FALSE(PassedOn(WM_NCRBUTTONUP));
}

TEST_P(TitleInteraction, AltSpaceOpensTheSystemMenuBelowTheIconInsteadOfTheSystemsOwn) {
  MakeRecordedForm({});
  SendMessageW(Wnd(), WM_SYSCOMMAND, SC_KEYMENU, ' ');
  ASSERT_EQ(calls.Popups.size(), 1u);
  const TPoint corner = OnScreen(Point(0, 0));
  EXPECT_EQ(calls.Popups[0].X, corner.X + provider_->GetFrameWidth(false));
  EXPECT_GT(calls.Popups[0].Y, corner.Y + provider_->IconRect.Top) << "below the icon";
  EXPECT_FALSE(PassedOn(WM_SYSCOMMAND));
}

TEST_P(TitleInteraction, TheWindowsOwnMenuFollowsTheSkinnedRulesAndPostsTheChoice) {
  struct Row {
    const char* name;
    TFormBorderStyle style;
    TWindowState state;
    bool maximize, size, move, restore;
  };
  const Row rows[] = {
      {"sizeable, normal", bsSizeable, wsNormal, true, true, true, false},
      {"single, normal", bsSingle, wsNormal, true, false, true, false},
      {"sizeable, maximized", bsSizeable, wsMaximized, true, false, false, true},
  };
  ForEachRow(rows, [&](const Row& row) {
    MakeRecordedForm({.style = row.style, .state = row.state});
    calls = TSystemCalls{};
    calls.PopupAnswer = SC_MINIMIZE;
    provider_->ShowSystemMenu(100, 120);
    ASSERT_EQ(calls.Popups.size(), 1u);
    const TSystemCalls::TPopup& popup = calls.Popups[0];
    EXPECT_TRUE(popup.Flags & TPM_RETURNCMD);
    EXPECT_EQ(popup.MaximizeState == 0, row.maximize);
    EXPECT_EQ(popup.SizeState == 0, row.size);
    EXPECT_EQ(popup.MoveState == 0, row.move);
    EXPECT_EQ(popup.RestoreState == 0, row.restore);
    EXPECT_TRUE(GetWindowLongPtrW(Wnd(), GWL_STYLE) & WS_VISIBLE) << "the style is whole again";
    MSG posted{};
    ASSERT_TRUE(PeekMessageW(&posted, Wnd(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
    EXPECT_EQ(posted.wParam, WPARAM(SC_MINIMIZE));
  });
}

TEST_P(TitleInteraction, ADoubleClickOnTheIconClosesTheForm) {
  MakeRecordedForm({});
  ASSERT_TRUE(IsWindowVisible(Wnd()));
  Send(WM_NCLBUTTONDBLCLK, HTSYSMENU, OnScreen(CentreOf(provider_->IconRect)));
  EXPECT_FALSE(form_->Visible());
  EXPECT_FALSE(PassedOn(WM_NCLBUTTONDBLCLK));
}

TEST_P(TitleInteraction, OnlyAShortHintFadesIn) {
  struct Row {
    const char* name;
    size_t length;
    bool settingsOn;
    int fades;
  };
  const Row rows[] = {
      {"99 characters", 99, true, 1},
      {"100 characters", 100, true, 0},
      {"tooltip fading off", 10, false, 0},
  };
  ForEachRow(rows, [&](const Row& row) {
    MakeRecordedForm({});
    auto* button = static_cast<TsTitleButton*>(provider_->TitleButtons()->Add());
    button->SetHint(std::u16string(row.length, u'h'));
    Relayout();
    calls = TSystemCalls{};
    calls.SettingsOn = row.settingsOn;
    provider_->SetHotElement(UserButtonElement(0), false);
    ASSERT_NE(button->HintWindow, nullptr);
    EXPECT_TRUE(IsWindowVisible(button->HintWindow->Handle()));
    EXPECT_EQ(calls.Fades, row.fades);
    provider_->SetHotElement(teNone, false);
    EXPECT_EQ(button->HintWindow, nullptr) << "leaving the button frees its hint";
  });
}

TEST_P(TitleInteraction, TheWheelReachesTheDeepestEnabledWindowedControlUnderTheCursor) {
  struct Row {
    const char* name;
    bool innerEnabled;
    bool innerTurned, outerTurned;
  };
  const Row rows[] = {
      {"the inner panel takes it", true, true, false},
      {"a disabled inner panel leaves it to its parent", false, false, true},
  };
  ForEachRow(rows, [&](const Row& row) {
    MakeRecordedForm({});
    auto* outer = Create<TPanel>(form_.get());
    outer->SetParent(form_.get());
    outer->SetBounds(10, 10, 200, 150);
    auto* inner = Create<TPanel>(form_.get());
    inner->SetParent(outer);
    inner->SetBounds(20, 20, 100, 80);
    inner->SetEnabled(row.innerEnabled);
    struct TTurns {
      TControl* turned = nullptr;
      void Wheel(TObject* sender, TShiftState, int, TPoint, bool& handled) {
        turned = static_cast<TControl*>(sender);
        handled = true;
      }
    } turns;
    inner->OnMouseWheel = TMouseWheelEvent(&turns, &TTurns::Wheel);
    outer->OnMouseWheel = TMouseWheelEvent(&turns, &TTurns::Wheel);
    const TPoint at = inner->ClientToScreen(Point(40, 40));
    const LRESULT answer = form_->Perform(CM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(at.X, at.Y));
    EXPECT_EQ(turns.turned == inner, row.innerTurned);
    EXPECT_EQ(turns.turned == outer, row.outerTurned);
    EXPECT_EQ(answer, 1);
  });
}

INSTANTIATE_TEST_SUITE_P(Composition, TitleInteraction, testing::Bool(), formtests::CompositionName);

}  // namespace
}  // namespace tk
