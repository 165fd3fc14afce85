// The decompression stream: reading back to back streams, its seeks, its errors and its start.
#include "skins/core/ZlibStream.h"

#include <gtest/gtest.h>

#include "skins/core/tests/PackedSkinBytes.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {

namespace {

using packed_skin_bytes::Bytes;
using packed_skin_bytes::Deflate;

// Since 7 is odd, i * 7 alone would repeat every 256 bytes; i / 251 shifts each later round, so
// data from the wrong offset doesn't match. With seed 1, byte 0 is 1 but byte 256 is (1792 + 1 +
// 1) & 0xFF = 2.
Bytes Pattern(size_t n, unsigned seed) {
  Bytes b(n, '\0');
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<char>((i * 7 + seed + i / 251) & 0xFF);
  return b;
}

// Writing leaves the position at the end, so it is put back to 0 for the reader under test.
void Fill(TMemoryStream& s, const Bytes& b) {
  s.WriteBuffer(b.data(), static_cast<Longint>(b.size()));
  s.SetPosition(0);
}

Bytes ReadAll(TStream& s, size_t n) {
  Bytes out(n, '\0');
  s.ReadBuffer(out.data(), static_cast<Longint>(n));
  return out;
}

}  // namespace

// The second object starts wherever the first left the source, so input read past the end of the
// first stream has to be given back by the time that object is gone.
TEST(ZDecompressionStream, BackToBackStreamsEndingInsideOneInputBlockReadInTurn) {
  const Bytes first = Pattern(3000, 1), second = Pattern(5000, 2);
  TMemoryStream source;
  Fill(source, Deflate(first) + Deflate(second) + "tail");
  {
    TZDecompressionStream z(&source);
    EXPECT_EQ(ReadAll(z, first.size()), first);
    z.ExpectEnd();
  }
  {
    TZDecompressionStream z(&source);
    EXPECT_EQ(ReadAll(z, second.size()), second);
    z.ExpectEnd();
  }
  EXPECT_EQ(ReadAll(source, 4), "tail");
}

// One object reads a pack's streams in turn; the size each is said to inflate to only sizes its first
// read, so a stream larger than said still reads whole.
TEST(ZDecompressionStream, OneObjectReadsBackToBackStreamsInTurn) {
  const Bytes first = Pattern(10, 5), second = Pattern(90000, 6);
  TMemoryStream source;
  // Stored without compression, the second stream takes more than 90000 bytes of input, while the
  // first takes only a few.
  Fill(source, "head" + Deflate(first) + Deflate(second, Z_NO_COMPRESSION) + "tail");
  source.SetPosition(4);
  TZDecompressionStream z(&source, 10);
  EXPECT_EQ(ReadAll(z, first.size()), first);
  z.ExpectEnd();
  // Comes after ExpectEnd has confirmed the end of the first stream; 5 is far below the 90000
  // bytes that follow.
  z.StartNext(5);
  EXPECT_EQ(ReadAll(z, 100), second.substr(0, 100));
  EXPECT_EQ(z.Seek(0, soFromBeginning), 0);  // back to this stream's start
  EXPECT_EQ(ReadAll(z, second.size()), second);
  z.ExpectEnd();
  EXPECT_EQ(ReadAll(source, 4), "tail");
}

// Positions count inflated bytes. Going back is refused except to offset 0, which restarts the
// stream, and soFromEnd is taken only with offset 0.
TEST(ZDecompressionStream, SeeksForwardOnly) {
  const Bytes data = Pattern(20000, 3);
  TMemoryStream source;
  Fill(source, "header." + Deflate(data));
  source.SetPosition(7);
  TZDecompressionStream z(&source);
  ReadAll(z, 100);
  EXPECT_EQ(z.Seek(0, soFromCurrent), 100);
  EXPECT_EQ(z.Seek(50, soFromCurrent), 150);
  EXPECT_EQ(z.Seek(9000, soFromBeginning), 9000);
  EXPECT_THROW(z.Seek(-1, soFromCurrent), EZDecompressionError);
  // The position is 9000 here, so even an absolute offset is refused when it lies behind it.
  EXPECT_THROW(z.Seek(10, soFromBeginning), EZDecompressionError);
  EXPECT_THROW(z.Seek(5, soFromEnd), EZDecompressionError);
  EXPECT_EQ(z.Seek(0, soFromEnd), 20000);
  // Back to where the stream began in its source, not to the source's start.
  EXPECT_EQ(z.Seek(0, soFromBeginning), 0);
  EXPECT_EQ(ReadAll(z, 10), data.substr(0, 10));
  try {
    z.Seek(-1, soFromCurrent);
    FAIL();
  } catch (const EZDecompressionError& e) {
    EXPECT_STREQ(e.what(), "Invalid ZStream operation!");
  }
}

