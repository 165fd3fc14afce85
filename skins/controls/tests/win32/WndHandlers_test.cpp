// Hooking skin handlers into real windows and out again, over a toolkit edit and foreign wide and ANSI
// EDIT windows: what passes through unchanged, what a detached window has back, and the chains another
// party builds on top of ours, which must keep working after our handler is freed.
#include "skins/controls/win32/WndHandlers.h"

#include <gtest/gtest.h>

#include "skins/controls/tests/win32/TestHandlerWindows.h"
#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/core/win32/SkinCommands.h"
#include "tests/support/Table.h"
#include "toolkit/graphics/Themes.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using skintests::EchoOf;
using skintests::kEchoMessage;
using skintests::kWindowKinds;
using skintests::TProcRecorder;
using skintests::TTestWindow;
using skintests::TWindowKind;
using skintests::TWindowKindRow;
using skintests::TWindowProcRecorder;
using testsupport::ForEachRow;

// The windows whose visual style was switched, and how: true off, false back.
std::vector<std::pair<HWND, bool>> themeCalls;
HRESULT WINAPI RecordSetWindowTheme(HWND wnd, LPCWSTR app, LPCWSTR) {
  themeCalls.emplace_back(wnd, app != nullptr);
  return S_OK;
}

class WndHandlers : public testing::Test {
 protected:
  void SetUp() override {
    themeCalls.clear();
    previousTheme_ = ThemeServices().ReplaceSetWindowThemeFunction(&RecordSetWindowTheme);
    form_ = skintests::MakeHostForm();
  }
  void TearDown() override { ThemeServices().ReplaceSetWindowThemeFunction(previousTheme_); }

  TskMainWnd* Attach(const TTestWindow& w) {
    return Create<TskMainWnd>(w.Wnd(), w.SkinData(), nullptr, AnsiString("EDIT"), false);
  }
  LRESULT Send(const TTestWindow& w, UINT msg, WPARAM wParam, LPARAM lParam) {
    return w.Unicode() ? SendMessageW(w.Wnd(), msg, wParam, lParam)
                       : SendMessageA(w.Wnd(), msg, wParam, lParam);
  }

  TThemeServices::TSetWindowTheme previousTheme_ = nullptr;
  TOwned<TForm> form_;
};

// Without an active skin the handler is invisible: what it leaves alone reaches the procedure beneath as
// it was sent (full-width parameters), and that procedure's answer comes back as it gave it.
TEST_F(WndHandlers, MessagesPassThroughUnchangedWhileNoSkinIsActive) {
  struct Sent {
    const char* name;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
  };
  const Sent sent[] = {
      {"an echo with 64-bit parameters", kEchoMessage, WPARAM(0x1122334455667788ull),
       LPARAM(0x0102030405060708ll)},
      {"an echo with a negative lParam", kEchoMessage, 0, -2},
      {"a key", WM_KEYDOWN, VK_END, 0x014F0001},
      {"the skin command", SkinCommandMessage, SkinCommandParam(CmdIsHandled), 0},
      {"a size", WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 24)},
      {"a selection", EM_SETSEL, 1, 3},
  };
  ForEachRow(kWindowKinds, [&](const TWindowKindRow& kind) {
    TTestWindow w(form_.get(), kind.kind);
    w.RecordUnder();
    TskMainWnd* handler = Attach(w);
    ScopeGuard freeHandler([&] { DetachWndHandler(w.Wnd(), true, false, handler); });
    ForEachRow(sent, [&](const Sent& s) {
      w.ClearSeen();
      const LRESULT result = Send(w, s.msg, s.wParam, s.lParam);
      const auto seen = w.SeenUnder(s.msg);
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(seen[0].WParam, s.wParam);
      EXPECT_EQ(seen[0].LParam, s.lParam);
      if (s.msg == kEchoMessage) {
        EXPECT_EQ(result, EchoOf(s.wParam, s.lParam));
      }
    });
    EXPECT_EQ(Send(w, EM_GETSEL, 0, 0), MAKELRESULT(1, 3)) << "the selection reached the edit";
  });
}

