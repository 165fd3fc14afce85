// A temporary folder of the test program's own.
#include "tests/support/PrivateTempDir.h"

#include <cstdlib>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace testsupport {

namespace {

void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
  // The C runtime's copy serves getenv (the test framework's TempDir); the process's serves GetTempPath
  // and the programs a test starts.
  _putenv_s(name, value.c_str());
  SetEnvironmentVariableA(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

}  // namespace

TPrivateTempDir::TPrivateTempDir() {
  std::error_code error;
  const std::filesystem::path shared = std::filesystem::temp_directory_path(error);
  if (error) return;  // the shared folder stays in use
  std::random_device seed;
  for (int attempt = 0; attempt < 100 && FPath.empty(); ++attempt) {
    const std::filesystem::path candidate = shared / ("zelmo-test-" + std::to_string(seed()));
    if (std::filesystem::create_directory(candidate, error)) FPath = candidate;
  }
  if (FPath.empty()) return;
#ifdef _WIN32
  const std::string folder = FPath.string() + "\\";
  for (const char* name : {"TEST_TMPDIR", "TEMP", "TMP"}) SetVariable(name, folder);
#else
  const std::string folder = FPath.string() + "/";
  for (const char* name : {"TEST_TMPDIR", "TMPDIR"}) SetVariable(name, folder);
#endif
}

TPrivateTempDir::~TPrivateTempDir() {
  std::error_code ignored;  // a file still open in a program the test left running stays behind
  if (!FPath.empty()) std::filesystem::remove_all(FPath, ignored);
}

}  // namespace testsupport
