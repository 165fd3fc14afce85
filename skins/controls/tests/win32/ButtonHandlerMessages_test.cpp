// The button-family handlers answering the messages that change their look, over real windows with the
// generated test skin active: the mouse making a button hot and leaving it, glows freed on press and
// leave, a running form animation holding the paint back, and a group box in a foreign dialog.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "skins/controls/tests/win32/ButtonTestWindows.h"
#include "skins/controls/tests/win32/RecordingWindows.h"
#include "skins/controls/win32/ButtonWnd.h"
#include "skins/controls/win32/GroupBoxWnd.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/GlowEffects.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Button.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using skintests::ItemIn;
using skintests::Printed;
using skintests::TPixels;
using skintests::TProcRecorder;
using testsupport::ForEachRow;

class ButtonHandlerMessages : public skintests::TButtonHandlersTest {};

// The hot-control rule of the manager's activation: the window becomes the hot control, the one before
// it is told the mouse left (30) and the new one that it entered (29), each with the manager.
void SetHotControlAsTheManager(TsSkinManager* manager, HWND wnd) {
  if (manager->HotControl == wnd) return;
  const HWND previous = std::exchange(manager->HotControl, wnd);
  if (previous) SendSkinCommand(previous, CmdMouseLeave, LPARAM(manager));
  if (wnd) SendSkinCommand(wnd, CmdMouseEnter, LPARAM(manager));
}

// A toolkit button on a shown form, under a button handler: the mouse moving onto it makes it the hot
// control, which paints it hot; moving off it, or the system saying the mouse left, clears that. A hover
// over the hot control paints it hot again; a mouse-enter command with the cursor outside changes
// nothing.
TEST_F(ButtonHandlerMessages, TheMouseMakesAButtonHotAndLeavingItNormal) {
  ASSERT_EQ(DefaultManager, manager_.get());
  SkinManagerServices().SetHotControl = &SetHotControlAsTheManager;
  form_->Show();
  auto* button = new TButton(form_.get());
  ScopeGuard freeButton([&] {
    handlers_.clear();
    delete button;
  });
  button->SetParent(form_.get());
  button->SetBounds(20, 30, 90, 25);
  TsCommonData data(button, /*createCacheBmp=*/true);
  HWND wnd = button->Handle();
  auto* handler = Handle<TskBtnWnd>(wnd, &data, "BUTTON");
  SetFocus(form_->Handle());
  ASSERT_NE(GetFocus(), wnd) << "the focus would make it hot";
  const TPoint inside = button->ClientToScreen(TPoint{45, 12});
  const TPoint outside = form_->ClientToScreen(TPoint{300, 200});

  enum class TStep { MoveOnto, MoveOff, HoverWhileHot, SystemSaysLeft, EnterWithCursorOutside };
  struct Row {
    const char* name;
    TStep step;
    bool hot;  // the manager's hot control, the mouse inside, and painted in state 1
  };
  const Row steps[] = {
      {"the mouse moves onto it", TStep::MoveOnto, true},
      {"the mouse moves off it", TStep::MoveOff, false},
      {"a hover over the hot control", TStep::HoverWhileHot, true},
      {"the system says the mouse left", TStep::SystemSaysLeft, false},
      {"a mouse-enter command with the cursor outside", TStep::EnterWithCursorOutside, false},
  };
  ForEachRow(steps, [&](const Row& r) {
    switch (r.step) {
      case TStep::MoveOnto:
        SetCursorPos(inside.X, inside.Y);
        SendMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(45, 12));
        break;
      case TStep::MoveOff:
        SetCursorPos(outside.X, outside.Y);
        SendMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(280, 170));
        break;
      case TStep::HoverWhileHot:
        SetCursorPos(inside.X, inside.Y);
        manager_->HotControl = wnd;
        SendMessageW(wnd, WM_MOUSEHOVER, 0, MAKELPARAM(45, 12));
        break;
      case TStep::SystemSaysLeft:
        SendMessageW(wnd, WM_MOUSELEAVE, 0, 0);
        break;
      case TStep::EnterWithCursorOutside:
        SetCursorPos(outside.X, outside.Y);
        manager_->HotControl = wnd;
        SendSkinCommand(wnd, CmdMouseEnter, LPARAM(manager_.get()));
        manager_->HotControl = nullptr;
        break;
    }
    EXPECT_EQ(manager_->HotControl == wnd, r.hot);
    EXPECT_EQ(data.MouseInside, r.hot);
    EXPECT_EQ(Printed(wnd), ItemIn(handler, r.hot ? 1 : 0));
  });
}

