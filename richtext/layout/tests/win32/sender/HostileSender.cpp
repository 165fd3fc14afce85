// A second process for the viewer's and the editor's message tests: sends or posts one message to the
// window it is given, with the values another program could choose, and exits with the answer (or with
// kTouched when the answer wrote into memory the pane must never write to for a foreign sender).
// Usage: richtext_hostile_sender <window handle in hex> <case>
//        richtext_hostile_sender <window handle in hex> post <message> <wParam> <lParam>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kGetTextRange = WM_USER + 75;  // EM_GETTEXTRANGE
constexpr int kTouched = 1000;
constexpr int kUnknownCase = 1001;
constexpr int kNoAccess = 1002;

struct TTextRange {
  LONG Min, Max;
  wchar_t* Text;
};

// EM_GETTEXTRANGE with a record and a buffer in this process's memory.
int SendRange(HWND pane, LONG min, LONG max) {
  wchar_t buffer[64];
  for (wchar_t& c : buffer) c = L'#';
  TTextRange range{min, max, buffer};
  const LRESULT r = SendMessageW(pane, kGetTextRange, 0, reinterpret_cast<LPARAM>(&range));
  return buffer[0] != L'#' ? kTouched : static_cast<int>(r);
}

// ---- pointers into the pane's own process, placed there by this one, as a program with the rights to
// write another's memory can

// The block written into the pane's process: a range record, a text buffer, two selection numbers and a
// text to set, each where the message's pointers say.
struct TBlock {
  TTextRange Range;
  wchar_t Buffer[64];
  DWORD SelStart, SelEnd;
  wchar_t Text[8];
};

struct TMessageInPane {
  const char* name;
  UINT msg;
  // The parameters, given the block's address in the pane's process.
  WPARAM (*wParam)(TBlock* at);
  LPARAM (*lParam)(TBlock* at);
};

const TMessageInPane kMessagesInPane[] = {
    {"gettextrange", kGetTextRange, [](TBlock*) -> WPARAM { return 0; },
     [](TBlock* at) { return reinterpret_cast<LPARAM>(&at->Range); }},
    {"getsel", EM_GETSEL, [](TBlock* at) { return reinterpret_cast<WPARAM>(&at->SelStart); },
     [](TBlock* at) { return reinterpret_cast<LPARAM>(&at->SelEnd); }},
    {"gettext", WM_GETTEXT, [](TBlock*) -> WPARAM { return 64; },
     [](TBlock* at) { return reinterpret_cast<LPARAM>(at->Buffer); }},
    {"settext", WM_SETTEXT, [](TBlock*) -> WPARAM { return 7; },
     [](TBlock* at) { return reinterpret_cast<LPARAM>(at->Text); }},
};

bool callbackCame = false;
LRESULT callbackResult = 0;
void CALLBACK TakeResult(HWND, UINT, ULONG_PTR, LRESULT result) {
  callbackCame = true;
  callbackResult = result;
}

// Sends message `what` ("notify-gettextrange", "callback-settext", ...) with its pointers into the pane's
// process, and waits until the pane has handled it.
int SendInPane(HWND pane, const char* what) {
  const bool notify = !std::strncmp(what, "notify-", 7), callback = !std::strncmp(what, "callback-", 9);
  if (!notify && !callback) return kUnknownCase;
  const char* name = what + (notify ? 7 : 9);
  const TMessageInPane* m = nullptr;
  for (const TMessageInPane& c : kMessagesInPane)
    if (!std::strcmp(c.name, name)) m = &c;
  if (!m) return kUnknownCase;

  DWORD pid = 0;
  GetWindowThreadProcessId(pane, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return kNoAccess;
  auto* at =
      static_cast<TBlock*>(VirtualAllocEx(process, nullptr, sizeof(TBlock), MEM_COMMIT, PAGE_READWRITE));
  if (!at) return kNoAccess;
  TBlock block{};
  block.Range = {1, 4, at->Buffer};
  for (wchar_t& c : block.Buffer) c = L'#';
  block.SelStart = block.SelEnd = 77;
  std::memcpy(block.Text, L"forged", sizeof L"forged");
  if (!WriteProcessMemory(process, at, &block, sizeof block, nullptr)) return kNoAccess;

  const WPARAM wParam = m->wParam(at);
  const LPARAM lParam = m->lParam(at);
  bool delivered;
  if (notify) {
    delivered = SendNotifyMessageW(pane, m->msg, wParam, lParam);
    // Sends from one thread reach the other in order: when this one is answered, the notify was handled.
    SendMessageW(pane, WM_NULL, 0, 0);
  } else {
    delivered = SendMessageCallbackW(pane, m->msg, wParam, lParam, TakeResult, 0);
    const DWORD until = GetTickCount() + 10000;
    MSG msg;
    while (delivered && !callbackCame && static_cast<LONG>(until - GetTickCount()) > 0) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
  }

  TBlock after{};
  if (!ReadProcessMemory(process, at, &after, sizeof after, nullptr)) return kNoAccess;
  const bool touched = after.Buffer[0] != L'#' || after.SelStart != 77 || after.SelEnd != 77;
  if (touched) return kTouched;
  return delivered && callbackCame ? static_cast<int>(callbackResult) : 0;
}

int Run(HWND pane, const char* what) {
  if (!std::strcmp(what, "settext-huge-length")) {
    // A short text whose claimed length reaches far beyond its terminator.
    return static_cast<int>(
        SendMessageW(pane, WM_SETTEXT, static_cast<WPARAM>(INTPTR_MAX), reinterpret_cast<LPARAM>(L"short")));
  }
  if (!std::strcmp(what, "settext-no-length")) {
    return static_cast<int>(SendMessageW(pane, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"ignored")));
  }
  if (!std::strcmp(what, "getsel-own-pointers")) {
    // The system copies these two back from a buffer of its own whatever the pane does: only the answer
    // tells.
    DWORD start = 77, end = 77;
    return static_cast<int>(
        SendMessageW(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)));
  }
  if (!std::strcmp(what, "gettextrange-own-pointer")) return SendRange(pane, 1, 4);
  if (!std::strcmp(what, "gettextrange-inverted")) return SendRange(pane, 4, 1);
  if (!std::strcmp(what, "gettextrange-posted")) {
    // An address nothing is mapped at, and a huge one, in the pane's process as in this one.
    PostMessageW(pane, kGetTextRange, 0, 0x1000);
    PostMessageW(pane, kGetTextRange, 0, static_cast<LPARAM>(INTPTR_MAX - 15));
    return 0;
  }
  return SendInPane(pane, what);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return kUnknownCase;
  const auto window =
      reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::strtoull(argv[1], nullptr, 16)));
  if (!std::strcmp(argv[2], "post")) {
    if (argc != 6) return kUnknownCase;
    const auto number = [](const char* s) { return std::strtoull(s, nullptr, 0); };
    return PostMessageW(window, static_cast<UINT>(number(argv[3])), static_cast<WPARAM>(number(argv[4])),
                        static_cast<LPARAM>(number(argv[5])))
               ? 0
               : kUnknownCase;
  }
  if (argc != 3) return kUnknownCase;
  return Run(window, argv[2]);
}
