// The running program and its system: version tests over a fake version, parameters, command-line
// splitting, the main thread, error texts and the machine's names and clocks.
#include "toolkit/rtl/SysInfo.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/Table.h"
#include "toolkit/platform/Modules.h"
#include "toolkit/platform/Process.h"
#include "toolkit/platform/System.h"
#include "toolkit/platform/Time.h"
#include "toolkit/rtl/CommandLine.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/Handles.h"
#include "toolkit/rtl/ResourceModule.h"

namespace tk {
namespace {

TEST(SysInfo, VersionTestsFollowTheReportedVersion) {
  struct Row {
    const char* name;
    Cardinal platformId, major, minor;
    bool nt, win2000, xp, vista;
  };
  // The rows sit on both sides of each boundary. Windows ME and NT 4 share major version 4, so
  // only the platform id separates them. 5.0 and 5.1 differ in the minor version alone, and 10.0
  // has a lower minor than XP's 5.1, so the major version has to be compared first.
  const Row rows[] = {
      {"Windows 98", 1, 4, 10, false, false, false, false},
      {"Windows ME reports 4.90", 1, 4, 90, false, false, false, false},
      {"NT 4", 2, 4, 0, true, false, false, false},
      {"Windows 2000", 2, 5, 0, true, true, false, false},
      {"Windows XP", 2, 5, 1, true, true, true, false},
      {"Server 2003", 2, 5, 2, true, true, true, false},
      {"Vista", 2, 6, 0, true, true, true, true},
      {"Windows 10", 2, 10, 0, true, true, true, true},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // The override lasts for one call of the lambda, so each row's version is gone before the next
    // row sets its own.
    TOSVersionOverride fake({r.platformId, r.major, r.minor, 1234, "Service Pack 9"});
    EXPECT_EQ(Win32Platform(), r.platformId);
    EXPECT_EQ(Win32MajorVersion(), r.major);
    EXPECT_EQ(Win32MinorVersion(), r.minor);
    EXPECT_EQ(Win32BuildNumber(), 1234u);
    EXPECT_EQ(Win32CSDVersion(), "Service Pack 9");
    EXPECT_EQ(IsWinNT(), r.nt);
    EXPECT_EQ(IsWin2000OrLater(), r.win2000);
    EXPECT_EQ(IsWinXPOrLater(), r.xp);
    EXPECT_EQ(IsWinVistaOrLater(), r.vista);
  });
}

TEST(SysInfo, VersionOverridesNestAndRestoreTheSystemVersion) {
  // Read before any override exists, to compare with what is reported once both scopes have ended.
  const platform::TOSVersionInfo system = OSVersion();
  {
    TOSVersionOverride outer({2, 6, 1, 7601, ""});
    {
      TOSVersionOverride inner({2, 5, 1, 2600, ""});
      // The inner 5.1 hides the outer 6.1, which would have passed this test for 6.0.
      EXPECT_FALSE(CheckWin32Version(6, 0));
    }
    // With the inner override destroyed, 6.1 is in force again. The check means "at least": the
    // exact version passes and 6.2 does not.
    EXPECT_TRUE(CheckWin32Version(6, 1));
    EXPECT_FALSE(CheckWin32Version(6, 2));
  }
  EXPECT_EQ(OSVersion().MajorVersion, system.MajorVersion);
  EXPECT_EQ(OSVersion().BuildNumber, system.BuildNumber);
}

TEST(SysInfo, TheSystemIsOfTheNtFamily) {
  EXPECT_EQ(Win32Platform(), platform::VerPlatformWin32NT);
  EXPECT_TRUE(IsWin2000OrLater());
  EXPECT_TRUE(IsWinXPOrLater());
}

TEST(SysInfo, ParamStrZeroIsTheExecutable) {
  const AnsiString exe = ParamStr(0);
  EXPECT_TRUE(FileExists(exe)) << exe;
  // rfind with position 0 can match only at the start, so this is a prefix test:
  // "toolkit_tests.exe" gives 0 whatever follows the prefix.
  EXPECT_EQ(ExtractFileName(exe).rfind("toolkit_tests", 0), 0u) << exe;
  EXPECT_EQ(ExtractFilePath(exe).back(), '\\');
  EXPECT_TRUE(FileExists(WideParamStr(0)));
  EXPECT_EQ(platform::ModuleFileName(HInstance()), exe);
  // An index past the last argument or below zero yields an empty string instead of an error.
  EXPECT_EQ(ParamStr(ParamCount() + 1), "");
  EXPECT_EQ(ParamStr(-1), "");
  EXPECT_EQ(WideParamStr(ParamCount() + 1), u"");
}

TEST(SysInfo, SplitCommandLine) {
  struct Row {
    const char* name;
    const char* line;
    std::vector<AnsiString> args;
  };
  // Quotes only switch blanks between separating and belonging to the argument, and are dropped
  // themselves: a"b c"d becomes "ab cd". A pair with nothing in it adds no argument, an unclosed
  // one runs to the end of the line, and backslashes are ordinary characters.
  const Row rows[] = {
      {"plain", "prog a b", {"prog", "a", "b"}},
      {"quoted path", "\"C:\\Program Files\\p.exe\" /skver", {"C:\\Program Files\\p.exe", "/skver"}},
      {"quotes inside an argument", "p a\"b c\"d", {"p", "ab cd"}},
      {"empty quotes between arguments", "p \"\" x", {"p", "x"}},
      {"tabs and runs of blanks", "  p \t a  \t b  ", {"p", "a", "b"}},
      {"unclosed quote", "p \"a b", {"p", "a b"}},
      {"empty", "", {}},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(SplitCommandLine(std::string_view(r.line)), r.args);
    std::vector<WideString> wide;
    // Widening byte by byte is right only while the rows are ASCII; letters beyond it are tested
    // separately below.
    for (const AnsiString& a : r.args) wide.emplace_back(a.begin(), a.end());
    const std::string line(r.line);
    EXPECT_EQ(SplitCommandLine(WideString(line.begin(), line.end())), wide);
  });
  EXPECT_EQ(SplitCommandLine(std::u16string_view(u"p \"Ж é\\файл.txt\"")),
            (std::vector<WideString>{u"p", u"Ж é\\файл.txt"}));
}

