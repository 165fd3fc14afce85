// The skinned dialog's title buttons: which images its frame takes, and what its clicks do.
#include <gtest/gtest.h>

#include "skins/controls/win32/WndHandlers.h"
#include "skins/forms/tests/win32/SkinnedDialogs.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/InteractionBindings.h"
#include "skins/forms/win32/MoveTimer.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using dialogtests::Centre;
using dialogtests::RecordedCommands;
using dialogtests::SkinnedDialogs;
using dialogtests::TDialogSpec;

// Caption bits shared by the dialogs below; each row adds WS_SYSMENU, a frame style and boxes as
// its case needs.
constexpr DWORD kCaption = WS_POPUP | WS_CAPTION;

// Runs each test with both values of the suite's bool parameter. The two helpers read and cut down
// the skin's GLOBALINFO items.
class DialogTitleButtons : public SkinnedDialogs {
 protected:
  // An index holds only until the list is rebuilt by DropGlobalItem, so tests look it up at the
  // moment of comparing.
  int GlobalItem(const char* name) { return manager_->Model().GetMaskIndex("GLOBALINFO", name); }
  // The skin's items again without GLOBALINFO's `name`.
  void DropGlobalItem(const char* name) {
    // A copy, because ClearMasks empties the model's own list before the loop puts the items back.
    const TsMaskArray kept = manager_->Model().Masks();
    manager_->Model().ClearMasks();
    for (const TsMaskData& mask : kept)
      if (!(mask.SectionName == "GLOBALINFO" && mask.ItemName == name)) manager_->Model().AddMask(mask);
    // Updated once the whole list is back: items behind the dropped one have moved up, so indexes
    // found earlier no longer fit.
    manager_->Model().UpdateCommonIndexes();
    manager_->Model().UpdateSectionIndexes();
  }
};

