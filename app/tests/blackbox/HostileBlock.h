// What the hostile-sender tests share: the block a second process places in the program's memory (an
// object whose virtual table names a function that records being called), the program's windows, and the
// five ways another process delivers a message.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace hostile {

// The block: the object (its table's address, then fields that point back at it), the table, and the
// function every entry of the table names; it sets the flag and returns.
constexpr std::size_t kTableAt = 256, kSlots = 128, kCodeAt = 2048, kFlagAt = 3072, kBlockSize = 4096;

// The block's bytes for its place `at` in the program.
std::vector<unsigned char> Block(unsigned char* at);
// The program that owns `main`, opened to read and write its memory; nil when it cannot be.
HANDLE OpenProgram(HWND main);
// The block placed in the program's memory, or nil.
unsigned char* Place(HANDLE process);
// What the block placed at `at` holds now; empty when the program is gone.
std::vector<unsigned char> Read(HANDLE process, unsigned char* at);

struct TWindows {
  DWORD Process;
  std::vector<HWND> Found;
};
BOOL CALLBACK CollectChild(HWND wnd, LPARAM windows);
// A top-level window of the process and its descendants.
BOOL CALLBACK CollectTop(HWND wnd, LPARAM windows);
// Every window of the program that owns `main`: top-level ones (hidden utility windows, drop-down lists)
// and their descendants.
TWindows ProgramWindows(HWND main);
// The class name of a window.
std::wstring ClassOf(HWND wnd);
// Every window of class `cls` among `windows`.
std::vector<HWND> OfClass(const std::vector<HWND>& windows, const wchar_t* cls);

// Send, send with a time-out, notify, callback, post.
constexpr int kWayCount = 5;
extern const char* const kWays[kWayCount];
void Deliver(int way, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Whether the window answers WM_NULL within ten seconds. Sends of one thread are handled in their order:
// once this one is answered, those before were.
bool Answers(HWND wnd);

HWND HandleOf(const char* hex);

}  // namespace hostile
