// Real input for the Windows test programs: xdotool (a Unix program, started through Wine) types keys and
// moves and presses the mouse on the test display.
#pragma once

#include <filesystem>
#include <string>

#include "toolkit/tests/TempFolder.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace controlstest {

inline std::wstring WidenUtf8(const std::string& utf8) {
  std::wstring wide(utf8.size() + 1, L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                                    static_cast<int>(wide.size()));
  wide.resize(static_cast<size_t>(n));
  return wide;
}

// A screen point as xdotool's mousemove takes it: "x y".
inline std::string At(const tk::TPoint& p) { return std::to_string(p.X) + " " + std::to_string(p.Y); }

// xdotool's words for a drag with the left button: pressed at `from`, moved by `step` (past the system's
// drag distance), then to `to`, where the button is still held.
inline std::string PressAndDrag(const tk::TPoint& from, const tk::TPoint& step, const tk::TPoint& to) {
  return "mousemove " + At(from) + " mousedown 1 sleep 0.3 mousemove " +
         At({from.X + step.X, from.Y + step.Y}) + " sleep 0.3 mousemove " + At(to) + " sleep 0.3";
}

// Runs xdotool on the test display with `args` and waits, pumping messages, until it has ended: the shell
// touches a marker file after it. The marker lies in a folder of its own in the host's /tmp, not one named
// after the process id: the Wine servers of parallel test lanes and runs hand out the same ids.
inline bool XdoTool(const std::string& args) {
  const testsupport::TempFolder folder(std::filesystem::path("Z:\\tmp"));
  const std::wstring windowsMarker = (folder.Dir() / "done").wstring();
  std::wstring unixMarker = windowsMarker.substr(2);  // without Z:, the Unix root
  for (wchar_t& c : unixMarker)
    if (c == L'\\') c = L'/';
  std::wstring command = L"Z:\\bin\\sh -c \"xdotool " + WidenUtf8(args) + L"; touch " + unixMarker + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return false;
  if (info.hProcess) CloseHandle(info.hProcess);
  if (info.hThread) CloseHandle(info.hThread);
  return PumpUntil([&] { return GetFileAttributesW(windowsMarker.c_str()) != INVALID_FILE_ATTRIBUTES; },
                   15000);
}

}  // namespace controlstest
