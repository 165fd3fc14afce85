// The taskbar button search.
#include "skins/forms/win32/TaskbarButton.h"

#include <commctrl.h>

#include <cstdint>
#include <cstring>

#include "skins/core/win32/SkinBindings.h"
#include "toolkit/controls/Application.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// Finds where a window's button stands on a tool bar, usually one owned by another process, and
// works out which edge a taskbar is docked to. FindTaskbarButtonRect walks down the shell's
// windows to the task tool bar and hands it to FindToolbarButtonRect, which lets the tool bar fill
// a buffer inside its own process and copies the answers back. The tool-bar messages of one search
// share a single deadline. TaskbarEdgeOf and TaskbarEdgeTarget work from a rectangle alone.
constexpr SIZE_T kRemoteBufferSize = 4096;
constexpr BYTE kHiddenState = 0x8;    // TBSTATE_HIDDEN
constexpr BYTE kSkippedStyles = 0xD;  // separators, check groups and drop-downs carry no window

// A tool-bar button record as the tool bar's process lays it out.
struct TButtonLayout {
  SIZE_T size;
  SIZE_T dataOffset;  // dwData
  SIZE_T pointerSize;
};
constexpr SIZE_T kStateOffset = 8, kStyleOffset = 9;
// The two layouts part after the state and style bytes: padding brings dwData to offset 12 with
// 4-byte pointers and to 16 with 8-byte ones.
constexpr TButtonLayout kLayout32{20, 12, 4};
constexpr TButtonLayout kLayout64{32, 16, 8};

bool Wow64(HANDLE process) {
  BOOL wow = FALSE;
  auto query = SkinBindings().IsWow64Process;
  return query && query(process, &wow) && wow;
}

// A 32-bit process on a 64-bit system, or a 64-bit process, sees 64-bit processes beside it.
bool ProcessIs64Bit(HANDLE process) {
  // Without this test a 32-bit system would look 64-bit, since no process there runs under WOW64.
  const bool system64 = sizeof(void*) == 8 || Wow64(GetCurrentProcess());
  return system64 && !Wow64(process);
}

// The tool bar's messages, each bounded by what is left of the search's time.
class TBoundedToolbar {
 public:
  TBoundedToolbar(HWND toolbar, DWORD boundMs) : wnd_(toolbar), end_(GetTickCount() + boundMs) {}
  bool Send(UINT msg, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) const {
    const DWORD now = GetTickCount();
    // The signed difference survives the tick counter's wrap: with end_ at 100 and now 100 ticks
    // before the wrap, left is 200.
    const LONG left = static_cast<LONG>(end_ - now);
    if (left <= 0) return false;
    // The return value tells only whether the tool bar answered in time; its answer is in result.
    return SendMessageTimeoutW(wnd_, msg, wParam, lParam, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                               static_cast<UINT>(left), &result) != 0;
  }

 private:
  HWND wnd_;
  DWORD end_;
};

bool ReadRemote(HANDLE process, std::uint64_t address, void* out, SIZE_T size) {
  // The cast below would otherwise cut a 64-bit address to its low half and read from the wrong
  // place.
  if (sizeof(void*) < 8 && address > UINTPTR_MAX) return false;  // beyond what this process can name
  SIZE_T read = 0;
  return ReadProcessMemory(process, reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(address)), out,
                           size, &read) &&
         read == size;
}

std::uint64_t PointerAt(const BYTE* record, SIZE_T offset, SIZE_T size) {
  std::uint64_t value = 0;
  // Copying 4 bytes into the zeroed value leaves the upper half zero, so handles of both sizes
  // compare as 64-bit numbers.
  std::memcpy(&value, record + offset, size);
  return value;
}

}  // namespace