TEST_P(DialogTitleButtons, FrameKindChoosesImagesAndTitleSection) {
  struct Case {
    const char* name;
    DWORD style;
    // The dropped item is not put back within the test, so a row that needs SICONCLOSE must stand
    // before the one that sets this.
    bool dropSmallClose;
    const char* closeItem;
    bool large;
    const char* titleSection;
  } const cases[] = {
      {"modal frame", kCaption | WS_SYSMENU | DS_MODALFRAME, false, "SICONCLOSE", false, "DIALOGTITLE"},
      {"sizeable", kCaption | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, false, "BICONCLOSE", true,
       "FORMTITLE"},
      {"modal frame, no small close", kCaption | WS_SYSMENU | DS_MODALFRAME, true, "BICLOSEALONE", true,
       "DIALOGTITLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comes before MakeDialog, so that the new dialog's handler chooses its images from the
    // reduced skin.
    if (c.dropSmallClose) DropGlobalItem("SICONCLOSE");
    ASSERT_TRUE(MakeDialog({c.style}));
    EXPECT_EQ(handler_->CloseButton.GlyphMaskIndex, GlobalItem(c.closeItem));
    EXPECT_EQ(handler_->CloseButton.Large, c.large);
    EXPECT_EQ(handler_->TitleSkinSection, AnsiString(c.titleSection));
    EXPECT_EQ(handler_->TitleSkinIndex, manager_->Model().GetSectionIndex(c.titleSection));
    // The system draws no buttons of its own over the skin's.
    EXPECT_FALSE(GetWindowLongW(dialog_, GWL_STYLE) & WS_SYSMENU);
  }
}

TEST_P(DialogTitleButtons, ModalFrameTitleIsPaintedInItsOwnSection) {
  ASSERT_TRUE(MakeDialog({kCaption | WS_SYSMENU | DS_MODALFRAME}));
  TBitmap* cache = Repainted();
  const TsGeneralData& title = manager_->Model().GeneralData()[size_t(handler_->TitleSkinIndex)];
  // Whether the dialog is active is left open: Props[1] holds the colour expected of an active
  // title, Props[0] that of an inactive one.
  const TColor expected = TColor(handler_->DialogActive ? title.Props[1].Color : title.Props[0].Color);
  // Between the caption text and the close button only the title section shows.
  const int x = handler_->CloseButton.Rect.Left - 6;
  const int y = handler_->TitleStripHeight() / 2;
  EXPECT_EQ(dialogtests::PixelColor(cache, x, y), expected);
}

TEST_P(DialogTitleButtons, DialogWithoutSystemMenuHasNoButtonsAndNoClose) {
  ASSERT_TRUE(MakeDialog({kCaption | DS_MODALFRAME}));
  EXPECT_EQ(handler_->TitleButtonsWidth(), 0);
  EXPECT_FALSE(handler_->PopupSysMenu->VisibleClose());
  // The item's own visibility is read after UpdateItems, which has to bring the menu in line with
  // VisibleClose.
  handler_->PopupSysMenu->UpdateItems();
  EXPECT_FALSE(handler_->PopupSysMenu->miClose->Visible());
  // Where a close button would stand the title is caption.
  RECT r{};
  GetWindowRect(dialog_, &r);
  // Counted from the window's left edge: a window 200 wide with a frame of 4 gives 200 - 4 - 4 =
  // 192, just inside the right frame.
  const int right = r.right - r.left - handler_->FrameWidth(true) - 4;
  TMessage hit{WM_NCHITTEST, 0, ScreenAt({right, handler_->TitleStripHeight() / 2}), 0};
  EXPECT_EQ(handler_->HitTest(hit), HTCAPTION);
  EXPECT_EQ(handler_->CloseButton.State, 0);
}

TEST_P(DialogTitleButtons, GivenBackTheDialogHasItsSystemMenuAndWholeWindowAgain) {
  ASSERT_TRUE(MakeDialog({kCaption | WS_SYSMENU | DS_MODALFRAME}));
  // A WParam of 1 asks for the whole frame to be painted; after it the dialog must have a window
  // region.
  SendMessageW(dialog_, WM_NCPAINT, 1, 0);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn answers ERROR for a window without a region, so this makes sure there is one for
  // the detach to remove.
  ASSERT_NE(GetWindowRgn(dialog_, region), ERROR);
  TskMainWnd* handler = handler_;
  // Cleared before the detach because freeIt has the handler freed there; the fixture would
  // otherwise keep a dangling pointer.
  handler_ = nullptr;
  DetachWndHandler(dialog_, /*freeIt=*/true, /*frameChanged=*/true, handler);
  EXPECT_TRUE(GetWindowLongW(dialog_, GWL_STYLE) & WS_SYSMENU);
  EXPECT_EQ(GetWindowRgn(dialog_, region), ERROR);
  // GetWindowRgn only copies into this region, so it still belongs to the test.
  DeleteObject(region);
}

TEST_P(DialogTitleButtons, SystemMenuIsSkinnedWithSkinnedPopups) {
  for (bool skinnedPopups : {false, true}) {
    SCOPED_TRACE(skinnedPopups);
    // Set before the dialog is made, since the menu looked at is the one the new dialog gets.
    manager_->SetSkinnedPopups(skinnedPopups);
    ASSERT_TRUE(MakeDialog({kCaption | WS_SYSMENU | DS_MODALFRAME}));
    EXPECT_EQ(handler_->PopupSysMenu->OwnerDraw(), skinnedPopups) << "drawn by the skinned menus";
  }
}

TEST_P(DialogTitleButtons, CloseActsOnlyWhenReleasedOverIt) {
  ASSERT_TRUE(MakeDialog({kCaption | WS_SYSMENU | DS_MODALFRAME}));
  // The button's rectangle is read only after a repaint, so that the points below match the title
  // as painted.
  Repainted();
  const LPARAM onClose = ScreenAt(Centre(handler_->CloseButton.Rect));
  const LPARAM onCaption = ScreenAt({handler_->CloseButton.Rect.Left - 40, handler_->TitleStripHeight() / 2});

  // Released over it without a press there (the press began elsewhere).
  SendMessageW(dialog_, WM_NCLBUTTONUP, HTCLOSE, onClose);
  EXPECT_TRUE(RecordedCommands().empty());

  // A press alone sends no command. It puts the button in state 2, and a release elsewhere must
  // drop the press without closing.
  SendMessageW(dialog_, WM_NCLBUTTONDOWN, HTCLOSE, onClose);
  EXPECT_EQ(handler_->CloseButton.State, 2);
  SendMessageW(dialog_, WM_NCLBUTTONUP, HTCAPTION, onCaption);
  EXPECT_TRUE(RecordedCommands().empty());

  SendMessageW(dialog_, WM_NCLBUTTONDOWN, HTCLOSE, onClose);
  SendMessageW(dialog_, WM_NCLBUTTONUP, HTCLOSE, onClose);
  // The list was empty until this pair of messages, so exactly one SC_CLOSE came from press and
  // release together. The button returns to state 0 and the global pressed flag is cleared.
  EXPECT_EQ(RecordedCommands(), std::vector<WPARAM>{SC_CLOSE});
  EXPECT_EQ(handler_->CloseButton.State, 0);
  EXPECT_FALSE(DialogBtnPressed);
}

TEST_P(DialogTitleButtons, CaptionDoubleClickMaximizesOnlyWithMaximizeBox) {
  struct Case {
    const char* name;
    DWORD style;
    std::vector<WPARAM> commands;
  } const cases[] = {
      {"no maximize box", kCaption | WS_SYSMENU | WS_THICKFRAME, {}},
      {"maximize box", kCaption | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, {SC_MAXIMIZE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(MakeDialog({c.style}));
    // Leaves out whatever was recorded earlier, so that the comparison sees only what the double
    // click sends.
    RecordedCommands().clear();
    TMessage message{WM_NCLBUTTONDBLCLK, HTCAPTION, ScreenAt({60, handler_->TitleStripHeight() / 2}), 0};
    // Called directly rather than through SendMessageW, so that the handler's change to the
    // message can be read afterwards.
    handler_->WndProc(message);
    EXPECT_EQ(RecordedCommands(), c.commands);
    // Zero is HTNOWHERE: the handler takes the caption code out of the message in both rows, even
    // when it sends no command.
    EXPECT_EQ(message.WParam, 0u);
  }
}

TEST_P(DialogTitleButtons, HitTestNamesEachButtonAndMakesItHot) {
  ASSERT_TRUE(MakeDialog(
      {kCaption | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX, WS_EX_CONTEXTHELP}));
  Repainted();
  struct Case {
    // Points into the current handler, so it is good only while this dialog stands.
    CaptionBtnRec* button;
    int code;
  } const cases[] = {{&handler_->CloseButton, HTCLOSE},
                     {&handler_->MaxButton, HTMAXBUTTON},
                     {&handler_->MinButton, HTMINBUTTON}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TMessage hit{WM_NCHITTEST, 0, ScreenAt(Centre(c.button->Rect)), 0};
    // HitTest does more than answer: it also stores the code in MouseHitCode and puts the button
    // under the point in state 1.
    EXPECT_EQ(handler_->HitTest(hit), c.code);
    EXPECT_EQ(handler_->MouseHitCode, c.code);
    EXPECT_EQ(c.button->State, 1);
  }
  // The buttons stand right to left: close, maximize, minimize.
  EXPECT_LT(handler_->MaxButton.Rect.Right, handler_->CloseButton.Rect.Left + 1);
  // Right < Left + 1 lets neighbours touch but not overlap: with Left at 100, a Right of 100
  // passes and 101 fails.
  EXPECT_LT(handler_->MinButton.Rect.Right, handler_->MaxButton.Rect.Left + 1);
  TMessage icon{WM_NCHITTEST, 0, ScreenAt(Centre(handler_->IconRect())), 0};
  EXPECT_EQ(handler_->HitTest(icon), HTSYSMENU);
}

// What the system's move loop found when it was entered.
struct TMoveSeen {
  HWND moved = nullptr;
  // Read from the dialog itself, even when the window being moved is its border window.
  bool dialogLayered = false;
  bool blending = false;
  bool timerRunning = false;
};
TMoveSeen moveSeen;
// Must be set before the press: RecordSystemMove is a plain function without captures and uses
// this pointer unchecked.
TskDialogWnd* movedHandler = nullptr;

// Takes the place of the system's modal move loop and returns at once, like an immediate drop. The
// state is copied here because the handler undoes it as soon as this returns.
void RecordSystemMove(HWND wnd) {
  moveSeen.moved = wnd;
  moveSeen.dialogLayered = GetWindowLongW(movedHandler->HandledWnd, GWL_EXSTYLE) & WS_EX_LAYERED;
  moveSeen.blending = movedHandler->DialogFlags & TskDialogWnd::BlendMoving;
  moveSeen.timerRunning = movedHandler->BlendTimer && movedHandler->BlendTimer->Enabled();
}

TEST_P(DialogTitleButtons, CaptionDragBlendsTheDialogOrItsBorderWindowWhileTheSystemMovesIt) {
  const auto saved = InteractionBindings();
  // Puts the real binding back however the test ends, also when an ASSERT returns early.
  ScopeGuard restore([&] { InteractionBindings() = saved; });
  InteractionBindings().RunSystemMove = &RecordSystemMove;
  TskBlendOnMoving* blend = manager_->AnimEffects()->BlendOnMoving();
  blend->Active = true;
  for (bool border : {false, true}) {
    SCOPED_TRACE(border ? "border window" : "no border window");
    manager_->SetExtendedBorders(border);
    // Where the manager does not take up extended borders, the border pass is left out instead of
    // failing.
    if (border && !manager_->ExtendedBorders()) break;
    ASSERT_TRUE(MakeDialog({kCaption | WS_SYSMENU | DS_MODALFRAME}));
    Repainted();
    movedHandler = handler_;
    // Reset so that a pass in which no move is started cannot succeed on the previous pass's
    // record.
    moveSeen = {};
    // With a border window the system must move that one, not the dialog.
    const HWND expected = border ? handler_->BorderWindow->BorderWnd->Handle() : dialog_;
    RECT image{};
    GetWindowRect(expected, &image);
    const TRect close = handler_->CloseButton.Rect;
    // Button rectangles count from the corner of the window that shows the frame, here `expected`.
    // With image.left 100 and close.Left 180 the press lands at x = 100 + 180 - 40 = 240, on the
    // caption.
    const LPARAM onCaption =
        MAKELPARAM(image.left + close.Left - 40, image.top + (close.Top + close.Bottom) / 2);
    // In the border pass the code is -1, which does not name the caption, so the point has to
    // tell. SendMessageW returns after the recorded move and the drop, hence the two groups of
    // checks.
    SendMessageW(dialog_, WM_NCLBUTTONDOWN, border ? WPARAM(-1) : HTCAPTION, onCaption);

    EXPECT_EQ(moveSeen.moved, expected);
    EXPECT_TRUE(moveSeen.blending);
    EXPECT_TRUE(moveSeen.timerRunning);
    EXPECT_TRUE(moveSeen.dialogLayered);
    // The drop: the dialog opaque and unlayered again, the fade gone.
    EXPECT_FALSE(handler_->DialogFlags & TskDialogWnd::BlendMoving);
    EXPECT_EQ(handler_->BlendTimer, nullptr);
    EXPECT_FALSE(GetWindowLongW(dialog_, GWL_EXSTYLE) & WS_EX_LAYERED);
    // The border window must also be released from its frozen state, which would otherwise outlast
    // the drag.
    if (border) {
      EXPECT_FALSE(handler_->BorderWindow->Frozen);
    }
  }
}

// testing::Bool() supplies false and true, and CompositionName turns the value into the test
// name's suffix.
INSTANTIATE_TEST_SUITE_P(Composition, DialogTitleButtons, testing::Bool(), dialogtests::CompositionName);

}  // namespace
}  // namespace tk