// Detached, the window has everything back as it was; a second detach changes nothing more.
TEST_F(WndHandlers, DetachingGivesTheWindowBackAndTwiceDoesNothing) {
  ForEachRow(kWindowKinds, [&](const TWindowKindRow& kind) {
    TTestWindow w(form_.get(), kind.kind);
    const skintests::TWindowState before = w.State();
    themeCalls.clear();
    TskMainWnd* handler = Attach(w);
    EXPECT_EQ(GetWndHandler(w.Wnd()), handler);
    EXPECT_NE(w.State(), before) << "the handler is hooked in";
    if (w.Edit()) {
      EXPECT_TRUE(w.Edit()->ControlStyle().Contains(csOpaque));
    }
    ASSERT_EQ(themeCalls.size(), 1u);
    EXPECT_EQ(themeCalls[0], std::make_pair(w.Wnd(), true)) << "the visual style is switched off";

    DetachWndHandler(w.Wnd(), false, true, handler);
    EXPECT_TRUE(handler->Detached);
    EXPECT_EQ(w.State(), before);
    EXPECT_EQ(GetWndHandler(w.Wnd()), nullptr);
    ASSERT_EQ(themeCalls.size(), 2u);
    EXPECT_EQ(themeCalls[1], std::make_pair(w.Wnd(), false)) << "and back on";

    DetachWndHandler(w.Wnd(), true, true, handler);
    EXPECT_EQ(handler, nullptr);
    EXPECT_EQ(w.State(), before);
    EXPECT_EQ(themeCalls.size(), 2u);
  });
}

// A window destroyed while its handler is attached names no handler afterwards: the handle may come back
// for a window made later, which must not reach the freed handler.
TEST_F(WndHandlers, ADestroyedWindowNamesNoHandler) {
  ForEachRow(kWindowKinds, [&](const TWindowKindRow& kind) {
    TTestWindow w(form_.get(), kind.kind);
    const HWND wnd = w.Wnd();
    TskMainWnd* handler = Attach(w);
    ASSERT_EQ(GetWndHandler(wnd), handler);
    DestroyWindow(wnd);
    ASSERT_FALSE(IsWindow(wnd));
    EXPECT_EQ(GetWndHandler(wnd), nullptr);
    Free(handler);
  });
}

// Freeing an attached handler gives the window back as detaching does.
TEST_F(WndHandlers, FreeingAnAttachedHandlerGivesTheWindowBack) {
  ForEachRow(kWindowKinds, [&](const TWindowKindRow& kind) {
    TTestWindow w(form_.get(), kind.kind);
    const skintests::TWindowState before = w.State();
    Free(Attach(w));
    EXPECT_EQ(w.State(), before);
    Send(w, WM_SETTEXT, 0, w.Unicode() ? LPARAM(L"after") : LPARAM("after"));
    EXPECT_EQ(Send(w, WM_GETTEXTLENGTH, 0, 0), 5);
  });
}

// Another party subclasses the window after our handler and keeps ours to call. Our handler can neither
// unhook nor be called once freed: the chain passes through ours to the window's own procedure, whether the
// handler was detached first or freed while attached, and after the other party leaves too.
TEST_F(WndHandlers, AChainBuiltOnTopOfOursKeepsWorkingAfterOurHandlerIsGone) {
  struct Way {
    const char* name;
    bool detachFirst;
  };
  const Way ways[] = {{"detached, then freed", true}, {"freed while attached", false}};
  ForEachRow(kWindowKinds, [&](const TWindowKindRow& kind) {
    ForEachRow(ways, [&](const Way& way) {
      TTestWindow w(form_.get(), kind.kind);
      w.RecordUnder();
      TskMainWnd* handler = Attach(w);
      std::unique_ptr<TProcRecorder> over;
      std::unique_ptr<TWindowProcRecorder> overControl;
      if (w.Edit())
        overControl = std::make_unique<TWindowProcRecorder>(w.Edit());
      else
        over = std::make_unique<TProcRecorder>(w.Wnd(), TProcRecorder::Over);

      if (way.detachFirst) {
        DetachWndHandler(w.Wnd(), false, false, handler);
        EXPECT_FALSE(handler->Detached) << "ours could not come out of the chain";
        EXPECT_EQ(GetWndHandler(w.Wnd()), nullptr);
      }
      Free(handler);

      w.ClearSeen();
      EXPECT_EQ(Send(w, kEchoMessage, 3, 5), EchoOf(3, 5)) << "the other party answers";
      EXPECT_TRUE(w.SeenUnder(kEchoMessage).empty());
      Send(w, WM_SETTEXT, 0, w.Unicode() ? LPARAM(L"through") : LPARAM("through"));
      EXPECT_EQ(w.SeenUnder(WM_SETTEXT).size(), 1u) << "passed through ours, once";
      EXPECT_EQ(Send(w, WM_GETTEXTLENGTH, 0, 0), 7);

      // The other party leaves; ours stays in the chain, passing through, until the window goes.
      if (over) over->Remove();
      if (overControl) overControl->Remove();
      w.ClearSeen();
      Send(w, EM_SETSEL, 1, 4);
      EXPECT_EQ(w.SeenUnder(EM_SETSEL).size(), 1u);
      EXPECT_EQ(Send(w, EM_GETSEL, 0, 0), MAKELRESULT(1, 4));
    });
  });
}

