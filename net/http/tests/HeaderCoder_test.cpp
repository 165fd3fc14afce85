// Header word coders: which coder takes which charset, the ISO-2022-JP tables both ways, the UTF and
// system coders, and the registry's rules.
#include "net/http/HeaderCoder.h"

#include <gtest/gtest.h>

#include "net/core/tests/BytesText.h"
#include "tests/support/Table.h"
#include "toolkit/platform/TextServices.h"

namespace tk {
namespace {

using nettest::Bytes;

TEST(NetHeaderCoder, CoderChoice) {
  struct Row {
    const char* name;
    TNetHeaderCoderClass want;
  };
  // The system coder takes a charset by its code page, which the host (1252 only) lacks.
  const TNetHeaderCoderClass ShiftJisCoder =
      platform::IsValidCodePage(932) ? &TNetHeaderCoderSystem::Class : nullptr;
  const Row rows[] = {
      {"iso-8859-1", &TNetHeaderCoderPlain::Class},
      {"ISO-8859-15", &TNetHeaderCoderPlain::Class},
      {"windows-1252", &TNetHeaderCoderPlain::Class},
      {"koi8-r", &TNetHeaderCoderPlain::Class},
      {"GB2312", &TNetHeaderCoderPlain::Class},
      {"us-ascii", &TNetHeaderCoderPlain::Class},
      {"iso-2022-jp", &TNetHeaderCoder2022JP::Class},
      {"utf-8", &TNetHeaderCoderUTF::Class},
      {"UTF-7", &TNetHeaderCoderUTF::Class},
      {"shift_jis", ShiftJisCoder},
      {"no-such-charset", nullptr},
      {"", nullptr},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(FindHeaderCoder(r.name), r.want); });
  EXPECT_FALSE(TNetHeaderCoderPlain::Class.HandlesCharset("utf-8"));
  EXPECT_FALSE(TNetHeaderCoderPlain::Class.HandlesCharset("ISO-2022-JP"));
}

TEST(NetHeaderCoder, Iso2022JPDecode) {
  struct Row {
    const char* name;
    std::string_view bytes;
    std::string_view want;
  };
  const Row rows[] = {
      {"kanji between escapes", "\x1B$B\x30\x21\x1B(B", "\x88\x9F"},
      {"ascii around", "a\x1B$B\x30\x21\x24\x22\x1B(Bz", "a\x88\x9F\x82\xA0z"},
      {"odd row, high cell", "\x1B$B\x25\x60\x1B(B", "\x83\x80"},
      {"unknown escape changes nothing", "\x1B(Jab", "ab"},
      {"cut escape dropped", "ab\x1B$", "ab"},
      {"lone last byte dropped", "\x1B$B\x30\x21\x30", "\x88\x9F"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(TNetHeaderCoder2022JP::Class.DecodeHeaderBytes("ISO-2022-JP", Bytes(r.bytes)), r.want);
  });
}

TEST(NetHeaderCoder, Iso2022JPEncode) {
  struct Row {
    const char* name;
    std::string_view text;
    std::string_view want;
  };
  const Row rows[] = {
      {"kanji", "\x88\x9F", "\x1B$B\x30\x21\x1B(B"},
      {"plain ascii writes no escapes", "abc", "abc"},
      {"ascii leaves the double-byte mode", "\x88\x9Fx\x82\xA0", "\x1B$B\x30\x21\x1B(Bx\x1B$B\x24\x22\x1B(B"},
      {"lead byte E0 row", "\xE0\x40", "\x1B$B\x5F\x21\x1B(B"},
      {"half-width ka", "\xB6", "\x1B$B\x25\x2B\x1B(B"},
      {"ka with voiced mark is ga", "\xB6\xDE", "\x1B$B\x25\x2C\x1B(B"},
      {"u with voiced mark is vu", "\xB3\xDE", "\x1B$B\x25\x74\x1B(B"},
      {"ha with semi-voiced mark is pa", "\xCA\xDF", "\x1B$B\x25\x51\x1B(B"},
      {"a with a voiced mark keeps both", "\xB1\xDE", "\x1B$B\x25\x22\x21\x2B\x1B(B"},
      {"punctuation", "\xA1\xA2\xA3\xA4\xA5\xB0",
       "\x1B$B\x21\x23\x21\x56\x21\x57\x21\x22\x21\x26\x21\x3C\x1B(B"},
      {"last rows", "\xDC\xDD\xDE\xDF", "\x1B$B\x25\x6F\x25\x73\x21\x2B\x21\x2C\x1B(B"},
      {"invalid trail byte skipped", "\x88\x20z", "z"},
      {"user-defined and stray bytes skipped", "\xF0\x40\x80\xA0\xFDok", "ok"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(TNetHeaderCoder2022JP::Class.EncodeHeaderText("ISO-2022-JP", r.text), Bytes(r.want));
  });
}

TEST(NetHeaderCoder, UtfAndSystemCoders) {
  // The host's ANSI code page is 1252.
  EXPECT_EQ(TNetHeaderCoderUTF::Class.DecodeHeaderBytes("utf-8", Bytes("caf\xC3\xA9")), "caf\xE9");
  EXPECT_EQ(TNetHeaderCoderUTF::Class.EncodeHeaderText("UTF-8", "caf\xE9"), Bytes("caf\xC3\xA9"));
  if (platform::IsValidCodePage(65000)) {  // the host has no UTF-7
    EXPECT_EQ(TNetHeaderCoderUTF::Class.DecodeHeaderBytes("utf-7", Bytes("a+AOk-")), "a\xE9");
  }
  EXPECT_EQ(TNetHeaderCoderUTF::Class.DecodeHeaderBytes("latin1", Bytes("x")), "");
  EXPECT_TRUE(TNetHeaderCoderUTF::Class.EncodeHeaderText("utf-16", "x").empty());

  EXPECT_EQ(TNetHeaderCoderSystem::Class.DecodeHeaderBytes("windows-1252", Bytes("\x80")), "\x80");
  EXPECT_EQ(TNetHeaderCoderSystem::Class.EncodeHeaderText("windows-1252", "\xE9"), Bytes("\xE9"));
  // An unknown charset gives the empty result, never an exception.
  EXPECT_EQ(TNetHeaderCoderSystem::Class.DecodeHeaderBytes("no-such-charset", Bytes("abc")), "");
  EXPECT_TRUE(TNetHeaderCoderSystem::Class.EncodeHeaderText("no-such-charset", "abc").empty());
  EXPECT_EQ(TNetHeaderCoderPlain::Class.DecodeHeaderBytes("iso-8859-1", Bytes("\xE9t\xE9")), "\xE9t\xE9");
  EXPECT_EQ(TNetHeaderCoderPlain::Class.EncodeHeaderText("iso-8859-1", "\xE9t\xE9"), Bytes("\xE9t\xE9"));
}

TEST(NetHeaderCoder, Registry) {
  const TNetHeaderCoderList& coders = HeaderCoderRegistry();
  ASSERT_EQ(coders.size(), 4u);
  EXPECT_EQ(coders[0], &TNetHeaderCoderPlain::Class);
  EXPECT_EQ(coders[1], &TNetHeaderCoder2022JP::Class);
  EXPECT_EQ(coders[2], &TNetHeaderCoderUTF::Class);
  EXPECT_EQ(coders[3], &TNetHeaderCoderSystem::Class);
  AddHeaderCoder(&TNetHeaderCoderUTF::Class);
  AddHeaderCoder(nullptr);
  EXPECT_EQ(coders.size(), 4u);
  RemoveHeaderCoder(&TNetHeaderCoderPlain::Class);
  EXPECT_EQ(FindHeaderCoder("windows-1252"), &TNetHeaderCoderSystem::Class);
  AddHeaderCoder(&TNetHeaderCoderPlain::Class);
  EXPECT_EQ(coders.back(), &TNetHeaderCoderPlain::Class);
}

}  // namespace
}  // namespace tk
