// Hot keys of wide captions: stripping, the hot key's position and character, caption comparison and
// moving the hot keys where the toolkit's 8-bit copy has them. Texts end in "&" and "&&" so that a read
// past the end shows (the sanitizers of the host build catch it).
#include "unicode_controls/HotKeys.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "unicode_controls/UniExceptions.h"

namespace tk {
namespace {

// The text in a buffer of exactly its length, so that a look past the end is a read past the buffer.
WideString Exact(const char16_t* text) {
  WideString s(text);
  s.shrink_to_fit();
  return s;
}

TEST(HotKeys, StripHotKey) {
  struct Row {
    const char* name;
    const char16_t* text;
    const char16_t* stripped;
  };
  const Row rows[] = {
      {"no prefix", u"\u0424\u0430\u0439\u043B", u"\u0424\u0430\u0439\u043B"},
      {"one prefix", u"\u0424\u0430&\u0439\u043B", u"\u0424\u0430\u0439\u043B"},
      {"every single prefix goes", u"&a&b&c", u"abc"},
      {"a doubled prefix keeps one literal", u"Save && &Exit", u"Save & Exit"},
      {"three prefixes: a literal, then a hot key", u"a&&&b", u"a&b"},
      {"prefix as the last character", u"\u4E2D\u6587&", u"\u4E2D\u6587"},
      {"doubled prefix at the end", u"Tom&&", u"Tom&"},
      {"lone prefix", u"&", u""},
      {"empty", u"", u""},
      {"surrogate pair after the prefix", u"&\U0001D11E", u"\U0001D11E"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(StripHotKey(Exact(r.text)), r.stripped); });
}

TEST(HotKeys, HotKeyPositionAndCharacter) {
  struct Row {
    const char* name;
    const char16_t* text;
    int position;
    const char16_t* key;
  };
  const Row rows[] = {
      {"none", u"\u0424\u0430\u0439\u043B", 0, u""},
      {"first character", u"&\u0424\u0430\u0439\u043B", 2, u"\u0424"},
      {"inside", u"\u4E2D&\u6587", 3, u"\u6587"},
      {"the last single prefix wins", u"&a&b", 4, u"b"},
      {"doubled prefixes are skipped", u"a&&b", 0, u""},
      {"prefix after a doubled one", u"a&&&b", 5, u"b"},
      {"prefix at the end names nothing", u"ab&", 0, u""},
      {"an earlier hot key stays when a prefix ends the text", u"&ab&", 2, u"a"},
      {"doubled prefix at the end", u"ab&&", 0, u""},
      {"lone prefix", u"&", 0, u""},
      {"surrogate pair as hot key", u"x&\U0001D11E", 3, u"\U0001D11E"},
      {"cut surrogate pair", u"x&\xD834", 3, u"\xD834"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(HotKeyPosition(Exact(r.text)), r.position);
    EXPECT_EQ(GetHotKey(Exact(r.text)), r.key);
  });
}

TEST(HotKeys, FarEastGroupsGoWholeOnFarEastLocales) {
  // "(&F)" after a caption without Latin letters: removed whole where the locale is a Far East one.
  const WideString caption = Exact(u"\u30D5\u30A1\u30A4\u30EB(&F)");
  if (SysLocale().FarEast) {
    EXPECT_EQ(StripHotKey(caption), u"\u30D5\u30A1\u30A4\u30EB");
    EXPECT_EQ(StripHotKey(Exact(u"a(&b)c(&")), u"ac(");
  } else {
    EXPECT_EQ(StripHotKey(caption), u"\u30D5\u30A1\u30A4\u30EB(F)");
  }
  EXPECT_EQ(GetHotKey(caption), u"F");
}

TEST(HotKeys, SameCaptionIgnoresHotKeysAndOptionallyCase) {
  EXPECT_TRUE(WideSameCaption(u"&\u0424\u0430\u0439\u043B", u"\u0444\u0430\u0439&\u043B"));
  EXPECT_FALSE(WideSameCaptionStr(u"&\u0424\u0430\u0439\u043B", u"\u0444\u0430\u0439&\u043B"));
  EXPECT_TRUE(WideSameCaptionStr(u"&\u0424\u0430\u0439\u043B", u"\u0424\u0430\u0439&\u043B"));
  EXPECT_FALSE(WideSameCaption(u"Open", u"Opened"));
  EXPECT_TRUE(WideSameCaption(u"a&&b", u"A&&B"));
}

TEST(HotKeys, SyncHotKeyPositionFollowsThePattern) {
  struct Row {
    const char* name;
    const char16_t* pattern;
    const char16_t* caption;
    const char16_t* synced;
  };
  const Row rows[] = {
      {"moved to the third letter", u"Ed&it", u"&Edit", u"Ed&it"},
      {"a literal prefix stays one", u"Save && E&xit", u"Save && &Exit", u"Save && E&xit"},
      {"hot key removed", u"Edit", u"E&dit", u"Edit"},
      {"prefix at the end of the pattern", u"Edit&", u"&Edit", u"Edit&"},
      {"same 8-bit form: unchanged", u"&Edit", u"&Edit", u"&Edit"},
      {"other caption: unchanged", u"&Open", u"&Edit", u"&Edit"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    WideString caption = r.caption;
    SyncHotKeyPosition(Exact(r.pattern), caption);
    EXPECT_EQ(caption, r.synced);
  });
}

}  // namespace
}  // namespace tk
