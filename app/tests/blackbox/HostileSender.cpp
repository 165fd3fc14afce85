// A second process for the program's hostile-sender test: places an object in the program's memory, as a
// program with the rights to write another's memory can, and delivers to every window of the program every
// private message of the toolkit and every system message whose parameter the toolkit's handlers read as
// a pointer, with the object's address in both parameters, in the five ways another process can (send,
// send with a time-out, notify, callback, post). The object's virtual table points at a function placed
// beside it that records being called.
// Usage: app_hostile_sender <main window handle in hex> [<window handle in hex>]
// With a second window, only that top-level window and its descendants get the messages (a dialog).
// Exit code 0 when the function was never called, the object never touched, and the program still answers
// with its main window standing; otherwise what went wrong is printed and the exit code is 1.
//   app_hostile_sender plant <main window handle in hex>
// places the block and makes it every entry's object in every combo box of the program and in their
// drop-down lists (CB_SETITEMDATA, LB_SETITEMDATA), in the five ways; prints the block's address in hex.
//   app_hostile_sender check <main window handle in hex> <address in hex>
// exit code 0 when the block planted there is as placed and the main window answers.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "app/tests/blackbox/HostileBlock.h"

namespace {

using namespace hostile;

constexpr UINT kPrivateBase = 0xB000;         // CM_BASE
constexpr UINT kPrivateLast = 0xB044;         // CM_ISSHORTCUT, the last of Messages.h
constexpr UINT kReflectedBase = 0xBC00;       // CN_BASE: a parent reflects WM_x to a child as CN_BASE + x
constexpr UINT kRangeRequest = WM_USER + 75;  // EM_GETTEXTRANGE, answered by the rich-text panes
constexpr UINT kSkinCommand = 0xA100;         // the skin engine's command message
constexpr WORD kSkinPointerCommands[] = {1, 15, 26, 34, 37};  // a manager named, a record read or written
constexpr UINT kReflected[] = {WM_CHARTOITEM,        WM_COMMAND,        WM_COMPAREITEM,     WM_CTLCOLORBTN,
                               WM_CTLCOLORDLG,       WM_CTLCOLOREDIT,   WM_CTLCOLORLISTBOX, WM_CTLCOLORMSGBOX,
                               WM_CTLCOLORSCROLLBAR, WM_CTLCOLORSTATIC, WM_DELETEITEM,      WM_DRAWITEM,
                               WM_HSCROLL,           WM_MEASUREITEM,    WM_PARENTNOTIFY,    WM_VKEYTOITEM,
                               WM_VSCROLL,           WM_KEYDOWN,        WM_KEYUP,           WM_CHAR,
                               WM_SYSKEYDOWN,        WM_SYSCHAR,        WM_NOTIFY};
constexpr UINT kTabSetItem = 0x133D, kTabInsertItem = 0x133E;  // TCM_SETITEMW, TCM_INSERTITEMW
constexpr UINT kStatusSetText = WM_USER + 11;                  // SB_SETTEXTW: the status bar reads its text
constexpr LPARAM kUnmapped = 0x10;                             // the first page is never mapped
// The system messages whose parameter a handler of the toolkit reads through: WM_NOTIFY and the tab
// control's item messages, which the system copies for nobody, and the owner-draw records, which it copies
// for a plain send and refuses otherwise.
constexpr UINT kPointerSystemMessages[] = {WM_NOTIFY,      WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM,
                                           WM_COMPAREITEM, kTabSetItem, kTabInsertItem};

struct TMessageCase {
  UINT Msg;
  WPARAM WParam;  // 0: the block's address
  bool Copied;    // the system copies the record lParam points at for a plain send, from the sender's memory
};

std::vector<TMessageCase> Cases() {
  std::vector<TMessageCase> cases;
  for (UINT m = kPrivateBase; m <= kPrivateLast; ++m) cases.push_back({m, 0, false});
  for (UINT m : kReflected) cases.push_back({kReflectedBase + m, 0, false});
  for (UINT m : kPointerSystemMessages) cases.push_back({m, 0, m >= WM_DRAWITEM && m <= WM_COMPAREITEM});
  cases.push_back({kRangeRequest, 0, false});
  for (WORD command : kSkinPointerCommands) cases.push_back({kSkinCommand, MAKEWPARAM(0, command), false});
  return cases;
}

// The block as the object of every entry of the program's combo boxes and of their drop-down lists (the
// system's windows of class ComboLBox, top-level while the list is closed), each way in turn.
int Plant(HWND main) {
  HANDLE process = OpenProgram(main);
  unsigned char* at = process ? Place(process) : nullptr;
  if (!at) return 3;
  const TWindows windows = ProgramWindows(main);
  const auto pointer = static_cast<LPARAM>(reinterpret_cast<std::uintptr_t>(at));
  const std::pair<const wchar_t*, std::pair<UINT, UINT>> lists[] = {
      {L"TUniComboBox.UnicodeClass", {CB_GETCOUNT, CB_SETITEMDATA}},
      {L"ComboLBox", {LB_GETCOUNT, LB_SETITEMDATA}}};
  for (int way = 0; way < kWayCount; ++way)
    for (const auto& [cls, messages] : lists)
      for (HWND list : OfClass(windows.Found, cls)) {
        const LRESULT count = SendMessageW(list, messages.first, 0, 0);
        for (LRESULT i = 0; i < count; ++i)
          Deliver(way, list, messages.second, static_cast<WPARAM>(i), pointer);
        Answers(list);
      }
  Sleep(1000);  // the posts handled
  std::printf("%llx\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(at)));
  return 0;
}

// Whether the block planted at `hex` is as placed, with the main window answering.
int Check(HWND main, const char* hex) {
  HANDLE process = OpenProgram(main);
  if (!process) return 3;
  auto* at = reinterpret_cast<unsigned char*>(HandleOf(hex));
  const std::vector<unsigned char> now = Read(process, at);
  if (now.empty()) {
    std::printf("FAILED: the program is gone\n");
    return 1;
  }
  if (now != Block(at)) {
    std::printf("FAILED: the program %s the planted object\n",
                now[kFlagAt] != Block(at)[kFlagAt] ? "called through" : "wrote into");
    return 1;
  }
  if (!Answers(main)) {
    std::printf("FAILED: the main window does not answer\n");
    return 1;
  }
  std::printf("the planted object is untouched\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "plant") == 0) return Plant(HandleOf(argv[2]));
  if (argc == 4 && std::strcmp(argv[1], "check") == 0) return Check(HandleOf(argv[2]), argv[3]);
  if (argc != 2 && argc != 3) return 2;
  const HWND main = HandleOf(argv[1]);
  HANDLE process = OpenProgram(main);
  unsigned char* at = process ? Place(process) : nullptr;
  if (!at) return 3;
  const std::vector<unsigned char> block = Block(at);
  TWindows windows{0, {}};
  GetWindowThreadProcessId(main, &windows.Process);
  if (argc == 3) {
    const HWND only = HandleOf(argv[2]);
    windows.Found.push_back(only);
    EnumChildWindows(only, CollectChild, reinterpret_cast<LPARAM>(&windows));
  } else {
    EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&windows));
  }
  std::printf("%zu windows of the program\n", windows.Found.size());

  const auto pointer = reinterpret_cast<std::uintptr_t>(at);
  int failures = 0;
  // What a copied record is read from: the system reads it in this process, where the block is not.
  alignas(16) unsigned char record[256] = {};
  // False, with what went wrong, once the block is no longer as placed after the messages delivered `way`
  // to `wnd`. A send from another process takes milliseconds under Wine: the block is read once a window
  // has had all the messages of one way.
  const auto untouched = [&](const char* way, HWND wnd) {
    const std::wstring cls = ClassOf(wnd);
    const std::vector<unsigned char> now = Read(process, at);
    if (now.empty()) {
      std::printf("FAILED: the program is gone after the messages %s to window %p (%ls)\n", way,
                  static_cast<void*>(wnd), cls.c_str());
      return false;
    }
    if (now == block) return true;
    std::printf("FAILED: the messages %s to window %p (%ls) %s the placed object\n", way,
                static_cast<void*>(wnd), cls.c_str(),
                now[kFlagAt] != block[kFlagAt] ? "called through" : "wrote into");
    return false;
  };
  for (int way = 0; way < kWayCount && !failures; ++way) {
    for (HWND wnd : windows.Found) {
      if (!IsWindow(wnd)) continue;
      for (const TMessageCase& c : Cases()) {
        const bool copied = c.Copied && way < 2;
        Deliver(way, wnd, c.Msg, c.WParam ? c.WParam : pointer,
                copied ? reinterpret_cast<LPARAM>(record) : static_cast<LPARAM>(pointer));
      }
      if (way == 4) continue;
      // Sends of one thread are handled in their order: once this one is answered, those before were.
      Answers(wnd);
      if (!untouched(kWays[way], wnd)) {
        ++failures;
        break;
      }
    }
    if (way == 4 && !failures) {
      // Posts are handled after the sends: the program's queue has emptied once it has had the time.
      Sleep(2000);
      Answers(main);
      if (!untouched(kWays[way], main)) ++failures;
    }
  }
  // A status bar's text (SB_SETTEXTW) named by an address no process maps: a handler that read it would end
  // the program.
  for (int way = 0; way < kWayCount; ++way)
    for (HWND wnd : windows.Found)
      if (IsWindow(wnd)) Deliver(way, wnd, kStatusSetText, 0, kUnmapped);
  Sleep(2000);
  // CM_RELEASE (CM_BASE+0x21) was among them, to the main window too: the main form still stands.
  if (!IsWindow(main) || !Answers(main)) {
    std::printf("FAILED: the main window is gone or does not answer\n");
    ++failures;
  }
  std::printf("%s\n", failures ? "the program followed a pointer of another process" : "nothing followed");
  return failures ? 1 : 0;
}
