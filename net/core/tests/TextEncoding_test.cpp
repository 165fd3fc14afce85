// Text encodings: the per-class rules, the size helpers, the validating conversions, texts to bytes and
// back, and the shared instances.
#include "net/core/TextEncoding.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "net/core/Exceptions.h"
#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

// Checks how text encodings turn characters into bytes and back, starting with the shared
// instances and the rules of each class, then the range checks, and last the helpers that convert
// whole texts and streams. Tables of rows drive much of it, with ByteList and Chars building the
// arrays they compare or pass. Shared encodings are plain pointers that the tests do not free; new
// ones arrive in a TNetEncodingPtr. Results that depend on the machine's ANSI code page are picked
// through PerCodePage or AnsiWord.
TNetBytes ByteList(std::initializer_list<int> v) {
  TNetBytes b;
  for (int x : v) b.push_back(static_cast<Byte>(x));
  return b;
}

// Gives the array form of a text. That form selects the overloads that count characters from 0,
// while a plain literal selects those that count from 1.
TNetWideChars Chars(std::u16string_view text) { return TNetWideChars(text.begin(), text.end()); }

TEST(NetTextEncoding, TwoThreadsShareOneUTF8Encoding) {
  // The first test of the program that asks for the shared UTF-8 encoding: the threads race to publish it,
  // and every one of them must receive the one object that won.
  const TNetTextEncoding* seen[8] = {};
  std::vector<std::thread> threads;
  // Each thread writes its own array element, so the results need no lock; the race is confined to
  // the getter itself.
  for (auto& slot : seen) threads.emplace_back([&slot] { slot = GetUTF8Encoding(); });
  // The slots may be read only after the joins, which make the threads' writes visible here.
  for (auto& t : threads) t.join();
  EXPECT_NE(seen[0], nullptr);
  for (auto* s : seen) EXPECT_EQ(s, seen[0]);
  EXPECT_EQ(SharedEncoding(encUTF8), seen[0]);
  // The library default resolves to ASCII, which is why the conversions further down turn other
  // characters into "?" when no encoding is given. A number such as 77 resolves to the operating
  // system's encoding and raises nothing.
  EXPECT_EQ(SharedEncoding(encLibraryDefault), GetASCIIEncoding());
  EXPECT_EQ(SharedEncoding(77), GetOSDefaultEncoding());
}

TEST(NetTextEncoding, GettersGiveTheSharedObjectOrANewOne) {
  struct Row {
    const char* name;
    // The pointer's type picks the getter that takes a bool and returns a TNetEncodingPtr; the
    // call without arguments in the next column returns the shared object as a plain pointer.
    TNetEncodingPtr (*get)(bool);
    const TNetTextEncoding* shared;
    TClass cls;
  } rows[] = {
      {"ASCII", GetASCIIEncoding, GetASCIIEncoding(), &TNetASCIIEncoding::ClassInfo},
      {"8-bit", Get8BitEncoding, Get8BitEncoding(), &TNet8BitEncoding::ClassInfo},
      {"UTF-8", GetUTF8Encoding, GetUTF8Encoding(), &TNetUTF8Encoding::ClassInfo},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // The temporary pointer ends with this statement, yet the shared object has to outlive it,
    // since other tests go on using it.
    EXPECT_EQ(r.get(true).get(), r.shared);
    TNetEncodingPtr own = r.get(false);
    ASSERT_NE(own.get(), r.shared);
    EXPECT_EQ(own->ClassType(), r.cls);
    EXPECT_EQ(own->EncodeToBytes(u"A"), ByteList({'A'}));
  });
}

