// Host programs that judge the HTML pages of the tests: xmllint for XHTML (no network: the DOCTYPE's DTD
// is not fetched) and tidy for HTML (warnings allowed, no errors). The host build runs them; the Windows
// build has none and answers with nothing found.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace tk::test {

// The program's complaints about the page ("fault: " and its output), or "" when it accepts the page.
inline std::string HostVerdict(const std::string& page, const std::string& command) {
#ifdef _WIN32
  return "";
#else
  const std::string path = ::testing::TempDir() + "html_check_page.html";
  std::ofstream(path, std::ios::binary) << page;
  FILE* pipe = popen((command + " '" + path + "' 2>&1").c_str(), "r");
  if (!pipe) return "fault: cannot run " + command;
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  // tidy answers 1 for warnings only, 2 for errors.
  const bool tidyWarnings = command.rfind("tidy", 0) == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 1;
  return status == 0 || tidyWarnings ? "" : "fault: " + out;
#endif
}

inline std::string Xmllint(const std::string& page) { return HostVerdict(page, "xmllint --noout --nonet"); }
inline std::string Tidy(const std::string& page) { return HostVerdict(page, "tidy -q -e"); }

}  // namespace tk::test
