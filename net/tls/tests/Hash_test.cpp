// MD4 and MD5: the RFC suites, both padding branches, stream ranges and streams that deliver in pieces, a
// multi-megabyte input, and the digest layer reached through CryptoHooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "net/core/TextEncoding.h"
#include "net/tls/HashMessageDigest.h"
#include "net/tls/tests/DigestVectors.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

using namespace testvectors;

template <class Hash>
AnsiString HexDigest(const std::string& text) {
  Hash hash;
  return hash.HashTextAsHex(text);
}

TEST(NetHashMD4, RfcSuiteAndBlockBoundaries) {
  testsupport::ForEachRow(
      kRfcSuite, [](const DigestRow& r) { EXPECT_EQ(HexDigest<TNetHashMessageDigest4>(r.input), r.md4); });
  testsupport::ForEachRow(kBlockBoundaries, [](const DigestRow& r) {
    EXPECT_EQ(HexDigest<TNetHashMessageDigest4>(r.input), r.md4);
  });
}

TEST(NetHashMD5, RfcSuiteAndBlockBoundaries) {
  testsupport::ForEachRow(
      kRfcSuite, [](const DigestRow& r) { EXPECT_EQ(HexDigest<TNetHashMessageDigest5>(r.input), r.md5); });
  testsupport::ForEachRow(kBlockBoundaries, [](const DigestRow& r) {
    EXPECT_EQ(HexDigest<TNetHashMessageDigest5>(r.input), r.md5);
  });
}

// The digest is 16 bytes: the four state words, each little-endian.
TEST(NetHashMD5, DigestBytesAreTheStateWordsLittleEndian) {
  TNetHashMessageDigest5 md5;
  const TNetBytes digest = md5.HashByteArray(RawTextToByteArray("abc"));
  ASSERT_EQ(digest.size(), 16u);
  EXPECT_EQ(digest[0], 0x90);
  EXPECT_EQ(digest[15], 0x72);
  EXPECT_EQ(md5.DigestToHex(digest), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(TNetHash::WordsToHex(digest, 1), "90015098");
}

// Texts reach the hash through the library's encodings: ASCII by default (so "é" is "?"), UTF-8 on request.
TEST(NetHashMD5, TextsAreEncodedBeforeHashing) {
  TNetHashMessageDigest5 md5;
  EXPECT_EQ(md5.HashTextAsHex("\xE9"), "D1457B72C3FB323A2671125AEF3EAB5D");
  EXPECT_EQ(md5.HashTextAsHex("\xE9", GetUTF8Encoding()), "66DDCD97CFDEABB2F6FB8A999B4BC76F");
}

TNetBytes Counting(int n) {
  TNetBytes bytes(size_t(n), 0);
  for (int i = 0; i < n; ++i) bytes[size_t(i)] = Byte(i);
  return bytes;
}

TEST(NetHashMD5, StreamRangeDigestsOnlyTheRange) {
  TMemoryStream stream;
  WriteByteArrayToStream(&stream, Counting(10));
  TNetHashMessageDigest5 md5;
  const TNetBytes range = md5.HashStreamRange(&stream, 3, 2);
  EXPECT_EQ(md5.DigestToHex(range), "C58CEA7EF6E89CA39F9401EDB12D241D");  // bytes 3 and 4
  EXPECT_EQ(stream.Position(), 5);
  // A size beyond the end is cut to the rest; no start means from the current position.
  stream.SetPosition(8);
  EXPECT_EQ(md5.HashStreamRange(&stream, -1, 100), md5.HashByteArray({8, 9}));
}

// A stream that hands out at most a few bytes per read, as a pipe or socket does.
class TPieceStream : public TStream {
 public:
  TPieceStream(TNetBytes data, int piece) : data_(std::move(data)), piece_(piece) {}
  Longint Read(void* buffer, Longint count) override {
    const Longint n = std::min<Longint>({count, piece_, Longint(data_.size() - pos_)});
    std::memcpy(buffer, data_.data() + pos_, size_t(std::max(n, 0)));
    pos_ += size_t(std::max(n, 0));
    return n;
  }
  Longint Write(const void*, Longint) override { return 0; }
  Int64 Seek(Int64 offset, TSeekOrigin origin) override {
    if (auto p = SeekBase(origin, Int64(pos_), Int64(data_.size()))) pos_ = size_t(*p + offset);
    return Int64(pos_);
  }
  using TStream::Seek;

 private:
  TNetBytes data_;
  int piece_;
  size_t pos_ = 0;
};

TEST(NetHashMD5, StreamDeliveringInPiecesGivesTheWholeDigest) {
  const TNetBytes data = Counting(1000);  // several blocks plus a tail
  TPieceStream stream(data, 7);
  TNetHashMessageDigest5 md5;
  EXPECT_EQ(md5.HashStreamRange(&stream), md5.HashByteArray(data));
}

// Three megabytes and a few odd bytes; the digests were computed by hashlib (MD5) and OpenSSL's legacy
// provider (MD4) when the test was written.
TEST(NetHash, LargeInputMatchesReferenceDigests) {
  const int n = 3000017;
  TMemoryStream stream;
  stream.SetSize(n);
  auto* p = static_cast<Byte*>(stream.Memory());
  for (int i = 0; i < n; ++i) p[i] = Byte(i * 31 + (i >> 8));
  TNetHashMessageDigest5 md5;
  TNetHashMessageDigest4 md4;
  EXPECT_EQ(md5.DigestToHex(md5.HashStreamRange(&stream, 0)), "AEF33236271466F1080BEE5DC15F6BC2");
  EXPECT_EQ(md4.DigestToHex(md4.HashStreamRange(&stream, 0)), "70AC0B467F7223E503CE43F422194D62");
}

TEST(NetHash, ClassReferenceMakesTheAlgorithm) {
  TNetHashClass cls = &TNetHashMessageDigest4::ClassInfo;
  std::unique_ptr<TNetHash> hash(cls->Create());
  EXPECT_EQ(hash->HashTextAsHex("abc"), "A448017AAF21D8525FC10AE87AA6729D");
  EXPECT_TRUE(TNetHash::HashAvailable());
}

// A stand-in digest layer whose "digest" is the bytes it was fed, so a test sees exactly what the hook
// path read; MD4 can be switched off to show the fall-back to our own code.
struct FakeDigestLayer {
  static inline bool md4Available = true;
  static inline std::vector<size_t> updates;
  static inline int finished = 0;
  static inline TNetBytes fed;

  static TNetDigestContext Context() { return reinterpret_cast<TNetDigestContext>(&fed); }
  static void Install() {
    updates.clear();
    fed.clear();
    finished = 0;
    CryptoHooks.DigestLayerAvailableHook = [] { return true; };
    CryptoHooks.DigestAvailableHook[int(TNetDigestAlgorithm::MD4)] = [] { return md4Available; };
    CryptoHooks.DigestAvailableHook[int(TNetDigestAlgorithm::MD5)] = [] { return true; };
    CryptoHooks.NewDigestHook[int(TNetDigestAlgorithm::MD4)] = &Context;
    CryptoHooks.NewDigestHook[int(TNetDigestAlgorithm::MD5)] = &Context;
    CryptoHooks.UpdateDigestHook = [](TNetDigestContext c, const TNetBytes& b) {
      EXPECT_EQ(c, Context());
      updates.push_back(b.size());
      AppendByteRange(fed, b);
    };
    CryptoHooks.FinishDigestHook = [](TNetDigestContext) {
      ++finished;
      return fed;
    };
  }
};

class NetHashDigestLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeDigestLayer::md4Available = true;
    FakeDigestLayer::Install();
  }
  void TearDown() override { CryptoHooks = DefaultCryptoHooks(); }
};

