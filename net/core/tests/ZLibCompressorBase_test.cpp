// The content-coding base: what a gzip or deflate body looks like when it reaches InflateStream, and gzip
// bodies that end inside their header or trailer.
#include "net/core/ZLibCompressorBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/core/Exceptions.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

// Records where the input stood and what was left to read when inflation was asked for.
class TRecordingCompressor : public TNetZLibCompressorBase {
 public:
  TRecordingCompressor() : TNetZLibCompressorBase(nullptr) {}
  void InflateStream(TStream* input, TStream*) override {
    Position = input->Position();
    Size = input->Size();
    Rest.resize(size_t(Size - Position));
    input->ReadBuffer(Rest.data(), Longint(Rest.size()));
  }
  Int64 Position = -1;
  Int64 Size = -1;
  std::string Rest;
};

std::string Header(Byte flags, char id1 = '\x1f', char id2 = '\x8b') {
  return std::string{id1, id2, 8, char(flags), 1, 2, 3, 4, 0, 3};
}

void Load(TMemoryStream& s, const std::string& bytes, Int64 position = 0) {
  s.WriteBuffer(bytes.data(), Longint(bytes.size()));
  s.SetPosition(position);
}

TEST(NetZLibCompressorBase, GzipHeadersBecomeAZlibHeaderInPlace) {
  const std::string data(82, 'D');
  const std::string trailer = "CRC4LEN4";
  struct Row {
    const char* name;
    std::string body;
    Int64 start;      // where the member begins in the stream
    Int64 inflateAt;  // where InflateStream finds the zlib header
  } rows[] = {
      // A 100-byte member: the zlib header replaces the extra-flags and OS bytes.
      {"no optional fields", Header(0) + data + trailer, 0, 8},
      {"extra, name, comment, checksum in order",
       Header(4 | 8 | 16 | 2) + std::string("\x03\x00xyz", 5) + std::string("a.txt\0", 6) +
           std::string("c\0", 2) + "HC" + data + trailer,
       0, 23},
      {"an extra length of 65535 moves forward",
       Header(4) + "\xff\xff" + std::string(65535, 'E') + data + trailer, 0, 10 + 2 + 65535 - 2},
      {"no gzip identification is still read as gzip", Header(0, 'P', 'K') + data + trailer, 0, 8},
      {"moves count from the current position", "skip!" + Header(8) + std::string("n\0", 2) + data + trailer,
       5, 5 + 12 - 2},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TMemoryStream in;
    Load(in, r.body, r.start);
    TRecordingCompressor c;
    c.DecompressGzip(&in, nullptr);
    EXPECT_EQ(c.Position, r.inflateAt);
    EXPECT_EQ(c.Size, Int64(r.body.size()) - 8);
    EXPECT_EQ(c.Rest, "\x78\x9c" + data);
  });
}

TEST(NetZLibCompressorBase, GzipBodiesEndingEarlyRaiseBeforeAnythingChanges) {
  struct Row {
    const char* name;
    std::string body;
  } rows[] = {
      {"shorter than the fixed header", Header(0).substr(0, 9)},
      {"header without a trailer", Header(0) + "DATA1"},
      {"extra field beyond the end", Header(4) + std::string("\x10\x00", 2) + "short"},
      {"extra length cut", Header(4) + "\x10"},
      {"name without its zero", Header(8) + "name-that-never-ends"},
      {"comment without its zero", Header(16) + "comment"},
      {"header checksum leaves no trailer", Header(2) + "HC" + "1234567"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TMemoryStream in;
    Load(in, r.body);
    TRecordingCompressor c;
    try {
      c.DecompressGzip(&in, nullptr);
      FAIL() << "no exception";
    } catch (const ENetException& e) {
      EXPECT_EQ(e.Message, SNetGzipTruncated);
    }
    EXPECT_EQ(c.Position, -1);  // never inflated
    EXPECT_EQ(in.Size(), Int64(r.body.size()));
    EXPECT_EQ(std::string(static_cast<const char*>(in.Memory()), r.body.size()), r.body);
  });
  TRecordingCompressor c;
  EXPECT_THROW(c.DecompressGzip(nullptr, nullptr), EAssertionFailed);
}

TEST(NetZLibCompressorBase, DeflateBodiesGoToInflationAsTheyArrived) {
  TMemoryStream in;
  Load(in, std::string("\x78\x9c") + "deflate-data" + "ADLR");
  TRecordingCompressor c;
  EXPECT_TRUE(c.IsReady());
  c.DecompressDeflate(&in, nullptr);
  EXPECT_EQ(c.Position, 0);
  EXPECT_EQ(c.Rest, std::string("\x78\x9c") + "deflate-data" + "ADLR");
}

}  // namespace
}  // namespace tk
