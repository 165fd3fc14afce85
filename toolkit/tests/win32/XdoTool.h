// Real input for the Windows test programs: xdotool (a Unix program, started through Wine) types keys and
// moves and presses the mouse on the test display.
#pragma once

#include <string>

#include "toolkit/tests/win32/ControlsFixtures.h"

namespace controlstest {

inline std::wstring WidenUtf8(const std::string& utf8) {
  std::wstring wide(utf8.size() + 1, L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                                    static_cast<int>(wide.size()));
  wide.resize(static_cast<size_t>(n));
  return wide;
}

// Runs xdotool on the test display with `args` and waits, pumping messages, until it has ended: the shell
// touches a marker file after it.
inline bool XdoTool(const std::string& args) {
  static int run = 0;
  const std::string marker =
      "/tmp/zelmo-xdo-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++run);
  std::wstring command =
      L"Z:\\bin\\sh -c \"xdotool " + WidenUtf8(args) + L"; touch " + WidenUtf8(marker) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return false;
  if (info.hProcess) CloseHandle(info.hProcess);
  if (info.hThread) CloseHandle(info.hThread);
  std::wstring windowsMarker = L"Z:" + WidenUtf8(marker);
  for (wchar_t& c : windowsMarker)
    if (c == L'/') c = L'\\';
  const bool done =
      PumpUntil([&] { return GetFileAttributesW(windowsMarker.c_str()) != INVALID_FILE_ATTRIBUTES; }, 15000);
  DeleteFileW(windowsMarker.c_str());
  return done;
}

}  // namespace controlstest
