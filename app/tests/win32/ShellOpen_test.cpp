// What the main window hands the shell: the home page (Visit Home), the support mail link (Contact Us) and
// the result pane's links, of which only web, FTP and mail addresses may leave the program. Under Wine the
// shell passes web and mail addresses to winebrowser, which starts the programs its registry key
// HKCU\Software\Wine\WineBrowser names ("Browsers", "Mailers"); the test names a small logging script
// there, so no browser or mail program starts and the log tells which address reached which program.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "app/tests/win32/ProgramIni.h"
#include "app/win32/MainForm.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/RPTag.h"
#include "tests/support/Table.h"
#include "toolkit/classes/win32/Registry.h"
#include "toolkit/controls/Application.h"
#include "toolkit/tests/TempFolder.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "unicode_controls/win32/UniMenus.h"

namespace tk {
namespace {

using controlstest::PumpUntil;

constexpr char kWineBrowserKey[] = "\\Software\\Wine\\WineBrowser";
// The schemes a link in the result pane must never hand over, which Wine's shell knows no program for:
// the test gives them winebrowser for the time of the test, so that a link that leaked would be logged.
const char* const kForeignSchemes[] = {"telnet", "news", "wais", "gopher"};

// The unix path of a Windows path, from Wine; empty on Windows itself.
std::string UnixPath(const std::filesystem::path& path) {
  using ToUnix = char*(CDECL*)(LPCWSTR);
  auto toUnix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return {};
  char* unix = toUnix(path.wstring().c_str());
  if (!unix) return {};
  std::string text(unix);
  HeapFree(GetProcessHeap(), 0, unix);
  return text;
}

// Where the logger's folder goes: a short Unix path (Z: is the Unix root under Wine) rather than the
// prefix's temporary folder, which lies as deep as the clone, since winebrowser's lists are short (SetUp).
std::filesystem::path ShortFolderBase() {
  std::error_code missing;
  return std::filesystem::is_directory("Z:\\tmp", missing) ? std::filesystem::path("Z:\\tmp")
                                                           : std::filesystem::temp_directory_path();
}

// "%XX" escapes decoded: the shell's URI parsing escapes the blanks of the mail link.
std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A registry value that the test changes, put back as it was afterwards.
class TSavedRegistryValue {
 public:
  TSavedRegistryValue(HKEY root, const AnsiString& key, const AnsiString& name) : FKey(key), FName(name) {
    FRegistry.SetRootKey(root);
    FRegistry.OpenKey(key, true);
    FHad = FRegistry.ValueExists(name);
    if (FHad) FValue = FRegistry.ReadString(name);
  }
  ~TSavedRegistryValue() {
    if (FHad)
      FRegistry.WriteString(FName, FValue);
    else
      FRegistry.DeleteValue(FName);
  }
  TSavedRegistryValue(const TSavedRegistryValue&) = delete;
  TSavedRegistryValue& operator=(const TSavedRegistryValue&) = delete;
  void Set(const AnsiString& value) { FRegistry.WriteString(FName, value); }

 private:
  TRegistry FRegistry;
  AnsiString FKey, FName, FValue;
  bool FHad = false;
};

class ShellOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logger = UnixPath(folder.Dir() / "logger.sh");
    if (logger.empty()) GTEST_SKIP() << "winebrowser is Wine's";
    // $1 the log, $2 which program it stands for, $3 what it was asked to open.
    std::ofstream(folder.Dir() / "logger.sh", std::ios::binary)
        << "printf '%s %s\\n' \"$2\" \"$3\" >> \"$1\"\n";
    const std::string log = UnixPath(folder.Dir() / "log.txt");
    auto command = [&](const char* program) {
      return AnsiString("\"/bin/sh\" \"" + logger + "\" \"" + log + "\" " + program);
    };
    browsers = std::make_unique<TSavedRegistryValue>(HKEY_CURRENT_USER, kWineBrowserKey, "Browsers");
    mailers = std::make_unique<TSavedRegistryValue>(HKEY_CURRENT_USER, kWineBrowserKey, "Mailers");
    // winebrowser reads each list into 256 characters and uses its default programs when a list is longer.
    ASSERT_LT(command("browser").size(), 256u) << "the logger's path is too long for winebrowser";
    browsers->Set(command("browser"));
    mailers->Set(command("mailer"));

    AppParams = TParams{};
    Application->CreateForm(frmMain);
    window = frmMain;
    window->Show();
    controlstest::Pump(50);
  }
  void TearDown() override {
    if (window) Free(window);
    AppParams = TParams{};
    TRegistry classes;
    classes.SetRootKey(HKEY_CLASSES_ROOT);
    for (const AnsiString& key : registeredKeys) classes.DeleteKey("\\" + key);
  }

