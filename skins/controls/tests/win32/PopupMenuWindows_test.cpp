// The handler of skinned popup-menu windows over real popup windows with the generated test skin active:
// its layering through the recording layered-window binding, its answers to the skinned menus, and the
// list of such handlers going when the last popup closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "skins/controls/tests/win32/ButtonTestWindows.h"
#include "skins/controls/win32/MnuWnd.h"
#include "skins/core/tests/win32/TestWindowClass.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinableMenus.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Themes.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using skintests::TProcRecorder;
using testsupport::ForEachRow;

// What the layered-window binding was handed, and whether the window had been asked to paint its frame
// by then (seen by a recorder over the handler).
struct TLayeredCall {
  BYTE Alpha;
  bool FrameAsked;
  bool operator==(const TLayeredCall&) const = default;
};
std::vector<TLayeredCall> layeredCalls;
TProcRecorder* framesSeen = nullptr;
BOOL WINAPI RecordLayered(HWND, COLORREF, BYTE alpha, DWORD flags) {
  EXPECT_EQ(flags, DWORD(LWA_ALPHA));
  layeredCalls.push_back({alpha, framesSeen && !framesSeen->Seen(WM_NCPAINT).empty()});
  return TRUE;
}

class PopupMenuWindows : public skintests::TButtonHandlersTest {
 protected:
  void SetUp() override {
    TButtonHandlersTest::SetUp();
    savedBinding_ = SetLayeredWindowBinding(&RecordLayered);
    layeredCalls.clear();
  }
  void TearDown() override {
    framesSeen = nullptr;
    SetLayeredWindowBinding(savedBinding_);
    SkinnedPopupOpen = false;
    FreePopupMenuHandlers();
    TButtonHandlersTest::TearDown();
  }
  // A hidden top-level popup window standing for a popup menu's.
  HWND Popup() {
    static const ATOM atom = skintests::RegisterTestClass(L"PopupMenuWindowsPopup", &DefWindowProcW);
    EXPECT_NE(atom, 0);
    HWND wnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"PopupMenuWindowsPopup", L"", WS_POPUP | WS_BORDER, 40, 40,
                               120, 90, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    foreign_.push_back(wnd);
    return wnd;
  }
  // A handler kept in the list of popup handlers, as the dialog hook keeps them.
  TskMnuWnd* Listed(HWND wnd) {
    PopupMenuHandlers().push_back(
        Create<TskMnuWnd>(wnd, nullptr, manager_.get(), AnsiString("MAINMENU"), false));
    return PopupMenuHandlers().back();
  }

  TSetLayeredWindowAttributes savedBinding_ = nullptr;
};

bool Layered(HWND wnd) { return GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED; }

// Shown, a popup is fully transparent until its frame is painted; then it takes the manager's menu
// opacity, and 255 makes it an ordinary window again. Without a skinned popup open it is left alone.
TEST_F(PopupMenuWindows, TransparentUntilTheFrameIsPainted) {
  struct Row {
    const char* name;
    bool popupOpen;
    Byte alpha;
    std::vector<TLayeredCall> calls;
    bool layered;
  };
  const Row rows[] = {
      {"opacity 200", true, 200, {{0, false}, {200, true}}, true},
      {"opaque", true, 255, {{0, false}}, false},
      {"no skinned popup open", false, 200, {}, false},
  };
  ForEachRow(rows, [&](const Row& r) {
    SkinnedPopupOpen = r.popupOpen;
    manager_->MenuSupport()->SetAlphaBlend(r.alpha);
    layeredCalls.clear();
    HWND wnd = Popup();
    TskMnuWnd* menu = Listed(wnd);
    TProcRecorder over(wnd, TProcRecorder::Over);
    framesSeen = &over;
    EXPECT_FALSE(Layered(wnd));
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (over.Seen(WM_NCPAINT).empty()) SendMessageW(wnd, WM_NCPAINT, 1, 0);
    // The system may paint a shown frame more than once: each step counts once.
    layeredCalls.erase(std::unique(layeredCalls.begin(), layeredCalls.end()), layeredCalls.end());
    EXPECT_EQ(layeredCalls, r.calls);
    EXPECT_EQ(Layered(wnd), r.layered);
    EXPECT_EQ(bool(menu->WasShown), r.popupOpen);
    framesSeen = nullptr;
    over.Remove();
    FreePopupMenuHandlers();
  });
}

// The skinned menus learn from the window whether the repaint they asked for is still due: asked while
// visible, it is until the window erases its background.
TEST_F(PopupMenuWindows, RepaintPendingUntilErased) {
  SkinnedPopupOpen = true;
  HWND wnd = Popup();
  TskMnuWnd* menu = Listed(wnd);
  const auto pending = [&] {
    return SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdSetUpdating), 0);
  };
  SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdMenuRepaint), 0);
  EXPECT_EQ(pending(), 0) << "a hidden window is not repainted";
  ShowWindow(wnd, SW_SHOWNA);
  SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdMenuRepaint), 0);
  EXPECT_EQ(pending(), 1);
  EXPECT_EQ(SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdIsHandled), 0), 1);
  HDC dc = GetDC(wnd);
  SendMessageW(wnd, WM_ERASEBKGND, WPARAM(dc), 0);
  ReleaseDC(wnd, dc);
  EXPECT_EQ(pending(), 0);
  EXPECT_EQ(menu->RepaintPending, 0);
}