// A pressed button, or one the mouse left, hides its own glow and frees every other glow window too; a
// released button painted while the mouse is over it keeps them.
TEST_F(ButtonHandlerMessages, PressingOrLeavingAButtonFreesEveryGlow) {
  RegisterGlowEffects();
  ASSERT_TRUE(LayeredWindowsAvailable());
  ScopeGuard noGlows([] {
    FreeAllGlowEffects(true);
    Application->ProcessMessages();
  });
  // A section that glows: its glow image is the button's border mask.
  const TRect mask = manager_->Model().Mask(manager_->Model().GetMaskIndex("BUTTON", "BORDERSMASK")).SrcRect;
  TOwned<TStringList> sections(Create<TStringList>());
  for (const std::string& line :
       {std::string("[GLOWBUTTON]"), std::string("PARENTCLASS=BUTTON"), std::string("GLOW=2"),
        std::string("GLOWMARGIN=1"),
        "GLOW0=#(" + std::to_string(mask.Left) + "," + std::to_string(mask.Top) + "," +
            std::to_string(mask.Right) + "," + std::to_string(mask.Bottom) + ") (3,1,4)"})
    sections->Add(AnsiString(line));
  manager_->SetCommonSections(sections.get());
  ASSERT_GE(manager_->Model().GetMaskIndex("GLOWBUTTON", "GLOW0"), 0);

  enum class TEvent { Pressed, MouseLeft, PaintedHovered };
  struct Row {
    const char* name;
    TEvent event;
    bool freed;
  };
  const Row rows[] = {
      {"pressed", TEvent::Pressed, true},
      {"the mouse left", TEvent::MouseLeft, true},
      {"painted released under the mouse", TEvent::PaintedHovered, false},
  };
  ForEachRow(rows, [&](const Row& r) {
    HWND first = Foreign(L"BUTTON", L"", BS_PUSHBUTTON);
    HWND second = Foreign(L"BUTTON", L"", BS_PUSHBUTTON);
    TsCommonData* own = Handle<TskBtnWnd>(first, nullptr, "GLOWBUTTON")->SkinData;
    TsCommonData* other = Handle<TskBtnWnd>(second, nullptr, "GLOWBUTTON")->SkinData;
    own->ShowGlow(false, first);
    other->ShowGlow(false, second);
    ASSERT_NE(GlowEffect(own->GlowHandle), nullptr);
    const int otherGlow = other->GlowHandle;
    ASSERT_NE(GlowEffect(otherGlow), nullptr);
    own->MouseInside = true;
    switch (r.event) {
      case TEvent::Pressed:
        SendMessageW(first, BM_SETSTATE, TRUE, 0);
        Printed(first);
        break;
      case TEvent::MouseLeft:
        SendSkinCommand(first, CmdMouseLeave, LPARAM(manager_.get()));
        EXPECT_FALSE(own->MouseInside);
        break;
      case TEvent::PaintedHovered:
        Printed(first);
        break;
    }
    EXPECT_EQ(own->GlowHandle < 0, r.freed);
    EXPECT_EQ(GlowEffect(otherGlow) == nullptr, r.freed) << "the other button's glow";
    EXPECT_EQ(GlowListSize() == 0, r.freed);
    FreeAllGlowEffects(true);
  });
}

