// The settings' rule for a proxy port: the number the HTTP client is given, as the user typed it.
#include "app/Settings.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"

namespace tk {
namespace {

TEST(Settings, AProxyPortIsANumberFrom1To65535) {
  struct Row {
    const char* name;
    const char* port;
    bool valid;
  };
  const Row rows[] = {
      {"a usual port", "8080", true},
      {"the lowest", "1", true},
      {"the highest", "65535", true},
      {"leading zeros", "0080", true},
      {"empty", "", false},
      {"letters", "abc", false},
      {"zero", "0", false},
      {"beyond 65535", "65536", false},
      {"far beyond", "99999999999", false},
      {"a sign", "+80", false},
      {"negative", "-80", false},
      {"blanks around", " 80 ", false},
      {"a hexadecimal prefix", "$50", false},
      {"digits then letters", "80a", false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(IsValidProxyPort(r.port), r.valid); });
}

}  // namespace
}  // namespace tk