bool FindToolbarButtonRect(HWND toolbar, HWND target, DWORD boundMs, TRect& r) {
  r = TRect{};
  const TBoundedToolbar bar(toolbar, boundMs);
  DWORD_PTR count = 0;
  if (!bar.Send(TB_BUTTONCOUNT, 0, 0, count) || count == 0) return false;
  DWORD pid = 0;
  GetWindowThreadProcessId(toolbar, &pid);
  // The tool bar writes the buffer; we only read it.
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return false;
  ScopeGuard closeProcess([&] { CloseHandle(process); });
  void* buffer = VirtualAllocEx(process, nullptr, kRemoteBufferSize, MEM_COMMIT, PAGE_READWRITE);
  if (!buffer) return false;
  ScopeGuard freeBuffer([&] { VirtualFreeEx(process, buffer, 0, MEM_RELEASE); });
  const TButtonLayout layout = ProcessIs64Bit(process) ? kLayout64 : kLayout32;
  const auto remote = reinterpret_cast<std::uintptr_t>(buffer);
  const std::uint64_t wanted = reinterpret_cast<std::uintptr_t>(target);
  BYTE record[kLayout64.size] = {};
  for (DWORD_PTR i = 0; i < count; ++i) {
    DWORD_PTR done = 0;
    // No answer: out of time, or the tool bar hangs.
    if (!bar.Send(TB_GETBUTTON, i, static_cast<LPARAM>(remote), done)) return false;
    // An unreadable record costs only this button, while an unanswered message ends the search.
    if (!done || !ReadRemote(process, remote, record, layout.size)) continue;
    if (record[kStateOffset] & kHiddenState || record[kStyleOffset] & kSkippedStyles) continue;
    BYTE handle[8] = {};
    // dwData is an address in the tool bar's process, so the handle behind it takes a second
    // remote read.
    if (!ReadRemote(process, PointerAt(record, layout.dataOffset, layout.pointerSize), handle,
                    layout.pointerSize))
      continue;
    if (PointerAt(handle, 0, layout.pointerSize) != wanted) continue;
    RECT item{};
    // The record is already copied, so the buffer can be reused; RECT has the same layout in
    // 32-bit and 64-bit processes.
    if (!bar.Send(TB_GETITEMRECT, i, static_cast<LPARAM>(remote), done) || !done ||
        !ReadRemote(process, remote, &item, sizeof(item)))
      return false;
    RECT place{};
    GetWindowRect(toolbar, &place);
    r = TRect{item.left + place.left, item.top + place.top, item.right + place.left, item.bottom + place.top};
    return true;
  }
  return false;
}

bool FindTaskbarButtonRect(TRect& r) {
  r = TRect{};
  HWND wnd = TaskbarWindow();
  for (const char* cls : {"ReBarWindow32", "MSTaskSwWClass", "ToolbarWindow32"}) {
    // A null parent would make FindWindowExA search the desktop's children instead.
    if (!wnd) return false;
    wnd = FindWindowExA(wnd, nullptr, cls, nullptr);
  }
  if (!wnd || !Application) return false;
  return FindToolbarButtonRect(wnd, Application->Handle(), kTaskbarSearchBound, r);
}

HWND TaskbarWindow() { return FindWindowExA(GetDesktopWindow(), nullptr, "Shell_TrayWnd", nullptr); }

namespace {
bool ShellTaskbarRect(TRect& r) {
  RECT place{};
  HWND tray = TaskbarWindow();
  if (!tray || !GetWindowRect(tray, &place)) return false;
  r = TRect{place.left, place.top, place.right, place.bottom};
  return true;
}
}  // namespace

TTaskbarQuery& TaskbarQuery() {
  static TTaskbarQuery query{&ShellTaskbarRect};
  return query;
}

// For example, {0, 1040, 1920, 1080} gives 8, {1856, 0, 1920, 1080} gives 4, {0, 0, 1920, 40}
// gives 2 and {0, 0, 64, 1080} gives 1.
int TaskbarEdgeOf(const TRect& t) {
  if (t.Top != 0) return t.Left >= -4 && t.Left <= 0 ? 8 : 4;
  if (t.Left == 0) return RectWidth(t) > RectHeight(t) ? 2 : 1;
  return 4;
}

TRect TaskbarEdgeTarget(const TRect& t, int edge, const TPoint& centre) {
  switch (edge) {
    case 1:
      return TRect{t.Right, centre.Y, t.Right, centre.Y};
    case 4:
      return TRect{t.Left, centre.Y, t.Left, centre.Y};
    case 2:
      return TRect{centre.X, t.Bottom, centre.X, t.Bottom};
    default:
      return TRect{centre.X, t.Top, centre.X, t.Top};
  }
}

}  // namespace tk