// Closing one of two popups leaves the other skinned; closing the last frees every handler with the
// list, the one whose window is going among them, and the skinned popup counts as closed.
TEST_F(PopupMenuWindows, LastPopupClosingFreesTheList) {
  SkinnedPopupOpen = true;
  HWND first = Popup(), second = Popup();
  Listed(first);
  TskMnuWnd* remaining = Listed(second);
  DestroyWindow(first);
  EXPECT_EQ(PopupMenuHandlers().size(), 2u);
  EXPECT_TRUE(SkinnedPopupOpen);
  EXPECT_FALSE(remaining->Detached);
  DestroyWindow(second);
  EXPECT_TRUE(PopupMenuHandlers().empty());
  EXPECT_FALSE(SkinnedPopupOpen);
}

// Menus that hold one cached background, of the given size and colour, for every popup, and count how
// often the cache is cleared.
class TCachedMenus : public TsSkinableMenus {
 public:
  TCachedMenus(TsSkinManager* manager, int w, int h) : TsSkinableMenus(manager), bitmap_(CreateBmp32(w, h)) {
    FillRectSolid(bitmap_->Canvas()->Handle(), Rect(0, 0, w, h), clLime);
  }
  TsMenuBackground FindMenuBackground(TMenuItem*, int, int, HWND menuWnd) override {
    return {nullptr, bitmap_.get(), menuWnd, false};
  }
  void ClearMenuBackgrounds() override { ++Cleared; }
  int Cleared = 0;

 private:
  TOwned<TBitmap> bitmap_;
};

// The popup's frame comes from the background the skinned menus built for it, when that is the window's
// size (its right strip is read at the window's right edge); the menus' cache is cleared when a popup
// window goes.
TEST_F(PopupMenuWindows, FrameFromTheMenusBackground) {
  struct Row {
    const char* name;
    int w, h;
    bool used;
  };
  const Row rows[] = {
      {"the window's size", 120, 90, true},
      {"narrower by both frames", 120 - 6, 90, false},
      {"lower than the window", 120, 90 - 6, false},
  };
  SkinnedPopupOpen = true;
  ForEachRow(rows, [&](const Row& r) {
    auto menus = std::make_unique<TCachedMenus>(manager_.get(), r.w, r.h);
    TCachedMenus* cached = menus.get();
    manager_->SetSkinableMenus(std::move(menus));
    HWND wnd = Popup();
    Listed(wnd);
    SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(wnd, WM_NCPAINT, 1, 0);
    TOwned<TBitmap> frame = CreateBmp32(120, 90);
    HDC dc = GetWindowDC(wnd);
    BitBlt(frame->Canvas()->Handle(), 0, 0, 120, 90, dc, 0, 0, SRCCOPY);
    ReleaseDC(wnd, dc);
    EXPECT_EQ((ReadPixel32(frame.get(), 0, 45) & 0xFFFFFF) == 0x00FF00, r.used)
        << std::hex << ReadPixel32(frame.get(), 0, 45);
    DestroyWindow(wnd);
    EXPECT_EQ(cached->Cleared, 1);
    manager_->SetSkinableMenus(std::make_unique<TsSkinableMenus>(manager_.get()));
  });
}

int popupStyleSwitches = 0;
HRESULT WINAPI CountPopupStyleSwitch(HWND, LPCWSTR, LPCWSTR) {
  ++popupStyleSwitches;
  return S_OK;
}

// A popup menu keeps its visual style under the skin, where the base handler switches a window's off.
TEST_F(PopupMenuWindows, KeepsItsVisualStyle) {
  int& styleSwitches = popupStyleSwitches;
  styleSwitches = 0;
  const auto previous = ThemeServices().ReplaceSetWindowThemeFunction(&CountPopupStyleSwitch);
  ScopeGuard restore([&] { ThemeServices().ReplaceSetWindowThemeFunction(previous); });
  Listed(Popup());
  EXPECT_EQ(styleSwitches, 0);
  Handle<TskMainWnd>(Popup(), nullptr, "MAINMENU");
  EXPECT_EQ(styleSwitches, 1) << "the base handler switches it off";
  handlers_.clear();
  FreePopupMenuHandlers();
}

// A handler no longer in its window's chain answers the window's destruction itself: the message is not
// sent to the window a second time.
TEST_F(PopupMenuWindows, UnhookedHandlerDoesNotSendTheDestructionAgain) {
  HWND wnd = Popup();
  TProcRecorder under(wnd, TProcRecorder::Under);
  TskMainWnd* menu = Create<TskMnuWnd>(wnd, nullptr, manager_.get(), AnsiString("MAINMENU"), false);
  DetachWndHandler(wnd, /*freeIt=*/false, /*frameChanged=*/false, menu);
  ScopeGuard freeMenu([&] { Free(menu); });
  for (UINT msg : {UINT(WM_DESTROY), UINT(WM_NCDESTROY)}) {
    TMessage message{msg, 0, 0, 0};
    menu->WndProc(message);
    EXPECT_TRUE(under.Seen(msg).empty());
  }
}

}  // namespace
}  // namespace tk