// A handler attached again while ours still passes through from an earlier one is served by that same
// procedure, once: no second copy of ours that would call itself.
TEST_F(WndHandlers, ReattachingWhileOursStillPassesThroughServesTheNewHandlerOnce) {
  ForEachRow(kWindowKinds, [&](const TWindowKindRow& kind) {
    if (kind.kind == TWindowKind::ToolkitEdit) return;  // a toolkit control gets a new link each time
    TTestWindow w(form_.get(), kind.kind);
    w.RecordUnder();
    TskMainWnd* first = Attach(w);
    TProcRecorder over(w.Wnd(), TProcRecorder::Over);
    Free(first);
    over.Remove();

    TskMainWnd* second = Attach(w);
    w.ClearSeen();
    EXPECT_EQ(Send(w, kEchoMessage, 7, 9), EchoOf(7, 9));
    EXPECT_EQ(w.SeenUnder(kEchoMessage).size(), 1u);
    DetachWndHandler(w.Wnd(), true, false, second);
    EXPECT_FALSE(IsForeignWindowHooked(w.Wnd())) << "ours on top again came out";
    w.ClearSeen();
    EXPECT_EQ(Send(w, kEchoMessage, 1, 1), EchoOf(1, 1));
    EXPECT_EQ(w.SeenUnder(kEchoMessage).size(), 1u);
  });
}

// The procedure beneath a foreign window's handler gets its text messages in the window's own character
// set, whatever set the sender used.
TEST_F(WndHandlers, ForeignWindowsGetTheirTextInTheirOwnForm) {
  ForEachRow(kWindowKinds, [&](const TWindowKindRow& kind) {
    if (kind.kind == TWindowKind::ToolkitEdit) return;
    TTestWindow w(form_.get(), kind.kind);
    w.RecordUnder();
    TskMainWnd* handler = Attach(w);
    ScopeGuard freeHandler([&] { DetachWndHandler(w.Wnd(), true, false, handler); });

    SetWindowTextW(w.Wnd(), L"Gr\u00FC\u00DFe");
    SetWindowTextA(w.Wnd(),
                   "Stra\xDF"
                   "e");
    const auto seen = w.SeenUnder(WM_SETTEXT);
    ASSERT_EQ(seen.size(), 2u);
    if (w.Unicode()) {
      EXPECT_EQ(seen[0].WideText, u"Gr\u00FC\u00DFe");
      EXPECT_EQ(seen[1].WideText, u"Stra\u00DFe");
    } else {
      EXPECT_EQ(seen[0].AnsiText,
                "Gr\xFC\xDF"
                "e");
      EXPECT_EQ(seen[1].AnsiText,
                "Stra\xDF"
                "e");
    }
    EXPECT_EQ(handler->CaptionText, u"Stra\u00DFe");
  });
}

// A window's position, size and parent as the handlers keep them.
TEST_F(WndHandlers, GeometryIsReadInTheParentsClientCoordinates) {
  TTestWindow w(form_.get(), TWindowKind::WideEdit);
  const TWndGeometry g = GetWndGeometry(w.Wnd());
  EXPECT_EQ(g.ParentWnd, form_->Handle());
  EXPECT_EQ(g.PosInParent, Point(10, 40));
  EXPECT_EQ(g.Size, Point(120, 24));
  EXPECT_EQ(RectWidth(g.WndRect), 120);
  RECT parent{};
  GetWindowRect(form_->Handle(), &parent);
  EXPECT_EQ(g.ParentRect, Rect(parent.left, parent.top, parent.right, parent.bottom));

  const TWndGeometry top = GetWndGeometry(form_->Handle());
  EXPECT_EQ(top.ParentWnd, nullptr);
  EXPECT_EQ(top.PosInParent, Point(0, 0));
}

}  // namespace
}  // namespace tk