// While a form animation runs, a button paints nothing of its own; printed for the animation (a print
// target set), it paints as ever.
TEST_F(ButtonHandlerMessages, ARunningAnimationHoldsThePaintBack) {
  ScopeGuard stopped([] { SetAnimationRunning(false); });
  HWND wnd = Foreign(L"BUTTON", L"", BS_PUSHBUTTON);
  auto* handler = Handle<TskBtnWnd>(wnd, nullptr, "BUTTON");
  const TPixels white(90 * 25, 0xFFFFFF);
  struct Row {
    const char* name;
    bool animating, printTarget, painted;
  };
  const Row rows[] = {
      {"no animation", false, false, true},
      {"an animation", true, false, false},
      {"an animation printing the button", true, true, true},
  };
  ForEachRow(rows, [&](const Row& r) {
    SetAnimationRunning(r.animating);
    TOwned<TBitmap> target = CreateBmp32(1, 1);
    SendSkinCommand(wnd, CmdSetPrintTarget, r.printTarget ? LPARAM(target->Canvas()->Handle()) : 0);
    const TPixels printed = Printed(wnd);
    SendSkinCommand(wnd, CmdSetPrintTarget, 0);
    EXPECT_EQ(printed, r.painted ? ItemIn(handler, 0) : white);
  });
}

// A group box of a foreign dialog (made while the dialog's controls are skinned) paints only its frame
// and caption, from WM_NCPAINT, and leaves WM_PAINT and the erase to the dialog's own procedure; outside
// a dialog it paints the whole box itself.
TEST_F(ButtonHandlerMessages, AGroupBoxInADialogPaintsOnlyItsFrame) {
  struct Row {
    const char* name;
    bool dialog;
  };
  const Row rows[] = {{"on a form", false}, {"in a dialog", true}};
  ForEachRow(rows, [&](const Row& r) {
    HWND wnd = Foreign(L"BUTTON", L"Group", BS_GROUPBOX, nullptr, 200, 100);
    // The recorder stays under the handler for as long as the handler passes messages to it.
    TProcRecorder under(wnd, TProcRecorder::Under);
    ScopeGuard notSkinning([] { SkinningDialogControls = false; });
    SkinningDialogControls = r.dialog;
    auto* handler = Create<TskGroupBoxWnd>(wnd, nullptr, nullptr, AnsiString("BUTTON"), false);
    SkinningDialogControls = false;
    ScopeGuard detach([&] {
      TskMainWnd* attached = handler;
      DetachWndHandler(wnd, true, false, attached);
      under.Remove();
    });
    ASSERT_EQ(handler->InDialogMode, r.dialog);

    const TPixels printed = Printed(wnd);
    UpdateWndGeometry(handler);
    const int band = RectHeight(handler->CaptionRect());
    const std::uint32_t inner = printed[(band + 30) * 200 + 100];
    // In a dialog the inside is the dialog's to paint; else the section's frame is there.
    EXPECT_EQ(inner == 0xFFFFFFu, r.dialog);
    EXPECT_NE(printed[2 * 200 + 2], 0xFFFFFFu) << "the caption band";

    HDC dc = GetDC(wnd);
    struct TPassed {
      UINT msg;
      WPARAM wParam;
      LPARAM lParam;
      bool toDialog;  // in a dialog the message reaches the window's own procedure
    };
    const TPassed messages[] = {
        {WM_PAINT, 0, 0, true}, {WM_ERASEBKGND, WPARAM(dc), LPARAM(dc), true}, {WM_NCPAINT, 1, 0, false}};
    for (const TPassed& m : messages) {
      SCOPED_TRACE(m.msg);
      under.Clear();
      const LRESULT result = SendMessageW(wnd, m.msg, m.wParam, m.lParam);
      const bool passed = !under.Seen(m.msg).empty();
      EXPECT_EQ(passed, r.dialog == m.toDialog);
      if (m.msg == WM_NCPAINT && r.dialog) {
        EXPECT_EQ(result, 1) << "answered";
      }
    }
    ReleaseDC(wnd, dc);
  });
}

}  // namespace
}  // namespace tk
