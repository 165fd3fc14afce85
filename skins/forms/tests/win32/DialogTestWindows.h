// System dialogs for the dialog hook's tests: dialogs made from a template in memory, and a fixture whose
// default manager has the hook installed.
//   HWND dialog = MakeDialog({{L"Button", BS_GROUPBOX}, {L"Edit", WS_BORDER}});
#pragma once

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "skins/controls/win32/MainWnd.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/DialogHook.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/tests/win32/DialogTemplates.h"
#include "skins/forms/win32/DialogProvider.h"
#include "skins/forms/win32/DialogSkinning.h"
#include "toolkit/controls/ThreadTimers.h"

// After the system header it needs.
#include <commdlg.h>

namespace tk::dialogtests {

inline INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The system dialogs a test opens modally.
enum class TOpened { MessageBox, OpenDialog, FontDialog };

// Opens `opened` and returns when it has been ended: `inspect` runs on a timer every `interval` ms
// meanwhile, to find the dialog (FindOpenedDialog), look at it and end it.
inline void OpenModally(TOpened opened, TIMERPROC inspect, UINT interval) {
  tk::SetThreadTimer(interval, inspect);
  if (opened == TOpened::MessageBox) {
    MessageBoxW(nullptr, L"The words of a message box", L"Box", MB_OKCANCEL | MB_ICONINFORMATION);
    return;
  }
  if (opened == TOpened::FontDialog) {
    LOGFONTW font{};
    font.lfHeight = -27;
    font.lfCharSet = DEFAULT_CHARSET;
    wcscpy(font.lfFaceName, L"Tahoma");
    CHOOSEFONTW choose{};
    choose.lStructSize = sizeof choose;
    choose.lpLogFont = &font;
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    ChooseFontW(&choose);
    return;
  }
  wchar_t file[MAX_PATH] = {};
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.Flags = OFN_EXPLORER;
  GetOpenFileNameW(&ofn);
}

// A visible window of the system dialog class on this thread that is none of `known`; nil when there is
// none (yet): what a test's modal call (a message box, a file dialog) opened.
inline HWND FindOpenedDialog(const std::vector<HWND>& known = {}) {
  struct TSearch {
    const std::vector<HWND>& known;
    HWND found = nullptr;
  } search{known};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND wnd, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<TSearch*>(param);
        wchar_t name[16] = {};
        GetClassNameW(wnd, name, 16);
        if (!IsWindowVisible(wnd) || std::wstring_view(name) != L"#32770") return TRUE;
        for (HWND k : s.known)
          if (k == wnd) return TRUE;
        s.found = wnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A default manager with the generated skin and the dialog hook installed, the hook's events reaching the
// forms' skinning.
class DialogHookTest : public skintests::SkinnedTest {
 protected:
  void SetUp() override {
    RegisterDialogSkinning();
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES | ICC_LINK_CLASS | ICC_USEREX_CLASSES};
    InitCommonControlsEx(&init);
    SkinnedTest::SetUp();
    if (!SkinApplied()) return;
    ASSERT_NE(DialogHook, nullptr);
  }
  void TearDown() override {
    for (HWND wnd : dialogs_) DestroyWindow(wnd);
    SkinnedTest::TearDown();
  }

  // A modeless dialog of `children`, shown and painted when `style` has WS_VISIBLE; destroyed by TearDown.
  HWND MakeDialog(const std::vector<TDialogChild>& children, DWORD style = kDialogStyle | WS_VISIBLE) {
    const std::vector<WORD> t = DialogTemplate(style, 0, u"Dialog", children);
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

  std::vector<HWND> dialogs_;
};

}  // namespace tk::dialogtests
