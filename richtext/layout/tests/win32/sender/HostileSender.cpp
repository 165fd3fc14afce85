// A second process for the viewer's message tests: sends one message to the window it is given, with the
// values another program could choose, and exits with the answer (or with kTouched when the answer wrote
// into its own memory, which the pane must never do for a foreign sender).
// Usage: richtext_hostile_sender <window handle in hex> <case>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kGetTextRange = WM_USER + 75;  // EM_GETTEXTRANGE
constexpr int kTouched = 1000;
constexpr int kUnknownCase = 1001;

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
  return kUnknownCase;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return kUnknownCase;
  const auto pane = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::strtoull(argv[1], nullptr, 16)));
  return Run(pane, argv[2]);
}