  // Gives the scheme to winebrowser while the test runs, when no program has it.
  void HandToWineBrowser(const char* scheme) {
    TRegistry classes;
    classes.SetRootKey(HKEY_CLASSES_ROOT);
    if (!MakeClassKey(classes, scheme)) return;
    classes.WriteString("URL Protocol", "");
    ASSERT_TRUE(classes.OpenKey(AnsiString("\\") + scheme + "\\shell\\open\\command", true));
    classes.WriteString("", "\"C:\\windows\\system32\\winebrowser.exe\" \"%1\"");
  }
  // Local pages go to the browser (Wine's "htmlfile"), also in a prefix made without the HTML engine.
  void HandPagesToTheBrowser() {
    TRegistry classes;
    classes.SetRootKey(HKEY_CLASSES_ROOT);
    if (MakeClassKey(classes, ".html")) classes.WriteString("", "htmlfile");
  }
  // Makes the key of the classes root current, made for the time of the test; false when it was there.
  bool MakeClassKey(TRegistry& classes, const AnsiString& key) {
    if (classes.KeyExists("\\" + key)) return false;
    EXPECT_TRUE(classes.OpenKey("\\" + key, true));
    registeredKeys.push_back(key);
    return true;
  }

  std::vector<std::string> Logged() {
    std::vector<std::string> lines;
    std::ifstream in(folder.Dir() / "log.txt", std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The next line of the log, once the program the shell started has written it.
  std::string NextLogged() {
    const size_t seen = Logged().size();
    EXPECT_TRUE(PumpUntil([&] { return Logged().size() > seen; }, 20000)) << "nothing reached the shell";
    const std::vector<std::string> lines = Logged();
    return lines.size() > seen ? lines[seen] : std::string();
  }

  testsupport::TempFolder folder{ShortFolderBase()};
  std::string logger;
  std::unique_ptr<TSavedRegistryValue> browsers, mailers;
  std::vector<AnsiString> registeredKeys;
  TProgramIni ini;
  TfrmMain* window = nullptr;
};

TEST_F(ShellOpenTest, VisitHomeOpensTheHomePageAndContactUsTheSupportMail) {
  window->miWebSite->Click();
  EXPECT_EQ(NextLogged(), "browser http://www.zelmo-translator.example/");
  window->miContactUs->Click();
  const std::string mail = NextLogged();
  EXPECT_EQ(mail.substr(0, 7), "mailer ");
  EXPECT_EQ(PercentDecoded(mail.substr(7)),
            "mailto: support@zelmo-translator.example?subject=Question for Zelmo Translator Pro");
}

TEST_F(ShellOpenTest, OnlyWebFtpAndMailLinksOfTheResultPaneReachTheShell) {
  for (const char* scheme : kForeignSchemes) HandToWineBrowser(scheme);
  HandPagesToTheBrowser();
  // A local page, which the shell would show in the browser.
  std::ofstream(folder.Dir() / "page.html", std::ios::binary) << "<p>local</p>\n";
  const std::string page = "file:///" + (folder.Dir() / "page.html").generic_string();

  struct Row {
    const char* name;
    std::string link;
    std::string logged;  // empty: nothing may reach the shell
  };
  const Row rows[] = {
      {"a local file", page, ""},
      {"a local file in capitals", "FILE:///" + (folder.Dir() / "page.html").generic_string(), ""},
      {"telnet", "telnet:example.org", ""},
      {"news", "NEWS:comp.lang.c", ""},
      {"wais", "wais:example.org", ""},
      {"gopher", "gopher://example.org/", ""},
      {"a mail scheme without an address", "MAILTO://nobody", ""},
      {"http", "http://example.org/a", "browser http://example.org/a"},
      {"https", "https://example.org/b?x=1&y=2", "browser https://example.org/b?x=1&y=2"},
      {"ftp", "ftp://example.org/c", "browser ftp://example.org/c"},
      // The shell puts the scheme before a "www." address.
      {"www", "www.example.org/d", "browser http://www.example.org/d"},
      {"a mail address", "someone@example.org", "mailer mailto:someone@example.org"},
      {"a mail link", "mailto:someone@example.org", "mailer mailto:someone@example.org"},
  };
  // One link per line, in the hypertext style of the window's style sheet.
  window->E2->Clear();
  for (const Row& r : rows) {
    const std::u16string text(r.link.begin(), r.link.end());
    window->E2->AddTextWTag(text, 4, 0, TRPTag());
  }
  window->E2->Format();

  std::vector<std::string> expected;
  int id = window->E2->GetFirstJumpNo();
  testsupport::ForEachRow(rows, [&](const Row& r) {
    const int itemNo = window->E2->GetJumpItemNo(id);
    ASSERT_GE(itemNo, 0);
    ASSERT_EQ(window->E2->GetItemText(itemNo), r.link);
    window->E2->OnJump(window->E2, id++);
    if (r.logged.empty()) return;
    // The links that went nowhere were handed out (if at all) before this one, and have had its time.
    EXPECT_EQ(NextLogged(), r.logged);
    expected.push_back(r.logged);
  });
  EXPECT_EQ(Logged(), expected);
}

}  // namespace
}  // namespace tk
