// The Win32 platform services against the real API: version, modules, error texts, time zone and events.
#include <gtest/gtest.h>

#include "toolkit/platform/Modules.h"
#include "toolkit/platform/System.h"
#include "toolkit/platform/Time.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Handles.h"
#include "toolkit/rtl/ResourceModule.h"
#include "toolkit/rtl/SyncObjs.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {
namespace {

TEST(Win32Platform, VersionIsWhatGetVersionExReports) {
  OSVERSIONINFOA info{};
  // GetVersionExA tells the structure's version by this size and fails if it is not set.
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(Win32Platform(), info.dwPlatformId);
  EXPECT_EQ(Win32MajorVersion(), info.dwMajorVersion);
  EXPECT_EQ(Win32MinorVersion(), info.dwMinorVersion);
  EXPECT_EQ(Win32BuildNumber(), info.dwBuildNumber);
}

TEST(Win32Platform, LibrariesLoadAndExportRoutines) {
  TModuleHandle kernel(platform::LoadLibrary(AnsiString("kernel32.dll")));
  ASSERT_TRUE(kernel);
  auto* tickCount =
      reinterpret_cast<DWORD(WINAPI*)()>(platform::GetProcAddress(kernel.Get(), "GetTickCount"));
  ASSERT_NE(tickCount, nullptr);
  // Either clock may be read first, so the difference can be slightly negative. Adding 1000 in
  // unsigned arithmetic accepts -1000 to 999 ms: -16 wraps round to 984 and passes. It also holds
  // when the tick counter itself wraps.
  EXPECT_LT(tickCount() - platform::GetTickCount() + 1000u, 2000u);
  EXPECT_EQ(platform::GetProcAddress(kernel.Get(), "ZelmoNoSuchRoutine"), nullptr);
  // Has to come straight after the failed lookup, since a later system call may overwrite the
  // thread's last error.
  EXPECT_EQ(platform::GetLastError(), platform::ErrorProcNotFound);
  EXPECT_EQ(platform::ModuleFileName(0), platform::ModuleFileName(HInstance()));
}

TEST(Win32Platform, ErrorTextIsTheSystemsWithoutLineBreak) {
  char buffer[256];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                ERROR_FILE_NOT_FOUND, 0, buffer, sizeof buffer, nullptr);
  ASSERT_GT(length, 2u);
  // Confirms that the system's text really ends in a line break before the next check cuts two
  // characters from it.
  ASSERT_EQ(AnsiString(buffer + length - 2, 2), "\r\n");
  EXPECT_EQ(platform::SysErrorMessage(ERROR_FILE_NOT_FOUND), AnsiString(buffer, length - 2));
  EXPECT_EQ(platform::SysErrorMessage(0xDEADBEEF), "") << "a code without text";
}

TEST(Win32Platform, TimeZoneRuleIsTheSystems) {
  TIME_ZONE_INFORMATION tz;
  const DWORD id = ::GetTimeZoneInformation(&tz);
  platform::TTimeZoneInformation info;
  EXPECT_EQ(platform::GetTimeZoneInformation(info), id);
  EXPECT_EQ(info.Bias, tz.Bias);
}

TEST(Win32Platform, EventsAreKernelEvents) {
  TEvent event(false, false);
  ASSERT_TRUE(::SetEvent(reinterpret_cast<HANDLE>(event.Handle())));
  // The event resets itself: this wait uses up the signal set through the raw handle, so the
  // second wait, made directly on the kernel object, must time out.
  EXPECT_EQ(event.WaitFor(0), wrSignaled);
  EXPECT_EQ(::WaitForSingleObject(reinterpret_cast<HANDLE>(event.Handle()), 0),
            static_cast<DWORD>(WAIT_TIMEOUT));
}

}  // namespace
}  // namespace tk
