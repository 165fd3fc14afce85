// A temporary folder of the test program's own, made the process's temporary folder for the whole run.
#pragma once

#include <filesystem>

namespace testsupport {

// Test programs of one clone, and the clones of one machine, run side by side: a file a test writes under
// a fixed name in the shared temporary folder could be read by another program's test in between. Made at
// the start of main, this folder becomes what `testing::TempDir()`, `GetTempPath` and child processes
// take for the temporary folder; it is removed with everything in it when the run ends.
class TPrivateTempDir {
 public:
  TPrivateTempDir();
  ~TPrivateTempDir();
  TPrivateTempDir(const TPrivateTempDir&) = delete;
  TPrivateTempDir& operator=(const TPrivateTempDir&) = delete;

 private:
  std::filesystem::path FPath;
};

}  // namespace testsupport