TEST(NetHashDefaults, OwnCodeRunsBeforeTheDigestLayerIsLoaded) {
  EXPECT_FALSE(TNetHashMessageDigest4::HashAvailable());
  EXPECT_FALSE(TNetHashMessageDigest5::IsDigestLayerAvailable());
  EXPECT_FALSE(TNetHashIntF::HashAvailable());
  EXPECT_FALSE(CryptoHooks.DigestAvailable(TNetDigestAlgorithm::MD2));
}

TEST_F(NetHashDigestLayer, ReadsInChunksOfAtMost2048AndStopsAtTheSize) {
  const TNetBytes data = Counting(5000);
  TMemoryStream stream;
  WriteByteArrayToStream(&stream, data);
  TNetHashMessageDigest5 md5;
  EXPECT_TRUE(TNetHashMessageDigest5::HashAvailable());
  EXPECT_EQ(md5.HashStreamRange(&stream, 0, 4500), ByteSubArray(data, 4500, 0));
  EXPECT_EQ(FakeDigestLayer::updates, (std::vector<size_t>{2048, 2048, 404}));
  EXPECT_EQ(FakeDigestLayer::finished, 1);
  EXPECT_EQ(stream.Position(), 4500);
}

TEST_F(NetHashDigestLayer, StreamRangeFeedsOnlyTheRange) {
  TMemoryStream stream;
  WriteByteArrayToStream(&stream, Counting(10));
  TNetHashMessageDigest4 md4;
  EXPECT_EQ(md4.HashStreamRange(&stream, 3, 2), (TNetBytes{3, 4}));
}

TEST_F(NetHashDigestLayer, Md4FallsBackToOwnCodeWhenTheLayerLacksIt) {
  FakeDigestLayer::md4Available = false;
  EXPECT_FALSE(TNetHashMessageDigest4::HashAvailable());
  EXPECT_TRUE(TNetHashMessageDigest5::HashAvailable());
  EXPECT_EQ(HexDigest<TNetHashMessageDigest4>("abc"), "A448017AAF21D8525FC10AE87AA6729D");
  EXPECT_EQ(FakeDigestLayer::finished, 0);
  EXPECT_EQ(TNetHashMessageDigest5().HashText("abc"), RawTextToByteArray("abc"));
}

TEST_F(NetHashDigestLayer, StreamDeliveringInPiecesIsReadToTheSize) {
  const TNetBytes data = Counting(3000);
  TPieceStream stream(data, 1000);
  TNetHashMessageDigest5 md5;
  EXPECT_EQ(md5.HashStreamRange(&stream), data);
  EXPECT_EQ(FakeDigestLayer::updates, (std::vector<size_t>{1000, 1000, 1000}));
}

// A stream that fails on its second read.
class TFailingStream : public TPieceStream {
 public:
  using TPieceStream::TPieceStream;
  Longint Read(void* buffer, Longint count) override {
    if (++reads_ > 1) throw EReadError("broken");
    return TPieceStream::Read(buffer, count);
  }

 private:
  int reads_ = 0;
};

TEST_F(NetHashDigestLayer, ContextIsFinishedWhenReadingRaises) {
  TFailingStream stream(Counting(5000), 5000);
  TNetHashMessageDigest5 md5;
  EXPECT_THROW(md5.HashStreamRange(&stream), EReadError);
  EXPECT_EQ(FakeDigestLayer::finished, 1);
}

}  // namespace
}  // namespace tk
