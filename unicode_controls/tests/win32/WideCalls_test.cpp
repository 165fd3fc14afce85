// The wide calls against the real Windows calls, on the wide path and with the 8-bit path forced.
#include "unicode_controls/win32/WideCalls.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Table.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/tests/TempFolder.h"
#include "unicode_controls/StringTable.h"
#include "unicode_controls/UniSystem.h"
#include "unicode_controls/WideBuffers.h"
#include "unicode_controls/WideCodecs.h"
#include "unicode_controls/win32/WideLocale.h"

namespace tk {
namespace {

// Runs the wide calls against the matching Windows W functions and expects equal results. Tests
// that depend on the path set UnicodePlatform through a scoped change before calling. With the
// flag false, the expected text first goes through ThroughAnsi, because the 8-bit path can carry
// no more than the ANSI code page holds. W only reinterprets the string's pointer, so its result
// is valid no longer than the string passed in.
const wchar_t* W(const WideString& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// What a text becomes on the 8-bit path: the ANSI code page's form, widened back.
WideString ThroughAnsi(const WideString& s) {
  return CodePageToWide(WideToCodePage(s, DefaultAnsiCodePage), DefaultAnsiCodePage);
}

struct PathCase {
  const char* name;
  bool unicode;  // UnicodePlatform for the row
};
const PathCase kPaths[] = {{"wide path", true}, {"8-bit path", false}};

TEST(WideCalls, WindowText) {
  HWND window =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // Declared after the assertion, so it runs only for a real window, and also when a later
  // assertion leaves the test early.
  ScopeGuard destroy([&] { DestroyWindow(window); });
  const WideString texts[] = {u"plain", u"caf\u00E9", u"\u65E5\u672C \u263A"};
  testsupport::ForEachRow(kPaths, [&](const PathCase& p) {
    TemporaryChange<bool> flag(UnicodePlatform, p.unicode);
    for (const WideString& text : texts) {
      ASSERT_TRUE(WideSetWindowText(window, text.c_str()));
      wchar_t back[64] = {};
      // Reads with the W call on both paths, so any lost character was lost in WideSetWindowText
      // and not in reading back.
      GetWindowTextW(window, back, 64);
      EXPECT_EQ(WideFromBuffer(reinterpret_cast<WideChar*>(back)), p.unicode ? text : ThroughAnsi(text));
    }
  });
  TemporaryChange<bool> flag(UnicodePlatform, false);
  WideSetWindowText(window, u"\u65E5x");
  wchar_t back[8] = {};
  GetWindowTextW(window, back, 8);
  EXPECT_EQ(WideFromBuffer(reinterpret_cast<WideChar*>(back)), u"?x");  // the default character
}

TEST(WideCalls, FullPathNames) {
  const WideString names[] = {u"a.txt", u"sub\\..\\b.txt", u"\u00E9t\u00E9.txt", u"\u65E5\u672C.txt"};
  testsupport::ForEachRow(kPaths, [&](const PathCase& p) {
    TemporaryChange<bool> flag(UnicodePlatform, p.unicode);
    for (const WideString& name : names) {
      wchar_t real[MAX_PATH];
      const WideString sent = p.unicode ? name : ThroughAnsi(name);
      const DWORD n = GetFullPathNameW(W(sent), MAX_PATH, real, nullptr);
      WideChar buffer[MAX_PATH];
      WideChar* part = nullptr;
      EXPECT_EQ(WideGetFullPathName(name.c_str(), MAX_PATH, buffer, &part), n);
      EXPECT_EQ(WideFromBuffer(buffer), WideFromBuffer(reinterpret_cast<WideChar*>(real)));
      ASSERT_NE(part, nullptr);
      // The file part starts after the last backslash: "sub\..\b.txt" has it at index 6, so
      // substr(7) gives "b.txt". A bare "a.txt" has none, and npos + 1 wraps to 0, which keeps the
      // whole name.
      EXPECT_EQ(WideFromBuffer(part), sent.substr(sent.rfind(u'\\') + 1));
      // One character short of the path: the size needed (with the NUL) and, on the 8-bit path, an
      // empty string.
      WideChar small[MAX_PATH];
      // A marker, so that the empty string expected below must have been written by the call.
      small[0] = u'#';
      // On success n leaves out the NUL, so a buffer of n characters is one too small: a path of
      // 10 characters needs 11.
      EXPECT_EQ(WideGetFullPathName(name.c_str(), n, small, &part), n + 1);
      if (!p.unicode) {
        EXPECT_EQ(small[0], 0);
        EXPECT_EQ(part, nullptr);
      }
    }
  });
}

TEST(WideCalls, FileOpening) {
  testsupport::TempFolder folder;
  struct Row {
    const char* name;
    bool unicode;
    WideString file;
  };
  const Row rows[] = {
      {"wide path, non-ANSI name", true, u"\u65E5\u672C.txt"},
      {"8-bit path, ANSI name", false, u"caf\u00E9.txt"},
      {"8-bit path, non-ANSI name is sent with the default character", false, u"\u4E2D\u6587.txt"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TemporaryChange<bool> flag(UnicodePlatform, r.unicode);
    const WideString path = folder.WidePath(r.file);
    const WideString sent = r.unicode ? path : ThroughAnsi(path);
    HANDLE h = WideCreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    // As the real call with the name as sent: both open a file of that name, or both fail.
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      EXPECT_NE(GetFileAttributesW(W(sent)), INVALID_FILE_ATTRIBUTES);
    } else {
      // Reached when the wide call failed. A sent name containing "?" takes this branch, since
      // Windows allows no such character in a file name.
      HANDLE real =
          CreateFileW(W(sent), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      EXPECT_EQ(real, INVALID_HANDLE_VALUE);
      if (real != INVALID_HANDLE_VALUE) CloseHandle(real);
    }
    // The original name exists only if nothing was lost on the way. When characters were replaced,
    // sent differs from path and no file may appear under path.
    EXPECT_EQ(GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES, sent == path);
  });
}

TEST(WideCalls, DrawnTextPrefixes) {
  HDC dc = CreateCompatibleDC(nullptr);
  ScopeGuard release([&] { DeleteDC(dc); });
  const WideString text = u"Translate this";
  testsupport::ForEachRow(kPaths, [&](const PathCase& p) {
    TemporaryChange<bool> flag(UnicodePlatform, p.unicode);
    // -1 measures up to the NUL, 4 measures "Tran" and 9 measures "Translate".
    for (int count : {-1, 4, 9}) {
      SCOPED_TRACE(count);
      RECT mine{0, 0, 0, 0}, real{0, 0, 0, 0};
      const int height = WideDrawText(dc, text.c_str(), count, &mine, DT_CALCRECT | DT_SINGLELINE);
      // The real call gets the explicit length, 14 for the whole text, so the -1 row also checks
      // that the wide call finds the end itself. The text is plain ASCII, so both paths must give
      // the same width.
      const int realCount = count < 0 ? static_cast<int>(text.size()) : count;
      DrawTextW(dc, W(text), realCount, &real, DT_CALCRECT | DT_SINGLELINE);
      EXPECT_EQ(mine.right, real.right);
      EXPECT_GT(height, 0);
    }
  });
}

TEST(WideCalls, ResourceStrings) {
  struct Row {
    const char* name;
    Cardinal id;
    WideString text;
    bool inTable;  // a missing block leaves the buffer alone on the 8-bit path
  };
  const Row rows[] = {
      {"entry", 1600, u"Hello", true},
      {"empty entry", 1601, u"", true},
      {"wide entry", 1602, u"\u263A smile", true},
      {"missing block", 4000, u"", false},
  };
  testsupport::ForEachRow(kPaths, [&](const PathCase& p) {
    TemporaryChange<bool> flag(UnicodePlatform, p.unicode);
    testsupport::ForEachRow(rows, [&](const Row& r) {
      WideChar buffer[64];
      buffer[0] = u'#';
      const int n = WideLoadString(0, r.id, buffer, 64);
      EXPECT_EQ(n, static_cast<int>(r.text.size()));
      if (p.unicode || r.inTable) {
        // Compares one character past the text to include the NUL: six for "Hello", and one for
        // the empty entry, where the NUL must replace the marker.
        EXPECT_EQ(WideString(buffer, r.text.size() + 1), r.text + WideString(1, 0));
      }
      wchar_t real[64];
      EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), r.id, real, 64), n);
      // A short buffer holds what fits and a NUL; no buffer asks for the length.
      if (!r.text.empty()) {
        // Room for three characters leaves two for text: "Hello" becomes "He" and the result is 2,
        // the count without the NUL.
        EXPECT_EQ(WideLoadString(0, r.id, buffer, 3), 2);
        EXPECT_EQ(WideFromBuffer(buffer), r.text.substr(0, 2));
        EXPECT_EQ(LoadStringFromTable(0, r.id, nullptr, 0), static_cast<int>(r.text.size()));
      }
    });
  });
}

