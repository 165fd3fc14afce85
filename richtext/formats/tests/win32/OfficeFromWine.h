// The office suite as a reader and writer for the Windows tests, run under Wine on the host: Wine starts
// a host program but cannot wait for it, so the host script office-convert.sh converts the files of a
// folder of the test's own and leaves a mark there when done. Under Windows itself there is no suite.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "tests/support/TestData.h"

namespace tk::test {

// The host's name of a folder of ours; empty outside Wine.
inline std::string WineUnixName(const std::filesystem::path& path) {
  using TUnixName = char*(CDECL*)(LPCWSTR);
  const auto unixName = reinterpret_cast<TUnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixName) return {};
  char* name = unixName(path.wstring().c_str());
  if (!name) return {};
  std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// Each file converted to `format` (as ConvertWithOffice, OfficeSuite.h), read with `inFilter` when one
// is given: the converted bytes by the name of the file given, empty where the suite wrote nothing. No
// result at all outside Wine.
inline std::map<std::string, std::string> ConvertWithOfficeFromWine(
    const std::map<std::string, std::string>& files, const std::string& format,
    const std::string& inFilter = {}) {
  namespace fs = std::filesystem;
  static int runs = 0;
  const fs::path temp = fs::temp_directory_path();
  const fs::path dir = temp / ("office_" + std::to_string(++runs));
  fs::remove_all(dir);
  fs::create_directories(dir / "in");
  // One profile for the program's runs: making it is most of a run's time. The temporary folder goes
  // with the program.
  const std::string profile = WineUnixName(temp / "office_profile");
  const std::string unixDir = WineUnixName(dir);
  if (profile.empty() || unixDir.empty()) return {};
  for (const auto& [name, bytes] : files) testsupport::WriteFileBytes((dir / "in" / name).string(), bytes);
  testsupport::WriteFileBytes((dir / "job").string(), format + "\n" + inFilter + "\n" + profile + "\n");
  std::wstring command = L"\"" +
                         fs::path(testsupport::DataPath("richtext/formats/tests/office-convert.sh",
                                                        /*fromSourceRoot=*/true))
                             .wstring() +
                         L"\" " + fs::path(unixDir).wstring();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return {};
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(250);
  while (!fs::exists(dir / "done") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::map<std::string, std::string> converted;
  if (testsupport::ReadFileBytes((dir / "done").string()).rfind("0", 0) == 0) {
    const std::string extension = format.substr(0, format.find(':'));
    for (const auto& [name, bytes] : files)
      converted[name] = testsupport::ReadFileBytes(
          (dir / "out" / (name.substr(0, name.rfind('.')) + "." + extension)).string());
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return converted;
}

}  // namespace tk::test
