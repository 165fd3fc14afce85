// Runs the second process of the message tests (HostileSender.cpp, put beside the test program) against a
// window, handling this thread's messages while it sends; its exit code.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk::hostilesender {

// `what`: the sender's case and its arguments, as its command line takes them.
inline DWORD Run(HWND window, const char* what) {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring exe(self, n);
  exe = exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"richtext_hostile_sender.exe";
  char handle[32];
  std::snprintf(handle, sizeof handle, "%llx",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
  std::wstring commandLine = L"\"" + exe + L"\" " + std::wstring(handle, handle + std::strlen(handle)) + L" ";
  commandLine.append(what, what + std::strlen(what));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    ADD_FAILURE() << "cannot start the sender: error " << GetLastError();
    return ~DWORD{0};
  }
  controlstest::PumpUntil([&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, 20000);
  // What it posted is in this thread's queue now.
  controlstest::Pump(50);
  DWORD code = ~DWORD{0};
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

}  // namespace tk::hostilesender
