// The program's start-up checks, on the real program: a second instance and each missing companion file
// end it with their message box, and the checks name the first missing file in their order.
#include "app/win32/StartUp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/CompanionFiles.h"
#include "tests/support/Table.h"
#include "toolkit/platform/Modules.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

AnsiString ProgramFolder() { return ExtractFilePath(platform::ModuleFileName(0)); }
constexpr char kProgramFile[] = "ZelmoTranslatorPro.exe";

struct TProgramRun {
  bool Ended = false;
  DWORD ExitCode = 0;
  int Boxes = 0;            // message boxes shown, each answered with OK
  bool MainWindow = false;  // its main window was shown
  std::wstring Text, Caption;
  bool InformationIcon = false;
};

struct TFind {
  DWORD Process;
  const wchar_t* Class;
  HWND Found = nullptr;
};

std::wstring TextOf(HWND wnd) {
  wchar_t text[512] = {};
  GetWindowTextW(wnd, text, 512);
  return text;
}

// A visible top-level window of the class and process `param` names.
BOOL CALLBACK FindWindowOf(HWND wnd, LPARAM param) {
  auto* f = reinterpret_cast<TFind*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(wnd, &process);
  wchar_t cls[64] = {};
  GetClassNameW(wnd, cls, 64);
  if (process != f->Process || !IsWindowVisible(wnd) || std::wstring(cls) != f->Class) return TRUE;
  f->Found = wnd;
  return FALSE;
}

HWND VisibleWindowOf(DWORD process, const wchar_t* cls) {
  TFind find{process, cls};
  EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&find));
  return find.Found;
}

// Runs the program at `exe` until it ends (20 seconds at most), answering its message boxes. Once its main
// window shows, Windows ends the session, which closes it.
TProgramRun RunProgram(const AnsiString& exe) {
  TProgramRun run;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string commandLine = "\"" + exe + "\"";
  if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    ADD_FAILURE() << "cannot start " << exe << ": error " << GetLastError();
    return run;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (WaitForSingleObject(pi.hProcess, 50) == WAIT_OBJECT_0) {
      run.Ended = true;
      break;
    }
    if (HWND main = VisibleWindowOf(pi.dwProcessId, L"TfrmMain.UnicodeClass"); main && !run.MainWindow) {
      run.MainWindow = true;
      if (SendMessageW(main, WM_QUERYENDSESSION, 0, 0)) PostMessageW(main, WM_CLOSE, 0, 0);
    }
    HWND box = VisibleWindowOf(pi.dwProcessId, L"#32770");
    if (!box) continue;
    ++run.Boxes;
    run.Caption = TextOf(box);
    run.Text = TextOf(GetDlgItem(box, 0xFFFF));
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child))
        run.InformationIcon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) != nullptr;
    SendMessageW(box, WM_COMMAND, IDOK, 0);
  }
  if (!run.Ended) TerminateProcess(pi.hProcess, 1);
  GetExitCodeProcess(pi.hProcess, &run.ExitCode);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return run;
}

TEST(StartUp, TheFirstMissingCompanionFileInTheirOrder) {
  testsupport::TempFolder folder;
  const AnsiString dir = folder.Path("");
  for (size_t i = 0; i < CompanionFileNames.size(); ++i) {
    EXPECT_EQ(FirstMissingCompanionFile(dir), CompanionFileNames[i]);
    std::ofstream(folder.Path(CompanionFileNames[i])) << "x";
  }
  EXPECT_EQ(FirstMissingCompanionFile(dir), "");
  std::filesystem::remove(folder.Path(CompanionFileNames[1]));
  std::filesystem::remove(folder.Path(CompanionFileNames[3]));
  EXPECT_EQ(FirstMissingCompanionFile(dir), CompanionFileNames[1]) << "checking stops at the first";
}

TEST(StartUp, EachMissingCompanionFileEndsTheProgramWithItsMessage) {
  testsupport::TempFolder folder;
  const AnsiString dir = folder.Path("");
  ASSERT_TRUE(CopyFileA((ProgramFolder() + kProgramFile).c_str(), (dir + kProgramFile).c_str(), FALSE));
  for (const char* missing : CompanionFileNames) {
    SCOPED_TRACE(missing);
    for (const char* name : CompanionFileNames) {
      const AnsiString target = dir + name;
      if (name == missing)
        DeleteFileA(target.c_str());
      else
        ASSERT_TRUE(CopyFileA((ProgramFolder() + name).c_str(), target.c_str(), FALSE));
    }
    const TProgramRun run = RunProgram(dir + kProgramFile);
    EXPECT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_EQ(run.Boxes, 1);
    EXPECT_EQ(run.Text, L"Unable to load the core files. Please re-install Zelmo Translator Pro.");
    EXPECT_EQ(run.Caption, L"Zelmo Translator Pro");
    EXPECT_TRUE(run.InformationIcon);
    EXPECT_FALSE(run.MainWindow);
  }
}

TEST(StartUp, ASecondInstanceSaysSoAndEnds) {
  // This test program stands for the first instance.
  const HANDLE first = CreateMutexA(nullptr, FALSE, kSingleInstanceMutexName);
  ASSERT_NE(first, nullptr);
  const TProgramRun second = RunProgram(ProgramFolder() + kProgramFile);
  EXPECT_TRUE(second.Ended);
  EXPECT_EQ(second.Boxes, 1);
  EXPECT_EQ(second.Text, L"The program has been running.");
  EXPECT_EQ(second.Caption, L"Zelmo Translator Pro");
  EXPECT_TRUE(second.InformationIcon);
  EXPECT_FALSE(second.MainWindow);
  CloseHandle(first);

  // Alone, with every file in place (and a settings file of its own), it passes its checks without a
  // message and shows its window, which the end of the session closes.
  testsupport::TempFolder folder;
  const AnsiString dir = folder.Path("");
  ASSERT_TRUE(CopyFileA((ProgramFolder() + kProgramFile).c_str(), (dir + kProgramFile).c_str(), FALSE));
  for (const char* name : CompanionFileNames)
    ASSERT_TRUE(CopyFileA((ProgramFolder() + name).c_str(), (dir + name).c_str(), FALSE));
  const TProgramRun alone = RunProgram(dir + kProgramFile);
  EXPECT_TRUE(alone.MainWindow);
  EXPECT_TRUE(alone.Ended);
  EXPECT_EQ(alone.ExitCode, 0u);
  EXPECT_EQ(alone.Boxes, 0);
}

}  // namespace
}  // namespace tk