// The zlib format doesn't record the inflated length, so it is known only by inflating to the end.
TEST(ZDecompressionStream, SizeOfAFreshStreamIsTheInflatedSize) {
  TMemoryStream source;
  Fill(source, Deflate(Pattern(70000, 4)));
  TZDecompressionStream z(&source);
  EXPECT_EQ(z.Seek(0, soFromEnd), 70000);
  EXPECT_EQ(z.Size(), 70000);
}

TEST(ZDecompressionStream, WriteAlwaysRaises) {
  TMemoryStream source;
  Fill(source, Deflate("x"));
  TZDecompressionStream z(&source);
  try {
    z.Write("a", 1);
    FAIL();
  } catch (const EZDecompressionError& e) {
    EXPECT_STREQ(e.what(), "Invalid ZStream operation!");
  }
}

TEST(ZDecompressionStream, EndingsAreChecked) {
  const Bytes good = Deflate("0123456789");
  Bytes badCheck = good;
  // The last byte belongs to the Adler-32 trailer, so the ten data bytes still inflate correctly
  // and only the check fails.
  badCheck.back() = static_cast<char>(badCheck.back() ^ 1);
  // A header asking for a preset dictionary (FDICT) would make zlib answer "need dictionary" forever.
  const Bytes dictionary = Bytes("\x78\xbb\x00\x00\x00\x01", 6) + good.substr(2);
  struct Case {
    const char* Name;
    Bytes Data;
    // Bytes read before ExpectEnd; with 0 nothing is read, so ExpectEnd itself must raise the
    // error.
    Longint Take;
    const char* Error;  // nullptr: ends cleanly
  };
  const Case cases[] = {
      {"exact size then the end", good, 10, nullptr},
      {"a stream longer than what is taken", good, 9, "data error"},
      {"a bad Adler checksum", badCheck, 10, "data error"},
      {"input that stops before the end", good.substr(0, good.size() - 2), 10, "buffer error"},
      {"a preset dictionary", dictionary, 0, "need dictionary"},
      {"not zlib at all", "plain text, not compressed", 0, "data error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryStream source;
    Fill(source, c.Data);
    TZDecompressionStream z(&source);
    try {
      if (c.Take > 0) ReadAll(z, static_cast<size_t>(c.Take));
      z.ExpectEnd();
      // Reached only when nothing was raised, so a case that names an error fails here.
      EXPECT_EQ(c.Error, nullptr);
    } catch (const EZLibError& e) {
      ASSERT_NE(c.Error, nullptr) << e.what();
      EXPECT_STREQ(e.what(), c.Error);
    }
  }
}

TEST(ZDecompressionStream, ErrorTextsAreZlibs) {
  EXPECT_STREQ(EZLibError(Z_DATA_ERROR).what(), "data error");
  EXPECT_STREQ(EZLibError(Z_VERSION_ERROR).what(), "incompatible version");
  EXPECT_EQ(EZDecompressionError(Z_MEM_ERROR).ErrorCode, Z_MEM_ERROR);
  EXPECT_EQ(CheckInflateResult(Z_STREAM_END), Z_STREAM_END);
  // zlib itself doesn't count Z_BUF_ERROR as fatal, but here it raises, which is how truncated
  // input comes to be reported.
  EXPECT_THROW(CheckInflateResult(Z_BUF_ERROR), EZDecompressionError);
}

TEST(ZDecompressionStream, InitInflateStreamWithAFailingAllocatorAnswersOutOfMemory) {
  z_stream z{};
  // zlib puts in its own allocator only where zalloc is null, so this one is used and fails. The
  // code must come back as a result, not as an exception.
  z.zalloc = [](voidpf, uInt, uInt) -> voidpf { return nullptr; };
  z.zfree = [](voidpf, voidpf) {};
  EXPECT_EQ(InitInflateStream(z), Z_MEM_ERROR);
}

}  // namespace tk
