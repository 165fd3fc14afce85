// The link rules of the result pane: the address and mail tests, and what reaches the shell.
#include "app/LinkRules.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"

namespace tk {
namespace {

TEST(LinkRules, OnlyWebAndMailLinksReachTheShell) {
  struct Row {
    // It is also the input of all three functions, so rewording a name changes the case that is
    // tested.
    const char* name;  // the link text
    bool url;
    bool mail;
    // Empty means that the link is not passed on.
    const char* shell;
  };
  // Being a URL is not enough to be opened: file, telnet, news, wais and gopher links pass IsUrl
  // and still give an empty target. A bare mail address gets mailto: put in front, and one that
  // has it stays as it is. A mail address needs a dot behind the @, so first.last@example fails
  // although it has one before it.
  const Row rows[] = {
      {"http://example.org/a", true, false, "http://example.org/a"},
      {"HTTPS://example.org", true, false, "HTTPS://example.org"},
      {"ftp://files.example.org", true, false, "ftp://files.example.org"},
      {"www.example.org", true, false, "www.example.org"},
      {"Ftp.example.org", true, false, "Ftp.example.org"},
      {"someone@example.org", false, true, "mailto:someone@example.org"},
      {"mailto:someone@example.org", true, true, "mailto:someone@example.org"},
      {"mailto:calc.exe", true, false, ""},
      {"someone@localhost", false, false, ""},
      {"first.last@example", false, false, ""},
      {"file://C:/Windows/System32/calc.exe", true, false, ""},
      {"FILE://server/share", true, false, ""},
      {"telnet:host", true, false, ""},
      {"news:group", true, false, ""},
      {"wais:db", true, false, ""},
      {"gopher://host", true, false, ""},
      {"C:\\Windows\\notepad.exe", false, false, ""},
      {"calc", false, false, ""},
      {"", false, false, ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(IsUrl(r.name), r.url);
    EXPECT_EQ(IsEmailAddress(r.name), r.mail);
    EXPECT_EQ(ShellTargetForLink(r.name), r.shell);
  });
}

}  // namespace
}  // namespace tk
