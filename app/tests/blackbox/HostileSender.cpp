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
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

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

// The block placed in the program: an object whose first field is its virtual table, the table, and the
// function every entry of the table names; it sets the flag and returns.
constexpr std::size_t kTableAt = 256, kSlots = 128, kCodeAt = 2048, kFlagAt = 3072, kBlockSize = 4096;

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

struct TWindows {
  DWORD Process;
  std::vector<HWND> Found;
};

BOOL CALLBACK CollectChild(HWND wnd, LPARAM param) {
  reinterpret_cast<TWindows*>(param)->Found.push_back(wnd);
  return TRUE;
}

BOOL CALLBACK CollectTop(HWND wnd, LPARAM param) {
  auto* windows = reinterpret_cast<TWindows*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(wnd, &process);
  if (process != windows->Process) return TRUE;
  windows->Found.push_back(wnd);
  EnumChildWindows(wnd, CollectChild, param);
  return TRUE;
}

std::vector<unsigned char> Block(unsigned char* at) {
  std::vector<unsigned char> block(kBlockSize, 0);
  const auto address = [&](std::size_t offset) { return reinterpret_cast<std::uintptr_t>(at) + offset; };
  // The object: its table, then fields that all point back at the object.
  const std::uintptr_t table = address(kTableAt), self = address(0);
  std::memcpy(block.data(), &table, sizeof table);
  for (std::size_t i = 8; i + 8 <= kTableAt; i += 8) std::memcpy(block.data() + i, &self, sizeof self);
  const std::uintptr_t code = address(kCodeAt);
  for (std::size_t i = 0; i < kSlots; ++i) std::memcpy(block.data() + kTableAt + i * 8, &code, sizeof code);
  // mov byte ptr [rip + flag], 1 ; ret
  const auto disp = static_cast<std::int32_t>(kFlagAt - (kCodeAt + 7));
  unsigned char* c = block.data() + kCodeAt;
  c[0] = 0xC6;
  c[1] = 0x05;
  std::memcpy(c + 2, &disp, 4);
  c[6] = 0x01;
  c[7] = 0xC3;
  return block;
}

void CALLBACK IgnoreAnswer(HWND, UINT, ULONG_PTR, LRESULT) {}

const char* const kWays[] = {"SendMessage", "SendMessageTimeout", "SendNotifyMessage", "SendMessageCallback",
                             "PostMessage"};

void Deliver(int way, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR answer = 0;
  switch (way) {
    case 0:
      SendMessageW(wnd, msg, wParam, lParam);
      break;
    case 1:
      SendMessageTimeoutW(wnd, msg, wParam, lParam, SMTO_NORMAL, 5000, &answer);
      break;
    case 2:
      SendNotifyMessageW(wnd, msg, wParam, lParam);
      break;
    case 3:
      SendMessageCallbackW(wnd, msg, wParam, lParam, IgnoreAnswer, 0);
      break;
    default:
      PostMessageW(wnd, msg, wParam, lParam);
      break;
  }
}

bool Answers(HWND wnd) {
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return 2;
  const auto main = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::strtoull(argv[1], nullptr, 16)));
  TWindows windows{0, {}};
  GetWindowThreadProcessId(main, &windows.Process);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, windows.Process);
  if (!process) return 3;
  auto* at = static_cast<unsigned char*>(
      VirtualAllocEx(process, nullptr, kBlockSize, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
  const std::vector<unsigned char> block = Block(at);
  if (!at || !WriteProcessMemory(process, at, block.data(), block.size(), nullptr)) return 3;
  if (argc == 3) {
    const auto only =
        reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::strtoull(argv[2], nullptr, 16)));
    windows.Found.push_back(only);
    EnumChildWindows(only, CollectChild, reinterpret_cast<LPARAM>(&windows));
  } else {
    EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&windows));
  }
  std::printf("%zu windows of the program\n", windows.Found.size());

  const auto pointer = reinterpret_cast<std::uintptr_t>(at);
  int failures = 0;
  std::vector<unsigned char> now(kBlockSize);
  // What a copied record is read from: the system reads it in this process, where the block is not.
  alignas(16) unsigned char record[256] = {};
  // False, with what went wrong, once the block is no longer as placed after the messages delivered `way`
  // to `wnd`. A send from another process takes milliseconds under Wine: the block is read once a window
  // has had all the messages of one way.
  const auto untouched = [&](const char* way, HWND wnd) {
    wchar_t cls[64] = L"";
    GetClassNameW(wnd, cls, 64);
    if (!ReadProcessMemory(process, at, now.data(), now.size(), nullptr)) {
      std::printf("FAILED: the program is gone after the messages %s to window %p (%ls)\n", way,
                  static_cast<void*>(wnd), cls);
      return false;
    }
    if (now == block) return true;
    std::printf("FAILED: the messages %s to window %p (%ls) %s the placed object\n", way,
                static_cast<void*>(wnd), cls,
                now[kFlagAt] != block[kFlagAt] ? "called through" : "wrote into");
    return false;
  };
  for (int way = 0; way < 5 && !failures; ++way) {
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
  for (int way = 0; way < 5; ++way)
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