// An encoding that cannot express a character writes "?" for it and does not raise: ASCII does so
// above 127, the 8-bit one above 255. UTF-8 spreads U+00FC over two bytes, C3 BC.
TEST(NetTextEncoding, EncodesAndDecodesPerClass) {
  // The same word as wide characters and as ANSI bytes for the current code page, so the row for
  // the OS default holds on differently configured machines.
  const testsupport::TCodePageText& word = testsupport::AnsiWord();
  struct Row {
    const char* name;
    const TNetTextEncoding* encoding;
    WideString text;
    TNetBytes bytes;
  };
  const Row rows[] = {
      {"ASCII replaces above 127", GetASCIIEncoding(), u"a\u00E9", ByteList({'a', '?'})},
      {"8-bit keeps Latin-1", Get8BitEncoding(), u"\u00E9", ByteList({0xE9})},
      {"8-bit replaces above 255", Get8BitEncoding(), u"\u0100", ByteList({'?'})},
      {"UTF-16 LE", GetUTF16LEEncoding(), u"A", ByteList({0x41, 0x00})},
      {"UTF-16 BE", GetUTF16BEEncoding(), u"A", ByteList({0x00, 0x41})},
      {"UTF-8", GetUTF8Encoding(), u"\u00FC\u00DF", ByteList({0xC3, 0xBC, 0xC3, 0x9F})},
      {"OS default is the ANSI code page", GetOSDefaultEncoding(), word.wide,
       TNetBytes(word.ansi.begin(), word.ansi.end())},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(r.encoding->EncodeToBytes(r.text), r.bytes); });

  // Decoding follows the same limits: byte E9 is no ASCII character and becomes "?", while the
  // 8-bit encoding maps it to the character of the same number.
  EXPECT_EQ(GetASCIIEncoding()->DecodeToChars(ByteList({0xE9})), u"?");
  EXPECT_EQ(Get8BitEncoding()->DecodeToChars(ByteList({0xE9})), u"\u00E9");
  EXPECT_EQ(GetUTF16BEEncoding()->DecodeToChars(ByteList({0x00, 0x41, 0x30, 0x42})), u"A\u3042");
  // Three bytes hold one whole UTF-16 unit; the odd byte at the end is dropped without an error or
  // a replacement character.
  EXPECT_EQ(GetUTF16LEEncoding()->DecodeToChars(ByteList({0x41, 0x00, 0x42})), u"A");
  EXPECT_EQ(GetUTF8Encoding()->DecodeToChars(ByteList({0xC3, 0xBC})), u"\u00FC");
}

TEST(NetTextEncoding, WhichEncodingsKeepAscii) {
  struct Row {
    const char* name;
    const TNetTextEncoding* encoding;
    bool keeps;
  };
  const Row rows[] = {
      {"ASCII", GetASCIIEncoding(), true},
      {"8-bit", Get8BitEncoding(), true},
      {"UTF-8", GetUTF8Encoding(), true},
      {"the ANSI code page", GetOSDefaultEncoding(), true},
      {"UTF-16 LE", GetUTF16LEEncoding(), false},
      {"UTF-16 BE", GetUTF16BEEncoding(), false},
#ifdef _WIN32
      {"UTF-7, which shifts at a plus sign", GetUTF7Encoding(), false},
#endif
  };
  // What the conversions take for granted of an encoding that keeps ASCII: every byte below 0x80, the
  // control characters too, decodes to its own character and encodes back to itself.
  TNetBytes ascii;
  for (int b = 0; b < 0x80; ++b) ascii.push_back(static_cast<Byte>(b));
  // ASCII's own decoding serves as the reference that the other encodings are compared with.
  const WideString chars = GetASCIIEncoding()->DecodeToChars(ascii);
  testsupport::ForEachRow(rows, [&](const Row& r) {
    EXPECT_EQ(r.encoding->KeepsAscii(), r.keeps);
    // Both directions must match for an encoding to count as keeping ASCII. UTF-16 already fails
    // in the first, since it reads the 128 bytes as 64 characters.
    EXPECT_EQ(r.encoding->DecodeToChars(ascii) == chars && r.encoding->EncodeToBytes(chars) == ascii,
              r.keeps);
  });
}

