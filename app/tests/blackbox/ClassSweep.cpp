// The sweep of every number over one window of each class of the program.
#include "app/tests/blackbox/ClassSweep.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/blackbox/HostileBlock.h"

namespace hostile {

namespace {

constexpr UINT kLastNumber = 0xBFFF;
// The numbers that end or hide a program by design, whoever sends them: not part of the sweep.
constexpr UINT kByDesign[] = {WM_DESTROY, WM_CLOSE, WM_QUERYENDSESSION, WM_QUIT, WM_ENDSESSION, WM_NCDESTROY};
// What the system copies from the sender for these is as long as a field of the block says: a copy of
// megabytes, read past the block's end in this process. They go with a record of their own instead.
constexpr UINT kSizedCopies[] = {WM_COPYDATA};
// The registered numbers of the program's libraries.
const wchar_t* const kRegisteredNames[] = {L"TaskbarCreated", L"UniControls.DestroyWindow"};
// The platform's windows in the process, which the program leaves as the platform's.
const wchar_t* const kPlatformClasses[] = {L"OleMainThreadWndClass", L"IME"};
// Numbers per check of the block: a clean run reads it rarely, a dirty chunk is gone through one by one.
constexpr UINT kChunk = 256;

std::vector<UINT> Numbers() {
  std::vector<UINT> numbers;
  for (UINT m = 0; m <= kLastNumber; ++m)
    if (std::find(std::begin(kByDesign), std::end(kByDesign), m) == std::end(kByDesign)) numbers.push_back(m);
  for (const wchar_t* name : kRegisteredNames)
    if (const UINT m = RegisterWindowMessageW(name)) numbers.push_back(m);
  return numbers;
}

// One window of each class, in the order found.
std::vector<std::pair<std::wstring, HWND>> OnePerClass(const std::vector<HWND>& windows) {
  std::vector<std::pair<std::wstring, HWND>> classes;
  for (HWND wnd : windows) {
    const std::wstring cls = ClassOf(wnd);
    if (std::find(std::begin(kPlatformClasses), std::end(kPlatformClasses), cls) !=
        std::end(kPlatformClasses))
      continue;
    if (std::none_of(classes.begin(), classes.end(), [&](const auto& c) { return c.first == cls; }))
      classes.emplace_back(cls, wnd);
  }
  return classes;
}

class TSweep {
 public:
  TSweep(HANDLE process, unsigned char* at) : FProcess(process), FAt(at), FBlock(Block(at)) {}

  // Delivers `numbers` to `wnd` one way; what the block shows afterwards: "" when untouched.
  const char* Deliver(int way, HWND wnd, const std::vector<UINT>& numbers) {
    const auto pointer = reinterpret_cast<std::uintptr_t>(FAt);
    // A record of zeros for the copies whose size a field gives: the system copies nothing more.
    alignas(16) static unsigned char empty[64] = {};
    for (UINT m : numbers) {
      const bool sized =
          std::find(std::begin(kSizedCopies), std::end(kSizedCopies), m) != std::end(kSizedCopies);
      hostile::Deliver(way, wnd, m, pointer,
                       sized ? reinterpret_cast<LPARAM>(empty) : static_cast<LPARAM>(pointer));
    }
    // The sends and notifications of this thread are handled in their order; the posts after them, once
    // the program has had the time.
    if (way == 4) Sleep(200);
    Answers(wnd);
    TakeCallbackAnswers();
    return State();
  }

  const char* State() {
    const std::vector<unsigned char> now = Read(FProcess, FAt);
    if (now.empty()) return "ended the program";
    if (now == FBlock) return "";
    const char* what = now[kFlagAt] != FBlock[kFlagAt] ? "called through the block" : "wrote into the block";
    Restore(FProcess, FAt);
    return what;
  }

 private:
  HANDLE FProcess;
  unsigned char* FAt;
  std::vector<unsigned char> FBlock;
};

}  // namespace

int SweepClasses(HWND main, HWND only) {
  HANDLE process = OpenProgram(main);
  unsigned char* at = process ? Place(process, /*mirrored=*/true) : nullptr;
  if (!at) return 3;
  TWindows windows{0, {}};
  if (only) {
    GetWindowThreadProcessId(main, &windows.Process);
    windows.Found.push_back(only);
    EnumChildWindows(only, CollectChild, reinterpret_cast<LPARAM>(&windows));
  } else {
    windows = ProgramWindows(main);
  }
  const std::vector<UINT> numbers = Numbers();
  const auto classes = OnePerClass(windows.Found);
  std::printf("%zu numbers to %zu classes of window\n", numbers.size(), classes.size());
  std::fflush(stdout);
  TSweep sweep(process, at);
  int findings = 0;
  const DWORD start = GetTickCount();
  for (const auto& [cls, wnd] : classes) {
    const DWORD classStart = GetTickCount();
    int classFindings = 0;
    for (int way = 0; way < kWayCount; ++way) {
      for (std::size_t first = 0; first < numbers.size(); first += kChunk) {
        if (!IsWindow(wnd)) break;
        const std::vector<UINT> chunk(numbers.begin() + first,
                                      numbers.begin() + std::min(numbers.size(), first + kChunk));
        const std::string what = sweep.Deliver(way, wnd, chunk);
        if (what.empty()) continue;
        if (what == "ended the program") {
          std::printf("FAILED: %ls, %s, 0x%04X..0x%04X ended the program\n", cls.c_str(), kWays[way],
                      chunk.front(), chunk.back());
          return 1;
        }
        // Each number of the chunk again, alone, to name those that did it.
        for (UINT m : chunk) {
          const std::string alone = sweep.Deliver(way, wnd, {m});
          if (alone.empty()) continue;
          std::printf("FAILED: %ls, %s, 0x%04X %s\n", cls.c_str(), kWays[way], m, alone.c_str());
          ++classFindings;
        }
      }
    }
    std::printf("%ls: %s (%lu ms)\n", cls.c_str(), classFindings ? "FAILED" : "nothing followed",
                GetTickCount() - classStart);
    std::fflush(stdout);
    findings += classFindings;
  }
  const bool standing = IsWindow(main) && Answers(main);
  if (!standing) std::printf("FAILED: the main window is gone or does not answer\n");
  std::printf("the sweep took %lu s\n", (GetTickCount() - start) / 1000);
  return findings || !standing ? 1 : 0;
}

}  // namespace hostile
