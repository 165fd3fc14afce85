// The office suite run headless as its own process: a second reader and writer for the format tests. Files
// given by name and content are converted in one run, with a profile of the test process's own so that no
// running instance or earlier profile takes part. Host builds only.
#pragma once

#ifndef _WIN32

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/TestData.h"

namespace tk::test {

using testsupport::ReadFileBytes;

// One profile for the process's runs, made by the first and removed when the process ends: making it
// is most of a run's time.
inline const std::string& OfficeProfile() {
  static const std::string dir = ::testing::TempDir() + "office_profile_" + std::to_string(getpid());
  // Registered once the name exists, so that it runs before the name is destroyed.
  static const bool removed =
      std::atexit([] { std::system(("rm -rf '" + OfficeProfile() + "'").c_str()); }) == 0;
  (void)removed;
  return dir;
}

// Each file converted to `format` (an extension with an optional filter: "rtf", "html",
// "txt:Text (encoded):UTF8"), read with `inFilter` when one is given. Answers the converted bytes by the
// name of the file given; empty where the suite wrote nothing. The work is done in `folder` under the
// temporary directory, made unique to the process since test runs of several checkouts share it, and
// removed afterwards.
inline std::map<std::string, std::string> ConvertWithOffice(const std::string& folder,
                                                            const std::map<std::string, std::string>& files,
                                                            const std::string& format,
                                                            const std::string& inFilter = {}) {
  const std::string dir = ::testing::TempDir() + folder + "_" + std::to_string(getpid());
  std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "/out'").c_str());
  std::string names;
  for (const auto& [name, bytes] : files) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    names += " '" + name + "'";
  }
  const std::string filter = inFilter.empty() ? "" : " --infilter='" + inFilter + "'";
  const std::string command = "cd '" + dir + "' && timeout 240 soffice -env:UserInstallation=file://" +
                              OfficeProfile() + " --headless" + filter + " --convert-to '" + format +
                              "' --outdir '" + dir + "/out'" + names + " >/dev/null 2>&1";
  std::map<std::string, std::string> converted;
  if (std::system(command.c_str()) == 0) {
    const std::string extension = format.substr(0, format.find(':'));
    for (const auto& [name, bytes] : files)
      converted[name] = ReadFileBytes(dir + "/out/" + name.substr(0, name.rfind('.')) + "." + extension);
  }
  std::system(("rm -rf '" + dir + "'").c_str());
  return converted;
}

}  // namespace tk::test

#endif
