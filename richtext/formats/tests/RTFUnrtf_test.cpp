// The RTF reader against a second reader: the text of small fixtures, paragraph by paragraph, as unrtf
// (run as its own process) extracts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "richtext/formats/tests/RTFTestReader.h"
#include "richtext/formats/tests/Unrtf.h"
#include "tests/support/TestData.h"
#include "tests/support/TextLines.h"

using namespace tk;
using tk::test::RTFRecorder;

namespace {

// Runs each fixture through unrtf and through RTFRecorder, rebuilds lines from the recorded runs
// and expects both lists to match.
class RTFAgainstUnrtf : public ::testing::TestWithParam<const char*> {};

TEST_P(RTFAgainstUnrtf, GiveTheSameParagraphs) {
#ifdef _WIN32
  GTEST_SKIP() << "unrtf runs on the host only";
#else
  const char* dir = std::getenv("ZELMO_TEST_DATA");
  ASSERT_NE(dir, nullptr);
  const std::string path = std::string(dir) + "/" + GetParam();
  const std::vector<std::string> expected = test::UnrtfLines(path);
  // Stops here when unrtf yields nothing, so two empty results cannot pass as agreement.
  ASSERT_FALSE(expected.empty()) << "unrtf gave no text for " << path;

  RTFRecorder rec;
  ASSERT_EQ(rec.Read(testsupport::ReadFileBytes(path)), TRPRTFResult::Ok);
  std::string text;
  for (const auto& run : rec.runs) {
    // Any position but a continuation starts a new line, line breaks included: "a", a continuing
    // "b", then a new "c" give "ab\nc". The empty check avoids a leading newline.
    if (run.position != rtf_ts_ContinuePara && !text.empty()) text += '\n';
    text += run.text;
  }
  EXPECT_EQ(testsupport::NonEmptyLines(text), expected);
#endif
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RTFAgainstUnrtf, ::testing::Values("text.rtf", "groups.rtf"),
                         [](const auto& info) {
                           // gtest names allow no dot, so "text.rtf" becomes "text"; fixtures
                           // differing only in extension would clash.
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