TEST(NetTextEncoding, PreamblesAndSizeHelpers) {
  EXPECT_EQ(GetUTF16BEEncoding()->BomBytes(), ByteList({0xFE, 0xFF}));
  EXPECT_EQ(GetUTF16LEEncoding()->BomBytes(), ByteList({0xFF, 0xFE}));
  EXPECT_EQ(GetUTF8Encoding()->BomBytes(), ByteList({0xEF, 0xBB, 0xBF}));
  EXPECT_TRUE(GetASCIIEncoding()->BomBytes().empty());

  // The size helpers give upper bounds, not exact sizes: even for no characters UTF-8 asks for
  // three bytes and UTF-16 for two, while ASCII asks for none.
  EXPECT_EQ(GetUTF8Encoding()->MaxBytesFor(0), 3);
  EXPECT_EQ(GetUTF16LEEncoding()->MaxBytesFor(0), 2);
  EXPECT_EQ(GetASCIIEncoding()->MaxBytesFor(0), 0);
  EXPECT_EQ(GetUTF8Encoding()->MaxCharsFor(5), 6);
  EXPECT_EQ(GetUTF16LEEncoding()->MaxCharsFor(5), 4);
  EXPECT_EQ(GetUTF8Encoding()->MaxCharWidth(), 4);
  // One value for each supported code page, in the order of the texts in TextsToBytesAndBack; the
  // third is the Japanese one, where a character can take two bytes.
  const testsupport::PerCodePage<bool> singleByte = {true, true, false};
  EXPECT_EQ(GetOSDefaultEncoding()->SingleByte(), singleByte.Current());
}

TEST(NetTextEncoding, CodePages) {
  EXPECT_TRUE(Is<TNetASCIIEncoding>(EncodingForCodePage(20127).get()));
  EXPECT_TRUE(Is<TNetUTF8Encoding>(EncodingForCodePage(65001).get()));
  EXPECT_TRUE(Is<TNetUTF16BigEndianEncoding>(EncodingForCodePage(1201).get()));
  // Code page 1252 gets the general code page class. ClassType is compared here because it demands
  // exactly that class.
  auto cp1252 = EncodingForCodePage(1252);
  EXPECT_EQ(cp1252->ClassType(), &TNetMBCSEncoding::ClassInfo);
  try {
    // The constructor itself has to reject an unknown code page, so no half-made object is left to
    // destroy.
    TNetMBCSEncoding bad(99999);
    FAIL() << "no exception";
  } catch (const ENetException& e) {
    EXPECT_EQ(e.Message, "Invalid codepage (99999)");
  }
}

// Gives each check one bad argument and compares the message, which names the offending number.
// Index 0 is the first character of an array but out of bounds for a text.
TEST(NetTextEncoding, ValidatingConversionsName) {
  struct Row {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; what a call needs is
    // created inside it.
    void (*call)();
    const char* message;
  };
  const Row rows[] = {
      {"negative index", [] { GetASCIIEncoding()->ByteCountFor(u"abc", -1, 1); },
       "Character index out of bounds (-1)"},
      {"count past the end", [] { GetASCIIEncoding()->ByteCountFor(Chars(u"abc"), 0, 5); },
       "Invalid count (5)"},
      {"text index 0", [] { GetASCIIEncoding()->ByteCountFor(u"abc", 0, 1); },
       "Character index out of bounds (0)"},
      {"text count past the end", [] { GetASCIIEncoding()->ByteCountFor(u"abc", 2, 3); },
       "Invalid count (3)"},
      {"empty text",
       [] {
         // Room enough for the output, so the empty source is what gets reported.
         TNetBytes four(4);
         GetASCIIEncoding()->EncodeToBytes(u"", 1, 1, four, 0);
       },
       "Invalid source array"},
      {"text into nothing",
       [] {
         TNetBytes none;
         GetASCIIEncoding()->EncodeToBytes(u"abc", 1, 1, none, 0);
       },
       "Invalid destination array"},
      {"destination too small",
       [] {
         // Three ASCII characters need three bytes, one more than there is.
         TNetBytes two(2);
         GetASCIIEncoding()->EncodeToBytes(Chars(u"abc"), 0, 3, two, 0);
       },
       "Invalid destination array"},
      {"destination index",
       [] {
         // One byte would fit into four, but index 5 lies beyond the array, and the message
         // reports the index and not the array.
         TNetBytes four(4);
         GetASCIIEncoding()->EncodeToBytes(Chars(u"a"), 0, 1, four, 5);
       },
       "Invalid destination index (5)"},
      {"empty source", [] { GetASCIIEncoding()->CharCountFor(TNetBytes(), 0, 1); }, "Invalid source array"},
      {"negative start", [] { GetASCIIEncoding()->CharCountFor(ByteList({1}), -2, 1); },
       "Start index out of bounds (-2)"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    try {
      r.call();
      FAIL() << "no exception";
    } catch (const ENetException&) {
      FAIL() << "a library exception; the checks raise the toolkit's base class";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, r.message);
    }
  });
  // The same range from an array (from 0) and from a text (from 1).
  TNetBytes room(5, 0);
  // Characters 1 and 2 of the array are "bc". They land at bytes 3 and 4, the result is the number
  // of bytes written, and the first three bytes stay zero.
  EXPECT_EQ(GetASCIIEncoding()->EncodeToBytes(Chars(u"abc"), 1, 2, room, 3), 2);
  EXPECT_EQ(room, ByteList({0, 0, 0, 'b', 'c'}));
  TNetBytes textRoom(5, 0);
  EXPECT_EQ(GetASCIIEncoding()->EncodeToBytes(u"abc", 2, 2, textRoom, 3), 2);
  EXPECT_EQ(textRoom, room);
  // From the second character, two characters: two bytes for the accented letter and three for the
  // euro sign make 5. The array form below starts at 1 for the same range.
  EXPECT_EQ(GetUTF8Encoding()->ByteCountFor(u"aé€", 2, 2), 5);
  EXPECT_EQ(GetUTF8Encoding()->ByteCountFor(Chars(u"aé€"), 1, 2), 5);
}

