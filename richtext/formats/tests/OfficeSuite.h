// The office suite run headless as its own process, for the tests that compare our reading and writing of
// RTF with another program's (host build only).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tk::test {

// An empty folder for one test's files.
inline std::string FreshOfficeFolder(const std::string& name) {
  const std::string dir = ::testing::TempDir() + name;
  std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
  return dir;
}

// Runs the suite in `dir` with the arguments (an input filter, --convert-to, the files); a profile of its
// own there, so that no running instance or earlier profile takes part. True when it ran to its end.
inline bool RunOfficeSuite(const std::string& dir, const std::string& arguments) {
  const std::string command = "cd '" + dir + "' && timeout 240 soffice -env:UserInstallation=file://" + dir +
                              "/profile --headless " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace tk::test