TEST(SysInfo, MainThreadIsTheThreadThatStartedTheProgram) {
  EXPECT_TRUE(IsMainThread());
  EXPECT_EQ(MainThreadID(), GetCurrentThreadId());
  // Starts as the opposite of the expected answer, so a worker that never stored its result fails
  // the test.
  bool workerIsMain = true;
  Cardinal workerId = 0;
  std::thread worker([&] {
    workerIsMain = IsMainThread();
    workerId = GetCurrentThreadId();
  });
  // The worker writes plain variables, so they may be read only after the join.
  worker.join();
  EXPECT_FALSE(workerIsMain);
  EXPECT_NE(workerId, MainThreadID());
}

TEST(SysInfo, ErrorTextsHaveNoTrailingLineBreak) {
  for (Cardinal code :
       {platform::ErrorFileNotFound, platform::ErrorAccessDenied, platform::ErrorModNotFound}) {
    const AnsiString text = platform::SysErrorMessage(code);
    EXPECT_FALSE(text.empty()) << code;
    // Where char is signed, a letter past 127 in a localised message would be negative and compare
    // below the blank; the cast prevents that. Carriage return (13), line feed (10) and a trailing
    // blank (32) all fail.
    EXPECT_GT(static_cast<unsigned char>(text.back()), ' ') << code;
  }
}

TEST(SysInfo, MachineNameTempFolderAndTicks) {
  const AnsiString name = platform::ComputerName();
  EXPECT_FALSE(name.empty());
  EXPECT_LE(name.size(), 15u);

  const AnsiString temp = platform::TempPath();
  // Stops the test here, because back() on an empty string is undefined.
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), '\\');
  EXPECT_TRUE(DirectoryExists(temp));
  EXPECT_TRUE(DirectoryExists(platform::WideTempPath()));

  // Differences of the wrapping 32-bit counters are taken unsigned.
  const Cardinal ticks = platform::GetTickCount(), mm = platform::timeGetTime();
  // The wait is longer than the 30 ms asked for below, since the tick counter may advance in steps
  // of 10 to 16 ms. A wrap in between does no harm: from 0xFFFFFFF0 to 0x22 the unsigned
  // difference is 0x32, or 50.
  platform::Sleep(50);
  EXPECT_GE(static_cast<Cardinal>(platform::GetTickCount() - ticks), 30u);
  EXPECT_GE(static_cast<Cardinal>(platform::timeGetTime() - mm), 30u);
}

TEST(SysInfo, ErrorModeIsSetAndRestored) {
  const Cardinal previous =
      platform::SetErrorMode(platform::SemFailCriticalErrors | platform::SemNoOpenFileErrorBox);
  // SetErrorMode returns the mode it replaces, so this one call both restores the earlier mode and
  // shows that the first call took effect.
  EXPECT_EQ(platform::SetErrorMode(previous) & platform::SemNoOpenFileErrorBox,
            platform::SemNoOpenFileErrorBox);
}

TEST(SysInfo, MissingLibraryIsReported) {
  TModuleHandle module(platform::LoadLibrary(AnsiString("zelmo-no-such-library.dll")));
  EXPECT_FALSE(module);
  // Read before the second load, which would set the thread's error code anew.
  EXPECT_EQ(platform::GetLastError(), platform::ErrorModNotFound);
  EXPECT_FALSE(TModuleHandle(platform::LoadLibrary(WideString(u"zelmo-no-such-library-Ж.dll"))));
}

}  // namespace
}  // namespace tk
