// The content-coding base: gzip members with every optional header field, several members in one body,
// trailers that do not match, and bodies that end inside a header or trailer; a real inflater (zlib)
// does the inflation and zlib writes the members.
#include "net/core/ZLibCompressorBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/tests/BytesText.h"
#include "net/core/tests/ZLibInflater.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

using nettest::Contents;
using nettest::GzipMember;
using nettest::TZLibInflater;

std::string Header(Byte flags, char id1 = '\x1f', char id2 = '\x8b') {
  return std::string{id1, id2, 8, char(flags), 1, 2, 3, 4, 0, 3};
}

void Load(TMemoryStream& s, const std::string& bytes, Int64 position = 0) {
  s.WriteBuffer(bytes.data(), Longint(bytes.size()));
  s.SetPosition(position);
}

std::string Gunzip(const std::string& body, Int64 start = 0) {
  TMemoryStream in, out;
  Load(in, body, start);
  TZLibInflater c(nullptr);
  c.DecompressGzip(&in, &out);
  return Contents(out);
}

TEST(NetZLibCompressorBase, GzipMembersDecodeWithEveryHeaderField) {
  const std::string text = "The quick brown fox jumps over the lazy dog. " + std::string(300, 'z');
  const std::string member = GzipMember(text);
  // zlib's member with its plain header replaced by one with optional fields.
  const std::string rest = member.substr(10);
  struct Row {
    const char* name;
    std::string body;
    Int64 start;
  } rows[] = {
      {"as zlib wrote it", member, 0},
      {"extra, name, comment, checksum in order",
       Header(4 | 8 | 16 | 2) + std::string("\x03\x00xyz", 5) + std::string("a.txt\0", 6) +
           std::string("c\0", 2) + "HC" + rest,
       0},
      {"an extra length of 65535", Header(4) + "\xff\xff" + std::string(65535, 'E') + rest, 0},
      {"no gzip identification is still read as gzip", Header(0, 'P', 'K') + rest, 0},
      {"from the current position", "skip!" + Header(8) + std::string("n\0", 2) + rest, 5},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) { EXPECT_EQ(Gunzip(r.body, r.start), text); });
}

TEST(NetZLibCompressorBase, EveryMemberIsDecodedAndChecked) {
  EXPECT_EQ(Gunzip(GzipMember("first, ") + GzipMember("") + GzipMember("third")), "first, third");
  const std::string good = GzipMember("checked data");
  const size_t crcAt = good.size() - 8, lengthAt = good.size() - 4;
  struct Row {
    const char* name;
    std::string body;
    const char* message;
  } rows[] = {
      {"a wrong CRC-32", good.substr(0, crcAt) + char(good[crcAt] ^ 1) + good.substr(crcAt + 1),
       SNetGzipBadTrailer},
      {"a wrong length", good.substr(0, lengthAt) + char(good[lengthAt] + 1) + good.substr(lengthAt + 1),
       SNetGzipBadTrailer},
      {"a wrong trailer in the second member", good + good.substr(0, crcAt) + "XXXXXXXX", SNetGzipBadTrailer},
      {"a trailer cut short", good.substr(0, good.size() - 3), SNetGzipTruncated},
      {"a second member cut in its header", good + good.substr(0, 6), SNetGzipTruncated},
      {"bytes after the last member", good + "garbage!!", SNetGzipTrailingData},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    try {
      Gunzip(r.body);
      FAIL() << "no exception";
    } catch (const ENetException& e) {
      EXPECT_EQ(e.Message, r.message);
    }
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
    TZLibInflater c(nullptr);
    try {
      c.DecompressGzip(&in, nullptr);
      FAIL() << "no exception";
    } catch (const ENetException& e) {
      EXPECT_EQ(e.Message, SNetGzipTruncated);
    }
    EXPECT_EQ(Contents(in), r.body);
  });
  TZLibInflater c(nullptr);
  EXPECT_THROW(c.DecompressGzip(nullptr, nullptr), EAssertionFailed);
}

TEST(NetZLibCompressorBase, DeflateBodiesGoToInflationAsTheyArrived) {
  const std::string member = GzipMember("deflate-data");
  // The same deflate data behind a zlib header, with an Adler-32 that the inflation leaves unread.
  TMemoryStream in, out;
  Load(in, std::string("\x78\x9c") + member.substr(10, member.size() - 18) + "ADLR");
  TZLibInflater c(nullptr);
  EXPECT_TRUE(c.IsReady());
  c.DecompressDeflate(&in, &out);
  EXPECT_EQ(Contents(out), "deflate-data");
  EXPECT_EQ(in.Position(), in.Size() - 4);
}

}  // namespace
}  // namespace tk
