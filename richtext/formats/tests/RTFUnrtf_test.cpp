// The RTF reader against a second reader: the text of small fixtures, paragraph by paragraph, as unrtf
// (run as its own process) extracts it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "richtext/formats/tests/RTFTestReader.h"
#include "tests/support/TestData.h"
#include "tests/support/TextLines.h"

using namespace tk;
using tk::test::RTFRecorder;

namespace {

#ifndef _WIN32  // unrtf runs on the host only
// unrtf's text output: a header of "###" lines and document information, a line of dashes, the text.
std::vector<std::string> UnrtfLines(const std::string& path) {
  const std::string command = "unrtf --text '" + path + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (pclose(pipe) != 0) return {};
  const size_t dashes = out.find("-----------------\n");
  return dashes == std::string::npos ? std::vector<std::string>{}
                                     : testsupport::NonEmptyLines(out.substr(dashes + 18));
}
#endif

class RTFAgainstUnrtf : public ::testing::TestWithParam<const char*> {};

TEST_P(RTFAgainstUnrtf, GiveTheSameParagraphs) {
#ifdef _WIN32
  GTEST_SKIP() << "unrtf runs on the host only";
#else
  const char* dir = std::getenv("ZELMO_TEST_DATA");
  ASSERT_NE(dir, nullptr);
  const std::string path = std::string(dir) + "/" + GetParam();
  const std::vector<std::string> expected = UnrtfLines(path);
  ASSERT_FALSE(expected.empty()) << "unrtf gave no text for " << path;

  RTFRecorder rec;
  ASSERT_EQ(rec.Read(testsupport::ReadFileBytes(path)), TRPRTFResult::Ok);
  std::string text;
  for (const auto& run : rec.runs) {
    if (run.position != rtf_ts_ContinuePara && !text.empty()) text += '\n';
    text += run.text;
  }
  EXPECT_EQ(testsupport::NonEmptyLines(text), expected);
#endif
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RTFAgainstUnrtf, ::testing::Values("text.rtf", "groups.rtf"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