TEST(WideCalls, KeyCharactersAndResourceLiterals) {
  EXPECT_EQ(KeyCharToWide(0xE9), u'\u00E9');  // the test prefix has a Western European keyboard
  EXPECT_EQ(KeyCharToWide(0x263A), u'\u263A');
  EXPECT_EQ(KeyCharToWide(u'a'), u'a');
  // The literal is UTF-8 behind a byte order mark. The expected text has the decoded U+263A and no
  // trace of the mark.
  const TResStringRec literal("\xEF\xBB\xBF\xE2\x98\xBA ok");
  EXPECT_EQ(LoadWideResString(&literal), u"\u263A ok");
  const TResStringRec entry(0, 1602);
  EXPECT_EQ(LoadWideResString(&entry), u"\u263A smile");
}

TEST(WideCalls, LocaleComparison) {
  const Cardinal locale = 0x0409;
  // Both implementations must agree on ignoring case and on returning exactly -1, 0 or 1.
  for (auto compare : {&CompareLocaleTextW, &CompareLocaleTextA}) {
    EXPECT_EQ(compare(u"abc", u"ABC", locale), 0);
    EXPECT_EQ(compare(u"abc", u"abd", locale), -1);
    EXPECT_EQ(compare(u"b", u"A", locale), 1);
  }
  EXPECT_EQ(LocaleCompareText, &CompareLocaleTextW);
  EXPECT_EQ(CodePageOfLocale(0x0409), 1252u);
  EXPECT_EQ(CodePageOfLocale(0x0419), 1251u);
}

}  // namespace
}  // namespace tk