TEST(NetTextEncoding, TextsToBytesAndBack) {
  // "Grüße", "Привет" or "カフェ" in the ANSI code page; the library default, ASCII, has a "?" for each
  // character beyond it, however many bytes the character takes.
  struct Texts {
    AnsiString ansi;
    TNetBytes ascii, utf8;
    TNetBytes units3And4;  // the text's code units 3 and 4 in ASCII
  };
  const testsupport::PerCodePage<Texts> texts = {
      {"Gr\xFC\xDF"
       "e",
       ByteList({'G', 'r', '?', '?', 'e'}), ByteList({0x47, 0x72, 0xC3, 0xBC, 0xC3, 0x9F, 0x65}),
       ByteList({'?', '?'})},
      {"\xCF\xF0\xE8\xE2\xE5\xF2", ByteList({'?', '?', '?', '?', '?', '?'}),
       ByteList({0xD0, 0x9F, 0xD1, 0x80, 0xD0, 0xB8, 0xD0, 0xB2, 0xD0, 0xB5, 0xD1, 0x82}),
       ByteList({'?', '?'})},
      {"\x83\x4A\x83\x74\x83\x46", ByteList({'?', '?', '?'}),
       ByteList({0xE3, 0x82, 0xAB, 0xE3, 0x83, 0x95, 0xE3, 0x82, 0xA7}), ByteList({'?'})},
  };
  const Texts& t = texts.Current();
  EXPECT_EQ(TextToByteArray(t.ansi), t.ascii);
  EXPECT_EQ(TextToByteArray(t.ansi, -1, 1, GetUTF8Encoding()), t.utf8);
  // Length comes before start, and both count bytes of the ANSI text. In the Japanese text bytes 3
  // and 4 form one character, hence a single "?".
  EXPECT_EQ(TextToByteArray(t.ansi, 2, 3), t.units3And4);
  EXPECT_EQ(ByteArrayToText(t.utf8, 0, -1, GetUTF8Encoding(), GetOSDefaultEncoding()), t.ansi);
  // Without a target encoding the text comes out in the ASCII default, so this direction loses the
  // characters that the line above preserved.
  EXPECT_EQ(ByteArrayToText(t.utf8, 0, -1, GetUTF8Encoding()), AnsiString(t.ascii.begin(), t.ascii.end()));
  // Two distinct objects of one class still convert (the test is by identity).
  TNetASCIIEncoding other;
  EXPECT_EQ(TextToByteArray("a\xE9", -1, 1, &other, GetASCIIEncoding()), ByteList({'a', '?'}));

  TMemoryStream stream;
  EncodeTextToStream(&stream, t.ansi, -1, 1, GetUTF8Encoding());
  // The size equals the encoded text alone, so no byte order mark is written in front.
  EXPECT_EQ(stream.Size(), static_cast<Int64>(t.utf8.size()));
  // Writing left the position at the end; reading starts from the current position, so it has to
  // go back first.
  stream.SetPosition(0);
  EXPECT_EQ(ReadTextFromStream(&stream, -1, GetUTF8Encoding(), GetOSDefaultEncoding()), t.ansi);
}

}  // namespace
}  // namespace tk
