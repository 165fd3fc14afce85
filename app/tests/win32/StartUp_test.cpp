// The program's start-up, on the real program: a second instance and each missing companion file end it
// with their message box, and the checks name the first missing file in their order; before them the
// skin engine's start-up answers its version switch, and a resource it lacks ends the program with the
// toolkit's message and a failure's exit code.
#include "app/win32/StartUp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/CompanionFiles.h"
#include "tests/support/Table.h"
#include "toolkit/controls/ProgramEntry.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

constexpr char kProgramFile[] = "ZelmoTranslatorPro.exe";

struct TProgramRun {
  bool Ended = false;
  DWORD ExitCode = 0;
  int Boxes = 0;            // message boxes shown, each answered with OK
  bool MainWindow = false;  // its main window was shown
  std::wstring Text, Caption;
  bool InformationIcon = false;
  // Every box in the order shown: a system box by its text, the toolkit's message dialog (whose text is
  // painted, not a window's) as "message dialog".
  std::vector<std::wstring> Shown;
};

constexpr wchar_t kToolkitMessageDialog[] = L"message dialog";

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

// Runs the program at `exe` with `params` until it ends (20 seconds at most), answering its message boxes
// and closing its message dialogs. Once its main window shows, Windows ends the session, which closes it.
TProgramRun RunProgram(const AnsiString& exe, const std::string& params = "") {
  TProgramRun run;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string commandLine = "\"" + exe + "\"" + (params.empty() ? "" : " " + params);
  std::set<HWND> answered;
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
    if (HWND dialog = VisibleWindowOf(pi.dwProcessId, L"TMessageForm");
        dialog && answered.insert(dialog).second) {
      ++run.Boxes;
      run.Shown.push_back(kToolkitMessageDialog);
      // Posted: a sent close is handled inside the dialog's wait for messages, which then goes on waiting
      // for one that ends its modal loop; under load none came within the run's time.
      PostMessageW(dialog, WM_CLOSE, 0, 0);
      continue;
    }
    HWND box = VisibleWindowOf(pi.dwProcessId, L"#32770");
    if (!box || !answered.insert(box).second) continue;
    ++run.Boxes;
    run.Caption = TextOf(box);
    run.Text = TextOf(GetDlgItem(box, 0xFFFF));
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child))
        run.InformationIcon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) != nullptr;
    run.Shown.push_back(run.Text);
    SendMessageW(box, WM_COMMAND, IDOK, 0);
  }
  if (!run.Ended) TerminateProcess(pi.hProcess, 1);
  GetExitCodeProcess(pi.hProcess, &run.ExitCode);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return run;
}

// Renames RCDATA resource `name` (as the resource compiler stored it, in capitals) of the executable
// `file` so that the program no longer finds it: the name's last letter moves one on, which keeps the
// type's names in the sorted order the system searches them in. (Wine's UpdateResource writes a copy that
// still holds a resource deleted through it.)
bool HideRcDataResource(const AnsiString& file, const char* name) {
  std::fstream exe(file, std::ios::in | std::ios::out | std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(exe)), std::istreambuf_iterator<char>());
  const auto at = [&](size_t offset, auto value) {
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
  };
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(bytes.data() + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    if (std::memcmp(section->Name, ".rsrc", 6) != 0) continue;
    const size_t root = section->PointerToRawData;
    // The entries of a directory follow its 16-byte header: first the named ones, then the numbered ones.
    const auto entries = [&](size_t dir) {
      return std::pair{dir + 16, at(dir + 12, WORD(0)) + size_t(at(dir + 14, WORD(0)))};
    };
    auto [types, typeCount] = entries(root);
    for (size_t t = 0; t < typeCount; ++t) {
      const size_t type = types + 8 * t;
      if (at(type, DWORD(0)) != 10) continue;  // RT_RCDATA
      auto [names, nameCount] = entries(root + (at(type + 4, DWORD(0)) & 0x7FFFFFFF));
      for (size_t n = 0; n < nameCount; ++n) {
        const DWORD id = at(names + 8 * n, DWORD(0));
        if (!(id & 0x80000000)) continue;
        const size_t text = root + (id & 0x7FFFFFFF);
        const WORD length = at(text, WORD(0));
        std::string stored;
        for (WORD c = 0; c < length; ++c) stored += char(at(text + 2 + 2 * c, WORD(0)));
        if (stored != name) continue;
        ++bytes[text + 2 * length];  // the low byte of the last letter
        exe.seekp(0);
        exe.write(bytes.data(), std::streamsize(bytes.size()));
        return bool(exe);
      }
    }
  }
  return false;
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

// The version switch is answered by the skin engine's start-up, before the program's own checks: with
// a first instance running, its message comes before the second instance's.
TEST(StartUp, TheSkinVersionSwitchShowsItsMessageOnceBeforeTheChecks) {
  const HANDLE first = CreateMutexA(nullptr, FALSE, kSingleInstanceMutexName);
  ASSERT_NE(first, nullptr);
  ScopeGuard release([&] { CloseHandle(first); });
  const std::wstring running = L"The program has been running.";
  struct Row {
    const char* name;
    const char* params;
    bool banner;
  };
  const Row rows[] = {
      {"the switch", "/skver", true}, {"in capitals", "/SKVER", true},       {"twice", "/skver /skver", true},
      {"longer", "/skverx", false},   {"without its slash", "skver", false},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    const TProgramRun run = RunProgram(ProgramFolder() + kProgramFile, r.params);
    EXPECT_TRUE(run.Ended);
    const std::vector<std::wstring> expected = r.banner
                                                   ? std::vector<std::wstring>{kToolkitMessageDialog, running}
                                                   : std::vector<std::wstring>{running};
    EXPECT_EQ(run.Shown, expected);
  });
}

// Each resource of the skin engine taken out of a copy of the program: the start-up step that needs it
// raises, the units started before it stop, and the program ends with the message and a failure's code.
TEST(StartUp, ASkinResourceMissingEndsTheProgramWithTheResourceError) {
  testsupport::TempFolder folder;
  const AnsiString exe = folder.Path(kProgramFile);
  for (const char* name : {"SF", "SC", "skSHDA", "skSHDI"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(CopyFileA((ProgramFolder() + kProgramFile).c_str(), exe.c_str(), FALSE));
    ASSERT_TRUE(HideRcDataResource(exe, UpperCase(name).c_str()));
    const TProgramRun run = RunProgram(exe);
    EXPECT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, DWORD(kUnitStartFailedExitCode)) << "not a crash's code";
    EXPECT_EQ(run.Shown, std::vector<std::wstring>{L"Resource " + std::wstring(name, name + strlen(name)) +
                                                   L" not found"});
    EXPECT_FALSE(run.MainWindow);
  }
}

}  // namespace
}  // namespace tk
