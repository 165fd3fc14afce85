// System dialogs for the dialog hook's tests: dialogs made from a template in memory, a stand-in for the
// handler of the dialog window itself, and a fixture whose default manager has the hook installed.
//   HWND dialog = MakeDialog({{L"Button", BS_GROUPBOX}, {L"Edit", WS_BORDER}});
#pragma once

#include <commctrl.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "skins/controls/win32/MainWnd.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/DialogHook.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/DialogHandlerLink.h"
#include "skins/forms/win32/DialogProvider.h"
#include "skins/forms/win32/DialogSkinning.h"

namespace tk::dialogtests {

// One child of a dialog template: its class name, style (WS_CHILD is added) and extended style.
struct TDialogChild {
  const wchar_t* ClassName;
  DWORD Style = 0;
  DWORD ExStyle = 0;
};

// The first child's control identifier; the others follow in order.
inline constexpr WORD kFirstChildId = 100;
inline constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// A dialog template holding `children`, each on its own line, as CreateDialogIndirectParamW reads one.
inline std::vector<WORD> DialogTemplate(DWORD style, const std::vector<TDialogChild>& children) {
  std::vector<WORD> t;
  const auto dword = [&t](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  const auto text = [&t](const wchar_t* s) {
    for (; *s; ++s) t.push_back(static_cast<WORD>(*s));
    t.push_back(0);
  };
  dword(style);
  dword(0);
  t.push_back(static_cast<WORD>(children.size()));
  t.insert(t.end(), {10, 10, 200, WORD(20 + 12 * children.size())});
  t.insert(t.end(), {0, 0});  // no menu, the dialog class
  text(L"Dialog");
  WORD id = kFirstChildId;
  for (const TDialogChild& child : children) {
    if (t.size() % 2) t.push_back(0);  // items start on a DWORD
    dword(child.Style | WS_CHILD);
    dword(child.ExStyle);
    t.insert(t.end(), {5, WORD(5 + 12 * (id - kFirstChildId)), 120, 10});
    t.push_back(id++);
    text(child.ClassName);
    text(L"x");
    t.push_back(0);  // no creation data
  }
  return t;
}

inline INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Stands in for the handler of the dialog window itself: it skins the dialog's children at the dialog's
// first erase, as that handler does once the children exist.
class TStandInDialogWnd : public TskMainWnd {
 public:
  TStandInDialogWnd(HWND wnd, TsSkinManager* manager, TskProvider* provider)
      : TskMainWnd(wnd, nullptr, manager, AnsiString("DIALOG"), false), Provider(provider) {}
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_ERASEBKGND && !std::exchange(childrenSkinned_, true))
      Provider->InitChildControls(HandledWnd);
    TskMainWnd::WndProc(message);
  }
  TskProvider* Provider;

 private:
  bool childrenSkinned_ = false;
};

inline TskMainWnd* MakeStandInDialogWnd(HWND wnd, TsSkinManager* manager, TskProvider* provider) {
  return Create<TStandInDialogWnd>(wnd, manager, provider);
}

// A default manager with the generated skin and the dialog hook installed, the hook's events reaching the
// forms' skinning, and the stand-in as the dialog windows' handler.
class DialogHookTest : public testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_TEST_SKINS();
    savedServices_ = SkinManagerServices();
    savedLink_ = DialogHandlerLink();
    RegisterDialogSkinning();
    TDialogHandlerLink& link = DialogHandlerLink();
    link.MakeDialogHandler = &MakeStandInDialogWnd;
    link.InitDialogFrame = [](TskMainWnd*) { ++framesRead; };
    framesRead = 0;
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES | ICC_LINK_CLASS | ICC_USEREX_CLASSES};
    InitCommonControlsEx(&init);
    manager_ = skintests::MakeTestSkinManager();
    ASSERT_TRUE(manager_->Active());
    ASSERT_NE(DialogHook, nullptr);
  }
  void TearDown() override {
    for (HWND wnd : dialogs_) DestroyWindow(wnd);
    manager_.reset();
    DialogHandlerLink() = savedLink_;
    SkinManagerServices() = savedServices_;
  }

  // A modeless dialog of `children`, shown and painted when `style` has WS_VISIBLE; destroyed by TearDown.
  HWND MakeDialog(const std::vector<TDialogChild>& children, DWORD style = kDialogStyle | WS_VISIBLE) {
    const std::vector<WORD> t = DialogTemplate(style, children);
    HWND wnd = CreateDialogIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(t.data()), nullptr, &PlainDialogProc, 0);
    if (wnd) {
      dialogs_.push_back(wnd);
      UpdateWindow(wnd);
    }
    return wnd;
  }
  // A top-level window of the dialog class made while the hook skins nothing.
  HWND MakeUnskinnedDialogWindow(DWORD style = kDialogStyle) {
    const auto event = std::exchange(SkinManagerServices().DialogHookEvent, nullptr);
    HWND wnd = CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", L"Dialog", style, 20, 20, 200, 120, nullptr,
                               nullptr, nullptr, nullptr);
    SkinManagerServices().DialogHookEvent = event;
    dialogs_.push_back(wnd);
    return wnd;
  }

  static inline int framesRead = 0;
  TSkinManagerServices savedServices_;
  TDialogHandlerLink savedLink_;
  TOwned<TsSkinManager> manager_;
  std::vector<HWND> dialogs_;
};

}  // namespace tk::dialogtests
