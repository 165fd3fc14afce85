// The check of the sample's menus and dialogs: opened for real, found, noted and ended by a timer.
#include "tools/skins-sample/SampleMenusDialogsCheck.h"

#include <functional>

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/forms/win32/TitleBar.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/WideConvert.h"
#include "tools/skins-sample/SampleMdiFrame.h"

namespace sample {

using namespace tk;

namespace {

// The ticks a timer waits for the window before it gives up: five seconds.
constexpr int kProbeTicks = 50;

std::string WindowClassOf(HWND wnd) {
  wchar_t name[64]{};
  GetClassNameW(wnd, name, 64);
  return WideToAnsi(WideString(reinterpret_cast<const char16_t*>(name)));
}

bool ServedBySkin(HWND wnd) {
  return SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdIsHandled), 0) == 1;
}

// What the timer looks for, what it found, and how many ticks it has waited.
struct TProbe {
  bool menu = false;
  std::string found;
  int ticks = 0;
};
TProbe probeNow;

BOOL CALLBACK FindToolbar(HWND wnd, LPARAM found) {
  if (WindowClassOf(wnd) != "ToolbarWindow32") return TRUE;
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}

BOOL CALLBACK FindOpenDialog(HWND wnd, LPARAM found) {
  const std::string cls = WindowClassOf(wnd);
  if (!IsWindowVisible(wnd) || (cls != "#32770" && cls != "TMessageForm")) return TRUE;
  *reinterpret_cast<HWND*>(found) = wnd;
  return FALSE;
}

// The popup menu's window: its handler and whether its region cuts the border's corners; then the menu ends.
bool ProbeMenu() {
  HWND popup = FindWindowW(L"#32768", nullptr);
  if (!popup || !IsWindowVisible(popup)) return false;
  const TskMainWnd* handler = GetWndHandler(popup);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const bool cut = GetWindowRgn(popup, region) != ERROR;
  DeleteObject(region);
  probeNow.found =
      std::string(handler ? handler->ClassName() : "none") + " region " + (cut ? "cut" : "whole");
  EndMenu();
  return true;
}

// The dialog's window: its class, whether the skin serves it and whether it holds a toolbar (the file
// dialogs' places); then it is cancelled.
bool ProbeDialog() {
  HWND dialog = nullptr;
  EnumThreadWindows(::GetCurrentThreadId(), &FindOpenDialog, reinterpret_cast<LPARAM>(&dialog));
  if (!dialog) return false;
  bool toolbar = false;
  EnumChildWindows(dialog, &FindToolbar, reinterpret_cast<LPARAM>(&toolbar));
  const std::string cls = WindowClassOf(dialog);
  probeNow.found =
      cls + " served " + (ServedBySkin(dialog) ? "1" : "0") + " toolbar " + (toolbar ? "1" : "0");
  if (cls == "#32770")
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  else
    PostMessageW(dialog, WM_CLOSE, 0, 0);
  return true;
}

void CALLBACK ProbeTick(HWND, UINT, UINT_PTR timer, DWORD) {
  const bool done = probeNow.menu ? ProbeMenu() : ProbeDialog();
  if (!done && ++probeNow.ticks < kProbeTicks) return;
  KillTimer(nullptr, timer);
  if (!done && probeNow.menu) EndMenu();
}

// Runs `open`, which returns once its menu or dialog has ended, with the timer looking for the window.
std::string Probed(bool menu, const std::function<void()>& open) {
  probeNow = TProbe{menu, "not-found", 0};
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, &ProbeTick);
  open();
  KillTimer(nullptr, timer);
  return probeNow.found;
}

std::string Flag(bool value) { return value ? "1" : "0"; }

std::string MenusReport(TSampleMdiFrame* frame) {
  RECT r{};
  GetWindowRect(frame->Handle(), &r);
  const int x = r.left + 80, y = r.top + 120;
  std::string text =
      "menus owner-drawn " + Flag(frame->MenuBar->IsOwnerDraw() && frame->Popup->IsOwnerDraw()) + "\n";
  HMENU file = frame->MenuBar->Items()->Items(0)->Handle();
  text += "menu bar " +
          Probed(true, [&] { TrackPopupMenu(file, TPM_LEFTALIGN, x, y, 0, frame->Handle(), nullptr); }) +
          "\n";
  text += "menu popup " + Probed(true, [&] { frame->Popup->Popup(x, y); }) + "\n";
  return text;
}

std::string DialogsReport(TSampleMdiFrame* frame) {
  struct TRow {
    const char* name;
    TButton* button;
    std::function<int()> answer;
  };
  const TRow rows[] = {
      {"messagebox", frame->MessageBoxButton, [frame] { return frame->MessageBoxAnswer; }},
      {"open", frame->OpenDialogButton, [frame] { return int(frame->OpenDialogAnswer); }},
      {"messagedlg", frame->MessageDialogButton, [frame] { return frame->MessageDialogAnswer; }},
  };
  std::string text;
  for (const TRow& row : rows) {
    // The dialog is seen first; its answer is read once it has closed.
    const std::string seen = Probed(false, [&] { row.button->Click(); });
    text += std::string("dialog ") + row.name + " " + seen + " answer " + IntToStr(row.answer()) + "\n";
  }
  return text;
}

std::string PartsReport(TSampleMdiFrame* frame) {
  // The window menu holds its own item, a separator and one entry per child.
  const int windowEntries = GetMenuItemCount(frame->WindowItem->Handle());
  const TskMainWnd* client = GetWndHandler(frame->ClientHandle());
  std::string text = "mdi children " + IntToStr(frame->MDIChildCount()) + " client " +
                     (client ? std::string(client->ClassName()) : std::string("none")) +
                     " window-menu-lists " + Flag(windowEntries >= 1 + int(frame->Children.size())) + "\n";
  text += "frame served " + Flag(ServedBySkin(frame->ButtonFrame->Handle())) + "\n";
  int placed = 0;
  const int count = frame->TitleBar->Items()->Count();
  for (int i = 0; i < count; ++i) placed += !IsRectEmpty(frame->TitleBar->Items()->Items(i)->Bounds);
  text += "title items " + IntToStr(count) + " placed " + IntToStr(placed) + "\n";
  return text;
}

}  // namespace

std::string MenusAndDialogsReport(TSampleMdiFrame* frame) {
  std::string text = PartsReport(frame);
  text += MenusReport(frame);
  return text + DialogsReport(frame);
}

}  // namespace sample
