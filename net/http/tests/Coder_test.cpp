// Base64: RFC 4648 vectors, one-line output, whole groups, lenient decoding and the one-call helpers.
#include <gtest/gtest.h>

#include "net/core/TextEncoding.h"
#include "net/http/CoderMIME.h"
#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

// Exercises the Base64 encoder and decoder through both the static one-call helpers and coder
// objects. BytesOf turns literals into the byte arrays that the static helpers take and return.
// Encoding is checked from bytes, text and streams, while decoding also covers malformed input and
// the life of a destination stream, from BeginDecode to EndDecode.
TNetBytes BytesOf(std::string_view s) { return TNetBytes(s.begin(), s.end()); }

TEST(NetBase64, Rfc4648Vectors) {
  struct Row {
    const char* name;
    const char* plain;
    const char* code;
  };
  // The lengths run through the three possible remainders. A single 'f' (0x66) fills six bits with
  // 25 and, after padding with zeros, the next six with 32, hence "Zg==".
  const Row rows[] = {
      {"empty", "", ""},
      {"one byte", "f", "Zg=="},
      {"two bytes", "fo", "Zm8="},
      {"three bytes", "foo", "Zm9v"},
      {"four bytes", "foob", "Zm9vYg=="},
      {"five bytes", "fooba", "Zm9vYmE="},
      {"six bytes", "foobar", "Zm9vYmFy"},
      {"abc", "abc", "YWJj"},
      {"ab", "ab", "YWI="},
      {"a", "a", "YQ=="},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(TNetEncoderMIME::EncodeBytesToText(BytesOf(r.plain)), r.code);
    EXPECT_EQ(TNetDecoderMIME::DecodeToBytes(r.code), BytesOf(r.plain));
    TNetEncoderMIME encoder;
    EXPECT_EQ(encoder.EncodeText(r.plain), r.code);
  });
}

TEST(NetBase64, AllByteValuesRoundTripOnOneLine) {
  TNetBytes bytes(256);
  // The counter is an int because a Byte would wrap from 255 to 0 and never end the loop.
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<Byte>(i);
  const AnsiString code = TNetEncoderMIME::EncodeBytesToText(bytes);
  // 256 bytes are 85 full groups and one single byte, so 86 groups of four characters.
  EXPECT_EQ(code.size(), 344u);
  EXPECT_EQ(code.find_first_of("\r\n"), AnsiString::npos);
  EXPECT_EQ(code.substr(0, 8), "AAECAwQF");
  // The last four bytes are FC FD FE FF. The first three give "/P3+", which covers both
  // non-alphanumeric characters of the alphabet, and the single FF gives "/w==".
  EXPECT_EQ(code.substr(code.size() - 8), "/P3+/w==");
  EXPECT_EQ(TNetDecoderMIME::DecodeToBytes(code), bytes);
  // 100 bytes make 34 groups, 136 characters, with no line break added to the count.
  EXPECT_EQ(TNetEncoderMIME::EncodeBytesToText(TNetBytes(100, 7)).size(), 136u);
}

TEST(NetBase64, LenientDecoding) {
  struct Row {
    const char* name;
    const char* code;
    TNetBytes bytes;
  };
  // A character outside the alphabet is not skipped but takes its place in the group as 63, six
  // one bits. In "YW\r\nJj" the first group is Y, W, CR, LF, or 24, 22, 63, 63, which gives 61 6F
  // FF; the two characters left over are dropped.
  const Row rows[] = {
      {"partial group ignored", "YWJjZA", BytesOf("abc")},
      {"short text gives nothing", "YW", {}},
      {"line break shifts the groups", "YW\r\nJj", {0x61, 0x6F, 0xFF}},
      {"fill only counts in the last group", "YQ==YWJj", {0x61, 0x0F, 0xFF, 0x61, 0x62, 0x63}},
      {"byte above 127 counts as outside", "\xC3YWJ", {0xFD, 0x85, 0x89}},
  };
  testsupport::ForEachRow(rows,
                          [](const Row& r) { EXPECT_EQ(TNetDecoderMIME::DecodeToBytes(r.code), r.bytes); });
}

TEST(NetBase64, EncodesTextInAGivenEncodingAndStreamRanges) {
  TNetEncoderMIME encoder;
  // "café", "кофе" or "カフェ" in the ANSI code page, encoded as UTF-8 and as it is.
  struct Codes {
    const char *utf8, *ansi;
  };
  const testsupport::PerCodePage<Codes> codes = {
      {"Y2Fmw6k=", "Y2Fm6Q=="}, {"0LrQvtGE0LU=", "6u705Q=="}, {"44Kr44OV44Kn", "g0qDdING"}};
  EXPECT_EQ(encoder.EncodeText(testsupport::AnsiWord().ansi, GetUTF8Encoding()), codes.Current().utf8);
  EXPECT_EQ(encoder.EncodeText(testsupport::AnsiWord().ansi), codes.Current().ansi);

  TMemoryStream source;
  source.WriteBuffer("xxabcdef", 8);
  source.SetPosition(2);
  // Reading starts at the current position, past "xx", and stops after three bytes. The next call
  // has no count and takes the rest, "def".
  EXPECT_EQ(TNetEncoderMIME::EncodeStreamToText(&source, 3), "YWJj");
  EXPECT_EQ(TNetEncoderMIME::EncodeStreamToText(&source), "ZGVm");
  EXPECT_EQ(TNetEncoderMIME::EncodeStreamToText(nullptr), "");
  EXPECT_EQ(TNetEncoderMIME::EncodeBytesToText({}), "");
}

TEST(NetBase64, DecoderWritesOnlyWhileADestinationIsSet) {
  TNetDecoderMIME decoder;
  TMemoryStream dest;
  // Without a destination the decoded bytes are discarded and no error is raised.
  decoder.DecodeText("YWJj");
  EXPECT_EQ(dest.Size(), 0);
  decoder.BeginDecode(&dest);
  decoder.DecodeText("YWJj");
  // Calls between BeginDecode and EndDecode append, so the stream ends up with 3 + 3 bytes.
  decoder.DecodeText("ZGVm");
  decoder.EndDecode();
  EXPECT_EQ(decoder.Destination(), nullptr);
  EXPECT_EQ(dest.Size(), 6);
  EXPECT_EQ(AnsiString(static_cast<const char*>(dest.Memory()), 6), "abcdef");
}

// A destination that refuses every write.
class TFailingStream : public TMemoryStream {
 public:
  // Reports zero bytes taken and does not throw, so the EWriteError expected below has to come
  // from whoever checks the count.
  Longint Write(const void*, Longint) override { return 0; }
};

TEST(NetBase64, DecodeToStreamPassesAWriteFailureOn) {
  TFailingStream dest;
  EXPECT_THROW(TNetDecoderMIME::DecodeToStream("YWJj", &dest), EWriteError);
}

TEST(NetBase64, DecodeTableCoversCodesOneTo127) {
  TNetDecoderMIME decoder;
  const TNetDecodeTable& table = decoder.DecodeTable();
  // The index is the character code minus one, since code 0 has no entry: 'A' (65) is at 64, and
  // code 127 is the last one at 126. 255 marks characters outside the alphabet, and '=' is one of
  // them.
  EXPECT_EQ(table['A' - 1], 0);
  EXPECT_EQ(table['/' - 1], 63);
  EXPECT_EQ(table['=' - 1], 255);
  EXPECT_EQ(table[126], 255);
}

}  // namespace
}  // namespace tk
