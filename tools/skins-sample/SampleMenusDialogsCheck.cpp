// The check of the sample's menus and dialogs: opened for real, found, noted and ended by a timer.
#include "tools/skins-sample/SampleMenusDialogsCheck.h"

#include <functional>

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/MainWnd.h"
#include "skins/core/SkinModel.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/TitleBar.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/WideConvert.h"
#include "tools/skins-sample/SampleMdiFrame.h"
#include "tools/skins-sample/SampleScrollCheck.h"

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

// What the timer looks for (a popup of `items`, whose items the skin paints in `itemColor`), what it found,
// and how many ticks it has waited.
struct TProbe {
  bool menu = false;
  TMenuItem* items = nullptr;
  TColor itemColor = 0;
  const TsSkinModel* model = nullptr;  // borrowed: the frame manager's
  std::string found;
  int ticks = 0;
};
TProbe probeNow;

BOOL CALLBACK FindToolbar(HWND wnd, LPARAM found) {
  if (WindowClassOf(wnd) != "ToolbarWindow32") return TRUE;
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}

BOOL CALLBACK FindListView(HWND wnd, LPARAM found) {
  if (WindowClassOf(wnd) != "SysListView32") return TRUE;
  *reinterpret_cast<HWND*>(found) = wnd;
  return FALSE;
}

// How a file dialog's list shows its horizontal bar as the dialog first shows: " list-bar skin" or
// " list-bar system"; nothing for a dialog without a list that shows one.
std::string ListBarAsShown(HWND dialog) {
  HWND list = nullptr;
  EnumChildWindows(dialog, &FindListView, reinterpret_cast<LPARAM>(&list));
  if (!list || !(GetWindowLongPtrW(list, GWL_STYLE) & WS_HSCROLL) || !probeNow.model) return "";
  if (!GetWndHandler(list)) return " list-bar unserved";
  RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return std::string(" list-bar ") + (BarShowsSkin(*probeNow.model, list, SB_HORZ) ? "skin" : "system");
}

BOOL CALLBACK FindOpenDialog(HWND wnd, LPARAM found) {
  const std::string cls = WindowClassOf(wnd);
  if (!IsWindowVisible(wnd) || (cls != "#32770" && cls != "TMessageForm")) return TRUE;
  *reinterpret_cast<HWND*>(found) = wnd;
  return FALSE;
}

// Text the skin draws on a menu item: near black in every channel, where the item's picture and check
// (at its left) are not.
bool IsTextPixel(COLORREF c) { return GetRValue(c) < 0x40 && GetGValue(c) < 0x40 && GetBValue(c) < 0x40; }

// How the popup's plain items (neither lines nor captions) are drawn on the screen before the mouse has
// been over any: "items N coloured C text T", C of them showing the skin's item colour near their right
// end, T with text drawn.
std::string ItemsAsShown(HWND popup) {
  HMENU menu = probeNow.items->Handle();
  HDC screen = GetDC(nullptr);
  int items = 0, coloured = 0, texts = 0, position = -1;
  for (int i = 0; i < probeNow.items->Count(); ++i) {
    const TMenuItem* item = probeNow.items->Items(i);
    if (!item->Visible()) continue;
    ++position;
    const AnsiString& caption = item->Caption();
    if (item->IsLine() || (caption.size() > 1 && caption.front() == '-' && caption.back() == '-')) continue;
    RECT r{};
    if (!GetMenuItemRect(popup, menu, UINT(position), &r) || IsRectEmpty(&r)) continue;
    ++items;
    coloured += GetPixel(screen, r.right - 3, (r.top + r.bottom) / 2) == COLORREF(probeNow.itemColor);
    int text = 0;
    for (LONG y = r.top; y < r.bottom; ++y)
      for (LONG x = r.left + (r.right - r.left) / 4; x < r.right; ++x)
        text += IsTextPixel(GetPixel(screen, x, y));
    texts += text >= 5;
  }
  ReleaseDC(nullptr, screen);
  return "items " + IntToStr(items) + " coloured " + IntToStr(coloured) + " text " + IntToStr(texts);
}

// The popup menu's window: its handler, whether its region cuts the border's corners and how its items
// show; then the menu ends.
bool ProbeMenu() {
  HWND popup = FindWindowW(L"#32768", nullptr);
  if (!popup || !IsWindowVisible(popup)) return false;
  const TskMainWnd* handler = GetWndHandler(popup);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const bool cut = GetWindowRgn(popup, region) != ERROR;
  DeleteObject(region);
  UpdateWindow(popup);
  probeNow.found = std::string(handler ? handler->ClassName() : "none") + " region " +
                   (cut ? "cut" : "whole") + " " + ItemsAsShown(popup);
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
  probeNow.found = cls + " served " + (ServedBySkin(dialog) ? "1" : "0") + " toolbar " +
                   (toolbar ? "1" : "0") + ListBarAsShown(dialog);
  if (cls == "#32770")
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  else
    PostMessageW(dialog, WM_CLOSE, 0, 0);
  return true;
}

void CALLBACK ProbeTick(HWND, UINT, UINT_PTR timer, DWORD) {
  const bool done = probeNow.menu ? ProbeMenu() : ProbeDialog();
  if (!done && ++probeNow.ticks < kProbeTicks) return;
  tk::KillThreadTimer(timer);
  if (!done && probeNow.menu) EndMenu();
}

// Runs `open`, which returns once its menu (of `items`) or dialog has ended, with the timer looking for the
// window.
std::string Probed(const std::function<void()>& open, const TsSkinModel& model, TMenuItem* items = nullptr,
                   TColor itemColor = 0) {
  probeNow = TProbe{items != nullptr, items, itemColor, &model, "not-found", 0};
  const UINT_PTR timer = tk::SetThreadTimer(100, &ProbeTick);
  open();
  tk::KillThreadTimer(timer);
  return probeNow.found;
}

std::string Flag(bool value) { return value ? "1" : "0"; }

std::string MenusReport(TSampleMdiFrame* frame) {
  RECT r{};
  GetWindowRect(frame->Handle(), &r);
  const int x = r.left + 80, y = r.top + 120;
  std::string text =
      "menus owner-drawn " + Flag(frame->MenuBar->IsOwnerDraw() && frame->Popup->IsOwnerDraw()) + "\n";
  // The mouse away from where the popups open: what they show is what a keyboard user sees.
  SetCursorPos(r.right + 40, r.bottom + 40);
  // What the window system said of the frame it just showed is handled first, as it is before any key or
  // click of a user's: handled inside the first popup's loop, its note that the frame is mapped gives the
  // frame the focus again and raises it over that popup, which then shows nothing on the screen.
  Application->ProcessMessages();
  const TsSkinModel& model = frame->Manager()->Model();
  const int item = model.GetSectionIndex("MENUITEM");
  const TColor itemColor =
      model.IsValidSectionIndex(item) ? model.GeneralData()[size_t(item)].Props[0].Color : clNone;
  TMenuItem* file = frame->MenuBar->Items()->Items(0);
  text += "menu bar " +
          Probed([&] { TrackPopupMenu(file->Handle(), TPM_LEFTALIGN, x, y, 0, frame->Handle(), nullptr); },
                 model, file, itemColor) +
          "\n";
  text += "menu popup " +
          Probed([&] { frame->Popup->Popup(x, y); }, model, frame->Popup->Items(), itemColor) + "\n";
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
    const std::string seen = Probed([&] { row.button->Click(); }, frame->Manager()->Model());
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
